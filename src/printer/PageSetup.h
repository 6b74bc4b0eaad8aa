#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

// The page setup kept between print jobs (WorkbenchSettings::PrinterSettings):
// the editor's printouts and the print window share it. The text names the
// paper size and margins in points and the orientation, as
// "size=595x842;orientation=portrait;margins=72,72,72,72".
namespace PageSetup {

QString settingsOf(const QPageLayout& layout);
// The layout of a settings text; nothing for an empty or damaged one.
std::optional<QPageLayout> layoutOf(const QString& settings);

}  // namespace PageSetup
