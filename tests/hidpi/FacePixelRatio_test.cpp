#include "controls/ExpandLB.h"
#include "controls/SingleWindow.h"
#include "core/Flags.h"
#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "face/CalculatorFace.h"
#include "face/FaceCanvas.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "keyequiv/Wkeys.h"
#include "keyequiv/WkeysKey.h"
#include "printer/cTape.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"
#include "windows/host/HostWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QScreen* screenNamed(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

struct FacePixelRatio : ::testing::Test {
    FaceResources resources;
    TestMachine t;
    HostManager hosts{*t, t.settings, resources, [] { return false; }};

    // Opens the host with its corner inside the named screen.
    void openOn(const char* name) {
        QScreen* screen = screenNamed(name);
        ASSERT_NE(screen, nullptr) << name;
        const QPoint corner = screen->geometry().topLeft() + QPoint(40, 60);
        t.settings.WCoord[0] = corner.x();
        t.settings.WCoord[1] = corner.y();
        hosts.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hosts.WApp()));
    }

    // Every picture of the face and its backdrop: the ratio set on it, and as
    // many pixels as its widget shows times that ratio.
    void expectPicturesAt(qreal dpr, const char* where) {
        CalculatorFace* face = hosts.Calc();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->devicePixelRatioF(), dpr) << where;
        auto expectShown = [&](const QPixmap& picture, QSize shown, const QString& what) {
            EXPECT_EQ(picture.devicePixelRatio(), dpr) << qPrintable(what) << " " << where;
            EXPECT_EQ(picture.size(), shown * dpr) << qPrintable(what) << " " << where;
        };
        for (int i = 0; i < KeyTable::kCount; ++i)
            expectShown(face->Bu(i)->ImageUP(), face->Bu(i)->size(),
                        QStringLiteral("key %1").arg(i));
        for (int i = 0; i < KeyTable::kAssignable; ++i)
            expectShown(face->FF(i)->picture(), face->FF(i)->size(),
                        QStringLiteral("strip %1").arg(i));
        expectShown(face->cDsp()->picture(), face->cDsp()->size(), QStringLiteral("display"));
        expectShown(hosts.WApp()->backdrop(), face->size(), QStringLiteral("backdrop"));
        if (!t->flag(Flags::Printer)) return;
        for (int i = 0; i < 4; ++i) {
            const TapeButton* button = face->cPaperTape()->buTape(i);
            EXPECT_EQ(button->picture().devicePixelRatio(), dpr) << "tape button " << i << where;
            EXPECT_EQ(button->picture().size(), button->size() * dpr)
                << "tape button " << i << where;
        }
    }
};

}  // namespace

// On a double-density screen the face is drawn at twice its pixels, so that it
// is as sharp as the text around it; moved to an ordinary screen, it is drawn
// again at once, no picture larger than it is shown.
TEST_F(FacePixelRatio, TheFaceIsDrawnForItsScreensPixelRatio) {
    openOn("Large");
    expectPicturesAt(2, "on the double-density screen");

    hosts.WApp()->move(screenNamed("Laptop")->geometry().topLeft() + QPoint(40, 60));
    QCoreApplication::processEvents();
    expectPicturesAt(1, "moved to the ordinary screen");

    hosts.WApp()->move(screenNamed("Large")->geometry().topLeft() + QPoint(40, 60));
    QCoreApplication::processEvents();
    expectPicturesAt(2, "moved back");
}

// The paper tape's buttons beside the face are drawn at its pixel ratio too.
TEST_F(FacePixelRatio, TheTapeButtonsAreDrawnForTheirScreensPixelRatio) {
    t->setFlag(Flags::Printer, true);
    openOn("Large");
    expectPicturesAt(2, "on the double-density screen");

    hosts.WApp()->move(screenNamed("Laptop")->geometry().topLeft() + QPoint(40, 60));
    QCoreApplication::processEvents();
    expectPicturesAt(1, "moved to the ordinary screen");
}

// The keyboard equivalences window shows the face's keys as sharp as the face.
TEST_F(FacePixelRatio, TheEquivalenceWindowsKeysAreDrawnForTheirScreensPixelRatio) {
    General::DefaultKeyboard(*t);
    QPointer<Wkeys> open;
    std::unique_ptr<Wkeys> w(SingleWindow::instance(open, *t, resources));
    auto expectKeysAt = [&](qreal dpr, const char* where) {
        for (int i = 0; i < KeyTable::kCount; ++i) {
            const WkeysKey* key = w->k(i);
            for (const QPixmap* picture : {&key->ImageUP(), &key->ImageDown()}) {
                EXPECT_EQ(picture->devicePixelRatio(), dpr) << "key " << i << " " << where;
                EXPECT_EQ(picture->size(), key->size() * dpr) << "key " << i << " " << where;
            }
        }
    };
    w->move(screenNamed("Large")->geometry().topLeft() + QPoint(40, 60));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    expectKeysAt(2, "on the double-density screen");

    w->move(screenNamed("Laptop")->geometry().topLeft() + QPoint(40, 60));
    QCoreApplication::processEvents();
    expectKeysAt(1, "moved to the ordinary screen");
}

// The editor's Overlays page shows the keys' labels in its lists' first
// column as sharp as the face: drawn at the screen's pixel ratio, and drawn
// again when the window moves to a screen of another ratio.
TEST_F(FacePixelRatio, TheOverlayListsKeyLabelsAreDrawnForTheirScreensPixelRatio) {
    QPointer<WEditors> open;
    std::unique_ptr<WEditors> w(SingleWindow::instance(open, *t, t.settings, resources));
    w->setCurrPage(1);
    w->TabPanel1()->setCurrentIndex(1);
    auto expectLabelsAt = [&](qreal dpr, const char* where) {
        for (int list : {0, 1}) {
            ExpandLB* lb = w->lbASN(list);
            ASSERT_EQ(lb->devicePixelRatioF(), dpr) << where;
            const QImage five = list == 0 ? lb->GetTopKeyPic(5) : lb->GetShiftKeyPic(5);
            EXPECT_EQ(five.devicePixelRatio(), dpr) << "list " << list << " " << where;
            EXPECT_EQ(five.size(), QSize(50, 15) * dpr) << "list " << list << " " << where;
            // What the list paints is that picture, pixel for pixel.
            const QImage shown = lb->viewport()->grab().toImage();
            ASSERT_EQ(shown.devicePixelRatio(), dpr) << where;
            const QPoint corner = lb->cellRect(5, 0).topLeft() * dpr;
            int compared = 0;
            for (int y = 0; y < five.height(); ++y)
                for (int x = 0; x < five.width(); ++x)
                    if (qAlpha(five.pixel(x, y)) == 255) {
                        ++compared;
                        ASSERT_EQ(shown.pixel(corner + QPoint(x, y)), five.pixel(x, y))
                            << "list " << list << " at " << x << "," << y << " " << where;
                    }
            EXPECT_GT(compared, 0) << "list " << list << " " << where;
        }
    };
    // It opens centred over the main screen (the ordinary one), and is
    // moved.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->move(screenNamed("Large")->geometry().topLeft() + QPoint(40, 60));
    QCoreApplication::processEvents();
    expectLabelsAt(2, "on the double-density screen");

    w->move(screenNamed("Laptop")->geometry().topLeft() + QPoint(40, 60));
    QCoreApplication::processEvents();
    expectLabelsAt(1, "moved to the ordinary screen");
}
