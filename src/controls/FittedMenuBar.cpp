#include "controls/FittedMenuBar.h"

#include "controls/MenuAccessibility.h"

#include <QActionEvent>
#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <cmath>

// The application's style, with the padding around a title and the spacing
// between titles that the bar chose; everything else, drawing included, is
// the style's own.
class FittedMenuBar::Spacing : public QProxyStyle {
  public:
    explicit Spacing(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
        // Deleted with the bar, which holds it only through a guarded pointer.
        setParent(owner);
    }

    // The style's own padding and spacing of one title.
    int ownPadding(const QStyleOption* option, const QWidget* widget) const {
        constexpr QSize probe(100, 20);
        return baseStyle()->sizeFromContents(CT_MenuBarItem, option, probe, widget).width() -
               probe.width();
    }
    int ownSpacing(const QWidget* widget) const {
        return baseStyle()->pixelMetric(PM_MenuBarItemSpacing, nullptr, widget);
    }

    void set(int padding, int spacing) {
        padding_ = padding;
        spacing_ = spacing;
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_MenuBarItemSpacing && spacing_ >= 0) return spacing_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // Alt pressed and released alone takes the keyboard to the titles, as on
    // any desktop, whatever the style says; Alt with a letter stays the
    // calculator key's equivalence.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The title the keyboard is on, its menu still closed, is drawn as the
    // title of an open menu: some styles mark only that one, and the titles
    // would show no sign of where the keys now go.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected)) {
            QStyleOptionMenuItem marked = *item;
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_MenuBarItem && padding_ >= 0 && !contents.isEmpty())
            size.setWidth(contents.width() + padding_);
        return size;
    }

  private:
    // -1: the style's own.
    int padding_ = -1;
    int spacing_ = -1;
};

FittedMenuBar::FittedMenuBar(QWidget* parent) : QMenuBar(parent), spacing_(new Spacing(this)) {
    setStyle(spacing_);
}

FittedMenuBar::~FittedMenuBar() {
    // Its titles are menus other bars show too.
    MenuAccessibility::releaseItems(*this);
}

FittedMenuBar::Fit FittedMenuBar::choose(const std::function<int(double)>& titlesWidth, int titles,
                                         int room, double natural, double step, int padding,
                                         int spacing) {
    const int own = padding + spacing;
    const int least = (own + 1) / 2;
    // The smallest font: four fifths of the bar's, on the step grid.
    const double smallest = std::ceil(natural * 0.8 / step) * step;
    auto split = [&](int gap, double size, bool all) {
        // The space between titles goes first; the padding around a title
        // keeps its highlight clear of the text.
        const int between = std::max(0, gap - padding);
        return Fit{size, gap - between, between, all};
    };
    if (titles <= 0) return split(own, natural, true);
    for (double size = natural; size >= smallest - step / 4; size -= step) {
        const int texts = titlesWidth(size);
        const int gap = (room - texts) / titles;
        if (texts <= room && gap >= least) return split(std::min(own, gap), size, true);
    }
    return split(least, std::min(natural, smallest), false);
}

QFont FittedMenuBar::naturalFont() const {
    return QApplication::font(this);
}

void FittedMenuBar::fitWhenDue() const {
    if (fitDue_ && !held_) const_cast<FittedMenuBar*>(this)->fitTitles();
}

void FittedMenuBar::fitTitles() {
    fitDue_ = false;
    if (fitting_ || isNativeMenuBar()) return;
    fitting_ = true;
    const QFont natural = naturalFont();
    const bool points = natural.pointSizeF() > 0;
    const double naturalSize = points ? natural.pointSizeF() : natural.pixelSize();
    auto sized = [&](double size) {
        QFont f = natural;
        if (points)
            f.setPointSizeF(size);
        else
            f.setPixelSize(int(std::lround(size)));
        return f;
    };

    QList<const QAction*> titles;
    for (const QAction* a : actions())
        if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty()) titles.append(a);
    const QStyle* base = spacing_->baseStyle();
    auto titlesWidth = [&](double size) {
        const QFontMetrics fm(sized(size));
        int sum = 0;
        for (const QAction* a : titles)
            sum += base->itemTextRect(fm, QRect(), Qt::TextShowMnemonic, true, a->text()).width();
        return sum;
    };
    QStyleOptionMenuItem option;
    if (!titles.isEmpty()) initStyleOption(&option, titles.first());
    const int frame = base->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this) +
                      base->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
    const Fit fit =
        choose(titlesWidth, int(titles.size()), width() - 2 * frame, naturalSize,
               points ? 0.5 : 1.0, spacing_->ownPadding(&option, this), spacing_->ownSpacing(this));

    const bool changed = fit.padding != fit_.padding || fit.spacing != fit_.spacing;
    fit_ = fit;
    spacing_->set(fit.padding, fit.spacing);
    const QFont chosen = sized(fit.fontSize);
    if (font() != chosen || font().resolveMask() == 0) {
        setFont(chosen);
    } else if (changed) {
        // The bar measures its titles again on a font change only.
        QEvent renew(QEvent::FontChange);
        QCoreApplication::sendEvent(this, &renew);
    }
    fitting_ = false;
}

int FittedMenuBar::lostHeight() const {
    // A title is as high as its text, as the style measures it, and the
    // style's padding.
    const QFont natural = naturalFont();
    if (font() == natural) return 0;
    const QStyle* base = spacing_->baseStyle();
    auto textHeight = [base](const QFont& font) {
        return base
            ->itemTextRect(QFontMetrics(font), QRect(), Qt::TextShowMnemonic, true,
                           QStringLiteral("Fg"))
            .height();
    };
    return textHeight(natural) - textHeight(font());
}

void FittedMenuBar::holdHeight(int height) {
    if (isNativeMenuBar() || height <= 0) return;
    held_ = height;
    updateGeometry();
}

void FittedMenuBar::release() {
    if (!held_) return;
    const int before = held_;
    held_ = 0;
    fitTitles();
    // What the held bar left undone: its titles' places.
    QResizeEvent resized(size(), size());
    QMenuBar::resizeEvent(&resized);
    const int now = sizeHint().height();
    if (measured) measured(now);
    if (now != before) updateGeometry();
}

bool FittedMenuBar::event(QEvent* event) {
    // Shown, the bar places its titles, measuring their texts.
    if (held_ && event->type() == QEvent::Show) return QWidget::event(event);
    return QMenuBar::event(event);
}

QString FittedMenuBar::look() const {
    // The palette as its bytes: its colours and brushes in every group, and
    // the group the bar paints in, where the window's being active or not
    // changes its colours (a first frame often comes before the window is).
    const QPalette& p = palette();
    QByteArray colours;
    {
        QDataStream out(&colours, QIODevice::WriteOnly);
        out << p;
    }
    if (!isEnabled())
        colours += "disabled";
    else if (!p.isEqual(QPalette::Active, QPalette::Inactive))
        colours += isActiveWindow() ? "active" : "inactive";
    QString titles;
    for (const QAction* a : actions())
        titles += a->text() + QLatin1Char(a->isVisible() ? (a->isEnabled() ? 'e' : 'd') : 'h');
    return QString::number(width()) + QLatin1Char('x') + QString::number(height()) +
           QLatin1Char('@') + QString::number(qRound(devicePixelRatioF() * 1000)) +
           QLatin1Char('/') + QApplication::style()->name() + QLatin1Char('/') +
           naturalFont().toString() + QLatin1Char('/') +
           QString::fromLatin1(
               QCryptographicHash::hash(colours, QCryptographicHash::Sha1).toHex()) +
           QLatin1Char('/') + titles;
}

QImage FittedMenuBar::picture() {
    // In the form the face cache keeps pictures, so that two pictures of
    // the same pixels compare equal.
    return grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void FittedMenuBar::paintEvent(QPaintEvent* event) {
    const bool first = !painted_;
    painted_ = true;
    if (first && (keptPicture || keepPicture)) {
        firstLook_ = look();
        if (held_ && keptPicture) shown_ = keptPicture(firstLook_);
        if (shown_ && shown_->size() != size() * devicePixelRatioF()) shown_.reset();
        // The titles are measured on the next turn, after this frame.
        if (shown_) QTimer::singleShot(0, this, &FittedMenuBar::releaseKept);
    }
    if (held_ && shown_) {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), *shown_);
        return;
    }
    release();
    QMenuBar::paintEvent(event);
    // Its picture, for the next start, once this first paint is over.
    if (first && keepPicture)
        QTimer::singleShot(0, this, [this] {
            if (keepPicture && look() == firstLook_) keepPicture(firstLook_, picture());
        });
}

void FittedMenuBar::releaseKept() {
    if (!held_) return;
    release();
    // The look may have changed meanwhile (another height measured, a title
    // added): a picture kept under the old look would not fit it.
    if (keepPicture && look() == firstLook_) {
        const QImage now = picture();
        if (now != *shown_) keepPicture(firstLook_, now);
    }
    shown_.reset();
    update();
}

QSize FittedMenuBar::sizeHint() const {
    if (held_) return QSize(width(), held_);
    fitWhenDue();
    QSize size = QMenuBar::sizeHint();
    if (!isNativeMenuBar()) size.rheight() += lostHeight();
    return size;
}

int FittedMenuBar::heightForWidth(int width) const {
    if (held_) return held_;
    fitWhenDue();
    const int height = QMenuBar::heightForWidth(width);
    return isNativeMenuBar() ? height : height + lostHeight();
}

void FittedMenuBar::resizeEvent(QResizeEvent* event) {
    if (held_) {
        QWidget::resizeEvent(event);
        return;
    }
    fitTitles();
    QMenuBar::resizeEvent(event);
}

void FittedMenuBar::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (held_ && (type == QEvent::FontChange || type == QEvent::ApplicationFontChange ||
                  type == QEvent::StyleChange)) {
        // Measured at the release.
        QWidget::changeEvent(event);
        return;
    }
    QMenuBar::changeEvent(event);
    if (type == QEvent::ApplicationFontChange) fitTitles();
}

void FittedMenuBar::actionEvent(QActionEvent* event) {
    QMenuBar::actionEvent(event);
    // A title's menu, watched for the Escape that closes it.
    if (QMenu* menu = event->action()->menu()) {
        if (event->type() == QEvent::ActionAdded) menu->installEventFilter(this);
        if (event->type() == QEvent::ActionRemoved) menu->removeEventFilter(this);
    }
    if (held_ || !isVisible())
        fitDue_ = true;
    else
        fitTitles();
}

bool FittedMenuBar::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || closing_ || event->type() != QEvent::KeyPress || !menu->isVisible() ||
        activeAction() != menu->menuAction() ||
        !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
        return QMenuBar::eventFilter(watched, event);
    // The menu closes as it always does, leaving the bar with the keyboard
    // on its title; the bar's own Escape then gives the keyboard back to the
    // control that had it before.
    closing_ = true;
    QCoreApplication::sendEvent(menu, event);
    closing_ = false;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    keyPressEvent(&escape);
    return true;
}
