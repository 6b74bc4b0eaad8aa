/*
 * Runs a table of save commands against real files in a temporary folder, with scripted dialogs in
 * place of the user. Each save runs twice, once with the replace question refused and once with it
 * accepted. The test then compares what the dialogs recorded with what is on disk, so both the
 * prompt and its effect are checked.
 */
#include "core/Machine.h"
#include "core/ModuleClass.h"
#include "core/OverlayClass.h"
#include "core/ProgramClass.h"
#include "editor/model/EditorSession.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/TapeFile.h"
#include "printer/model/TextExport.h"
#include "shell/FileCommands.h"
#include "support/TestMachine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every save that lets the user pick the file, given a name typed without
// its extension by a chooser that neither adds it nor asks: the file with
// the extension exists, and it is replaced only when the user says so.
TEST(SaveChoosers, ANameTypedWithoutItsExtensionNeverReplacesAFileUnasked) {
    // The lambdas give saves of different shapes one signature. The extension names the file put
    // in the way and is also what the chooser must have been told.
    const struct {
        const char* name;
        const char* extension;
        std::function<void(Machine&)> save;
    } cases[] = {
        {"memory registers", "mzt", [](Machine& m) { FileCommands::MFileSaveMem(m); }},
        {"program memory", "mzt", [](Machine& m) { FileCommands::MFileSavePrg(m); }},
        {"program", "pzt", [](Machine& m) { ProgramClass().ProgramFile(m, true, false); }},
        {"overlay", "ozt", [](Machine& m) { OverlayClass().OverlayFile(m, true, false); }},
        {"module", "azt", [](Machine& m) { ModuleClass().ModuleFile(m, true, false); }},
        {"text export", "txt",
         [](Machine& m) { TextExport::Export(m, ExportChoices::initial(m)); }},
        {"tape", "txt", [](Machine& m) { TapeFile::FileTapeText(m, true, true); }},
        {"editor's program", "pzt",
         [](Machine& m) {
             // The session works on the same machine, so its dialogs are the scripted ones. Here
             // save(0) goes with pzt and save(2) with azt.
             EditorSession s(m);
             s.open();
             s.save(0);
         }},
        {"editor's module", "azt",
         [](Machine& m) {
             EditorSession s(m);
             s.open();
             s.save(2);
         }},
    };
    for (const auto& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replace ? ", replaced" : ", kept"));
            QTemporaryDir dir;
            const QString file = dir.filePath("keep.") + c.extension;
            {
                // The inner scope closes the file, so KEEP is on disk before the save runs.
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("KEEP");
            }
            TestMachine t;
            t.dialogs->files = {dir.filePath("keep")};
            // Answer 0 accepts the replacement, 1 refuses it.
            t.dialogs->answers = {replace ? 0 : 1};
            c.save(*t);

            EXPECT_EQ(t.dialogs->extensions, QStringList{c.extension});
            // Comparing whole lists makes a missing question fail as well as a second one.
            EXPECT_EQ(t.dialogs->questions, QStringList{QStringLiteral("keep.%1 already exists.\n"
                                                                       "Do you want to replace it?")
                                                            .arg(c.extension)});
            EXPECT_TRUE(t.dialogs->messages.isEmpty())
                << t.dialogs->messages.join('|').toStdString();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Only a change from KEEP is checked, not the format written.
            EXPECT_EQ(bytes == "KEEP", !replace);
            // Neither answer may leave a file under the bare typed name.
            EXPECT_FALSE(QFile::exists(dir.filePath("keep")));
        }
    }
}

}  // namespace
