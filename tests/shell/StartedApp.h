#pragma once

#include "core/Machine.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "face/model/FaceScale.h"
#include "shell/App.h"
#include "shell/MBMain.h"
#include "support/FakeServices.h"
#include "support/QtPrint.h"
#include "windows/host/HostManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// The application on fake services, started, with its files recorded (the
// notes of an end from outside go to a folder of the test's own).
struct StartedApp : ::testing::Test {
    FaceResources resources;
    FakeServices f;
    QStringList calls;
    bool prefSaves = true;
    bool tapeSaves = true;
    // What the preferences file on disk lacks once its save failed: all of
    // it unless set.
    std::function<General::PrefLoss(const Machine&, const WorkbenchSettings&)> prefLost;
    QTemporaryDir notesDir;
    std::optional<int> exitCode;
    std::unique_ptr<App> app;

    void SetUp() override { start(f); }
    // A new application on services, started.
    void start(FakeServices& services) {
        app.reset();
        app = std::make_unique<App>(resources, services.take(), files());
        app->exitApplication = [this](int code) { exitCode = code; };
        app->Event_Open();
    }
    Persistence files() {
        Persistence p;
        p.prefLoad = [](Machine&, WorkbenchSettings&) {};
        p.prefSave = [this](Machine&, const WorkbenchSettings&) {
            calls << QStringLiteral("prefSave");
            return prefSaves;
        };
        p.prefLost = [this](const Machine& m, const WorkbenchSettings& w) {
            return prefLost ? prefLost(m, w) : General::PrefLoss::Memory;
        };
        p.tapeSave = [this](Machine&) {
            calls << QStringLiteral("tapeSave");
            return tapeSaves;
        };
        p.endNotes = EndNotes({notesDir.path()});
        return p;
    }
    void TearDown() override {
        // A contextual menu left open goes with its host.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    Machine& m() { return app->machine(); }
    MBMain& bar() { return app->menuBar(); }
    HostWindow* host() { return app->hosts().WApp(); }
    CalculatorFace* face() { return app->hosts().Calc(); }
    QAction* item(MenuId id, int index = -1) {
        QAction* a = bar().item(id, index);
        EXPECT_NE(a, nullptr) << MenuIds::name(id).toStdString() << " " << index;
        return a;
    }
    void choose(MenuId id, int index = -1) { item(id, index)->trigger(); }
    QSize designSize() {
        const FaceScale::Scaler s(m().sim.Scale);
        return m().sim.bLayOut ? QSize(s(820), s(415)) : QSize(s(410), s(750));
    }
    // The face fills the window below the menu bar.
    void expectFitted(const char* what) {
        EXPECT_EQ(face()->size(), designSize()) << what;
        EXPECT_EQ(face()->pos(), QPoint(0, host()->faceTop())) << what;
        EXPECT_EQ(host()->size(), face()->size() + QSize(0, host()->faceTop())) << what;
    }
    void expectFitted(MenuId command) {
        expectFitted(MenuIds::name(command).toLatin1().constData());
    }
    bool said(const QString& text) const {
        for (const auto& s : f.speech->said)
            if (s.first == text) return true;
        return false;
    }

    // An item's name, "-" for a separator.
    static QStringList names(const QList<QAction*>& actions) {
        QStringList list;
        for (const QAction* a : actions)
            list << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return list;
    }
    static QStringList captions(const QList<QAction*>& actions) {
        QStringList list;
        for (const QAction* a : actions)
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    }
};
