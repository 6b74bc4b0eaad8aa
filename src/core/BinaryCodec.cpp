/*
 * Writes and reads big-endian binary values on a QIODevice: strings behind their length, floats as
 * four bytes, and counts and whole numbers carried as floats. All bytes pass through put() and
 * take(), which share ok_: once it is false neither moves any more, and the readers give back
 * empty, zero or -1. endedEarly_ sets data that stopped short apart from other failures.
 */
#include "core/BinaryCodec.h"

#include <QIODevice>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

void BinaryCodec::put(const char* data, qint64 size) {
    if (!ok_) return;
    if (!device_ || size < 0) {
        ok_ = false;
        return;
    }
    // A device may take the bytes in several pieces; anything short of all of
    // them is a failed write.
    while (size > 0) {
        const qint64 n = device_->write(data, size);
        if (n <= 0) {
            ok_ = false;
            return;
        }
        data += n;
        size -= n;
    }
}

qint64 BinaryCodec::left() const {
    return device_ ? device_->bytesAvailable() : 0;
}

void BinaryCodec::ranOut() {
    // Set only while ok_ still holds, so that an earlier failure of another kind is not relabelled
    // as data ending early.
    if (ok_) endedEarly_ = true;
    ok_ = false;
}

bool BinaryCodec::take(char* data, qint64 size) {
    if (!ok_) return false;
    // Checked before the first read, so a value cut short consumes nothing.
    if (device_ && size > left()) {
        ranOut();
        return false;
    }
    if (!device_ || size < 0) {
        ok_ = false;
        return false;
    }
    while (size > 0) {
        const qint64 n = device_->read(data, size);
        if (n <= 0) {
            ok_ = false;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

QByteArray BinaryCodec::shortStringBytes(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > 255) {
        qsizetype n = 255;
        // Step back over continuation bytes so no character is split.
        while (n > 0 && (uchar(bytes[n]) & 0xC0) == 0x80)
            --n;
        bytes.truncate(n);
    }
    return bytes;
}

void BinaryCodec::writeShortString(const QString& text) {
    const QByteArray bytes = shortStringBytes(text);
    const char n = char(uchar(bytes.size()));
    put(&n, 1);
    put(bytes.constData(), bytes.size());
}

void BinaryCodec::writeLongText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > std::numeric_limits<qint32>::max()) {
        ok_ = false;
        return;
    }
    const qint32 n = qToBigEndian(qint32(bytes.size()));
    put(reinterpret_cast<const char*>(&n), 4);
    put(bytes.constData(), bytes.size());
}

void BinaryCodec::writeSingle(float value) {
    const quint32 bits = qToBigEndian(std::bit_cast<quint32>(value));
    put(reinterpret_cast<const char*>(&bits), 4);
}

void BinaryCodec::writeBool(bool value) {
    const char b = value ? 1 : 0;
    put(&b, 1);
}

void BinaryCodec::writeCount(qsizetype elements, qsizetype maxElements) {
    if (elements > maxElements) {
        ok_ = false;
        return;
    }
    // The highest index is stored, not the number: ten elements go out as 9.0, none as -1.0.
    writeSingle(float(elements - 1));
}

QString BinaryCodec::readShortString() {
    char n = 0;
    if (!take(&n, 1)) return {};
    QByteArray bytes(uchar(n), Qt::Uninitialized);
    if (!take(bytes.data(), bytes.size())) return {};
    return QString::fromUtf8(bytes);
}

QString BinaryCodec::readLongText() {
    qint32 raw = 0;
    if (!take(reinterpret_cast<char*>(&raw), 4)) return {};
    const qint32 n = qFromBigEndian(raw);
    // Compared before the buffer is made, so a damaged length cannot ask for a huge allocation. A
    // negative one passes this test and fails the next as malformed, not as ended early.
    if (n > left()) {
        ranOut();
        return {};
    }
    if (n < 0) {
        ok_ = false;
        return {};
    }
    QByteArray bytes(n, Qt::Uninitialized);
    if (!take(bytes.data(), n)) return {};
    return QString::fromUtf8(bytes);
}

float BinaryCodec::readSingle() {
    quint32 raw = 0;
    if (!take(reinterpret_cast<char*>(&raw), 4)) return 0.0f;
    return std::bit_cast<float>(qFromBigEndian(raw));
}

bool BinaryCodec::readBool() {
    char b = 0;
    if (!take(&b, 1)) return false;
    return b != 0;
}

int BinaryCodec::readCount(int maxElements, int minElementBytes, qint64* beyond) {
    const float f = readSingle();
    if (!ok_) return -1;
    if (!std::isfinite(f) || f != std::floor(f) || f < -1.0f || f > float(maxElements - 1)) {
        // Reports the number of elements asked for when it is whole but too large: with
        // maxElements 100, a stored 150 gives 151. The upper bound keeps infinity out of the
        // conversion to qint64.
        if (beyond && f == std::floor(f) && f > float(maxElements - 1) && f < 1e15f)
            *beyond = qint64(f) + 1;
        ok_ = false;
        return -1;
    }
    const int upper = int(f);
    // An upper index of 9 with at least 4 bytes an element needs 40 bytes; with fewer left, the
    // caller is spared a loop over absent data.
    if (qint64(upper + 1) * minElementBytes > left()) {
        ranOut();
        return -1;
    }
    // This is the highest index, so -1 means no elements here as well as failure above; only ok_
    // tells them apart.
    return upper;
}

int BinaryCodec::readInt() {
    const float f = readSingle();
    if (!ok_ || std::isnan(f)) return 0;
    // Held as doubles because a float cannot represent the largest int exactly. Clamping comes
    // before the cast, which is undefined for values out of range.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    const double r = std::nearbyint(double(f));
    if (r <= lo) return std::numeric_limits<int>::min();
    if (r >= hi) return std::numeric_limits<int>::max();
    return int(r);
}
