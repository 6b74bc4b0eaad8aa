#include "FuzzReaders.h"
#include "core/Flags.h"
#include "core/KeyEquivalences.h"
#include "core/ManualTimers.h"
#include "core/WorkbenchSettings.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Keys.h"
#include "engine/Run.h"
#include "face/model/Backdrop.h"
#include "face/model/FaceLayout.h"
#include "face/model/KeyFaces.h"
#include "face/model/KeyHelp.h"
#include "printer/model/TapeModel.h"
#include "windows/host/Visibility.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// What loading feeds, put to work. The first byte chooses what the rest is: a
// program file, an application module file or a preferences file. It is read
// as the calculator reads it; then, as a user would go on: every program line
// is shown in program mode, the programs run for a few hundred ticks of the
// run timer, keys are pressed through the loaded key equivalences (typed
// characters) and USER assignments (face keys in USER mode), and the face is
// laid out with the loaded scale, layout and window places. Nothing reaches
// the file system; script lines get a small step budget so that each input
// stays quick (the script engine's own target has the real one).
namespace {

constexpr int kLinesShown = 400;
constexpr qint64 kRunMs = 3000;  // 300 ticks
constexpr int kTypedKeys = 120;

void showLines(Machine& m) {
    int shown = 0;
    m.setFlag(Flags::Program, true);
    for (size_t mod = 0; mod < m.calc.CModules.size(); ++mod) {
        const ModuleClass& module = *m.calc.CModules[mod];
        for (int prg = 0; prg <= module.lastPrg(); ++prg) {
            const int lines = int(module.Prg[size_t(prg)]->Listing.size());
            for (int line = -1; line < lines && shown < kLinesShown; ++line, ++shown) {
                m.calc.currMod = int(mod);
                m.calc.currPrg = prg;
                m.calc.currLine = line;
                Calculator::Display(m);
            }
        }
    }
    m.setFlag(Flags::Program, false);
}

// The first programs of each module, each from its first line; a program may
// change program memory as it runs, so the indexes are checked every time.
void runPrograms(Machine& m, ManualTimers& clock) {
    for (size_t mod = 0; mod < m.calc.CModules.size(); ++mod) {
        for (int prg = 0; prg < 3 && prg <= m.calc.CModules[mod]->lastPrg(); ++prg) {
            m.calc.currMod = int(mod);
            m.calc.currPrg = prg;
            m.calc.currLine = 0;
            Calculator::StartRun(m);
            clock.advance(kRunMs / 3);
            m.sim.bRun = false;
            clock.advance(100);
        }
    }
}

void pressKeys(Machine& m, ManualTimers& clock) {
    int typed = 0;
    for (const QString& list : m.sim.KeyEquiv) {
        for (const QString& code : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (++typed > kTypedKeys) break;
            const uint c = code.toUInt();
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
            const char32_t ch = char32_t(c);
            Calculator::Event_KeyDown(m, QString::fromUcs4(&ch, 1));
            clock.advance(150);
        }
    }
    m.setFlag(Flags::User, true);
    for (int key = 0; key < 39; ++key) {
        Calculator::ButDown(m, key);
        Calculator::ButUp(m, key);
        clock.advance(50);
    }
    clock.advance(kRunMs / 3);
}

void layOut(Machine& m, const WorkbenchSettings& settings) {
    for (bool on : {false, true}) {
        m.setFlag(Flags::Printer, on);
        const FaceLayout layout = FaceLayout::of(m);
        if (layout.face.width() <= 0 || layout.face.height() <= 0) __builtin_trap();
        for (const QRect& key : layout.keys) {
            if (!QRect(QPoint(0, 0), layout.face).contains(key)) __builtin_trap();
        }
        Backdrop::plan(m);
    }
    const KeyFaces::KeyboardState state = KeyFaces::KeyboardState::of(m);
    for (int key = 0; key < 39; ++key) {
        KeyFaces::key(state, key, false);
        KeyHelp::text(m, key);
    }
    for (int strip = 0; strip < FaceDesign::kStrips; ++strip)
        KeyFaces::strip(state, strip, false);
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    for (int w = 0; w + 1 < int(settings.WCoord.size()); w += 2)
        General::Visibility(settings.WCoord[size_t(w + 1)], settings.WCoord[size_t(w)], screens);
}

bool load(Machine& m, WorkbenchSettings& settings, uint8_t kind, QIODevice& in) {
    switch (kind % 3) {
        case 0: {
            auto program = std::make_shared<ProgramClass>();
            if (program->ProgramFile(m, false, true, &in) != FileResult::Done) return false;
            m.calc.userMemory().Prg.push_back(program);
            return true;
        }
        case 1: {
            auto module = std::make_shared<ModuleClass>();
            if (module->ModuleFile(m, false, true, &in) != FileResult::Done) return false;
            m.calc.CModules.push_back(module);
            if (!module->Ovl.empty()) module->Ovl[0]->Useit(m);
            return true;
        }
        default:
            return General::PrefRead(m, settings, in, FuzzReaders::moduleAt) !=
                   General::PrefReadResult::Refused;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);

    Services services;
    auto* clock = new ManualTimers;
    services.timers.reset(clock);
    Machine m(std::move(services));
    General::Initialize(m);
    Calculator::Attach(m);
    General::DefaultKeyboard(m);
    m.sim.ScriptSteps = 20000;
    WorkbenchSettings settings;
    settings.coldStart();
    if (!load(m, settings, data[0], in)) return 0;

    showLines(m);
    runPrograms(m, *clock);
    pressKeys(m, *clock);
    layOut(m, settings);

    if (m.calc.MREG.size() > 999 || m.calc.AlphaReg.size() > 24 ||
        m.tape.rowCount() > TapeModel::kMaxRows)
        __builtin_trap();
    return 0;
}
