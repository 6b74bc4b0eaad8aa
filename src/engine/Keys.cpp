#include "engine/Keys.h"

#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/FaceView.h"
#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/PromptStates.h"
#include "engine/Catalog.h"
#include "engine/Dispatch.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/ModeKeys.h"
#include "engine/Prompts.h"
#include "engine/Run.h"
#include "engine/Speak.h"
#include "printer/model/PrintTape.h"

namespace Calculator {

namespace {

// Field 0..3 of the USER assignment of a key: normal name, normal label,
// shifted name, shifted label.
QString assignment(const Machine& m, int index, int field) {
    const AsnArray& asn = m.sim.USERASN;
    if (!asn || index < 0 || index >= int(asn->size())) return {};
    const QStringList fields = asn->at(index).split(QChar(0));
    return field < int(fields.size()) ? fields[field] : QString();
}

// The character of an "a@" key text ("a@65" gives "A"), empty for any other.
QString alphaCharacter(const QString& keyText) {
    bool ok = false;
    const int code = keyText.section(QLatin1Char('@'), 1, 1).toInt(&ok);
    return ok ? QString(QChar(code)) : QString();
}

// USER mode: an unlabelled top-row key calls the local label of its letter
// (A..J, shifted a..e) in the current program, when there is one.
bool userLocalLabel(Machine& m, int index) {
    if (index >= 10 || !m.flag(Flags::User) || m.flag(Flags::Alpha) || m.flag(Flags::Prompt) ||
        m.flag(Flags::Program))
        return false;
    const KeyTable::Key& key = KeyTable::key(index);
    const bool shift = m.flag(Flags::Shift);
    if (!assignment(m, index, shift ? 3 : 1).isEmpty()) return false;
    const QString letter = alphaCharacter(shift ? key.AF : key.AK);
    if (letter.isEmpty() || ProgramEditing::FindLabel(m, letter, false) != 0) return false;
    // A number being keyed is closed as at any key that calls; beyond the
    // range it is refused and nothing is called.
    m.calc.errCode = CloseEntry(m, EntryEnd::Other);
    m.sim.bAedit = false;
    m.calc.Sequence = m.calc.errCode != 0 ? QString() : QStringLiteral("XEQ ") + letter;
    m.calc.DownAction = m.calc.errCode != 0;
    return true;
}

// The name a key text gives the function word ("s@POWER" gives "POWER").
QString keyName(const QString& keyText) {
    return keyText.contains(QLatin1Char('@')) ? keyText.section(QLatin1Char('@'), 1, 1) : keyText;
}

// The keys a running program takes: they stop it.
bool stopsRun(const QString& name) {
    return name == QLatin1String("R/S") || name == QLatin1String("POWER");
}

bool running(const Machine& m) {
    return m.sim.bRun && m.sim.TRun->isActive();
}

}  // namespace

QString CurrentKeyText(const Machine& m, int index) {
    if (index < 0 || index >= KeyTable::kCount) return {};
    const KeyTable::Key& key = KeyTable::key(index);
    const int keyState = m.sim.KeyState;
    if (keyState >= PromptKeys::Digits && keyState <= PromptKeys::StoreRecall) return key.FK;
    const bool user = m.flag(Flags::User);
    const bool shift = m.flag(Flags::Shift);
    if (m.flag(Flags::Alpha)) return shift ? key.AF : key.AK;
    const bool assignable = index < KeyTable::kAssignable;
    if (!shift) {
        if (user && assignable && !m.flag(Flags::Prompt)) {
            const QString name = assignment(m, index, 0);
            if (!name.isEmpty()) return name;
        }
        return key.FK;
    }
    if (user && assignable) {
        const QString name = assignment(m, index, 2);
        if (!name.isEmpty()) return name;
    }
    return key.FF;
}

void ButDown(Machine& m, int index) {
    if (index < 0 || index >= KeyTable::kCount) return;
    FinishTypedKey(m);
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (s.bSound) m.sound().play(QStringLiteral("Sound3"));
    if (FaceView* view = m.view()) view->pressedKeyChanged(index);
    if (s.bOFF && index != KeyTable::kPower) return;

    if (m.flag(Flags::Message)) {
        m.setFlag(Flags::Message, false);
        c.DispReg.clear();
        c.DownAction = true;
        Display(m);
        return;
    }
    if (m.flag(Flags::Scrolling)) {
        // The line stops with its end in view, and the key goes on to act as
        // it does on a line that fits: a message (AVIEW, VIEW), a PROMPT's
        // question, the ALPHA register, a text in X or the program keyed.
        // Only an error, above, takes a key of its own.
        Speak(m, QStringLiteral("Stop Scrolling"), false);
        StopScroll(m);
    }
    c.errCode = 0;

    // A program running on its timer takes no keys but R/S and POWER; during a
    // pause (timer off) the keyboard works.
    const bool running = Calculator::running(m);
    if (!running && userLocalLabel(m, index)) {
        if (c.errCode != 0) {
            General::ErrorMsg(m);
            Display(m);
        }
        return;
    }

    const QString text = CurrentKeyText(m, index);
    const int keyCode = KeyTable::key(index).KeyCode;
    const QString prefix =
        text.contains(QLatin1Char('@')) ? text.section(QLatin1Char('@'), 0, 0) : QString();
    const QString name = keyName(text);
    c.DownAction = false;

    const bool stopKey = stopsRun(name);
    if (s.bRun && stopKey) {
        StopRun(m);
        if (!m.flag(Flags::Catalog)) Display(m);
        c.DownAction = true;
        Speak(m, QStringLiteral("Program Stop"), true);
        return;
    }
    if (running) {
        c.DownAction = true;
        return;
    }

    if (m.flag(Flags::Catalog)) {
        if (!s.TCatalog->isActive()) {
            // A paused listing: SST, BST, R/S and SHIFT act on it, any other
            // key ends it, and back-arrow does nothing more.
            static const QStringList listingKeys = {"R/S", "SST", "BST", "SHIFT"};
            if (!listingKeys.contains(name)) {
                m.setFlag(Flags::Catalog, false);
                s.CurrCatalog.clear();
                if (name == QLatin1String("D")) {
                    c.DownAction = true;
                    c.DispReg.clear();
                    Display(m);
                    return;
                }
            }
        } else if (!stopKey) {
            // A running listing slows down while the key is held.
            s.TCatalog->setPeriod(400);
            c.DownAction = true;
            return;
        }
    }

    if (m.flag(Flags::Prompt)) {
        c.DownAction = Sequence(m, keyCode, text);
    } else if (prefix.isEmpty()) {
        c.errCode = ExqFunction(m, false, keyCode, name);
    } else if (prefix == QLatin1String("n")) {
        c.errCode = KeyPad(m, name);
    } else if (prefix == QLatin1String("a")) {
        c.errCode = KeyAlpha(m, name);
    } else if (prefix == QLatin1String("s")) {
        ExqMode(m, name);
    } else {
        c.errCode = ErrorCode::Nonexistent;
        c.DownAction = true;
    }

    if (!c.DownAction) s.TNull->start(1000, Timer::Mode::Single);
    if (c.errCode != 0) General::ErrorMsg(m);
    if (!m.flag(Flags::Catalog)) Display(m);
}

void ButUp(Machine& m, int index) {
    if (index < 0 || index >= KeyTable::kCount) return;
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (s.bSound) m.sound().play(QStringLiteral("Sound1"));
    if (FaceView* view = m.view()) view->pressedKeyChanged(-1);

    if (s.bOFF) {
        Speak(m, QStringLiteral("Calculator OFF"), false);
        DrawState(m);
        return;
    }
    if (m.flag(Flags::Catalog) && s.TCatalog->isActive()) {
        DrawState(m);
        s.TCatalog->setPeriod(200);
        return;
    }
    if (m.flag(Flags::KeyNulled)) {
        if (s.bRun && !s.TRun->isActive()) {
            // A program pausing: the nulled key lets it go on at once, and
            // its NULL leaves the display to the run.
            s.TRun->setMode(Timer::Mode::Multiple);
            s.TRun->reset();
            c.DispReg.clear();
            return;
        }
        // The key is cancelled: entry and prompt close and X is shown.
        s.bNedit = false;
        s.KeyState = PromptKeys::Normal;
        for (int f : {Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
            m.setFlag(f, false);
        DrawState(m);
        c.Sequence.clear();
        m.setFlag(Flags::KeyNulled, false);
        c.DispReg = c.Stack[VarsCalculator::X];
        Display(m);
        return;
    }
    s.TNull->stop();
    if (c.DownAction) {
        DrawState(m);
        return;
    }
    // A running program takes no release this far: a run now is a pause.
    const bool paused = s.bRun;
    const QString shownAtPress = c.DispReg;
    c.errCode = ExqFunction(m, true, index, c.Sequence);
    // A test, ISG or DSE keyed while a program pauses answers the keyboard:
    // the run goes on with no line of its own skipped.
    if (s.bRun) m.setFlag(Flags::SkipNext, false);
    // The name the press showed is the key's, not the run's: where the
    // function leaves it standing (a test answers only outside a run, a call
    // or a pause shows nothing of its own), it goes, and the run shows its
    // own display again, at its end what it left.
    if (paused && c.DispReg == shownAtPress) c.DispReg.clear();
    s.KeyState = PromptKeys::Normal;
    DrawState(m);
    if (c.errCode != 0 && General::ErrorMsg(m))
        General::PrintTape(m, QStringLiteral("***ERROR***") + QChar(0) + c.DispReg, true);
    Display(m);
}

KeyReading::Use KeyUse(const Machine& m, int index) {
    using Use = KeyReading::Use;
    if (index < 0 || index >= KeyTable::kCount) return Use::Refused;
    if (m.sim.bOFF) return index == KeyTable::kPower ? Use::Acts : Use::Off;
    // Any key takes a message away, as ButDown has it.
    if (m.flag(Flags::Message)) return Use::Acts;
    const QString text = CurrentKeyText(m, index);
    if (running(m)) return stopsRun(keyName(text)) ? Use::Acts : Use::Running;
    if (m.flag(Flags::Prompt) && !PromptTakes(m, KeyTable::key(index).KeyCode, text))
        return Use::Refused;
    return Use::Acts;
}

void PressAndRelease(Machine& m, int index) {
    if (index < 0 || index >= KeyTable::kCount) return;
    ButDown(m, index);
    m.sim.KeyUpIndex = index;
    m.sim.TKeyUp->start(100, Timer::Mode::Single);
}

bool Event_KeyDown(Machine& m, const QString& key, bool autoRepeat) {
    if (key.isEmpty()) return false;
    VarsSimulator& s = m.sim;
    const int index = General::KeyEquivIndex(s.KeyEquiv, General::KeyCode(key));
    const bool pending = s.KeyUpIndex >= 0 && s.TKeyUp->isActive();
    if (autoRepeat && pending && index == s.KeyUpIndex) return false;  // the key held down

    m.beep().beep();
    PressAndRelease(m, index);
    return false;
}

void FinishTypedKey(Machine& m) {
    if (m.sim.KeyUpIndex >= 0 && m.sim.TKeyUp && m.sim.TKeyUp->isActive()) TKeyUp_Action(m);
}

void TKeyUp_Action(Machine& m) {
    const int index = m.sim.KeyUpIndex;
    m.sim.KeyUpIndex = -1;
    m.sim.TKeyUp->stop();
    if (index >= 0) ButUp(m, index);
}

void TNull_Action(Machine& m) {
    m.beep().beep();
    m.setFlag(Flags::KeyNulled, true);
    m.calc.DispReg = Cell::text(QStringLiteral("NULL"));
    Speak(m, QStringLiteral("Null"), true);
    Display(m);
    m.sim.TNull->stop();
}

}  // namespace Calculator
