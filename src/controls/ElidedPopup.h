#pragma once

#include <QComboBox>

class QStyleOptionComboBox;

// A pop-up menu whose box shows the chosen row cut to its width with an
// ellipsis, where a plain one clips the text mid-letter. The row keeps its
// whole text: it is the box's current text (what assistive technology reads),
// the tooltip shows it while the box cuts it, and the drop-down list, which
// the style makes as wide as its widest row, shows it whole. Assistive
// technology reads it by its accessible name, with the row as its value and
// text (ElidedPopupAccessible).
class ElidedPopup : public QComboBox {
    Q_OBJECT

  public:
    explicit ElidedPopup(QWidget* parent = nullptr);

    // The chosen row's text as the box shows it: whole, or elided at its end.
    QString shownText() const;
    bool isElided() const { return shownText() != currentText(); }
    // What the tooltip shows: while the text is cut, the whole text and then
    // the help (the tooltip set on the box); otherwise the help alone.
    QString shownToolTip() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QString elided(const QStyleOptionComboBox& option) const;

    // The chosen row's text as readers were last told it.
    QString told_;
};
