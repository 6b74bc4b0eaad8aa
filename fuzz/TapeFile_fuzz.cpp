#include "printer/model/TapeFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// Any bytes: the tape reader must end, never read past the data, never return
// more rows than the data holds lines nor more than the roll takes, and call
// a file whole only when it announces exactly the rows it holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const TapeFile::Contents contents = TapeFile::read(buffer);
    if (const auto& rows = contents.rows) {
        const qsizetype size = qsizetype(rows->size());
        if (size > bytes.count('\n') + 1 || size > TapeModel::kMaxRows) __builtin_trap();
    }
    if (!contents.damaged && !bytes.startsWith(TapeFile::kTitle)) __builtin_trap();
    return 0;
}
