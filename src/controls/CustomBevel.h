#pragma once

#include <QPushButton>

class FaceResources;
class QMenu;

// The editor window's command button: a push button whose pop-up rows can be
// given as one text, Labels (see BevelLabels), and which shows the hand
// cursor while the mouse is over it.
//
// The rows are built once, when the button is made; changing them later goes
// through the row operations. Separators count as rows, so the chosen row's
// index is the index of its line in Labels. A button without rows is a plain
// button (clicked()); with rows, pressing it shows them and choosing one
// sends rowChosen.
class CustomBevel : public QPushButton {
    Q_OBJECT

  public:
    CustomBevel(FaceResources& resources, const QString& caption, const QString& Labels = {},
                QWidget* parent = nullptr);

    const QString& Labels() const { return labels_; }

    void AddRow(const QString& text);
    void AddSeparator();
    void DeleteAllRows();
    int RowCount() const;
    QString RowText(int row) const;
    bool RowIsSeparator(int row) const;

    // The last chosen row, -1 for none; a host resets it to -1.
    int MenuValue() const { return menuValue_; }
    void setMenuValue(int row) { menuValue_ = row; }

  signals:
    void rowChosen(int row);

  private:
    QMenu* rows();

    QString labels_;
    int menuValue_ = -1;
};
