#include "core/Bounds.h"
#include "core/BinaryCodec.h"
#include "core/Cell.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "core/ValueInput.h"
#include "support/ConfigHomeGuard.h"
#include "support/FileSamples.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QChar kSep(0);

QString entry(const QStringList& fields) {
    return fields.join(kSep);
}

}  // namespace

TEST(Bounds, TextsAreCutAtWholeCharacters) {
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // two UTF-16 units
    EXPECT_EQ(Bounds::cut(u"ABC", 2), "AB");
    EXPECT_EQ(Bounds::cut(u"AB", 5), "AB");
    EXPECT_EQ(Bounds::cut(QString("A" + clef), 2), "A");  // not half of the clef
    EXPECT_EQ(Bounds::last(QString(clef + "A"), 2), "A");
    EXPECT_EQ(Bounds::last(QString(clef + "A"), 3), clef + "A");
    EXPECT_EQ(ValueInput::cellText(QString("A\t" + clef), 2), "A");
    EXPECT_EQ(ValueInput::cellText(QString("A\t" + clef), 3), "A" + clef);
    EXPECT_EQ(Bounds::name(QString(300, 'N')), QString(Bounds::kName, 'N'));
    // Nothing in a name would split a record of the text export; ∆ (13) stays.
    EXPECT_EQ(Bounds::name(QString("A\nB\tC\r\x1b" + clef)), "ABC\r" + clef);
    EXPECT_EQ(Bounds::line(QString(70000, 'L')), QString(Bounds::kLine, 'L'));

    const QString long_(300, 'x');
    const QString name(Bounds::kName, 'x');
    EXPECT_EQ(Bounds::assignment(entry({"SIN", long_, "COS", long_})),
              entry({"SIN", name, "COS", name}));
    EXPECT_EQ(Bounds::assignment(entry({"SIN", "S", "COS", "C", "junk", "more"})),
              entry({"SIN", "S", "COS", "C"}));
    EXPECT_EQ(Bounds::assignment(entry({"SIN\nX", "S\tT", "", ""})), entry({"SINX", "ST", "", ""}));
    EXPECT_EQ(Bounds::assignment(u""), "");
    EXPECT_EQ(Bounds::assignment(entry({"LN", "", "", ""})), entry({"LN", "", "", ""}));
}

TEST(Bounds, ATextCellIsCutToWhatTheFileKeeps) {
    const struct {
        const char* name;
        QString payload;
        QString kept;
    } cases[] = {
        {"short", "ABC", "ABC"},
        {"255 bytes of ASCII", QString(260, 'a'), QString(252, 'a')},
        {"two-byte characters", QString(200, QChar(0xE9)), QString(126, QChar(0xE9))},
        {"three-byte characters", QString(100, QChar(0x2211)), QString(84, QChar(0x2211))},
    };
    for (const auto& c : cases) {
        const QString cell = Cell::storedText(c.payload);
        EXPECT_EQ(cell, Cell::text(c.kept)) << c.name;
        // The file keeps it whole.
        const QByteArray bytes =
            FileSamples::bytesOf([&](BinaryCodec& o) { o.writeShortString(cell); });
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        BinaryCodec in(&buffer);
        EXPECT_EQ(in.readShortString(), cell) << c.name;
    }
}

// A memory that outgrew a file's counts by a way the import does not take
// (the counts set here directly): saving it fails and says why, and the file
// already there stays. The same memory at the bound saves and loads (not
// tried where the full file would only take long: the same count check).
TEST(Bounds, AMemoryBeyondWhatAFileKeepsIsNotWritten) {
    const struct {
        const char* name;
        std::function<void(Machine&, int)> grow;  // to the given count
        int bound;
        QString says;
        bool memFile = true;    // also written as a memory file
        bool roundTrip = true;  // at the bound, saved and loaded
    } cases[] = {
        {"registers", [](Machine& m, int n) { m.calc.MREG = QStringList(n, Cell::zero()); },
         Bounds::kRegisters, "The memory holds 1000 data registers, a file keeps 999."},
        {"programs",
         [](Machine& m, int n) {
             auto& prg = m.calc.userMemory().Prg;
             while (int(prg.size()) < n)
                 prg.push_back(std::make_shared<ProgramClass>());
         },
         Bounds::kPrograms, "The memory holds 65536 programs, a file keeps 65535."},
        {"overlays",
         [](Machine& m, int n) {
             auto& ovl = m.calc.userMemory().Ovl;
             while (int(ovl.size()) < n)
                 ovl.push_back(std::make_shared<OverlayClass>());
         },
         Bounds::kOverlays, "The memory holds 65536 overlays, a file keeps 65535.", true, false},
        {"lines",
         [](Machine& m, int n) {
             auto p = FileSamples::program(QStringLiteral("LONG"));
             p->Listing = QStringList(n, QStringLiteral("STOP"));
             m.calc.userMemory().Prg = {p};
         },
         Bounds::kLines, "The program LONG has 65536 lines, a file keeps 65535."},
        {"plugged modules",
         [](Machine& m, int n) {
             while (int(m.calc.CModules.size()) < n + 1)
                 m.calc.CModules.push_back(std::make_shared<ModuleClass>());
         },
         Bounds::kModules, "65536 application modules are plugged in, the file keeps 65535.", false,
         false},
    };
    for (const auto& c : cases) {
        ConfigHomeGuard home;
        TestMachine before;
        ASSERT_TRUE(General::PrefSave(*before, before.settings)) << c.name;

        TestMachine t;
        c.grow(*t, c.bound + 1);
        EXPECT_FALSE(General::PrefSave(*t, t.settings)) << c.name;
        EXPECT_EQ(t.dialogs->messages, QStringList{"Can't save Continous Memory !\n" + c.says})
            << c.name;
        TestMachine reread;
        General::PrefLoad(*reread, reread.settings);
        EXPECT_TRUE(reread.dialogs->messages.isEmpty()) << c.name;  // the old file, whole

        if (c.memFile) {
            const QString memFile = home.path() + QStringLiteral("/all.mzt");
            EXPECT_FALSE(General::SaveMemFile(*t, memFile, true, true)) << c.name;
            EXPECT_FALSE(QFile::exists(memFile)) << c.name;
            EXPECT_EQ(General::ImageOverflow(*t, true, true), c.says) << c.name;
        }

        // At the bound the file is written, and it loads.
        if (!c.roundTrip) continue;
        TestMachine full;
        c.grow(*full, c.bound);
        ASSERT_TRUE(General::PrefSave(*full, full.settings)) << c.name;
        TestMachine loaded;
        General::PrefLoad(*loaded, loaded.settings);
        EXPECT_TRUE(loaded.dialogs->messages.isEmpty()) << c.name;
        EXPECT_EQ(loaded->calc.MREG.size(), full->calc.MREG.size()) << c.name;
        EXPECT_EQ(loaded->calc.userMemory().Prg.size(), full->calc.userMemory().Prg.size())
            << c.name;
        EXPECT_EQ(loaded->calc.userMemory().Ovl.size(), full->calc.userMemory().Ovl.size())
            << c.name;
        const auto& programs = full->calc.userMemory().Prg;
        if (!programs.empty()) {
            EXPECT_EQ(loaded->calc.userMemory().Prg.back()->Listing.size(),
                      programs.back()->Listing.size())
                << c.name;
        }
    }
}

// A program longer than a file keeps, in a file written by someone else, is
// refused at the load with the bound named, whatever holds it: a program
// file, a module file, a memory file. Nothing of it is taken.
TEST(Bounds, AProgramLongerThanAFileKeepsIsRefusedAtTheLoad) {
    const auto programBytes = [](int lines) {
        return FileSamples::bytesOf([lines](BinaryCodec& o) {
            o.writeShortString(QStringLiteral("ZTKPrg"));
            for (const char* text : {"LONG", "", ""})
                o.writeLongText(QString::fromLatin1(text));
            o.writeSingle(float(lines - 1));
            for (int i = 0; i < lines; ++i)
                o.writeLongText(QStringLiteral("STOP"));
        });
    };
    const auto moduleBytes = [](const QByteArray& program) {
        return FileSamples::bytesOf([](BinaryCodec& o) {
                   o.writeShortString(QStringLiteral("ZTKMod"));
                   o.writeLongText(QStringLiteral("M"));
                   o.writeLongText(QString());
                   o.writeInt(0);
                   o.writeInt(0);
                   o.writeCount(1, Bounds::kPrograms);
               }) +
               program + FileSamples::bytesOf([](BinaryCodec& o) {
                   o.writeCount(1, Bounds::kOverlays);
                   RecordIO::writeOverlay(o, *FileSamples::overlay());
               });
    };
    const QString says = QStringLiteral(
        "Can´t open the File\nIts program \"LONG\" has 70002 lines, a program "
        "keeps 65535.");
    for (const int lines : {Bounds::kLines, 70002}) {
        const QByteArray program = programBytes(lines);
        const QByteArray memory = FileSamples::bytesOf([](BinaryCodec& o) {
                                      o.writeShortString(QStringLiteral("ZTK"));
                                      o.writeBool(false);
                                      o.writeBool(true);
                                  }) +
                                  moduleBytes(program);
        const bool fits = lines <= Bounds::kLines;
        TestMachine t;
        const auto read = [&](const QByteArray& bytes, auto&& reader) {
            t.dialogs->messages.clear();
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            const bool ok = reader(&buffer);
            EXPECT_EQ(ok, fits) << lines;
            EXPECT_EQ(t.dialogs->messages, fits ? QStringList() : QStringList{says}) << lines;
        };
        ProgramClass p;
        read(program,
             [&](QIODevice* d) { return p.ProgramFile(*t, false, true, d) == FileResult::Done; });
        EXPECT_EQ(p.Listing.size(), fits ? lines : 0);
        ModuleClass mod;
        read(moduleBytes(program),
             [&](QIODevice* d) { return mod.ModuleFile(*t, false, true, d) == FileResult::Done; });
        read(memory, [&](QIODevice* d) {
            General::MemFile(*t, false, d);
            const auto& programs = t->calc.userMemory().Prg;
            return !programs.empty() && programs[0]->Name == "LONG";
        });
    }
}

// Texts longer than their place keeps, in a file written by someone else:
// the file loads, the texts cut.
TEST(Bounds, ReadersCutTextsBeyondTheirPlaces) {
    const QString longName(Bounds::kName + 50, 'N');
    const QString longLine(Bounds::kLine + 50, 'L');
    const QString longField(Bounds::kName + 50, 'F');

    auto program = FileSamples::program(longName);
    program->Listing = {QStringLiteral("LBL \"A\""), longLine};
    auto overlay = FileSamples::overlay(longName);
    (*overlay->ASN)[3] = entry({"SIN", longField, "COS", "C"});
    ModuleClass module;
    module.Name = longName;
    module.Prg = {program};
    module.Ovl = {overlay};

    const QByteArray bytes =
        FileSamples::bytesOf([&](BinaryCodec& o) { RecordIO::writeModule(o, module); });
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryCodec in(&buffer);
    ModuleClass read;
    ASSERT_EQ(RecordIO::readModule(in, read), QString());
    const QString name(Bounds::kName, 'N');
    EXPECT_EQ(read.Name, name);
    EXPECT_EQ(read.Prg[0]->Name, name);
    EXPECT_EQ(read.Prg[0]->Listing,
              QStringList({QStringLiteral("LBL \"A\""), QString(Bounds::kLine, 'L')}));
    EXPECT_EQ(read.Ovl[0]->Name, name);
    EXPECT_EQ(read.Ovl[0]->ASN->at(3), entry({"SIN", QString(Bounds::kName, 'F'), "COS", "C"}));

    // The active assignments of the preferences.
    ConfigHomeGuard home;
    TestMachine source;
    (*source->sim.USERASN)[5] = entry({longField, "L", "", ""});
    ASSERT_TRUE(General::PrefSave(*source, source.settings));
    TestMachine t;
    General::PrefLoad(*t, t.settings);
    EXPECT_EQ(t->sim.USERASN->at(5), entry({QString(Bounds::kName, 'F'), "L", "", ""}));
}
