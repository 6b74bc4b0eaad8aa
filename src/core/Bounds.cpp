/*
 * Shortens text from outside to the limits declared in the header. A name is filtered through
 * ValueInput before it is cut, an assignment passes each of its fields through that same step, and
 * a line is cut unfiltered.
 */
#include "core/Bounds.h"

#include "core/ValueInput.h"

#include <algorithm>

namespace Bounds {

QString cut(QStringView text, qsizetype length) {
    if (text.size() <= length) return text.toString();
    qsizetype n = std::max<qsizetype>(length, 0);
    // A character outside the basic plane is kept whole or not at all.
    if (n > 0 && text[n - 1].isHighSurrogate()) --n;
    return text.left(n).toString();
}

QString last(QStringView text, qsizetype length) {
    if (text.size() <= length) return text.toString();
    qsizetype n = std::max<qsizetype>(length, 0);
    // A tail starting on a low surrogate would have lost its first half: for "a", a surrogate pair
    // and "b", length 2 gives just "b".
    if (n > 0 && text[text.size() - n].isLowSurrogate()) --n;
    return text.right(n).toString();
}

QString name(QStringView text, bool* cut) {
    if (!cut) return ValueInput::cellText(text, kName);
    const QString clean = ValueInput::cellText(text);
    *cut = clean.size() > kName;
    // The parameter hides the function cut here, hence the qualified call.
    return Bounds::cut(clean, kName);
}

QString line(QStringView text) {
    return cut(text, kLine);
}

QString assignment(QStringView entry, bool* cut) {
    constexpr QChar kFieldSep{0};
    constexpr int kFields = 4;
    if (cut) *cut = false;
    QString kept;
    qsizetype from = 0;
    for (int field = 1;; ++field) {
        const qsizetype sep = entry.indexOf(kFieldSep, from);
        bool fieldCut = false;
        kept += name(entry.mid(from, sep < 0 ? -1 : sep - from), &fieldCut);
        if (cut) *cut = *cut || fieldCut;
        // Returning before the separator is added leaves missing fields unpadded.
        if (sep < 0 || field == kFields) return kept;
        kept += kFieldSep;
        from = sep + 1;
    }
}

}  // namespace Bounds
