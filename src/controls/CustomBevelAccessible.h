#pragma once

#include <QAccessibleWidget>

class CustomBevel;

// The editor's command button as assistive technology sees it, as Qt's own
// push button reads (its caption without the mnemonic's ampersand, a button
// that pops up rows, a check box when it toggles), with one difference: the
// press that shows its rows is refused while a question stands over its
// window, as a click is. Qt's own would open the rows there, in an event
// loop of their own under the question, inside the handler that waits for
// it. A plain press and a toggle go on to the window's gate
// (CommandGate), which refuses their command.
class CustomBevelAccessible : public QAccessibleWidget {
  public:
    explicit CustomBevelAccessible(CustomBevel* bevel);

    // Makes Qt's accessibility use this class for every such button.
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

  private:
    CustomBevel* bevel() const;
};
