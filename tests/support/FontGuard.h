#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QFont>

// The application's font for the time of a test.
struct FontGuard {
    QFont saved = QApplication::font();
    explicit FontGuard(const QFont& font) { set(font); }
    ~FontGuard() { set(saved); }
    static void set(const QFont& font) {
        QApplication::setFont(font);
        QCoreApplication::processEvents();
    }
};
