#pragma once

#include <QString>
#include <QStringList>

class Machine;

// The editing behind the keyboard equivalences window, without the window: a
// working copy of the 39 equivalence lists and the selected calculator key.
//
// The copy is taken from the live table when the editor is made. Typed keys
// and Clear change only the selected key's list in the copy, and Default
// fills the whole copy with the built-in lists; only Save puts the copy into
// the live table. Dropping the editor (Cancel, the close box) leaves the live
// table as it was, after a Default too. Nothing here writes the preferences
// file: the lists reach it when the application quits.
class KeyEquivEditor {
  public:
    // The selection while no key is selected; every value above the last key
    // counts as none.
    static constexpr int kNone = 50;
    // A list takes at most this many codes, and never more characters than
    // the preferences file's field holds.
    static constexpr int kMaxCodes = 64;
    static constexpr int kMaxLength = 255;

    explicit KeyEquivEditor(Machine& m);

    const QStringList& Equiv() const { return Equiv_; }
    int kid() const { return kid_; }
    bool hasSelection() const;

    void select(int index);

    // A key typed with its text: the code of its first whole character (an
    // emoji's too, not half of it) is added to the selected key's list, with
    // the click sounds before and after. A key that delivers no text is
    // ignored, and a full list refuses the code with the system beep. False
    // when the key was ignored.
    bool typed(const QString& text);
    // Empties the selected key's list.
    void clear();
    // The built-in table, in the copy.
    void restoreDefaults();
    // The copy becomes the live table.
    void save();

    // What the label under key i reads: the names of its codes joined by " † ".
    QString label(int index) const;
    // True when key i's list begins with code 0 or is empty: its label shows
    // that the key is not reachable from the keyboard.
    bool isUnbound(int index) const;

    // The name of calculator key i as the user knows it ("SST", "ENTER").
    static QString keyName(int index);

  private:
    QString list(int index) const;
    bool canAdd(const QString& list, int code) const;

    Machine& m_;
    QStringList Equiv_;
    int kid_ = kNone;
};
