#pragma once
// The update and newsletter services' index files, without any window or connection: the mode's
// names, an entry's check value, the merge of the server's index into the local one, the choice of
// the next download and of the offer, the verification of a downloaded file, and the language table.
//
// Index layout (Windows INI): section [<folder>] key "Countner" = number of entries; sections
// <prefix>_1 .. <prefix>_<Countner> with Dir, Name, Ver, Date, Age, Size, Type, CRC and the local
// flags Download, Check, Show ("1"/"0"; a missing Show reads as shown).

#include "core/ini_file.h"

#include <QByteArray>
#include <QString>

struct FTP_Mode_Values
{
    bool News = false;
    QByteArray Folder;     // "Newsletter" / "UpDate": local folder, server folder, index section
    QString Index_File;    // "Newsletter.ini" / "UpDate.ini"
    QString Copy_File;     // "Newsletter.ftp" / "UpDate.ftp"
    QByteArray Prefix;     // "News" / "File"
    QString Caption_Key;   // "FTP_News" / "FTP_Update"
    QString Checking_Key;  // "FTP_CheckNews" / "FTP_CheckUpdate"
    QString Offer_Key;     // "FTP_SetNews" / "FTP_SetUpdate"
    QString Yes_Key;       // "FTP_Show" / "FTP_Now"
};
FTP_Mode_Values FTP_Mode_Of(bool news);

struct FTP_Entry
{
    QByteArray Dir, Name, Ver, Date, CRC;
    qint32 Age = 0, Size = 0, Type = 0;
};

// age - (sum of the name's bytes + their alternating sum + size), in 32-bit arithmetic.
qint32 FTP_Entry_Check_Value(const QByteArray &name, qint32 age, qint32 size);
// A file's modification time in the packed DOS date-and-time form; -1 when it does not exist.
qint32 FTP_File_Age(const QString &path);

// A server name fit to be a local file name: no separator, "..", drive, control character.
bool FTP_Name_Safe(const QByteArray &name);
// A server Dir fit to be a folder below the program folder: relative, no "..", no control character.
bool FTP_Dir_Safe(const QByteArray &dir);

QByteArray FTP_Entry_Section(const FTP_Mode_Values &mode, int n);
int FTP_Countner(const Ini_File &index, const FTP_Mode_Values &mode);
FTP_Entry FTP_Entry_Read(const Ini_File &index, const FTP_Mode_Values &mode, int n);

// Merges the server's index into the local one (local_dir: the mode's local folder, no trailing "/").
// Entries with a wrong check value or an unsafe Name or Dir are skipped; a local file older than the
// server's or not marked downloaded is deleted and its entry merged again.
void FTP_Index_Merge(Ini_File &local, const Ini_File &server, const FTP_Mode_Values &mode, const QString &local_dir,
                     const QString &program_dir);
// The first entry still to fetch (Download off, Check on); 0 when none.
int FTP_Download_Next_Entry(const Ini_File &local, const FTP_Mode_Values &mode);
// A fetched file against its entry: CRC-32 as unsigned decimal, size, and the check value over the
// actual size.
bool FTP_Download_Verify(const QString &path, const FTP_Entry &entry);
// The entry to offer: the first one downloaded, wanted and not shown, when its file exists; 0 when
// that one's file is missing or there is none.
int FTP_Offer_Entry(const Ini_File &local, const FTP_Mode_Values &mode, const QString &local_dir);
// The first newsletter downloaded and not shown; 0 when none.
int FTP_Newest_Unshown(const Ini_File &local, const FTP_Mode_Values &mode);

// The language table: 37 rows, numbered from 1.
struct FTP_Language_Row
{
    int Id;
    const char *Name;
    const char *Code;
};
extern const FTP_Language_Row FTP_Languages[37];
// The row of a name (letter case ignored; the last match wins), 0 when none.
int FTP_Language_Row_By_Name(const QString &name);
// The row of the system's language (QLocale), 0 when it is not in the table.
int FTP_Language_Row_From_System();
