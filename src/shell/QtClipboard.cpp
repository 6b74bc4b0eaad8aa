#include "shell/QtClipboard.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

namespace {

// One line as its UTF-8 bytes, which keep the comment's separator (code 0)
// as a byte of its own; several as a list, since a line read from a file
// may hold any character that could have parted them.
const QString kProgramLine = QStringLiteral("application/x-qxztk-program-line");
const QString kProgramLines = QStringLiteral("application/x-qxztk-program-lines");
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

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

void QtClipboard::setProgramLines(const QString& text, const QStringList& lines) {
    auto* data = new QMimeData;
    data->setText(text);
    if (lines.size() == 1) {
        data->setData(kProgramLine, lines.front().toUtf8());
    } else {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << lines;
        data->setData(kProgramLines, bytes);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QStringList> QtClipboard::programLines() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return std::nullopt;
    if (data->hasFormat(kProgramLines)) {
        // Put there by another program, maybe: only a whole list counts.
        QDataStream in(data->data(kProgramLines));
        in.setVersion(kStreamVersion);
        QStringList lines;
        in >> lines;
        if (in.status() != QDataStream::Ok || !in.atEnd() || lines.isEmpty()) return std::nullopt;
        return lines;
    }
    if (data->hasFormat(kProgramLine))
        return QStringList{QString::fromUtf8(data->data(kProgramLine))};
    return std::nullopt;
}
