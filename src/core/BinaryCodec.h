#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The field encodings of every file the calculator writes, big-endian:
//   short string  one length byte n (0..255), then n bytes of UTF-8
//   long text     a signed 32-bit length n, then n bytes of UTF-8
//   Single        an IEEE 754 single-precision number
//   Boolean       one byte, 1 or 0
//   count         an array's upper bound (elements - 1) as a Single
//
// The codec never trusts what it reads: every length and count is checked
// against the bytes left on the device and against the caller's cap. The
// first fault makes ok() false for good; from then on reads return empty
// values and writes do nothing, so a reader or writer can run its whole
// sequence and look at ok() once at the end.
class BinaryCodec {
  public:
    explicit BinaryCodec(QIODevice* device) : device_(device) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    // The first fault was a read that wanted more bytes than the device had
    // left: the file ends too soon (cut short, or a length or a count in it
    // damaged), rather than holding a value no file of ours holds.
    bool endedEarly() const { return endedEarly_; }

    void writeShortString(const QString& text);
    void writeLongText(const QString& text);
    void writeSingle(float value);
    void writeBool(bool value);
    // Writes the upper bound of an array of the given size. An array of more
    // than maxElements is a fault: its reader would refuse the file.
    void writeCount(qsizetype elements, qsizetype maxElements);
    // Integer settings and indexes travel as Singles too.
    void writeInt(int value) { writeSingle(float(value)); }

    QString readShortString();
    QString readLongText();
    float readSingle();
    bool readBool();
    // The upper bound of an array of at most maxElements elements, each at
    // least minElementBytes long, that can still fit in what is left;
    // anything else (fractional, not finite, out of range, too many) is a
    // fault and gives -1. A whole count of more than maxElements is told in
    // beyond, when given, so that the reader can name the bound.
    int readCount(int maxElements, int minElementBytes, qint64* beyond = nullptr);
    // A Single converted to the nearest Int32, saturating; NaN reads as 0.
    int readInt();

    // The UTF-8 bytes of a short string: cut to 255 bytes at a character
    // boundary, so an overlong text never overflows its length byte.
    static QByteArray shortStringBytes(const QString& text);

  private:
    void put(const char* data, qint64 size);
    bool take(char* data, qint64 size);
    qint64 left() const;

    // A fault at a read of size bytes where fewer are left.
    void ranOut();

    QIODevice* device_;
    bool ok_ = true;
    bool endedEarly_ = false;
};
