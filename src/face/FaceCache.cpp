#include "face/FaceCache.h"

#include "core/AtomicSave.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>
#include <QtEndian>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'Z', 'T', 'K', 'F', 'A', 'C', 'E', '\n'};
// The file's format; a new build of the program has a key of its own.
constexpr quint32 kFormat = 1;
constexpr quint32 kMaxText = 4096;
constexpr quint32 kMaxPictures = 4096;
constexpr auto kPixelFormat = QImage::Format_ARGB32_Premultiplied;

// A 64-bit check of a stream of bytes, taken eight at a time.
class Check {
  public:
    void add(const char* data, qint64 size) {
        while (size > 0 && pending_ > 0) {
            tail_[pending_++] = *data++;
            --size;
            if (pending_ == 8) {
                word(tail_);
                pending_ = 0;
            }
        }
        for (; size >= 8; data += 8, size -= 8)
            word(data);
        while (size-- > 0)
            tail_[pending_++] = *data++;
    }
    quint64 value() const {
        quint64 h = h_;
        for (int i = 0; i < pending_; ++i)
            h = (h ^ uchar(tail_[i])) * kPrime;
        return h ^ (h >> 31);
    }

  private:
    static constexpr quint64 kPrime = 0x100000001B3ULL;
    void word(const char* p) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h_ = (h_ ^ w) * kPrime;
        h_ ^= h_ >> 29;
    }
    quint64 h_ = 0x9E3779B97F4A7C15ULL;
    char tail_[8] = {};
    int pending_ = 0;
};

// Reads fields from the bytes of a file, each checked against what is left.
class Fields {
  public:
    explicit Fields(const QByteArray& bytes) : data_(bytes.constData()), left_(bytes.size()) {}
    bool ok() const { return ok_; }
    qint64 left() const { return left_; }
    const char* take(qint64 n) {
        if (!ok_ || n < 0 || n > left_) {
            ok_ = false;
            return nullptr;
        }
        const char* at = data_;
        data_ += n;
        left_ -= n;
        return at;
    }
    quint32 u32() {
        const char* p = take(4);
        return p ? qFromBigEndian<quint32>(p) : 0;
    }
    quint16 u16() {
        const char* p = take(2);
        return p ? qFromBigEndian<quint16>(p) : 0;
    }
    quint64 u64() {
        const char* p = take(8);
        return p ? qFromBigEndian<quint64>(p) : 0;
    }
    QString text(quint32 length) {
        const char* p = take(length);
        return p ? QString::fromUtf8(p, length) : QString();
    }

  private:
    const char* data_;
    qint64 left_;
    bool ok_ = true;
};

// Writes fields to a device, keeping the check of every byte written.
class Writer {
  public:
    explicit Writer(QIODevice& device) : device_(device) {}
    bool ok() const { return ok_; }
    void put(const char* data, qint64 size) {
        if (!ok_) return;
        check_.add(data, size);
        ok_ = device_.write(data, size) == size;
    }
    void u32(quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        put(b, 4);
    }
    void u16(quint16 v) {
        char b[2];
        qToBigEndian(v, b);
        put(b, 2);
    }
    void text(const QByteArray& utf8) { put(utf8.constData(), utf8.size()); }
    void finish() {
        char b[8];
        qToBigEndian(check_.value(), b);
        if (ok_) ok_ = device_.write(b, 8) == 8;
    }

  private:
    QIODevice& device_;
    Check check_;
    bool ok_ = true;
};

// The whole of a regular file, without blocking on what is no file (a pipe
// or a device put in its place); empty when it cannot be read or is larger
// than max.
std::optional<QByteArray> readRegular(const QString& path, qint64 max) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= max) {
        QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
        qint64 got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        if (got == bytes.size()) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

// The build note that the linker wrote into the running program: a hash of
// its linked code, the same for a rebuild of the same code and another for
// any change to it. Read from the program's headers in memory, so it costs
// no file read. Empty when the program has none.
QByteArray buildNote() {
    QByteArray note;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            // The first object is the program itself.
            auto& out = *static_cast<QByteArray*>(data);
            for (int i = 0; i < info->dlpi_phnum && out.isEmpty(); ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_NOTE) continue;
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
                const char* end = at + header.p_memsz;
                const auto aligned = [](size_t n) { return (n + 3) & ~size_t(3); };
                while (end - at >= qsizetype(sizeof(ElfW(Nhdr)))) {
                    ElfW(Nhdr) n;
                    std::memcpy(&n, at, sizeof n);
                    const char* name = at + sizeof n;
                    const char* desc = name + aligned(n.n_namesz);
                    if (n.n_namesz > size_t(end - name) || n.n_descsz > size_t(end - desc)) break;
                    if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0) {
                        out = QByteArray(desc, qsizetype(n.n_descsz));
                        break;
                    }
                    at = desc + aligned(n.n_descsz);
                }
            }
            return 1;
        },
        &note);
    return note;
}

}  // namespace

QString FaceCache::standardFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/TVK Software/ZTK/Face.cache");
}

const QString& FaceCache::programKey() {
    // The program's build: the pictures of another build may be drawn
    // otherwise, and so may those of the same build on another Qt. A file's
    // size and time cannot tell builds apart (a package store gives every
    // file one time); the linker's note of the code can.
    static const QString key = [] {
        const QByteArray note = buildNote();
        if (note.isEmpty()) return QString();
        return QString::number(kFormat) + QLatin1Char('/') + QString::fromLatin1(note.toHex()) +
               QLatin1Char('/') + QLatin1String(qVersion()) + QLatin1Char('/') +
               (Q_BYTE_ORDER == Q_BIG_ENDIAN ? QLatin1Char('B') : QLatin1Char('L'));
    }();
    return key;
}

void FaceCache::open(const QString& key) {
    // A program that cannot tell its build keeps no pictures: they might be
    // another build's.
    if (closed_ || path_.isEmpty() || programKey().isEmpty()) return;
    open_ = true;
    const QString full = programKey() + QLatin1Char('|') + key;
    if (full == key_ && lastRead_ != Read::None) return;
    key_ = full;
    pictures_.clear();
    numbers_.clear();
    read();
}

void FaceCache::read() {
    fonts_.clear();
    const std::optional<QByteArray> bytes = readRegular(path_, kMaxFileBytes);
    if (!bytes) {
        lastRead_ = QFileInfo::exists(path_) ? Read::Damaged : Read::Missing;
        return;
    }
    lastRead_ = Read::Damaged;
    if (bytes->size() < qsizetype(sizeof kMagic) + 8 ||
        std::memcmp(bytes->constData(), kMagic, sizeof kMagic) != 0)
        return;
    // The check first: nothing of a damaged file is looked at further.
    Check check;
    check.add(bytes->constData(), bytes->size() - 8);
    if (check.value() != qFromBigEndian<quint64>(bytes->constData() + bytes->size() - 8)) return;

    Fields f(*bytes);
    f.take(sizeof kMagic);
    if (f.u32() != kFormat) return;
    const quint32 keyLength = f.u32();
    if (keyLength > kMaxText) return;
    const QString key = f.text(keyLength);
    const quint32 fontsLength = f.u32();
    if (fontsLength > kMaxText) return;
    const QString fonts = f.text(fontsLength);
    if (!f.ok()) return;
    if (key != key_) {
        lastRead_ = Read::OtherKey;
        return;
    }
    const quint32 numberCount = f.u32();
    if (numberCount > quint32(kMaxNumbers)) return;
    std::map<QString, int> numbers;
    for (quint32 i = 0; i < numberCount && f.ok(); ++i) {
        const quint16 nameLength = f.u16();
        if (nameLength > kMaxName * 3) return;
        const QString name = f.text(nameLength);
        numbers[name] = int(qint32(f.u32()));
    }
    const quint32 count = f.u32();
    if (count > kMaxPictures) return;
    std::map<QString, Picture> pictures;
    for (quint32 i = 0; i < count && f.ok(); ++i) {
        const quint16 nameLength = f.u16();
        if (nameLength > kMaxName * 3) return;
        const QString name = f.text(nameLength);
        const quint32 width = f.u32();
        const quint32 height = f.u32();
        const quint32 ratio = f.u32();
        if (!f.ok() || width < 1 || width > kMaxSide || height < 1 || height > kMaxSide ||
            ratio < 1000 || ratio > 8000)
            return;
        QImage image(int(width), int(height), kPixelFormat);
        const qint64 row = qint64(width) * 4;
        if (image.isNull() || image.bytesPerLine() != row) return;
        const char* pixels = f.take(row * height);
        if (!pixels) return;
        std::memcpy(image.bits(), pixels, size_t(row * height));
        image.setDevicePixelRatio(ratio / 1000.0);
        pictures[name] = Picture{std::move(image), false, false};
    }
    // Exactly the check is left after the pictures.
    if (!f.ok() || f.left() != 8) return;
    pictures_ = std::move(pictures);
    numbers_ = std::move(numbers);
    fonts_ = fonts;
    lastRead_ = Read::Whole;
}

std::optional<QImage> FaceCache::find(const QString& name) {
    if (!open_) return std::nullopt;
    const auto it = pictures_.find(stored(name));
    if (it == pictures_.end()) return std::nullopt;
    if (!it->second.drawn) ++served_;
    it->second.used = true;
    return it->second.image;
}

void FaceCache::put(const QString& name, const QImage& picture) {
    if (!open_ || picture.isNull()) return;
    ++drawn_;
    pictures_[stored(name)] = Picture{picture, true, true};
}

std::optional<int> FaceCache::number(const QString& name) const {
    if (!open_) return std::nullopt;
    const auto it = numbers_.find(stored(name));
    if (it == numbers_.end()) return std::nullopt;
    return it->second;
}

void FaceCache::putNumber(const QString& name, int value) {
    if (!open_) return;
    const QString key = stored(name);
    const auto it = numbers_.find(key);
    if (it != numbers_.end() && it->second == value) return;
    if (it == numbers_.end() && int(numbers_.size()) >= kMaxNumbers) return;
    numbers_[key] = value;
    numbersChanged_ = true;
}

bool FaceCache::close(const QString& fonts) {
    if (!open_) return false;
    open_ = false;
    closed_ = true;
    const bool otherFonts = lastRead_ == Read::Whole && fonts != fonts_;
    if (otherFonts) {
        // Pictures of other fonts are no longer the face's: the next start
        // draws them all and keeps them again.
        if (AtomicSave::isSaveTarget(path_)) QFile::remove(path_);
    } else if (drawn_ > 0 || numbersChanged_ || lastRead_ != Read::Whole) {
        write(fonts);
    }
    pictures_.clear();
    numbers_.clear();
    return otherFonts && served_ > 0;
}

QString FaceCache::stored(const QString& name) {
    // A long name (one that holds a keyboard's USER labels) goes by its digest.
    if (name.size() <= kMaxName) return name;
    return QLatin1Char('#') +
           QString::fromLatin1(
               QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool FaceCache::write(const QString& fonts) const {
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) return false;
    const auto outcome = AtomicSave::write(path_, [&](QIODevice& device) {
        Writer w(device);
        w.put(kMagic, sizeof kMagic);
        w.u32(kFormat);
        const QByteArray key = key_.toUtf8();
        const QByteArray fontsText = fonts.toUtf8();
        w.u32(quint32(key.size()));
        w.text(key);
        w.u32(quint32(fontsText.size()));
        w.text(fontsText);
        w.u32(quint32(numbers_.size()));
        for (const auto& [name, value] : numbers_) {
            const QByteArray utf8 = name.toUtf8();
            w.u16(quint16(utf8.size()));
            w.text(utf8);
            w.u32(quint32(qint32(value)));
        }
        const auto kept = [](const Picture& p) {
            return p.used && p.image.width() <= kMaxSide && p.image.height() <= kMaxSide;
        };
        quint32 count = 0;
        for (const auto& [name, p] : pictures_)
            if (kept(p)) ++count;
        w.u32(std::min(count, kMaxPictures));
        quint32 written = 0;
        for (const auto& [name, p] : pictures_) {
            if (written == kMaxPictures) break;
            if (!kept(p)) continue;
            const QImage image =
                p.image.format() == kPixelFormat ? p.image : p.image.convertToFormat(kPixelFormat);
            const QByteArray utf8 = name.toUtf8();
            w.u16(quint16(utf8.size()));
            w.text(utf8);
            w.u32(quint32(image.width()));
            w.u32(quint32(image.height()));
            w.u32(quint32(qRound(image.devicePixelRatio() * 1000)));
            const qint64 row = qint64(image.width()) * 4;
            for (int y = 0; y < image.height(); ++y)
                w.put(reinterpret_cast<const char*>(image.constScanLine(y)), row);
            ++written;
        }
        w.finish();
        return w.ok();
    });
    return outcome == AtomicSave::Outcome::Written;
}
