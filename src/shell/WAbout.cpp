#include "shell/WAbout.h"

#include "controls/CaptionFit.h"
#include "controls/CommandGate.h"
#include "controls/ScreenFit.h"
#include "face/FaceArt.h"
#include "face/FaceResources.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// A text the splash picture shows, over the place it shows it and in its
// font: it draws nothing itself, and reads to screen readers as that text.
class SplashText : public QLabel {
  public:
    SplashText(const FaceArt::SplashLine& line, QWidget* parent)
        : QLabel(QString::fromLatin1(line.text), parent) {
        setGeometry(line.place);
        setFont(FaceArt::splashFont(line));
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

WAbout::WAbout(FaceResources& resources, QWidget* parent)
    : GuardedDialog(parent), resources_(resources) {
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
    ScreenFit::centreWhenShown(*this);
}

void WAbout::CreateControls() {
    for (const FaceArt::SplashLine& line : FaceArt::splashLines())
        new SplashText(line, this);
    buClose1_ = new QPushButton(QStringLiteral("Close"), this);
    buClose1_->setObjectName(QStringLiteral("buClose1"));
    buClose1_->setAccessibleName(QStringLiteral("Close"));
    placeClose();
    buClose1_->setDefault(true);
    CommandGate::click(buClose1_, this, [this] { buClose1_Action(); });
}

void WAbout::placeClose() {
    // The splash's texts run across its lower half, the program's name over
    // the middle: the button stands in the bottom right corner, clear of
    // them, at least as large as designed and as its caption needs in the
    // system font.
    constexpr int kMargin = 12;
    const QSize size(
        std::max(kCloseSize.width(), CaptionFit::neededWidth(*buClose1_, buClose1_->text())),
        std::max(kCloseSize.height(), buClose1_->sizeHint().height()));
    buClose1_->setGeometry(QRect(
        QPoint(kSize.width() - kMargin - size.width(), kSize.height() - kMargin - size.height()),
        size));
}

void WAbout::changeEvent(QEvent* event) {
    GuardedDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && buClose1_) placeClose();
}

void WAbout::buClose1_Action() {
    accept();
}

void WAbout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), resources_.Splash());
}
