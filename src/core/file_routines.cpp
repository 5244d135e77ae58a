#include "core/file_routines.h"
#include "core/number_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

// ---- CRC-32 -----------------------------------------------------------------------------------

quint32 CRC32_Update(quint32 crc, const void *buffer, qint64 length)
{
    // zlib inverts on entry and exit; this routine keeps the running register as it is.
    uLong c = ~crc & 0xFFFFFFFFul;
    auto *p = static_cast<const Bytef *>(buffer);
    while (length > 0) {
        const uInt chunk = uInt(std::min<qint64>(length, 1 << 30));
        c = crc32(c, p, chunk);
        p += chunk;
        length -= chunk;
    }
    return ~quint32(c);
}

quint32 CRC32_Of_File(const QString &path)
{
    QFile file;
    if (File_Open_Regular(path, file) != File_Read_Result::Read) return 0;
    quint32 crc = 0xFFFFFFFFu;
    QByteArray block(32768, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) return 0;
        if (got == 0) break;
        crc = CRC32_Update(crc, block.constData(), got);
    }
    return ~crc;
}

qint64 File_Size(const QString &path)
{
    QFile file;
    if (File_Open_Regular(path, file) != File_Read_Result::Read) return -1;
    return file.size();
}

namespace {

// The look at a name: through a link, or at the link itself when links are Refused.
int Look(const QByteArray &name, struct stat &st, File_Links links)
{
    return links == File_Links::Followed ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
}

// What a look (or the check of what was opened) found: a file of more than one name counts as a
// link of its own when links are Refused (another of its names may lie anywhere, a file of the
// user's).
File_Kind Kind_Of(const struct stat &st, File_Links links)
{
    if (S_ISLNK(st.st_mode))
        return File_Kind::Link;
    if (S_ISREG(st.st_mode))
        return links == File_Links::Refused && st.st_nlink > 1 ? File_Kind::Named_Twice : File_Kind::Regular;
    if (S_ISDIR(st.st_mode))
        return File_Kind::Folder;
    if (S_ISFIFO(st.st_mode))
        return File_Kind::Pipe;
    return File_Kind::Other;
}

// The open of a file on the disk that never waits: a look first (a pipe, a device or a folder is not
// opened at all: opening a serial line alone can reset what hangs on it), then a non-blocking open
// checked again on what was opened: should the name meanwhile stand for a pipe or a device, open()
// returns at once and the check refuses it. The descriptor is left non-blocking (-1: result and
// error say why). With links Refused a symbolic link at the name is refused as a pipe is, by the
// look and by the open itself (O_NOFOLLOW). With O_CREAT and made given, made says whether this
// open made the file: it is made when the name is free and opened when a file stands there; a file
// taken away between the two tries (a reader that read and removed it) is made anew, and a link to
// nothing is refused rather than followed to make what it names. With links Refused a file of more
// than one name (a hard link) is refused too, by the look and by the check of what was opened.
// opened, when given, gets what the check found of the file opened.
int Regular_Descriptor(const QString &path, int flags, mode_t mode, File_Read_Result &result, QString &error,
                       bool *made = nullptr, File_Links links = File_Links::Followed, struct stat *opened = nullptr)
{
    const QByteArray name = QFile::encodeName(path);
    const bool follow = links == File_Links::Followed;
    const auto refuse = [&result, &error] {
        error = File_Not_Regular_Text();
        result = File_Read_Result::Not_Regular;
        return -1;
    };
    const auto failed = [&result, &error](int code) {
        error = qt_error_string(code);
        result = code == ENOENT || code == ENOTDIR ? File_Read_Result::Missing : File_Read_Result::Failed;
        return -1;
    };
    struct stat st;
    const bool create = flags & O_CREAT;
    bool exists = true;
    if (path.isEmpty() || Look(name, st, links) != 0) {
        const int code = path.isEmpty() ? ENOENT : errno;
        if (!create || path.isEmpty() || code != ENOENT)
            return failed(code);
        exists = false;
    } else if (Kind_Of(st, links) != File_Kind::Regular) {
        return refuse();
    }
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    int fd = -1;
    if (made) {
        *made = false;
        // Each failed try means another process made or removed the file between the two opens; a
        // reader that does so in a loop lets one of a few tries through.
        for (int tries = 0; fd < 0 && tries < 64; ++tries, exists = !exists) {
            if (create && !exists) {
                // O_EXCL never follows a link: a link at the name is found as being there.
                fd = ::open(name.constData(), flags | O_EXCL, mode);
                if (fd >= 0) {
                    *made = true;
                    break;
                }
                if (errno != EEXIST)
                    break;
            } else {
                fd = ::open(name.constData(), flags & ~O_CREAT);
                if (fd >= 0 || errno != ENOENT || !create)
                    break;
                // Gone, or a link to nothing: that is no file to make.
                struct stat there;
                if (::lstat(name.constData(), &there) == 0 && S_ISLNK(there.st_mode))
                    return refuse();
            }
        }
    } else {
        fd = ::open(name.constData(), flags, mode);
    }
    if (fd < 0) {
        const int code = errno;
        return code == ELOOP && !follow ? refuse() : failed(code);
    }
    if (::fstat(fd, &st) != 0 || Kind_Of(st, links) != File_Kind::Regular) {
        ::close(fd);
        return refuse();
    }
    if (opened)
        *opened = st;
    result = File_Read_Result::Read;
    return fd;
}

// Regular_Descriptor's open, the handle (blocking again) handed to file.
File_Read_Result Regular_Open(const QString &path, QFile &file, int flags, QIODevice::OpenMode kept, QString &error,
                              File_Links links = File_Links::Followed)
{
    File_Read_Result result = File_Read_Result::Failed;
    const int fd = Regular_Descriptor(path, flags, 0666, result, error, nullptr, links);
    if (fd < 0)
        return result;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, kept, QFileDevice::AutoCloseHandle)) {
        error = file.errorString();
        ::close(fd);
        return File_Read_Result::Failed;
    }
    return File_Read_Result::Read;
}

} // namespace

File_Read_Result File_Open_Regular(const QString &path, QFile &file, QIODevice::OpenMode mode, QString *error,
                                   File_Links links)
{
    if (file.isOpen())
        file.close();
    file.setFileName(path);
    const auto fail = [error, &file](File_Read_Result result, const QString &text) {
        file.setFileName(QString());
        if (error)
            *error = text;
        return result;
    };
    // The program's built-in resources (":/...") are no files on the disk and never wait.
    if (path.startsWith(QLatin1Char(':'))) {
        if (file.open(mode & (QIODevice::ReadOnly | QIODevice::Text)))
            return File_Read_Result::Read;
        const QString text = file.errorString();
        return fail(QFile::exists(path) ? File_Read_Result::Failed : File_Read_Result::Missing, text);
    }
    const bool write = mode.testFlag(QIODevice::WriteOnly);
    const QIODevice::OpenMode kept = mode & (QIODevice::ReadWrite | QIODevice::Text | QIODevice::Unbuffered);
    QString text;
    const File_Read_Result result = Regular_Open(path, file, write ? O_RDWR : O_RDONLY, kept, text, links);
    return result == File_Read_Result::Read ? result : fail(result, text);
}

bool File_Create_Regular(const QString &path, QFile &file, QIODevice::OpenMode mode, QString *error)
{
    if (file.isOpen())
        file.close();
    file.setFileName(path);
    QString text;
    const QIODevice::OpenMode kept = QIODevice::WriteOnly | (mode & QIODevice::Unbuffered);
    if (Regular_Open(path, file, O_WRONLY | O_CREAT | O_TRUNC, kept, text) == File_Read_Result::Read)
        return true;
    file.setFileName(QString());
    if (error)
        *error = text;
    return false;
}

File_Read_Result File_Read_Regular(const QString &path, qint64 max_bytes, QByteArray &bytes, File_Links links)
{
    bytes.clear();
    QFile file;
    // Unbuffered: the file is read whole into one array, a read-ahead buffer would only be copied.
    const File_Read_Result opened =
        File_Open_Regular(path, file, QIODevice::ReadOnly | QIODevice::Unbuffered, nullptr, links);
    if (opened != File_Read_Result::Read)
        return opened;
    const qint64 size = file.size();
    if (size > max_bytes)
        return File_Read_Result::Too_Large;
    // Sized by the file, not by the limit: a read of the limit would take a megabyte for every file.
    QByteArray data = file.read(std::min<qint64>(max_bytes, size) + 1);
    if (data.size() > size && data.size() <= max_bytes) // it grew meanwhile: read on to the limit
        data += file.read(max_bytes + 1 - data.size());
    if (file.error() != QFileDevice::NoError) return File_Read_Result::Failed;
    if (data.size() > max_bytes) return File_Read_Result::Too_Large;
    bytes = data;
    return File_Read_Result::Read;
}

QString File_Disk_Full_Text() { return QStringLiteral("the disk is full"); }
QString File_Not_Regular_Text() { return QStringLiteral("not a regular file"); }

QString File_Kind_Text(File_Kind kind)
{
    switch (kind) {
    case File_Kind::Missing: return QString();
    case File_Kind::Regular: return QStringLiteral("a regular file");
    case File_Kind::Named_Twice: return QStringLiteral("a file of more than one name (a hard link)");
    case File_Kind::Link: return QStringLiteral("a symbolic link");
    case File_Kind::Folder: return QStringLiteral("a folder");
    case File_Kind::Pipe: return QStringLiteral("a named pipe");
    case File_Kind::Other: return QStringLiteral("a device or a socket");
    }
    return QString();
}

File_Kind File_Kind_At(const QString &path, File_Links links)
{
    struct stat st;
    if (path.isEmpty() || Look(QFile::encodeName(path), st, links) != 0)
        return File_Kind::Missing;
    return Kind_Of(st, links);
}

bool File_Writable_Name(const QString &path, QString *error, File_Links links)
{
    // A look only: a pipe or a device is never opened (an open for writing would wait for a reader).
    const File_Kind kind = File_Kind_At(path, links);
    if (kind == File_Kind::Missing || kind == File_Kind::Regular)
        return true;
    if (error)
        *error = File_Not_Regular_Text();
    return false;
}

bool File_Write_Atomic(const QString &path, const QByteArray &bytes, QString *error, File_Access access,
                       File_Links links)
{
    // The temporary file is renamed over the name and the target itself is never opened; a name
    // that stands for a pipe or a device is still refused rather than replaced (through a link the
    // temporary file would be made beside the device). The temporary file goes where a link at the
    // name leads, and replaces the file it names: a link the write may not follow is refused here.
    if (!File_Writable_Name(path, error, links))
        return false;
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // The open chose where the file goes: a link (or a second name of another file) that came to
    // stand at the name meanwhile is refused too (one that comes after is replaced by the rename,
    // never followed).
    const File_Kind now = ok && links == File_Links::Refused ? File_Kind_At(path, links) : File_Kind::Missing;
    if (now != File_Kind::Missing && now != File_Kind::Regular) {
        file.cancelWriting();
        if (error)
            *error = File_Not_Regular_Text();
        return false;
    }
    // Before the first byte: the temporary file becomes the file, permissions and all.
    if (ok && access == File_Access::Owner_Only)
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Unbuffered, write() reports what really reached the file; a short count means a full disk.
    bool full = false;
    for (qint64 done = 0; ok && done < bytes.size();) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        // No room left on the disk, the user's quota or the file-size limit: the disk is full.
        full = !ok && (n == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG
                       || file.error() == QFileDevice::ResourceError);
        done += std::max<qint64>(n, 0);
    }
    if (ok) ok = file.commit();
    else file.cancelWriting();
    if (!ok && error)
        *error = full ? File_Disk_Full_Text()
                 : file.error() == QFileDevice::NoError ? QStringLiteral("short write") : file.errorString();
    return ok;
}

bool File_Append_Atomic(const QString &path, const QByteArray &bytes, QString *error, File_Access access,
                        File_Append_Mark *mark, qint64 max_bytes, File_Links links)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    // Opened as the readers open a file: a pipe or a device is never opened in a way that waits.
    File_Read_Result result = File_Read_Result::Failed;
    QString text;
    bool made = false;
    struct stat st;
    const int fd = Regular_Descriptor(path, O_WRONLY | O_APPEND | O_CREAT,
                                      access == File_Access::Owner_Only ? 0600 : 0666, result, text, &made, links, &st);
    if (fd < 0)
        return fail(text);
    if (st.st_size > max_bytes) {
        ::close(fd);
        return fail(QStringLiteral("the file is too large"));
    }
    if (access == File_Access::Owner_Only && (st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);   // a file of another owner keeps its permissions
    qint64 done = 0;
    int code = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            code = n == 0 ? ENOSPC : errno;
            break;
        }
        done += n;
    }
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (code) {
        // What reached the file of a write cut short is taken back: no half line stays.
        struct stat now;
        if (done > 0 && end >= done && ::fstat(fd, &now) == 0 && now.st_size == end) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, end - done);
        }
        struct stat there;
        if (made && ::fstat(fd, &now) == 0 && now.st_size == 0 && ::stat(name.constData(), &there) == 0
            && there.st_dev == now.st_dev && there.st_ino == now.st_ino)
            ::unlink(name.constData());
        ::close(fd);
        return fail(code == ENOSPC || code == EDQUOT || code == EFBIG ? File_Disk_Full_Text() : qt_error_string(code));
    }
    ::close(fd);
    if (mark)
        *mark = {quint64(st.st_dev), quint64(st.st_ino), qint64(end) - done, qint64(end), made};
    return true;
}

bool File_Append_Undo(const QString &path, const File_Append_Mark &mark)
{
    if (mark.From < 0 || mark.To < mark.From || path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && quint64(st.st_dev) == mark.Device
              && quint64(st.st_ino) == mark.Inode && st.st_size == mark.To;
    if (ok)
        ok = mark.Made && mark.From == 0 ? ::unlink(name.constData()) == 0 : ::ftruncate(fd, mark.From) == 0;
    ::close(fd);
    return ok;
}

bool File_Remove_Regular(const QString &path, File_Links links)
{
    return File_Kind_At(path, links) == File_Kind::Regular && ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool File_Folder_Make(const QString &folder, File_Links links)
{
    // Without its last "/": a look at "name/" would go through a link standing at the name.
    if (folder.isEmpty())
        return false;
    const QString name = QDir::cleanPath(folder);
    if (File_Kind_At(name, links) == File_Kind::Missing)
        QDir().mkpath(name); // one made meanwhile by another process does as well
    return File_Kind_At(name, links) == File_Kind::Folder;
}

QString File_Folder_Blocker(const QString &folder, File_Kind *kind)
{
    const QString name = QDir::cleanPath(folder);
    if (name.isEmpty())
        return QString();
    // The names of the path from the top down: the first that is no folder holds the rest back.
    QStringList names;
    for (QString at = name;; at = QFileInfo(at).path()) {
        names.prepend(at);
        if (QFileInfo(at).path() == at)
            break;
    }
    for (const QString &at : std::as_const(names)) {
        File_Kind found = File_Kind_At(at);
        if (found == File_Kind::Folder)
            continue;
        // A link that leads nowhere is something standing there all the same.
        if (found == File_Kind::Missing && File_Kind_At(at, File_Links::Refused) == File_Kind::Link)
            found = File_Kind::Link;
        if (found == File_Kind::Missing)
            return QString(); // the rest can be made
        if (kind)
            *kind = found == File_Kind::Named_Twice ? File_Kind::Regular : found;
        return at;
    }
    return QString();
}

// ---- System -----------------------------------------------------------------------------------

QString Special_Folder_Path(int csidl)
{
    QStandardPaths::StandardLocation where;
    switch (csidl) {
    case CSIDL_PERSONAL: where = QStandardPaths::DocumentsLocation; break;
    case CSIDL_DESKTOPDIRECTORY: where = QStandardPaths::DesktopLocation; break;
    case CSIDL_APPDATA: where = QStandardPaths::GenericConfigLocation; break;
    case CSIDL_LOCAL_APPDATA: where = QStandardPaths::GenericDataLocation; break;
    case CSIDL_COMMON_APPDATA: {
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        return all.size() > 1 ? all.last() : QString();
    }
    default: return QString();
    }
    return QStandardPaths::writableLocation(where);
}


namespace {

QString File_Part(QString path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? path.mid(cut + 1) : path;
}

// The state letter and the start time of a process from /proc/<pid>/stat; false when it is gone.
bool Process_Stat(qint64 pid, char &state, quint64 &start_ticks)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name in brackets may hold blanks and brackets itself: the fields follow the last ")".
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 3 is the state, field 22 the start time; the list starts at field 3.
    if (fields.size() < 20 || fields[0].isEmpty())
        return false;
    bool ok = false;
    start_ticks = fields[19].toULongLong(&ok);
    state = fields[0][0];
    return ok;
}

bool Same_User(const QString &pid_dir)
{
    struct stat st;
    return ::stat(QFile::encodeName(pid_dir).constData(), &st) == 0 && st.st_uid == ::getuid();
}

} // namespace

Process_Handle Process_Handle_Of(qint64 pid)
{
    char state = 0;
    quint64 ticks = 0;
    if (pid <= 0 || !Process_Stat(pid, state, ticks) || state == 'Z' || state == 'X')
        return {};
    return {pid, ticks};
}

bool Process_Alive(const Process_Handle &process)
{
    return process.Pid > 0 && Process_Handle_Of(process.Pid) == process;
}

QStringList Process_Program_Words(const QString &executable, const QList<QByteArray> &arguments,
                                  const QByteArray &kind)
{
    QStringList words;
    // The first word after the one at index `from` that is no option.
    const auto after = [&](qsizetype from) {
        for (qsizetype i = from + 1; i < arguments.size(); ++i)
            if (!arguments[i].isEmpty() && !arguments[i].startsWith('-'))
                return QString::fromLocal8Bit(arguments[i]);
        return QString();
    };
    if (kind.startsWith("#!")) {
        // The kernel runs a script as: interpreter [its option] script arguments.
        words << after(0);
    } else if (kind.startsWith("MZ") && File_Part(executable).startsWith(QLatin1String("wine"))) {
        // Wine's loader shows the program it runs as the command line's first word, by its Windows
        // name; "wine program" shows it after the loader's own name.
        for (QString word : {arguments.isEmpty() ? QString() : QString::fromLocal8Bit(arguments[0]), after(0)}) {
            if (word.size() > 2 && word[1] == QLatin1Char(':') && word[0].toUpper() == QLatin1Char('Z'))
                word = word.mid(2).replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (word.startsWith(QLatin1Char('/')) || !word.contains(QLatin1Char(':')))
                words << word;
        }
    }
    words.removeAll(QString());
    return words;
}

bool Process_Running_File(const QString &path, bool kill)
{
    struct stat target;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &target) != 0 || !S_ISREG(target.st_mode))
        return false;
    QByteArray head;
    {
        QFile file;
        if (File_Open_Regular(path, file) == File_Read_Result::Read)
            head = file.read(256);
    }
    const QByteArray kind = head.left(2);
    const auto same_file = [](const QString &a, const QString &b) {
        struct stat sa, sb;
        return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
               && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    };
    // The file itself, looked at once above: each process's file is compared with it.
    const auto same = [&target](const QString &name) {
        struct stat st;
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 && st.st_dev == target.st_dev
               && st.st_ino == target.st_ino;
    };
    // A script's interpreter, as its first line names it ("env" finds one by name: any counts).
    QString interpreter;
    if (kind == "#!") {
        const QByteArray line = head.mid(2, head.indexOf('\n') < 0 ? -1 : head.indexOf('\n') - 2).trimmed();
        interpreter = QFile::decodeName(line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')));
        if (File_Part(interpreter) == QLatin1String("env"))
            interpreter.clear();
    }
    const QString own = QString::number(::getpid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!Is_Digits(entry) || entry == own)
            continue;
        const QString dir = proc.filePath(entry);
        if (!Same_User(dir))
            continue;
        // The executable through the process's own link: the file it runs, whatever it calls itself.
        bool runs = same(dir + QStringLiteral("/exe"));
        if (!runs && (kind == "MZ" || (kind == "#!" && (interpreter.isEmpty() || same_file(interpreter, dir + QStringLiteral("/exe")))))) {
            QFile cmdline(dir + QStringLiteral("/cmdline"));
            QList<QByteArray> arguments;
            if (cmdline.open(QIODevice::ReadOnly))
                arguments = cmdline.readAll().split('\0');
            const QString executable = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
            for (const QString &word : Process_Program_Words(executable, arguments, kind))
                if (same(word.startsWith(QLatin1Char('/')) ? word : dir + QStringLiteral("/cwd/") + word)) {
                    runs = true;
                    break;
                }
        }
        if (!runs || !Process_Handle_Of(entry.toLongLong()).Pid) // not it, or ended and not yet collected
            continue;
        if (kill)
            ::kill(pid_t(entry.toLongLong()), SIGTERM);
        return true;
    }
    return false;
}
