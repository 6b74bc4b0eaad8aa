#pragma once

#include <QImage>
#include <QString>

#include <map>
#include <optional>

// The face's pictures as a start drew them, kept in one file of the user's
// cache folder, so that the next start copies them instead of drawing them
// again: drawing the legends and labels takes most of a start's time, and
// the pictures come out the same at every start with the same scale, pixel
// ratio, fonts and program.
//
// A start opens the cache with its key (what the pictures depend on beyond
// their names: the program's build, the pixel ratio, the label font), asks it
// for each picture by a name that says what the picture shows and at what
// size, and puts in the ones it had to draw. Once the face is on screen it
// closes the cache, which then writes the file anew when any picture was
// drawn rather than read, with the fonts the pictures were drawn in. A file
// whose fonts differ from the ones in use by then goes (the caller redraws
// what it showed from it, and the next start keeps its pictures again).
//
// Beside the pictures the file keeps a few measures of the window around the
// face that take fonts to measure (the menu bar's height), the same way.
//
// The file is never trusted blindly: one that is missing, of another format
// or key, damaged, truncated or longer than it says serves no picture, and
// is rewritten at the close. Writing goes through a save that replaces the
// file whole. Without a file (the default) the cache serves nothing and
// keeps nothing.
//
// The format, big-endian where a number spans bytes:
//   magic "ZTKFACE\n", format version (u32), key and fonts (each a u32
//   length and that many bytes of UTF-8), number count (u32, at most 64)
//   and each number: name (u16 length, UTF-8), value (i32); picture count
//   (u32);
//   each picture: name (u16 length, UTF-8, at most 768 bytes), width, height (u32, 1..8192),
//   device pixel ratio in thousandths (u32), then width x height pixels
//   (32-bit premultiplied ARGB in the machine's order, row by row);
//   a 64-bit check of every byte before it.
class FaceCache {
  public:
    FaceCache() = default;
    FaceCache(const FaceCache&) = delete;
    FaceCache& operator=(const FaceCache&) = delete;

    // The file the pictures are kept in; empty keeps none.
    void setFile(const QString& path) { path_ = path; }
    const QString& file() const { return path_; }

    // Starts serving for a key: reads the file when it is one of that key
    // (at the first open, or when the key changed). Nothing after close().
    void open(const QString& key);
    // Open and not yet closed.
    bool serving() const { return open_; }
    // Closed: it serves nothing more.
    bool closed() const { return closed_; }

    // The picture kept under the name, if the file had it. The file keeps
    // the pictures this start found or put only.
    std::optional<QImage> find(const QString& name);
    // A picture drawn for the face, kept for the file.
    void put(const QString& name, const QImage& picture);
    // A measure of the window around the face (the menu bar's height), kept
    // the same way.
    std::optional<int> number(const QString& name) const;
    void putNumber(const QString& name, int value);

    // Ends the serving: writes the file when a picture was drawn rather
    // than read, or the file was unreadable; removes it when the pictures it
    // held were drawn in other fonts than `fonts`, and answers true when any
    // of those were served (they are due again). Nothing is served after it.
    bool close(const QString& fonts);

    // How many pictures were served from the file, and drawn, so far.
    int served() const { return served_; }
    int drawn() const { return drawn_; }
    // What the last read found.
    enum class Read { None, Missing, Whole, OtherKey, Damaged };
    Read lastRead() const { return lastRead_; }

    // Where a start keeps the pictures: the user's cache folder.
    static QString standardFile();
    // What every key starts with: the format and the program's build.
    static const QString& programKey();

    static constexpr int kMaxSide = 8192;
    // Longer names are kept by their digest.
    static constexpr int kMaxName = 256;
    static constexpr int kMaxNumbers = 64;
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

  private:
    struct Picture {
        QImage image;
        bool drawn = false;
        bool used = false;  // by this start: only those are kept
    };
    static QString stored(const QString& name);
    void read();
    bool write(const QString& fonts) const;

    QString path_;
    QString key_;
    QString fonts_;  // the fonts of the pictures read
    bool open_ = false;
    bool closed_ = false;
    int served_ = 0;
    int drawn_ = 0;
    Read lastRead_ = Read::None;
    std::map<QString, Picture> pictures_;
    std::map<QString, int> numbers_;
    bool numbersChanged_ = false;
};
