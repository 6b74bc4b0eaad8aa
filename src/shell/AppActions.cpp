#include "shell/AppActions.h"

#include "shell/App.h"
#include "shell/MenuRules.h"

#include <QAction>
#include <QKeySequence>

namespace {

struct Command {
    const char* name;
    const char* caption;
    // Written with Ctrl, which Qt maps to the Command key on a Mac.
    const char* shortcut;
    QAction::MenuRole role;
    bool (App::*handler)();
};

const Command kCommands[] = {
    {"MFileQuit", "Quit", "Ctrl+Q", QAction::QuitRole, &App::_MFileQuit_Action},

    {"MViewSmall", "Smallest Size", "Ctrl+1", QAction::NoRole, &App::_MViewSmall_Action},
    {"MViewNormal", "Normal Size", "Ctrl+2", QAction::NoRole, &App::_MViewNormal_Action},
    {"MViewFull", "Full Size", "Ctrl+3", QAction::NoRole, &App::_MViewFull_Action},
    {"MViewIncrease", "Increase Size (+5%)", "Ctrl+I", QAction::NoRole,
     &App::_MViewIncrease_Action},
    {"MViewDecrease", "Decrease Size (-5%)", "Ctrl+D", QAction::NoRole,
     &App::_MViewDecrease_Action},
    {"MViewShowKey", "Show Keyboard Equivalences", "", QAction::NoRole, &App::_MViewShowKey_Action},
    {"MViewLayOut", "Horizontal Layout", "Ctrl+L", QAction::NoRole, &App::_MViewLayOut_Action},
    {"MViewDefault", "Normal Window Mode", "", QAction::NoRole, &App::_MViewDefault_Action},
    {"MViewFloating", "Global Floating Window Mode", "Ctrl+W", QAction::NoRole,
     &App::_MViewFloating_Action},
    {"MViewFrame", "No Frame Window Mode", "Ctrl+M", QAction::NoRole, &App::_MViewFrame_Action},
    {"MViewPrinter", "Show Paper Tape", "Ctrl+T", QAction::NoRole, &App::_MViewPrinter_Action},
};

}  // namespace

AppActions::AppActions(App& app) {
    for (const Command& c : kCommands) {
        auto* a = new QAction(QString::fromLatin1(c.caption), this);
        a->setObjectName(QString::fromLatin1(c.name));
        if (*c.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        a->setMenuRole(c.role);
        const auto handler = c.handler;
        connect(a, &QAction::triggered, &app, [&app, handler] { (app.*handler)(); });
        actions_.append(a);
    }
}

AppActions::~AppActions() = default;

QAction* AppActions::action(QStringView name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name) return a;
    return nullptr;
}

void AppActions::EnableMenuItems(const Machine& m, int W) {
    for (QAction* a : actions_) {
        const auto state = MenuRules::host(m, W, a->objectName());
        if (!state) continue;
        a->setEnabled(state->enabled);
        if (state->checked) {
            a->setCheckable(true);
            a->setChecked(*state->checked);
        }
    }
}
