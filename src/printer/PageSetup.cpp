/*
 * Converts a page layout to a line of text and back. settingsOf() writes size, orientation and
 * margins as name=value fields; layoutOf() splits them by name, has numbers() check the numeric
 * ones, and builds a layout only if everything passes. Both directions work in points, so the
 * units must change together.
 */
#include "printer/PageSetup.h"

#include <QMap>
#include <QSizeF>
#include <QStringList>

namespace PageSetup {

namespace {

// Numbers joined by `separator`; nothing unless there are `count` of them,
// each a finite number of at least 0.
std::optional<QList<double>> numbers(const QString& text, QChar separator, int count) {
    const QStringList parts = text.split(separator);
    if (parts.size() != count) return std::nullopt;
    QList<double> values;
    for (const QString& part : parts) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        // NaN fails every comparison, so !(v >= 0) rejects it where v < 0 would not; the upper
        // limit also rejects infinity.
        if (!ok || !(v >= 0) || v > 1e5) return std::nullopt;
        values << v;
    }
    return values;
}

}  // namespace

QString settingsOf(const QPageLayout& layout) {
    // The page size is the paper's own, unaffected by orientation: landscape A4 still gives
    // 595x842, and the orientation field alone carries the turn.
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QStringLiteral("size=%1x%2;orientation=%3;margins=%4,%5,%6,%7")
        .arg(size.width())
        .arg(size.height())
        .arg(layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                            : QStringLiteral("portrait"))
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom());
}

std::optional<QPageLayout> layoutOf(const QString& settings) {
    QMap<QString, QString> fields;
    for (const QString& field : settings.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        // Rejects a field with no equals sign (-1) and one with an empty name (0). Field order is
        // free, and a repeated name keeps its last value.
        if (eq <= 0) return std::nullopt;
        fields.insert(field.left(eq), field.mid(eq + 1));
    }
    // A missing field reads as an empty string, which splits into one part and fails the count; an
    // empty settings text is refused this way.
    const auto size = numbers(fields.value(QStringLiteral("size")), QLatin1Char('x'), 2);
    const auto margins = numbers(fields.value(QStringLiteral("margins")), QLatin1Char(','), 4);
    const QString orientation = fields.value(QStringLiteral("orientation"));
    // The null checks come first because the later terms dereference size. Zero margins pass, but
    // a paper side under 1 point does not.
    if (!size || !margins || (*size)[0] < 1 || (*size)[1] < 1) return std::nullopt;
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        return std::nullopt;
    QPageLayout layout(
        QPageSize(QSizeF((*size)[0], (*size)[1]), QPageSize::Point),
        orientation == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF((*margins)[0], (*margins)[1], (*margins)[2], (*margins)[3]), QPageLayout::Point);
    if (!layout.isValid()) return std::nullopt;
    return layout;
}

}  // namespace PageSetup
