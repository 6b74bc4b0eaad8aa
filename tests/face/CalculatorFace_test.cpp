#include "face/CalculatorFace.h"
#include "controls/ExpandLB.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "engine/Display.h"
#include "engine/Run.h"
#include "face/FaceCanvas.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "functions/Builtins.h"
#include "printer/cTape.h"
#include "support/AccessibleEvents.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

constexpr int X = VarsCalculator::X;

// A face in a normal host window, shown, on a manual clock.
struct FaceTest : ::testing::Test {
    FaceResources resources;
    TestMachine t;
    HostManager hosts{*t, t.settings, resources, [] { return false; }};

    void SetUp() override {
        t->sim.Scale = 100;
        t->sim.bSound = true;
        hosts.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hosts.WApp()));
    }
    CalculatorFace& face() { return *hosts.Calc(); }
    Teclas& key(int i) { return *face().Bu(i); }
    QStringList clicks() const { return t.sound->played; }
};

double x(Machine& m) {
    return Cell::value(m.calc.Stack[X]);
}

}  // namespace

TEST_F(FaceTest, AClickPressesAndReleasesItsOwnKeyOnce) {
    for (int i = 0; i < KeyTable::kCount; ++i) {
        if (i == KeyTable::kPower) continue;  // it switches the calculator off
        t.sound->played.clear();
        QTest::mousePress(&key(i), Qt::LeftButton);
        EXPECT_EQ(face().ButDownNumber(), i) << i;
        EXPECT_TRUE(key(i).isDown()) << i;
        QTest::mouseRelease(&key(i), Qt::LeftButton);
        EXPECT_EQ(clicks(), QStringList({"Sound3", "Sound1"})) << i;
        EXPECT_EQ(face().ButDownNumber(), -1) << i;
        EXPECT_FALSE(key(i).isDown()) << i;
        t.clock->advance(2000);
    }
}

TEST_F(FaceTest, AContextualClickIsDeclined) {
    for (int i : {0, 33, KeyTable::kPower, KeyTable::kAlpha, KeyTable::kShift}) {
        t.sound->played.clear();
        QTest::mouseClick(&key(i), Qt::RightButton);
        EXPECT_TRUE(clicks().isEmpty()) << i;
        EXPECT_EQ(face().ButDownNumber(), -1) << i;
        EXPECT_FALSE(key(i).isDown()) << i;
    }
    EXPECT_FALSE(t->sim.bOFF);

    // Through the window: the key declines the click and the host's
    // contextual menu is asked for.
    QSignalSpy menu(hosts.WApp(), &HostWindow::contextMenuRequested);
    QWindow* window = hosts.WApp()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, {}, key(KeyTable::kUser).geometry().center());
    EXPECT_EQ(menu.count(), 1);
    EXPECT_TRUE(clicks().isEmpty());
    EXPECT_FALSE(t->flag(Flags::User));
}

TEST_F(FaceTest, AReleaseAwayFromTheKeyStillReleasesIt) {
    const int seven = KeyTable::indexOfCode(52);
    // Through the window, so that the press grabs the mouse as a real one does.
    QWindow* window = hosts.WApp()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, key(seven).geometry().center());
    // The pointer moves onto another key and lets go there.
    const QPoint elsewhere = key(0).geometry().center();
    QTest::mouseMove(window, elsewhere);
    QTest::mouseRelease(window, Qt::LeftButton, {}, elsewhere);
    EXPECT_EQ(clicks(), QStringList({"Sound3", "Sound1"}));
    EXPECT_EQ(face().ButDownNumber(), -1);
    EXPECT_FALSE(key(seven).isDown());
    EXPECT_DOUBLE_EQ(x(*t), 7);
}

TEST_F(FaceTest, TypedKeysGoThroughTheEquivalences) {
    if (!Builtins::find(QStringLiteral("ENTER^"))) FAIL() << "ENTER missing";
    General::DefaultKeyboard(*t);
    for (char c : {'1', '\r', '2', '+'}) {
        QTest::keyClick(&face(), c);  // Return types "\r"
        t.clock->advance(100);
    }
    EXPECT_DOUBLE_EQ(x(*t), 3);
    // Keys without a character do nothing.
    const QString before = t->calc.Stack[X];
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Shift, Qt::Key_F5}) {
        QTest::keyClick(&face(), k);
        t.clock->advance(100);
    }
    EXPECT_EQ(t->calc.Stack[X], before);
    EXPECT_EQ(face().ButDownNumber(), -1);
}

// Typed faster than the 100 ms release: every key counts, the same key twice
// too; only the keyboard's own repeat of a held key is dropped.
TEST_F(FaceTest, FastTypingLosesNoKeyAndAHeldKeyRepeatsOnlyAfterItsRelease) {
    General::DefaultKeyboard(*t);
    auto press = [this](Qt::Key key, const char* text, bool autoRepeat) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text),
                        autoRepeat);
        QApplication::sendEvent(&face(), &event);
    };
    for (const char* k : {"1", "1", "0", "0"}) {
        press(Qt::Key(k[0]), k, false);
        t.clock->advance(70);
    }
    press(Qt::Key_0, "0", true);  // the last key held down: its repeat waits
    t.clock->advance(100);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("+1100"));
    press(Qt::Key_0, "0", true);  // still held after its release: it repeats
    t.clock->advance(100);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("+11000"));
    EXPECT_EQ(face().ButDownNumber(), -1);
}

TEST_F(FaceTest, TheDisplayAndAnnunciatorsFollowTheState) {
    EXPECT_TRUE(face().cDsp()->isVisible());
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(face().cDM(i)->isVisibleTo(&face())) << i;

    t->setFlag(2, true);
    t->setFlag(Flags::Rad, true);
    t->setFlag(Flags::Program, true);
    face().displayChanged();
    for (int i : {1, 3, 7})
        EXPECT_TRUE(face().cDM(i)->isVisibleTo(&face())) << i;
    EXPECT_FALSE(face().cDM(0)->isVisibleTo(&face()));

    t->sim.bOFF = true;
    face().displayChanged();
    EXPECT_FALSE(face().cDsp()->isVisibleTo(&face()));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(face().cDM(i)->isVisibleTo(&face())) << i;
}

TEST_F(FaceTest, ARunningProgramDrawsItsIndicatorOnEveryTick) {
    auto prg = std::make_shared<ProgramClass>();
    prg->Listing = QStringList(5, QStringLiteral("1"));
    t->calc.userMemory().Prg.push_back(prg);
    t->calc.currPrg = 0;
    t->calc.currLine = 0;
    face().displayChanged();
    const QImage before = face().cDsp()->picture().toImage();
    t->sim.bRun = true;
    t->sim.TRun->start(10, Timer::Mode::Multiple);
    t.clock->advance(10);
    const QImage first = face().cDsp()->picture().toImage();
    EXPECT_NE(first, before);
    t.clock->advance(10);
    EXPECT_NE(face().cDsp()->picture().toImage(), first);  // the indicator moved on
}

TEST_F(FaceTest, ThePrinterPanelListsTheTape) {
    t->tape.append(QStringLiteral("1.0000"), QStringLiteral("***"));
    t->setFlag(Flags::Printer, true);
    face().DrawLayOut();
    EXPECT_EQ(face().width(), 410 + 270);
    cTape* panel = face().cPaperTape();
    ASSERT_TRUE(panel->isVisibleTo(&face()));
    EXPECT_EQ(panel->geometry(), QRect(410, 0, 270, 750));
    t->tape.append(QStringLiteral("2.0000"), QStringLiteral("\"AB\""));
    const QAbstractItemModel* list = panel->lbTape()->model();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->index(1, 0).data().toString(), QStringLiteral("2.0000"));
    EXPECT_EQ(list->index(1, 1).data().toString(), QStringLiteral("\"AB\""));
    EXPECT_TRUE(list->index(1, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
    EXPECT_TRUE(list->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    t->tape.clear();
    EXPECT_EQ(list->rowCount(), 0);

    // Off, the panel goes at the next layout.
    t->sim.bOFF = true;
    face().DrawLayOut();
    EXPECT_EQ(face().width(), 410);
    EXPECT_FALSE(panel->isVisibleTo(&face()));
}

// One long text takes nothing from the other column of the rows: the left
// column keeps its 60 %, and a text too long for its column ends in an
// ellipsis and shows whole in its tooltip.
TEST_F(FaceTest, TheTapeColumnsKeepTheirSharesAndALongTextShowsWholeInItsTooltip) {
    t->setFlag(Flags::Printer, true);
    face().DrawLayOut();
    ExpandLB* list = face().cPaperTape()->lbTape();
    const QString alpha = QLatin1Char('"') + QString(58, QLatin1Char('W')) + QLatin1Char('"');
    ASSERT_EQ(alpha.size(), 60);
    t->tape.append(QStringLiteral("END Program"), QStringLiteral("X=3.0000"));
    t->tape.append(QStringLiteral("AVIEW"), alpha);
    const int width = list->viewport()->width();
    EXPECT_EQ(list->cellRect(1, 0).width(), width * 60 / 100);
    EXPECT_EQ(list->cellRect(1, 0).width() + list->cellRect(1, 1).width(), width);

    // What the pointer resting on a cell shows: a tooltip, or nothing (the
    // event is left to others).
    const auto tip = [&](int row, int column) {
        const QPoint at = list->cellRect(row, column).center();
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip(1, 1), alpha);
    EXPECT_EQ(tip(0, 0), QString()) << "END Program shows whole";
    EXPECT_EQ(tip(0, 1), QString());

    // A text wider than its column but not than the row runs on into the
    // room its neighbour leaves and shows whole: a number with no or a short
    // instruction beside it, a message with no number; beside a text that
    // fills its own column it is cut.
    const QFontMetrics metrics(list->font());
    const auto wider = [&](const QString& start, int column) {
        QString text = start;
        while (metrics.horizontalAdvance(text) <= list->cellRect(1, column).width())
            text += QLatin1Char('9');
        EXPECT_LT(metrics.horizontalAdvance(text), width - 12);
        return text;
    };
    const QString number = wider(QStringLiteral("X=1,009."), 1);
    const QString message = wider(QStringLiteral("!Error: 7 OUT OF RANGE "), 0);
    t->tape.append(QString(), number);
    t->tape.append(message, QString());
    t->tape.append(QStringLiteral("RCL 01"), number);
    t->tape.append(message, number);
    EXPECT_EQ(tip(2, 1), QString()) << "the number shows whole";
    EXPECT_EQ(tip(3, 0), QString()) << "the message shows whole";
    EXPECT_EQ(tip(4, 1), QString()) << "beside a short instruction too";
    EXPECT_EQ(tip(5, 0), message) << "two long texts are both cut";
    EXPECT_EQ(tip(5, 1), number);
    QToolTip::hideText();
}

// A quoted ALPHA text, aligned left in the right column, starts early in the
// room a short instruction leaves and shows whole; one too long even so is
// cut, and the pointer resting anywhere on it, over either column, shows it
// whole.
TEST_F(FaceTest, AQuotedTextRunsIntoTheRoomBesideItAndShowsWholeWhereverItIsDrawn) {
    t->setFlag(Flags::Printer, true);
    face().DrawLayOut();
    ExpandLB* list = face().cPaperTape()->lbTape();
    const QFontMetrics metrics(list->font());
    QString hello = QStringLiteral("\"HELLO W");
    while (metrics.horizontalAdvance(hello + QLatin1Char('"')) <= list->cellRect(0, 1).width())
        hello += QLatin1Char('O');
    hello += QLatin1Char('"');
    const QString alpha = QLatin1Char('"') + QString(58, QLatin1Char('W')) + QLatin1Char('"');
    ASSERT_GT(metrics.horizontalAdvance(alpha), list->viewport()->width());
    t->tape.append(QStringLiteral("AVIEW"), hello);
    t->tape.append(QStringLiteral("AVIEW"), alpha);
    ASSERT_TRUE(list->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);

    const auto tipAt = [&](int row, int x) {
        const QPoint at(x, list->cellRect(row, 0).center().y());
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const int leftEnd = list->cellRect(0, 0).right() - 10;
    const int rightMiddle = list->cellRect(0, 1).center().x();
    EXPECT_EQ(tipAt(0, rightMiddle), QString()) << "the text shows whole";
    EXPECT_EQ(tipAt(0, leftEnd), QString());
    EXPECT_EQ(tipAt(1, rightMiddle), alpha);
    EXPECT_EQ(tipAt(1, leftEnd), alpha) << "drawn over the left column too";
    EXPECT_EQ(tipAt(1, list->cellRect(1, 0).left() + 5), QString()) << "AVIEW shows whole";
    QToolTip::hideText();
}

TEST_F(FaceTest, TheNewestRowIsInView) {
    t->setFlag(Flags::Printer, true);
    face().DrawLayOut();
    ExpandLB* list = face().cPaperTape()->lbTape();
    // Whole, not cut at the foot.
    const auto inView = [&](int row) {
        return list->viewport()->rect().contains(list->cellRect(row, 0));
    };
    for (int i = 0; i < 300; ++i)
        t->tape.append(QString::number(i), QStringLiteral("X=1"));
    EXPECT_TRUE(inView(299));
    EXPECT_FALSE(inView(0));
    // Also after a new scale has laid the face out again.
    t->sim.Scale = 75;
    face().DrawLayOut();
    EXPECT_TRUE(inView(299));
    t->sim.Scale = 100;
    face().DrawLayOut();
    EXPECT_TRUE(inView(299));
    TapeModel::Rows rows(5, TapeModel::Row{QStringLiteral("R"), {}, false});
    t->tape.setRows(rows);
    EXPECT_TRUE(inView(4));
}

TEST_F(FaceTest, DrawStateShowsTheKeyboardState) {
    const QImage normal = key(0).ImageUP().toImage();
    const auto keyboardChanges = [&] {
        face().keysChanged();
        return key(0).ImageUP().toImage() != normal;
    };
    t->setFlag(Flags::Alpha, true);
    EXPECT_TRUE(keyboardChanges());
    t->setFlag(Flags::Alpha, false);
    EXPECT_FALSE(keyboardChanges());

    // A USER assignment shows its label, and a changed one its new label.
    t->setFlag(Flags::User, true);
    (*t->sim.USERASN)[0] = QStringLiteral("SIN") + QChar(0) + QStringLiteral("SIN");
    EXPECT_TRUE(keyboardChanges());
    const QImage sin = key(0).ImageUP().toImage();
    (*t->sim.USERASN)[0] = QStringLiteral("COS") + QChar(0) + QStringLiteral("COS");
    face().keysChanged();
    EXPECT_NE(key(0).ImageUP().toImage(), sin);

    // Strips: highlighted with SHIFT, hidden during an operand prompt.
    t->setFlag(Flags::User, false);
    const QImage strip = face().FF(0)->picture().toImage();
    t->setFlag(Flags::Shift, true);
    face().keysChanged();
    EXPECT_NE(face().FF(0)->picture().toImage(), strip);
    t->setFlag(Flags::Shift, false);
    t->sim.KeyState = 1;
    face().keysChanged();
    for (int i = 0; i < KeyTable::kAssignable; ++i)
        EXPECT_FALSE(face().FF(i)->isVisibleTo(&face())) << i;
    t->sim.KeyState = 0;
    face().keysChanged();
    EXPECT_TRUE(face().FF(0)->isVisibleTo(&face()));
    EXPECT_EQ(face().FF(0)->picture().toImage(), strip);
}

TEST_F(FaceTest, AnOverlongMessageScrollsAcrossTheDisplay) {
    const auto shown = [this] { return face().cDsp()->picture().toImage(); };
    const auto window = [this](int offset) {
        return QPixmap::fromImage(
                   FaceRenderer(resources).displayWindow(face().pDisplay(), offset, QSize(360, 40)))
            .toImage();
    };
    t->calc.DispReg = Cell::text(QStringLiteral("A MESSAGE TOO LONG FOR IT"));
    t->setFlag(Flags::Message, true);
    Calculator::Display(*t);
    const int overhang = Calculator::DisplayOverhang(*t);
    ASSERT_GT(overhang, 0);
    EXPECT_EQ(overhang, face().pDisplay().width() - face().cDsp()->width());
    EXPECT_EQ(shown(), window(0));  // from its left end first
    t.clock->advance(200 + 100 * 3);
    EXPECT_TRUE(t->flag(Flags::Scrolling));
    EXPECT_EQ(shown(), window(t->sim.ScrollView));
    EXPECT_GT(t->sim.ScrollView, 0);
    t.clock->advance(100 * (overhang / 4 + 2));
    EXPECT_FALSE(t->flag(Flags::Scrolling));
    EXPECT_EQ(shown(), window(overhang));  // and it rests on its right end
}

// A screen reader, or a test driving the application from outside, finds the
// keys as buttons named by their functions, presses them through the press
// action and reads the display and the annunciators. A press through the tree
// is released as a typed key is, 100 ms later.
TEST_F(FaceTest, KeysPressAndTheDisplayReadsThroughAccessibility) {
    const auto keyNamed = [&](const QString& name) -> QAccessibleInterface* {
        for (int i = 0; i < KeyTable::kCount; ++i) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&key(i));
            if (a && a->text(QAccessible::Name) == name) return a;
        }
        return nullptr;
    };
    for (const char* name : {"1", "2", "ENTER ↑", "+", "SIN", "CHS", "EEX", "←", "USER", "ON"}) {
        QAccessibleInterface* a = keyNamed(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->role(), QAccessible::Button) << name;
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    for (const char* name : {"1", "ENTER ↑", "2", "+"})
        keyNamed(QString::fromUtf8(name))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    t.clock->advance(100);
    EXPECT_EQ(x(*t), 3.0);
    EXPECT_EQ(clicks().count("Sound1"), 4);
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(face().cDsp());
    EXPECT_EQ(display->role(), QAccessible::StaticText);
    EXPECT_EQ(display->text(QAccessible::Name), Calculator::DisplayText(*t).trimmed());
    EXPECT_EQ(display->text(QAccessible::Name), "3.0000");

    keyNamed("USER")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    t.clock->advance(100);
    QAccessibleInterface* user = QAccessible::queryAccessibleInterface(face().cDM(0));
    EXPECT_EQ(user->text(QAccessible::Name), "USER");
    EXPECT_FALSE(user->state().invisible);
}

// SST pressed through the tree shows the line it executes until its release,
// as a typed SST does, and a screen reader told of the display's change reads
// the line; the release shows the line's result.
TEST_F(FaceTest, SSTThroughTheTreeShowsTheLineItExecutes) {
    addCurrentProgram(*t, {"LBL 01", "42", "SQRT"}, 1);
    AccessibleEvents heard;
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(face().cDsp());
    QAccessibleInterface* sst = QAccessible::queryAccessibleInterface(&key(13));
    ASSERT_EQ(sst->text(QAccessible::Name), "SST");
    sst->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(heard.about(face().cDsp(), QAccessible::NameChanged).empty());
    EXPECT_EQ(display->text(QAccessible::Name), "01 42");
    EXPECT_TRUE(key(13).isDown());
    heard.clear();
    t.clock->advance(100);
    EXPECT_FALSE(heard.about(face().cDsp(), QAccessible::NameChanged).empty());
    EXPECT_EQ(display->text(QAccessible::Name), "42.0000");
    EXPECT_FALSE(key(13).isDown());
    EXPECT_EQ(t->calc.currLine, 2);
}

// A blank display (ALPHA mode on an empty register) is named "empty", for a
// screen reader says nothing of an empty name; the face, which has the
// keyboard, reads so too, and the first letter typed replaces it.
TEST_F(FaceTest, AnEmptyAlphaDisplayReadsAsEmpty) {
    t->calc.AlphaReg.clear();
    press(*t, {Key::Alpha});
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(face().cDsp());
    EXPECT_EQ(display->text(QAccessible::Name), "empty");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&face())->text(QAccessible::Name), "empty");
    press(*t, {11});  // the key of A
    EXPECT_EQ(display->text(QAccessible::Name), "A_");
}

// A key reads as what a press does now, as the face draws it: a USER
// assignment or an overlay's label, the strip over it while SHIFT is on, the
// letter it types in ALPHA mode, a prompt's overlay, the digit a one-digit
// prompt takes from it; the description gives both halves of the key, alike
// with SHIFT on or off. A key whose press does nothing now (refused by the
// prompt, the calculator off, a program running) says so.
TEST_F(FaceTest, AKeyIsNamedByWhatAPressDoesNow) {
    constexpr int sigmaPlus = 0, tenth = 9, sto = 11, chs = 14, dot = 31, rs = 32;
    const struct {
        const char* step;
        std::function<void()> act;
        int key;
        const char* name;
        const char* description;
    } steps[] = {
        {"at rest", [] {}, sto, "STO", "Unshifted: STO, Shift: LBL"},
        {"SIN assigned to STO, USER on",
         [&] {
             press(*t, {Key::Shift, Key::Xeq, Key::Alpha, Key::D8, 24, Key::Enter, Key::Alpha,
                        Key::Sto, Key::User});
         },
         sto, "SIN", "Unshifted: SIN, Shift: LBL"},
        {"SHIFT on", [&] { press(*t, {Key::Shift}); }, sto, "LBL", "Unshifted: SIN, Shift: LBL"},
        {"SHIFT off", [&] { press(*t, {Key::Shift}); }, sto, "SIN", "Unshifted: SIN, Shift: LBL"},
        {"an overlay's label",
         [&] {
             (*t->sim.USERASN)[sigmaPlus] =
                 QStringLiteral("AREA") + QChar(0) + QStringLiteral("Area") + QChar(0) + QChar(0);
             face().keysChanged();
         },
         sigmaPlus, "Area", "Unshifted: Area (runs AREA), Shift: Σ−"},
        {"ALPHA on", [&] { press(*t, {Key::Alpha}); }, sto, "L", "Unshifted: L, Shift: ASTO"},
        {"ALPHA and SHIFT", [&] { press(*t, {Key::Shift}); }, sigmaPlus, "a",
         "Unshifted: A, Shift: a"},
        {"the STO prompt, a register key",
         [&] {
             press(*t, {Key::Shift, Key::Alpha, Key::User, Key::Sto});
         },
         sigmaPlus, "01", ""},
        {"the STO prompt, a blank key", [] {}, chs, "CHS, inactive", "Not used in this prompt"},
        {"the STO prompt, the point", [] {}, dot, "Stack", ""},
        {"the STO prompt, a mode key", [] {}, KeyTable::kPrgm, "PRGM, inactive",
         "Not used in this prompt"},
        {"STO 1_, a register key", [&] { press(*t, {Key::D1}); }, sigmaPlus, "01, inactive",
         "Not used in this prompt"},
        {"STO 1_, a digit", [] {}, KeyTable::indexOfCode(Key::D2), "2", ""},
        {"the FIX prompt, the key marked 10",
         [&] {
             press(*t, {Key::Back, Key::Back, Key::Shift, Key::D1});
         },
         tenth, "0", "Marked 10"},
        {"the FIX prompt, the key marked 01", [] {}, sigmaPlus, "1", "Marked 01"},
        {"the FIX prompt, SHIFT as IND", [] {}, KeyTable::kShift, "IND", ""},
        {"switched off",
         [&] {
             press(*t, {Key::Back, Key::On});
         },
         sto, "STO, inactive", "Does nothing while the calculator is off"},
        {"switched off, ON", [] {}, KeyTable::kPower, "ON",
         "Switches the calculator on or off; stops a running program"},
        {"a program running",
         [&] {
             press(*t, {Key::On});
             addCurrentProgram(*t, {"LBL 01", "GTO 01"}, 0);
             press(*t, {Key::RunStop});
             t.clock->advance(50);
         },
         sto, "STO, inactive", "Does nothing while a program runs"},
        {"a program running, R/S", [] {}, rs, "R/S", "Unshifted: R/S, Shift: VIEW"},
        {"the program stopped",
         [&] {
             press(*t, {Key::RunStop});
             t.clock->advance(50);
         },
         sto, "STO", "Unshifted: STO, Shift: LBL"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&key(step.key));
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(step.name));
        EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(step.description));
    }
}

// A screen reader is told of every key whose name changes, and of no other:
// SHIFT changes names only, with one event for each key that changed; the
// states where a press does nothing (a prompt's refusal, the calculator off, a
// program running) are told as they come.
TEST_F(FaceTest, AKeyWhoseNameChangesTellsScreenReaders) {
    AccessibleEvents heard;
    std::array<QString, KeyTable::kCount> before;
    const auto names = [&] {
        std::array<QString, KeyTable::kCount> now;
        for (int i = 0; i < KeyTable::kCount; ++i)
            now[size_t(i)] =
                QAccessible::queryAccessibleInterface(&key(i))->text(QAccessible::Name);
        return now;
    };
    const auto told = [&](int i, QAccessible::Event type) {
        return heard.about(&key(i), type).size();
    };
    before = names();
    heard.clear();
    press(*t, {Key::Shift});
    const std::array<QString, KeyTable::kCount> shifted = names();
    int changed = 0;
    for (int i = 0; i < KeyTable::kCount; ++i) {
        SCOPED_TRACE(i);
        const bool differs = shifted[size_t(i)] != before[size_t(i)];
        changed += differs;
        EXPECT_EQ(told(i, QAccessible::NameChanged), differs ? 1u : 0u);
        EXPECT_EQ(told(i, QAccessible::DescriptionChanged), 0u);
    }
    EXPECT_EQ(changed, KeyTable::kAssignable);  // every key with a strip
    // Nothing else's name is told: not the strips', nor the annunciators'.
    const auto namesTold = std::count_if(heard.all().begin(), heard.all().end(), [](const auto& e) {
        return e.type == QAccessible::NameChanged || e.type == QAccessible::DescriptionChanged;
    });
    EXPECT_EQ(namesTold, changed);
    constexpr int sto = 11;
    EXPECT_EQ(shifted[sto], "LBL");
    EXPECT_EQ(face().FF(sto)->accessibleName(), "LBL");
    heard.clear();
    face().keysChanged();
    EXPECT_TRUE(heard.about(&key(sto), QAccessible::NameChanged).empty());

    // Each state where a press does nothing is told at once.
    const struct {
        const char* step;
        std::function<void()> act;
        int key;
        const char* name;
    } states[] = {
        {"STO 1_",
         [&] {
             press(*t, {Key::Shift, Key::Sto, Key::D1});
         },
         0, "01, inactive"},
        {"the FIX prompt",
         [&] {
             press(*t, {Key::Back, Key::Back, Key::Shift, Key::D1});
         },
         9, "0"},
        {"switched off",
         [&] {
             press(*t, {Key::Back, Key::On});
         },
         sto, "STO, inactive"},
        {"switched on", [&] { press(*t, {Key::On}); }, sto, "STO"},
        {"a program running",
         [&] {
             addCurrentProgram(*t, {"LBL 01", "GTO 01"}, 0);
             press(*t, {Key::RunStop});
             t.clock->advance(50);
         },
         sto, "STO, inactive"},
        {"the run stopped", [&] { press(*t, {Key::RunStop}); }, sto, "STO"},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.step);
        heard.clear();
        state.act();
        EXPECT_GE(told(state.key, QAccessible::NameChanged), 1u);
        EXPECT_EQ(key(state.key).accessibleName(), QString::fromUtf8(state.name));
    }
}

// The face, which has the keyboard, reads as the display: a screen reader
// reading the focus after a typed key (or a dialog, which gives the keyboard
// back to the face) hears what the display shows, and is told of each change.
TEST_F(FaceTest, TheFocusReadsAsTheDisplay) {
    General::DefaultKeyboard(*t);
    AccessibleEvents heard;
    ASSERT_EQ(hosts.WApp()->focusWidget(), &face());
    QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(&face());
    EXPECT_EQ(focus->role(), QAccessible::Grouping);
    EXPECT_EQ(focus->text(QAccessible::Name), "0.0000");
    EXPECT_FALSE(focus->text(QAccessible::Description).isEmpty());
    QTest::keyClick(&face(), '7');
    EXPECT_EQ(heard.about(&face(), QAccessible::NameChanged).size(), 1u);
    EXPECT_EQ(focus->text(QAccessible::Name), "7_");
    t.clock->advance(100);
    press(*t, {Key::On});
    EXPECT_EQ(focus->text(QAccessible::Name), "Calculator OFF");
}

// Switched off, the face shows nothing in its display, and a screen reader
// reads no text there, only that the calculator is off; switched on, the
// value again.
TEST_F(FaceTest, TheDisplayOfACalculatorSwitchedOffReadsNothing) {
    press(*t, {Key::D4, Key::D2, Key::Enter});
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(face().cDsp());
    EXPECT_EQ(display->text(QAccessible::Name), "42.0000");
    press(*t, {Key::On});
    ASSERT_TRUE(t->sim.bOFF);
    EXPECT_EQ(display->text(QAccessible::Name), "Calculator OFF");
    ASSERT_NE(display->textInterface(), nullptr);
    EXPECT_EQ(display->textInterface()->characterCount(), 0);
    press(*t, {Key::On});
    EXPECT_EQ(display->text(QAccessible::Name), "42.0000");
}

bool holdsControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The display's text as a screen reader has it; its name is that text without
// the blanks.
QString readDisplay(CalculatorFace& face) {
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(face.cDsp());
    const QAccessibleTextInterface* text = display->textInterface();
    if (!text) return "no text";
    const QString line = text->text(0, text->characterCount());
    EXPECT_EQ(display->text(QAccessible::Name), line.trimmed());
    return line;
}

// What a screen reader following the display hears over ms on the manual
// clock: its text each time it changed (the display tells every change, once),
// read after every 10 ms tick.
QStringList heardOver(FaceTest& test, qint64 ms) {
    QStringList heard;
    QString last = readDisplay(test.face());
    for (qint64 t = 0; t < ms; t += 10) {
        test.t.clock->advance(10);
        const QString now = readDisplay(test.face());
        if (now != last) heard << now;
        last = now;
    }
    return heard;
}

// A screen reader following the display keeps one object, which reads
// "running" once while a program runs (never the indicator moving on every
// tick) and the line shown when the run stops.
TEST_F(FaceTest, ARunReadsAsOneWordToScreenReaders) {
    const auto id = [this] {
        return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(face().cDsp()));
    };
    const QAccessible::Id first = id();
    addCurrentProgram(*t, {"LBL 01", "1", "ST+ 01", "GTO 01"}, 0);
    press(*t, {Key::RunStop});
    const QStringList heard = heardOver(*this, 5000);
    ASSERT_TRUE(t->sim.bRun);
    EXPECT_EQ(readDisplay(face()), "running");
    EXPECT_EQ(heard, QStringList{"running"}) << heard.size() << " changes in 5 s";

    press(*t, {Key::RunStop});
    t.clock->advance(100);
    ASSERT_FALSE(t->sim.bRun);
    EXPECT_EQ(readDisplay(face()), Calculator::DisplayText(*t));
    EXPECT_EQ(id(), first);

    // The other canvases are named pictures, without text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(face().cDM(0))->textInterface(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(face().FF(0))->textInterface(), nullptr);
}

// A run tells what it shows on the way (a pause, a message, the error that
// stops it) and only that; the calculator's own codes read as their
// characters.
TEST_F(FaceTest, ARunsPauseMessageAndErrorReadAsTheirTexts) {
    const QString alpha = QString("X") + QChar(29) + "0" + QChar(126) + QChar(12) + QChar(13);
    addCurrentProgram(*t, {"LBL 01", "12", "PSE", "\"" + alpha + "\"", "AVIEW", "0", "1/X"}, 0);
    press(*t, {Key::RunStop});
    QStringList heard = heardOver(*this, 5000);
    ASSERT_FALSE(t->sim.bRun);
    for (QString& text : heard)
        text = text.trimmed();
    EXPECT_EQ(heard, (QStringList{"running", "12.0000", "running", "X≠0∑µ∆", "DATA ERROR"}));
    for (const QString& text : heard)
        EXPECT_FALSE(holdsControlCharacter(text)) << text.toStdString();
}
