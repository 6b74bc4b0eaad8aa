#pragma once

#include <QTabWidget>

#include <array>

// The editor's tab panel: the platform's tab widget, whose pages hold controls
// placed in the panel's own coordinates. A page is a layer over the whole
// panel, under the tabs, shown while its tab is current; so a control stands
// where the layout table puts it, whatever room the tabs and the frame take
// on the platform.
//
// Only the layers change with the tab: the tab widget's own pages stay empty.
// currentChanged is the panel's change event; it is also sent when code sets
// the current page, and never when the page does not change.
//
// A tab clicked or pressed takes the keyboard, and the keyboard in a page
// that goes goes to the tabs. Ctrl+Tab and Ctrl+Shift+Tab move between the
// controls, as everywhere in the editor, and change no page.
class EditorTabPanel : public QTabWidget {
  public:
    explicit EditorTabPanel(const QStringList& pages, QWidget* parent = nullptr);

    int pageCount() const { return int(layers_.size()); }
    // The layer of page i (0..2), or null.
    QWidget* layer(int page) const;
    // Places the panel, its layers with it.
    void place(const QRect& geometry);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fitLayers();
    // Shows the current page's layer, hides the others.
    void showLayer();

    std::array<QWidget*, 3> layers_{};
};
