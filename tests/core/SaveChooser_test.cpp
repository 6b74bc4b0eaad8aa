/*
 * Runs SaveChooser::choose over a table of typed names in a temporary folder that holds only
 * keep.mzt, and checks the returned path, the questions put and the extension handed to the
 * chooser. Each case has its own ScriptedDialogs, so answers and recorded questions do not carry
 * over.
 */
#include "core/SaveChooser.h"

#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SaveChooser, TheNameWithItsExtensionIsAskedAboutBeforeItIsReplaced) {
    QTemporaryDir dir;
    QFile keep(dir.filePath("keep.mzt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    const QString kQuestion = "keep.mzt already exists.\nDo you want to replace it?";
    const struct {
        const char* name;
        const char* typed;  // relative to dir; "" cancels the chooser
        // Answer 0 replaces and 1 cancels. Where a question is put, an empty list stands for
        // dismissing it, which ends like a cancel.
        std::deque<int> answers;
        const char* result;  // relative to dir; "" for a cancelled save
        bool asked;
    } cases[] = {
        {"typed without extension, replaced", "keep", {0}, "keep.mzt", true},
        {"typed without extension, cancelled", "keep", {1}, "", true},
        {"question dismissed", "keep", {}, "", true},
        // The chooser asked about a name it returned whole.
        {"typed with extension", "keep.mzt", {}, "keep.mzt", false},
        {"a new file", "new", {}, "new.mzt", false},
        {"another suffix is kept", "keep.txt", {}, "keep.txt", false},
        {"chooser cancelled", "", {}, "", false},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        if (*c.typed) dialogs.files = {dir.filePath(QString::fromLatin1(c.typed))};
        dialogs.answers = c.answers;
        const QString path =
            SaveChooser::choose(dialogs, FileTypes::Memory(), "Save Memory File", "Untitled.mzt");
        // QString compares null and empty as equal, so this accepts either for a cancelled save.
        EXPECT_EQ(path, *c.result ? dir.filePath(QString::fromLatin1(c.result)) : QString())
            << c.name;
        EXPECT_EQ(dialogs.questions, c.asked ? QStringList{kQuestion} : QStringList()) << c.name;
        EXPECT_EQ(dialogs.extensions, QStringList{"mzt"}) << c.name;
    }
}

}  // namespace
