#pragma once

#include <QAbstractButton>
#include <QPixmap>

// One calculator key in the keyboard equivalences window: a picture of the key
// at rest or, while it is the selected key, held down. A press with any mouse
// button selects it and its release redraws the window; it never takes the
// keyboard focus, which stays with the window's capture field. To assistive
// technologies it is a checkable button named after the key, checked while
// selected, whose toggle and press actions select it as a click does.
class WkeysKey : public QAbstractButton {
    Q_OBJECT

  public:
    WkeysKey(int index, QWidget* parent);

    int index() const { return index_; }

    void setPictures(QPixmap up, QPixmap down);
    const QPixmap& ImageUP() const { return up_; }
    const QPixmap& ImageDown() const { return down_; }

    // Shows the pressed picture while the key is the selected one.
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }

  signals:
    void mouseDown(int index);
    void mouseUp(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int index_;
    QPixmap up_;
    QPixmap down_;
    Qt::MouseButton claimed_ = Qt::NoButton;
};
