#pragma once

#include <QLineEdit>

// The keyboard equivalences window's capture field: a tiny edit field that
// holds the keyboard focus and hands every typed key's text on, Tab, Escape,
// Return and shortcut combinations included, instead of inserting it or
// letting the window act on it. It stays empty. F6, which types nothing,
// moves the focus on to the window's buttons, as its description says.
class KeyCapture : public QLineEdit {
    Q_OBJECT

  public:
    explicit KeyCapture(QWidget* parent);

  signals:
    // The text the key delivered; empty for keys that deliver none (arrows,
    // modifiers, function keys).
    void typed(const QString& text);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};
