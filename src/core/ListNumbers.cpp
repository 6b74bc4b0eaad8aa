/*
 * Counts through a program listing and words the place of the line last counted, so a walk starts
 * with a fresh object and passes each line to next() in order.
 */
#include "core/ListNumbers.h"

bool ListNumbers::startsCount(QStringView instruction) {
    return instruction.contains(QLatin1StringView("LBL\""));
}

QString ListNumbers::written(int number) {
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

int ListNumbers::next(QStringView instruction) {
    if (startsCount(instruction)) {
        number_ = 1;
        // A label on the first line stays unnamed: no earlier count exists to confuse it with.
        label_ = first_ ? QString() : instruction.toString();
    } else {
        ++number_;
    }
    first_ = false;
    return number_;
}

QString ListNumbers::where(const QString& program) const {
    const QString quotedName = QLatin1Char('"') + program + QLatin1Char('"');
    if (label_.isEmpty()) return QStringLiteral("Line %1 of %2").arg(written(number_), quotedName);
    return QStringLiteral("Line %1 of %2 in %3").arg(written(number_), label_, quotedName);
}
