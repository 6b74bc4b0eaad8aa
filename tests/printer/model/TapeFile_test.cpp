#include "printer/model/TapeFile.h"
#include "core/Bounds.h"
#include "support/ConfigHomeGuard.h"
#include "support/FailingDevice.h"
#include "support/FullDisk.h"
#include "support/PermissionsBind.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Rows = TapeModel::Rows;

QByteArray encode(const Rows& rows) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(TapeFile::write(buffer, rows, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    return buffer.data();
}

TapeFile::Contents decode(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return TapeFile::read(buffer);
}

QByteArray header(const char* count) {
    return QByteArray("QX-ZTK Paper Tape\nsome day / some time\nNumber of Lines =\t") + count +
           "\n";
}

const QString kKeptAs = QStringLiteral("The paper tape file could not be read. It was kept as:\n");

// The most memory this process has held at once, in KiB.
long peakKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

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
    TapeFile::Contents back = TapeFile::read(buffer);
    ASSERT_TRUE(back.rows);
    EXPECT_FALSE(back.damaged);
    tape.setRows(*back.rows);
    ASSERT_EQ(tape.rowCount(), 3);
    EXPECT_EQ(tape.rows()[1].left, "AVIEW");
    EXPECT_EQ(tape.rows()[1].right, "\"HELLO\"");
    // The alignment is not kept: every right cell comes back right-aligned.
    EXPECT_FALSE(tape.rows()[1].rightLeftAligned);
    EXPECT_EQ(tape.currentRow(), 2);
}

TEST(TapeFile, ColumnsLongerThanARowKeepsAreCut) {
    const QString longText(Bounds::kLine + 100, 'T');
    const TapeFile::Contents back =
        decode(encode({{longText, longText, false}, {"A", "B", false}}));
    ASSERT_TRUE(back.rows);
    ASSERT_EQ(back.rows->size(), 2u);
    EXPECT_EQ(back.rows->front().left, QString(Bounds::kLine, 'T'));
    EXPECT_EQ(back.rows->front().right, QString(Bounds::kLine, 'T'));
    EXPECT_EQ(back.rows->back().right, "B");
    EXPECT_FALSE(back.damaged);
}

// The longest line the writer makes (two columns of the longest a row keeps,
// three bytes a character) reads back whole, with LF or CRLF; a line longer
// than any of a tape file refuses the file wherever it stands, the title
// included, with no row taken.
TEST(TapeFile, ALineLongerThanAnyOfATapeFileRefusesIt) {
    const QString longest(Bounds::kLine, QChar(0x20AC));
    const QByteArray whole = encode({{"A", "1", false}, {longest, longest, false}});
    QByteArray crlf = whole;
    crlf.replace("\n", "\r\n");
    for (const QByteArray& bytes : {whole, crlf}) {
        const TapeFile::Contents back = decode(bytes);
        ASSERT_TRUE(back.rows);
        ASSERT_EQ(back.rows->size(), 2u);
        EXPECT_EQ(back.rows->back().left, longest);
        EXPECT_EQ(back.rows->back().right, longest);
        EXPECT_FALSE(back.damaged);
        EXPECT_EQ(back.longLine, 0);
    }
    const QByteArray tooLong(Bounds::kTextLineBytes + 1, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 line;
        bool titled;
    } cases[] = {
        {"a row", header("2Lines") + "A\t1\n" + tooLong + "\nB\t2\n", 5, true},
        {"the last row, not ended", header("1Lines") + "A\t1\n" + tooLong, 5, true},
        {"the title", tooLong + "\n", 1, false},
        {"the count", "QX-ZTK Paper Tape\nday\n" + tooLong + "\nA\t1\n", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TapeFile::Contents back = decode(c.bytes);
        EXPECT_FALSE(back.rows);
        EXPECT_TRUE(back.damaged);
        EXPECT_EQ(back.longLine, c.line);
        EXPECT_EQ(back.titled, c.titled);
    }
}

// APPEND of a file of one endless line (2 GB without a line end, sparse on
// disk), of a tape file whose row runs on for as long, of a pipe and of a
// link to a device that never ends: each is refused at once, in words,
// having read no more than a line of a tape file, and the tape keeps its rows.
TEST(TapeFile, AppendRefusesAnEndlessLineAndWhatIsNoFile) {
    ConfigHomeGuard home;
    constexpr qint64 kEndless = qint64(2) << 30;
    const QString endless = home.path() + "/endless.txt";
    const QString endlessRow = home.path() + "/endless row.txt";
    const QString pipe = home.path() + "/pipe.txt";
    const QString zero = home.path() + "/zero.txt";
    {
        QFile file(endless);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kEndless));
    }
    {
        QFile file(endlessRow);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write(header("1Lines") + "A\t1\n") > 0 && file.resize(kEndless));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString refused = "Paper Tape could not be Appended\n\n";
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {endless,
         "endless.txt is not a paper tape file: its first line is longer than any line of a "
         "paper tape file."},
        {endlessRow,
         "endless row.txt is damaged: its line 5 is longer than any line of a paper tape file."},
        {pipe, "pipe.txt is not a file."},
        {zero, "zero.txt is not a file."},
    };
    const long before = peakKiB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TestMachine t;
        t->tape.append("A", "1");
        t.dialogs->files = {c.path};
        EXPECT_FALSE(TapeFile::FileTapeText(*t, false, true));
        EXPECT_EQ(t.dialogs->messages, QStringList{refused + c.message});
        ASSERT_EQ(t->tape.rowCount(), 1);
        EXPECT_EQ(t->tape.rows()[0].left, "A");
    }
    EXPECT_LT(peakKiB() - before, 256 * 1024);
}

TEST(TapeFile, EmptyTapeWritesMinusOneAndReadsAsNothing) {
    const QByteArray bytes = encode({});
    EXPECT_EQ(bytes.split('\n')[2], "Number of Lines =\t-1Lines");
    EXPECT_EQ(bytes.count('\n'), 3);
    const TapeFile::Contents back = decode(bytes);
    EXPECT_FALSE(back.rows);
    EXPECT_FALSE(back.damaged);
}

TEST(TapeFile, ReadsDamagedFilesUpToTheirEnd) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int rows;  // -1: nothing to take
        const char* lastLeft;
        const char* lastRight;
        bool damaged;
    };
    const Case cases[] = {
        {"count beyond the rows", header("5Lines") + "A\t1\nB\t2\n", 2, "B", "2", true},
        {"huge count", header("99999999999999999999Lines") + "A\t1\n", 1, "A", "1", true},
        {"count without rows", header("0Lines"), 0, "", "", true},
        {"no tab on the count line",
         QByteArray("t\nd\nNumber of Lines = 7 Lines\nonly\tone\nnot read\n"), 1, "only", "one",
         true},
        {"count not a number", header("xLines") + "A\tB\n", 1, "A", "B", true},
        {"fewer rows taken than present", header("0Lines") + "A\t1\nB\t2\n", 1, "A", "1", true},
        {"another title", "Shopping\nd\nNumber of Lines =\t0Lines\nA\t1\n", 1, "A", "1", true},
        {"CRLF line ends",
         QByteArray("QX-ZTK Paper Tape\r\nd\r\nNumber of Lines =\t1Lines\r\nA\t1\r\nB\t2\r\n"), 2,
         "B", "2", false},
        {"last row without its line end", header("1Lines") + "A\t1\nB\t2", 2, "B", "2", true},
        {"count line without its line end", QByteArray("t\nd\nNumber of Lines =\t-1Lines"), -1, "",
         "", true},
        {"tabs inside a cell", header("0Lines") + "L\tR\tlost\tlost\n", 1, "L", "R", false},
        {"no tab in a row", header("0Lines") + "plain\n", 1, "plain", "", false},
        {"UTF-8 cells", header("0Lines") + "\xe2\x88\x91x = \t\xc2\xb5\n", 1,
         "\u2211x = ", "\u00b5", false},
        {"negative count", header("-1Lines"), -1, "", "", false},
        {"negative count with rows", header("-3Lines") + "A\t1\n", -1, "", "", true},
        {"two lines only", QByteArray("t\nd\n"), -1, "", "", true},
        {"empty file", QByteArray(), -1, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TapeFile::Contents contents = decode(c.bytes);
        EXPECT_EQ(contents.damaged, c.damaged);
        const auto& rows = contents.rows;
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

// A roll holds the newest rows only: a file of more keeps its last ones, and
// the load says how many were left out.
TEST(TapeFile, AFileLongerThanTheRollGivesItsNewestRows) {
    const int rows = TapeModel::kMaxRows + 1234;
    QByteArray bytes = header(QByteArray::number(rows - 1).append("Lines").constData());
    for (int i = 0; i < rows; ++i)
        bytes += QByteArray::number(i) + "\tX=" + QByteArray::number(i) + "\n";
    const TapeFile::Contents contents = decode(bytes);
    ASSERT_TRUE(contents.rows);
    EXPECT_FALSE(contents.damaged);
    EXPECT_EQ(contents.leftOut, 1234);
    ASSERT_EQ(int(contents.rows->size()), TapeModel::kMaxRows);
    EXPECT_EQ(contents.rows->front().left, "1234");
    EXPECT_EQ(contents.rows->back().right, QStringLiteral("X=%1").arg(rows - 1));
    EXPECT_EQ(decode(header("1Lines") + "A\t1\nB\t2\n").leftOut, 0);

    ConfigHomeGuard home;
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic" : "chosen");
        const QString path = automatic ? TapeFile::automaticPath() : home.path() + "/long.txt";
        ASSERT_TRUE(TestFiles::write(path, bytes));
        TestMachine t;
        if (!automatic) {
            t->tape.append("own", "");
            t.dialogs->files = {path};
        }
        ASSERT_TRUE(TapeFile::FileTapeText(*t, false, !automatic));
        ASSERT_EQ(t.dialogs->messages.size(), 1);
        if (!automatic) {
            // Appended as if printed row by row: the roll dropped its oldest
            // thousand rows twice past the full roll, the tape's own first.
            ASSERT_EQ(t->tape.rowCount(), TapeModel::kMaxRows - 765);
            EXPECT_EQ(t->tape.rows().front().left, "1999");
            EXPECT_EQ(t->tape.rows().back().right, QStringLiteral("X=%1").arg(rows - 1));
            EXPECT_EQ(t.dialogs->messages[0],
                      "long.txt holds 101234 rows, more than the paper tape keeps: its newest "
                      "99235 are shown, and the oldest 1999 were left out.");
            // A file the user chose is never written over by us: it stays.
            EXPECT_EQ(TestFiles::read(path), bytes);
            continue;
        }
        EXPECT_EQ(t->tape.rowCount(), TapeModel::kMaxRows);
        const QString said = QFileInfo(path).fileName() +
                             " holds 101234 rows, more than the paper tape keeps: its newest "
                             "100000 are shown, and the oldest 1234 were left out.";
        // The automatic file is rewritten at the next quit with the rows the
        // tape holds: the whole file is kept beside it first, and the user is
        // told where.
        const QString keptAs = said + "\nThe whole file was kept as:\n";
        const QString message = t.dialogs->messages[0];
        ASSERT_TRUE(message.startsWith(keptAs)) << message.toStdString();
        const QString kept = message.mid(keptAs.size());
        EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFileInfo(kept).fileName().contains(
            QRegularExpression("^PaperTape-ZTK\\.txt\\.long-\\d{8}-\\d{6}$")));
        EXPECT_EQ(TestFiles::read(kept), bytes);
        ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
        EXPECT_EQ(TestFiles::read(kept), bytes);

        // The file the quit wrote fits the roll: read in silence, nothing kept.
        TestMachine next;
        ASSERT_TRUE(TapeFile::FileTapeText(*next, false, false));
        EXPECT_EQ(next->tape.rowCount(), TapeModel::kMaxRows);
        EXPECT_TRUE(next.dialogs->messages.isEmpty());
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                      .entryList({QStringLiteral("PaperTape-ZTK.txt.*")}, QDir::Files),
                  QStringList{QFileInfo(kept).fileName()});
    }

    // Long and damaged (a row more than it announces): one message says both,
    // and the copy is kept as damaged.
    const QString path = TapeFile::automaticPath();
    ASSERT_TRUE(TestFiles::write(path, bytes + "one more\t\n"));
    TestMachine t;
    ASSERT_TRUE(TapeFile::FileTapeText(*t, false, false));
    ASSERT_EQ(t.dialogs->messages.size(), 1);
    const QString keptAs =
        "PaperTape-ZTK.txt holds 101234 rows, more than the paper tape keeps: "
        "its newest 100000 are shown, and the oldest 1234 were left out.\n" +
        kKeptAs;
    const QString message = t.dialogs->messages[0];
    ASSERT_TRUE(message.startsWith(keptAs)) << message.toStdString();
    EXPECT_TRUE(
        QFileInfo(message.mid(keptAs.size())).fileName().startsWith("PaperTape-ZTK.txt.damaged-"));
    EXPECT_EQ(TestFiles::read(message.mid(keptAs.size())), bytes + "one more\t\n");
}

TEST(TapeFile, WriteReportsADeviceThatFailsPartWay) {
    const Rows rows = {{"A", "1", false}, {"B", "2", false}};
    const qint64 whole = encode(rows).size();
    for (qint64 limit : {qint64(0), qint64(10), whole - 1}) {
        FailingDevice device(limit);
        EXPECT_FALSE(TapeFile::write(device, rows, QDateTime::currentDateTime())) << limit;
    }
    FailingDevice roomy(whole);
    EXPECT_TRUE(TapeFile::write(roomy, rows, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
}

TEST(TapeFile, AutomaticFileLivesInThePreferencesFolderAndSurvivesARun) {
    ConfigHomeGuard home;
    TestMachine t;
    const QString path = home.path() + "/TVK Software/ZTK/PaperTape-ZTK.txt";
    EXPECT_EQ(TapeFile::automaticPath(), path);

    // The first run has no file: nothing is read, nothing changes.
    t->tape.append("kept", "");
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, false));
    EXPECT_EQ(t->tape.rowCount(), 1);

    // Quitting creates both folders and the file.
    t->tape.append("PRX", "\"A\"");
    ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
    ASSERT_TRUE(QFile::exists(path));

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
    ConfigHomeGuard home;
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

    // A chosen file's rows come after the tape's own.
    t->tape.clear();
    t->tape.append("other", "");
    t.dialogs->files.push_back(chosen);
    ASSERT_TRUE(TapeFile::FileTapeText(*t, false, true));
    ASSERT_EQ(t->tape.rowCount(), 3);
    EXPECT_EQ(t->tape.rows()[0].left, "other");
    EXPECT_EQ(t->tape.rows()[1].left, "A");
    EXPECT_EQ(t->tape.rows()[2].right, "2");
    EXPECT_EQ(t->tape.currentRow(), 2);

    // A file that cannot be written or read leaves everything as it was.
    t.dialogs->files.push_back(home.path() + "/missing/folder/tape.txt");
    EXPECT_FALSE(TapeFile::FileTapeText(*t, true, true));
    t.dialogs->files.push_back(home.path() + "/absent.txt");
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, true));
    EXPECT_EQ(t->tape.rowCount(), 3);
}

// APPEND takes rows from tape files only: any other file, or a damaged one
// with no row to read, adds nothing, takes nothing away (the tape keeps its
// rows and its cursor row) and is refused in words.
TEST(TapeFile, AChosenFileIsAppendedOnlyWhenItIsATapeFile) {
    ConfigHomeGuard home;
    const QString notTape =
        "Paper Tape could not be Appended\n\nchosen.txt is not a paper tape file: it does not "
        "begin with the line \"QX-ZTK Paper Tape\" of a paper tape file.";
    const QString empty =
        "Paper Tape could not be Appended\n\nchosen.txt is not a paper tape file: it is empty.";
    const QString damaged =
        "Paper Tape could not be Appended\n\nchosen.txt is damaged: it holds no "
        "row that could be read.";
    const QString inPart = "Paper Tape Appended in part\n\nchosen.txt is damaged: ";
    const struct {
        const char* name;
        QByteArray bytes;
        int added;
        QString message;
    } cases[] = {
        {"an empty tape's file", header("-1Lines"), 0, ""},
        {"a byte order mark before the title", "\xEF\xBB\xBF" + header("0Lines") + "A\t1\n", 1, ""},
        {"cut inside its last row", header("1Lines") + "A\t1\nB\t5.0", 2,
         inPart + "it ends inside its last row, which was added as far as it goes. The 2 rows "
                  "read from it were added."},
        {"a count beyond the rows", header("5Lines") + "A\t1\n", 1,
         inPart + "fewer rows follow than its count line announces. The row read from it was "
                  "added."},
        {"more rows than the count", header("0Lines") + "A\t1\nB\t2\n", 1,
         inPart + "more rows follow than its count line announces, and only those it announces "
                  "were read. The row read from it was added."},
        {"a row longer than a row keeps",
         header("0Lines") + QByteArray(Bounds::kLine + 1, 'T') + "\t1\n", 1,
         inPart + "a row of it is longer than the 65535 characters a column of the paper tape "
                  "keeps, and was cut to fit. The row read from it was added."},
        {"a count without rows", header("0Lines"), 0, damaged},
        {"a count below zero with rows", header("-3Lines") + "A\t1\n", 0, damaged},
        {"two lines only", QByteArray("QX-ZTK Paper Tape\nsome day\n"), 0, damaged},
        {"an empty file", QByteArray(), 0, empty},
        {"a text of four lines", QByteArray("one\ntwo\nthree\nfour\n"), 0, notTape},
        {"another title", QByteArray("Shopping\nd\nNumber of Lines =\t0Lines\nA\t1\n"), 0, notTape},
        {"binary without line ends", QByteArray("\x00\xff\xfe\x01\x80PK\x03\x04", 9).repeated(50),
         0, notTape},
        {"binary with line ends",
         QByteArray("\x7f"
                    "ELF\x02\n\x00\n\xff\t\n\x01\x02\t\x03\n",
                    16),
         0, notTape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home.path() + "/chosen.txt";
        ASSERT_TRUE(TestFiles::write(path, c.bytes));
        TestMachine t;
        for (int i = 0; i < 10; ++i)
            t->tape.append(QString::number(i), "1");
        t->tape.setCurrentRow(4);
        t.dialogs->files = {path};
        EXPECT_EQ(TapeFile::FileTapeText(*t, false, true), c.added > 0);
        ASSERT_EQ(t->tape.rowCount(), 10 + c.added);
        EXPECT_EQ(t->tape.rows()[9].left, "9");
        EXPECT_EQ(t->tape.currentRow(), c.added > 0 ? 9 + c.added : 4);
        EXPECT_EQ(t.dialogs->messages,
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // A folder is no file to read.
    TestMachine t;
    t->tape.append("A", "1");
    t.dialogs->files = {home.path()};
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, true));
    EXPECT_EQ(t->tape.rowCount(), 1);
}

// A new tape file follows the umask; a saved one keeps the mode it had.
TEST(TapeFile, TheAutomaticFileKeepsItsMode) {
    ConfigHomeGuard home;
    TestMachine t;
    t->tape.append("A", "1");
    const QString path = TapeFile::automaticPath();
    {
        UmaskGuard mask(077);
        ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
        EXPECT_EQ(TestFiles::modeOf(path), 0600u);
    }
    UmaskGuard mask(022);
    for (mode_t mode : {mode_t(0600), mode_t(0644)}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
        EXPECT_EQ(TestFiles::modeOf(path), mode);
    }
}

// An automatic file that cannot be read whole is moved aside whole, out of
// the way of the next save; the user is told where.
TEST(TapeFile, ADamagedAutomaticFileIsKeptAside) {
    ConfigHomeGuard home;
    const QString path = TapeFile::automaticPath();
    const QByteArray damaged = header("5Lines") + "A\t1\nB\t2";  // cut short
    ASSERT_TRUE(TestFiles::write(path, damaged));
    TestMachine t;
    EXPECT_TRUE(TapeFile::FileTapeText(*t, false, false));  // what is there is read
    EXPECT_EQ(t->tape.rowCount(), 2);
    ASSERT_EQ(t.dialogs->messages.size(), 1);
    const QString message = t.dialogs->messages[0];
    ASSERT_TRUE(message.startsWith(kKeptAs)) << message.toStdString();
    const QString kept = message.mid(kKeptAs.size()).section('\n', 0, 0);
    // The same box says what of the file is on the tape.
    EXPECT_EQ(message, kKeptAs + kept + "\nThe paper tape shows the 2 rows read from it.");
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("PaperTape-ZTK.txt.damaged-"));
    EXPECT_EQ(TestFiles::read(kept), damaged);
    // The file stays in its place until the save replaces it.
    EXPECT_EQ(TestFiles::read(path), damaged);
    ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
    EXPECT_EQ(TestFiles::read(kept), damaged);
    EXPECT_NE(TestFiles::read(path), damaged);

    // A whole file is read in silence and stays where it is.
    t.dialogs->messages.clear();
    EXPECT_TRUE(TapeFile::FileTapeText(*t, false, false));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    EXPECT_TRUE(QFile::exists(path));

    // A file the user chose is never written over by us: nothing is moved,
    // and what of it was added is told.
    const QString chosen = home.path() + "/chosen.txt";
    ASSERT_TRUE(TestFiles::write(chosen, damaged));
    t.dialogs->files.push_back(chosen);
    EXPECT_TRUE(TapeFile::FileTapeText(*t, false, true));
    EXPECT_EQ(t.dialogs->messages,
              QStringList{"Paper Tape Appended in part\n\nchosen.txt is damaged: it ends inside "
                          "its last row, which was added as far as it goes. The 2 rows read from "
                          "it were added."});
    EXPECT_EQ(TestFiles::read(chosen), damaged);
}

// The file is cut inside its last row, at every byte of it ("5.0" left of
// "5.0000", the line end gone last): the start reads what is there, says that
// the file was damaged and where it was kept whole, and the next save writes
// a file that reads whole. Only the file with its last line end is whole.
TEST(TapeFile, ATapeCutInsideItsLastRowIsDamaged) {
    ConfigHomeGuard home;
    const QString path = TapeFile::automaticPath();
    const QByteArray whole = encode({{"12.5", "STO 05"}, {"x", "5.0000"}});
    const qsizetype lastRow = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    ASSERT_EQ(whole.mid(lastRow), "x\t5.0000\n");
    for (qsizetype cut = lastRow + 1; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(whole.left(cut).mid(lastRow).toStdString());
        const QByteArray bytes = whole.left(cut);
        ASSERT_TRUE(TestFiles::write(path, bytes));
        TestMachine t;
        EXPECT_TRUE(TapeFile::FileTapeText(*t, false, false));
        ASSERT_EQ(t->tape.rowCount(), 2);
        EXPECT_EQ(t->tape.rows()[0].right, "STO 05");
        if (cut == whole.size()) {
            EXPECT_TRUE(t.dialogs->messages.isEmpty());
            continue;
        }
        ASSERT_EQ(t.dialogs->messages.size(), 1);
        const QString message = t.dialogs->messages[0];
        ASSERT_TRUE(message.startsWith(kKeptAs)) << message.toStdString();
        EXPECT_EQ(TestFiles::read(message.mid(kKeptAs.size()).section('\n', 0, 0)), bytes);
        t->kept.keep();
        ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_FALSE(TapeFile::read(saved).damaged);
    }
}

// An automatic file that cannot be read, or that stands in a folder that
// cannot be read, holds rows this run knows nothing of: the start says why,
// keeps nothing aside as damaged, and no save of the run replaces the file,
// also once it can be read again. Root reads whatever the permissions say,
// so the test lowers the capabilities that let it.
TEST(TapeFile, AnAutomaticFileThatCannotBeReadIsToldAndNeverSavedOver) {
    ConfigHomeGuard home;
    const QString path = TapeFile::automaticPath();
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray rows = header("1Lines") + "A\t1\nB\t2\n";
    const struct {
        const char* name;
        QString closed;  // made mode 000 at the start
        QString toldOf;
    } cases[] = {
        {"the file", path, "The paper tape file cannot be read (Permission denied):\n" + path},
        {"its folder", folder,
         "The folder of the paper tape file cannot be read (Permission denied):\n" + folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestFiles::write(path, rows));
        const mode_t mode = TestFiles::modeOf(c.closed);
        TestMachine t;
        {
            PermissionsBind bind;
            if (!bind.ready()) GTEST_SKIP() << "permissions do not bind here";
            ASSERT_EQ(::chmod(QFile::encodeName(c.closed).constData(), 0), 0);
            EXPECT_FALSE(TapeFile::FileTapeText(*t, false, false));
            ASSERT_EQ(t.dialogs->messages.size(), 1);
            EXPECT_TRUE(t.dialogs->messages[0].startsWith(c.toldOf))
                << t.dialogs->messages[0].toStdString();
            EXPECT_EQ(t->tape.rowCount(), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(c.closed).constData(), mode), 0);
        EXPECT_FALSE(TapeFile::FileTapeText(*t, true, false));
        t->kept.keep();
        EXPECT_EQ(TestFiles::read(path), rows);
        EXPECT_EQ(QDir(folder).entryList({"*.damaged-*"}, QDir::Files), QStringList());
        // A run that could read it saves over it as ever.
        TestMachine next;
        EXPECT_TRUE(TapeFile::FileTapeText(*next, false, false));
        EXPECT_TRUE(next.dialogs->messages.isEmpty());
        EXPECT_TRUE(TapeFile::FileTapeText(*next, true, false));
    }
}

// What stands where the automatic file goes and is no file is never opened
// (a pipe or a device could block or never end) nor written over: the start
// says that the tape file cannot be used, and what stands there.
TEST(TapeFile, AnAutomaticFileThatIsNoFileIsToldAtTheStart) {
    ConfigHomeGuard home;
    const QString path = TapeFile::automaticPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const struct {
        const char* name;
        std::function<bool()> make;
        QString what;
        mode_t type;  // of what the path leads to; 0 for nothing
    } cases[] = {
        {"a folder", [&] { return QDir().mkdir(path); }, "a folder", S_IFDIR},
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "a named pipe", S_IFIFO},
        {"a link to /dev/zero", [&] { return QFile::link("/dev/zero", path); },
         "a link to a device", S_IFCHR},
        {"a link to nothing", [&] { return QFile::link(home.path() + "/gone", path); },
         "a link to nothing", 0},
        {"a loop of links", [&] { return QFile::link(path, path); }, "a loop of links", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        TestMachine t;
        EXPECT_FALSE(TapeFile::FileTapeText(*t, false, false));
        ASSERT_EQ(t.dialogs->messages.size(), 1);
        EXPECT_TRUE(t.dialogs->messages[0].startsWith("The paper tape file cannot be used:\n" +
                                                      path + "\nis " + c.what + ", not a file."))
            << t.dialogs->messages[0].toStdString();
        t->tape.append("A", "1");
        EXPECT_FALSE(TapeFile::FileTapeText(*t, true, false));
        EXPECT_EQ(TestFiles::typeOf(path), c.type);
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path));
    }
    // Nothing there is the first start: nothing to say.
    TestMachine t;
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, false));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
}

TEST(TapeFile, APipeIsNeitherReadNorWrittenOver) {
    ConfigHomeGuard home;
    const QString pipe = home.path() + "/pipe.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TestMachine t;
    t->tape.append("A", "1");
    t.dialogs->files = {pipe, pipe};
    EXPECT_FALSE(TapeFile::FileTapeText(*t, false, true));  // would block if opened
    EXPECT_FALSE(TapeFile::FileTapeText(*t, true, true));
    EXPECT_EQ(TestFiles::typeOf(pipe), mode_t(S_IFIFO));
    EXPECT_EQ(t->tape.rowCount(), 1);
}

class FullDiskTape : public ::testing::TestWithParam<FullDisk::Kind> {};

TEST_P(FullDiskTape, TheSaveFailsAndTheOldFileStays) {
    FullDisk disk(GetParam(), 1024);
    if (!disk.ready()) GTEST_SKIP() << disk.name() << " cannot be set up here";
    ConfigHomeGuard home(disk.path());
    TestMachine t;
    t->tape.append("A", "1");
    ASSERT_TRUE(TapeFile::FileTapeText(*t, true, false));
    const QByteArray old = TestFiles::read(TapeFile::automaticPath());
    for (int i = 0; i < 500; ++i)
        t->tape.append(QStringLiteral("STO %1").arg(i), QStringLiteral("X=+1.000000000E+00"));
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(TapeFile::FileTapeText(*t, true, false));
    EXPECT_EQ(TestFiles::read(TapeFile::automaticPath()), old);
}

INSTANTIATE_TEST_SUITE_P(TapeFile, FullDiskTape, FullDisk::bothKinds(), FullDisk::paramName);
