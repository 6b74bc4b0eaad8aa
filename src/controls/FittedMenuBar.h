#pragma once

#include <QImage>
#include <QMenuBar>

#include <functional>
#include <optional>

// A window's menu bar that shows all its titles within the window's width
// where they can stand there, instead of hiding the last ones behind the
// overflow button: the narrow calculator window at its normal size has room
// for the seven titles, but not with the style's own spacing.
//
// It measures, for the bar's width, what the titles need: their texts in the
// bar's font plus, for each title, the style's padding around the text and
// its spacing between titles. When that is too wide it first narrows the
// space between the titles, down to half the style's own, and then takes
// the bar's font down in half-point steps, down to four fifths of its size.
// A bar that even so cannot show every title (the smallest face) keeps the
// tightest fit, so that the overflow button hides as few as it can.
//
// The bar keeps the height of its own font whatever size the titles take,
// so that a window does not change height with its width. Where the desktop
// shows menu bars of its own (a global menu), the bar takes no room in the
// window and nothing here applies.
//
// Its titles may be menus that other bars show too: as it goes, it releases
// their accessible objects bound to it (MenuAccessibility).
//
// The keyboard stays on the titles only when Alt pressed and released alone
// took it there. A title's menu closed by Escape gives it back at once to
// the control that had it (the calculator), as a command or a click
// elsewhere does; the bar's own way would leave it on the titles, where the
// next keys typed for the calculator would open menus.
class FittedMenuBar : public QMenuBar {
    Q_OBJECT

  public:
    explicit FittedMenuBar(QWidget* parent = nullptr);
    ~FittedMenuBar() override;

    struct Fit {
        double fontSize = 0;  // points, or pixels for a font sized in pixels
        int padding = 0;      // around each title's text
        int spacing = 0;      // before each title
        bool all = true;      // every title stands within the room
    };
    // The fit for a room of the given width: titlesWidth gives the widths of
    // all titles' texts, added, at a font size; natural is the bar's font
    // size, step the size step; padding and spacing are the style's own for
    // one title.
    static Fit choose(const std::function<int(double)>& titlesWidth, int titles, int room,
                      double natural, double step, int padding, int spacing);

    // The fit in force.
    const Fit& fit() const {
        fitWhenDue();
        return fit_;
    }

    // Until its first paint the bar takes the given height and measures no
    // text, so that the first use of fonts (reading the system's font
    // configuration, the longest step of a start) comes after its window is
    // on screen: a start that knows the height from the last one gives it.
    // At the first paint the bar measures and fits its titles as usual, and
    // asks its window for room anew when its height came out otherwise.
    void holdHeight(int height);
    bool held() const { return held_ > 0; }
    // Told the height the bar measured after a hold.
    std::function<void(int)> measured;

    // A held bar's first paint can show the picture the bar painted at the
    // last start with the same look instead of its titles, so that the
    // window's first frame uses no font at all: the titles are measured and
    // painted on the next turn of the event loop, identical where nothing
    // changed. keptPicture answers the picture kept under a look (see
    // look()), if any; keepPicture is given the bar's picture after it
    // measured its titles, under the look of its first paint.
    std::function<std::optional<QImage>(const QString& look)> keptPicture;
    std::function<void(const QString& look, const QImage& picture)> keepPicture;
    // Everything the bar's picture depends on: its size and pixel ratio,
    // style, font, palette and titles.
    QString look() const;

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

  private:
    class Spacing;

    void fitTitles();
    QFont naturalFont() const;
    // What the smaller font took off the bar's height.
    int lostHeight() const;

    // Ends a hold: the titles measured and fitted.
    void release();
    // Ends a hold whose first paint showed a kept picture: measures, keeps
    // the picture the titles make now where it differs, and repaints.
    void releaseKept();
    // The bar as it paints itself now.
    QImage picture();
    // Titles added to a bar not shown yet are fitted when its size is first
    // asked for, or at its first resize (a held bar: at its release).
    void fitWhenDue() const;

    Spacing* spacing_;
    Fit fit_;
    bool fitting_ = false;
    int held_ = 0;
    bool fitDue_ = false;
    // A title's menu takes the Escape that closes it.
    bool closing_ = false;
    // The look of the bar's first paint, and the kept picture it showed.
    bool painted_ = false;
    QString firstLook_;
    std::optional<QImage> shown_;
};
