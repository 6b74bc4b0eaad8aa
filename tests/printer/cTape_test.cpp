#include "printer/cTape.h"

#include "controls/ExpandLB.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "face/FaceResources.h"
#include "face/model/FaceAtlas.h"
#include "printer/model/TapeFile.h"
#include "support/AccessibleEvents.h"
#include "support/ConfigHomeGuard.h"
#include "support/TestMachine.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

struct TapeTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    cTape tape{*t, t.settings, resources, nullptr};

    void SetUp() override {
        tape.resize(270, 750);
        tape.DrawMe();
    }
    QImage picture(int button, bool lit) {
        return resources.KTop().copy(FaceAtlas::tapeButton(button, lit));
    }
    void click(int button) {
        QTest::mousePress(tape.buTape(button), Qt::LeftButton);
        QTest::mouseRelease(tape.buTape(button), Qt::LeftButton);
    }
    bool said(const QString& text) const {
        for (const auto& s : t.speech->said)
            if (s.first == text && s.second) return true;
        return false;
    }
};

TEST_F(TapeTest, DrawMePlacesTheListAndButtonsForTheScale) {
    const struct {
        int scale;
        QSize size;
        QList<int> lefts;
        QRect list;
    } cases[] = {
        {100, {270, 750}, {30, 83, 136, 189}, QRect(30, 30, 210, 750 - 52 - 60)},
        {75, {270, 562}, {22, 80, 138, 196}, QRect(22, 22, 226, 562 - 22 - 22 - 22 - 22)},
    };
    for (const auto& c : cases) {
        t->sim.Scale = c.scale;
        tape.resize(c.size);
        tape.DrawMe();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(tape.buTape(i)->x(), c.lefts[i]) << c.scale << " " << i;
            EXPECT_EQ(tape.buTape(i)->geometry().bottom() + 1, c.size.height() - c.list.x());
            EXPECT_EQ(tape.buTape(i)->size(), QSize(50, 22));
            // The trace button lit while trace mode is on.
            EXPECT_EQ(tape.buTape(i)->picture(),
                      picture(i, i == 0 && t->flag(Flags::PrinterEnable)))
                << c.scale << " " << i;
        }
        EXPECT_EQ(tape.lbTape()->geometry(), c.list) << c.scale;
    }
}

// On a screen of a higher pixel density the buttons are drawn from the art at
// that density, not from the ordinary picture blown up, and hold just the
// pixels they are shown with.
TEST_F(TapeTest, ButtonPicturesAreDrawnForTheScreensPixelRatio) {
    const struct {
        qreal ratio;
        QSize pixels;
    } cases[] = {{1, {50, 22}}, {1.5, {75, 33}}, {2, {100, 44}}, {3, {150, 66}}};
    for (const auto& c : cases) {
        for (bool lit : {false, true}) {
            const QImage shown = cTape::buttonPicture(resources, 2, lit, c.ratio);
            EXPECT_EQ(shown.devicePixelRatio(), c.ratio) << c.ratio;
            EXPECT_EQ(shown.size(), c.pixels) << c.ratio;
        }
    }
    EXPECT_EQ(cTape::buttonPicture(resources, 2, true, 1), picture(2, true));
    const QRect region = FaceAtlas::tapeButton(2, true);
    QImage sharp = resources.atlas(FaceResources::Picture::KTop, 2)
                       .copy(QRect(region.topLeft() * 2, region.size() * 2));
    sharp.setDevicePixelRatio(2);
    EXPECT_EQ(cTape::buttonPicture(resources, 2, true, 2), sharp);
}

TEST_F(TapeTest, TheTraceButtonTogglesTraceModeAndSaysSo) {
    t->setFlag(Flags::Speech, true);
    t->sim.bSound = true;
    const bool first = t->flag(Flags::PrinterEnable);
    QTest::mousePress(tape.buTape(0), Qt::LeftButton);
    EXPECT_EQ(tape.buTape(0)->picture(), picture(0, true));  // pressed
    EXPECT_EQ(t->flag(Flags::PrinterEnable), first);         // not before the release
    // Released away from the button: the action runs all the same.
    QTest::mouseRelease(tape.buTape(0), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_NE(t->flag(Flags::PrinterEnable), first);
    EXPECT_EQ(tape.buTape(0)->picture(), picture(0, !first));
    EXPECT_TRUE(said(first ? "trace mode set to OFF" : "trace mode set to ON"));
    click(0);
    EXPECT_EQ(t->flag(Flags::PrinterEnable), first);
    EXPECT_EQ(tape.buTape(0)->picture(), picture(0, first));
    EXPECT_TRUE(said(first ? "trace mode set to ON" : "trace mode set to OFF"));
    EXPECT_EQ(t.sound->played, (QStringList{"Sound3", "Sound1", "Sound3", "Sound1"}));
}

// Trace mode changed while the tape is hidden (NORM, MAN, CF 21 in a
// program) shows on the trace button when the tape is shown; while it is
// shown, at once.
TEST_F(TapeTest, TraceModeChangedWhileTheTapeIsHiddenShowsWhenItIsShown) {
    const bool first = t->flag(Flags::PrinterEnable);
    const auto setTrace = [&](bool on) {
        t->setFlag(Flags::PrinterEnable, on);
        t->changes().mark(Aspect::Flags);
        t->changes().flush();
    };
    tape.hide();
    setTrace(!first);
    EXPECT_EQ(tape.buTape(0)->isChecked(), !first);
    tape.DrawMe();
    tape.show();
    EXPECT_EQ(tape.buTape(0)->picture(), picture(0, !first));
    setTrace(first);
    EXPECT_EQ(tape.buTape(0)->picture(), picture(0, first));
}

// APPEND puts a file's rows after the tape's own and shows the newest; a
// cancelled chooser leaves the rows, the block and the scroll as they were.
TEST_F(TapeTest, AppendAddsAFilesRowsAndClearEmptiesTheTape) {
    t->setFlag(Flags::Speech, true);
    for (int i = 0; i < 10; ++i)
        t->tape.append(QString::number(i), QStringLiteral("***"));
    // A short tape, which shows a few rows only.
    tape.resize(270, 200);
    tape.DrawMe();
    QTemporaryDir dir;
    const QString file = dir.filePath("three.txt");
    {
        TapeModel three;
        for (int i = 0; i < 3; ++i)
            three.append(QStringLiteral("L%1").arg(i), QStringLiteral("R"));
        ASSERT_TRUE(TapeFile::save(three, file, false));
    }
    ExpandLB* list = tape.lbTape();
    GridCursor& cursor = list->cursor();
    cursor.rowSel = cursor.rowStart = 3;
    cursor.rowEnd = 5;
    list->DrawMe();
    list->setScrollPosition(0);
    ASSERT_LT(list->visibleRows(), 10);
    click(2);
    EXPECT_EQ(t->tape.rowCount(), 10);
    EXPECT_EQ(t->tape.rows().back().left, "9");
    EXPECT_EQ(cursor.rowSel, 3);
    EXPECT_EQ(cursor.rowStart, 3);
    EXPECT_EQ(cursor.rowEnd, 5);
    EXPECT_EQ(list->scrollPosition(), 0);

    t.dialogs->files = {file};
    click(2);
    ASSERT_EQ(list->ListCount(), 13);
    EXPECT_EQ(list->Cell(9, 0), "9");
    EXPECT_EQ(list->Cell(10, 0), "L0");
    EXPECT_EQ(list->Cell(12, 0), "L2");
    EXPECT_EQ(cursor.rowSel, 12);
    EXPECT_EQ(cursor.rowStart, 12);
    EXPECT_EQ(cursor.rowEnd, 12);
    EXPECT_GT(list->scrollPosition() + list->visibleRows(), 12);  // the newest row shows
    EXPECT_TRUE(t.speech->said.empty());                          // the file buttons say nothing
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    click(3);
    EXPECT_EQ(list->ListCount(), 0);
    click(3);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_TRUE(said("Clear Tape"));
}

// Cut takes the block's rows off the tape, Clear empties the cursor cell and
// Paste fills it, and the tape file written at quit holds what they left.
TEST_F(TapeTest, EditCommandsChangeTheTapeAndItsFile) {
    ConfigHomeGuard home;
    t->setFlag(Flags::Speech, true);
    for (int i = 0; i < 5; ++i)
        t->tape.append(QStringLiteral("L%1").arg(i), QStringLiteral("R%1").arg(i));
    ExpandLB* list = tape.lbTape();
    GridCursor& cursor = list->cursor();
    // A click on row 1, a Shift-click on the right cell of row 2.
    cursor.rowSel = cursor.rowStart = 1;
    cursor.colSel = cursor.colStart = 0;
    cursor.rowEnd = 2;
    cursor.colEnd = 1;
    ASSERT_TRUE(list->MEditCut_Action());
    EXPECT_EQ(t.clipboard->contents, "L1\tR1\nL2\tR2");
    ASSERT_EQ(t->tape.rowCount(), 3);
    EXPECT_EQ(t->tape.rows()[1].left, "L3");
    EXPECT_EQ(cursor.rowSel, 1);  // the cursor keeps its row number
    EXPECT_TRUE(said("Cut Selection to Clipboard"));

    cursor.rowSel = 0;
    cursor.colSel = 1;
    list->DrawMe();
    ASSERT_TRUE(list->MEditClear_Action());
    EXPECT_EQ(t->tape.rows()[0].right, "");
    EXPECT_TRUE(said("Clear Cell"));

    t.clipboard->contents = "\"PASTED";
    cursor.rowSel = 2;
    list->DrawMe();
    ASSERT_TRUE(list->MEditPaste_Action());
    EXPECT_EQ(t->tape.rows()[2].right, "\"PASTED");
    EXPECT_TRUE(t->tape.rows()[2].rightLeftAligned);
    EXPECT_TRUE(said("Paste"));
    EXPECT_EQ(t.beep->count, 0);

    ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
    QFile file(TapeFile::automaticPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.mid(2, 4),
              (QList<QByteArray>{"Number of Lines =\t2Lines", "L0\t", "L3\tR3", "L4\t\"PASTED"}));
}

// A row chosen by a click is cut and copied whole, its texts joined by a
// Tab, on whichever half it was clicked: what Cut takes off the tape is what
// the clipboard holds.
TEST_F(TapeTest, ARowClickedIsCutAndCopiedWhole) {
    tape.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tape));
    t->tape.append("/", "X=0.6667");
    t->tape.append("ENTER^", "2.0000");
    ExpandLB* list = tape.lbTape();
    list->setFocus();
    const auto click = [list](int row, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->cellRect(row, column).center());
    };
    click(0, 0);
    QTest::keyClick(list, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard->contents, "/\tX=0.6667");
    ASSERT_EQ(t->tape.rowCount(), 1);
    EXPECT_EQ(t->tape.rows()[0].left, "ENTER^");
    click(0, 1);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard->contents, "ENTER^\t2.0000");
    EXPECT_EQ(t->tape.rowCount(), 1);
}

// After every printed row and every append the cursor row is the newest row,
// wherever it was clicked, so that Copy takes what was printed last.
TEST_F(TapeTest, TheCursorRowFollowsEachPrintAndAppend) {
    ExpandLB* list = tape.lbTape();
    GridCursor& cursor = list->cursor();
    for (int i = 0; i < 3; ++i)
        t->tape.append(QStringLiteral("L%1").arg(i), QStringLiteral("R%1").arg(i));
    EXPECT_EQ(cursor.rowSel, 2);
    cursor.rowSel = cursor.rowStart = cursor.rowEnd = 0;
    cursor.colSel = 1;
    list->DrawMe();
    t->tape.append("NEW", "9");
    EXPECT_EQ(cursor.rowSel, 3);
    EXPECT_EQ(cursor.rowStart, 3);
    EXPECT_EQ(cursor.rowEnd, 3);
    EXPECT_EQ(cursor.colSel, 1);  // the column stays
    list->MEditCopy_Action();
    EXPECT_EQ(t.clipboard->contents, "NEW\t9");

    QTemporaryDir dir;
    const QString file = dir.filePath("five.txt");
    {
        TapeModel five;
        for (int i = 0; i < 5; ++i)
            five.append(QStringLiteral("F%1").arg(i), QStringLiteral("%1").arg(i));
        ASSERT_TRUE(TapeFile::save(five, file, false));
    }
    cursor.rowSel = cursor.rowStart = cursor.rowEnd = 0;
    t.dialogs->files = {file};
    click(2);
    EXPECT_EQ(cursor.rowSel, 8);
    list->MEditCopy_Action();
    EXPECT_EQ(t.clipboard->contents, "F4\t4");

    // A tape made for a new face starts on the newest row too.
    cTape next(*t, t.settings, resources, nullptr);
    EXPECT_EQ(next.lbTape()->cursor().rowSel, 8);
}

// The tape follows its newest row with its scroll bar standing still, so
// that a screen reader is told of no move for each line printed; the scroll
// bar shows the view at the end, and the wheel and the scroll bar move it as
// on any list.
TEST_F(TapeTest, TheNewestRowIsFollowedWithTheScrollBarStill) {
    tape.show();
    ExpandLB* list = tape.lbTape();
    for (int i = 0; i < 100; ++i)
        t->tape.append(QStringLiteral("L%1").arg(i), QString());
    const int shown = list->visibleRows();
    ASSERT_LT(shown, 100);
    EXPECT_EQ(list->scrollPosition(), 100 - shown);
    QScrollBar* bar = list->verticalScrollBar();
    const int still = bar->value();
    {
        AccessibleEvents heard;
        for (int i = 0; i < 10; ++i)
            t->tape.append(QStringLiteral("M%1").arg(i), QString());
        EXPECT_TRUE(heard.about(bar, QAccessible::ValueChanged).empty());
        // Read as it shows: at the newest rows, at its maximum.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(bar);
        ASSERT_TRUE(read && read->valueInterface());
        EXPECT_EQ(read->valueInterface()->currentValue().toInt(), bar->maximum());
        EXPECT_EQ(read->text(QAccessible::Value), QString::number(bar->maximum()));
        EXPECT_EQ(read->role(), QAccessible::ScrollBar);
        // Set through the tree to its minimum, it shows the oldest rows.
        read->valueInterface()->setCurrentValue(0);
        EXPECT_EQ(list->scrollPosition(), 0);
        read->valueInterface()->setCurrentValue(bar->maximum());
    }
    EXPECT_EQ(list->scrollPosition(), 110 - shown);
    EXPECT_EQ(bar->value(), still);
    // The handle at the end the view is at: the bottom.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.upsideDown = bar->invertedAppearance();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarSlider, bar);
    EXPECT_GT(handle.center().y(), bar->height() / 2);

    // The wheel turned up shows older rows, turned down the newer ones again.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(5, 5), list->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    };
    wheel(120);
    EXPECT_LT(list->scrollPosition(), 110 - shown);
    wheel(-120);
    EXPECT_EQ(list->scrollPosition(), 110 - shown);
    EXPECT_EQ(bar->value(), still);
}

// A line printed is told to screen readers as the tape's new cells, read as
// printed, each at its own place among the tape's cells, and still there to
// be read once the next line is printed; of a tape file appended, the page
// the list shows of it.
TEST_F(TapeTest, APrintedLineIsToldAsTheTapesNewCells) {
    t->tape.append("OLD", "0");
    AccessibleEvents heard;
    t->tape.append("STO 01", "1.0000");
    std::vector<AccessibleEvents::Event> added =
        heard.under(tape.lbTape(), QAccessible::ObjectCreated);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].row, 1);
    EXPECT_EQ(added[0].name, "STO 01");
    EXPECT_EQ(added[1].row, 1);
    EXPECT_EQ(added[1].name, "1.0000");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(added[size_t(i)].toldAt, 2 + i);
        EXPECT_EQ(added[size_t(i)].placeInParent, 2 + i);
    }
    t->tape.append("RCL 01", "1.0000");
    for (const AccessibleEvents::Event& told : added) {
        QAccessibleInterface* cell = QAccessible::accessibleInterface(told.id);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), told.name);
    }

    heard.clear();
    const int before = int(t->tape.rows().size());
    const int shown = tape.lbTape()->visibleRows();
    TapeModel many;
    for (int i = 0; i < shown + 50; ++i)
        many.append(QStringLiteral("F%1").arg(i), {});
    QTemporaryDir dir;
    const QString file = dir.filePath("many.txt");
    ASSERT_TRUE(TapeFile::save(many, file, false));
    t.dialogs->files = {file};
    click(2);
    added = heard.under(tape.lbTape(), QAccessible::ObjectCreated);
    ASSERT_EQ(added.size(), size_t(2 * shown));
    EXPECT_EQ(added.back().row, before + shown + 49);
    EXPECT_EQ(added.back().column, 1);
    for (const AccessibleEvents::Event& told : added) {
        EXPECT_EQ(told.toldAt, 2 * told.row + told.column);
        EXPECT_EQ(told.placeInParent, told.toldAt);
    }
    EXPECT_EQ(added[added.size() - 2].name, QStringLiteral("F%1").arg(shown + 49));
}

// A tape laid out before it is shown (a tape restored at start-up) shows its
// columns across the whole list.
TEST_F(TapeTest, TheColumnsFillTheListFromTheFirstShow) {
    t->tape.append("STO 01", "1.0000");
    tape.DrawMe();
    tape.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tape));
    QHeaderView* header = tape.lbTape()->header();
    const int width = tape.lbTape()->viewport()->width();
    EXPECT_GT(width, 150);
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), width);
}

// A screen reader reads each button by the caption its picture shows, with
// its help text as the description, and the trace button as checked exactly
// while trace mode is on, however trace mode changed.
TEST_F(TapeTest, TheButtonsReadByTheirCaptionsAndTraceByItsState) {
    const struct {
        const char* name;
        const char* description;
    } buttons[] = {
        {"TRACE", "Prints all actions in the tape"},
        {"SAVE", "Save the Tape content to a text file"},
        {"APPEND", "Append a Tape text file to the current tape"},
        {"CLEAR", "Clear the tape content"},
    };
    const auto read = [this](int button) {
        return QAccessible::queryAccessibleInterface(tape.buTape(button));
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read(i)->text(QAccessible::Name), buttons[i].name);
        EXPECT_EQ(read(i)->text(QAccessible::Description), buttons[i].description);
        EXPECT_EQ(tape.buTape(i)->toolTip(), buttons[i].description);
        EXPECT_EQ(read(i)->state().checkable, i == 0) << buttons[i].name;
        // Trace mode on or off is a check box's state to a screen reader.
        EXPECT_EQ(read(i)->role(), i == 0 ? QAccessible::CheckBox : QAccessible::Button);
    }
    const bool first = t->flag(Flags::PrinterEnable);
    EXPECT_EQ(read(0)->state().checked, first);
    click(0);
    EXPECT_EQ(read(0)->state().checked, !first);
    read(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->flag(Flags::PrinterEnable) == first; }, 5000));
    EXPECT_EQ(read(0)->state().checked, first);
    read(0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->flag(Flags::PrinterEnable) != first; }, 5000));
    EXPECT_EQ(read(0)->state().checked, !first);
    click(0);
    // NORM and MAN set trace mode from a program or a key.
    t->setFlag(Flags::PrinterEnable, !first);
    t->changes().mark(Aspect::Flags);
    t->changes().flush();
    EXPECT_EQ(read(0)->state().checked, !first);
}

// Assistive technology sees four buttons named by what they do (trace as a
// check box), and their press action does what a click does.
TEST_F(TapeTest, EachButtonsPressActionDoesWhatAClickDoes) {
    t->setFlag(Flags::Speech, true);
    t->sim.bSound = true;
    t->tape.append(QStringLiteral("ROW"), QString());
    const auto press = [this](int button) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tape.buTape(button));
        EXPECT_NE(a, nullptr);
        if (!a || !a->actionInterface()) return false;
        EXPECT_EQ(a->role(), button == 0 ? QAccessible::CheckBox : QAccessible::Button);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The button shows itself pressed for a moment, as a click would.
        return QTest::qWaitFor([&] { return !tape.buTape(button)->isDown(); }, 5000);
    };
    const bool first = t->flag(Flags::PrinterEnable);
    ASSERT_TRUE(press(0));
    EXPECT_NE(t->flag(Flags::PrinterEnable), first);
    EXPECT_EQ(tape.buTape(0)->picture(), picture(0, !first));
    EXPECT_TRUE(said(first ? "trace mode set to OFF" : "trace mode set to ON"));
    EXPECT_EQ(t.sound->played, (QStringList{"Sound3", "Sound1"}));

    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.txt");
    t.dialogs->files = {saved};
    ASSERT_TRUE(press(1));
    EXPECT_TRUE(QFile::exists(saved));
    t->tape.clear();
    t.dialogs->files = {saved};
    ASSERT_TRUE(press(2));
    EXPECT_EQ(tape.lbTape()->ListCount(), 1);
    ASSERT_TRUE(press(3));
    EXPECT_EQ(tape.lbTape()->ListCount(), 0);
    EXPECT_TRUE(said("Clear Tape"));
}

}  // namespace
