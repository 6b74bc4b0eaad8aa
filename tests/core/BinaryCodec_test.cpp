/*
 * Pins down the byte format of BinaryCodec and what it does with bytes that make no sense. Write
 * cases compare the output, collected by bytesOf, with fixed bytes; read cases put bytes into a
 * Reader and check ok() as well as the value, since a failed read still returns one. A round trip
 * joins the two sides, and a device with little room covers writes that fail.
 */
#include "core/BinaryCodec.h"
#include "support/FailingDevice.h"
#include "support/FileSamples.h"
#include "support/QtPrint.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using FileSamples::bytesOf;

// Takes hex digits because many expected bytes hold zeros, and a QByteArray built from a C string
// would stop at the first one: "0100" gives two bytes.
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// A codec reading the given bytes.
struct Reader {
    // Keeps its own copy of the bytes, so a temporary may be passed. Members are built in the
    // order they are declared: data must stay before buffer and buffer before in, as the later
    // ones take the address of the earlier.
    explicit Reader(const QByteArray& bytes) : data(bytes), buffer(&data) {
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray data;
    QBuffer buffer;
    BinaryCodec in{&buffer};
};

}  // namespace

// A count goes out as a Single holding the last index, one less than the count: 34 entries give
// 33.0, an empty array gives -1.0. Lengths before texts count UTF-8 bytes, not characters, so the
// single ∑ has length 3.
TEST(BinaryCodec, WritesEachEncodingBigEndian) {
    struct Case {
        const char* name;
        std::function<void(BinaryCodec&)> write;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"short string", [](BinaryCodec& o) { o.writeShortString("ZTKPrg"); },
         QByteArray("\x06ZTKPrg")},
        {"cell separator as UTF-8",
         [](BinaryCodec& o) { o.writeShortString(QStringLiteral("r") + QChar(0x80) + "+0"); },
         hex("0572c2802b30")},
        {"long text", [](BinaryCodec& o) { o.writeLongText("AB"); }, hex("000000024142")},
        {"empty long text", [](BinaryCodec& o) { o.writeLongText({}); }, hex("00000000")},
        {"long text in UTF-8", [](BinaryCodec& o) { o.writeLongText(QStringLiteral("∑")); },
         hex("00000003e28891")},
        {"count of an empty array", [](BinaryCodec& o) { o.writeCount(0, 1); }, hex("bf800000")},
        {"count of 34 entries", [](BinaryCodec& o) { o.writeCount(34, 34); }, hex("42040000")},
        {"integer as Single", [](BinaryCodec& o) { o.writeInt(75); }, hex("42960000")},
        {"Booleans", [](BinaryCodec& o) { o.writeBool(true), o.writeBool(false); }, hex("0100")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytesOf(c.write).toHex(), c.bytes.toHex()) << c.name;
}

TEST(BinaryCodec, ShortStringsAreCutToFitTheirLengthByte) {
    const QString ascii(300, u'x');
    const QString accents(200, u'é');  // two bytes each: a cut at 255 would split one
    struct Case {
        QString text;
        int bytes;
    };
    // 255 is odd and é takes two bytes, so that cut falls back to 254 bytes, 127 whole characters,
    // and the length byte must give the shortened size.
    for (const Case& c : {Case{ascii, 255}, Case{accents, 254}, Case{QString(255, u'y'), 255}}) {
        const QByteArray written = bytesOf([&](BinaryCodec& o) { o.writeShortString(c.text); });
        ASSERT_EQ(written.size(), 1 + c.bytes);
        EXPECT_EQ(uchar(written[0]), c.bytes);
        Reader r(written);
        EXPECT_EQ(r.in.readShortString(), c.text.left(c.text.startsWith(u'é') ? 127 : 255));
        EXPECT_TRUE(r.in.ok());
    }
}

TEST(BinaryCodec, ReadsBackWhatItWrote) {
    const QString cell = QStringLiteral("t") + QChar(0x80) + QStringLiteral("∑ ≠ é");
    const QByteArray bytes = bytesOf([&](BinaryCodec& o) {
        o.writeShortString(cell);
        // The zero character survives because the length in front, and no terminator, says where a
        // text ends.
        o.writeLongText(QStringLiteral("line 1\rline 2") + QChar(0) + "comment");
        o.writeInt(-1234);
        o.writeBool(true);
        o.writeCount(3, 10);
    });
    Reader r(bytes);
    EXPECT_EQ(r.in.readShortString(), cell);
    EXPECT_EQ(r.in.readLongText(), QStringLiteral("line 1\rline 2") + QChar(0) + "comment");
    EXPECT_EQ(r.in.readInt(), -1234);
    EXPECT_TRUE(r.in.readBool());
    // Three entries were written, yet 2 comes back: readCount returns the last index. The 0 lets
    // an element take no bytes, needed here because the count ends the data.
    EXPECT_EQ(r.in.readCount(10, 0), 2);
    EXPECT_TRUE(r.in.ok());
    EXPECT_EQ(r.buffer.bytesAvailable(), 0);
}

TEST(BinaryCodec, RefusesWhatCannotBeTrue) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::function<void(BinaryCodec&)> read;
    };
    // Caps the count at 999 and asks for at least one byte per element. The padding decides which
    // rule is tested: 447a0000 is 1000.0, thus 1001 elements, and with 2000 bytes left it is the
    // cap that refuses it.
    const auto count = [](BinaryCodec& in) { in.readCount(999, 1); };
    const Case cases[] = {
        {"short string past the end",
         QByteArray("\x05"
                    "abc"),
         [](BinaryCodec& in) { in.readShortString(); }},
        {"long text past the end", hex("00000010414243"),
         [](BinaryCodec& in) { in.readLongText(); }},
        {"negative text length", hex("ffffffff41"), [](BinaryCodec& in) { in.readLongText(); }},
        {"huge text length", hex("7fffffff41"), [](BinaryCodec& in) { in.readLongText(); }},
        {"count of a billion", hex("4e6e6b28") + QByteArray(2000, 'x'), count},
        {"count above the cap", hex("447a0000") + QByteArray(2000, 'x'), count},  // 1000
        {"count below -1", hex("c0000000") + QByteArray(10, 'x'), count},
        {"fractional count", hex("3fc00000") + QByteArray(10, 'x'), count},  // 1.5
        {"NaN count", hex("7fc00000") + QByteArray(10, 'x'), count},
        {"infinite count", hex("7f800000") + QByteArray(10, 'x'), count},
        {"more elements than bytes left", hex("41200000") + QByteArray(10, 'x'), count},  // 11
        {"truncated Single", hex("4120"), [](BinaryCodec& in) { in.readSingle(); }},
        {"missing Boolean", QByteArray(), [](BinaryCodec& in) { in.readBool(); }},
    };
    for (const Case& c : cases) {
        Reader r(c.bytes);
        c.read(r.in);
        EXPECT_FALSE(r.in.ok()) << c.name;
        // A failed codec stays failed and reads nothing more.
        EXPECT_EQ(r.in.readShortString(), QString()) << c.name;
        EXPECT_FALSE(r.in.ok()) << c.name;
    }
}

TEST(BinaryCodec, IntegersSaturateAndNaNReadsAsZero) {
    struct Case {
        const char* bytes;
        int value;
    };
    // Values outside int stop at its nearest end and halves go to the even neighbour. ok() stays
    // true, since the four bytes themselves were there.
    for (const Case& c : {Case{"7fc00000", 0}, Case{"7f800000", std::numeric_limits<int>::max()},
                          Case{"ff800000", std::numeric_limits<int>::min()},
                          Case{"d0000000", std::numeric_limits<int>::min()},  // -2^33
                          Case{"40200000", 2},                                // 2.5, to even
                          Case{"c0600000", -4}}) {                            // -3.5
        Reader r(hex(c.bytes));
        EXPECT_EQ(r.in.readInt(), c.value) << c.bytes;
        EXPECT_TRUE(r.in.ok());
    }
}

TEST(BinaryCodec, AWriteThatFailsPartWayIsReported) {
    // The text is 4 length bytes and 5 letters, so room 0 to 3 breaks off in the length and 4 to 8
    // in the letters; 9 is the first size that fits.
    for (qint64 room = 0; room < 9; ++room) {
        FailingDevice device(room);
        BinaryCodec out(&device);
        out.writeLongText(QStringLiteral("HELLO"));  // 9 bytes
        EXPECT_FALSE(out.ok()) << room;
    }
    FailingDevice device(9);
    BinaryCodec out(&device);
    out.writeLongText(QStringLiteral("HELLO"));
    EXPECT_TRUE(out.ok());
}
