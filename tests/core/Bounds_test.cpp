/*
 * Checks that the same bounds hold where text is cut, where a memory is saved and where a file is
 * loaded. Helpers cut text at whole characters; a memory grown past a bound is not saved, and a
 * file that exceeds one is not loaded, with a message naming the bound in both cases. The tests
 * build oversized memories or raw bytes, run them through the savers and readers, and compare
 * return values, dialog messages and what the target holds afterwards. Messages gather in the
 * machine's dialogs, so a test that reuses a machine must clear them before the next read.
 */
#include "core/Bounds.h"
#include "core/BinaryCodec.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "core/ValueInput.h"
#include "support/ConfigHomeGuard.h"
#include "support/FileSamples.h"
#include "support/MachineDump.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Parts the four fields of a key assignment: the function, its text, the shifted function and its
// text.
const QChar kSep(0);

QString entry(const QStringList& fields) {
    return fields.join(kSep);
}

}  // namespace

TEST(Bounds, TextsAreCutAtWholeCharacters) {
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // two UTF-16 units
    EXPECT_EQ(Bounds::cut(u"ABC", 2), "AB");
    EXPECT_EQ(Bounds::cut(u"AB", 5), "AB");
    // A limit that falls inside a surrogate pair gives one unit less than it allows, as a lone
    // surrogate is no character: 2 leaves the A alone. last() does the same from the other end.
    EXPECT_EQ(Bounds::cut(QString("A" + clef), 2), "A");  // not half of the clef
    EXPECT_EQ(Bounds::last(QString(clef + "A"), 2), "A");
    EXPECT_EQ(Bounds::last(QString(clef + "A"), 3), clef + "A");
    // The tab is dropped before the length is measured: the input has 4 units, A and the clef make
    // 3, and a limit of 3 keeps both.
    EXPECT_EQ(ValueInput::cellText(QString("A\t" + clef), 2), "A");
    EXPECT_EQ(ValueInput::cellText(QString("A\t" + clef), 3), "A" + clef);
    EXPECT_EQ(Bounds::name(QString(300, 'N')), QString(Bounds::kName, 'N'));
    // Nothing in a name would split a record of the text export; ∆ (13) stays.
    EXPECT_EQ(Bounds::name(QString("A\nB\tC\r\x1b" + clef)), "ABC\r" + clef);
    EXPECT_EQ(Bounds::line(QString(70000, 'L')), QString(Bounds::kLine, 'L'));

    const QString long_(300, 'x');
    const QString name(Bounds::kName, 'x');
    // Each field is cut by itself, so the separators stay and a long first field cannot push out
    // the later ones.
    EXPECT_EQ(Bounds::assignment(entry({"SIN", long_, "COS", long_})),
              entry({"SIN", name, "COS", name}));
    // Fields past the fourth are dropped, which keeps an entry at four.
    EXPECT_EQ(Bounds::assignment(entry({"SIN", "S", "COS", "C", "junk", "more"})),
              entry({"SIN", "S", "COS", "C"}));
    EXPECT_EQ(Bounds::assignment(entry({"SIN\nX", "S\tT", "", ""})), entry({"SINX", "ST", "", ""}));
    // An empty entry stays empty and does not grow into four empty fields.
    EXPECT_EQ(Bounds::assignment(u""), "");
    EXPECT_EQ(Bounds::assignment(entry({"LN", "", "", ""})), entry({"LN", "", "", ""}));
}

// A short string in the file holds 255 bytes, and the prefix that marks a cell as text takes 3 of
// them in UTF-8. That leaves 252 for the payload: 252 letters, 126 characters of two bytes or 84
// of three.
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
        // storedText must cut at least as hard as writeShortString; otherwise the codec would
        // shorten the cell once more, and the value read would differ from the one in memory.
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
             // One entry more than n, because CModules[0] is the user memory and does not count as
             // plugged in: the failing case has 65537 entries and its message says 65536.
             while (int(m.calc.CModules.size()) < n + 1)
                 m.calc.CModules.push_back(std::make_shared<ModuleClass>());
         },
         Bounds::kModules, "65536 application modules are plugged in, the file keeps 65535.", false,
         false},
    };
    for (const auto& c : cases) {
        // Declared first, so the guard outlives the machines of the case. They share what PrefSave
        // writes: reread gets the memory that before saved.
        ConfigHomeGuard home;
        TestMachine before;
        // A good file has to exist first, or the failing save below would have nothing to leave
        // untouched.
        ASSERT_TRUE(General::PrefSave(*before, before.settings)) << c.name;

        TestMachine t;
        // One past the bound is the smallest count that must fail; together with the save at the
        // bound itself this fixes the limit from both sides.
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
            // ImageOverflow gives the bare sentence; the dialog of PrefSave showed the same one
            // under a heading line.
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
        // back() needs a program to be there, and the case that grows the registers adds none.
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
    // Builds a program record by hand: the header, the name and two more texts, the line count,
    // the lines. The count is the last index, sent through writeSingle, which takes no cap: 70002
    // lines give 70001, a whole number that a float holds exactly.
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
    // Wraps one program record in a module named M: header, two texts, two integers, the count of
    // programs and the record, then the count of overlays and a sample one. The program keeps its
    // own header inside the module, which is why the same bytes also serve as a program file.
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
    // 65535 lines must load and 70002 must not, so the refusal is due to the count and not to the
    // layout of the handmade bytes.
    for (const int lines : {Bounds::kLines, 70002}) {
        const QByteArray program = programBytes(lines);
        // The two flags after the header say what the memory file holds: the first, false here,
        // stands for ALPHA and the data registers, the second for a module record with the
        // programs.
        const QByteArray memory = FileSamples::bytesOf([](BinaryCodec& o) {
                                      o.writeShortString(QStringLiteral("ZTK"));
                                      o.writeBool(false);
                                      o.writeBool(true);
                                  }) +
                                  moduleBytes(program);
        const bool fits = lines <= Bounds::kLines;
        // Each length gets a new machine, since the memory file is judged by what user memory
        // holds afterwards: a LONG left from the first round would pass for a load in the second.
        TestMachine t;
        const auto read = [&](const QByteArray& bytes, auto&& reader) {
            // The three readers share the machine, so the messages of the one before must go, or
            // they would be counted again.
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

// A file written by someone else that holds more than the calculator keeps
// (a text longer than its place, a count beyond its bound) is refused at the
// load with the bound named, by every reader that meets it: the record's own
// file, a module file that holds it, a memory file. Nothing of it is taken,
// and the next save cannot keep it cut. At the bounds, every text loads whole.
TEST(Bounds, AFileBeyondWhatTheCalculatorKeepsIsRefusedWithTheBoundNamed) {
    const QString over(Bounds::kName + 1, 'N');
    // 200 characters of two UTF-16 units each: below 255 if characters are counted, but 400 in the
    // unit the bound uses.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(200);
    // The data ends right after the count, so the reader must check the bound before it looks for
    // the records, or it would fail on the missing bytes and not name the bound. 65535 as the last
    // index means 65536 entries.
    const auto counted = [](const char* things) {
        return FileSamples::bytesOf([things](BinaryCodec& o) {
            o.writeShortString(QStringLiteral("ZTKMod"));
            o.writeLongText(QStringLiteral("M"));
            o.writeLongText(QString());
            o.writeInt(0);
            o.writeInt(0);
            // The program count comes first in a module; -1 stands for no programs and brings the
            // reader straight to the count of overlays.
            if (QByteArray(things) == "overlays") o.writeSingle(-1);
            o.writeSingle(float(Bounds::kPrograms));
        });
    };
    const auto moduleOf = [](const ModuleClass& module) {
        return FileSamples::bytesOf([&](BinaryCodec& o) { RecordIO::writeModule(o, module); });
    };
    // Starts from a module within the bounds and lets spoil change it, so that a refusal points to
    // that one change.
    const auto spoiled = [&](const std::function<void(ModuleClass&)>& spoil) {
        ModuleClass module;
        module.Name = QStringLiteral("M");
        module.Prg = {FileSamples::program()};
        module.Ovl = {FileSamples::overlay()};
        spoil(module);
        return module;
    };
    const QString refused = QStringLiteral("Can´t open the File\n");
    const QString keyText = QStringLiteral(
        "has more than the 255 characters a key keeps of its function or of its text.");
    // The record at fault: its own file is refused too, the other one loads.
    enum class In { Program, Overlay, Module };
    const struct {
        const char* name;
        In in;
        ModuleClass module;  // its program's and overlay's own files are read too
        // When set, these bytes are used in place of module, and the program and overlay files are
        // skipped.
        QByteArray moduleBytes;
        QString says;
    } cases[] = {
        {"a program's name",
         In::Program,
         spoiled([&](ModuleClass& m) { m.Prg[0]->Name = over; }),
         {},
         refused + "The name of its program has more than the 255 characters a name keeps."},
        {"a program line",
         In::Program,
         spoiled([&](ModuleClass& m) { m.Prg[0]->Listing[1] = QString(Bounds::kLine + 1, 'L'); }),
         {},
         refused + "Line 002 of \"AREA\" has more than the 65535 characters a program line "
                   "keeps."},
        // The count is of UTF-16 units, as the name fields count: the words
        // say so where a character counts twice.
        {"a program's name of emoji",
         In::Program,
         spoiled([&](ModuleClass& m) { m.Prg[0]->Name = emoji; }),
         {},
         refused + "The name of its program has more than the 255 characters a name keeps. Its "
                   "200 characters count as 400: an emoji, as any character beyond Unicode's "
                   "basic plane, counts as two."},
        {"a key's function of emoji",
         In::Overlay,
         spoiled([&](ModuleClass& m) {
             (*m.Ovl[0]->ASN)[3] = entry({emoji, "L", "", ""});
         }),
         {},
         refused + "A key of its overlay \"Geometry\" " + keyText +
             " An emoji, as any character beyond Unicode's basic plane, counts as two."},
        {"an overlay's name",
         In::Overlay,
         spoiled([&](ModuleClass& m) { m.Ovl[0]->Name = over; }),
         {},
         refused + "The name of its overlay has more than the 255 characters a name keeps."},
        {"a key's function",
         In::Overlay,
         spoiled([&](ModuleClass& m) {
             (*m.Ovl[0]->ASN)[3] = entry({over, "L", "", ""});
         }),
         {},
         refused + "A key of its overlay \"Geometry\" " + keyText},
        {"a key's shifted text",
         In::Overlay,
         spoiled([&](ModuleClass& m) {
             (*m.Ovl[0]->ASN)[33] = entry({"SIN", "S", "COS", over});
         }),
         {},
         refused + "A key of its overlay \"Geometry\" " + keyText},
        {"a module's name",
         In::Module,
         spoiled([&](ModuleClass& m) { m.Name = over; }),
         {},
         refused + "The name of its module has more than the 255 characters a name keeps."},
        {"a module's programs",
         In::Module,
         {},
         counted("programs"),
         refused + "Its module \"M\" has 65536 programs, a module keeps 65535."},
        {"a module's overlays",
         In::Module,
         {},
         counted("overlays"),
         refused + "Its module \"M\" has 65536 overlays, a module keeps 65535."},
        {"every text at its bound",
         In::Module,
         spoiled([&](ModuleClass& m) {
             // Names and key fields of 255 and a line of 65535, all in one module: a check that
             // refused the bound itself would fail here.
             const QString name(Bounds::kName, 'N');
             m.Name = m.Prg[0]->Name = m.Ovl[0]->Name = name;
             m.Prg[0]->Listing[1] = QString(Bounds::kLine, 'L');
             (*m.Ovl[0]->ASN)[3] = entry({name, name, name, name});
         }),
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray module = c.moduleBytes.isEmpty() ? moduleOf(c.module) : c.moduleBytes;
        TestMachine t;
        // Whether the reader took the file; the message it showed is checked.
        const auto read = [&](const char* reader, const QByteArray& bytes, bool refuses,
                              auto&& load) {
            SCOPED_TRACE(reader);
            t.dialogs->messages.clear();
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            const bool loaded = load(&buffer);
            // The module and memory readers are called with refuses set to true whatever the case.
            // An empty says marks the case that must load, so the flag is cleared for it.
            refuses = refuses && !c.says.isEmpty();
            EXPECT_EQ(loaded, !refuses);
            EXPECT_EQ(t.dialogs->messages, refuses ? QStringList{c.says} : QStringList());
            return loaded;
        };
        if (c.moduleBytes.isEmpty()) {
            ProgramClass p;
            // The record writer must put an overlong text into the bytes whole, as the reader
            // would otherwise have nothing to refuse. When another record is at fault, this file
            // loads and is compared.
            if (read("program file", FileSamples::bytesOf([&](BinaryCodec& o) {
                         RecordIO::writeProgram(o, *c.module.Prg[0]);
                     }),
                     c.in == In::Program, [&](QIODevice* d) {
                         return p.ProgramFile(*t, false, true, d) == FileResult::Done;
                     })) {
                EXPECT_EQ(p.Name, c.module.Prg[0]->Name);
                EXPECT_EQ(p.Listing, c.module.Prg[0]->Listing);
            }
            OverlayClass o;
            if (read("overlay file", FileSamples::bytesOf([&](BinaryCodec& out) {
                         RecordIO::writeOverlay(out, *c.module.Ovl[0]);
                     }),
                     c.in == In::Overlay, [&](QIODevice* d) {
                         return o.OverlayFile(*t, false, true, d) == FileResult::Done;
                     })) {
                EXPECT_EQ(o.Name, c.module.Ovl[0]->Name);
                // ASN is a pointer, so both sides are dereferenced to compare the assignments and
                // not their addresses.
                EXPECT_EQ(*o.ASN, *c.module.Ovl[0]->ASN);
            }
        }
        ModuleClass mod;
        if (read("module file", module, true, [&](QIODevice* d) {
                return mod.ModuleFile(*t, false, true, d) == FileResult::Done;
            })) {
            // Writing the loaded module again and comparing the bytes checks all that the record
            // stores at once.
            EXPECT_EQ(moduleOf(mod), module);
        }
        // This copy keeps the old user memory alive, so a new one cannot get the same address and
        // mislead the comparison of pointers below.
        const ModulePtr memory = t->calc.CModules[0];
        const bool loaded =
            read("memory file", FileSamples::bytesOf([](BinaryCodec& o) {
                                    o.writeShortString(QStringLiteral("ZTK"));
                                    o.writeBool(false);
                                    o.writeBool(true);
                                }) + module,
                 true, [&](QIODevice* d) { return General::MemFile(*t, false, d); });
        // A load puts a new module in the place of user memory; a refusal must leave the very same
        // one.
        EXPECT_EQ(t->calc.CModules[0] != memory, loaded);
    }
}

// What only a memory file holds is bound as the records are: the ALPHA
// register, the count of data registers, and the USER assignments of a
// memory kept whole at an end.
TEST(Bounds, AMemoryFileBeyondWhatTheCalculatorKeepsIsRefusedWithTheBoundNamed) {
    const QString refused = QStringLiteral("Can´t open the File\n");
    const auto image = [](const std::function<void(BinaryCodec&)>& rest) {
        return FileSamples::bytesOf([&](BinaryCodec& o) {
            o.writeShortString(QStringLiteral("ZTK"));
            rest(o);
        });
    };
    // Builds an image with registers but no module: ALPHA, the last index of the data registers,
    // then the cells. The count covers the data registers alone, and the image holds five cells
    // more: a count of 3 writes the Single 2 and eight cells.
    const auto registers = [&](const QString& alpha, int count) {
        return image([&](BinaryCodec& o) {
            o.writeBool(true);
            o.writeBool(false);
            o.writeShortString(alpha);
            o.writeSingle(float(count - 1));
            for (int i = 0; i < count + 5; ++i)
                o.writeShortString(Cell::number(i));
        });
    };
    // Builds an image with both flags off that goes on with a ZTKSta record: an integer, the flags
    // and one text per key. Only key 7 is assigned, with field as the text of its function, so the
    // length of that text decides the outcome.
    const auto kept = [&](const QString& field) {
        return image([&](BinaryCodec& o) {
            o.writeBool(false);
            o.writeBool(false);
            o.writeShortString(QStringLiteral("ZTKSta"));
            o.writeInt(11);
            for (int f = 0; f < Flags::kCount; ++f)
                o.writeBool(false);
            o.writeCount(OverlayClass::kKeys, OverlayClass::kKeys);
            for (int i = 0; i < OverlayClass::kKeys; ++i)
                o.writeLongText(i == 7 ? entry({"SIN", field, "", ""}) : QString());
        });
    };
    const struct {
        const char* name;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"ALPHA at its bound", registers(QString(Bounds::kAlpha, 'A'), 3), {}},
        {"ALPHA beyond", registers(QString(Bounds::kAlpha + 1, 'A'), 3),
         refused + "Its ALPHA register has more than the 24 characters the ALPHA register keeps."},
        {"registers at their bound", registers("A", Bounds::kRegisters), {}},
        {"registers beyond", registers("A", Bounds::kRegisters + 1),
         refused + "It has 1000 data registers, the calculator keeps 999."},
        {"a kept key at its bound", kept(QString(Bounds::kName, 'K')), {}},
        {"a kept key beyond", kept(QString(Bounds::kName + 1, 'K')),
         refused + "A key of its USER assignments has more than the 255 characters a key keeps "
                   "of its function or of its text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        // Taken before the load and compared after a refusal: a reader that had already stored
        // ALPHA or some registers when it met the fault would show up as a difference.
        const QString before = dumpMachine(*t);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(General::MemFile(*t, false, &buffer), c.says.isEmpty());
        EXPECT_EQ(t.dialogs->messages, c.says.isEmpty() ? QStringList() : QStringList{c.says});
        if (!c.says.isEmpty()) {
            EXPECT_EQ(dumpMachine(*t), before);
        }
    }
}
