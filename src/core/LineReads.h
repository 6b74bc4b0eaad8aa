#pragma once

#include <QString>

#include <algorithm>
#include <vector>

// What a reader made of each line of a list, kept beside the list so that a
// line is read once: the run asks at every step whether the line at the
// pointer runs as written, the editor whether a row's code is a fault, and
// the load or the paste that brought the line has already read it.
//
// An answer holds while the line at its place is the text that was read,
// and only for the reading state it was read in (a small code the reader
// makes of what its reading depends on: the printer attached or not, the
// number marks). A line changed, replaced or moved is read again when it is
// asked of; insert and remove move the answers with lines put in or taken
// out before them. The text is kept as a shared copy, so that the usual
// check is one comparison of where the two texts live.
//
// Derived and never saved. A copy of a record copies what was read of its
// lines, which holds of the copy's lines as long as they are the same texts.
template <typename Answer>
class LineReads {
  public:
    // The answer kept for text at place i read in state; null when there is
    // none.
    const Answer* find(qsizetype i, const QString& text, quint8 state) const {
        if (i < 0 || i >= qsizetype(reads_.size())) return nullptr;
        const Read& read = reads_[size_t(i)];
        if (read.state != state || !same(read.text, text)) return nullptr;
        return &read.answer;
    }

    void keep(qsizetype i, const QString& text, quint8 state, Answer answer) {
        if (i < 0) return;
        if (i >= qsizetype(reads_.size())) reads_.resize(size_t(i) + 1);
        Read& read = reads_[size_t(i)];
        read.text = text;
        read.answer = std::move(answer);
        read.state = state;
    }

    // n lines put in before place i.
    void insert(qsizetype i, qsizetype n) {
        if (n <= 0 || i < 0 || i >= qsizetype(reads_.size())) return;
        reads_.insert(reads_.begin() + i, size_t(n), Read{});
    }

    // n lines taken out from place i on.
    void remove(qsizetype i, qsizetype n) {
        if (n <= 0 || i < 0 || i >= qsizetype(reads_.size())) return;
        const qsizetype end = std::min(i + n, qsizetype(reads_.size()));
        reads_.erase(reads_.begin() + i, reads_.begin() + end);
    }

    void clear() { reads_.clear(); }
    // Room for the answers of n lines, as a reading of a whole list takes.
    void reserve(qsizetype n) { reads_.reserve(size_t(std::max<qsizetype>(n, 0))); }

  private:
    static bool same(const QString& a, const QString& b) {
        return a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }

    struct Read {
        QString text;
        Answer answer{};
        // None read: no state a reader makes.
        int state = -1;
    };
    std::vector<Read> reads_;
};
