#include "editor/WEditors.h"

#include "controls/CellText.h"
#include "controls/CustomBevel.h"
#include "controls/EditCommandTarget.h"
#include "controls/EditMenu.h"
#include "controls/ExpandLB.h"
#include "controls/GridCursor.h"
#include "controls/SdEditArea.h"
#include "controls/SdEditField.h"
#include "controls/SingleWindow.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ProgramLine.h"
#include "core/RecordLoad.h"
#include "editor/EditorTabPanel.h"
#include "engine/Errors.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "engine/TypedLine.h"
#include "face/FaceResources.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/TextExport.h"
#include "printer/model/TextImport.h"
#include "shell/EditCommands.h"
#include "support/AccessibleEvents.h"
#include "support/KeyPress.h"
#include "support/KeyScript.h"
#include "support/PdfText.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"
#include "support/TreeAction.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// What names a function typed without its operand (the reader's words).
QString needs(const char* function) {
    return Calculator::FaultText(QString::fromLatin1(function), Calculator::LineFault::NoOperand);
}

}  // namespace

namespace {

using Ctl = EditorControls::Id;

constexpr int X = VarsCalculator::X;
enum Answer { Save = 0, Discard = 1, Cancel = 2 };

// The editor on a machine with one program in user memory (current) and one
// plugged module holding a program.
struct WEditorsActionsTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    QPointer<WEditors> open;
    WEditors* w = nullptr;

    void SetUp() override {
        addCurrentProgram(
            *t, {"LBL\"AREA\"", withComment("X^2", "square"), "ROM RB:SR(1) = SR(1) * 2", "RTN"});
        t->calc.userMemory().Prg[0]->Name = "AREA";
        addProgram(*t, 1, {"LBL\"MOD\""});
        t->calc.CModules[1]->Name = "Finance";
        t->calc.currOvl = 0;
        openEditor();
    }
    void TearDown() override { delete open.data(); }

    void openEditor() {
        w = SingleWindow::instance(open, *t, t.settings, resources);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void toPage(int page) { w->TabPanel1()->setCurrentIndex(page); }
    ProgramClass& P() { return *w->session().P(); }
    ExpandLB* code() { return w->lbCode(); }
    void clickCell(ExpandLB* list, int row, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->cellRect(row, column).center());
    }
    // Chooses the menu row of that text (its first occurrence).
    static void choose(CustomBevel* b, const QString& text) {
        for (QAction* a : b->menu()->actions())
            if (a->text() == text) return a->trigger();
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    bool on(Ctl id, int index = -1) const {
        QWidget* c = w->control(id, index);
        return c && c->isEnabled();
    }
    void closeEditor() {
        w->BuClose_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Print answers with a PDF file of that name in the build folder, and
    // asks no page setup; the file's path.
    QString printToPdf(const char* name) {
        const QString output = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        w->printer().pageSetupDialog = [](QPrinter&) { return true; };
        w->printer().printDialog = [output](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            return true;
        };
        return output;
    }
};

TEST_F(WEditorsActionsTest, CancelAtATabChangePutsTheTabBack) {
    P().NeedSave = true;
    t.dialogs->answers = {Cancel};
    const int beeps = t.beep->count;
    toPage(1);
    EXPECT_EQ(w->TabPanel1()->currentIndex(), 0);
    EXPECT_EQ(w->CurrPage(), 0);
    EXPECT_EQ(t.beep->count, beeps + 1);
    EXPECT_EQ(t.dialogs->questions,
              QStringList({"Do you want to save changes to Program\nAREA ?"}));
    t.dialogs->answers = {Discard};
    toPage(2);
    EXPECT_EQ(w->CurrPage(), 2);
    EXPECT_EQ(w->efName(2)->text(), "New Module 2");
}

TEST_F(WEditorsActionsTest, AddLineAndDeleteLine) {
    code()->cursor().rowSel = 1;
    choose(w->bevel(Ctl::beInsertFX), "plus");
    EXPECT_EQ(code()->Cell(2, 1), "+");
    EXPECT_EQ(code()->Cell(2, 0), "003");
    EXPECT_EQ(code()->cursor().rowSel, 2);
    EXPECT_FALSE(code()->isEditing());
    EXPECT_EQ(w->bevel(Ctl::beInsertFX)->MenuValue(), -1);
    EXPECT_TRUE(P().NeedSave);
    EXPECT_TRUE(on(Ctl::beSaveMem, 0));

    // A function that takes an operand opens its cell for typing it, the
    // caret after its blank.
    choose(w->bevel(Ctl::beInsertFX), "STO ");
    EXPECT_EQ(code()->Cell(3, 1), "STO ");
    ASSERT_TRUE(code()->isEditing());
    EXPECT_FALSE(code()->cellEditor()->hasSelectedText());
    EXPECT_EQ(code()->cellEditor()->cursorPosition(), 4);
    QTest::keyClicks(code()->cellEditor(), "01");
    EXPECT_EQ(code()->Cell(3, 1), "STO 01");
    choose(w->bevel(Ctl::beInsertFX), "Basic Function");
    EXPECT_EQ(code()->Cell(4, 1), "ROM RB:");
    EXPECT_FALSE(code()->isEditing());

    QTest::mouseClick(w->bevel(Ctl::beDelLine), Qt::LeftButton);
    EXPECT_EQ(code()->ListCount(), 6);
    EXPECT_EQ(code()->Cell(4, 1), "ROM RB:SR(1) = SR(1) * 2");
    code()->cursor().rowSel = -1;
    const int beeps = t.beep->count;
    w->beDelLine_Action();
    EXPECT_EQ(t.beep->count, beeps + 1);
    EXPECT_EQ(code()->ListCount(), 6);
}

TEST_F(WEditorsActionsTest, TheScriptAndCommentFieldsWriteIntoTheirLineAtEveryKey) {
    clickCell(code(), 2, 1);
    EXPECT_EQ(w->efBasic()->toPlainText(), "SR(1) = SR(1) * 2");
    EXPECT_TRUE(on(Ctl::beRBScript));
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    EXPECT_EQ(w->PagePanel1()->currentIndex(), 1);

    SdEditArea* source = w->efBasic();
    source->setFocus();
    source->moveCursor(QTextCursor::End);
    QTest::keyClicks(source, " + 1");
    // No lag: the line holds the last key already.
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:SR(1) = SR(1) * 2 + 1");
    EXPECT_TRUE(P().NeedSave);
    EXPECT_TRUE(on(Ctl::beCheckPRG));
    source->selectAll();
    QTest::keyClick(source, Qt::Key_Delete);
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:");

    // Another line: the fields follow it, a plain line shows the first page.
    clickCell(code(), 1, 1);
    EXPECT_EQ(w->efComment()->toPlainText(), "square");
    EXPECT_EQ(source->toPlainText(), "");
    EXPECT_EQ(w->PagePanel1()->currentIndex(), 0);
    w->efComment()->setFocus();
    w->efComment()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->efComment(), "d");
    EXPECT_EQ(code()->Cell(1, 2), "squared");
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:");  // the script line is left alone

    // A script line whose script is gone is no line that runs: the save
    // names it and stores nothing, until it has a script again.
    t.dialogs->messages.clear();
    w->beSaveMem_Action(0);
    ASSERT_EQ(t.dialogs->messages.size(), 1);
    EXPECT_TRUE(t.dialogs->messages[0].endsWith("A script line needs its script after ROM RB:"))
        << t.dialogs->messages[0].toStdString();
    EXPECT_EQ(P().Listing.value(1), withComment("X^2", "square"));
    clickCell(code(), 2, 1);
    source->setFocus();
    QTest::keyClicks(source, "SR(1) = 1");

    // Committed, the line ends with its comment.
    w->beSaveMem_Action(0);
    EXPECT_EQ(P().Listing.value(1), withComment("X^2", "squared"));
}

TEST_F(WEditorsActionsTest, TabSelectsTheNextPlaceholder) {
    SdEditArea* source = w->efBasic();
    source->setPlainText("LN(...) + POW(...,...)");
    source->setFocus();  // selects the whole text
    const auto selected = [source] {
        const QTextCursor c = source->textCursor();
        return std::pair(c.selectionStart(), c.selectionEnd());
    };
    // Nothing after the whole text: the first placeholder.
    QTest::keyClick(source, Qt::Key_Tab);
    EXPECT_EQ(selected(), std::pair(3, 6));
    QTest::keyClick(source, Qt::Key_Tab);
    EXPECT_EQ(selected(), std::pair(14, 17));
    QTest::keyClick(source, Qt::Key_Tab);
    EXPECT_EQ(selected(), std::pair(18, 21));
    QTest::keyClick(source, Qt::Key_Tab);
    EXPECT_EQ(selected(), std::pair(3, 6));                      // from the start again
    EXPECT_EQ(source->toPlainText(), "LN(...) + POW(...,...)");  // no tab typed

    // A template chosen replaces the placeholder selected.
    t.dialogs->messages.clear();
    QMenu* math = w->bevel(Ctl::beOper, 0)->menu();
    math->actions().at(6)->trigger();  // Sqrt(x)
    EXPECT_EQ(source->toPlainText(), "LN(SQRT(...)) + POW(...,...)");
}

TEST_F(WEditorsActionsTest, InsertsIntoTheChosenKeyList) {
    toPage(1);
    ExpandLB* shifted = w->lbASN(1);
    QTest::mouseClick(w->rbTarget(1), Qt::LeftButton);
    shifted->cursor().rowSel = 5;
    shifted->cursor().rowStart = 3;
    shifted->cursor().rowEnd = 7;
    shifted->cursor().colSel = 1;
    shifted->cursor().SecondClick = true;
    shifted->DrawMe();
    ASSERT_TRUE(shifted->isEditing());
    choose(w->bevel(Ctl::beBuildIn), "divide");
    EXPECT_FALSE(shifted->isEditing());
    EXPECT_EQ(shifted->Cell(5, 1), "/");
    EXPECT_EQ(shifted->Cell(5, 2), "divide");
    EXPECT_EQ(shifted->cursor().rowStart, 5);
    EXPECT_EQ(shifted->cursor().rowEnd, 5);
    EXPECT_EQ(w->lbASN(0)->Cell(5, 1), "");
    EXPECT_TRUE(w->session().O()->NeedSave);

    choose(w->bevel(Ctl::beBuildIn), "SIN");
    EXPECT_EQ(shifted->Cell(5, 1), "SIN");
    EXPECT_EQ(shifted->Cell(5, 2), "SIN");
    // The label menus list bare label names.
    choose(w->bevel(Ctl::beInsPrgLbl), "AREA");
    EXPECT_EQ(shifted->Cell(5, 1), "AREA");
    choose(w->bevel(Ctl::beInsModLbl), "MOD");
    EXPECT_EQ(shifted->Cell(5, 2), "MOD");

    // Committed: entry 5 holds the shifted function and text.
    w->beSaveMem_Action(1);
    EXPECT_EQ(w->session().O()->ASN->value(5), QStringList({"", "", "MOD", "MOD"}).join(QChar(0)));
    EXPECT_EQ(w->session().O()->ASN->size(), 34);
}

TEST_F(WEditorsActionsTest, EditsThroughTheEditMenuMarkTheItem) {
    t.clipboard->contents = "X2";
    SdEditField* name = w->efName(0);
    name->setFocus();
    name->setCursorPosition(name->text().size());
    EXPECT_TRUE(w->menuCommand(MenuId::MEditPaste, -1) || name->MEditPaste_Action());
    EXPECT_EQ(P().Name, "AREAX2");
    EXPECT_TRUE(P().NeedSave);

    toPage(2);
    w->session().Mo()->NeedSave = false;
    w->efDescMod()->setFocus();
    w->efDescMod()->MEditPaste_Action();
    EXPECT_EQ(w->session().Mo()->Description, "X2");
    EXPECT_TRUE(w->session().Mo()->NeedSave);
}

// A name takes no line feed or Tab, however it comes into the field: each
// line end and Tab becomes a blank, as in a code cell, so that in the text
// export the name stays one record, which the import reads back as the same
// name, setting nothing else.
TEST_F(WEditorsActionsTest, APastedNameStaysOneRecordOfTheTextExport) {
    const QString kept = "Tax Reg(07) = 12345";
    SdEditField* name = w->efName(0);
    name->setFocus();
    enum How { CtrlV, MiddleClick, Drop };
    const struct {
        const char* name;
        How how;
        QString pasted;
    } cases[] = {
        {"Ctrl+V, LF", CtrlV, "Tax\nReg(07) =\t12345"},
        {"Ctrl+V, CRLF", CtrlV, "Tax\r\nReg(07) =\t12345"},
        {"Ctrl+V, CR", CtrlV, "Tax\rReg(07) =\t12345"},
        {"middle-click, LF", MiddleClick, "Tax\nReg(07) =\t12345"},
        {"middle-click, CRLF", MiddleClick, "Tax\r\nReg(07) =\t12345"},
        // A drop or an input method, which go round the Edit menu.
        {"drop, LF", Drop, "Tax\nReg(07) =\t12345"},
        {"drop, CRLF", Drop, "Tax\r\nReg(07) =\t12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        name->clear();
        switch (c.how) {
            case CtrlV:
                t.clipboard->contents = c.pasted;
                QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
                break;
            case MiddleClick:
                t.clipboard->selected = c.pasted;
                QTest::mouseClick(name, Qt::MiddleButton);
                break;
            case Drop:
                name->insert(c.pasted);
                break;
        }
        EXPECT_EQ(name->text(), kept);
        EXPECT_EQ(name->cursorPosition(), kept.size());
        EXPECT_EQ(P().Name, kept);
    }
    // A lone CR that does not come by Paste is the calculator's ∆: a name
    // may hold it already.
    name->clear();
    name->insert("Tax\rReg");
    EXPECT_EQ(name->text(), "Tax\rReg");
    name->setText(kept);
    w->beSaveMem_Action(0);
    ASSERT_EQ(t->calc.userMemory().Prg[0]->Name, kept);

    ExportChoices all = ExportChoices::initial(*t);
    all.registers = all.programs = true;
    const QString text = TextExport::text(*t, all, QDateTime::currentDateTime());
    TestMachine to;
    TextImport::apply(*to, *TextImport::lines(text.toUtf8()));
    EXPECT_EQ(to->calc.userMemory().Prg[0]->Name, kept);
    EXPECT_EQ(Cell::value(to->calc.MREG[7]), 0.0);
    EXPECT_EQ(to->calc.AlphaReg, t->calc.AlphaReg);
}

// Each field of the editor takes no more than its file keeps, and a paste
// cut says so: a name of 284 characters keeps its first 255 ("TAIL" is the
// end of them), a key's text of 300 its first 255, a script of 70,007 what
// its line has room for. What the fields took comes back whole from the
// program's and the overlay's own files, and from the memory after a
// restart.
TEST_F(WEditorsActionsTest, EachFieldTakesWhatItsFileKeepsAndSaysWhenAPasteIsCut) {
    const QString name = QString(Bounds::kName - 4, 'N') + "TAIL";
    const QString key(Bounds::kName, 'K');
    const QString script(Bounds::kLine - 7, 'x');
    SdEditField* field = w->efName(0);
    field->setFocus();
    field->selectAll();
    t.clipboard->contents = name + QString(29, 'X');
    field->MEditPaste_Action();
    EXPECT_EQ(field->text(), name);
    // Nothing more is typed in.
    QTest::keyClick(field, Qt::Key_Z);
    EXPECT_EQ(P().Name, name);

    clickCell(code(), 2, 1);
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    w->efBasic()->setFocus();
    w->efBasic()->selectAll();
    t.clipboard->contents = script + QString(70007 - script.size(), 'y');
    w->efBasic()->MEditPaste_Action();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->efBasic()->toPlainText(), script);
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:" + script);
    // A key beyond the room beeps, and leaves the line as it was.
    const int beeps = t.beep->count;
    QTest::keyClick(w->efBasic(), Qt::Key_Z);
    EXPECT_EQ(t.beep->count, beeps + 1);
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:" + script);
    w->beSaveMem_Action(0);

    toPage(1);
    ExpandLB* keys = w->lbASN(0);
    keys->setFocus();
    keys->cursor().rowSel = 3;
    keys->cursor().colSel = 2;
    t.clipboard->contents = key + QString(45, 'Q');
    keys->MEditPaste_Action();
    EXPECT_EQ(keys->Cell(3, 2), key);
    w->beSaveMem_Action(1);

    EXPECT_EQ(t.dialogs->messages,
              QStringList({CellText::cutMessage(Bounds::kName, u"A name"),
                           CellText::cutMessage(Bounds::kLine, u"A program line with its comment"),
                           CellText::cutMessage(Bounds::kName)}));
    const ProgramPtr program = t->calc.userMemory().Prg[0];
    const OverlayPtr overlay = w->session().O();
    ASSERT_EQ(program->Name, name);
    ASSERT_EQ(ProgramLine::instruction(program->Listing[2]), "ROM RB:" + script);
    ASSERT_EQ(overlay->ASN->value(3).section(QChar(0), 1, 1), key);

    QTemporaryDir dir;
    t.dialogs->files = {dir.filePath("long.pzt"), dir.filePath("long.ozt")};
    ASSERT_EQ(program->ProgramFile(*t, true, false), FileResult::Done);
    ASSERT_EQ(overlay->OverlayFile(*t, true, false), FileResult::Done);
    ProgramClass loaded;
    loaded.FilePath = dir.filePath("long.pzt");
    ASSERT_EQ(loaded.ProgramFile(*t, false, false), FileResult::Done);
    EXPECT_EQ(loaded.Name, program->Name);
    EXPECT_EQ(ProgramLine::instruction(loaded.Listing[2]), "ROM RB:" + script);
    OverlayClass keysLoaded;
    keysLoaded.FilePath = dir.filePath("long.ozt");
    ASSERT_EQ(keysLoaded.OverlayFile(*t, false, false), FileResult::Done);
    EXPECT_EQ(*keysLoaded.ASN, *overlay->ASN);

    TestMachine restarted;
    ASSERT_EQ(t.saveAndLoad(restarted), General::PrefReadResult::Whole);
    const ModuleClass& memory = restarted->calc.userMemory();
    EXPECT_EQ(memory.Prg[0]->Name, name);
    EXPECT_EQ(ProgramLine::instruction(memory.Prg[0]->Listing[2]), "ROM RB:" + script);
    EXPECT_EQ(memory.Ovl[0]->ASN->value(3), overlay->ASN->value(3));
}

// A paste into the code list that goes on for a while shows a bar over the
// window with what it does and how far it has come (here from its start); the
// bar goes when the paste is over.
TEST_F(WEditorsActionsTest, ALongPasteShowsHowFarItHasCome) {
    const EditorSession::Progress window = w->session().progress;
    QStringList shown;
    w->session().progress = [&](const QString& what, qint64 done, qint64 total) {
        window(what, done, total);
        if (const auto* bar = w->findChild<QProgressBar*>()) shown << bar->text();
    };
    w->progressAfterMs = 0;
    clickCell(code(), 1, 1);
    code()->pasteText(QStringList(3000, QStringLiteral("STO 01")).join('\n'));
    QCoreApplication::processEvents();
    EXPECT_EQ(code()->ListCount(), 3004);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), "Reading the pasted lines 0%");
    EXPECT_FALSE(shown.filter("Checking the lines").isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(w->findChild<QProgressBar*>(), nullptr);
}

// A program line keeps 65535 characters, twice what a line edit takes by
// itself: a longer line pasted into a code cell is taken whole, and one
// longer still is cut to that, never inside a character, with a word to the
// user; beside a comment the code keeps what the line has room for. The
// selection's middle-click paste into the open cell editor goes by the same
// rule as Paste, line breaks and Tabs made blanks included.
TEST_F(WEditorsActionsTest, ALongLinePastedIntoACodeCellComesWholeOrIsSaidToBeCut) {
    const QString longLine = "\"" + QString(40000, 'A') + "\"";
    // A character of two UTF-16 units across the limit.
    const QString kept(CellText::kMaxLength - 1, 'B');
    const QString tooLong = kept + QString::fromUtf8("\U0001F600") + "CC";
    const QString cutMessage = CellText::cutMessage();
    // Beside the comment "square" and its separator.
    const QString beside(CellText::kMaxLength - 7, 'B');
    const QString besideCut = CellText::cutMessage(CellText::kMaxLength - 7);
    enum How { CtrlV, MiddleClick };
    const struct {
        const char* name;
        How how;
        bool editing;
        QString pasted;
        QString cell;
        QStringList messages;
        QString comment = {};
    } cases[] = {
        {"into the cell editor", CtrlV, true, longLine, longLine, {}},
        {"into the cell", CtrlV, false, longLine, longLine, {}},
        {"too long, into the cell editor", CtrlV, true, tooLong, kept, {cutMessage}},
        {"too long, into the cell", CtrlV, false, tooLong, kept, {cutMessage}},
        {"middle-click", MiddleClick, true, longLine, longLine, {}},
        {"too long, middle-click", MiddleClick, true, tooLong, kept, {cutMessage}},
        {"a line's end and Tab, middle-click", MiddleClick, true, "1\t2\r\n", "1 2 ", {}},
        {"beside a comment, editing", CtrlV, true, tooLong, beside, {besideCut}, "square"},
        {"beside a comment", CtrlV, false, tooLong, beside, {besideCut}, "square"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        code()->closeCellEditor();
        code()->setCell(1, 1, QString());
        code()->setCell(1, 2, c.comment);
        t.dialogs->messages.clear();
        code()->setFocus();
        GridCursor& cursor = code()->cursor();
        cursor.rowSel = cursor.colSel = 1;
        cursor.SecondClick = c.editing;
        code()->DrawMe();
        ASSERT_EQ(code()->isEditing(), c.editing);
        if (c.how == CtrlV) {
            t.clipboard->contents = c.pasted;
            QTest::keyClick(c.editing ? static_cast<QWidget*>(code()->cellEditor()) : code(),
                            Qt::Key_V, Qt::ControlModifier);
        } else {
            t.clipboard->selected = c.pasted;
            QTest::mouseClick(code()->cellEditor(), Qt::MiddleButton);
        }
        EXPECT_EQ(code()->Cell(1, 1), c.cell);
        if (c.editing) {
            EXPECT_EQ(code()->cellEditor()->text(), c.cell);
        }
        EXPECT_EQ(t.dialogs->messages, c.messages);
    }
    code()->setCell(1, 2, QString());
    // Such a character typed or composed where one unit is left stays out
    // whole.
    for (const bool composed : {false, true}) {
        SCOPED_TRACE(composed ? "composed" : "typed");
        code()->closeCellEditor();
        code()->setCell(1, 1, kept);
        code()->cursor().SecondClick = true;
        code()->DrawMe();
        QLineEdit* editor = code()->cellEditor();
        ASSERT_TRUE(code()->isEditing());
        editor->end(false);
        const QString face = QString::fromUtf8("\U0001F600");
        if (composed) {
            QInputMethodEvent im;
            im.setCommitString(face);
            QApplication::sendEvent(editor, &im);
        } else {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, face);
            QApplication::sendEvent(editor, &key);
        }
        EXPECT_EQ(editor->text(), kept);
        EXPECT_EQ(code()->Cell(1, 1), kept);
    }
    // Kept whole in its cell, to be corrected: ALPHA holds 24 characters, so
    // the save names the line and leaves the program as it was.
    code()->cursor().SecondClick = true;
    code()->DrawMe();
    ASSERT_TRUE(code()->isEditing());
    t.clipboard->contents = longLine;
    QTest::keyClick(code()->cellEditor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    w->beSaveMem_Action(0);
    EXPECT_EQ(code()->Cell(1, 1), longLine);
    EXPECT_FALSE(t->calc.userMemory().Prg[0]->Listing.contains(longLine));
}

// A load that reads nothing changes nothing: after Discard at its question
// and a chooser cancelled, or a file that is none of the page's kind, the
// page keeps the edit and Save To Memory, and a tab change and Close Editor
// ask about it again. A Save answered first stays done.
TEST_F(WEditorsActionsTest, ALoadThatReadsNothingKeepsTheEditAndItsQuestion) {
    QTemporaryDir dir;
    const QString foreign = dir.filePath("notes.pzt");
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain notes, no program");
    }
    const QString prgQuestion = "Do you want to save changes to Program\nAREA ?";
    const auto editComment = [this] {
        clickCell(code(), 1, 1);
        w->efComment()->setFocus();
        w->efComment()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->efComment(), "d");
    };
    const auto commentShown = [this] {
        return code()->Cell(1, 2) == "squared" && w->efComment()->toPlainText() == "squared";
    };
    const struct {
        const char* name;
        int page;
        std::function<void()> edit;
        std::function<bool()> shown;
        Answer answer;
        QString file;  // none: the chooser is cancelled
        QString question;
    } cases[] = {
        {"programs, chooser cancelled", 0, editComment, commentShown, Discard, "", prgQuestion},
        {"programs, a file that is no program", 0, editComment, commentShown, Discard, foreign,
         prgQuestion},
        {"overlays, chooser cancelled", 1,
         [this] {
             w->lbASN(0)->cursor().rowSel = 2;
             choose(w->bevel(Ctl::beBuildIn), "SIN");
         },
         [this] { return w->lbASN(0)->Cell(2, 1) == "SIN"; }, Discard, "",
         "Do you want to save changes to Overlay\nCurrent USER Assignment ?"},
        {"modules, chooser cancelled", 2, [this] { QTest::keyClicks(w->efName(2), "X"); },
         [this] { return w->efName(2)->text() == "New Module 2X"; }, Discard, "",
         "Save changes to Module\nNew Module 2X ?"},
        {"programs, saved first", 0, editComment, commentShown, Save, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->calc.userMemory().Ovl[0]->Name = "Current USER Assignment";
        toPage(c.page);
        c.edit();
        ASSERT_TRUE(c.shown());
        ASSERT_TRUE(on(Ctl::beSaveMem, c.page));
        t.dialogs->questions.clear();
        t.dialogs->answers = {c.answer};
        if (!c.file.isEmpty()) t.dialogs->files = {c.file};
        w->beLoad_Action(c.page);
        ASSERT_EQ(t.dialogs->questions.size(), 1);
        EXPECT_TRUE(c.shown());
        EXPECT_EQ(w->TabPanel1()->currentIndex(), c.page);
        if (c.answer == Save) {
            // Committed by the question: nothing is left to ask about.
            EXPECT_EQ(P().Listing.value(1), withComment("X^2", "squared"));
            EXPECT_FALSE(on(Ctl::beSaveMem, 0));
            closeEditor();
            EXPECT_EQ(open, nullptr);
            EXPECT_EQ(t.dialogs->questions.size(), 1);
            break;
        }
        EXPECT_TRUE(on(Ctl::beSaveMem, c.page));

        t.dialogs->answers = {Cancel};
        toPage((c.page + 1) % 3);
        EXPECT_EQ(w->TabPanel1()->currentIndex(), c.page);
        t.dialogs->answers = {Cancel};
        w->BuClose_Action();
        ASSERT_TRUE(open);
        EXPECT_EQ(t.dialogs->questions, QStringList({c.question, c.question, c.question}));
        EXPECT_TRUE(c.shown());

        // Discarded on closing, for the next case's fresh editor.
        t.dialogs->answers = {Discard};
        closeEditor();
        ASSERT_EQ(open, nullptr);
        openEditor();
    }
}

// The script and comment fields are fields of one program line, which the
// separator QChar(0) ends: neither it nor the cell separator QChar(0x80)
// stays in them, however it comes (Ctrl+V, an input method, the program
// setting the text), so the line keeps its script and its comment apart,
// and the caret stays after what was put in.
TEST_F(WEditorsActionsTest, TheSeparatorsNeverEnterTheScriptOrTheComment) {
    const QString nul = QStringLiteral("SR(1) = 5") + QChar(0) + QStringLiteral("SR(1) = 6");
    const QString cellSep = QStringLiteral("SR(1) = 5") + QChar(0x80) + QStringLiteral("SR(1) = 6");
    const QString kept = "SR(1) = 5SR(1) = 6";
    enum How { CtrlV, InputMethod, SetByProgram };
    const struct {
        const char* name;
        bool script;  // the script field of line 3, else the comment of line 2
        How how;
        QString text;
    } cases[] = {
        {"script, Ctrl+V", true, CtrlV, nul},
        {"script, input method", true, InputMethod, nul},
        {"script, set by the program", true, SetByProgram, cellSep},
        {"comment, Ctrl+V", false, CtrlV, nul},
        {"comment, input method", false, InputMethod, cellSep},
        {"comment, set by the program", false, SetByProgram, nul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = c.script ? 2 : 1;
        clickCell(code(), row, 1);
        if (c.script && !w->bevel(Ctl::beRBScript)->isChecked())
            QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
        QPlainTextEdit* field =
            c.script ? static_cast<QPlainTextEdit*>(w->efBasic()) : w->efComment();
        const QString before = field->toPlainText();
        field->setFocus();
        field->selectAll();
        switch (c.how) {
            case CtrlV:
                t.clipboard->contents = c.text;
                QApplication::clipboard()->setText(c.text);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                break;
            case InputMethod: {
                QInputMethodEvent im;
                im.setCommitString(c.text);
                QApplication::sendEvent(field, &im);
                break;
            }
            case SetByProgram:
                field->setPlainText(c.text);
                field->moveCursor(QTextCursor::End);
                break;
        }
        EXPECT_EQ(field->toPlainText(), kept);
        EXPECT_EQ(field->textCursor().position(), kept.size());
        EXPECT_EQ(code()->Cell(row, c.script ? 1 : 2), c.script ? "ROM RB:" + kept : kept);
        EXPECT_EQ(code()->Cell(row, c.script ? 2 : 1), c.script ? "" : "X^2");
        if (c.how == CtrlV) {
            // Undo takes the paste back whole.
            field->undo();
            EXPECT_EQ(field->toPlainText(), before);
        }
    }
    clickCell(code(), 1, 1);
    w->efComment()->setPlainText(nul);
    clickCell(code(), 2, 1);
    w->efBasic()->setPlainText(nul);
    w->beSaveMem_Action(0);
    const QStringList& listing = P().Listing;
    EXPECT_EQ(listing.value(1), withComment("X^2", kept));
    EXPECT_EQ(listing.value(2), withComment("ROM RB:" + kept, ""));
}

// A row chosen in a Select pop-up whose question is then cancelled: the page
// goes on editing its item, and the pop-up names that item again.
TEST_F(WEditorsActionsTest, ACancelledChoiceLeavesThePopUpOnTheItemEdited) {
    const struct {
        const char* name;
        int page;
        int chosen;  // the row picked
        int edited;  // the row of the item edited, -1 for a new one
    } cases[] = {
        {"programs", 0, 1, 0},
        {"overlays", 1, 0, -1},
        {"modules", 2, 0, -1},
    };
    t.dialogs->answers = {Discard};
    QTest::mouseClick(w->bevel(Ctl::beNew, 1), Qt::LeftButton);  // a new overlay
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toPage(c.page);
        QComboBox* popup = w->puSelect(c.page);
        ASSERT_EQ(popup->currentIndex(), c.edited);
        ASSERT_GT(popup->count(), c.chosen);
        const QString shown = w->efName(c.page)->text();
        w->session().markProgram();
        w->session().O()->NeedSave = true;
        w->session().markModule();
        t.dialogs->answers = {Cancel};
        popup->setCurrentIndex(c.chosen);
        emit popup->activated(c.chosen);
        EXPECT_EQ(popup->currentIndex(), c.edited);
        EXPECT_EQ(w->efName(c.page)->text(), shown);
        // Discard now, for the next page's change.
        t.dialogs->answers = {Discard, Discard, Discard};
    }
}

// The user's own key assignment, overlay 0 of user memory, is never deleted:
// Delete Overlay is not offered for it, and nothing warns of a deletion that
// would not come. Another stored overlay is deleted after the warning.
TEST_F(WEditorsActionsTest, TheUsersOwnOverlayIsNotOfferedForDeletion) {
    toPage(1);
    const OverlayPtr own = t->calc.userMemory().Ovl[0];
    ASSERT_EQ(w->session().O(), own);
    w->lbASN(0)->cursor().rowSel = 2;
    choose(w->bevel(Ctl::beBuildIn), "SIN");
    EXPECT_FALSE(on(Ctl::beDel, 1));
    EXPECT_TRUE(on(Ctl::beDuplicate, 1));
    const int beeps = t.beep->count;
    w->beDel_Action(1);
    EXPECT_TRUE(t.dialogs->questions.isEmpty());
    EXPECT_EQ(t.beep->count, beeps + 1);
    EXPECT_EQ(w->session().O(), own);
    EXPECT_EQ(t->calc.userMemory().Ovl.size(), 1u);
    EXPECT_EQ(w->lbASN(0)->Cell(2, 1), "SIN");  // the edit stays

    // Stored as a second overlay: deleted after the warning.
    t.dialogs->answers = {Save};
    QTest::mouseClick(w->bevel(Ctl::beDuplicate, 1), Qt::LeftButton);
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 1), Qt::LeftButton);
    ASSERT_EQ(t->calc.userMemory().Ovl.size(), 2u);
    EXPECT_TRUE(on(Ctl::beDel, 1));
    t.dialogs->answers = {0};
    QTest::mouseClick(w->bevel(Ctl::beDel, 1), Qt::LeftButton);
    EXPECT_TRUE(t.dialogs->questions.last().startsWith(
        "This action will permanently delete the selected data"));
    EXPECT_EQ(t->calc.userMemory().Ovl.size(), 1u);
    EXPECT_EQ(t->calc.userMemory().Ovl[0], own);
}

// The module page's lists show their items one line apart, as the other
// lists do: no empty line's room between two names.
TEST_F(WEditorsActionsTest, TheModuleListsShowOneLinePerItem) {
    toPage(2);
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P0)=>AREA");
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P0)=>AREA");
    choose(w->bevel(Ctl::beModOvlAdd), "(M0,O0)=>Current USER Assignment");
    for (QTableView* list : {w->lbModPrg(), w->lbModOvl()}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const int line = list->fontMetrics().height();
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            EXPECT_GE(list->rowHeight(r), line);
            EXPECT_LT(list->rowHeight(r), line * 3 / 2);
        }
    }
    EXPECT_EQ(w->lbModPrg()->rowViewportPosition(1), w->lbModPrg()->rowHeight(0));
}

TEST_F(WEditorsActionsTest, ACancelledOverlayChoiceLeavesTheProgramsRows) {
    code()->setCell(1, 2, "not committed");
    w->session().O()->NeedSave = true;
    t.dialogs->answers = {Cancel};
    {
        const QSignalBlocker quiet(w->puSelect(1));
        w->puSelect(1)->setCurrentIndex(0);
    }
    w->puSelect_Change(1);
    EXPECT_EQ(code()->Cell(1, 2), "not committed");
    // Chosen after Discard: both pages are filled from their records.
    t.dialogs->answers = {Discard};
    w->puSelect_Change(1);
    EXPECT_EQ(code()->Cell(1, 2), "square");
    EXPECT_FALSE(w->session().O()->NeedSave);
}

TEST_F(WEditorsActionsTest, ChoosingDeletingAndComposingThroughThePage) {
    // A program of the module, chosen in the pop-up.
    {
        const QSignalBlocker quiet(w->puSelect(0));
        w->puSelect(0)->setCurrentIndex(1);
    }
    w->puSelect_Change(0);
    EXPECT_EQ(w->efName(0)->text(), "Untitled 1");
    EXPECT_EQ(w->session().PrgModId(), 1);

    // Deleted: the module is marked, the pop-up no longer lists it.
    t.dialogs->answers = {0};
    QTest::mouseClick(w->bevel(Ctl::beDel, 0), Qt::LeftButton);
    EXPECT_TRUE(t->calc.CModules[1]->NeedSave);
    EXPECT_EQ(w->puSelect(0)->count(), 1);
    EXPECT_EQ(w->puSelect(0)->currentIndex(), -1);
    EXPECT_FALSE(on(Ctl::beDel, 0));
    EXPECT_FALSE(on(Ctl::beDuplicate, 0));

    // The module page: a new module gets the program of user memory.
    toPage(2);
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P0)=>AREA");
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P0)=>AREA");
    QTableView* programs = w->lbModPrg();
    ASSERT_EQ(programs->model()->rowCount(), 2);
    EXPECT_TRUE(on(Ctl::beSaveMem, 2));
    EXPECT_FALSE(on(Ctl::beModPrgDel));
    programs->selectRow(1);
    EXPECT_TRUE(on(Ctl::beModPrgDel));
    QTest::mouseClick(w->bevel(Ctl::beModPrgDel), Qt::LeftButton);
    EXPECT_EQ(programs->model()->rowCount(), 1);
    EXPECT_EQ(w->session().Mo()->Prg.size(), 1u);
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 2), Qt::LeftButton);
    EXPECT_EQ(w->puSelect(2)->count(), 2);
    EXPECT_EQ(w->puSelect(2)->currentIndex(), 1);
    EXPECT_TRUE(on(Ctl::beDel, 2));
}

TEST_F(WEditorsActionsTest, AScriptWrittenInTheEditorRunsOnTheCalculator) {
    t.dialogs->answers = {Discard};
    QTest::mouseClick(w->bevel(Ctl::beNew, 0), Qt::LeftButton);
    ASSERT_EQ(code()->ListCount(), 1);
    choose(w->bevel(Ctl::beInsertFX), "Basic Function");
    clickCell(code(), 1, 1);
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    w->efBasic()->setFocus();
    QTest::keyClicks(w->efBasic(), "SR(1) = 6 * 7");
    choose(w->bevel(Ctl::beInsertFX), "STO ");
    QTest::keyClicks(code()->cellEditor(), "05");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Return);
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    const int index = w->session().prgIndex();
    ASSERT_EQ(index, 1);
    t.dialogs->questions.clear();
    closeEditor();
    ASSERT_TRUE(open.isNull());
    EXPECT_TRUE(t.dialogs->questions.isEmpty());  // committed: nothing to ask

    EXPECT_EQ(t->calc.userMemory().Prg[1]->Listing,
              QStringList({withComment("LBL\"New\"", ""), withComment("ROM RB:SR(1) = 6 * 7", ""),
                           withComment("STO 05", "")}));
    setPointer(*t, 0, index, 0);
    Calculator::RUNSTOP(*t, true);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), "+4.200000000E+01");
    EXPECT_EQ(payloadOf(t->calc.MREG[5]), "+4.200000000E+01");
}

TEST_F(WEditorsActionsTest, ALabelAnOperandAndAScriptAddedAfterTheLabelRunOnTheCalculator) {
    t.dialogs->answers = {Discard};
    QTest::mouseClick(w->bevel(Ctl::beNew, 0), Qt::LeftButton);
    ASSERT_EQ(code()->ListCount(), 1);
    // Under the label: RCL and its operand.
    clickCell(code(), 0, 1);
    choose(w->bevel(Ctl::beInsertFX), "RCL ");
    ASSERT_TRUE(code()->isEditing());
    QTest::keyClicks(code()->cellEditor(), "05");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Return);
    // Under the label again: a script line, edited where it was put in.
    clickCell(code(), 0, 1);
    choose(w->bevel(Ctl::beInsertFX), "Basic Function");
    EXPECT_EQ(code()->cursor().rowSel, 1);
    ASSERT_TRUE(on(Ctl::beRBScript));
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    ASSERT_EQ(w->PagePanel1()->currentIndex(), 1);
    QTest::mouseClick(w->efBasic()->viewport(), Qt::LeftButton);
    QTest::keyClicks(w->efBasic(), "MR(5) = 6 * 7");
    EXPECT_EQ(code()->Cell(0, 1), "LBL\"New\"");
    EXPECT_EQ(code()->Cell(1, 1), "ROM RB:MR(5) = 6 * 7");
    EXPECT_EQ(code()->Cell(2, 1), "RCL 05");
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    const int index = w->session().prgIndex();
    ASSERT_EQ(index, 1);
    t.dialogs->questions.clear();
    closeEditor();
    ASSERT_TRUE(open.isNull());
    EXPECT_TRUE(t.dialogs->questions.isEmpty());

    EXPECT_EQ(t->calc.userMemory().Prg[1]->Listing,
              QStringList({withComment("LBL\"New\"", ""), withComment("ROM RB:MR(5) = 6 * 7", ""),
                           withComment("RCL 05", "")}));
    setPointer(*t, 0, index, 0);
    Calculator::RUNSTOP(*t, true);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), "+4.200000000E+01");
}

TEST_F(WEditorsActionsTest, ALabelTypedInTheCodeListIsTheGlobalLabelXeqCalls) {
    t.dialogs->answers = {Discard};
    QTest::mouseClick(w->bevel(Ctl::beNew, 0), Qt::LeftButton);
    ASSERT_EQ(code()->ListCount(), 1);
    // LBL from Add Line, its name typed with double quotes, then X^2 under it.
    clickCell(code(), 0, 1);
    choose(w->bevel(Ctl::beInsertFX), "LBL ");
    ASSERT_TRUE(code()->isEditing());
    QTest::keyClicks(code()->cellEditor(), "\"HYP\"");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(code()->Cell(1, 1), "LBL\"HYP\"");
    choose(w->bevel(Ctl::beInsertFX), "X^2");
    // A local label keeps its form.
    choose(w->bevel(Ctl::beInsertFX), "LBL ");
    QTest::keyClicks(code()->cellEditor(), "05");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(code()->Cell(3, 1), "LBL 05");
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    const int index = w->session().prgIndex();
    ASSERT_EQ(index, 1);
    closeEditor();
    ASSERT_TRUE(open.isNull());

    EXPECT_EQ(t->calc.userMemory().Prg[1]->Listing,
              QStringList({withComment("LBL\"New\"", ""), withComment("LBL\"HYP\"", ""),
                           withComment("X^2", ""), withComment("LBL 05", "")}));
    t->calc.Stack[X] = Cell::number(3);
    t->calc.Sequence = "XEQ \"HYP\"";
    EXPECT_EQ(Calculator::XEQ(*t, true), 0);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), "+9.000000000E+00");
}

// After CF 28 the code list shows a line keyed as 1.234 as 1,234. Typed or
// pasted over it, "1.234" is the text a user writes with the calculator's
// marks, 1234 as anywhere else, though the cell would show as before.
TEST_F(WEditorsActionsTest, ANumberWrittenWithTheOtherMarkOverACellIsReadWithTheCalculatorsMarks) {
    delete open.data();
    t->calc.userMemory().Prg[0]->Listing = {"LBL\"AREA\"", "1.234", "1.234", "RTN"};
    t->setFlag(Flags::DecimalPoint, false);
    openEditor();
    ASSERT_EQ(code()->Cell(1, 1), "1,234");
    clickCell(code(), 1, 1);
    QTest::keyClicks(code(), "1.234");
    ASSERT_TRUE(code()->isEditing());
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(w->session().codeRows().cell(1, 1), "1234");

    clickCell(code(), 2, 1);
    t.clipboard->contents = "1.234";
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->session().codeRows().cell(2, 1), "1234");
    EXPECT_EQ(code()->Cell(2, 1), "1234");
}

// A line holding the calculator's ∆ (a CR elsewhere) shows it as the display
// draws it, and Copy writes it so: the text alone pasted in PRGM mode is the
// line again, and the cell opened and closed keeps it.
TEST_F(WEditorsActionsTest, ALineWithDeltaShowsCopiesAndEditsAsTheDisplayShowsIt) {
    delete open.data();
    t->calc.userMemory().Prg[0]->Listing = {"LBL\"X\r\"", "\"Q\rQ", "RTN"};
    openEditor();
    EXPECT_EQ(code()->Cell(0, 1), "LBL\"X\u2206\"");
    clickCell(code(), 1, 1);
    QTest::keyClick(code(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard->contents, "\"Q\u2206Q");
    TestMachine prgm;
    press(*prgm, {Key::Prgm});
    prgm.clipboard->contents = t.clipboard->contents;
    EditCommands::MEditPaste(*prgm);
    ASSERT_EQ(prgm->calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(prgm->calc.userMemory().Prg[0]->Listing, QStringList{"\"Q\rQ"});

    clickCell(code(), 0, 1);
    clickCell(code(), 0, 1);
    ASSERT_TRUE(code()->isEditing());
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(w->session().codeRows().cell(0, 1), "LBL\"X\r\"");
    EXPECT_EQ(t.dialogs->messages, QStringList());
}

TEST_F(WEditorsActionsTest, TheCellEditorCutsItsSelectionAndEscapeCancelsTheEdit) {
    P().NeedSave = false;
    code()->setCell(1, 1, "STO 02");
    clickCell(code(), 1, 1);
    clickCell(code(), 1, 1);
    ASSERT_TRUE(code()->isEditing());
    code()->cellEditor()->setSelection(4, 2);
    // The Edit menu's command reaches the list through its cell editor.
    EditCommandTarget* target = EditMenu::targetOf(code()->cellEditor());
    ASSERT_EQ(target, code());
    EXPECT_TRUE(target->handleCommand(MenuId::MEditCut));
    EXPECT_EQ(t.clipboard->contents, "02");
    EXPECT_EQ(code()->Cell(1, 1), "STO ");
    QTest::keyClicks(code()->cellEditor(), "13");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(code()->Cell(1, 1), "STO 13");
    EXPECT_TRUE(P().NeedSave);

    // Typed over, then Escape: the line as it was, nothing marked.
    P().NeedSave = false;
    w->refreshEnabling();
    clickCell(code(), 2, 1);
    clickCell(code(), 2, 1);
    ASSERT_TRUE(code()->isEditing());
    QTest::keyClicks(code()->cellEditor(), "LBL HYP");
    ASSERT_TRUE(P().NeedSave);
    ASSERT_TRUE(on(Ctl::beSaveMem, 0));
    QTest::keyClick(code()->cellEditor(), Qt::Key_Escape);
    EXPECT_FALSE(code()->isEditing());
    EXPECT_FALSE(open.isNull()) << "Escape in the cell leaves the window open";
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:SR(1) = SR(1) * 2");
    EXPECT_FALSE(P().NeedSave);
    EXPECT_FALSE(on(Ctl::beSaveMem, 0));

    // A listing pasted from the open cell editor still becomes lines.
    clickCell(code(), 3, 1);
    clickCell(code(), 3, 1);
    ASSERT_TRUE(code()->isEditing());
    t.clipboard->contents = "STO 00\nLBL \"SQ\"";
    QTest::keyClick(code()->cellEditor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(code()->isEditing());
    ASSERT_EQ(code()->ListCount(), 6);
    EXPECT_EQ(code()->Cell(3, 1), "STO 00");
    EXPECT_EQ(code()->Cell(4, 1), "LBL\"SQ\"");
    EXPECT_EQ(code()->Cell(5, 1), "RTN");
}

// Through the accessibility tree, a press of a script line's code cell loads
// the line as a click does, and the script toggle's action shows and hides
// the script editor; from the keyboard, the focus reaches the toggle and
// Space flips it.
TEST_F(WEditorsActionsTest, EditBasicScriptOpensFromTheTreeAndTheKeyboardAsByAClick) {
    CustomBevel* toggle = w->bevel(Ctl::beRBScript);
    const auto state = [&] {
        return std::tuple(toggle->isEnabled(), toggle->isChecked(),
                          w->PagePanel1()->currentIndex());
    };
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(code());
    ASSERT_NE(list, nullptr);
    doFirstAction(list->tableInterface()->cellAt(2, 1));
    EXPECT_EQ(code()->cursor().rowSel, 2);
    EXPECT_EQ(w->efBasic()->toPlainText(), "SR(1) = SR(1) * 2");
    EXPECT_EQ(state(), std::tuple(true, false, 0));
    doFirstAction(toggle);
    EXPECT_EQ(state(), std::tuple(true, true, 1));
    doFirstAction(toggle);
    EXPECT_EQ(state(), std::tuple(true, false, 0));

    // The toggle follows the code list, which Ctrl+Tab leaves (its Tab
    // moves the cursor cell).
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    code()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(code(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), toggle);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_EQ(state(), std::tuple(true, true, 1));
    EXPECT_EQ(w->efBasic()->toPlainText(), "SR(1) = SR(1) * 2");
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_EQ(state(), std::tuple(true, false, 0));
}

// A script line pressed through the tree, then Edit Basic Script pressed:
// however it is pressed, the script field has the keyboard and a focus event
// says so. A 7 and Return typed then go into the script, not over its row,
// and Save To Memory keeps them. Toggled off, the keyboard is back on the
// code list at once.
TEST_F(WEditorsActionsTest, EditBasicScriptTakesTheTyping) {
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    CustomBevel* toggle = w->bevel(Ctl::beRBScript);
    QAccessibleTableInterface* list =
        QAccessible::queryAccessibleInterface(code())->tableInterface();
    const auto treeToggle = [toggle] {
        QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
    };
    const struct {
        const char* how;
        std::function<void()> press;
    } ways[] = {
        {"the tree's toggle", treeToggle},
        {"the tree's press", [toggle] { pressThroughTree(toggle); }},
        {"a click", [toggle] { QTest::mouseClick(toggle, Qt::LeftButton); }},
        {"Space",
         [toggle] {
             toggle->setFocus(Qt::TabFocusReason);
             QTest::keyClick(toggle, Qt::Key_Space);
         }},
    };
    doFirstAction(list->cellAt(2, 1));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_EQ(QApplication::focusWidget(), code());
        AccessibleEvents heard;
        way.press();
        ASSERT_EQ(w->PagePanel1()->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w->efBasic());
        EXPECT_EQ(heard.about(w->efBasic(), QAccessible::Focus).size(), 1u);
        heard.clear();
        treeToggle();
        ASSERT_EQ(w->PagePanel1()->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), code());
        // Straight back, never through the fields the hidden page passes on to.
        for (const AccessibleEvents::Event& e : heard.all()) {
            if (e.type == QAccessible::Focus) {
                EXPECT_EQ(e.object, code());
            }
        }
    }

    const int rows = code()->ListCount();
    treeToggle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(code()->ListCount(), rows);
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:7\rSR(1) = SR(1) * 2");
    pressThroughTree(w->bevel(Ctl::beSaveMem, 0));
    EXPECT_EQ(P().Listing.value(2), withComment("ROM RB:7\rSR(1) = SR(1) * 2", ""));
}

TEST_F(WEditorsActionsTest, TheScriptToggleAndPageFollowTheCursorRow) {
    CustomBevel* toggle = w->bevel(Ctl::beRBScript);
    const auto state = [&] {
        return std::tuple(toggle->isEnabled(), toggle->isChecked(),
                          w->PagePanel1()->currentIndex());
    };
    clickCell(code(), 2, 1);
    EXPECT_EQ(state(), std::tuple(true, false, 0));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(state(), std::tuple(true, true, 1));
    clickCell(code(), 1, 1);  // a line without a script
    EXPECT_EQ(state(), std::tuple(false, false, 0));
    clickCell(code(), 2, 1);
    QTest::mouseClick(toggle, Qt::LeftButton);  // one press shows the script
    EXPECT_EQ(state(), std::tuple(true, true, 1));
    EXPECT_EQ(w->efBasic()->toPlainText(), "SR(1) = SR(1) * 2");

    // The cursor moved by a key: the fields and the page follow.
    code()->setFocus();
    QTest::keyClick(code(), Qt::Key_Down);
    EXPECT_EQ(code()->cursor().rowSel, 3);
    EXPECT_EQ(state(), std::tuple(false, false, 0));
    w->efComment()->setFocus();
    QTest::keyClicks(w->efComment(), "back");
    EXPECT_EQ(code()->Cell(3, 2), "back");

    // Delete Line: the script page goes with its line; the fields edit the
    // line now under the cursor.
    clickCell(code(), 2, 1);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(w->bevel(Ctl::beDelLine), Qt::LeftButton);
    EXPECT_EQ(state(), std::tuple(false, false, 0));
    EXPECT_EQ(w->efComment()->toPlainText(), "back");
    w->efComment()->setFocus();
    w->efComment()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->efComment(), "!");
    EXPECT_EQ(code()->Cell(2, 1), "RTN");
    EXPECT_EQ(code()->Cell(2, 2), "back!");

    // New Program: its label line, on the description page.
    clickCell(code(), 1, 1);
    choose(w->bevel(Ctl::beInsertFX), "Basic Function");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(state(), std::tuple(true, true, 1));
    t.dialogs->answers = {Discard};
    QTest::mouseClick(w->bevel(Ctl::beNew, 0), Qt::LeftButton);
    EXPECT_EQ(state(), std::tuple(false, false, 0));
}

TEST_F(WEditorsActionsTest, ClearAllShowsEmptiedRowsAndDiscardKeepsTheStoredProgram) {
    const QStringList stored = P().Listing;
    QTest::mouseClick(w->bevel(Ctl::beClrAll, 0), Qt::LeftButton);
    EXPECT_EQ(code()->ListCount(), 2);
    EXPECT_EQ(code()->Cell(0, 1), "LBL\"Untitled\"");
    EXPECT_EQ(code()->Cell(1, 1), "END");
    EXPECT_EQ(P().Listing, stored);
    EXPECT_TRUE(on(Ctl::beSaveMem, 0));
    // Another program chosen, the prompt answered Discard.
    t.dialogs->answers = {Discard};
    {
        const QSignalBlocker quiet(w->puSelect(0));
        w->puSelect(0)->setCurrentIndex(1);
    }
    w->puSelect_Change(0);
    EXPECT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing, stored);

    toPage(1);
    OverlayClass& own = *t->calc.userMemory().Ovl[0];
    own.ASN->replace(2, QStringList({"SIN", "sine", "", ""}).join(QChar(0)));
    w->UpdOvlTab();
    QTest::mouseClick(w->bevel(Ctl::beClrAll, 1), Qt::LeftButton);
    EXPECT_EQ(w->lbASN(0)->Cell(2, 1), "");
    EXPECT_EQ(own.ASN->value(2), QStringList({"SIN", "sine", "", ""}).join(QChar(0)));
}

// A listing pasted by the selection's middle-click into an open code cell
// becomes the same rows as by Ctrl+V, in the list or in its cell editor.
// A line added to the program, by Add Line or by a paste, is told to screen
// readers as the code list's new cells, each at its own place among the
// list's children, which then read what was added, each line's cells still
// there once the next line is added.
TEST_F(WEditorsActionsTest, AnAddedLineIsToldAsTheCodeListsNewCells) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(code());
    QAccessibleTableInterface* table = list->tableInterface();
    // The rows told, each with what its code cell reads now.
    const auto addedRows = [&](const AccessibleEvents& heard) {
        QList<std::pair<int, QString>> rows;
        const int headings = list->childCount() - table->rowCount() * table->columnCount();
        for (const AccessibleEvents::Event& e : heard.under(code(), QAccessible::ObjectCreated)) {
            const int place = headings + e.row * table->columnCount() + e.column;
            EXPECT_EQ(e.toldAt, place) << e.row << "," << e.column;
            EXPECT_EQ(e.placeInParent, place) << e.row << "," << e.column;
            if (e.column != 1) continue;
            QAccessibleInterface* cell = QAccessible::accessibleInterface(e.id);
            rows.append({e.row, cell ? cell->text(QAccessible::Name) : "gone"});
        }
        return rows;
    };
    AccessibleEvents heard;
    code()->cursor().rowSel = 1;
    choose(w->bevel(Ctl::beInsertFX), "plus");
    EXPECT_EQ(addedRows(heard), (QList<std::pair<int, QString>>{{2, "+"}}));
    EXPECT_EQ(table->cellAt(2, 1)->text(QAccessible::Name), "+");

    heard.clear();
    clickCell(code(), 0, 1);
    t.clipboard->contents = "STO 00\nRCL 01\n";
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(addedRows(heard), (QList<std::pair<int, QString>>{{0, "STO 00"}, {1, "RCL 01"}}));
    EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), "RCL 01");
}

// What changes the code list is told at the cells it changed, to a reader
// that never walked the list: a cell typed over says its new text, a script
// row its new script, a line deleted is told gone at its place while its
// cells still read what it held. No other cell is told.
TEST_F(WEditorsActionsTest, ACodeListChangeIsToldAtTheCellsItChanged) {
    AccessibleEvents heard;
    const auto told = [&](QAccessible::Event type) {
        QStringList cells;
        for (const AccessibleEvents::Event& e : heard.under(code(), type))
            cells << QStringLiteral("%1,%2 %3").arg(e.row).arg(e.column).arg(e.name);
        return cells;
    };
    clickCell(code(), 1, 1);
    QTest::keyClicks(code(), "COS");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Return);
    ASSERT_EQ(code()->Cell(1, 1), "COS");
    QStringList names = told(QAccessible::NameChanged);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "1,1 COS");
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith("1,1 ")) << name.toStdString();

    heard.clear();
    clickCell(code(), 2, 1);
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    w->efBasic()->setFocus();
    w->efBasic()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->efBasic(), "+1");
    names = told(QAccessible::NameChanged);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "2,1 " + code()->Cell(2, 1));
    EXPECT_TRUE(code()->Cell(2, 1).endsWith("* 2+1"));
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith("2,1 ")) << name.toStdString();

    heard.clear();
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    clickCell(code(), 1, 1);
    const int rows = code()->ListCount();
    QTest::mouseClick(w->bevel(Ctl::beDelLine), Qt::LeftButton);
    ASSERT_EQ(code()->ListCount(), rows - 1);
    const QStringList gone = told(QAccessible::ObjectDestroyed);
    ASSERT_EQ(gone.size(), code()->ColumnCount());
    EXPECT_TRUE(gone.contains("1,1 COS"));
    for (const QString& cell : gone)
        EXPECT_TRUE(cell.startsWith("1,")) << cell.toStdString();
}

// Save To Memory says what it stored through its button, which a reader
// pressed, and gives its help again once the next change enables it.
TEST_F(WEditorsActionsTest, SaveToMemoryIsToldByItsButton) {
    CustomBevel* save = w->bevel(Ctl::beSaveMem, 0);
    const QString help = save->accessibleDescription();
    code()->setCell(1, 1, "COS");
    P().NeedSave = true;
    w->refreshEnabling();
    ASSERT_TRUE(save->isEnabled());
    AccessibleEvents heard;
    pressThroughTree(save);
    ASSERT_EQ(P().Listing.value(1), withComment("COS", "square"));
    EXPECT_EQ(heard.about(save, QAccessible::DescriptionChanged).size(), 1u);
    EXPECT_EQ(save->accessibleDescription(), "Program saved to memory");

    clickCell(code(), 1, 1);
    QTest::keyClicks(code(), "SIN");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Return);
    ASSERT_TRUE(save->isEnabled());
    EXPECT_EQ(save->accessibleDescription(), help);
}

// A program added to a module or removed from it is told as the module
// list's row added or gone, the rows that stay untold.
TEST_F(WEditorsActionsTest, AModuleListTellsTheRowAddedOrRemoved) {
    toPage(2);
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P0)=>AREA");
    QTableView* list = w->lbModPrg();
    ASSERT_EQ(list->model()->rowCount(), 1);
    AccessibleEvents heard;
    const auto told = [&](QAccessible::Event type) {
        QStringList rows;
        for (const AccessibleEvents::Event& e : heard.under(list, type))
            rows << QStringLiteral("%1 %2").arg(e.row).arg(e.name);
        return rows;
    };
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P0)=>AREA");
    ASSERT_EQ(list->model()->rowCount(), 2);
    const QString added = list->model()->index(1, 0).data().toString();
    EXPECT_EQ(told(QAccessible::ObjectCreated), QStringList{"1 " + added});
    EXPECT_TRUE(told(QAccessible::ObjectDestroyed).isEmpty());

    heard.clear();
    list->selectRow(0);
    QTest::mouseClick(w->bevel(Ctl::beModPrgDel), Qt::LeftButton);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(told(QAccessible::ObjectDestroyed).size(), 1);
    EXPECT_TRUE(told(QAccessible::ObjectCreated).isEmpty());
}

TEST_F(WEditorsActionsTest, AListingBecomesTheSameRowsByCtrlVAndByMiddleClick) {
    const QString listing = "RCL 02\r\nST* 04\n\nX^2\n";
    enum How { CtrlVList, CtrlVCell, MiddleClickCell };
    const struct {
        const char* name;
        How how;
    } cases[] = {
        {"Ctrl+V into the list", CtrlVList},
        {"Ctrl+V into the cell editor", CtrlVCell},
        {"middle-click into the cell editor", MiddleClickCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = code()->ListCount();
        const QString below = code()->Cell(1, 1);
        P().NeedSave = false;
        clickCell(code(), 1, 1);
        if (c.how != CtrlVList) {
            clickCell(code(), 1, 1);
            ASSERT_TRUE(code()->isEditing());
        }
        if (c.how == MiddleClickCell) {
            t.clipboard->contents.clear();
            t.clipboard->selected = listing;
            QTest::mouseClick(code()->cellEditor(), Qt::MiddleButton);
        } else {
            t.clipboard->contents = listing;
            t.clipboard->selected.reset();
            QTest::keyClick(
                c.how == CtrlVList ? static_cast<QWidget*>(code()) : code()->cellEditor(),
                Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_FALSE(code()->isEditing());
        ASSERT_EQ(code()->ListCount(), rows + 3);
        EXPECT_EQ(code()->Cell(1, 1), "RCL 02");
        EXPECT_EQ(code()->Cell(2, 1), "ST* 04");
        EXPECT_EQ(code()->Cell(3, 1), "X^2");
        EXPECT_EQ(code()->Cell(4, 1), below);
        EXPECT_EQ(code()->cursor().rowSel, 1);
        EXPECT_EQ(code()->cursor().rowEnd, 3);
        EXPECT_TRUE(P().NeedSave);
    }
}

TEST_F(WEditorsActionsTest, APastedListingBecomesLinesOfTheProgram) {
    clickCell(code(), 1, 1);
    t.clipboard->contents = "STO 00\n0\n";
    code()->setFocus();
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(code()->ListCount(), 6);
    EXPECT_EQ(code()->Cell(1, 1), "STO 00");
    EXPECT_EQ(code()->Cell(2, 1), "0");
    EXPECT_EQ(code()->Cell(3, 1), "X^2");
    EXPECT_EQ(code()->Cell(3, 0), "004");
    EXPECT_EQ(code()->cursor().rowSel, 1);
    EXPECT_EQ(code()->cursor().rowEnd, 2);
    EXPECT_TRUE(P().NeedSave);
    EXPECT_EQ(w->efComment()->toPlainText(), "");  // the fields edit the first of them

    // One line goes into the cell, also from the open cell editor.
    t.clipboard->contents = "RCL 01";
    clickCell(code(), 3, 1);
    clickCell(code(), 3, 1);
    ASSERT_TRUE(code()->isEditing());
    QTest::keyClick(code()->cellEditor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code()->Cell(3, 1), "RCL 01");
    EXPECT_EQ(code()->ListCount(), 6);
    // A listing into the comment column stays one comment.
    t.clipboard->contents = "one\ntwo";
    code()->cursor().colSel = 2;
    code()->DrawMe();
    code()->setFocus();
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code()->ListCount(), 6);
    EXPECT_EQ(code()->Cell(3, 2), "one two");
}

TEST_F(WEditorsActionsTest, EditCommandsAndTemplatesActWhereTheUserLeftTheSelection) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A real pop-up menu opened and closed over the window, as the Edit menu
    // and the insert menus are.
    const auto throughPopup = [this] {
        QMenu menu(w);
        menu.addAction(QStringLiteral("Cut"));
        menu.popup(w->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::processEvents();
        menu.close();
        QCoreApplication::processEvents();
    };
    // What a closed message box or another window gives back.
    const auto backFromAnotherWindow = [](QWidget* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(field, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(field, &in);
    };
    const auto command = [](MenuId item) {
        EditCommandTarget* target = EditMenu::targetOf(QApplication::focusWidget());
        ASSERT_NE(target, nullptr);
        target->handleCommand(item);
    };

    // Tab into the name field selects it whole, as the platform's field does.
    SdEditField* name = w->efName(0);
    w->puSelect(0)->setFocus();
    name->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(name->selectedText(), "AREA");
    // "EA" selected, then Edit > Cut through the menu.
    name->setSelection(2, 2);
    throughPopup();
    EXPECT_EQ(name->selectedText(), "EA");
    command(EditMenu::kCut);
    EXPECT_EQ(t.clipboard->contents, "EA");
    EXPECT_EQ(name->text(), "AR");
    EXPECT_EQ(P().Name, "AR");
    // Paste with the caret inside.
    name->setCursorPosition(1);
    throughPopup();
    command(EditMenu::kPaste);
    EXPECT_EQ(name->text(), "AEAR");
    backFromAnotherWindow(name);
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_FALSE(name->hasSelectedText());

    // Clear on part of a two-line description, after a message box.
    SdEditArea* description = w->efDescPrg();
    description->setPlainText("first line\nsecond line");
    description->setFocus(Qt::MouseFocusReason);
    QTextCursor part = description->textCursor();
    part.setPosition(6);
    part.setPosition(10, QTextCursor::KeepAnchor);
    description->setTextCursor(part);
    backFromAnotherWindow(description);
    throughPopup();
    command(EditMenu::kClear);
    EXPECT_EQ(description->toPlainText(), "first \nsecond line");

    // A template over a placeholder selected by Tab, through the insert menu.
    clickCell(code(), 2, 1);
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    SdEditArea* source = w->efBasic();
    source->setFocus(Qt::MouseFocusReason);
    source->setPlainText("LN(...) + 1");
    QTest::keyClick(source, Qt::Key_Tab);
    throughPopup();
    choose(w->bevel(Ctl::beOper, 0), "Sqrt(x)");
    EXPECT_EQ(source->toPlainText(), "LN(SQRT(...)) + 1");
    EXPECT_EQ(code()->Cell(2, 1), "ROM RB:LN(SQRT(...)) + 1");
}

TEST_F(WEditorsActionsTest, AModuleBuiltSavedUnpluggedPluggedAgainAndRun) {
    QTemporaryDir dir;
    const QString file = dir.filePath("squares.azt");
    // A program squaring X, in user memory.
    t.dialogs->answers = {Discard};
    w->beNew_Action(0);
    w->efName(0)->setFocus();
    w->efName(0)->selectAll();
    QTest::keyClicks(w->efName(0), "SQ");
    code()->setCell(0, 1, "LBL\"SQ\"");
    choose(w->bevel(Ctl::beInsertFX), "Basic Function");
    clickCell(code(), 1, 1);
    w->efBasic()->setPlainText("SR(1) = SR(1) * SR(1)");
    w->beSaveMem_Action(0);

    // A new module holding it, saved to its file.
    toPage(2);
    w->beNew_Action(2);
    w->efName(2)->setFocus();
    w->efName(2)->selectAll();
    QTest::keyClicks(w->efName(2), "Squares");
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P1)=>SQ");
    t.dialogs->files = {file};
    QTest::mouseClick(w->bevel(Ctl::beSave, 2), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(t->calc.CModules.size(), 3u);
    EXPECT_FALSE(w->session().Mo()->NeedSave);

    // Unplugged from the editor: Finance is shown again, not user memory.
    t.dialogs->answers = {0};
    QTest::mouseClick(w->bevel(Ctl::beDel, 2), Qt::LeftButton);
    EXPECT_EQ(t->calc.CModules.size(), 2u);
    EXPECT_EQ(w->efName(2)->text(), "Finance");
    t.dialogs->answers = {Discard};
    closeEditor();
    ASSERT_TRUE(open.isNull());

    // Plugged again from its file, and run.
    ASSERT_EQ(RecordLoad::PlugModule(*t, file), RecordLoad::Plug::Plugged);
    const int module = int(t->calc.CModules.size()) - 1;
    EXPECT_EQ(t->calc.CModules[size_t(module)]->Name, "Squares");
    t->calc.Stack[X] = Cell::number(12);
    setPointer(*t, module, 0, 0);
    Calculator::RUNSTOP(*t, true);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), "+1.440000000E+02");
}

// The printouts go to PDF files in the build folder, for a look.
TEST_F(WEditorsActionsTest, PrintsThePagesItemToAPdf) {
    const QDir dir(QCoreApplication::applicationDirPath());
    int setups = 0;
    QString output;
    w->printer().pageSetupDialog = [&](QPrinter& printer) {
        ++setups;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    w->printer().printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    };
    output = dir.filePath("editor-print-program.pdf");
    EXPECT_TRUE(w->MFilePrint_Action());
    const QString program = pdfText(output);
    for (const char* expected : {"Program Name =\"AREA\"", "Program Description :", "None",
                                 "Program Code :", "X^2", "square", "SR(1) = SR(1) * 2"})
        EXPECT_TRUE(holds(program, expected)) << expected << "\n" << program.toStdString();
    // The hints the empty fields show are no description and no instructions.
    EXPECT_FALSE(holds(program, "--Type")) << program.toStdString();
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(t.settings.PrinterSettings.contains("orientation=landscape"));

    // The kept page setup serves the next job without asking.
    toPage(1);
    w->lbASN(0)->setCell(0, 1, "SIN");
    w->lbASN(1)->setCell(33, 1, "COS");
    output = dir.filePath("editor-print-overlay.pdf");
    w->MFilePrint_Action();
    const QString overlay = pdfText(output);
    EXPECT_EQ(setups, 1);
    for (const char* expected : {"Overlay: \"Current USER Assignment\"", "Key XEQ  = SIN",
                                 "Key Label = SIN", "Shift XEQ  = COS"})
        EXPECT_TRUE(holds(overlay, expected)) << expected << "\n" << overlay.toStdString();

    // A new module has nothing to print.
    toPage(2);
    const int beeps = t.beep->count;
    output = dir.filePath("editor-print-nothing.pdf");
    QFile::remove(output);
    w->MFilePrint_Action();
    EXPECT_EQ(t.dialogs->messages.last(), "There is nothing to Print");
    EXPECT_EQ(t.beep->count, beeps + 1);
    EXPECT_FALSE(QFile::exists(output));
}

// A number line typed with the other mark shows the calculator's radix in its
// cell and the printout; the program keeps it as its keys make it, and Escape
// puts back what the cell kept.
TEST_F(WEditorsActionsTest, ANumberLineShowsTheRadixOfTheMomentAndIsKeptAsItsKeysMakeIt) {
    const CLocaleGuard c_locale;
    ASSERT_TRUE(t->flag(Flags::DecimalPoint));
    const auto typeInto = [this](int row, const char* text) {
        clickCell(code(), row, 1);
        clickCell(code(), row, 1);
        EXPECT_TRUE(code()->isEditing());
        code()->cellEditor()->selectAll();
        QTest::keyClicks(code()->cellEditor(), text);
    };
    typeInto(1, "2,5");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(code()->Cell(1, 1), "2.5");
    EXPECT_EQ(w->session().codeRows().cell(1, 1), "2.5");
    EXPECT_TRUE(t.dialogs->messages.isEmpty()) << t.dialogs->messages.join('\n').toStdString();

    typeInto(1, "9");
    EXPECT_EQ(code()->Cell(1, 1), "9");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(code()->Cell(1, 1), "2.5");
    EXPECT_EQ(w->session().codeRows().cell(1, 1), "2.5");

    const QString output = printToPdf("editor-print-marks.pdf");
    EXPECT_TRUE(w->MFilePrint_Action());
    const QString printed = pdfText(output);
    EXPECT_TRUE(holds(printed, "002 2.5")) << printed.toStdString();

    // The comma radix: the same line, shown with it.
    t->setFlag(Flags::DecimalPoint, false);
    EXPECT_EQ(code()->Cell(1, 1), "2,5");
    t->setFlag(Flags::DecimalPoint, true);

    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    EXPECT_EQ(ProgramLine::instruction(t->calc.userMemory().Prg[0]->Listing[1]).toString(), "2.5");
}

// A stored program's name and description edited, then discarded on a page
// change, on closing and on choosing another program: the program is as it
// was, and so is the page when it shows it again.
TEST_F(WEditorsActionsTest, DiscardLeavesTheStoredProgramAsItWas) {
    ProgramClass& area = *t->calc.userMemory().Prg[0];
    area.Description = "area of a square";
    closeEditor();
    openEditor();
    for (const char* how : {"page change", "close", "choice"}) {
        SCOPED_TRACE(how);
        w->efName(0)->setFocus();
        w->efName(0)->selectAll();
        QTest::keyClicks(w->efName(0), "New Program 4 A QQ");
        w->efDescPrg()->setFocus();
        w->efDescPrg()->selectAll();
        QTest::keyClicks(w->efDescPrg(), "DISCARD ME");
        ASSERT_EQ(area.Name, "New Program 4 A QQ");
        ASSERT_EQ(area.Description, "DISCARD ME");
        t.dialogs->questions.clear();
        t.dialogs->answers = {Discard};
        if (std::string(how) == "page change") {
            toPage(1);
            toPage(0);
        } else if (std::string(how) == "close") {
            closeEditor();
            ASSERT_EQ(open, nullptr);
            openEditor();
        } else {
            for (int row : {1, 0}) {
                {
                    const QSignalBlocker quiet(w->puSelect(0));
                    w->puSelect(0)->setCurrentIndex(row);
                }
                w->puSelect_Change(0);
            }
        }
        EXPECT_EQ(t.dialogs->questions,
                  QStringList({"Do you want to save changes to Program\nNew Program 4 A QQ ?"}));
        EXPECT_EQ(area.Name, "AREA");
        EXPECT_EQ(area.Description, "area of a square");
        EXPECT_FALSE(area.NeedSave);
        EXPECT_EQ(w->efName(0)->text(), "AREA");
        EXPECT_EQ(w->efDescPrg()->toPlainText(), "area of a square");
        EXPECT_EQ(w->puSelect(0)->itemText(0), "AREA");
    }
}

// A code cell the calculator cannot run as written is named when the user
// leaves it and when he saves, as Check Syntax names a script line; the
// text stays in the cell and nothing is stored until it is corrected.
TEST_F(WEditorsActionsTest, ACodeCellTheCalculatorCannotRunIsNamed) {
    const QStringList stored = P().Listing;
    const auto type = [this](const QString& text) {
        clickCell(code(), 3, 1);
        clickCell(code(), 1, 1);
        clickCell(code(), 1, 1);
        ASSERT_TRUE(code()->isEditing());
        QTest::keyClicks(code()->cellEditor(), text);
        clickCell(code(), 3, 1);  // leaves the cell
        QCoreApplication::processEvents();
    };
    const auto lastMessage = [this] {
        return t.dialogs->messages.value(-1 + t.dialogs->messages.size());
    };
    const QString named =
        "Error :\nLine = 002 => 1.2.3\nNot a number as the calculator's keys enter it";
    type("1.2.3");
    EXPECT_EQ(t.dialogs->messages, QStringList({named}));
    EXPECT_EQ(code()->Cell(1, 1), "1.2.3");

    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    const QString notSaved = "Can't save the Program \"AREA\"\n" + named;
    EXPECT_EQ(t.dialogs->messages, QStringList({named, notSaved}));
    EXPECT_EQ(code()->cursor().rowSel, 1);
    EXPECT_EQ(P().Listing, stored);
    EXPECT_TRUE(on(Ctl::beSaveMem, 0));
    // Closing asks; Save there names it too, and the window stays.
    t.dialogs->answers = {Save};
    w->BuClose_Action();
    ASSERT_TRUE(open);
    EXPECT_EQ(lastMessage(), notSaved);
    EXPECT_EQ(P().Listing, stored);

    const struct {
        const char* code;
        const char* what;
    } others[] = {
        {"1E", "Not a number as the calculator's keys enter it"},
        {"1E5E5", "Not a number as the calculator's keys enter it"},
        {"16.12.2026", "Not a number as the calculator's keys enter it"},
        {"1E400", "OUT OF RANGE"},
        {"hello there", "hello names no function; XEQ calls a program by its label"},
        {"STO", nullptr},
        {"GTO", nullptr},
        {"STO 012", nullptr},
    };
    for (const auto& o : others) {
        type(o.code);
        // The words of a prompt's operand are the reader's own (tested there).
        const QString code = QString::fromUtf8(o.code);
        const QString what = o.what ? QString::fromUtf8(o.what)
                                    : Calculator::FaultText(code, *Calculator::FaultOf(*t, code));
        EXPECT_EQ(lastMessage(), QStringLiteral("Error :\nLine = 002 => %1\n%2").arg(code, what));
    }
    const int messages = int(t.dialogs->messages.size());
    type("1.23");
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    EXPECT_EQ(t.dialogs->messages.size(), messages);
    EXPECT_EQ(P().Listing.value(1), withComment("1.23", "square"));
}

// A faulty cell is named once, also when Save To Memory is pressed with the
// cell open, and after the message the keyboard is in the list on that row:
// the next Enter opens the cell to correct it, never Close Editor. So it is
// when the edit ended by Return, which had moved on to the next row.
TEST_F(WEditorsActionsTest, AFaultyCellIsNamedOnceAndKeepsTheKeyboard) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString named = "Error :\nLine = 002 => STO\n" + needs("STO");
    clickCell(code(), 1, 1);
    clickCell(code(), 1, 1);
    ASSERT_TRUE(code()->isEditing());
    QTest::keyClicks(code()->cellEditor(), "STO");
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dialogs->messages, QStringList({"Can't save the Program \"AREA\"\n" + named}));
    EXPECT_FALSE(code()->isEditing());
    EXPECT_EQ(code()->cursor().rowSel, 1);
    EXPECT_EQ(QApplication::focusWidget(), code());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_FALSE(open.isNull());
    EXPECT_TRUE(t.dialogs->questions.isEmpty());
    ASSERT_TRUE(code()->isEditing());
    EXPECT_EQ(code()->cursor().rowSel, 1);

    // Typed over, then Return: named once the cursor has moved on, which it
    // then leaves for the faulty row.
    QTest::keyClicks(code()->cellEditor(), "RCL");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dialogs->messages.value(1), "Error :\nLine = 002 => RCL\n" + needs("RCL"));
    EXPECT_EQ(t.dialogs->messages.size(), 2);
    EXPECT_FALSE(code()->isEditing());
    EXPECT_EQ(code()->cursor().rowSel, 1);
    EXPECT_EQ(QApplication::focusWidget(), code());
}

// Close Editor's Save on a program holding a line that cannot run stores
// nothing and says so as a failed save does. The window stays with the row
// shown, and the keys typed next are not the code list's: they replace no
// row. (Escape in the list pressed Close Editor.)
TEST_F(WEditorsActionsTest, ASaveAtClosingThatAFaultyLineStopsSaysNotSavedAndLeavesTheRowAlone) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QStringList stored = P().Listing;
    w->session().codeRows().setCell(1, 1, "STO");
    w->session().markProgram();
    code()->setFocus();
    t.dialogs->answers = {Save};
    QTest::keyClick(code(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(open.isNull());
    EXPECT_EQ(t.dialogs->messages, QStringList({"Can't save the Program \"AREA\"\n"
                                                "Error :\nLine = 002 => STO\n" +
                                                needs("STO")}));
    EXPECT_EQ(P().Listing, stored);
    EXPECT_TRUE(P().NeedSave);
    EXPECT_EQ(code()->cursor().rowSel, 1);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(focus == code() || code()->isAncestorOf(focus));
    QTest::keyClicks(focus, "7");
    EXPECT_FALSE(code()->isEditing());
    EXPECT_EQ(code()->Cell(1, 1), "STO");
}

// A block of rows picked in one program stays with it: the program chosen
// in Select Program next opens on its first row with no block, and Delete
// Line there removes that row alone.
TEST_F(WEditorsActionsTest, AnotherProgramChosenOpensWithItsOwnCursorAndNoBlock) {
    t->calc.CModules[1]->Prg[0]->Listing = {"LBL\"MOD\"", "1", "2", "3", "RTN"};
    code()->setFocus();
    clickCell(code(), 1, 1);
    QTest::mouseClick(code()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      code()->cellRect(3, 2).center());
    ASSERT_EQ(std::tuple(code()->cursor().rowStart, code()->cursor().rowEnd), std::tuple(1, 3));
    QComboBox* select = w->puSelect(0);
    select->setCurrentIndex(select->findData(QStringLiteral("1@0")));
    w->puSelect_Change(0);
    ASSERT_EQ(w->session().P(), t->calc.CModules[1]->Prg[0]);
    const GridCursor& c = code()->cursor();
    EXPECT_EQ(std::tuple(c.rowSel, c.rowStart, c.rowEnd), std::tuple(0, 0, 0));
    EXPECT_EQ(c.colStart, c.colEnd);
    QTest::mouseClick(w->bevel(Ctl::beDelLine), Qt::LeftButton);
    QStringList codes;
    for (int r = 0; r < code()->ListCount(); ++r)
        codes << code()->Cell(r, 1);
    EXPECT_EQ(codes, QStringList({"1", "2", "3", "RTN"}));
}

// A label typed after a label is no line LBL records: the cell keeps it as
// typed and names it, and nothing is stored until it is corrected.
TEST_F(WEditorsActionsTest, ASecondLabelTypedAfterTheFirstIsNamed) {
    t.dialogs->answers = {Discard};
    QTest::mouseClick(w->bevel(Ctl::beNew, 0), Qt::LeftButton);
    ASSERT_EQ(code()->Cell(0, 1), "LBL\"New\"");
    // The first click opens the cursor cell with its text selected, the
    // second puts the caret after it.
    clickCell(code(), 0, 1);
    ASSERT_TRUE(code()->isEditing());
    EXPECT_EQ(code()->cellEditor()->selectedText(), "LBL\"New\"");
    QLineEdit* editor = code()->cellEditor();
    QTest::mouseClick(editor, Qt::LeftButton, {},
                      QPoint(editor->width() - 2, editor->height() / 2));
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(editor->cursorPosition(), 8);
    QTest::keyClicks(code()->cellEditor(), "LBL\"HYP2\"");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    const QString named = "Error :\nLine = 001 => LBL\"New\"LBL\"HYP2\"\n" +
                          Calculator::FaultText("LBL", Calculator::LineFault::Operand);
    EXPECT_EQ(t.dialogs->messages, QStringList({named}));
    EXPECT_EQ(code()->Cell(0, 1), "LBL\"New\"LBL\"HYP2\"");
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    EXPECT_EQ(t.dialogs->messages,
              QStringList({named, "Can't save the Program \"" + P().Name + "\"\n" + named}));
    EXPECT_EQ(w->session().prgIndex(), -1);
}

// A line pasted into a code cell is read as the same line typed there, by
// Ctrl+V on the list or into the open cell: a label becomes the line LBL
// records and starts the count again, the blanks around a number go, and
// the program runs as typed. A pasted line that cannot run is named.
TEST_F(WEditorsActionsTest, ALinePastedIntoACodeCellIsTakenAsTyped) {
    code()->setFocus();
    clickCell(code(), 1, 1);
    t.clipboard->contents = "LBL \"ABC\"";
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code()->Cell(1, 1), "LBL\"ABC\"");
    EXPECT_EQ(code()->Cell(1, 0), "001");
    EXPECT_EQ(code()->Cell(2, 0), "002");
    clickCell(code(), 2, 1);
    clickCell(code(), 2, 1);
    ASSERT_TRUE(code()->isEditing());
    t.clipboard->contents = " 3 ";
    QTest::keyClick(code()->cellEditor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(code()->Cell(2, 1), "3");
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    EXPECT_EQ(P().Listing.value(1), withComment("LBL\"ABC\"", "square"));
    EXPECT_EQ(P().Listing.value(2), withComment("3", ""));
    t->calc.Sequence = "XEQ \"ABC\"";
    EXPECT_EQ(Calculator::XEQ(*t, true), 0);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(t->calc.errCode, 0);
    EXPECT_EQ(Cell::value(t->calc.Stack[X]), 3.0);

    clickCell(code(), 2, 1);
    code()->setFocus();
    t.clipboard->contents = "STO";
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dialogs->messages, QStringList({"Error :\nLine = 002 => STO\n" + needs("STO")}));
    EXPECT_EQ(code()->cursor().rowSel, 2);
}

// A script row of several lines copied and pasted comes back as one whole
// script row, alone and inside a copied block, and the program runs it.
TEST_F(WEditorsActionsTest, ACopiedScriptRowPastesBackWhole) {
    const QString script = "ROM RB:SR(2) = SR(1)\rSR(1) = SR(1) * 2";
    code()->setCell(2, 1, script);
    code()->setFocus();
    clickCell(code(), 2, 1);
    QTest::keyClick(code(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard->contents, script);
    clickCell(code(), 3, 1);
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    // The block of rows 1 and 2, pasted over RTN.
    clickCell(code(), 1, 1);
    QTest::mouseClick(code()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      code()->cellRect(2, 1).center());
    QTest::keyClick(code(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard->contents, "X^2\n" + script);
    clickCell(code(), 4, 1);
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    QStringList codes;
    for (int r = 0; r < code()->ListCount(); ++r)
        codes << code()->Cell(r, 1);
    EXPECT_EQ(codes, QStringList({"LBL\"AREA\"", "X^2", script, script, "X^2", script, "RTN"}));
    // Typed into, the script row's cell keeps the script's lines.
    clickCell(code(), 2, 1);
    clickCell(code(), 2, 1);
    ASSERT_TRUE(code()->isEditing());
    code()->cellEditor()->end(false);
    QTest::keyClicks(code()->cellEditor(), " ");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(code()->Cell(2, 1), script + " ");

    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    t->calc.Stack[X] = Cell::number(3);
    t->calc.Sequence = "XEQ \"AREA\"";
    EXPECT_EQ(Calculator::XEQ(*t, true), 0);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(t->calc.errCode, 0);
    // 3 squared, doubled twice, squared, doubled.
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), "+2.592000000E+03");
}

// A paste of several lines names each line the calculator cannot run, in
// one message with the cursor on the first of them, as Save To Memory then
// names them.
TEST_F(WEditorsActionsTest, APasteOfSeveralLinesNamesEachFaultyLine) {
    clickCell(code(), 1, 1);
    code()->setFocus();
    t.clipboard->contents = "STO\n1E\nSIN";
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const QString named = "Error :\nLine = 002 => STO\n" + needs("STO") +
                          "\n\nLine = 003 => 1E\nNot a number as the calculator's keys enter it";
    EXPECT_EQ(t.dialogs->messages, QStringList({named}));
    EXPECT_EQ(code()->Cell(3, 1), "SIN");
    EXPECT_EQ(code()->cursor().rowSel, 1);
    EXPECT_EQ(code()->cursor().rowEnd, 1);
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    EXPECT_EQ(t.dialogs->messages,
              QStringList({named, "Can't save the Program \"AREA\"\n" + named}));
    EXPECT_EQ(w->session().prgIndex(), 0);
    EXPECT_EQ(P().Listing.size(), 4);
}

// Rows copied in the code list keep their comments, as a line copied in
// PRGM mode keeps its own: pasted back, each row has its comment again.
TEST_F(WEditorsActionsTest, ABlockOfRowsCopiedKeepsEachRowsComment) {
    code()->setCell(2, 2, "doubles");
    code()->setFocus();
    clickCell(code(), 1, 1);
    QTest::mouseClick(code()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      code()->cellRect(2, 1).center());
    QTest::keyClick(code(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard->contents, "X^2\nROM RB:SR(1) = SR(1) * 2");
    clickCell(code(), 3, 1);
    QTest::keyClick(code(), Qt::Key_V, Qt::ControlModifier);
    QStringList codes, comments;
    for (int r = 0; r < code()->ListCount(); ++r) {
        codes << code()->Cell(r, 1);
        comments << code()->Cell(r, 2);
    }
    EXPECT_EQ(codes, QStringList({"LBL\"AREA\"", "X^2", "ROM RB:SR(1) = SR(1) * 2", "X^2",
                                  "ROM RB:SR(1) = SR(1) * 2", "RTN"}));
    EXPECT_EQ(comments, QStringList({"", "square", "doubles", "square", "doubles", ""}));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
}

// The first click on a cell makes it the cursor cell; what is typed next
// goes into it, in the code list and in the key lists alike.
TEST_F(WEditorsActionsTest, TextTypedAfterTheFirstClickGoesIntoTheCell) {
    clickCell(code(), 3, 1);
    ASSERT_FALSE(code()->isEditing());
    QTest::keyClicks(code(), "SIN");
    ASSERT_TRUE(code()->isEditing());
    EXPECT_EQ(code()->cellEditor()->text(), "SIN");
    QTest::keyClick(code()->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(code()->Cell(3, 1), "SIN");
    EXPECT_TRUE(P().NeedSave);

    t.dialogs->answers = {Save};
    toPage(1);
    ExpandLB* keys = w->lbASN(0);
    clickCell(keys, 4, 2);
    QTest::keyClicks(keys, "Sq");
    QTest::keyClick(keys->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(keys->Cell(4, 2), "Sq");
    EXPECT_TRUE(on(Ctl::beSaveMem, 1));
}

TEST_F(WEditorsActionsTest, SaveToFileProposesTheItemsName) {
    for (int page = 0; page < 3; ++page) {
        toPage(page);
        QTest::mouseClick(w->bevel(Ctl::beSave, page), Qt::LeftButton);
    }
    EXPECT_EQ(t.dialogs->proposedNames,
              QStringList({"AREA.pzt", "Current USER Assignment.ozt", "New Module 2.azt"}));
}

// A script's lines stay lines on paper.
TEST_F(WEditorsActionsTest, APrintedScriptKeepsItsLineBreaks) {
    const QString output = printToPdf("editor-print-script.pdf");
    code()->setCell(2, 1, "ROM RB:A=1\rB=2\rSR(1)=A+B");
    EXPECT_TRUE(w->MFilePrint_Action());
    QProcess text;
    text.start("pdftotext", {"-layout", output, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    // The extraction's blanks are its own guess: they are left out.
    const auto lineWith = [&](const QString& part) {
        for (QString line : lines) {
            line.remove(' ');
            if (line.contains(part)) return line;
        }
        return QString();
    };
    EXPECT_EQ(lineWith("ROMRB:"), "003ROMRB:A=1");
    EXPECT_EQ(lineWith("B=2"), "B=2");
    EXPECT_EQ(lineWith("SR(1)=A+B"), "SR(1)=A+B");
}

}  // namespace

// The memory keeps the user's own overlay under its fixed name, so the name
// field does not take another for it: a typed key beeps and says why, Cut,
// Clear and Paste are not offered, and the name is the same after a restart.
// Its copy takes a name of its own, which a restart keeps.
TEST_F(WEditorsActionsTest, TheUsersOwnOverlayKeepsItsNameAndItsCopyTakesOne) {
    toPage(1);
    ASSERT_EQ(w->session().O(), t->calc.userMemory().Ovl[0]);
    SdEditField* name = w->efName(1);
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(name->toolTip(), EditorSession::fixedNameMessage());
    EXPECT_EQ(name->accessibleDescription(), EditorSession::fixedNameMessage());

    name->setFocus();
    name->selectAll();
    const int beeps = t.beep->count;
    QTest::keyClicks(name, "Mine");
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), "Current USER Assignment");
    EXPECT_EQ(t.beep->count, beeps + 5);
    ASSERT_FALSE(t.dialogs->messages.isEmpty());
    EXPECT_EQ(t.dialogs->messages.last(), EditorSession::fixedNameMessage());
    t.clipboard->contents = "Mine";
    EditCommandTarget& edit = *name;
    for (const MenuId off : {EditMenu::kCut, EditMenu::kClear, EditMenu::kPaste})
        EXPECT_EQ(edit.enabled(off), false) << EditMenu::caption(off).toStdString();
    EXPECT_EQ(edit.enabled(EditMenu::kCopy), true);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Current USER Assignment");
    EXPECT_FALSE(on(Ctl::beSaveMem, 1));

    QTest::mouseClick(w->bevel(Ctl::beDuplicate, 1), Qt::LeftButton);
    ASSERT_EQ(name->text(), "Copy of Current USER Assignment");
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_TRUE(name->toolTip().isEmpty());
    name->setText("Mine");
    QTest::mouseClick(w->bevel(Ctl::beSaveMem, 1), Qt::LeftButton);
    ASSERT_EQ(t->calc.userMemory().Ovl.size(), 2u);

    TestMachine next;
    t.saveAndLoad(next);
    const ModuleClass& restarted = next->calc.userMemory();
    ASSERT_EQ(restarted.Ovl.size(), 2u);
    EXPECT_EQ(restarted.Ovl[0]->Name, "Current USER Assignment");
    EXPECT_EQ(restarted.Ovl[1]->Name, "Mine");
}

// The module page's Add menus list what memory holds after an import that
// replaced the programs, without the page being shown again: no row of a
// program the import removed, a row for each it brought.
TEST_F(WEditorsActionsTest, TheAddMenusFollowAnImport) {
    toPage(2);
    const auto rows = [](CustomBevel* b) {
        QStringList texts;
        for (int i = 0; i < b->RowCount(); ++i)
            texts << b->RowText(i);
        return texts;
    };
    ASSERT_TRUE(rows(w->bevel(Ctl::beModPrgAdd)).contains("(M0,P0)=>AREA"));

    TestMachine from;
    addCurrentProgram(*from, {"LBL\"NEW\"", "RTN"});
    from->calc.userMemory().Prg[0]->Name = "NEW";
    ExportChoices all = ExportChoices::initial(*from);
    all.programs = true;
    const QString text = TextExport::text(*from, all, QDateTime::currentDateTime());
    TextImport::apply(*t, *TextImport::lines(text.toUtf8()));
    General::ResetCalcState(*t);
    t.clock->advance(0);

    const QStringList added = rows(w->bevel(Ctl::beModPrgAdd));
    EXPECT_FALSE(added.contains("(M0,P0)=>AREA")) << added.join(", ").toStdString();
    EXPECT_TRUE(added.contains("(M0,P0)=>NEW")) << added.join(", ").toStdString();
    choose(w->bevel(Ctl::beModPrgAdd), "(M0,P0)=>NEW");
    EXPECT_EQ(w->session().Mo()->Prg.size(), 1u);
}

namespace {

// Add Line is chosen from a menu, after which the keyboard went back to what
// had it before; the work goes on at the new line, and a screen reader is
// told of that cell as the focus.
TEST_F(WEditorsActionsTest, AddLinePutsTheFocusOnTheNewRow) {
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    clickCell(code(), 1, 1);
    w->TabPanel1()->tabBar()->setFocus();
    ASSERT_FALSE(code()->hasFocus());
    AccessibleEvents heard;
    choose(w->bevel(Ctl::beInsertFX), "X^2");
    EXPECT_EQ(code()->Cell(2, 1), "X^2");
    EXPECT_EQ(QApplication::focusWidget(), code());
    const GridCursor& c = code()->cursor();
    EXPECT_EQ(c.rowSel, 2);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(code());
    const std::vector<AccessibleEvents::Event> focus = heard.about(code(), QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().child,
              table->indexOfChild(table->tableInterface()->cellAt(c.rowSel, c.colSel)));
}

// The comment and script fields follow the cursor's line. Where both the
// field and the line are empty nothing changed, and a screen reader is told
// nothing: no deletion at every move.
TEST_F(WEditorsActionsTest, EmptyLineFieldsTellNothingAsTheCursorMoves) {
    clickCell(code(), 0, 1);  // no comment, no script
    AccessibleEvents heard;
    clickCell(code(), 3, 1);  // RTN: none either
    clickCell(code(), 0, 1);
    for (QObject* field :
         {static_cast<QObject*>(w->efComment()), static_cast<QObject*>(w->efBasic())})
        for (QAccessible::Event type :
             {QAccessible::TextRemoved, QAccessible::TextInserted, QAccessible::TextUpdated})
            EXPECT_TRUE(heard.about(field, type).empty()) << field->objectName().toStdString();
    // A line with a comment is still told, and the field's undo does not
    // reach back into another line's text.
    clickCell(code(), 1, 1);
    EXPECT_EQ(heard.textTold(w->efComment(), ""), "square");
    clickCell(code(), 3, 1);
    EXPECT_EQ(heard.textTold(w->efComment(), ""), "");
    EXPECT_FALSE(w->efComment()->document()->isUndoAvailable());
}

// A page shown again (after Save To Memory, a line added to a module, a
// question answered) tells a screen reader of the name and description
// fields only where their text changed: a field given its own text again
// is not said to have been emptied and typed anew.
TEST_F(WEditorsActionsTest, APageShownAgainTellsOnlyTheFieldsThatChanged) {
    const auto toldOf = [](const AccessibleEvents& heard, QObject* field) {
        size_t n = 0;
        for (QAccessible::Event type :
             {QAccessible::TextRemoved, QAccessible::TextInserted, QAccessible::TextUpdated})
            n += heard.about(field, type).size();
        return n;
    };
    {
        AccessibleEvents heard;
        w->UpdPrgTab();
        for (QObject* field :
             {static_cast<QObject*>(w->efName(0)), static_cast<QObject*>(w->efDescPrg()),
              static_cast<QObject*>(w->efInstrucPrg())})
            EXPECT_EQ(toldOf(heard, field), 0u) << field->objectName().toStdString();
        P().Name = "SQ";
        w->UpdPrgTab();
        EXPECT_EQ(heard.textTold(w->efName(0), "AREA"), "SQ");
    }
    toPage(2);
    AccessibleEvents heard;
    w->UpdModTab();
    EXPECT_EQ(toldOf(heard, w->efName(2)), 0u);
    EXPECT_EQ(toldOf(heard, w->efDescMod()), 0u);
}

}  // namespace
