#pragma once

#include <QString>
#include <QStringView>

// How the program editor's list numbers a program's lines: from 1 at the top,
// and from 1 again at each line whose instruction holds LBL and a double
// quote (a global label), written with three digits at least. Every message
// that names a line of a program names it by that number, walking the
// listing line by line: "Line 004 of "G3"", with the label its count starts
// at when that is not the program's first line ("Line 004 of LBL"T2" in
// "G3""), since the list gives two lines the same number then.
class ListNumbers {
  public:
    // Whether a line's instruction starts the count again.
    static bool startsCount(QStringView instruction);
    // A number as the list writes it: 001, 012, 1000.
    static QString written(int number);

    // The next line of the listing, by its instruction; its number.
    int next(QStringView instruction);
    int number() const { return number_; }
    // Where the last line given to next() stands, for a message.
    QString where(const QString& program) const;

  private:
    int number_ = 0;
    bool first_ = true;
    // The label the count started at, when that was not the first line.
    QString label_;
};
