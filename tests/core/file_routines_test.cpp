#include "core/file_routines.h"
#include "core/ini_file.h"
#include "core/lng.h"
#include "support/named_pipe.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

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
#include <climits>
#include <cmath>
#include <functional>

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
    // What the file held before the append is handed back.
    QByteArray before;
    EXPECT_TRUE(File_Append_Atomic(file, "6", nullptr, File_Access::Kept, &before));
    EXPECT_EQ(before, QByteArray("12345"));
}

TEST(FileRoutines, SpecialFolders)
{
    Temp_Home home;
    EXPECT_EQ(QDir(Special_Folder_Path(CSIDL_PERSONAL)).absolutePath(), QDir(home.documents()).absolutePath());
    EXPECT_TRUE(Special_Folder_Path(CSIDL_APPDATA).startsWith(home.path()));
    EXPECT_EQ(Special_Folder_Path(12345), "");
}

// Other test processes run beside this one (ctest runs in parallel), so every name here is
// made unique to this process.
static int Processes_Named(const QString &name)
{
    int count = 0;
    const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile comm("/proc/" + pid + "/comm");
        if (pid.toLongLong() != QCoreApplication::applicationPid() && comm.open(QIODevice::ReadOnly)
            && QString::fromLocal8Bit(comm.readAll()).trimmed() == name.left(15))
            ++count;
    }
    return count;
}

TEST(FileRoutines, ProcessFindAndStop)
{
    // A copy of sleep under a name no other process has.
    QTemporaryDir dir;
    const QString base = QString("op%1_sleep").arg(QCoreApplication::applicationPid());
    const QString exe = dir.filePath(base);
    ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
    QProcess child;
    child.start(exe, {"30"});
    ASSERT_TRUE(child.waitForStarted(3000));

    EXPECT_TRUE(Process_Find(base, false));
    EXPECT_TRUE(Process_Find(base + ".exe", false));   // the Windows name of the program
    EXPECT_EQ(child.state(), QProcess::Running);
    // Exactly the name: neither the start of it nor a longer one.
    EXPECT_FALSE(Process_Find(base.left(base.size() - 2), false));
    EXPECT_FALSE(Process_Find(base.left(base.size() - 2) + ".exe", false));
    EXPECT_FALSE(Process_Find(base + "_nothing", false));
    EXPECT_FALSE(Process_Find("", true));
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (Processes_Named(self) == 0) {
        EXPECT_FALSE(Process_Find(self, false));   // never this program itself
    }

    EXPECT_TRUE(Process_Find(base, true));
    EXPECT_TRUE(child.waitForFinished(3000));
    EXPECT_FALSE(Process_Find(base, false));
}

// A companion run as a script (or by an interpreter, or a compatibility layer) has the interpreter
// as its executable: it is found by the program its command line runs.
TEST(FileRoutines, ProcessRunByAnInterpreterIsFoundByItsCommandLine)
{
    QTemporaryDir dir;
    const QString name = QString("op%1_Viewer.exe").arg(QCoreApplication::applicationPid());
    const QString script = dir.filePath(name);
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nwhile :; do sleep 0.2; done\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess child;
    child.start(script, {"10.1.2.3", "ORVIX 5.exe"});
    ASSERT_TRUE(child.waitForStarted(3000));
    EXPECT_TRUE(Process_Find(name, false));
    EXPECT_FALSE(Process_Find(name.left(name.size() - 6), false)) << "the start of its name is not it";
    child.kill();
    child.waitForFinished(3000);

    // The names compared, from the executable and the command line.
    struct Row
    {
        const char *executable;
        QList<QByteArray> arguments;
        QStringList names;
    };
    const Row rows[] = {
        {"/opt/x/Messanger.exe", {"/opt/x/Messanger.exe", "10.1.2.3"}, {"Messanger.exe", "Messanger.exe", "10.1.2.3"}},
        {"/usr/bin/dash", {"/bin/sh", "/opt/x/Viewer.exe", "1.2.3.4"}, {"dash", "sh", "Viewer.exe"}},
        {"/usr/bin/python3.11", {"python3", "-u", "/opt/x/Commander.exe", "IP"}, {"python3.11", "python3", "Commander.exe"}},
        {"/usr/lib/wine/wine64-preloader", {"Z:\\opt\\x\\Viewer.exe", "1.2.3.4"},
         {"wine64-preloader", "Viewer.exe", "1.2.3.4"}},
        {"/opt/x/Viewer.exe (deleted)", {}, {"Viewer.exe"}},
        {"", {}, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.executable);
        EXPECT_EQ(Process_Names(QString::fromLatin1(r.executable), r.arguments), r.names);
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
