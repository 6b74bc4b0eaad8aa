#pragma once

#include "core/MenuId.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable gtest failure messages for Qt texts and menu items.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(l[i], os);
    }
    *os << ']';
}

namespace MenuIds {

inline std::ostream& operator<<(std::ostream& os, Id id) {
    return os << name(id).toStdString();
}

}  // namespace MenuIds
