/*
 * Compares the room each caption has on screen with the width its text needs in the widget's own
 * font. One walk over a window's child widgets gathers the captions that are cut, as a list of
 * strings, so an empty list means the window passes. A small window with captions cut on purpose
 * first shows that the walk finds them. The main test then sets a larger font, opens the workbench
 * windows one after another and expects an empty list from each.
 */
#include "controls/CaptionFit.h"
#include "editor/WEditors.h"
#include "keyequiv/Wkeys.h"
#include "memview/WMemory.h"
#include "printer/WPrinting.h"
#include "shell/StartedApp.h"
#include "shell/WAbout.h"
#include "shell/WPref.h"
#include "support/FontGuard.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>

namespace {

using CaptionsTest = StartedApp;

// A caption's "&" marks a mnemonic.
QString plain(QString text) {
    // A doubled "&&" stands for a real ampersand, so it is parked as \x01 while the single marks
    // are removed: "Save && &Quit" is measured as "Save & Quit".
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Every visible caption of the window that does not stand whole in its
// place: buttons, check and radio boxes, labels, group box titles, tabs and
// list headings, as "name: caption".
QStringList cutCaptions(QWidget& window) {
    QStringList cut;
    auto note = [&cut](const QWidget* w, const QString& text) {
        // A widget without an object name is listed by its class, as in "QPushButton: Program
        // Memory".
        cut << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName()) +
                   QStringLiteral(": ") + text;
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Visibility is asked relative to the window, so a window that was never shown, as in
        // CaptionCheck, still has its children measured; isVisible() would skip them all.
        if (!w->isVisibleTo(&window)) continue;
        const QFontMetrics fm(w->font());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty() && !CaptionFit::fits(*b)) note(b, b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // The test below measures a single line of plain text, which says nothing about
            // wrapped text or markup.
            if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
            // contentsRect() still includes the label's own margin, so that is taken off on each
            // side.
            const QRect room = l->contentsRect().marginsRemoved(
                QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
            if (fm.horizontalAdvance(plain(l->text())) > room.width() ||
                fm.height() > room.height())
                note(l, l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            // initFrom() fills in only what widgets have in common; the title and the part asked
            // for must be set by hand.
            option.initFrom(g);
            option.text = g->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect room = g->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxLabel, g);
            if (!g->title().isEmpty() && fm.horizontalAdvance(plain(g->title())) > room.width())
                note(g, g->title());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            const QFontMetrics tf(t->font());
            const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
            for (int i = 0; i < t->count(); ++i)
                if (t->tabRect(i).width() < tf.horizontalAdvance(plain(t->tabText(i))) + space)
                    note(t, t->tabText(i));
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (h->orientation() != Qt::Horizontal) continue;
            for (int i = 0; i < h->count(); ++i) {
                // A hidden or zero-width column shows no heading that could be cut.
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
                const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
                const QFontMetrics hf(h->font());
                // The style's margins on either side of a heading.
                const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                if (hf.horizontalAdvance(text) + 2 * margin > h->sectionSize(i)) note(h, text);
            }
        }
    }
    return cut;
}

// Without this check, an empty list in the next test could also mean that nothing was measured.
TEST(CaptionCheck, FindsACutCaption) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Program Memory"), &window);
    button->setGeometry(0, 0, 40, 20);
    auto* label = new QLabel(QStringLiteral("Memory Registers"), &window);
    label->setGeometry(0, 30, 30, 20);
    EXPECT_EQ(cutCaptions(window).size(), 2);
}

// Every workbench window, made as the application makes it, shows its
// captions whole in the fonts in use, also in a larger system font.
TEST_F(CaptionsTest, EveryWorkbenchWindowShowsItsCaptionsWhole) {
    QFont large = QApplication::font();
    // QFontInfo gives the size in use even where the font was set in points and its own
    // pixelSize() is -1; 13 pixels become 19.
    large.setPixelSize(QFontInfo(large).pixelSize() * 3 / 2);
    const FontGuard guard(large);
    auto check = [](QWidget& window, const char* name) {
        window.show();
        // A failed ASSERT leaves only this lambda, so the windows after it are still checked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << name;
        EXPECT_EQ(cutCaptions(window), QStringList()) << name;
    };
    choose(MenuId::MViewRegisters);
    check(*app->openViewer(), "memory viewer");

    // Each modal window goes before the next command: none acts behind one.
    {
        WAbout about(resources);
        check(about, "About");
    }
    {
        WPref pref(m(), resources);
        check(pref, "preferences");
    }
    {
        Wkeys keys(m(), resources);
        check(keys, "keyboard equivalences");
    }

    for (PrintingMode mode : {PrintingMode::Print, PrintingMode::Export}) {
        WPrinting printing(m(), app->settings(), resources, mode);
        check(printing, mode == PrintingMode::Print ? "print" : "export");
    }

    for (MenuId page : {MenuId::MPrgEditor, MenuId::MOvlEditor, MenuId::MModEditor}) {
        choose(page);
        ASSERT_NE(app->editor(), nullptr);
        // The temporary byte array behind the name lives until the whole call has returned.
        check(*app->editor(), MenuIds::name(page).toLatin1().constData());
    }
}

}  // namespace
