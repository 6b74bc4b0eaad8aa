#pragma once

#include <QLineEdit>

// A read-only field whose text, wider than the field, ends in "…" where a
// plain one scrolls and cuts it unseen. The field keeps its whole text: it is
// the field's text (what assistive technology reads), and the tooltip shows
// it while the field cuts it, then the help (the tooltip set on the field).
class ElidedField : public QLineEdit {
    Q_OBJECT

  public:
    explicit ElidedField(QWidget* parent = nullptr);

    // Whether text stands whole in the field in the given font, as the line
    // edit measures it: the text, the overhang of the font's outer glyphs and
    // the caret's pixel.
    bool fits(const QString& text, const QFont& font) const;

    // The text as the field shows it: whole, or elided at its end.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }
    // What the tooltip shows: while the text is cut, the whole text and then
    // the help; otherwise the help alone.
    QString shownToolTip() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the line edit draws its line of text.
    QRect lineRect() const;
};
