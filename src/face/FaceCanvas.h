#pragma once

#include <QPixmap>
#include <QWidget>

#include <optional>

// A plain canvas of the face that shows one picture from its top-left corner
// at the picture's own size: a label strip, the display or an annunciator. It
// takes no mouse press, so a press on it reaches the host window (which drags
// itself by its body).
//
// The display's canvas also holds the line it shows as text, which assistive
// technology reads through the canvas's one accessible object, told of every
// change; the other canvases show pictures only, and hold no text.
class FaceCanvas : public QWidget {
  public:
    FaceCanvas(const QString& name, int index, QWidget* parent);

    int index() const { return index_; }
    void setPicture(QPixmap picture);
    const QPixmap& picture() const { return picture_; }
    void setText(const QString& text);
    // No value for a canvas that shows no text.
    const std::optional<QString>& text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int index_;
    QPixmap picture_;
    std::optional<QString> text_;
};
