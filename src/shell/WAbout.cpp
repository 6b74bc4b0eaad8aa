#include "shell/WAbout.h"

#include "face/FaceResources.h"

#include <QPainter>
#include <QPushButton>

WAbout* WAbout::instance(QPointer<WAbout>& open, FaceResources& resources, QWidget* parent) {
    if (!open) open = new WAbout(resources, parent);
    return open;
}

WAbout::WAbout(FaceResources& resources, QWidget* parent) : QDialog(parent), resources_(resources) {
    Layout();
    CreateControls();
}

WAbout::~WAbout() = default;

void WAbout::Layout() {
    setObjectName(QStringLiteral("WAbout"));
    setAccessibleName(QStringLiteral("About qxztk simulation"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window keeps its size whatever the picture's.
    setFixedSize(kSize);
}

void WAbout::CreateControls() {
    buClose1_ = new QPushButton(QStringLiteral("Close"), this);
    buClose1_->setObjectName(QStringLiteral("buClose1"));
    buClose1_->setAccessibleName(QStringLiteral("Close"));
    buClose1_->setGeometry(165, 315, 120, 22);
    buClose1_->setDefault(true);
    connect(buClose1_, &QPushButton::clicked, this, &WAbout::buClose1_Action);
}

void WAbout::buClose1_Action() {
    accept();
}

void WAbout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), resources_.Splash());
}
