#pragma once

#include "qxztk-drive/KeyDriver.h"

#include <QFile>
#include <QLocale>
#include <QString>
#include <QTextStream>

// Number entry writes the locale's decimal separator; scripts that expect "."
// run under the C locale while this guard lives.
class CLocaleGuard {
  public:
    CLocaleGuard() : saved_(QLocale()) { QLocale::setDefault(QLocale::c()); }
    ~CLocaleGuard() { QLocale::setDefault(saved_); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

  private:
    QLocale saved_;
};

// Runs a script of driver commands, one a line, and answers what it wrote.
inline QString runScript(KeyDriver& driver, const QString& script) {
    QString input = script;
    QString output;
    QTextStream in(&input);
    QTextStream out(&output);
    driver.run(in, out);
    return output;
}

// The text of a script or of its expected output; empty when it cannot be read.
inline QString readScriptFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}
