#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// A ring in the palette's highlight colour just outside a control while the
// keyboard is the control's (it or one of its children has the focus), so
// that the user sees where typing and the Edit menu act. It stands under the
// control among the control's siblings, follows its place and showing, and
// takes neither the pointer nor the keyboard.
//
// A control too small to be seen (a field that only catches keys) may have
// its ring drawn around what its keys act on instead: the area, in the
// parent's coordinates, stands over the siblings there; follow() places the
// ring anew when the area changes.
class FocusRing : public QWidget {
  public:
    static constexpr int kWidth = 2;

    // control must have a parent widget, which the ring shares.
    explicit FocusRing(QWidget* control, std::function<QRect()> area = {});

    // Shown exactly while the control is visible and has the keyboard.
    void follow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointer<QWidget> control_;
    std::function<QRect()> area_;
};
