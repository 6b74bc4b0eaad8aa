#include "windows/host/HostManager.h"

#include "controls/FittedMenuBar.h"
#include "controls/ScreenFit.h"
#include "controls/WindowPlace.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/Timer.h"
#include "core/WorkbenchSettings.h"
#include "engine/Speak.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "face/model/FaceLayout.h"
#include "face/model/FaceScale.h"
#include "windows/host/Visibility.h"
#include "windows/host/WBox.h"
#include "windows/host/WFloat.h"
#include "windows/host/WMain.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

HostManager::HostManager(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
                         std::function<bool()> appQuitting)
    : m_(m), settings_(settings), resources_(resources), appQuitting_(std::move(appQuitting)) {
    // A cold start or an import changed the face's shape under it. A face
    // laid out while the calculator was off (a View command) has no printer
    // panel: switched on, it gets the panel back.
    connect(&m_.changes(), &MachineChanges::changed, this, [this](Aspects what) {
        const CalculatorFace* face = Calc();
        const bool panelDue = (what & Aspect::Power) && face && !m_.sim.bOFF &&
                              face->layout().panel != FaceLayout::panelOn(m_);
        if ((what & Aspect::FaceShape) || panelDue) refit();
    });
}

HostManager::~HostManager() {
    // The switch timer's action refers to this object.
    switch_.reset();
}

CalculatorFace* HostManager::Calc() const {
    return host_ ? host_->face() : nullptr;
}

std::unique_ptr<HostWindow> HostManager::makeHost(HostWindow::Kind W) {
    switch (W) {
        case HostWindow::Kind::Float:
            return std::make_unique<WFloat>(m_, settings_, appQuitting_);
        case HostWindow::Kind::Box:
            return std::make_unique<WBox>(m_, settings_, appQuitting_);
        case HostWindow::Kind::Main:
            break;
    }
    return std::make_unique<WMain>(m_, settings_, appQuitting_);
}

void HostManager::fitScale() {
    FaceLayout::fitScale(m_, host_->faceRoom(beside_ ? beside_() : 0));
}

void HostManager::holdBar() {
    auto* bar = qobject_cast<FittedMenuBar*>(host_->menuBar());
    if (!bar || bar->isNativeMenuBar()) return;
    FaceCache* cache =
        CalculatorFace::startCache(resources_, host_->devicePixelRatioF(), settings_.FontType);
    if (!cache) return;
    // The first use of fonts (the system's font configuration read) is a
    // start's longest step: the bar's height, which depends on its font and
    // style, is kept with the face's pictures.
    const QString name =
        QStringLiteral("bar/%1/%2")
            .arg(QApplication::style()->name(), QApplication::font(bar).toString());
    bar->measured = [cache, name](int height) { cache->putNumber(name, height); };
    // Its first frame's picture too, so that a start with the height kept
    // uses no font before its window is painted. The cache answers only
    // while the start's pictures are served.
    bar->keptPicture = [cache](const QString& look) {
        return cache->find(QStringLiteral("barpicture/") + look);
    };
    bar->keepPicture = [cache](const QString& look, const QImage& picture) {
        cache->put(QStringLiteral("barpicture/") + look, picture);
    };
    if (const std::optional<int> height = cache->number(name))
        bar->holdHeight(*height);
    else
        cache->putNumber(name, bar->sizeHint().height());
}

void HostManager::newFace() {
    // A face drawn from scratch (a first start, a new scale) waits for its
    // slowest piece of art only, drawn meanwhile; the scale the face gets
    // room for may ask for the art at another ratio.
    const auto drawArtAhead = [this] {
        CalculatorFace::drawArtAhead(resources_, m_, host_->devicePixelRatioF(),
                                     settings_.FontType);
    };
    drawArtAhead();
    holdBar();
    fitScale();
    drawArtAhead();
    auto* face = new CalculatorFace(m_, settings_, resources_, host_.get());
    face->DrawBackDropLater();
    face->DrawLayOut();
    host_->setBackdrop(face->DrawBackDrop());
    host_->embed(face);
    host_->fitFace();
    host_->keepOnScreen();
}

void HostManager::open() {
    host_ = makeHost(HostWindow::Kind::Main);
    emit hostCreated(host_.get());
    newFace();
    host_->show();
    host_->raise();
    host_->activateWindow();
    emit hostOpened(host_.get());
}

QRect HostManager::openingFrame() const {
    if (host_) return ScreenFit::outerOf(*host_);
    const std::array<int, 10>& w = settings_.WCoord;
    const QPoint corner = General::OpeningCorner(w[0], w[1], HostWindow::kDefaultCorner);
    const QScreen* screen = ScreenFit::screenAt(corner);
    const QMargins frame = ScreenFit::kAssumedFrame;
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const bool panel = FaceLayout::panelOn(m_);
    const QSize room =
        screen ? ScreenFit::room(area, frame) : QSize(FaceScale::kMax * 100, FaceScale::kMax * 100);
    const int scale =
        FaceLayout::fittingScale(FaceScale::clamp(m_.sim.Scale), m_.sim.bLayOut, panel, room);
    const QRect outer =
        QRect(corner, FaceLayout::compute(scale, m_.sim.bLayOut, panel).face).marginsAdded(frame);
    return area.isEmpty() ? outer : WindowPlace::inside(outer, area);
}

void HostManager::SwitchView(HostWindow::Kind W) {
    switch_ = m_.timers().createTimer();
    Timer& t = *switch_;
    t.setPeriod(100);
    t.setMode(Timer::Mode::Single);
    t.action = [this, W] { switchNow(W); };
    t.reset();
}

void HostManager::switchNow(HostWindow::Kind W) {
    if (host_) {
        m_.setFlag(Flags::WindowSwitch, true);
        host_->close();
        m_.setFlag(Flags::WindowSwitch, false);
        host_.reset();  // the face goes with its window
    }
    switch (W) {
        case HostWindow::Kind::Float:
            Calculator::Speak(m_, QStringLiteral("Set Global Foating Window"), true);
            break;
        case HostWindow::Kind::Box:
            Calculator::Speak(m_, QStringLiteral("Set No Frame Window"), true);
            break;
        case HostWindow::Kind::Main:
            Calculator::Speak(m_, QStringLiteral("Set Normal Window"), true);
            break;
    }
    host_ = makeHost(W);
    emit hostCreated(host_.get());
    newFace();
    host_->show();
    host_->update();
    Calc()->setFocus(Qt::OtherFocusReason);
    if (switch_) switch_->stop();
    emit hostOpened(host_.get());
}

void HostManager::refit() {
    CalculatorFace* face = Calc();
    if (!face) return;
    const QRect before = ScreenFit::outerOf(*host_);
    fitScale();
    host_->setBackdrop(face->DrawBackDrop());
    face->DrawLayOut();
    host_->fitFace();
    host_->keepOnScreen();
    host_->update();
    // As after a start, the keyboard is the calculator's, whatever had it
    // (the tape's list the pointer rested on).
    face->setFocus(Qt::OtherFocusReason);
    emit refitted(before);
}
