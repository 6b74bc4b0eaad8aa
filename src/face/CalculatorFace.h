#pragma once

#include "core/FaceView.h"
#include "face/FaceRenderer.h"
#include "face/model/FaceLayout.h"
#include "face/model/KeyReading.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <future>
#include <optional>
#include <vector>

class FaceCache;
class FaceCanvas;
class FaceResources;
class Machine;
class cTape;
class Teclas;
struct WorkbenchSettings;

// The calculator's face: 39 keys, 34 label strips, the display, ten
// annunciators and the printer panel, drawn from pictures made ahead (by the
// layout and by DrawState) so that painting only copies them.
//
// What the face does not show at once is made after the face has been
// painted (and made at once when it is asked for before): the keys' pressed
// pictures and the paper tape's panel, hidden until the printer panel opens.
// The first frame of a start then comes that much sooner.
//
// The face keeps no calculator state besides the key drawn pressed: the
// machine owns the state and the timers, the engine decides what is shown and
// calls back through FaceView. A face can therefore be destroyed and rebuilt
// at any time (the view switch does) without losing anything. While it lives
// it is the machine's view.
class CalculatorFace : public QWidget, public FaceView {
    Q_OBJECT

  public:
    // The pictures come from resources and the fonts from settings, which
    // must outlive the face.
    CalculatorFace(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
                   QWidget* parent = nullptr);
    ~CalculatorFace() override;

    // Sizes the face for the scale, the layout and the printer panel, places
    // every child, builds every picture and redraws the display.
    void DrawLayOut();
    // The host window's backdrop at the size DrawLayOut gives the face.
    QImage DrawBackDrop();
    // Starts drawing the backdrop beside the layout, when the start's cache
    // does not hold the face's pictures: DrawBackDrop() then takes it.
    void DrawBackDropLater();
    // Both draw their pictures at the device pixel ratio of the face's
    // screen; true when the face is now on a screen of another ratio (its
    // window moved), and the two are due again.
    bool pixelRatioChanged() const;

    // The key drawn pressed, -1 for none.
    int ButDownNumber() const { return butDownNumber_; }

    Teclas* Bu(int index) const { return bu_.at(size_t(index)); }
    FaceCanvas* FF(int index) const { return ff_.at(size_t(index)); }
    FaceCanvas* cDsp() const { return cDsp_; }
    FaceCanvas* cDM(int index) const { return cDM_.at(size_t(index)); }
    // The paper tape's panel, made at the first need.
    cTape* cPaperTape();

    // The last rendered display line (as wide as its text) and the glyphs.
    const QImage& pDisplay() const { return pDisplay_; }
    const std::vector<QImage>& pChr() const { return pChr_; }
    const FaceLayout& layout() const { return layout_; }

    // The resources' cache while it serves a start, opened for pictures at
    // the pixel ratio and in the label font family given; null after the
    // start (and without a file).
    static FaceCache* startCache(FaceResources& resources, qreal ratio, const QString& family);
    // Starts drawing the art a face at the machine's scale, on a screen of
    // that pixel ratio, makes its pictures from (FaceResources::drawAhead),
    // unless the start's cache holds its pictures already.
    static void drawArtAhead(FaceResources& resources, Machine& m, qreal ratio,
                             const QString& family);

    // Shows the display-wide window of the last line that begins offset
    // pixels from its left end (the message scroll).
    void showDisplayWindow(int offset);

    // What screen readers get of the keys and strips (their names and
    // descriptions: what a press does now), brought up to date with the
    // machine: read again only when the state they are read from changed
    // since, and told for each key whose name changes. The keys' accessible
    // objects ask it before they answer; while a reader listens every change
    // of the machine's state asks it too, and none does without one.
    void updateKeyNames();

    // FaceView
    void displayChanged() override;
    void keysChanged() override;
    void pressedKeyChanged(int index) override;
    void shiftChanged() override;
    void setDisplayVisible(bool visible) override;
    void scrollMoved() override;
    void drawDisplay(const QString& text) override;
    void quitTurnedDown() override;

  signals:
    // The pictures a start showed from the cache were drawn in other fonts
    // than the ones installed now: the layout and the backdrop are due again.
    void picturesStale();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    // The pictures of keys 0..33 and of the strips for one keyboard state.
    // The few states a user moves between are kept, so that going back to
    // one (SHIFT off again, ALPHA off) copies pictures instead of drawing.
    // The pressed pictures of the set a layout makes come after the face is
    // painted (pressedDue); those of a set made later come with it.
    struct KeySet {
        QString signature;
        std::array<QPixmap, 34> up, down;
        bool pressedDue = false;
    };
    struct StripSet {
        QString signature;
        bool shown = true;
        std::array<QPixmap, 34> pictures;
        std::array<bool, 34> visible{};
    };
    static constexpr size_t kKeptStates = 8;

    // The backdrop drawn by DrawBackDropLater(), under its name and ratio.
    struct LaterBackDrop {
        QString name;
        std::future<QImage> picture;
    };
    std::optional<LaterBackDrop> backDropLater_;
    QString backDropName();

    void CreateControls();
    // A picture by a name that says what it shows, at what size: while a
    // start's cache serves, the one kept there, else drawn (and, during a
    // start, kept). The cache's key holds the pixel ratio and fonts.
    // The name (a callable giving a QString) is made only while the cache
    // serves; draw is a callable giving the QImage.
    template <typename Name, typename Draw>
    QImage image(const Name& name, const Draw& draw);
    template <typename Name, typename Draw>
    QPixmap picture(const Name& name, const Draw& draw);
    std::vector<QImage> glyphs(int scale);
    // A key's picture in the keyboard state s, whose signature is sig.
    QPixmap keyPicture(const KeyFaces::KeyboardState& s, const QString& sig, int index,
                       bool pressed);
    static QString sizeName(QSize size);
    // The start's cache for this face's pixel ratio and fonts.
    FaceCache* startCache();
    // Ends the start's serving once the face is on screen.
    void closeStartCache();
    void buildKeyPictures(const KeyFaces::KeyboardState& s, int index);
    // The pressed pictures of the current set, when they are still due.
    void buildPressed();
    // What the layout left for after the face is painted.
    void buildUnseen();
    void buildStrips(bool highlighted);
    void applyKeySet(const KeyFaces::KeyboardState& s, bool pressedLater = false);
    // The keys' names after a change of the machine's state, while a screen
    // reader listens.
    void tellKeys();
    // What screen readers get of the display: its line as they read it.
    void nameDisplay(const QString& text);
    QString signature(const KeyFaces::KeyboardState& s) const;

    Machine& m_;
    WorkbenchSettings& settings_;
    FaceResources& resources_;
    FaceRenderer renderer_;
    FaceLayout layout_;
    int butDownNumber_ = -1;

    std::array<Teclas*, 39> bu_{};
    std::array<FaceCanvas*, 34> ff_{};
    FaceCanvas* cDsp_ = nullptr;
    std::array<FaceCanvas*, 10> cDM_{};
    cTape* tape_ = nullptr;

    std::vector<QImage> pChr_;
    QImage pDisplay_;

    // A layout has left work for after the face is painted.
    bool unseenDue_ = false;

    // Most recently used first; emptied by every layout.
    std::vector<KeySet> keySets_;
    std::vector<StripSet> stripSets_;

    // What the keys' names are read from: the keyboard's state and what
    // decides whether a press acts (KeyReading::Use).
    struct NamedState {
        int keyState = 0;
        int promptStep = 0;
        bool user = false, shift = false, alpha = false;
        QStringList asn;
        bool off = false, message = false, running = false, prompt = false;
        // The instruction an open prompt is keying.
        QString sequence;
        bool operator==(const NamedState&) const = default;
    };
    static NamedState namedState(const Machine& m);
    // The names of the keys and strips in one state. The few states a user
    // moves between are kept (most recently named first, the first one the
    // names given now), so that going back to one (SHIFT off again) reads
    // nothing again.
    struct KeyNames {
        NamedState state;
        std::array<KeyReading::Reading, 39> keys;
        std::array<std::optional<QString>, 34> strips;
    };
    std::vector<KeyNames> keyNames_;
    bool naming_ = false;
};
