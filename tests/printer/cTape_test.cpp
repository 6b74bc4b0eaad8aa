#include "printer/cTape.h"

#include "controls/ExpandLB.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "face/FaceResources.h"
#include "face/model/FaceAtlas.h"
#include "printer/model/TapeFile.h"
#include "support/TestMachine.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TapeTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    cTape tape{*t, resources, nullptr};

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

TEST_F(TapeTest, ClearAndLoadReplaceTheRows) {
    t->setFlag(Flags::Speech, true);
    for (int i = 0; i < 10; ++i)
        t->tape.append(QString::number(i), QStringLiteral("***"));
    QTemporaryDir dir;
    const QString file = dir.filePath("three.txt");
    {
        TapeModel three;
        for (int i = 0; i < 3; ++i)
            three.append(QStringLiteral("L%1").arg(i), QStringLiteral("R"));
        ASSERT_TRUE(TapeFile::save(three, file, false));
    }
    // A cancelled chooser changes nothing.
    click(2);
    EXPECT_EQ(t->tape.rowCount(), 10);
    t.dialogs->files = {file};
    click(2);
    ASSERT_EQ(tape.lbTape()->ListCount(), 3);
    EXPECT_EQ(tape.lbTape()->Cell(2, 0), "L2");
    EXPECT_TRUE(t.speech->said.empty());  // the file buttons say nothing

    click(3);
    EXPECT_EQ(tape.lbTape()->ListCount(), 0);
    click(3);
    EXPECT_EQ(tape.lbTape()->ListCount(), 0);
    EXPECT_TRUE(said("Clear Tape"));
}

// Assistive technology sees four push buttons named by what they do, and
// their press action does what a click does.
TEST_F(TapeTest, EachButtonsPressActionDoesWhatAClickDoes) {
    t->setFlag(Flags::Speech, true);
    t->sim.bSound = true;
    t->tape.append(QStringLiteral("ROW"), QString());
    const auto press = [this](int button) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tape.buTape(button));
        EXPECT_NE(a, nullptr);
        if (!a || !a->actionInterface()) return false;
        EXPECT_EQ(a->role(), QAccessible::Button);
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
