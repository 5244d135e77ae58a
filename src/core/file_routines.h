#pragma once
// Files and the system: CRC-32 of a file, atomic file writes, special folders, running processes.

#include <QByteArray>
#include <QString>

// ---- CRC-32 (reflected polynomial 0xEDB88320, as zlib) ---------------------------------------
// crc after the bytes, without the initial and final inversion (start with 0xFFFFFFFF, invert at
// the end for the standard CRC-32).
quint32 CRC32_Update(quint32 crc, const void *buffer, qint64 length);
// Standard CRC-32 of the whole file; 0 for an empty file or one that cannot be opened.
quint32 CRC32_Of_File(const QString &path);
qint64 File_Size(const QString &path);   // -1 when the file cannot be opened

// Writes bytes to path through a temporary file beside it and renames it over the old one.
// False (error text set, old file whole, no temporary left) when anything fails, a short write on a
// full disk included (a buffered QSaveFile reports success there, so this writes unbuffered).
// A write that found no room left (disk, quota or file-size limit) says so: error is then
// File_Disk_Full_Text().
bool File_Write_Atomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);
QString File_Disk_Full_Text();

// Reads a whole regular file of at most max_bytes. Anything else (a folder, a named pipe, a
// device) is never opened in a way that could wait, and a larger file is not read; bytes is then
// left empty.
enum class File_Read_Result
{
    Read,
    Missing,
    Not_Regular,
    Too_Large,
    Failed,
};
File_Read_Result File_Read_Regular(const QString &path, qint64 max_bytes, QByteArray &bytes);

// ---- System ----------------------------------------------------------------------------------
// Special folders by their Windows CSIDL number.
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
QString Special_Folder_Path(int csidl);   // empty on failure or for an unknown folder
// True when a running process's executable name starts with name (case-blind; a trailing ".exe"
// of name is ignored, Linux programs have none); with kill that process is asked to terminate
// (SIGTERM) first. Found by a scan of /proc; this program itself is never matched. An empty name
// finds nothing.
bool Process_Find(const QString &name, bool kill);
