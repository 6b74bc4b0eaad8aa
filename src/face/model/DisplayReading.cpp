/*
 * Makes a display line speakable; substitution comes before blanking, since codes 12, 13 and 29
 * are control characters themselves.
 */
#include "face/model/DisplayReading.h"

#include "core/ScreenText.h"

namespace DisplayReading {

QString readable(const QString& line) {
    QString text = ScreenText::substituted(line);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return text;
}

QString running() {
    return QStringLiteral("running");
}

}  // namespace DisplayReading
