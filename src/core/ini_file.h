#pragma once
// A small Windows-style INI text file: "[Section]" lines, "key=value" lines, ";" comment lines.
// Sections and keys are found case-blind; the first section and the first key of a name win.
// Values are raw bytes as they stand in the file (no code page), trimmed of blanks and tabs, with
// one pair of matching surrounding quotes removed. Written with CR LF line ends; flags as "1"/"0".
// Lines the reader does not understand (text before the first section, lines without "=") are kept
// as they stood when the file is written back.

#include "core/file_routines.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class Ini_File
{
public:
    // Largest file Load reads: no INI file of the program comes near it.
    static constexpr qint64 Max_Bytes = 4 * 1024 * 1024;

    // Parses the bytes of an INI file (any line ends: CR LF, LF, CR).
    static Ini_File Parse(const QByteArray &bytes);
    // The file's text, CR LF after every line.
    QByteArray Bytes() const;

    // False (file untouched: empty) when the file is missing, not a regular file (with links Refused:
    // a link or a file of more than one name), larger than Max_Bytes or cannot be read.
    bool Load(const QString &path, File_Links links = File_Links::Followed);
    // Written atomically: the old file stays when the write fails. False with Error() set on failure.
    // Owner_Only: the file is for its owner's eyes only (0600) from the moment it exists. links as
    // File_Write_Atomic takes them.
    bool Save(const QString &path, File_Access access = File_Access::Kept,
              File_Links links = File_Links::Followed) const;
    QString Error() const { return Last_Error; }

    bool Has_Section(const QByteArray &section) const;
    QList<QByteArray> Sections() const;
    QList<QByteArray> Keys(const QByteArray &section) const;

    std::optional<QByteArray> Value(const QByteArray &section, const QByteArray &key) const;
    QByteArray Value(const QByteArray &section, const QByteArray &key, const QByteArray &fallback) const;
    // The value when it is a whole decimal integer (optional sign) in 32 bits; else empty.
    std::optional<qint32> Integer(const QByteArray &section, const QByteArray &key) const;
    qint32 Integer(const QByteArray &section, const QByteArray &key, qint32 fallback) const;
    // "1"/"0" (also "true"/"false", "yes"/"no" in any letter case); anything else gives the fallback.
    bool Flag(const QByteArray &section, const QByteArray &key, bool fallback) const;

    // Sets the first key of that name in the first section of that name; adds key or section at the
    // end when missing. A value with CR or LF is cut at the first of them (one line per key).
    void Set_Value(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void Set_Integer(const QByteArray &section, const QByteArray &key, qint64 value);
    void Set_Flag(const QByteArray &section, const QByteArray &key, bool value);
    // Removes every key of that name from the section; false when there was none.
    bool Erase_Key(const QByteArray &section, const QByteArray &key);
    // Removes every section of that name with its lines; false when there was none.
    bool Erase_Section(const QByteArray &section);

private:
    struct Line
    {
        QByteArray Raw;          // the line as it stood (for lines that are not entries)
        QByteArray Key, Value;   // entries only
        bool Entry = false;
    };
    struct Section
    {
        QByteArray Name;
        QList<Line> Lines;
    };
    QList<Line> Head;       // lines before the first section
    QList<Section> Body;
    mutable QString Last_Error;

    const Section *Find(const QByteArray &section) const;
    Section *Find(const QByteArray &section);
};
