#include "controls/CustomBevel.h"

#include "controls/BevelLabels.h"
#include "controls/CustomBevelAccessible.h"
#include "controls/MenuAccessibility.h"
#include "face/FaceResources.h"

#include <QMenu>

CustomBevel::CustomBevel(FaceResources& resources, const QString& caption, const QString& Labels,
                         QWidget* parent)
    : QPushButton(caption, parent), labels_(Labels) {
    CustomBevelAccessible::install();
    setCursor(resources.HandCursor());
    for (const BevelLabels::Row& row : BevelLabels::rows(labels_)) {
        if (row.separator)
            AddSeparator();
        else
            AddRow(row.text);
    }
}

QMenu* CustomBevel::rows() {
    if (!menu()) {
        auto* m = new QMenu(this);
        MenuAccessibility::focusFirstItem(*m);
        // A screen reader names the rows by their button, whose caption the
        // rows do not show: "Add Line", or the button's own accessible name
        // where its caption alone is not enough ("Add Program to Module").
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            m->setAccessibleName(accessibleName().isEmpty() ? text() : accessibleName());
        });
        connect(m, &QMenu::triggered, this, [this, m](QAction* chosen) {
            // A click or a key closes the rows before the row acts; a screen
            // reader's press acts with the rows still open, where they would
            // keep the keyboard (the next Enter would choose again). Closed
            // first, they are gone before what the row opens.
            if (m->isVisible()) m->hide();
            menuValue_ = int(m->actions().indexOf(chosen));
            emit rowChosen(menuValue_);
        });
        setMenu(m);
    }
    return menu();
}

void CustomBevel::AddRow(const QString& text) {
    rows()->addAction(text);
}

void CustomBevel::AddSeparator() {
    rows()->addSeparator();
}

void CustomBevel::DeleteAllRows() {
    if (QMenu* m = menu()) {
        setMenu(nullptr);
        m->deleteLater();
    }
}

int CustomBevel::RowCount() const {
    return menu() ? int(menu()->actions().size()) : 0;
}

QString CustomBevel::RowText(int row) const {
    return row >= 0 && row < RowCount() ? menu()->actions().at(row)->text() : QString();
}

bool CustomBevel::RowIsSeparator(int row) const {
    return row >= 0 && row < RowCount() && menu()->actions().at(row)->isSeparator();
}
