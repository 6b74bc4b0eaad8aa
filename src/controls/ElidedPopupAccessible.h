#pragma once

#include "controls/ReadOnlyTextInterface.h"

#include <QAccessibleWidget>

class ElidedPopup;

// A pop-up as assistive technology sees it: a combo box named by what it is
// for (its accessible name, "Select Overlay"), whose value and read-only text
// are its chosen row whole, with the drop-down list as its one child and
// actions that open and close the list. Qt's own combo box on this desktop is
// named by its chosen row instead, so that a reader never hears what the
// pop-up is for; one without an accessible name still is named so.
class ElidedPopupAccessible : public QAccessibleWidget, public ReadOnlyTextInterface {
  public:
    explicit ElidedPopupAccessible(ElidedPopup* popup);

    // Makes Qt's accessibility use this class for every such pop-up.
    static void install();
    // Tells readers that the chosen row's text went from before to now.
    static void choiceChanged(ElidedPopup* popup, const QString& before, const QString& now);

    using QAccessibleWidget::text;
    using ReadOnlyTextInterface::text;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    // Opens the list, or closes it when open; refused, as a click is, while a
    // modal window stands over the pop-up's.
    void doAction(const QString& name) override;

  protected:
    QString shownText() const override;

  private:
    ElidedPopup* popup() const;
};
