#pragma once

#include <QPixmap>
#include <QWidget>

// One calculator key on the face: it shows one of its two prepared pictures,
// at rest or held down, and reports its own index when a press claims it and
// when that press ends, or, for a press and release in one (assistive
// technology's press action), once. A contextual click is declined, so that
// it reaches the host window's contextual menu; the release of a claimed press
// is reported wherever the pointer is by then.
class Teclas : public QWidget {
    Q_OBJECT

  public:
    Teclas(int index, QWidget* parent);

    int index() const { return index_; }
    // The calculator's row-and-column key code.
    int KeyCode() const;

    void setPictures(QPixmap up, QPixmap down);
    const QPixmap& ImageUP() const { return up_; }
    const QPixmap& ImageDown() const { return down_; }

    // A whole press and release in one (assistive technology's press
    // action): reported as tapped, for the face to show the press a while.
    void click();

    // Which of the two pictures is shown.
    void setDown(bool down);
    bool isDown() const { return down_shown_; }

  signals:
    void mouseDown(int index);
    void mouseUp(int index);
    void tapped(int index);
    void mouseEnter(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

  private:
    int index_;
    QPixmap up_;
    QPixmap down_;
    bool down_shown_ = false;
    Qt::MouseButton claimed_ = Qt::NoButton;
};
