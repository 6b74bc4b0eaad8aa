#include "printer/model/TapeFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// Any bytes: the tape reader must end, never read past the data, and never
// return more rows than the data holds lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto rows = TapeFile::read(buffer);
    if (rows && qsizetype(rows->size()) > bytes.count('\n') + 1) __builtin_trap();
    return 0;
}
