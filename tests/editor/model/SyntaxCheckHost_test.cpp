/*
 * Checks the syntax check of a script, which compiles the text between the same header and footer
 * that ScriptFunction supplies. check compiles and returns whether it went well; firstError, PrgOK
 * and message then describe that last check, and RbTest gives access to the source and the full
 * error list. Each call of check replaces the results of the one before.
 */
#include "editor/model/SyntaxCheckHost.h"

#include "editor/model/EditorTemplates.h"
#include "engine/ScriptFunction.h"

#include <gtest/gtest.h>

namespace {

TEST(SyntaxCheckHost, CompilesHeaderScriptLineEndAndFooter) {
    SyntaxCheckHost host;
    EXPECT_TRUE(host.check(QStringLiteral("SR(1) = SR(1) * 2\rAR = \"OK\"")));
    EXPECT_EQ(host.RbTest().source(),
              "Dim SR(4) as variant\r"
              "Dim MR(-1) as variant\r"
              "Dim FL(55) as Boolean\r"
              "Dim AR as string\r"
              "SR=SS\r"
              "MR=MM\r"
              "FL=FF\r"
              "AR=AA\r"
              "//<--END HEADING\r"
              "SR(1) = SR(1) * 2\r"
              "AR = \"OK\"\r"
              "//<--END HEADING\r"
              "SS=SR\r"
              "MM=MR\r"
              "FF=FL\r"
              "AA=AR");
    EXPECT_TRUE(host.PrgOK());
    EXPECT_EQ(host.message(), "Basic Program Source Code is OK");

    // An empty script: the header, one empty line, the footer.
    EXPECT_TRUE(host.check(QString()));
    EXPECT_EQ(host.RbTest().source(),
              ScriptFunction::Header() + QChar(u'\r') + ScriptFunction::Footer());
}

TEST(SyntaxCheckHost, ReportsTheFirstErrorWithTheLineOfTheText) {
    SyntaxCheckHost host;
    EXPECT_FALSE(host.check(QStringLiteral("SR(1) = 2\rMR(1) = 3\rPrint 1 +")));
    ASSERT_TRUE(host.firstError().has_value());
    EXPECT_EQ(host.firstError()->line, 3);
    EXPECT_EQ(host.message(), QStringLiteral("Error :\nLine = 3 => Error Code = %1\n%2")
                                  .arg(host.firstError()->number)
                                  .arg(host.firstError()->message));

    // An unfilled template fails on many lines; one message tells the first.
    const QString selectCase = EditorTemplates::insertion(EditorTemplates::row(2, 1).insert);
    EXPECT_FALSE(host.check(selectCase));
    // The compiler goes on after an error and collects several, which makes the single "Line = "
    // in the message below worth checking.
    EXPECT_GT(host.RbTest().compileErrors().size(), 1);
    EXPECT_EQ(host.firstError()->line, 1);
    EXPECT_EQ(host.message().count(QStringLiteral("Line = ")), 1);

    // A later check starts afresh.
    EXPECT_TRUE(host.check(QStringLiteral("MR(5) = FL(3)")));
    // The error of the failed check before must be gone, or a correct script would still be
    // reported with it.
    EXPECT_FALSE(host.firstError().has_value());
    EXPECT_EQ(host.message(), "Basic Program Source Code is OK");
}

}  // namespace
