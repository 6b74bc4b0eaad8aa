#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The texts a message names after a load, an import or a paste, each with
// where it stands: the values the text import could not read, the program
// lines a run could not enter or a paste left out. A message names every one
// of them, so that the user can read or copy them all (a box shows the first
// lines of a long message and the whole under Show Details), each cut to
// kShown characters (an ellipsis marks the cut) with its control characters
// shown as their pictures (U+2400 and on: a NUL would end the message there).
class NamedTexts {
  public:
    static constexpr qsizetype kShown = 40;

    // A text found at where ("Line 12"); after follows its quotes.
    void add(const QString& where, QStringView text, const QString& after = {});
    qsizetype count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    // Each named text on a line of its own, as where: "text"after; "" when
    // there is none.
    QString lines() const;

  private:
    QStringList named_;
    qsizetype count_ = 0;
};

// What a load or an import says of the program lines it took as they were
// written although they cannot run so, named with what is wrong with each:
// "" when there is none.
QString FaultyLinesText(const NamedTexts& lines);
