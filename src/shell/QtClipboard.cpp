#include "shell/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString kProgramLine = QStringLiteral("application/x-qxztk-program-line");

}  // namespace

QString QtClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

std::optional<QString> QtClipboard::selection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return std::nullopt;
    return clipboard->text(QClipboard::Selection);
}

void QtClipboard::setProgramLine(const QString& text, const QString& line) {
    auto* data = new QMimeData;
    data->setText(text);
    // UTF-8 keeps the comment's separator (code 0) as a byte of its own.
    data->setData(kProgramLine, line.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QString> QtClipboard::programLine() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kProgramLine)) return std::nullopt;
    return QString::fromUtf8(data->data(kProgramLine));
}
