#include "printer/model/TapeFile.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<TapeModel::Row>;

QByteArray encode(const Rows& rows) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(TapeFile::write(buffer, rows, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    return buffer.data();
}

std::optional<Rows> decode(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return TapeFile::read(buffer);
}

QByteArray header(const char* count) {
    return QByteArray("QX-ZTK Paper Tape\nsome day / some time\nNumber of Lines =\t") + count +
           "\n";
}

// Takes the first `limit` bytes, then refuses to write.
class FailingDevice : public QIODevice {
  public:
    explicit FailingDevice(qint64 limit) : limit_(limit) {}

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (written_ + size > limit_) return -1;
        written_ += size;
        return size;
    }

  private:
    qint64 limit_;
    qint64 written_ = 0;
};

// Points the preferences folder at a fresh temporary folder for one test.
class ConfigHome {
  public:
    ConfigHome()
        : old_(qgetenv("XDG_CONFIG_HOME")), had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    ~ConfigHome() {
        if (had_)
            qputenv("XDG_CONFIG_HOME", old_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool had_;
};

}  // namespace

TEST(TapeFile, WritesHeaderCountAndRowsAndReadsThemBack) {
    const Rows rows = {{"STO 01", "X=1", false}, {"AVIEW", "\"HELLO\"", true}, {"", "", false}};
    const QByteArray bytes = encode(rows);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 7);  // six lines, each ended
    EXPECT_EQ(lines[0], "QX-ZTK Paper Tape");
    EXPECT_TRUE(lines[1].contains(" / "));
    EXPECT_EQ(lines[2], "Number of Lines =\t2Lines");
    EXPECT_EQ(lines[3], "STO 01\tX=1");
    EXPECT_EQ(lines[4], "AVIEW\t\"HELLO\"");
    EXPECT_EQ(lines[5], "\t");
    EXPECT_EQ(lines[6], "");

    TapeModel tape;
    tape.append("old", "");
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const auto back = TapeFile::read(buffer);
    ASSERT_TRUE(back);
    tape.setRows(*back);
    ASSERT_EQ(tape.rowCount(), 3);
    EXPECT_EQ(tape.rows()[1].left, "AVIEW");
    EXPECT_EQ(tape.rows()[1].right, "\"HELLO\"");
    // The alignment is not kept: every right cell comes back right-aligned.
    EXPECT_FALSE(tape.rows()[1].rightLeftAligned);
    EXPECT_EQ(tape.currentRow(), 2);
}

TEST(TapeFile, EmptyTapeWritesMinusOneAndReadsAsNothing) {
    const QByteArray bytes = encode({});
    EXPECT_EQ(bytes.split('\n')[2], "Number of Lines =\t-1Lines");
    EXPECT_EQ(bytes.count('\n'), 3);
    EXPECT_FALSE(decode(bytes));
}

TEST(TapeFile, ReadsDamagedFilesUpToTheirEnd) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int rows;  // -1: nothing to take
        const char* lastLeft;
        const char* lastRight;
    };
    const Case cases[] = {
        {"count beyond the rows", header("5Lines") + "A\t1\nB\t2\n", 2, "B", "2"},
        {"huge count", header("99999999999999999999Lines") + "A\t1\n", 1, "A", "1"},
        {"count without rows", header("0Lines"), 0, "", ""},
        {"no tab on the count line",
         QByteArray("t\nd\nNumber of Lines = 7 Lines\nonly\tone\nnot read\n"), 1, "only", "one"},
        {"count not a number", header("xLines") + "A\tB\n", 1, "A", "B"},
        {"fewer rows taken than present", header("0Lines") + "A\t1\nB\t2\n", 1, "A", "1"},
        {"CRLF line ends", QByteArray("t\r\nd\r\nNumber of Lines =\t1Lines\r\nA\t1\r\nB\t2\r\n"), 2,
         "B", "2"},
        {"last line unended", header("1Lines") + "A\t1\nB\t2", 2, "B", "2"},
        {"tabs inside a cell", header("0Lines") + "L\tR\tlost\tlost\n", 1, "L", "R"},
        {"no tab in a row", header("0Lines") + "plain\n", 1, "plain", ""},
        {"UTF-8 cells", header("0Lines") + "\xe2\x88\x91x = \t\xc2\xb5\n", 1,
         "\u2211x = ", "\u00b5"},
        {"negative count", header("-3Lines") + "A\t1\n", -1, "", ""},
        {"two lines only", QByteArray("t\nd\n"), -1, "", ""},
        {"empty file", QByteArray(), -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = decode(c.bytes);
        if (c.rows < 0) {
            EXPECT_FALSE(rows);
            continue;
        }
        ASSERT_TRUE(rows);
        ASSERT_EQ(int(rows->size()), c.rows);
        if (c.rows == 0) continue;
        EXPECT_EQ(rows->back().left, QString::fromUtf8(c.lastLeft));
        EXPECT_EQ(rows->back().right, QString::fromUtf8(c.lastRight));
    }
}

TEST(TapeFile, WriteReportsADeviceThatFailsPartWay) {
    const Rows rows = {{"A", "1", false}, {"B", "2", false}};
    const qint64 whole = encode(rows).size();
    for (qint64 limit : {qint64(0), qint64(10), whole - 1}) {
        FailingDevice device(limit);
        device.open(QIODevice::WriteOnly);
        EXPECT_FALSE(TapeFile::write(device, rows, QDateTime::currentDateTime())) << limit;
    }
    FailingDevice roomy(whole);
    roomy.open(QIODevice::WriteOnly);
    EXPECT_TRUE(TapeFile::write(roomy, rows, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
}

TEST(TapeFile, AutomaticFileLivesInThePreferencesFolderAndSurvivesARun) {
    ConfigHome home;
    TestMachine t;
    const QString path = home.path() + "/TVK Software/ZTK/PaperTape-ZTK.txt";
    EXPECT_EQ(TapeFile::automaticPath(), path);

    // The first run has no file: nothing is read, nothing changes.
    t->tape.append("kept", "");
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, false));
    EXPECT_EQ(t->tape.rowCount(), 1);

    // Quitting creates both folders and the file, writable by its owner only.
    t->tape.append("PRX", "\"A\"");
    ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
    ASSERT_TRUE(QFile::exists(path));
    const auto perms = QFile::permissions(path);
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    EXPECT_FALSE(perms & (QFileDevice::WriteGroup | QFileDevice::WriteOther));

    // The next start reads the rows back in place of whatever the tape holds.
    TestMachine next;
    for (int i = 0; i < 10; ++i)
        next->tape.append(QString::number(i), "");
    ASSERT_TRUE(TapeFile::FileTapeText(*next, false, false));
    ASSERT_EQ(next->tape.rowCount(), 2);
    EXPECT_EQ(next->tape.rows()[1].left, "PRX");
    EXPECT_EQ(next->tape.rows()[1].right, "\"A\"");

    // An empty tape saved at quit leaves the next tape as it is.
    next->tape.clear();
    ASSERT_TRUE(TapeFile::FileTapeText(*next, true, false));
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, false));
    EXPECT_EQ(t->tape.rowCount(), 2);
}

TEST(TapeFile, ChosenFilesAndCancelledChoosers) {
    ConfigHome home;
    TestMachine t;
    t->tape.append("A", "1");
    t->tape.append("B", "2");

    // A cancelled chooser does nothing, either way.
    EXPECT_FALSE(TapeFile::FileTapeText(*t, true, true));
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, true));
    EXPECT_EQ(t->tape.rowCount(), 2);

    const QString chosen = home.path() + "/mine.txt";
    t.dialogs->files.push_back(chosen);
    ASSERT_TRUE(TapeFile::FileTapeText(*t, true, true));
    EXPECT_FALSE(QFile::exists(TapeFile::automaticPath()));

    t->tape.clear();
    t->tape.append("other", "");
    t.dialogs->files.push_back(chosen);
    ASSERT_TRUE(TapeFile::FileTapeText(*t, false, true));
    ASSERT_EQ(t->tape.rowCount(), 2);
    EXPECT_EQ(t->tape.rows()[0].left, "A");

    // A file that cannot be written or read leaves everything as it was.
    t.dialogs->files.push_back(home.path() + "/missing/folder/tape.txt");
    EXPECT_FALSE(TapeFile::FileTapeText(*t, true, true));
    t.dialogs->files.push_back(home.path() + "/absent.txt");
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, true));
    EXPECT_EQ(t->tape.rowCount(), 2);
}
