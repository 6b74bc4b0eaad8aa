#pragma once

#include <QPixmap>
#include <QWidget>

// A plain canvas of the face that shows one picture from its top-left corner
// at the picture's own size: a label strip, the display or an annunciator. It
// takes no mouse press, so a press on it reaches the host window (which drags
// itself by its body).
class FaceCanvas : public QWidget {
  public:
    FaceCanvas(const QString& name, int index, QWidget* parent);

    int index() const { return index_; }
    void setPicture(QPixmap picture);
    const QPixmap& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int index_;
    QPixmap picture_;
};
