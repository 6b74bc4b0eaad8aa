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
         "∑+, inactive", "Not used in this prompt", Use::Refused},
        {"SHIFT as IND", PromptKeys::DigitsOrInd, false, false, false, KeyTable::kShift, "IND", ""},
        {"the ALPHA blank", PromptKeys::Normal, false, false, true, 30, "Space",
         "Unshifted: Space, Shift: 0"},
        {"a shifted ALPHA character", PromptKeys::Normal, false, true, true, 14, "∆",
         "Unshifted: O, Shift: ∆"},
        {"ALPHA keeps R/S", PromptKeys::Normal, false, false, true, 32, "R/S",
         "Unshifted: R/S, Shift: AVIEW"},
        {"a USER function without a label", PromptKeys::Normal, true, false, false, 11, "STO",
         "Unshifted: STO (runs AREA), Shift: LBL"},
        {"a mode key", PromptKeys::Normal, true, true, false, KeyTable::kPower, "POWER", ""},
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

}  // namespace
