#include "face/CalculatorFace.h"

#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/MachineChanges.h"
#include "core/WorkbenchSettings.h"
#include "engine/Display.h"
#include "engine/Keys.h"
#include "face/FaceAccessibility.h"
#include "face/FaceArt.h"
#include "face/FaceCanvas.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "face/model/DisplayLine.h"
#include "face/model/DisplayReading.h"
#include "face/model/FaceDesign.h"
#include "face/model/FaceScale.h"
#include "face/model/KeyHelp.h"
#include "face/model/KeyReading.h"
#include "printer/cTape.h"

#include <QAccessible>
#include <QFontInfo>
#include <QKeyEvent>
#include <QRawFont>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using FaceDesign::Annunciator;

size_t at(Annunciator a) {
    return size_t(a);
}

QPixmap pixmap(QImage image) {
    return QPixmap::fromImage(std::move(image));
}

// Moves the entry with the signature to the front, or makes one there (the
// least recently used one going when the list is full). True when found.
template <typename Set>
bool front(std::vector<Set>& sets, const QString& signature, size_t keep) {
    auto it = std::find_if(sets.begin(), sets.end(),
                           [&](const Set& s) { return s.signature == signature; });
    if (it != sets.end()) {
        std::rotate(sets.begin(), it, it + 1);
        return true;
    }
    if (sets.size() >= keep) sets.pop_back();
    sets.insert(sets.begin(), Set{});
    sets.front().signature = signature;
    return false;
}

}  // namespace

CalculatorFace::CalculatorFace(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
                               QWidget* parent)
    : QWidget(parent), m_(m), settings_(settings), resources_(resources), renderer_(resources) {
    setObjectName(QStringLiteral("Calc"));
    renderer_.setFontFamily(settings.FontType);
    setFocusPolicy(Qt::StrongFocus);
    // The host window's backdrop shows through: the face paints nothing itself.
    setAttribute(Qt::WA_NoSystemBackground);
    resize(780, 750);
    FaceAccessibility::install();
    CreateControls();
    m_.setView(this);
    // A state that changes with no redraw of its own (a pause of a run):
    // the keys are named again after the event that changed it.
    connect(&m_.changes(), &MachineChanges::changed, this, &CalculatorFace::tellKeys);
}

CalculatorFace::~CalculatorFace() {
    if (m_.view() == this) m_.setView(nullptr);
}

void CalculatorFace::CreateControls() {
    for (int i = 0; i < KeyTable::kCount; ++i) {
        auto* key = new Teclas(i, this);
        key->setCursor(resources_.HandCursor());
        connect(key, &Teclas::mouseDown, this,
                [this](int index) { Calculator::ButDown(m_, index); });
        connect(key, &Teclas::mouseUp, this, [this](int index) { Calculator::ButUp(m_, index); });
        connect(key, &Teclas::tapped, this,
                [this](int index) { Calculator::PressAndRelease(m_, index); });
        connect(key, &Teclas::mouseEnter, this,
                [this, key](int index) { key->setToolTip(KeyHelp::text(m_, index)); });
        bu_[size_t(i)] = key;
    }
    for (int i = 0; i < KeyTable::kAssignable; ++i)
        ff_[size_t(i)] = new FaceCanvas(QStringLiteral("FF"), i, this);
    cDsp_ = new FaceCanvas(QStringLiteral("cDsp"), -1, this);
    cDsp_->setAccessibleDescription(QStringLiteral("Display"));
    // A text from the start: its line comes with the first layout.
    cDsp_->setText(QString());
    static const char* const kAnnunciators[FaceDesign::kAnnunciators] = {
        "USER", "RAD", "SHIFT", "PRGM", "ALPHA", "0", "1", "2", "3", "4"};
    for (int i = 0; i < FaceDesign::kAnnunciators; ++i) {
        cDM_[size_t(i)] = new FaceCanvas(QStringLiteral("cDM"), i, this);
        cDM_[size_t(i)]->setAccessibleName(QLatin1String(kAnnunciators[i]));
    }
}

cTape* CalculatorFace::cPaperTape() {
    if (!tape_) {
        tape_ = new cTape(m_, settings_, resources_, this);
        tape_->hide();
    }
    return tape_;
}

template <typename Name, typename Draw>
QImage CalculatorFace::image(const Name& name, const Draw& draw) {
    FaceCache* cache = startCache();
    if (!cache) return draw();
    const QString stored = name();
    if (std::optional<QImage> kept = cache->find(stored)) return std::move(*kept);
    QImage drawn = draw();
    cache->put(stored, drawn);
    return drawn;
}

template <typename Name, typename Draw>
QPixmap CalculatorFace::picture(const Name& name, const Draw& draw) {
    return pixmap(image(name, draw));
}

void CalculatorFace::DrawLayOut() {
    renderer_.setDevicePixelRatio(devicePixelRatioF());
    keySets_.clear();
    stripSets_.clear();
    layout_ = FaceLayout::of(m_);
    const FaceLayout& l = layout_;
    setFixedSize(l.face);

    if (tape_) tape_->hide();
    if (l.panel) {
        cTape* tape = cPaperTape();
        tape->setGeometry(l.tape);
        tape->DrawMe();
        tape->show();
    }

    const KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m_);
    for (int i = 0; i < KeyTable::kCount; ++i)
        bu_[size_t(i)]->setGeometry(l.keys[size_t(i)]);
    applyKeySet(s, true);
    for (int i = KeyTable::kAssignable; i < KeyTable::kCount; ++i)
        buildKeyPictures(s, i);
    unseenDue_ = true;
    for (int i = 0; i < KeyTable::kAssignable; ++i) {
        FaceCanvas* strip = ff_[size_t(i)];
        strip->setGeometry(l.strips[size_t(i)]);
    }
    buildStrips(false);

    cDsp_->setGeometry(l.display);
    const bool grad = m_.flag(Flags::Grad);
    for (int i = 0; i < FaceDesign::kAnnunciators; ++i) {
        FaceCanvas* a = cDM_[size_t(i)];
        a->setGeometry(l.annunciators[size_t(i)]);
        const QSize size = a->size();
        a->setPicture(picture(
            [&] { return QStringLiteral("a/%1/%2/").arg(i).arg(int(grad)) + sizeName(size); },
            [&] { return renderer_.annunciator(i, grad, size); }));
    }
    pChr_ = glyphs(l.scale);
    renderer_.setLcdArt(
        image([] { return QStringLiteral("lcd"); }, [this] { return renderer_.lcdArt(); }));
    Calculator::Display(m_);
}

QString CalculatorFace::backDropName() {
    return QStringLiteral("b/%1/%2/%3")
        .arg(FaceScale::settle(m_))
        .arg(int(m_.sim.bLayOut))
        .arg(int(FaceLayout::panelOn(m_)));
}

QImage CalculatorFace::DrawBackDrop() {
    renderer_.setDevicePixelRatio(devicePixelRatioF());
    std::optional<LaterBackDrop> later = std::exchange(backDropLater_, std::nullopt);
    const QString name = backDropName();
    const QString drawn = name + QLatin1Char('@') + QString::number(renderer_.devicePixelRatio());
    return image([&] { return name; },
                 [&] {
                     if (later && later->name == drawn) return later->picture.get();
                     return renderer_.DrawBackDrop(m_);
                 });
}

void CalculatorFace::DrawBackDropLater() {
    const FaceCache* cache = startCache();
    if (cache && cache->lastRead() == FaceCache::Read::Whole) return;
    renderer_.setDevicePixelRatio(devicePixelRatioF());
    backDropLater_ = LaterBackDrop{
        backDropName() + QLatin1Char('@') + QString::number(renderer_.devicePixelRatio()),
        renderer_.DrawBackDropLater(m_)};
}

std::vector<QImage> CalculatorFace::glyphs(int scale) {
    const QString prefix = QStringLiteral("g/%1/").arg(scale);
    if (FaceCache* cache = startCache()) {
        std::vector<QImage> kept;
        for (int k = 0; k < DisplayLine::kGlyphs; ++k) {
            std::optional<QImage> glyph = cache->find(prefix + QString::number(k));
            if (!glyph) break;
            kept.push_back(std::move(*glyph));
        }
        if (int(kept.size()) == DisplayLine::kGlyphs) return kept;
        std::vector<QImage> drawn = renderer_.glyphs(scale);
        for (size_t k = 0; k < drawn.size(); ++k)
            cache->put(prefix + QString::number(k), drawn[k]);
        return drawn;
    }
    return renderer_.glyphs(scale);
}

FaceCache* CalculatorFace::startCache(FaceResources& resources, qreal ratio,
                                      const QString& family) {
    FaceCache& cache = resources.faceCache();
    // After the start the key is not even made: a key press draws at once.
    if (cache.file().isEmpty() || cache.closed()) return nullptr;
    cache.open(QStringLiteral("%1/%2/%3")
                   .arg(std::max<qreal>(ratio, 1.0))
                   .arg(family, QLatin1String(FaceArt::kFallbackFamily)));
    return cache.serving() ? &cache : nullptr;
}

void CalculatorFace::drawArtAhead(FaceResources& resources, Machine& m, qreal ratio,
                                  const QString& family) {
    const FaceCache* cache = startCache(resources, ratio, family);
    if (cache && cache->lastRead() == FaceCache::Read::Whole) return;
    resources.drawAhead(FaceRenderer::artRatioFor(FaceScale::settle(m) / 100.0, ratio));
}

FaceCache* CalculatorFace::startCache() {
    return startCache(resources_, renderer_.devicePixelRatio(), renderer_.fontFamily());
}

void CalculatorFace::closeStartCache() {
    FaceCache& cache = resources_.faceCache();
    if (!cache.serving()) return;
    // The fonts the pictures were drawn in, by what the font files say of
    // themselves: kept pictures of other fonts are drawn anew.
    QString fonts;
    for (const QFont& f : {FaceArt::font(renderer_.fontFamily(), KeyFaces::Label::kTextSize),
                           FaceArt::font(QLatin1String(FaceArt::kFallbackFamily), 12, true)}) {
        const QFontInfo info(f);
        fonts += info.family() + QLatin1Char('/') + info.styleName() + QLatin1Char('/') +
                 QString::fromLatin1(QRawFont::fromFont(f).fontTable("head").toHex()) +
                 QLatin1Char(';');
    }
    if (cache.close(fonts)) emit picturesStale();
}

QString CalculatorFace::sizeName(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

bool CalculatorFace::pixelRatioChanged() const {
    return !qFuzzyCompare(devicePixelRatioF(), renderer_.devicePixelRatio());
}

void CalculatorFace::buildKeyPictures(const KeyFaces::KeyboardState& s, int index) {
    Teclas* key = bu_[size_t(index)];
    // The signature names the pictures in the start's cache only.
    const QString sig = startCache() ? signature(s) : QString();
    key->setPictures(keyPicture(s, sig, index, false), keyPicture(s, sig, index, true));
    key->setDown(index == butDownNumber_);
}

QPixmap CalculatorFace::keyPicture(const KeyFaces::KeyboardState& s, const QString& sig, int index,
                                   bool pressed) {
    const QSize size = bu_[size_t(index)]->size();
    const auto name = [&] {
        return QStringLiteral("k/%1/%2/").arg(index).arg(int(pressed)) + sizeName(size) +
               QLatin1Char('/') + sig;
    };
    return picture(name, [&] { return renderer_.GetKeyPicture(s, index, pressed, size, size); });
}

QString CalculatorFace::signature(const KeyFaces::KeyboardState& s) const {
    // Made at every key that changes the keyboard's state: appended, not
    // formatted.
    const auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    QString sig = QString::number(s.keyState);
    sig += QLatin1Char('/');
    sig += QString::number(s.promptStep);
    sig += QLatin1Char('/');
    sig += bit(s.user);
    sig += bit(s.shift);
    sig += bit(s.alpha);
    sig += QLatin1Char('/');
    sig += renderer_.fontFamily();
    if (s.user && s.asn) sig += QChar(1) + s.asn->join(QChar(1));
    return sig;
}

void CalculatorFace::applyKeySet(const KeyFaces::KeyboardState& s, bool pressedLater) {
    if (!front(keySets_, signature(s), kKeptStates)) {
        KeySet& set = keySets_.front();
        for (int i = 0; i < KeyTable::kAssignable; ++i)
            set.up[size_t(i)] = keyPicture(s, set.signature, i, false);
        set.pressedDue = true;
    }
    // A key held down shows its pressed picture at once.
    if (!pressedLater || (butDownNumber_ >= 0 && butDownNumber_ < KeyTable::kAssignable))
        buildPressed();
    const KeySet& set = keySets_.front();
    for (int i = 0; i < KeyTable::kAssignable; ++i) {
        Teclas* key = bu_[size_t(i)];
        key->setPictures(set.up[size_t(i)], set.down[size_t(i)]);
        key->setDown(i == butDownNumber_);
    }
}

void CalculatorFace::buildPressed() {
    if (keySets_.empty() || !keySets_.front().pressedDue) return;
    KeySet& set = keySets_.front();
    set.pressedDue = false;
    // The set in front is the keyboard's state as it stands.
    const KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m_);
    for (int i = 0; i < KeyTable::kAssignable; ++i) {
        set.down[size_t(i)] = keyPicture(s, set.signature, i, true);
        bu_[size_t(i)]->setPictures(set.up[size_t(i)], set.down[size_t(i)]);
    }
}

void CalculatorFace::buildUnseen() {
    if (!unseenDue_) return;
    unseenDue_ = false;
    buildPressed();
    cPaperTape();
    // What a start drew is kept for the next one, now that it is on screen.
    const bool starting = resources_.faceCache().serving();
    closeStartCache();
    // The art a first start drew its pictures from would take memory for as
    // long as the calculator runs, where a start that copied its pictures
    // has none: it goes, and the next picture drawn makes what it needs.
    if (starting) resources_.releaseArt();
}

bool CalculatorFace::event(QEvent* event) {
    // The turn after the face's paint, when its picture is on screen.
    if (event->type() == QEvent::Paint && unseenDue_)
        QTimer::singleShot(0, this, &CalculatorFace::buildUnseen);
    return QWidget::event(event);
}

void CalculatorFace::buildStrips(bool highlighted) {
    const KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m_);
    const QString sig = signature(s) + (highlighted ? QStringLiteral("/h") : QStringLiteral("/n"));
    if (!front(stripSets_, sig, kKeptStates)) {
        StripSet& set = stripSets_.front();
        set.shown = KeyFaces::stripsVisible(s);
        for (int i = 0; set.shown && i < KeyTable::kAssignable; ++i) {
            const QSize size = ff_[size_t(i)]->size();
            const auto name = [&] {
                return QStringLiteral("s/%1/").arg(i) + sizeName(size) + QLatin1Char('/') + sig;
            };
            // A strip drawn tells its visibility with its picture; one from
            // the cache is asked for it.
            std::optional<bool> visible;
            set.pictures[size_t(i)] = picture(name, [&] {
                FaceRenderer::Strip drawn = renderer_.GetFPicture(s, i, highlighted, size);
                visible = drawn.visible;
                return std::move(drawn.picture);
            });
            set.visible[size_t(i)] =
                visible ? *visible : KeyFaces::strip(s, i, highlighted).visible;
        }
    }
    const StripSet& set = stripSets_.front();
    for (int i = 0; i < KeyTable::kAssignable; ++i) {
        FaceCanvas* strip = ff_[size_t(i)];
        if (!set.shown) {
            strip->hide();
            continue;
        }
        strip->setPicture(set.pictures[size_t(i)]);
        strip->setVisible(set.visible[size_t(i)]);
    }
}

void CalculatorFace::displayChanged() {
    // The keys' names after the display's: a reader hears what the display
    // shows first, then the state of the keys (every key changes as a run
    // stops).
    const auto keysAfter = qScopeGuard([this] { tellKeys(); });
    if (m_.sim.bOFF) {
        // Off, the display shows nothing, and reads as nothing.
        nameDisplay(QString());
        cDsp_->hide();
        for (FaceCanvas* a : cDM_)
            a->hide();
        return;
    }
    for (int n = 0; n < 5; ++n)
        cDM_[at(Annunciator::Flag0) + size_t(n)]->setVisible(m_.flag(n));
    const bool grad = m_.flag(Flags::Grad);
    const bool rad = m_.flag(Flags::Rad);
    FaceCanvas* angle = cDM_[at(Annunciator::Angle)];
    angle->setPicture(pixmap(renderer_.angleAnnunciator(grad, rad, angle->size())));
    angle->setVisible(grad || rad);
    // Qt tells every name set, a name unchanged too.
    const QString angleName = grad ? QStringLiteral("GRAD") : QStringLiteral("RAD");
    if (angle->accessibleName() != angleName) angle->setAccessibleName(angleName);
    cDM_[at(Annunciator::User)]->setVisible(m_.flag(Flags::User));
    cDM_[at(Annunciator::Shift)]->setVisible(m_.flag(Flags::Shift));
    cDM_[at(Annunciator::Program)]->setVisible(m_.flag(Flags::Program));
    cDM_[at(Annunciator::Alpha)]->setVisible(m_.flag(Flags::Alpha));
    cDsp_->show();

    const QString text = Calculator::DisplayText(m_);
    nameDisplay(DisplayReading::readable(text));
    FaceRenderer::DisplayPicture shown =
        renderer_.DrawDisplay(text, pChr_, cDsp_->size(), layout_.scale);
    pDisplay_ = std::move(shown.line);
    // A message on its way across the display keeps its place.
    if (m_.flag(Flags::Scrolling) || m_.sim.ScrollPending)
        showDisplayWindow(m_.sim.ScrollView);
    else
        cDsp_->setPicture(pixmap(std::move(shown.shown)));
}

// Screen readers read the whole line, also while it scrolls: as the
// display's text, blanks included, and without the blanks as its name. Each
// change is told, so a run reads as one word rather than its indicator's
// every step. Switched off, the display has no text, and its name says why.
//
// The face, which has the keyboard, reads as the display too: reading the
// focus after a key or a dialog tells what the display shows. A blank display
// (an empty ALPHA register) is named so, for a reader says nothing of an
// empty name.
void CalculatorFace::nameDisplay(const QString& text) {
    cDsp_->setText(text);
    QString name = m_.sim.bOFF ? QStringLiteral("Calculator OFF") : text.trimmed();
    if (name.isEmpty()) name = QStringLiteral("empty");
    if (cDsp_->accessibleName() == name) return;
    cDsp_->setAccessibleName(name);
    if (QAccessible::isActive()) {
        QAccessibleEvent said(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&said);
    }
}

// The quit's question took the user away from the face when it went off: the
// display says so again.
void CalculatorFace::quitTurnedDown() {
    if (!m_.sim.bOFF) return;
    QAccessibleEvent said(cDsp_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&said);
}

void CalculatorFace::showDisplayWindow(int offset) {
    cDsp_->setPicture(pixmap(renderer_.displayWindow(pDisplay_, offset, cDsp_->size())));
}

void CalculatorFace::scrollMoved() {
    showDisplayWindow(m_.sim.ScrollView);
}

// The running indicator: drawn and painted at once, since the run's 10 ms
// ticks leave the event loop little idle time for a deferred repaint. Screen
// readers hear that a program runs, once, and not where the indicator is.
void CalculatorFace::drawDisplay(const QString& text) {
    if (m_.sim.bOFF) return;
    tellKeys();
    nameDisplay(DisplayReading::running());
    FaceRenderer::DisplayPicture shown =
        renderer_.DrawDisplay(text, pChr_, cDsp_->size(), layout_.scale);
    pDisplay_ = std::move(shown.line);
    cDsp_->setPicture(pixmap(std::move(shown.shown)));
    cDsp_->repaint();
}

void CalculatorFace::keysChanged() {
    applyKeySet(KeyFaces::KeyboardState::of(m_));
    buildStrips(m_.flag(Flags::Shift));
    tellKeys();
}

// Reading the keys costs a key press as much again: without a screen reader
// they are read only when asked.
void CalculatorFace::tellKeys() {
    if (QAccessible::isActive()) updateKeyNames();
}

CalculatorFace::NamedState CalculatorFace::namedState(const Machine& m) {
    const KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m);
    NamedState n;
    n.keyState = s.keyState;
    n.promptStep = s.promptStep;
    n.user = s.user;
    n.shift = s.shift;
    n.alpha = s.alpha;
    if (s.asn) n.asn = *s.asn;
    n.off = m.sim.bOFF;
    n.message = m.flag(Flags::Message);
    n.running = m.sim.bRun && m.sim.TRun && m.sim.TRun->isActive();
    n.prompt = m.flag(Flags::Prompt);
    if (n.prompt) n.sequence = m.calc.Sequence;
    return n;
}

// Each key and strip is named by what it shows and does now; a screen reader
// is told of each name that changes, and of no other.
void CalculatorFace::updateKeyNames() {
    if (naming_) return;
    NamedState now = namedState(m_);
    if (!keyNames_.empty() && keyNames_.front().state == now) return;
    naming_ = true;
    const auto kept = std::find_if(keyNames_.begin(), keyNames_.end(),
                                   [&](const KeyNames& n) { return n.state == now; });
    if (kept != keyNames_.end()) {
        std::rotate(keyNames_.begin(), kept, kept + 1);
    } else {
        if (keyNames_.size() >= kKeptStates) keyNames_.pop_back();
        KeyNames read{std::move(now), {}, {}};
        const KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m_);
        for (int i = 0; i < KeyTable::kCount; ++i)
            read.keys[size_t(i)] = KeyReading::of(s, i, Calculator::KeyUse(m_, i));
        for (int i = 0; i < KeyTable::kAssignable; ++i)
            read.strips[size_t(i)] = KeyReading::strip(s, i);
        keyNames_.insert(keyNames_.begin(), std::move(read));
    }
    const KeyNames& names = keyNames_.front();
    for (int i = 0; i < KeyTable::kCount; ++i) {
        const KeyReading::Reading& r = names.keys[size_t(i)];
        Teclas* key = bu_[size_t(i)];
        if (key->accessibleName() != r.name) key->setAccessibleName(r.name);
        if (key->accessibleDescription() != r.description)
            key->setAccessibleDescription(r.description);
    }
    // A strip a prompt hides keeps its name for when it shows again.
    for (int i = 0; i < KeyTable::kAssignable; ++i) {
        const std::optional<QString>& name = names.strips[size_t(i)];
        FaceCanvas* strip = ff_[size_t(i)];
        if (name && strip->accessibleName() != *name) strip->setAccessibleName(*name);
    }
    naming_ = false;
}

void CalculatorFace::pressedKeyChanged(int index) {
    const int before = butDownNumber_;
    butDownNumber_ = (index >= 0 && index < KeyTable::kCount) ? index : -1;
    if (butDownNumber_ >= 0) buildPressed();
    if (before >= 0) bu_[size_t(before)]->setDown(false);
    if (butDownNumber_ >= 0) bu_[size_t(butDownNumber_)]->setDown(true);
}

void CalculatorFace::shiftChanged() {
    buildKeyPictures(KeyFaces::KeyboardState::of(m_), KeyTable::kShift);
    tellKeys();
}

void CalculatorFace::setDisplayVisible(bool visible) {
    cDsp_->setVisible(visible);
}

void CalculatorFace::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) {
        event->ignore();  // arrows, modifiers and other keys without a character
        return;
    }
    event->accept();
    Calculator::Event_KeyDown(m_, text, event->isAutoRepeat());
}

bool CalculatorFace::focusNextPrevChild(bool) {
    return false;  // Tab is a key like any other
}
