/*
 * Keeps a numbered list of downloadable files in an INI index and decides what happens to each
 * entry next. FTP_Index_Merge copies acceptable server entries into the local index and marks them
 * as wanted, not downloaded and not shown. FTP_Download_Next_Entry, FTP_Offer_Entry and
 * FTP_Newest_Unshown then choose entries by those flags alone or with a check of the name or file,
 * and FTP_Download_Verify compares a fetched file with its entry. The index is the only shared
 * state: merging writes to it, while the choosers take it const, so a caller must update the flags
 * between calls. The language functions at the end are independent of the index.
 */
#include "service/ftp_index.h"

#include "core/file_routines.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// No index of the services comes near this many entries; a larger count is treated as this one.
constexpr int Entry_Limit = 10000;

bool Has_Control(const QByteArray &text)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // count as a control character.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

FTP_Mode_Values FTP_Mode_Of(bool news)
{
    // The values are filled in by position, so their order must match the fields of
    // FTP_Mode_Values. Two swapped QString values would still compile.
    if (news)
        return {true,
                "Newsletter",
                QStringLiteral("Newsletter.ini"),
                QStringLiteral("Newsletter.ftp"),
                "News",
                QStringLiteral("FTP_News"),
                QStringLiteral("FTP_CheckNews"),
                QStringLiteral("FTP_SetNews"),
                QStringLiteral("FTP_Show")};
    return {false,
            "UpDate",
            QStringLiteral("UpDate.ini"),
            QStringLiteral("UpDate.ftp"),
            "File",
            QStringLiteral("FTP_Update"),
            QStringLiteral("FTP_CheckUpdate"),
            QStringLiteral("FTP_SetUpdate"),
            QStringLiteral("FTP_Now")};
}

// Bytes at even indexes are added in both sums and so count twice, while those at odd indexes
// cancel out. For "ab.x", age 1000 and size 10, s + a is 2 * (97 + 46) = 286, and the result is
// 1000 - (286 + 10) = 704.
qint32 FTP_Entry_Check_Value(const QByteArray &name, qint32 age, qint32 size)
{
    // Unsigned sums make wraparound well defined; signed overflow would not be.
    quint32 s = 0, a = 0;
    for (int i = 0; i < name.size(); ++i) {
        const quint32 b = static_cast<unsigned char>(name.at(i));
        s += b;
        a = (i % 2 == 0) ? a + b : a - b;
    }
    return static_cast<qint32>(static_cast<quint32>(age) - (s + a + static_cast<quint32>(size)));
}

qint32 FTP_File_Age(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return -1;
    const QDateTime t = info.lastModified();
    const QDate d = t.date();
    const QTime h = t.time();
    // The year has seven bits counted from 1980, so 2107 (1980 + 127) is the last one that fits.
    if (d.year() < 1980 || d.year() > 2107)
        return -1;
    // Seconds are halved to fit five bits, so times are exact only to two seconds. 2024-03-15
    // 10:30:20 packs to 0x586F53CA: date half 0x586F, time half 0x53CA.
    const quint32 packed = (quint32(d.year() - 1980) << 25) | (quint32(d.month()) << 21) | (quint32(d.day()) << 16) |
                           (quint32(h.hour()) << 11) | (quint32(h.minute()) << 5) | quint32(h.second() / 2);
    return static_cast<qint32>(packed);
}

bool FTP_Name_Safe(const QByteArray &name)
{
    // The limit of 255 counts bytes, not characters, so a name with multi-byte UTF-8 letters
    // reaches it sooner.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(':') && !Has_Control(name) && name.size() <= 255;
}

bool FTP_Dir_Safe(const QByteArray &dir)
{
    // An empty Dir is valid: for updates, FTP_Index_Merge turns it into the program folder itself.
    if (dir.isEmpty())
        return true;
    if (Has_Control(dir) || dir.startsWith('/') || dir.startsWith('\\') || dir.contains(':') || dir.size() > 255)
        return false;
    QByteArray d = dir;
    // Both separators are made alike first, so that "a\..\b" is split into parts and refused too.
    // Only a part that is exactly ".." counts; "..a" passes.
    d.replace('\\', '/');
    for (const QByteArray &part : d.split('/'))
        if (part == "..")
            return false;
    return true;
}

// Entry 3 of the update index is "File_3". Numbering starts at 1, which leaves 0 free to mean "no
// entry" in the functions that return a number.
QByteArray FTP_Entry_Section(const FTP_Mode_Values &mode, int n)
{
    return mode.Prefix + '_' + QByteArray::number(n);
}

int FTP_Countner(const Ini_File &index, const FTP_Mode_Values &mode)
{
    // The bounds keep every loop over entries finite whatever the index holds: -5 gives 0, 25000
    // gives 10000, and a missing key gives 0.
    return qBound(0, index.Integer(mode.Folder, "Countner", 0), Entry_Limit);
}

// Missing keys come back as empty text or 0. The Download, Check and Show flags are not part of
// FTP_Entry; they are read from the index where needed.
FTP_Entry FTP_Entry_Read(const Ini_File &index, const FTP_Mode_Values &mode, int n)
{
    const QByteArray s = FTP_Entry_Section(mode, n);
    FTP_Entry e;
    e.Dir = index.Value(s, "Dir", {});
    e.Name = index.Value(s, "Name", {});
    e.Ver = index.Value(s, "Ver", {});
    e.Date = index.Value(s, "Date", {});
    e.Age = index.Integer(s, "Age", 0);
    e.Size = index.Integer(s, "Size", 0);
    e.Type = index.Integer(s, "Type", 0);
    e.CRC = index.Value(s, "CRC", {});
    return e;
}

namespace {

// Picks the entry to write in three steps: one with the same name regardless of letter case, else
// one with an empty Name, else a new one at the end. The first two loops run to the end, so the
// highest matching number wins.
void Merge_Entry(Ini_File &local, const FTP_Mode_Values &mode, const FTP_Entry &e)
{
    const int count = FTP_Countner(local, mode);
    int target = 0;
    for (int n = 1; n <= count; ++n)
        if (local.Value(FTP_Entry_Section(mode, n), "Name", {}).toLower() == e.Name.toLower())
            target = n;
    if (!target)
        for (int n = 1; n <= count; ++n)
            if (local.Value(FTP_Entry_Section(mode, n), "Name", {}).isEmpty())
                target = n;
    // With three entries in use the new one becomes number 4, and Countner must be raised with it
    // or later loops would not reach it.
    if (!target) {
        target = count + 1;
        local.Set_Integer(mode.Folder, "Countner", target);
    }
    const QByteArray s = FTP_Entry_Section(mode, target);
    // Texts the server left empty are not written, so a reused entry keeps its earlier value for
    // them.
    for (const auto &[key, value] : {std::pair<const char *, const QByteArray *>{"Dir", &e.Dir},
                                     {"Name", &e.Name},
                                     {"Ver", &e.Ver},
                                     {"Date", &e.Date},
                                     {"CRC", &e.CRC}})
        if (!value->isEmpty())
            local.Set_Value(s, key, *value);
    for (const auto &[key, value] :
         {std::pair<const char *, qint32>{"Age", e.Age}, {"Size", e.Size}, {"Type", e.Type}})
        if (value > 0)
            local.Set_Integer(s, key, value);
    // This combination makes FTP_Download_Next_Entry pick the entry up. Show is written out
    // because the readers default it to true, and an entry without it would not be offered.
    local.Set_Flag(s, "Download", false);
    local.Set_Flag(s, "Check", true);
    local.Set_Flag(s, "Show", false);
}

} // namespace

void FTP_Index_Merge(Ini_File &local, const Ini_File &server, const FTP_Mode_Values &mode, const QString &local_dir,
                     const QString &program_dir)
{
    const int count = FTP_Countner(server, mode);
    for (int n = 1; n <= count; ++n) {
        FTP_Entry e = FTP_Entry_Read(server, mode, n);
        // The server's Type holds the check value over name, age and size, so an entry whose
        // fields do not agree is dropped before anything else is done with it.
        if (FTP_Entry_Check_Value(e.Name, e.Age, e.Size) != e.Type)
            continue;
        if (!FTP_Name_Safe(e.Name) || !FTP_Dir_Safe(e.Dir))
            continue;
        // The prefix goes on only after FTP_Dir_Safe has run, since that check refuses absolute
        // paths and drive letters. Newsletter entries keep Dir as received.
        if (!mode.News)
            e.Dir = e.Dir.isEmpty() ? program_dir.toUtf8() : program_dir.toUtf8() + '/' + e.Dir;
        const QString file = local_dir + QLatin1Char('/') + QString::fromUtf8(e.Name);
        if (QFileInfo(file).isFile()) {
            int known = 0;
            // Read anew for each server entry, because Merge_Entry may have added one in the
            // previous round.
            const int local_count = FTP_Countner(local, mode);
            for (int m = 1; m <= local_count; ++m)
                if (local.Value(FTP_Entry_Section(mode, m), "Name", {}).toLower() == e.Name.toLower())
                    known = m;
            if (known) {
                const QByteArray s = FTP_Entry_Section(mode, known);
                // A current, downloaded file leaves its entry untouched, including Show, so
                // something already shown is not offered again.
                if (FTP_File_Age(file) >= e.Age && local.Flag(s, "Download", false))
                    continue;
                // Reached only for a file that has a local entry; a file without one stays on disk
                // while its entry is merged.
                File_Remove_Regular(file);
            }
        }
        Merge_Entry(local, mode, e);
    }
}

// Nothing is changed here, so the same number comes back until the caller sets Download or clears
// Check. Entries with an unfit name are passed over and do not hold up later ones.
int FTP_Download_Next_Entry(const Ini_File &local, const FTP_Mode_Values &mode)
{
    const int count = FTP_Countner(local, mode);
    for (int n = 1; n <= count; ++n) {
        const QByteArray s = FTP_Entry_Section(mode, n);
        if (!local.Flag(s, "Download", false) && local.Flag(s, "Check", false) &&
            FTP_Name_Safe(local.Value(s, "Name", {})))
            return n;
    }
    return 0;
}

bool FTP_Download_Verify(const QString &path, const FTP_Entry &entry)
{
    const qint64 size = File_Size(path);
    // Bounding the size first ensures that the cast to qint32 below loses nothing.
    if (size < 0 || size > std::numeric_limits<qint32>::max())
        return false;
    const QByteArray crc = QByteArray::number(CRC32_Of_File(path));
    // The checksum is compared as text, so "0123" in the index does not match a computed 123; only
    // surrounding whitespace is ignored.
    return crc == entry.CRC.trimmed() && size == entry.Size &&
           FTP_Entry_Check_Value(entry.Name, entry.Age, static_cast<qint32>(size)) == entry.Type;
}

int FTP_Offer_Entry(const Ini_File &local, const FTP_Mode_Values &mode, const QString &local_dir)
{
    const int count = FTP_Countner(local, mode);
    for (int n = 1; n <= count; ++n) {
        const QByteArray s = FTP_Entry_Section(mode, n);
        if (local.Flag(s, "Download", false) && local.Flag(s, "Check", false) && !local.Flag(s, "Show", true)) {
            const QByteArray name = local.Value(s, "Name", {});
            // The first candidate decides. If entries 2 and 5 both qualify but the file of 2 is
            // gone, the result is 0, not 5.
            return FTP_Name_Safe(name) && QFileInfo(local_dir + QLatin1Char('/') + QString::fromUtf8(name)).isFile() ? n
                                                                                                                    : 0;
        }
    }
    return 0;
}

// Returns the lowest qualifying number. Unlike FTP_Offer_Entry, it looks neither at Check nor at
// the file on disk.
int FTP_Newest_Unshown(const Ini_File &local, const FTP_Mode_Values &mode)
{
    const int count = FTP_Countner(local, mode);
    for (int n = 1; n <= count; ++n) {
        const QByteArray s = FTP_Entry_Section(mode, n);
        if (local.Flag(s, "Download", false) && !local.Flag(s, "Show", true))
            return n;
    }
    return 0;
}

// ---- Languages -------------------------------------------------------------------------------------

const FTP_Language_Row FTP_Languages[37] = {
    {0x0409, "English", "en"},    {0x0419, "Russian", "ru"},    {0x0427, "Lithuanian", "lt"},
    {0x0415, "Polish", "pl"},     {0x0407, "Deutsch", "de"},    {0x0410, "Italian", "it"},
    {0x0402, "Bulgarian", "bg"},  {0x041A, "Croatian", "hr"},   {0x0405, "Czech", "cz"},
    {0x0406, "Danish", "da"},     {0x0413, "Dutch", "nl"},      {0x0425, "Estonian", "ee"},
    {0x040B, "Finnish", "fi"},    {0x040C, "French", "fr"},     {0x0408, "Greek", "gr"},
    {0x040D, "Hebrew", "he"},     {0x0401, "Arab", "ar"},       {0x0439, "Hindi", "hi"},
    {0x040E, "Hungarian", "hu"},  {0x0421, "Indonesian", "id"}, {0x0411, "Japanese", "jp"},
    {0x043F, "Kazakh", "kh"},     {0x0412, "Korean", "ko"},     {0x0426, "Latvian", "lv"},
    {0x043E, "Malay", "my"},      {0x0414, "Norwegian", "no"},  {0x0816, "Portuguese", "pt"},
    {0x0418, "Romanian", "ro"},   {0x081A, "Serbian", "sr"},    {0x041B, "Slovak", "sk"},
    {0x0424, "Slovenian", "sl"},  {0x0C0A, "Spanish", "es"},    {0x041D, "Swedish", "sv"},
    {0x041E, "Thai", "th"},       {0x041F, "Turkish", "tr"},    {0x0422, "Ukrainian", "ua"},
    {0x042A, "Vietnamese", "vi"},
};

int FTP_Language_Row_By_Name(const QString &name)
{
    int row = 0;
    // The name must be spelled as in the table: "deutsch" gives row 5, "German" gives 0. Rows
    // count from 1, so the array index is the result minus 1.
    for (int i = 0; i < 37; ++i)
        if (name.compare(QLatin1String(FTP_Languages[i].Name), Qt::CaseInsensitive) == 0)
            row = i + 1;
    return row;
}

// Goes from the Qt language to a Windows identifier and from there to the row: German gives
// 0x0407, which is row 5.
int FTP_Language_Row_From_System()
{
    // The system language as the Windows identifier of the table's rows.
    static const struct
    {
        QLocale::Language Language;
        int Id;
    } map[] = {
        {QLocale::English, 0x0409},    {QLocale::Russian, 0x0419},   {QLocale::Lithuanian, 0x0427},
        {QLocale::Polish, 0x0415},     {QLocale::German, 0x0407},    {QLocale::Italian, 0x0410},
        {QLocale::Bulgarian, 0x0402},  {QLocale::Croatian, 0x041A},  {QLocale::Czech, 0x0405},
        {QLocale::Danish, 0x0406},     {QLocale::Dutch, 0x0413},     {QLocale::Estonian, 0x0425},
        {QLocale::Finnish, 0x040B},    {QLocale::French, 0x040C},    {QLocale::Greek, 0x0408},
        {QLocale::Hebrew, 0x040D},     {QLocale::Arabic, 0x0401},    {QLocale::Hindi, 0x0439},
        {QLocale::Hungarian, 0x040E},  {QLocale::Indonesian, 0x0421}, {QLocale::Japanese, 0x0411},
        {QLocale::Kazakh, 0x043F},     {QLocale::Korean, 0x0412},    {QLocale::Latvian, 0x0426},
        {QLocale::Malay, 0x043E},      {QLocale::NorwegianBokmal, 0x0414}, {QLocale::Romanian, 0x0418},
        {QLocale::Serbian, 0x081A},    {QLocale::Slovak, 0x041B},    {QLocale::Slovenian, 0x0424},
        {QLocale::Spanish, 0x0C0A},    {QLocale::Swedish, 0x041D},   {QLocale::Thai, 0x041E},
        {QLocale::Turkish, 0x041F},    {QLocale::Ukrainian, 0x0422}, {QLocale::Vietnamese, 0x042A},
        {QLocale::Portuguese, 0x0816},
    };
    // Only the language counts, not the country, so a Brazilian system also gets the Portuguese
    // row 0x0816.
    const QLocale::Language language = QLocale::system().language();
    // No table row has Id 0, so a language absent from the map falls through to row 0.
    int id = 0;
    for (const auto &m : map)
        if (m.Language == language)
            id = m.Id;
    int row = 0;
    for (int i = 0; i < 37; ++i)
        if (FTP_Languages[i].Id == id)
            row = i + 1;
    return row;
}
