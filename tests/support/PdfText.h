#pragma once

#include <QProcess>
#include <QString>

// The text of a PDF file as pdftotext extracts it (poppler-utils), its runs
// of blanks made one (as the layout of the extraction puts them), and the
// number of its pages (the extraction ends every page with a form feed).
inline QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

inline int pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return int(p.readAllStandardOutput().count('\f'));
}

inline bool holds(const QString& text, const char* expected) {
    return text.contains(QString::fromUtf8(expected).simplified());
}
