#pragma once

#include "qxztk-drive/KeyDriver.h"

#include <QFile>
#include <QLocale>
#include <QString>
#include <QTextStream>

// Number entry writes the locale's decimal separator: a test runs under the
// locale it names while this guard lives.
class LocaleGuard {
  public:
    explicit LocaleGuard(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

  private:
    QLocale saved_;
};

// Scripts that expect "." run under the C locale.
class CLocaleGuard : public LocaleGuard {
  public:
    CLocaleGuard() : LocaleGuard(QLocale::c()) {}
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
