#include "core/file_routines.h"
#include "core/ini_file.h"
#include "core/lng.h"
#include "support/file_size_limit.h"
#include "support/hard_link.h"
#include "support/named_pipe.h"
#include "support/qt_print.h"
#include "support/temp_home.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileRoutines, Crc32OfKnownTexts)
{
    // The standard check value of CRC-32 and the same bytes fed in two pieces.
    const QByteArray check("123456789");
    EXPECT_EQ(~CRC32_Update(0xFFFFFFFFu, check.constData(), check.size()), 0xCBF43926u);
    quint32 crc = CRC32_Update(0xFFFFFFFFu, check.constData(), 4);
    crc = CRC32_Update(crc, check.constData() + 4, check.size() - 4);
    EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(FileRoutines, Crc32AndSizeOfFiles)
{
    const QString fixture = QStringLiteral(ORVIX_TEST_DATA "/prm/crc_sample.bin");
    EXPECT_EQ(CRC32_Of_File(fixture), 0x05780C15u);   // as gzip records it for the same bytes
    EXPECT_EQ(File_Size(fixture), 22);

    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(CRC32_Of_File(empty), 0u);
    EXPECT_EQ(File_Size(empty), 0);
    EXPECT_EQ(CRC32_Of_File(dir.filePath("missing")), 0u);
    EXPECT_EQ(File_Size(dir.filePath("missing")), -1);

    // A file longer than one 32 KiB block gives the CRC of all its bytes.
    QByteArray big(100000, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    const QString big_path = dir.filePath("big");
    QFile f(big_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();
    EXPECT_EQ(CRC32_Of_File(big_path), ~CRC32_Update(0xFFFFFFFFu, big.constData(), big.size()));
}

TEST(FileRoutines, OpenRegularOpensOnlyRegularFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("abc"), 3);
    }
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case
    {
        const char *name;
        QString path;
        QIODevice::OpenMode mode;
        File_Read_Result result;
    };
    const Case cases[] = {
        {"regular file", file, QIODevice::ReadOnly, File_Read_Result::Read},
        {"regular file, as text", file, QIODevice::ReadOnly | QIODevice::Text, File_Read_Result::Read},
        {"regular file, read and write", file, QIODevice::ReadWrite, File_Read_Result::Read},
        {"missing", dir.filePath(QStringLiteral("missing")), QIODevice::ReadOnly, File_Read_Result::Missing},
        {"missing folder on the way", dir.filePath(QStringLiteral("file/below")), QIODevice::ReadOnly,
         File_Read_Result::Missing},
        {"no name", QString(), QIODevice::ReadOnly, File_Read_Result::Missing},
        {"folder", dir.filePath(QStringLiteral("folder")), QIODevice::ReadOnly, File_Read_Result::Not_Regular},
        {"named pipe", pipe, QIODevice::ReadOnly, File_Read_Result::Not_Regular},
        {"named pipe, read and write", pipe, QIODevice::ReadWrite, File_Read_Result::Not_Regular},
        {"device", QStringLiteral("/dev/null"), QIODevice::ReadOnly, File_Read_Result::Not_Regular},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile opened(QStringLiteral("left over"));
        QString error = QStringLiteral("left over");
        File_Read_Result result = File_Read_Result::Failed;
        EXPECT_TRUE(Returns_At_Once(pipe, [&] { result = File_Open_Regular(c.path, opened, c.mode, &error); }));
        EXPECT_EQ(result, c.result);
        if (c.result == File_Read_Result::Read) {
            EXPECT_TRUE(opened.isOpen());
            EXPECT_EQ(opened.openMode(), c.mode);
            EXPECT_EQ(opened.size(), 3);
            EXPECT_EQ(opened.readAll(), QByteArray("abc"));
            EXPECT_EQ(error, QStringLiteral("left over"));
        } else {
            EXPECT_FALSE(opened.isOpen());
            EXPECT_TRUE(opened.fileName().isEmpty());   // nothing a picture reader could open itself
            EXPECT_FALSE(error.isEmpty());
            EXPECT_NE(error, QStringLiteral("left over"));
        }
    }
    // A built-in resource opens as it is (no file on the disk, nothing to wait on).
    LNG_English(QStringLiteral("OBD_Open_File"));   // the built-in table's resource registered
    QFile resource;
    EXPECT_EQ(File_Open_Regular(QStringLiteral(":/orvix/english/english.txt"), resource), File_Read_Result::Read);
    EXPECT_FALSE(resource.readAll().isEmpty());
    EXPECT_EQ(File_Open_Regular(QStringLiteral(":/no/such/resource"), resource), File_Read_Result::Missing);
    // Opened for writing, the file takes what is written where it is.
    QFile rw;
    ASSERT_EQ(File_Open_Regular(file, rw, QIODevice::ReadWrite), File_Read_Result::Read);
    ASSERT_TRUE(rw.seek(3));
    EXPECT_EQ(rw.write("de"), 2);
    rw.close();
    QByteArray bytes;
    ASSERT_EQ(File_Read_Regular(file, 16, bytes), File_Read_Result::Read);
    EXPECT_EQ(bytes, QByteArray("abcde"));
}

// Every reader of a whole file built on the opening above comes back at once from a named pipe
// (no writer ever opens it) with nothing read.
TEST(FileRoutines, ReadersOfWholeFilesComeBackAtOnceFromANamedPipe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    QByteArray bytes("left over");
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { EXPECT_EQ(File_Read_Regular(pipe, 1024, bytes), File_Read_Result::Not_Regular); }));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { EXPECT_EQ(CRC32_Of_File(pipe), 0u); }));
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { EXPECT_EQ(File_Size(pipe), -1); }));
    Ini_File ini;
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { EXPECT_FALSE(ini.Load(pipe)); }));
}

TEST(FileRoutines, AtomicWriteReplacesWholeFileOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    ASSERT_TRUE(File_Write_Atomic(path, "first"));
    ASSERT_TRUE(File_Write_Atomic(path, "second"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    QString error;
    EXPECT_FALSE(File_Write_Atomic(dir.filePath("no/such/folder/x"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.bin"});
}

// The writers never open a named pipe, a link to one or a folder where a file should go: they come
// back at once, say why and leave it as it was; a regular file or a missing one is written.
TEST(FileRoutines, WritersRefuseWhatIsNoRegularFileAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(pipe, link));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString file = dir.filePath(QStringLiteral("file"));
    struct Writer
    {
        const char *name;
        std::function<bool(const QString &path, QString *error)> write;
        QByteArray written;   // what a regular file holds afterwards, "old" before
    };
    const Writer writers[] = {
        {"whole file", [](const QString &p, QString *e) { return File_Write_Atomic(p, "new", e); }, "new"},
        {"whole file, owner only",
         [](const QString &p, QString *e) { return File_Write_Atomic(p, "new", e, File_Access::Owner_Only); }, "new"},
        {"append", [](const QString &p, QString *e) { return File_Append_Atomic(p, "new", e); }, "oldnew"},
        {"made afresh",
         [](const QString &p, QString *e) {
             QFile f;
             return File_Create_Regular(p, f, QIODevice::WriteOnly, e) && f.write("new") == 3;
         },
         "new"},
        {"name checked", [](const QString &p, QString *e) { return File_Writable_Name(p, e); }, "old"},
    };
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.name);
        for (const QString &target : {pipe, link, folder}) {
            SCOPED_TRACE(target.toStdString());
            QString error;
            bool written = true;
            EXPECT_TRUE(Returns_At_Once(pipe, [&] { written = w.write(target, &error); }));
            EXPECT_FALSE(written);
            EXPECT_EQ(error, File_Not_Regular_Text());
        }
        EXPECT_TRUE(Named_Pipe_Is(pipe));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        // A regular file is written, a missing one made.
        QFile::remove(file);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QString error;
        EXPECT_TRUE(w.write(file, &error)) << error.toStdString();
        QByteArray bytes;
        ASSERT_EQ(File_Read_Regular(file, 16, bytes), File_Read_Result::Read);
        EXPECT_EQ(bytes, w.written);
        QFile::remove(file);
        EXPECT_TRUE(w.write(file, &error)) << error.toStdString();
    }
    // An append whose file is larger than its limit leaves it alone.
    ASSERT_TRUE(File_Write_Atomic(file, "12345"));
    QString error;
    EXPECT_FALSE(File_Append_Atomic(file, "6", &error, File_Access::Kept, nullptr, 4));
    QByteArray bytes;
    ASSERT_EQ(File_Read_Regular(file, 16, bytes), File_Read_Result::Read);
    EXPECT_EQ(bytes, QByteArray("12345"));
}

// The program's own working files refuse a link standing at their name as they refuse a pipe: the
// file it names is neither written, nor read, nor made; the link stays. So is a second name of a
// file of the user's (a hard link): its lines, its mode and both its names stay. Followed, the link
// leads to its file as for the files a user names.
TEST(FileRoutines, WritersOfTheProgramsOwnFilesRefuseALink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString users = dir.filePath(QStringLiteral("users.txt"));
    const QString link = dir.filePath(QStringLiteral("ORVIX 5.log"));
    const QString nowhere = dir.filePath(QStringLiteral("nowhere"));
    const QString dangling = dir.filePath(QStringLiteral("Address.log"));
    ASSERT_TRUE(QFile::link(nowhere, dangling));
    struct Use
    {
        const char *name;
        std::function<bool(const QString &path, QString *error, File_Links links)> use;
        QByteArray followed;   // what the user's file holds after a use through the link ("" unchanged)
    };
    const Use uses[] = {
        {"whole file", [](const QString &p, QString *e, File_Links l) {
             return File_Write_Atomic(p, "program", e, File_Access::Owner_Only, l); }, "program"},
        {"append", [](const QString &p, QString *e, File_Links l) {
             return File_Append_Atomic(p, "program", e, File_Access::Owner_Only, nullptr, File_Append_Max_Bytes, l); },
         "user's linesprogram"},
        {"read", [](const QString &p, QString *e, File_Links l) {
             QFile f;
             return File_Open_Regular(p, f, QIODevice::ReadOnly, e, l) == File_Read_Result::Read; }, ""},
        {"name checked", [](const QString &p, QString *e, File_Links l) { return File_Writable_Name(p, e, l); }, ""},
    };
    for (const Use &u : uses) {
        SCOPED_TRACE(u.name);
        QFile::remove(link);
        ASSERT_TRUE(File_Write_Atomic(users, "user's lines"));
        ASSERT_TRUE(QFile::link(users, link));
        QString error;
        EXPECT_FALSE(u.use(link, &error, File_Links::Refused));
        EXPECT_EQ(error, File_Not_Regular_Text());
        QByteArray bytes;
        ASSERT_EQ(File_Read_Regular(users, 64, bytes), File_Read_Result::Read);
        EXPECT_EQ(bytes, QByteArray("user's lines"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // A link to nothing is refused as well, the file it names not made; an append never makes it,
        // also when it follows links.
        EXPECT_FALSE(u.use(dangling, &error, File_Links::Refused));
        EXPECT_EQ(error, File_Not_Regular_Text());
        if (QByteArray(u.name) == "append") {
            EXPECT_FALSE(u.use(dangling, &error, File_Links::Followed));
        }
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        EXPECT_TRUE(QFileInfo(dangling).isSymLink());
        // Followed, the link leads to the user's file.
        EXPECT_TRUE(u.use(link, &error, File_Links::Followed)) << error.toStdString();
        ASSERT_EQ(File_Read_Regular(users, 64, bytes), File_Read_Result::Read);
        EXPECT_EQ(bytes, u.followed.isEmpty() ? QByteArray("user's lines") : u.followed);
        // The program's own regular file is used either way.
        QFile::remove(link);
        ASSERT_TRUE(File_Write_Atomic(link, "own"));
        EXPECT_TRUE(u.use(link, &error, File_Links::Refused)) << error.toStdString();

        // A second name of the user's file.
        QFile::remove(link);
        ASSERT_TRUE(File_Write_Atomic(users, "user's lines"));
        ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                     QFile::ReadOther));
        ASSERT_TRUE(Hard_Link(users, link));
        error.clear();
        EXPECT_FALSE(u.use(link, &error, File_Links::Refused));
        EXPECT_EQ(error, File_Not_Regular_Text());
        ASSERT_EQ(File_Read_Regular(users, 64, bytes), File_Read_Result::Read);
        EXPECT_EQ(bytes, QByteArray("user's lines"));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(link).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << "the mode stays";
        EXPECT_EQ(st.st_nlink, 2u) << "both names stay";
        EXPECT_TRUE(u.use(link, &error, File_Links::Followed)) << error.toStdString();
        QFile::remove(link);
    }
}

namespace {

struct stat Stat_Of(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QByteArray Read_Fd(int fd)
{
    QByteArray bytes;
    char block[256];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        bytes.append(block, n);
    return bytes;
}

} // namespace

// An append writes the file itself, as a companion that reads the file and takes it away expects:
// the reader's open handle sees what comes after what it read, an append after the reader removed
// the file makes a new file with only the new bytes, and nothing is read twice or lost.
TEST(FileRoutines, AnAppendWritesTheFileItselfBesideAReaderThatTakesItAway)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("10.1.2.3.csm"));
    ASSERT_TRUE(File_Append_Atomic(path, "one\r\n", nullptr, File_Access::Owner_Only));
    EXPECT_EQ(Stat_Of(path).st_mode & 07777, 0600u);
    const struct stat first = Stat_Of(path);
    // The reader: its own handle, reading what is there.
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Read_Fd(reader), QByteArray("one\r\n"));
    ASSERT_TRUE(File_Append_Atomic(path, "two\r\n", nullptr, File_Access::Owner_Only));
    EXPECT_EQ(Stat_Of(path).st_ino, first.st_ino) << "the same file, not one renamed over it";
    EXPECT_EQ(Read_Fd(reader), QByteArray("two\r\n")) << "the reader's handle sees the new lines";
    // The reader takes the file away; the next append makes a new one with only its own lines.
    ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    File_Append_Mark mark;
    ASSERT_TRUE(File_Append_Atomic(path, "three\r\n", nullptr, File_Access::Owner_Only, &mark));
    EXPECT_TRUE(mark.Made);
    EXPECT_EQ(Read_Fd(reader), QByteArray()) << "nothing more reaches the file taken away";
    ::close(reader);
    QByteArray bytes;
    ASSERT_EQ(File_Read_Regular(path, 64, bytes), File_Read_Result::Read);
    EXPECT_EQ(bytes, QByteArray("three\r\n"));
    EXPECT_EQ(Stat_Of(path).st_mode & 07777, 0600u);

    // Another process reads and removes the file between appends: every line arrives once.
    const QString taken = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QFile::remove(path));
    QByteArray sent;
    for (int i = 0; i < 20; ++i) {
        const QByteArray line = "line " + QByteArray::number(i) + "\r\n";
        ASSERT_TRUE(File_Append_Atomic(path, line));
        sent += line;
        if (i % 3 == 2) {
            QProcess companion;
            companion.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("cat \"$1\" >> \"$2\" && rm \"$1\""),
                                                         QStringLiteral("sh"), path, taken});
            ASSERT_TRUE(companion.waitForFinished(10000));
            ASSERT_EQ(companion.exitCode(), 0);
        }
    }
    QByteArray rest;
    File_Read_Regular(path, 1 << 16, rest);
    QByteArray received;
    ASSERT_EQ(File_Read_Regular(taken, 1 << 16, received), File_Read_Result::Read);
    EXPECT_EQ(received + rest, sent);
}

// A reader takes the file away while appends go on in another thread, as a companion does at any
// moment: every append succeeds (one that finds the file gone between its look and its open makes
// it anew) and each line goes whole into exactly one file. A reader that renames the file away and
// reads it at once may miss the lines of an append that had opened the file before the rename: they
// land in the renamed file after what it read, so its read is only the start of that file, and
// reading the renamed files again once the appends have ended meets every line once, in order. One
// that reads the file and then removes it meets no line twice, but loses what was written between
// its read and its removal.
TEST(FileRoutines, AppendsGoOnWhileAReaderTakesTheFileAway)
{
    struct Reader
    {
        const char *name;
        bool renames; // else: reads, then removes
    };
    for (const Reader reader : {Reader{"renames, then reads", true}, Reader{"reads, then removes", false}}) {
        SCOPED_TRACE(reader.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("10.1.2.3.csm"));
        const QByteArray name = QFile::encodeName(path);
        std::atomic<bool> writing{true};
        QList<QByteArray> taken;   // renamed away, in order
        QList<QByteArray> first;   // what the reader read of each right after renaming it
        QByteArray read;           // read, then removed
        std::thread companion([&] {
            for (int n = 0; writing.load();) {
                if (reader.renames) {
                    const QByteArray to = QFile::encodeName(dir.filePath(QStringLiteral("taken.%1").arg(n)));
                    if (::rename(name.constData(), to.constData()) == 0) {
                        taken << to;
                        const int fd = ::open(to.constData(), O_RDONLY);
                        first << (fd >= 0 ? Read_Fd(fd) : QByteArray("unreadable"));
                        if (fd >= 0)
                            ::close(fd);
                        ++n;
                    }
                } else {
                    const int fd = ::open(name.constData(), O_RDONLY);
                    if (fd >= 0) {
                        read += Read_Fd(fd);
                        ::close(fd);
                        ::unlink(name.constData());
                    }
                }
            }
        });
        constexpr int Lines = 20000;
        int failed = 0;
        QString error;
        for (int i = 0; i < Lines; ++i)
            if (!File_Append_Atomic(path, "line " + QByteArray::number(i) + "\r\n", &error))
                ++failed;
        writing = false;
        companion.join();
        EXPECT_EQ(failed, 0) << "last error: " << error.toStdString();
        QByteArray rest;
        File_Read_Regular(path, 1 << 24, rest);
        if (reader.renames) {
            QByteArray received;
            int late = 0; // lines that reached a renamed file after the reader's first read of it
            for (qsizetype k = 0; k < taken.size(); ++k) {
                QByteArray bytes;
                ASSERT_EQ(File_Read_Regular(QFile::decodeName(taken[k]), 1 << 24, bytes), File_Read_Result::Read);
                EXPECT_TRUE(bytes.startsWith(first[k])) << "a renamed file is only added to after its read";
                late += int(bytes.mid(first[k].size()).count('\n'));
                received += bytes;
            }
            RecordProperty("lines_after_the_first_read", late);
            QByteArray sent;
            for (int i = 0; i < Lines; ++i)
                sent += "line " + QByteArray::number(i) + "\r\n";
            EXPECT_GT(taken.size(), 1) << "the reader took the file away while the appends went on";
            EXPECT_TRUE(received + rest == sent) << "each line once, in order";
        } else {
            // No line twice and none out of order (a line read in part, the rest removed with the
            // file, leaves a fragment that is no line).
            int last = -1, lines = 0;
            for (const QByteArray &line : (read + rest).split('\n')) {
                bool ok = line.startsWith("line ") && line.endsWith('\r');
                const int number = ok ? line.mid(5, line.size() - 6).toInt(&ok) : -1;
                if (!ok)
                    continue;
                ASSERT_GT(number, last) << "no line twice, none out of order";
                last = number;
                ++lines;
            }
            EXPECT_GT(lines, 0);
        }
    }
}

// An append that cannot finish leaves no half of itself; one that is taken back leaves the file as
// it was, unless the file changed meanwhile.
TEST(FileRoutines, AnAppendIsWholeOrNotAtAllAndCanBeTakenBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log"));
    ASSERT_TRUE(File_Append_Atomic(path, "12345"));
    {
        File_Size_Limit limit(8);   // as a full disk; permissions would not stop the superuser
        ASSERT_TRUE(limit.ok());
        QString error;
        EXPECT_FALSE(File_Append_Atomic(path, "6789abc", &error));
        EXPECT_EQ(error, File_Disk_Full_Text());
        EXPECT_FALSE(File_Append_Atomic(dir.filePath(QStringLiteral("new")), QByteArray(16, 'x'), &error));
    }
    QByteArray bytes;
    ASSERT_EQ(File_Read_Regular(path, 64, bytes), File_Read_Result::Read);
    EXPECT_EQ(bytes, QByteArray("12345"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new")))) << "a file made for a failed append goes";

    struct Row
    {
        const char *name;
        bool existed;                                  // the file was there before the append
        std::function<void(const QString &)> meanwhile; // what happens between the append and its undo
        bool undone;
        QByteArray after;                              // what the file holds then ("-": no file)
    };
    const Row rows[] = {
        {"existing file", true, [](const QString &) {}, true, "12345"},
        {"made by the append", false, [](const QString &) {}, true, "-"},
        {"taken away by its reader", true, [](const QString &p) { QFile::remove(p); }, false, "-"},
        {"more added", true, [](const QString &p) { File_Append_Atomic(p, "more"); }, false, "12345+newmore"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(path);
        if (r.existed) {
            ASSERT_TRUE(File_Write_Atomic(path, "12345"));
        }
        File_Append_Mark mark;
        ASSERT_TRUE(File_Append_Atomic(path, "+new", nullptr, File_Access::Kept, &mark));
        EXPECT_EQ(mark.Made, !r.existed);
        EXPECT_EQ(mark.From, r.existed ? 5 : 0);
        EXPECT_EQ(mark.To, mark.From + 4);
        r.meanwhile(path);
        EXPECT_EQ(File_Append_Undo(path, mark), r.undone);
        const File_Read_Result read = File_Read_Regular(path, 64, bytes);
        EXPECT_EQ(read == File_Read_Result::Read ? bytes : QByteArray("-"), r.after);
    }
    EXPECT_FALSE(File_Append_Undo(path, File_Append_Mark{}));
}

// Only a regular file is removed: what else stands at the name stays as it is.
TEST(FileRoutines, RemoveRegularLeavesPipesDevicesAndFolders)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(File_Write_Atomic(target, "kept"));
    struct Row
    {
        const char *name;
        std::function<bool(const QString &)> make;
        bool removed;
        File_Links links = File_Links::Followed;
    };
    const Row rows[] = {
        {"regular file", [](const QString &p) { return File_Write_Atomic(p, "x"); }, true},
        {"link to a regular file", [&](const QString &p) { return QFile::link(target, p); }, true},
        {"named pipe", [](const QString &p) { return Named_Pipe_Make(p); }, false},
        {"link to a named pipe", [&](const QString &p) { return QFile::link(pipe, p); }, false},
        {"link to /dev/null", [](const QString &p) { return QFile::link(QStringLiteral("/dev/null"), p); }, false},
        {"folder", [](const QString &p) { return QDir().mkdir(p); }, false},
        {"link to nothing", [&](const QString &p) { return QFile::link(dir.filePath(QStringLiteral("none")), p); }, false},
        {"regular file, links refused", [](const QString &p) { return File_Write_Atomic(p, "x"); }, true,
         File_Links::Refused},
        {"link to a regular file, links refused", [&](const QString &p) { return QFile::link(target, p); }, false,
         File_Links::Refused},
        {"second name of a file", [&](const QString &p) { return Hard_Link(target, p); }, true},
        {"second name of a file, links refused", [&](const QString &p) { return Hard_Link(target, p); }, false,
         File_Links::Refused},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.filePath(QStringLiteral("name"));
        ASSERT_TRUE(r.make(path));
        EXPECT_TRUE(Returns_At_Once(pipe, [&] { EXPECT_EQ(File_Remove_Regular(path, r.links), r.removed); }));
        EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !r.removed);
        QFile::remove(path);
        QDir().rmdir(path);
    }
    EXPECT_TRUE(Named_Pipe_Is(pipe));
    EXPECT_TRUE(QFileInfo(target).isFile()) << "a link goes, the file it names stays";
    EXPECT_FALSE(File_Remove_Regular(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(File_Remove_Regular(QString()));
}

// What holds a folder back from being made: the first name on its path that stands for no folder,
// at the folder's own name or above it, and what stands there.
TEST(FileRoutines, AFolderBlockerIsTheFirstNameOnThePathThatIsNoFolder)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe")), target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    ASSERT_TRUE(File_Write_Atomic(target, "kept"));
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("folder"))));
    const QString group = dir.filePath(QStringLiteral("group")), data = group + QStringLiteral("/ORVIX 5");
    struct Row
    {
        const char *name;
        std::function<bool()> make;
        QString blocker; // empty: none
        File_Kind kind;
    };
    const Row rows[] = {
        {"nothing there", [] { return true; }, QString(), File_Kind::Missing},
        {"the folder there", [&] { return QDir().mkpath(data); }, QString(), File_Kind::Missing},
        {"a file at the folder's name", [&] { return QDir().mkpath(group) && File_Write_Atomic(data, "x"); }, data,
         File_Kind::Regular},
        {"a file above it", [&] { return File_Write_Atomic(group, "x"); }, group, File_Kind::Regular},
        {"a second name of a file", [&] { return Hard_Link(target, group); }, group, File_Kind::Regular},
        {"a named pipe", [&] { return Named_Pipe_Make(group); }, group, File_Kind::Pipe},
        {"a link to a file", [&] { return QFile::link(target, group); }, group, File_Kind::Regular},
        {"a link to a named pipe", [&] { return QFile::link(pipe, group); }, group, File_Kind::Pipe},
        {"a link to a device", [&] { return QFile::link(QStringLiteral("/dev/null"), group); }, group, File_Kind::Other},
        {"a link to nothing", [&] { return QFile::link(dir.filePath(QStringLiteral("none")), group); }, group,
         File_Kind::Link},
        {"a link to a folder", [&] { return QFile::link(dir.filePath(QStringLiteral("folder")), group); }, QString(),
         File_Kind::Missing},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(data);
        QDir().rmdir(data);
        QFile::remove(group);
        QDir().rmdir(group);
        ASSERT_TRUE(r.make());
        File_Kind kind = File_Kind::Missing;
        EXPECT_TRUE(Returns_At_Once(pipe, [&] { EXPECT_EQ(File_Folder_Blocker(data, &kind), r.blocker); }));
        EXPECT_EQ(kind, r.kind);
    }
    EXPECT_TRUE(Named_Pipe_Is(pipe));
    EXPECT_EQ(File_Folder_Blocker(QString(), nullptr), QString());
}

TEST(FileRoutines, SpecialFolders)
{
    Temp_Home home;
    EXPECT_EQ(QDir(Special_Folder_Path(CSIDL_PERSONAL)).absolutePath(), QDir(home.documents()).absolutePath());
    EXPECT_TRUE(Special_Folder_Path(CSIDL_APPDATA).startsWith(home.path()));
    EXPECT_EQ(Special_Folder_Path(12345), "");
}

namespace {

// An executable copy of a program under a name, in a folder.
QString Program_Copy(const QString &from, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFile::copy(from, path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString Script(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\nwhile :; do sleep 0.2; done\n") <= 0)
        return {};
    f.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The first word of a process's command line once it is `word` (the shell has replaced itself).
bool Command_Line_Starts(const QProcess &process, const QByteArray &word)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(process.processId()));
    return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').value(0) == word;
}

} // namespace

// A program running is known by the file it runs, never by the name a process gives itself: a
// process of any program may call itself "Viewer.exe", and another folder's "Viewer.exe" is
// another program.
TEST(FileRoutines, AProgramRunningIsKnownByItsFileNotByItsName)
{
    QTemporaryDir dir, other;
    const QString viewer = Program_Copy(QStringLiteral("/bin/sleep"), dir.path(), QStringLiteral("Viewer.exe"));
    ASSERT_FALSE(viewer.isEmpty());
    const QString elsewhere = Program_Copy(QStringLiteral("/bin/sleep"), other.path(), QStringLiteral("Viewer.exe"));
    ASSERT_FALSE(elsewhere.isEmpty());

    // Named so, started in the program's folder: sleep itself under the name, a copy elsewhere.
    QProcess named, copy;
    named.setWorkingDirectory(dir.path());
    named.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QStringLiteral("exec -a Viewer.exe /bin/sleep 30")});
    copy.setWorkingDirectory(dir.path());
    copy.start(elsewhere, {QStringLiteral("30")});
    ASSERT_TRUE(named.waitForStarted(3000));
    ASSERT_TRUE(copy.waitForStarted(3000));
    ASSERT_TRUE(Wait_Until([&] { return Command_Line_Starts(named, "Viewer.exe"); }, Event_Timeout, "exec -a"));
    EXPECT_FALSE(Process_Running_File(viewer, false));
    EXPECT_TRUE(Process_Running_File(elsewhere, false));

    // The program folder's file itself, started by any name.
    QProcess real;
    real.start(viewer, {QStringLiteral("30")});
    ASSERT_TRUE(real.waitForStarted(3000));
    ASSERT_TRUE(Wait_Until([&] { return Command_Line_Starts(real, QFile::encodeName(viewer)); }, Event_Timeout, "the file"));
    EXPECT_TRUE(Process_Running_File(viewer, false));
    EXPECT_TRUE(Process_Running_File(QDir(dir.path()).filePath(QStringLiteral("./Viewer.exe")), false));
    EXPECT_TRUE(Process_Running_File(viewer, true));
    EXPECT_TRUE(real.waitForFinished(3000));
    EXPECT_FALSE(Process_Running_File(viewer, false));
    EXPECT_EQ(named.state(), QProcess::Running) << "only that process was stopped";
    EXPECT_EQ(copy.state(), QProcess::Running);
    EXPECT_FALSE(Process_Running_File(dir.filePath(QStringLiteral("Missing.exe")), false));
    EXPECT_FALSE(Process_Running_File(QString(), true));
    EXPECT_FALSE(Process_Running_File(dir.path(), false)) << "a folder is no program";
    for (QProcess *p : {&named, &copy}) {
        p->kill();
        p->waitForFinished(3000);
    }
}

// A companion run as a script has its interpreter as its executable: it is known by the script
// the interpreter runs, which its command line names after the interpreter's own name.
TEST(FileRoutines, AScriptIsKnownByTheFileItsInterpreterRuns)
{
    QTemporaryDir dir, other;
    const QString script = Script(dir.path(), QStringLiteral("Viewer.exe"));
    const QString elsewhere = Script(other.path(), QStringLiteral("Viewer.exe"));
    ASSERT_FALSE(script.isEmpty());
    ASSERT_FALSE(elsewhere.isEmpty());
    QProcess decoy, child;
    decoy.start(elsewhere, {QStringLiteral("10.1.2.3")});
    ASSERT_TRUE(decoy.waitForStarted(3000));
    ASSERT_TRUE(Wait_Until([&] { return Command_Line_Starts(decoy, "/bin/sh"); }, Event_Timeout, "the decoy"));
    EXPECT_FALSE(Process_Running_File(script, false)) << "another folder's script of that name";
    child.setWorkingDirectory(dir.path());
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-e"), QStringLiteral("Viewer.exe"), QStringLiteral("10.1.2.3")});
    ASSERT_TRUE(child.waitForStarted(3000));
    // The started process runs the shell once it has replaced the test's own image.
    ASSERT_TRUE(Wait_Until([&] { return Command_Line_Starts(child, "/bin/sh"); }, Event_Timeout, "the shell"));
    EXPECT_TRUE(Process_Running_File(script, false)) << "named relative to its working folder";
    child.kill();
    child.waitForFinished(3000);
    child.start(script, {QStringLiteral("10.1.2.3"), QStringLiteral("ORVIX 5.exe")});
    ASSERT_TRUE(child.waitForStarted(3000));
    ASSERT_TRUE(Wait_Until([&] { return Command_Line_Starts(child, "/bin/sh"); }, Event_Timeout, "the script"));
    EXPECT_TRUE(Process_Running_File(script, false));
    for (QProcess *p : {&child, &decoy}) {
        p->kill();
        p->waitForFinished(3000);
    }

    // The words of a command line that may name the file, by its kind.
    struct Row
    {
        const char *executable;
        QList<QByteArray> arguments;
        QByteArray kind;
        QStringList words;
    };
    const Row rows[] = {
        {"/usr/bin/dash", {"/bin/sh", "/opt/x/Viewer.exe", "1.2.3.4"}, "#!", {"/opt/x/Viewer.exe"}},
        {"/usr/bin/python3.11", {"python3", "-u", "/opt/x/Commander.exe", "IP"}, "#!", {"/opt/x/Commander.exe"}},
        {"/usr/bin/sleep", {"Viewer.exe", "45"}, "#!", {"45"}},   // the first word is the process's own name
        {"/usr/bin/sleep", {"Viewer.exe", "45"}, "\x7f" "E", {}}, // a program runs as itself only
        {"/usr/lib/wine/wine64-preloader", {"Z:\\opt\\x\\Viewer.exe", "1.2.3.4"}, "MZ",
         {"/opt/x/Viewer.exe", "1.2.3.4"}},
        {"/usr/bin/wine", {"wine", "/opt/x/Viewer.exe"}, "MZ", {"wine", "/opt/x/Viewer.exe"}},
        {"/usr/lib/wine/wine64-preloader", {"C:\\windows\\Viewer.exe"}, "MZ", {}},   // no drive of this system
        {"/usr/bin/sleep", {"Z:\\opt\\x\\Viewer.exe", "45"}, "MZ", {}},              // not Wine's loader
        {"", {}, "#!", {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.executable);
        EXPECT_EQ(Process_Program_Words(QString::fromLatin1(r.executable), r.arguments, r.kind), r.words);
    }
}

TEST(FileRoutines, AProcessIsKnownByItsIdAndItsStartTime)
{
    QProcess child;
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted(3000));
    const Process_Handle p = Process_Handle_Of(child.processId());
    ASSERT_EQ(p.Pid, child.processId());
    EXPECT_GT(p.Start_Ticks, 0u);
    EXPECT_TRUE(Process_Alive(p));
    EXPECT_FALSE(Process_Alive({p.Pid, p.Start_Ticks + 1})) << "another process under the same id";
    EXPECT_FALSE(Process_Alive({}));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(3000));
    EXPECT_FALSE(Process_Alive(p));
}

TEST(FileRoutines, ReadRegularReadsWholeFilesUpToTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    struct Case
    {
        const char *name;
        qint64 size;       // bytes written; -1 none
        qint64 limit;
        File_Read_Result result;
    };
    const Case cases[] = {
        {"empty file", 0, 16, File_Read_Result::Read},
        {"small file, large limit", 3, 1024 * 1024, File_Read_Result::Read},
        {"exactly the limit", 16, 16, File_Read_Result::Read},
        {"one byte over the limit", 17, 16, File_Read_Result::Too_Large},
        {"missing", -1, 16, File_Read_Result::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QByteArray bytes;
        for (qint64 i = 0; i < c.size; ++i)
            bytes += char('a' + i % 26);
        if (c.size >= 0) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        QByteArray read("left over");
        EXPECT_EQ(File_Read_Regular(path, c.limit, read), c.result);
        EXPECT_EQ(read, c.result == File_Read_Result::Read ? bytes : QByteArray());
    }
    QByteArray read;
    EXPECT_EQ(File_Read_Regular(dir.filePath(QStringLiteral("folder")), 16, read), File_Read_Result::Not_Regular);
}
