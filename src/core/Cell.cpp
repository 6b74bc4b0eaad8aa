#include "core/Cell.h"

#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/NumberText.h"

namespace Cell {

QString zero() {
    return QStringLiteral("r") + kSep + QStringLiteral("+0");
}

QString number(double value) {
    return QStringLiteral("r") + kSep + NumberText::registerForm(value);
}

QString number(const Decimal& value) {
    return QStringLiteral("r") + kSep + value.registerForm();
}

QString text(const QString& payload) {
    return QStringLiteral("t") + kSep + payload;
}

QString storedText(QStringView payload) {
    // The tag and the separator take three bytes; a character of one UTF-16
    // unit takes three bytes at most, one of two units four.
    constexpr qsizetype kRoom = Bounds::kCellBytes - 3;
    if (payload.size() <= kRoom / 3) return text(payload.toString());
    // More units than bytes can never fit, so only a short piece is encoded.
    const QString cell = text(payload.left(kRoom).toString());
    return QString::fromUtf8(BinaryCodec::shortStringBytes(cell));
}

QString withoutSeparators(QString text) {
    text.remove(kLineSep);
    return text.remove(kSep);
}

bool isNumber(const QString& cell) {
    return !cell.isEmpty() && cell.at(0) == QLatin1Char('r');
}

namespace {

QStringView payloadView(const QString& cell) {
    const qsizetype sep = cell.indexOf(kSep);
    if (sep >= 0) return QStringView(cell).mid(sep + 1);
    return cell.size() > 2 ? QStringView(cell).mid(2) : QStringView();
}

}  // namespace

bool isWholeNumber(const QString& cell) {
    const QStringView text = payloadView(cell);
    const NumberText::Scan scan = NumberText::scan(text);
    if (!scan.found) return false;
    // Number entry shows EEX and the exponent's sign before its digits.
    QStringView rest = text.sliced(scan.consumed);
    if (rest.startsWith(u'E') || rest.startsWith(u'e')) {
        rest = rest.sliced(1);
        if (rest.startsWith(u'+') || rest.startsWith(u'-')) rest = rest.sliced(1);
    }
    return rest.isEmpty();
}

QString payload(const QString& cell) {
    return payloadView(cell).toString();
}

double value(const QString& cell) {
    return NumberText::read(payloadView(cell));
}

Decimal decimal(const QString& cell) {
    return Decimal::read(payloadView(cell));
}

}  // namespace Cell
