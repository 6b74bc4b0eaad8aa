#include "face/model/KeyReading.h"

#include "core/KeyTable.h"
#include "core/OverlayClass.h"
#include "core/PromptStates.h"

#include <gtest/gtest.h>

namespace {

using KeyFaces::KeyboardState;

QString entry(const QString& function, const QString& label) {
    return function + QChar(0) + label + QChar(0) + QChar(0);
}

// The readings the face's own tests do not reach through a key sequence: the
// prompts that show codes and letters, the ALPHA characters without a letter,
// a USER function without a label, a prompt's refusal of a key.
TEST(KeyReading, AKeyReadsAsItsFaceShowsIt) {
    using Use = KeyReading::Use;
    const struct {
        const char* name;
        int keyState;
        bool user, shift, alpha;
        int key;
        const char* reads;
        const char* description;
        Use use = Use::Acts;
    } cases[] = {
        {"ASN's key prompt shows a code", PromptKeys::KeyCodes, false, false, false, 11, "33",
         "Unshifted: 33, Shift: -33"},
        {"and the shifted code", PromptKeys::KeyCodes, false, true, false, 33, "-41",
         "Unshifted: 41, Shift: -41"},
        {"where the back arrow keeps its face", PromptKeys::KeyCodes, false, false, false, 16, "←",
         ""},
        {"a stack letter", PromptKeys::StackLetter, false, false, false, 26, "Z", ""},
        {"a key the letters leave blank", PromptKeys::StackLetter, false, false, false, 0,
         "Σ+, inactive", "Not used in this prompt", Use::Refused},
        {"SHIFT as IND", PromptKeys::DigitsOrInd, false, false, false, KeyTable::kShift, "IND", ""},
        {"the ALPHA blank", PromptKeys::Normal, false, false, true, 30, "Space",
         "Unshifted: Space, Shift: 0"},
        {"a shifted ALPHA character", PromptKeys::Normal, false, true, true, 14, "∆",
         "Unshifted: O, Shift: ∆"},
        {"ALPHA keeps R/S", PromptKeys::Normal, false, false, true, 32, "R/S",
         "Unshifted: R/S, Shift: AVIEW"},
        {"a USER function without a label", PromptKeys::Normal, true, false, false, 11, "STO",
         "Unshifted: STO (runs AREA), Shift: LBL"},
        {"a mode key", PromptKeys::Normal, true, true, false, KeyTable::kPower, "ON",
         "Switches the calculator on or off; stops a running program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardState s;
        s.keyState = c.keyState;
        s.user = c.user;
        s.shift = c.shift;
        s.alpha = c.alpha;
        s.asn = OverlayClass::newAsn();
        (*s.asn)[11] = entry(QStringLiteral("AREA"), QString());
        const KeyReading::Reading r = KeyReading::of(s, c.key, c.use);
        EXPECT_EQ(r.name, QString::fromUtf8(c.reads));
        EXPECT_EQ(r.description, QString::fromUtf8(c.description));
    }
}

// A key is named by the legend the face prints on it (or over it, with SHIFT
// on), in characters a speech engine says; the function it runs follows in
// the description where the legend spells it otherwise. The mode keys tell
// what they switch.
TEST(KeyReading, TheNameIsTheLegendTheDescriptionTheFunction) {
    const struct {
        const char* name;
        bool shift;
        int key;
        const char* reads;
        const char* description;
    } cases[] = {
        {"√x", false, 2, "√x", "Unshifted: √x (SQRT), Shift: x²"},
        {"R↓", false, 6, "R↓", "Unshifted: R↓ (RDN), Shift: %"},
        {"a raised −1", true, 7, "SIN⁻¹", "Unshifted: SIN, Shift: SIN⁻¹ (ASIN)"},
        {"a legend only cased otherwise", false, 1, "1/x", "Unshifted: 1/x, Shift: yˣ"},
        {"a sign for an ASCII mnemonic", false, 25, "×", "Unshifted: ×, Shift: x>y?"},
        {"the point, not a bullet", false, 31, ".", "Unshifted: ., Shift: LASTx"},
        {"CATALOG over ENTER", true, 33, "CATALOG",
         "Unshifted: ENTER ↑ (ENTER^), Shift: CATALOG (CAT)"},
        {"ON", false, KeyTable::kPower, "ON",
         "Switches the calculator on or off; stops a running program"},
        {"USER", false, KeyTable::kUser, "USER",
         "USER mode on or off: the keys run their assignments"},
        {"PRGM", false, KeyTable::kPrgm, "PRGM",
         "Program mode on or off: the keys key in program lines"},
        {"ALPHA", false, KeyTable::kAlpha, "ALPHA",
         "ALPHA mode on or off: the keys type characters"},
        {"SHIFT", true, KeyTable::kShift, "SHIFT",
         "Gives the next key the function written over it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardState s;
        s.shift = c.shift;
        const KeyReading::Reading r = KeyReading::of(s, c.key);
        EXPECT_EQ(r.name, QString::fromUtf8(c.reads));
        EXPECT_EQ(r.description, QString::fromUtf8(c.description));
    }
}

}  // namespace
