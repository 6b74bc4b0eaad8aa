#pragma once

#include "controls/ElidedField.h"

// The memory viewer's ALPHA field: it shows the ALPHA register and is
// clicked, not typed into. A press takes no caret and sends mouseDown; its
// release sends mouseUp, on which the viewer acts. Return or Space while it
// has the focus, and assistive technology's press action, are a press and a
// release: to a screen reader the field is a read-only text that can be
// pressed. A register longer than the field ends in "…" and shows whole in
// the tooltip.
class AlphaField : public ElidedField {
    Q_OBJECT

  public:
    explicit AlphaField(QWidget* parent = nullptr);

    // A press and a release.
    void click();

  signals:
    void mouseDown();
    void mouseUp();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool pressed_ = false;
};
