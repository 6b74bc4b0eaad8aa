/*
 * Free PrintTo overloads in the global namespace, beside the Qt types, so that gtest finds them by
 * argument-dependent lookup.
 */
#pragma once

#include <QRect>
#include <QSize>

#include <ostream>

// Readable gtest failure messages for Qt geometry.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << "QSize(" << s.width() << " x " << s.height() << ")";
}
