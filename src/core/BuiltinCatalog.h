#pragma once

#include <QStringList>

// The 117 built-in function names in their fixed catalog order.
namespace BuiltinCatalog {
const QStringList& names();
}
