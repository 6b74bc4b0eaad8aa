#include "core/MemFile.h"
#include "core/BinaryCodec.h"
#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "support/ConfigHomeGuard.h"
#include "support/FailingDevice.h"
#include "support/FileSamples.h"
#include "support/MachineDump.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using FileSamples::memoryImage;

const QString kNotOurs = QStringLiteral(" Not a qxztk Compatible Memory File");

bool load(Machine& m, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return General::MemFile(m, false, &buffer);
}

// A machine whose state differs from the sample's in every part.
void makeDifferent(TestMachine& t) {
    t->calc.AlphaReg = QStringLiteral("OTHER");
    t->calc.Stack[1] = Cell::number(99);
    t->calc.userMemory().Prg = {FileSamples::program(QStringLiteral("MINE"))};
}

}  // namespace

TEST(MemFile, TheThreeVariantsRoundTrip) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    struct Case {
        const char* name;
        bool registers, programs;
    };
    for (const Case c :
         {Case{"registers", true, false}, Case{"programs", false, true}, Case{"all", true, true}}) {
        const QByteArray image = memoryImage(*source, c.registers, c.programs);
        EXPECT_EQ(image.left(6), QByteArray("\x03ZTK") + char(c.registers) + char(c.programs));

        TestMachine t;
        makeDifferent(t);
        const ProgramPtr mine = t->calc.userMemory().Prg[0];
        const QString myAlpha = t->calc.AlphaReg;
        ASSERT_TRUE(load(*t, image)) << c.name;
        EXPECT_TRUE(t.dialogs->messages.isEmpty());
        // The parts not in the file stay as they were.
        if (c.registers) {
            EXPECT_EQ(t->calc.MREG, source->calc.MREG) << c.name;
            EXPECT_EQ(t->calc.Stack, source->calc.Stack) << c.name;
            EXPECT_EQ(t->calc.AlphaReg, source->calc.AlphaReg) << c.name;
        } else {
            EXPECT_EQ(t->calc.MREG.size(), 256) << c.name;
            EXPECT_EQ(t->calc.AlphaReg, myAlpha) << c.name;
        }
        if (c.programs) {
            EXPECT_EQ(memoryImage(*t, false, true), memoryImage(*source, false, true)) << c.name;
        } else {
            ASSERT_EQ(t->calc.userMemory().Prg.size(), 1u);
            EXPECT_EQ(t->calc.userMemory().Prg[0], mine) << c.name;
        }
    }
}

TEST(MemFile, TheRegisterCountFollowsTheFile) {
    TestMachine source;
    source->calc.MREG = QStringList(100, Cell::number(7));
    TestMachine t;
    ASSERT_EQ(t->calc.MREG.size(), 256);
    ASSERT_TRUE(load(*t, memoryImage(*source, true, false)));
    EXPECT_EQ(t->calc.MREG.size(), 100);
    EXPECT_EQ(t->calc.MREG[99], Cell::number(7));
}

TEST(MemFile, WritingNamesTheUserMemory) {
    TestMachine t;
    ModuleClass& user = t->calc.userMemory();
    user.Name = QStringLiteral("Renamed");
    user.Ovl[0]->Name = QStringLiteral("Mine");
    user.FilePath = QStringLiteral("/somewhere");
    memoryImage(*t, false, true);
    EXPECT_EQ(user.Name, "Program Memory");
    EXPECT_EQ(user.Ovl[0]->Name, "Current USER Assignment");
    EXPECT_EQ(user.FilePath, "");
}

// The user memory read replaces the one whose overlay the keys used: the
// new memory's overlay at the same place becomes the current one.
TEST(MemFile, LoadedUserMemoryIsNamedAndItsOverlayIsTheCurrentOne) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    QByteArray image = memoryImage(*source, false, true);
    // Rename the stored module: the loaded one is named as user memory anyway.
    image.replace("Program Memory", "Xrogram Memory");

    TestMachine t;
    const AsnArray before = t->sim.USERASN;
    ASSERT_TRUE(load(*t, image));
    EXPECT_EQ(t->calc.userMemory().Name, "Program Memory");
    EXPECT_FALSE(t->calc.userMemory().NeedSave);
    EXPECT_NE(t->sim.USERASN, before);
    EXPECT_EQ(t->sim.USERASN, t->calc.userMemory().Ovl[0]->ASN);
    EXPECT_EQ(*t->sim.USERASN, *source->calc.userMemory().Ovl[0]->ASN);
}

// A memory kept whole (where the preferences could not be written) holds
// what the preferences keep of the calculator beside the image: loading it
// brings back the flags, the statistics registers and the active USER
// assignments, as the overlay that holds them becoming current, and leaves
// the transient flags of the moment alone. A state cut short refuses the
// file; a plain memory file leaves all three as they are.
TEST(MemFile, AMemoryKeptWholeBringsBackFlagsAndAssignments) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    source->setFlag(5, true);
    source->setFlag(22, true);  // transient
    source->calc.RegStat = 11;
    source->calc.userMemory().Ovl.push_back(FileSamples::overlay(QStringLiteral("Keys")));
    ASSERT_TRUE(General::UseOverlay(*source, 0, 1));
    (*source->sim.USERASN)[3] = QStringLiteral("SIN") + QChar(0) + QStringLiteral("SIN") + QChar(0);
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    ASSERT_TRUE(General::WriteWholeMemory(*source, &whole));
    const QByteArray plain = memoryImage(*source, true, true);
    ASSERT_TRUE(whole.data().startsWith(plain));

    TestMachine t;
    ASSERT_TRUE(load(*t, whole.data()));
    EXPECT_TRUE(t->flag(5));
    EXPECT_FALSE(t->flag(22));
    EXPECT_EQ(t->calc.RegStat, 11);
    EXPECT_EQ(t->sim.USERASN, t->calc.userMemory().Ovl[1]->ASN);
    EXPECT_EQ(*t->sim.USERASN, *source->sim.USERASN);
    EXPECT_EQ(t->calc.MREG, source->calc.MREG);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    TestMachine cut;
    const QString before = dumpMachine(*cut);
    EXPECT_FALSE(load(*cut, whole.data().chopped(1)));
    EXPECT_EQ(dumpMachine(*cut), before);
    EXPECT_EQ(cut.dialogs->messages,
              QStringList{"Can´t open the File\nIt is cut short or damaged: it ends inside the "
                          "calculator's state after its memory."});

    TestMachine old;
    ASSERT_TRUE(load(*old, plain + "anything after"));
    EXPECT_FALSE(old->flag(5));
    EXPECT_EQ(old->calc.RegStat, TestMachine()->calc.RegStat);
    EXPECT_EQ(old->sim.USERASN, old->calc.userMemory().Ovl[0]->ASN);
    EXPECT_EQ(old->sim.USERASN->value(3), QString());
}

TEST(MemFile, AlphaKeepsItsLast24Characters) {
    TestMachine t;
    t->calc.AlphaReg = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    TestMachine u;
    ASSERT_TRUE(load(*u, memoryImage(*t, true, false)));
    EXPECT_EQ(u->calc.AlphaReg, "CDEFGHIJKLMNOPQRSTUVWXYZ");
}

// Bytes that are not UTF-8 read as one replacement character each, which
// takes three bytes when saved: a damaged register cell grows on its way
// back out, and what the reader keeps must still be what the next load reads.
TEST(MemFile, DamagedRegisterTextsComeBackAsTheRegisterKeepsThem) {
    const QChar sep = Cell::kSep;
    const QString bad(1, QChar(0xFFFD));
    struct Case {
        const char* name;
        QString written;  // '~' stands for a byte that is not UTF-8
        QString kept;
    };
    const Case cases[] = {
        {"a long damaged tag before the separator", QString(140, '~') + sep + "AB",
         Cell::text("AB")},
        {"no separator", QStringLiteral("t~HELLO\n"), Cell::text("HELLO")},
        {"a text that outgrows the field", Cell::text(QString(200, '~')),
         Cell::text(bad.repeated(84))},
        {"an empty cell", QString(), QString()},
    };
    for (const Case& c : cases) {
        TestMachine source;
        source->calc.MREG[0] = c.written;
        QByteArray image = memoryImage(*source, true, false);
        image.replace('~', '\x8f');
        TestMachine t;
        ASSERT_TRUE(load(*t, image)) << c.name;
        EXPECT_EQ(t->calc.MREG[0], c.kept) << c.name;
        const QByteArray saved = memoryImage(*t, true, false);
        TestMachine again;
        ASSERT_TRUE(load(*again, saved)) << c.name;
        EXPECT_EQ(again->calc.MREG[0], c.kept) << c.name;
        EXPECT_EQ(memoryImage(*again, true, false), saved) << c.name;
    }
}

// A number kept beyond the registers' range (an earlier version let an entry
// past the range test at the quit) comes back as a result would be stored:
// the largest magnitude with its sign, or zero below the smallest.
TEST(MemFile, NumbersBeyondTheRangeComeBackWithinIt) {
    const QChar sep = Cell::kSep;
    const struct {
        QString written;
        QString kept;
    } cases[] = {
        {QString("r") + sep + "+7249E+99", Cell::number(Decimal::largest())},
        {QString("r") + sep + "-5E200", Cell::number(Decimal::largest(true))},
        {QString("r") + sep + "+1E-120", Cell::zero()},
        {Cell::number(Decimal::read(u"-1.2345678E-99")),
         Cell::number(Decimal::read(u"-1.2345678E-99"))},
        {Cell::number(Decimal::largest()), Cell::number(Decimal::largest())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        TestMachine source;
        source->calc.MREG[5] = c.written;
        source->calc.Stack[VarsCalculator::X] = c.written;
        TestMachine t;
        ASSERT_TRUE(load(*t, memoryImage(*source, true, false)));
        EXPECT_EQ(t->calc.MREG[5], c.kept);
        EXPECT_EQ(t->calc.Stack[VarsCalculator::X], c.kept);
    }
}

// A number cell whose number is not read whole (a byte changed: 123,456.789
// with its E become a U) is no number: nothing is read from its leading
// digits, it keeps its text, and the load names it with its register, in a
// memory file as in the preferences at the start. What number entry or a run
// leaves in a cell is read whole.
TEST(MemFile, ANumberNotReadWholeKeepsItsTextAndIsNamed) {
    const ConfigHomeGuard config;
    const QChar sep = Cell::kSep;
    const struct {
        const char* payload;
        bool damaged;
    } cases[] = {
        {"+1.234567890U+05", true},
        {"+1.234567890E+0U", true},
        {"+1.2345U7890E+05", true},
        {"U1.234567890E+05", true},
        {"+1.234567890E+05", false},
        {"+12.", false},
        {"1,5", false},
        {"-0.5", false},
        {"1E+", false},
        {"+1E-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        const QString cell = QString("r") + sep + c.payload;
        TestMachine source;
        source->calc.MREG[1] = cell;
        source->calc.Stack[VarsCalculator::X] = cell;
        const QString named =
            QStringLiteral(
                "These registers hold no number the calculator can read whole; each keeps the "
                "text it holds:\nReg(01): \"%1\"\nX: \"%1\"")
                .arg(c.payload);
        const QString kept = c.damaged ? Cell::text(c.payload) : cell;
        for (const bool start : {false, true}) {
            SCOPED_TRACE(start ? "the preferences at the start" : "a memory file");
            TestMachine t;
            if (start) {
                ASSERT_TRUE(TestFiles::write(General::PrefPath(),
                                             General::PrefImage(*source, source.settings)));
                General::PrefLoad(*t, t.settings);
            } else {
                ASSERT_TRUE(load(*t, memoryImage(*source, true, false)));
            }
            EXPECT_EQ(t->calc.MREG[1], kept);
            EXPECT_EQ(t->calc.Stack[VarsCalculator::X], kept);
            EXPECT_EQ(t.dialogs->messages, c.damaged ? QStringList{named} : QStringList());
        }
    }
}

// The other files of the program begin with "ZTK" too: a memory image
// behind their header would read as a memory of nothing.
TEST(MemFile, OnlyTheMemoryHeaderIsAccepted) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    const QByteArray image = memoryImage(*source, true, true);
    const struct {
        const char* header;
        bool accepted;
    } cases[] = {
        {"\x03ZTK", true},     {"\x03ztk", true},     {"\x06ZTKPrg", false}, {"\x06ZTKOvl", false},
        {"\x06ZTKMod", false}, {"\x06ZTK1.0", false}, {"\x04ZTKx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header + 1);
        TestMachine t;
        makeDifferent(t);
        const QString before = dumpMachine(*t);
        EXPECT_EQ(load(*t, QByteArray(c.header) + image.mid(4)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(t->calc.AlphaReg, source->calc.AlphaReg);
        } else {
            EXPECT_EQ(dumpMachine(*t), before);
            EXPECT_EQ(t.dialogs->messages, QStringList{kNotOurs});
        }
    }
}

TEST(MemFile, ThePointerIsKeptOnRecordsThatExist) {
    TestMachine source;
    FileSamples::fillMachine(*source);  // two programs of six lines, one overlay
    const QByteArray image = memoryImage(*source, false, true);
    struct Case {
        int mod, prg, line;
        int wantMod, wantPrg, wantLine;
    };
    const Case cases[] = {
        {0, 1, 5, 0, 1, 5},      // valid: kept
        {0, -1, -1, 0, -1, -1},  // none: kept
        {0, 1, 6, 0, 1, -1},     // past the last line: top of the program
        {0, 2, 0, 0, -1, -1},    // no such program
        {3, 0, 0, 0, -1, -1},    // no such module
        {0, -1, 4, 0, -1, -1},   // a line without a program
    };
    for (const Case& c : cases) {
        TestMachine t;
        t->calc.currMod = c.mod, t->calc.currPrg = c.prg, t->calc.currLine = c.line;
        ASSERT_TRUE(load(*t, image));
        EXPECT_EQ((std::array{t->calc.currMod, t->calc.currPrg, t->calc.currLine}),
                  (std::array{c.wantMod, c.wantPrg, c.wantLine}))
            << c.mod << ' ' << c.prg << ' ' << c.line;
    }
}

TEST(MemFile, DamagedImagesAreRefusedAndChangeNothing) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    std::vector<std::pair<std::string, QByteArray>> corpus;
    const QByteArray all = memoryImage(*source, true, true);
    for (qsizetype n = 0; n < all.size(); ++n)
        corpus.emplace_back("cut at " + std::to_string(n), all.left(n));
    QByteArray wrong = all;
    wrong[1] = 'X';
    corpus.emplace_back("wrong header", wrong);
    const qsizetype count = 1 + 3 + 2 + 1 + source->calc.AlphaReg.toUtf8().size();
    for (const char* h : {"4e6e6b28", "c0000000", "447a0000", "7fc00000"}) {  // 1e9, -2, 1000, NaN
        QByteArray b = all;
        b.replace(count, 4, QByteArray::fromHex(h));
        corpus.emplace_back(std::string("register count ") + h, b);
    }
    // A user memory without its overlay 0.
    ModuleClass bare;
    bare.Prg = {FileSamples::program()};
    corpus.emplace_back("no overlay 0", QByteArray::fromHex("035a544b0001") +
                                            FileSamples::bytesOf([&](BinaryCodec& o) {
                                                RecordIO::writeModule(o, bare);
                                            }));

    TestMachine t;
    makeDifferent(t);
    t->calc.currPrg = 0;
    const QString before = dumpMachine(*t);
    for (const auto& [name, bytes] : corpus) {
        t.dialogs->messages.clear();
        EXPECT_FALSE(load(*t, bytes)) << name;
        EXPECT_EQ(dumpMachine(*t), before) << name;
        ASSERT_EQ(t.dialogs->messages.size(), 1) << name;
        // Past its header the file is ours, cut short or damaged.
        const bool ours = name != "wrong header" && bytes.size() >= 4;
        EXPECT_EQ(t.dialogs->messages[0] == kNotOurs, !ours) << name;
    }
    EXPECT_FALSE(General::MemFile(*t, false, nullptr));
}

// A memory file cut short says where it ends; only a wrong header tells a
// file of another kind.
TEST(MemFile, ACutMemoryFileSaysWhereItEnds) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    const QByteArray all = memoryImage(*source, true, true);
    const qsizetype registers = all.indexOf("HELLO");
    const QString cut = QStringLiteral(
        "Can´t open the File\nIt is cut short or damaged: it ends "
        "inside ");
    const struct {
        const char* name;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"in its header", all.left(2), kNotOurs},
        {"after its header", all.left(5), cut + "its header."},
        {"in its registers", all.left(registers), cut + "its data registers."},
        {"in its programs", all.left(all.lastIndexOf("ZTKPrg") + 10), cut + "its program."},
        {"in its last overlay", all.chopped(2), cut + "its overlay \"Current USER Assignment\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        EXPECT_FALSE(load(*t, c.bytes));
        EXPECT_EQ(t.dialogs->messages, QStringList{c.says});
    }
}

TEST(MemFile, AnyFailedWriteIsAFailure) {
    TestMachine t;
    FileSamples::fillMachine(*t);
    const qsizetype size = memoryImage(*t, true, true).size();
    for (qsizetype room = 0; room < size; ++room) {
        FailingDevice device(room);
        EXPECT_FALSE(General::MemFile(*t, true, &device, true, true)) << room;
    }
    EXPECT_EQ(t.beep->count, 0);
}

TEST(MemFile, MemoryFilesAreReplacedWhole) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("memory.mzt");
    TestMachine t;
    FileSamples::fillMachine(*t);
    ASSERT_TRUE(General::SaveMemFile(*t, path, true, true));
    TestMachine u;
    ASSERT_TRUE(General::LoadMemFile(*u, path));
    EXPECT_EQ(memoryImage(*u, true, true), memoryImage(*t, true, true));
    EXPECT_FALSE(General::LoadMemFile(*u, QDir(dir.path()).filePath("missing.mzt")));
    EXPECT_FALSE(General::SaveMemFile(*t, QDir(dir.path()).filePath("no/folder.mzt"), true, true));
}
