/*
 * Hands each input to the shared import check and traps when it reports a broken bound.
 */
#include "FuzzImport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!FuzzImport::sound(input)) __builtin_trap();
    return 0;
}
