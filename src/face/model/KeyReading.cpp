#include "face/model/KeyReading.h"

#include "core/KeyTable.h"
#include "core/PromptStates.h"
#include "face/model/DisplayReading.h"
#include "face/model/KeyHelp.h"
#include "face/model/KeyLegends.h"

#include <QStringList>

#include <algorithm>

namespace KeyReading {

namespace {

using KeyFaces::KeyboardState;
using KeyFaces::Source;

// A key text as heard: the three number-entry keys by their functions, an
// ALPHA character as the character it types (a blank as a word).
QString heard(const QString& keyText) {
    if (keyText == QLatin1String("n@C")) return QStringLiteral("CHS");
    if (keyText == QLatin1String("n@E")) return QStringLiteral("EEX");
    if (keyText == QLatin1String("n@D")) return QStringLiteral("←");
    if (keyText.startsWith(QLatin1String("a@"))) {
        bool ok = false;
        const int code = keyText.mid(2).toInt(&ok);
        if (ok && code == ' ') return QStringLiteral("Space");
        if (ok) return DisplayReading::readable(QString(QChar(code)));
    }
    return KeyHelp::displayForm(keyText);
}

bool copies(const KeyFaces::KeyFace& face, Source source) {
    return std::any_of(face.copies.begin(), face.copies.end(),
                       [source](const KeyFaces::Copy& c) { return c.source == source; });
}

// What the key's own picture shows; empty for a key a prompt leaves blank.
QString shownOnKey(const KeyboardState& s, int index) {
    const KeyFaces::KeyFace face = KeyFaces::key(s, index, false);
    if (face.art != KeyFaces::KeyFace::Art::Composed) return legend(index);
    if (face.hasLabel) return face.label.text;
    if (copies(face, Source::KTop)) return legend(index);
    // The ALPHA letter alone: the ALPHA face, or a stack register's letter.
    if (copies(face, Source::KBottom)) return heard(KeyTable::key(index).AK);
    return {};
}

// The USER function a half of the key runs where the face reads otherwise
// (an overlay's label, or a function without a label), as " (runs F)", else
// nothing.
QString runsOtherwise(const KeyboardState& s, int index, bool shifted, const QString& shown) {
    if (!s.user || s.alpha || s.keyState != PromptKeys::Normal || index >= KeyTable::kAssignable)
        return {};
    const QString function = KeyFaces::asnField(s.asn, index, shifted ? 2 : 0);
    return function.isEmpty() || function == shown ? QString()
                                                   : QStringLiteral(" (runs %1)").arg(function);
}

// In a one-digit prompt (FIX, SCI, ENG, TONE, CAT) a top-row key marked 01..10
// types the number's last digit; nothing for any other key or prompt.
QString oneDigit(const KeyboardState& s, int index, const QString& shown) {
    if (s.promptStep != PromptStep::OneDigit || s.keyState == PromptKeys::Normal || index > 9 ||
        shown.size() != 2)
        return {};
    return shown.right(1);
}

// The key's own legend or label, and in brackets the function it runs where
// the legend says it otherwise ("√x (SQRT)"), so that the name can read as
// the face does and the function is still heard.
QString withFunction(const QString& shown, const QString& ownLegend, const QString& keyText) {
    if (shown != ownLegend) return shown;
    const QString function = heard(keyText);
    return KeyLegends::namesOtherwise(shown, function)
               ? QStringLiteral("%1 (%2)").arg(shown, function)
               : shown;
}

// The mode keys, which have no strip, tell what they switch.
QString modeKeyDescription(int index) {
    switch (index) {
        case KeyTable::kPower:
            return QStringLiteral("Switches the calculator on or off; stops a running program");
        case KeyTable::kUser:
            return QStringLiteral("USER mode on or off: the keys run their assignments");
        case KeyTable::kPrgm:
            return QStringLiteral("Program mode on or off: the keys key in program lines");
        case KeyTable::kAlpha:
            return QStringLiteral("ALPHA mode on or off: the keys type characters");
        case KeyTable::kShift:
            return QStringLiteral("Gives the next key the function written over it");
        default:
            return {};
    }
}

QString idleReason(Use use) {
    switch (use) {
        case Use::Refused:
            return QStringLiteral("Not used in this prompt");
        case Use::Off:
            return QStringLiteral("Does nothing while the calculator is off");
        case Use::Running:
            return QStringLiteral("Does nothing while a program runs");
        case Use::Acts:
            break;
    }
    return {};
}

}  // namespace

Reading of(const KeyboardState& s, int index, Use use) {
    const QString key = shownOnKey(s, index);
    const QString unshifted = key.isEmpty() ? legend(index) : key;
    const std::optional<QString> over = strip(s, index);
    const QString digit = oneDigit(s, index, key);
    Reading r;
    r.name = s.shift && over ? *over : digit.isEmpty() ? unshifted : digit;
    if (use != Use::Acts) {
        r.name += QStringLiteral(", inactive");
        r.description = idleReason(use);
        return r;
    }
    QStringList about;
    if (!digit.isEmpty()) about << QStringLiteral("Marked ") + key;
    if (over) {
        const KeyTable::Key& k = KeyTable::key(index);
        about << QStringLiteral("Unshifted: ") + withFunction(unshifted, legend(index), k.FK) +
                     runsOtherwise(s, index, false, key);
        about << QStringLiteral("Shift: ") +
                     withFunction(*over, s.alpha ? QString() : shiftedLegend(index), k.FF) +
                     runsOtherwise(s, index, true, *over);
    } else if (r.name == legend(index)) {
        const QString mode = modeKeyDescription(index);
        if (!mode.isEmpty()) about << mode;
    }
    r.description = about.join(QStringLiteral(", "));
    return r;
}

std::optional<QString> strip(const KeyboardState& s, int index) {
    if (index < 0 || index >= KeyTable::kAssignable || !KeyFaces::stripsVisible(s)) return {};
    const KeyFaces::StripFace face = KeyFaces::strip(s, index, false);
    if (!face.visible) return {};
    if (face.hasLabel) return face.label.text;
    return s.alpha ? heard(KeyTable::key(index).AF) : shiftedLegend(index);
}

QString legend(int index) {
    return KeyLegends::spoken(KeyLegends::onKey(index));
}

QString shiftedLegend(int index) {
    return KeyLegends::spoken(KeyLegends::shifted(index));
}

}  // namespace KeyReading
