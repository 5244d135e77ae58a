#pragma once
// Files and the system: CRC-32 of a file, atomic file writes, special folders, running processes.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// ---- CRC-32 (reflected polynomial 0xEDB88320, as zlib) ---------------------------------------
// crc after the bytes, without the initial and final inversion (start with 0xFFFFFFFF, invert at
// the end for the standard CRC-32).
quint32 CRC32_Update(quint32 crc, const void *buffer, qint64 length);
// Standard CRC-32 of the whole file; 0 for an empty file or one that cannot be opened (only a
// regular file is, as File_Open_Regular opens it).
quint32 CRC32_Of_File(const QString &path);
qint64 File_Size(const QString &path);   // -1 when the file cannot be opened

// What a symbolic link standing at a name is taken for. Followed: for the link's target, as for the
// files a user names (a car file, a recording, a picture may be reached through a link). Refused: as
// a named pipe is (never opened, never written through, left as it is), for the program's own
// working files at fixed names that are sent on (the usage log, the address file, the messenger's
// identity and outgoing messages, the master's exchange files): nothing of the user's is written
// over, read or sent through a link put there. A file of more than one name (a hard link: another
// name of the same file may lie anywhere, a file of the user's) is refused then as a link is, looked
// at by its name and checked again on what was opened.
enum class File_Links { Followed, Refused };

// What stands at a name, as a look finds it without opening anything: with links Followed the look
// goes through a link (a link to nothing is Missing), with links Refused it sees the link itself, and
// a regular file of more than one name is Named_Twice.
enum class File_Kind { Missing, Regular, Named_Twice, Link, Folder, Pipe, Other };
File_Kind File_Kind_At(const QString &path, File_Links links = File_Links::Followed);
// What stands at a name, in words for the error output ("a named pipe", "a file of more than one
// name (a hard link)"); empty for Missing.
QString File_Kind_Text(File_Kind kind);

// Writes bytes to path through a temporary file beside it and renames it over the old one.
// False (error text set, old file whole, no temporary left) when anything fails, a short write on a
// full disk included (a buffered QSaveFile reports success there, so this writes unbuffered).
// A write that found no room left (disk, quota or file-size limit) says so: error is then
// File_Disk_Full_Text().
// Owner_Only: the file is readable and writable by its owner alone (0600) from the moment it exists,
// the temporary file included; Kept: an existing file keeps its permissions, a new one gets the
// usual ones.
// A name that stands for anything but a regular file (a named pipe, a device, a socket, a folder, or
// a link to one of them) is refused as the readers refuse it: never opened, left as it is, error
// File_Not_Regular_Text(); with links Refused so is a link standing at the name when the write
// begins or when the temporary file is opened, and a file of more than one name (a link to a regular
// file is otherwise written through: the file it names is replaced).
enum class File_Access { Kept, Owner_Only };
bool File_Write_Atomic(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                       File_Access access = File_Access::Kept, File_Links links = File_Links::Followed);
QString File_Disk_Full_Text();
QString File_Not_Regular_Text();
// True when path names nothing yet or a regular file (through links, unless they are Refused: then a
// file of one name only): what a writer may write. False (error File_Not_Regular_Text()) for anything else; nothing is opened.
bool File_Writable_Name(const QString &path, QString *error = nullptr, File_Links links = File_Links::Followed);
// Adds bytes at the end of a regular file (a missing one is made) in one write to the file opened
// for appending, as the readers open a file: a name that stands for a named pipe, a device, a
// socket, a folder, a link to one of them or to nothing (and with links Refused any link and any
// file of more than one name, also one found so only once opened: its mode stays as it is) is never
// opened in a way that could wait and is left as it is (error File_Not_Regular_Text()). The file
// itself is written, never replaced, and the bytes go whole into exactly one file: the one standing
// at the name when the append opens it, or one made then when the name is free, also when a reader
// takes the file away between the append's look and its open. An append that opened the file before
// a reader took it away (renamed or removed it) still writes into that file, after the reader's move
// and maybe after its read. So a reader never meets the bytes twice, and every byte lies whole in
// one file; a reader that renames the file away meets them all only when it reads the renamed file
// (on from where it stopped) after every append that had opened it has ended: a read right after the
// rename may miss the bytes of such an append, which stand in the renamed file after what was read.
// One that reads the file and then removes it loses what came between its read and its removal (it
// was in the file removed). A file already larger than max_bytes is left as it is. Owner_Only:
// a file made here is 0600 from the moment it exists, an existing one is made 0600. False (error set,
// file as it was) when it cannot be opened or written; a write that found no room left says
// File_Disk_Full_Text(). mark, when given, tells where the bytes went (File_Append_Undo).
struct File_Append_Mark
{
    quint64 Device = 0, Inode = 0;
    qint64 From = -1, To = -1; // the bytes appended lie at [From, To)
    bool Made = false;         // the append made the file
};
constexpr qint64 File_Append_Max_Bytes = 64ll * 1024 * 1024;
bool File_Append_Atomic(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                        File_Access access = File_Access::Kept, File_Append_Mark *mark = nullptr,
                        qint64 max_bytes = File_Append_Max_Bytes, File_Links links = File_Links::Followed);
// Takes an append back while the file is as the append left it (the same file, ending where the
// append ended): cut back to where the bytes began, or removed when the append made it. False, and
// nothing changed, when the file was taken away or added to meanwhile.
bool File_Append_Undo(const QString &path, const File_Append_Mark &mark);
// Removes path when it stands for a regular file (through links: a link to one is removed, the file
// it names stays); a named pipe, a device, a socket, a folder or a link to any of them, or to
// nothing, is left as it is, and so is any link or file of more than one name when links are
// Refused. True when a file was removed.
bool File_Remove_Regular(const QString &path, File_Links links = File_Links::Followed);

// Makes folder (and the folders missing above it) unless one stands there. With links Refused a link
// standing at the folder's own name (to a folder of the user's, say) is not taken for it: nothing is
// made through it and it is left as it is. True when a folder (with links Refused: not a link)
// stands at the name afterwards; false, nothing changed at the name, for anything else.
bool File_Folder_Make(const QString &folder, File_Links links = File_Links::Followed);
// What holds a folder back from being made: the first name on its path, from the top down, that
// stands for something other than a folder (through links: a regular file, a named pipe, a device or
// a socket, a link to any of them, or a link to nothing, which is then Link), with what stands there
// in kind (a file of more than one name is Regular). Empty when every name standing on the path is
// a folder: a folder that cannot be made below them lacks permission or room.
QString File_Folder_Blocker(const QString &folder, File_Kind *kind);

// Reads a whole regular file of at most max_bytes. Anything else (a folder, a named pipe, a
// device; with links Refused a link or a file of more than one name) is never opened in a way that
// could wait, and a larger file is not read; bytes is then left empty.
enum class File_Read_Result
{
    Read,
    Missing,
    Not_Regular,
    Too_Large,
    Failed,
};
File_Read_Result File_Read_Regular(const QString &path, qint64 max_bytes, QByteArray &bytes,
                                   File_Links links = File_Links::Followed);
// Opens an existing regular file for reading (mode ReadOnly, with Text or Unbuffered if wished) or for
// reading and writing (ReadWrite), for a reader that goes through the file itself (a recording, a
// picture). Anything else is never opened in a way that could wait, also when the name comes to
// stand for a named pipe or a device between the look and the open. Read: file is open, on the
// handle opened here (QFile then keeps no file name); else it is closed, without a name, and error,
// when given, says why. A file without a name is never opened again by a reader given it (a picture
// reader opens a closed device itself). With links Refused a link at the name and a file of more than
// one name are Not_Regular.
File_Read_Result File_Open_Regular(const QString &path, QFile &file, QIODevice::OpenMode mode = QIODevice::ReadOnly,
                                   QString *error = nullptr, File_Links links = File_Links::Followed);
// Makes path an empty regular file open for writing (WriteOnly, with Unbuffered if wished), for a
// writer that goes through it (a temporary file of a fixed name, a download on its way): a name that
// stands for a named pipe, a device or a folder is refused as File_Open_Regular refuses it, never
// waited on and left as it is. False: file closed, without a name, error (when given) says why.
bool File_Create_Regular(const QString &path, QFile &file, QIODevice::OpenMode mode = QIODevice::WriteOnly,
                         QString *error = nullptr);

// ---- System ----------------------------------------------------------------------------------
// Special folders by their Windows CSIDL number.
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
QString Special_Folder_Path(int csidl);   // empty on failure or for an unknown folder
// One process as this program knows it: its id and the time it started (clock ticks since boot, as
// /proc/<pid>/stat gives it), so that a later process that happens to get the same id is not taken
// for it. Pid 0: none.
struct Process_Handle
{
    qint64 Pid = 0;
    quint64 Start_Ticks = 0;
    bool operator==(const Process_Handle &) const = default;
};
// The running process of that id (Pid 0 when there is none).
Process_Handle Process_Handle_Of(qint64 pid);
// True while that very process runs (a process that has ended but not been collected does not).
bool Process_Alive(const Process_Handle &process);
// True when a running process of this user runs the program file at path, known by that file and
// never by a name (any process can call itself anything): its executable is that very file (the
// same device and inode); or the file is a script (it begins with "#!") and the process is its
// interpreter (the program its first line names; any for "env") running it: the first word after
// the interpreter's own that is no option names the file (a relative name as the process's working
// folder resolves it); or the file is a Windows
// program (it begins with "MZ") and the process is Wine's loader running it: the command line's
// first word names the file (a Windows name on Wine's drive Z:, which is "/"). With kill that
// process is asked to terminate (SIGTERM) first. Found by a scan of /proc; this program itself is
// never matched. A path that names no regular file finds nothing.
bool Process_Running_File(const QString &path, bool kill);
// The files a process of that executable and command line may run path as, by the rules above:
// the command-line words that name it (the executable itself is compared by its device and inode).
// kind: the first bytes of the file at path.
QStringList Process_Program_Words(const QString &executable, const QList<QByteArray> &arguments,
                                  const QByteArray &kind);
