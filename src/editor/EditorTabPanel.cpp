#include "editor/EditorTabPanel.h"

#include "controls/TabBarAccessible.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

EditorTabPanel::EditorTabPanel(const QStringList& pages, QWidget* parent) : QTabWidget(parent) {
    TabBarAccessible::install();
    for (qsizetype i = 0; i < pages.size() && i < qsizetype(layers_.size()); ++i) {
        addTab(new QWidget, pages[i]);
        auto* layer = new QWidget(this);
        layer->setObjectName(pages[i]);
        layers_[size_t(i)] = layer;
    }
    // The tabs stay clickable over the layers.
    tabBar()->raise();
    // A tab clicked takes the keyboard, as a tab reached by Tab has it: the
    // arrows then change the page, and Return, which chooses nothing more
    // there, does not press the window's default button.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    tabBar()->installEventFilter(this);
    // The tab bar's signal, not the panel's: a handler that blocks the
    // panel's signals to put the tab back still gets the right layer shown.
    connect(tabBar(), &QTabBar::currentChanged, this, &EditorTabPanel::showLayer);
    showLayer();
}

QWidget* EditorTabPanel::layer(int page) const {
    return page >= 0 && page < pageCount() ? layers_[size_t(page)] : nullptr;
}

void EditorTabPanel::place(const QRect& geometry) {
    setGeometry(geometry);
    fitLayers();
}

void EditorTabPanel::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    fitLayers();
}

void EditorTabPanel::fitLayers() {
    for (QWidget* layer : layers_)
        if (layer) layer->setGeometry(0, 0, width(), height());
    tabBar()->raise();
}

void EditorTabPanel::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab that no control took go on to the next and
    // the previous control, as they leave a grid list or the script field,
    // rather than change the page: the page is changed on the tabs.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        return;
    }
    QTabWidget::keyPressEvent(event);
}

bool EditorTabPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QTabWidget::eventFilter(watched, event);
}

void EditorTabPanel::showLayer() {
    const int current = currentIndex();
    // The keyboard on the page that goes goes to the tabs, not on along the
    // window's controls to whichever follows the hidden ones (Close Editor).
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < pageCount(); ++i)
        if (i != current && focus && layers_[size_t(i)]->isAncestorOf(focus))
            tabBar()->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < pageCount(); ++i)
        if (i != current) layers_[size_t(i)]->hide();
    if (QWidget* shown = layer(current)) shown->show();
}
