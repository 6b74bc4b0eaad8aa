#include "editor/EditorTabPanel.h"

#include "controls/TabBarAccessible.h"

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

void EditorTabPanel::showLayer() {
    const int current = currentIndex();
    for (int i = 0; i < pageCount(); ++i)
        if (i != current) layers_[size_t(i)]->hide();
    if (QWidget* shown = layer(current)) shown->show();
}
