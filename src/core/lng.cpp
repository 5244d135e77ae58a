#include "core/lng.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/msg_show.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextCodec>

#include <sys/stat.h>

#include <vector>

// The English table is a resource of this static library; its registration function must be
// called once from outside any namespace.
static void English_Resource_Init()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(english);
        return true;
    }();
    (void)done;
}

namespace {

constexpr qint64 Language_File_Max_Bytes = 1024 * 1024;
const QString English_Name = QStringLiteral("English");

// Upper case of the letters a to z only; every other byte stays as it is.
QByteArray Key_Upper(QByteArray key)
{
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}

QByteArray Key_Of(const QString &key)
{
    return Key_Upper(key.toLatin1());
}

// Characters of code 32 or less removed at both ends.
QByteArray Trim_Low(const QByteArray &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && quint8(text[b]) <= 32)
        ++b;
    while (e > b && quint8(text[e - 1]) <= 32)
        --e;
    return text.mid(b, e - b);
}

// A table of one source: entries in file order, and the index of the first entry of each key.
struct Text_Table
{
    std::vector<QByteArray> keys;    // as written (English) or upper-cased (language files)
    std::vector<QByteArray> texts;
    QHash<QByteArray, int> first;    // upper-cased key -> first entry

    void clear()
    {
        keys.clear();
        texts.clear();
        first.clear();
    }
    const QByteArray *find(const QByteArray &upper_key) const
    {
        const auto it = first.constFind(upper_key);
        return it == first.constEnd() ? nullptr : &texts[size_t(it.value())];
    }
};

// Appends an entry; the first entry of a key is the one found.
void Table_Add(Text_Table &table, const QByteArray &key, const QByteArray &text)
{
    const QByteArray upper = Key_Upper(key);
    const int index = int(table.keys.size());
    table.keys.push_back(key);
    table.texts.push_back(text);
    if (!table.first.contains(upper))
        table.first.insert(upper, index);
}

// ---- The built-in English table ----------------------------------------------------------------

struct English_Table
{
    Text_Table table;   // texts are UTF-8
};

English_Table English_Build()
{
    English_Table english;
    English_Resource_Init();
    QFile file(QStringLiteral(":/orvix/english/english.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith('{'))
                continue;
            const qsizetype tab = line.indexOf('\t');
            if (tab <= 0)
                continue;
            Table_Add(english.table, line.left(tab), line.mid(tab + 1));
        }
    }
    return english;
}

// Built once, by whichever thread asks first; a second thread asking meanwhile waits for it.
const English_Table &English()
{
    static const English_Table english = English_Build();
    return english;
}

// ---- The language table ------------------------------------------------------------------------

// What identifies a version of a file or folder on the disk: one stat() call.
struct File_Stamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modified_ns = 0;
    quint64 inode = 0;

    bool operator==(const File_Stamp &) const = default;
};

File_Stamp Stamp_Of(const QString &path)
{
    File_Stamp stamp;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modified_ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

struct Language_Cache
{
    Text_Table table;           // texts are the file's bytes
    QString language;           // language the table was resolved for
    QString folder;             // folder it was resolved in
    QString path;               // file read, empty when there is none
    File_Stamp file;            // the file as it was read
    File_Stamp folder_stamp;    // the folder then (a file that appears later is seen by it)
    bool valid = false;         // language/folder/path/stamps describe the table
};

Language_Cache &Cache()
{
    static Language_Cache cache;
    return cache;
}

bool Bracket = false;

// Directory listing for the lookups without letter case, kept while the folder is unchanged.
struct Folder_Listing
{
    QString folder;
    QDateTime modified;
    QStringList entries;
};

QString Find_No_Case(const QString &folder, const QString &name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    static Folder_Listing listing;
    const QFileInfo info(folder);
    if (!info.isDir())
        return {};
    if (listing.folder != folder || listing.modified != info.lastModified()) {
        listing.folder = folder;
        listing.modified = info.lastModified();
        listing.entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    for (const QString &entry : listing.entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    return {};
}

// The folder itself may differ in letter case from the name the program gives it
// ("language" for "Language"); its parent is taken as given.
QString Folder_No_Case(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return folder;
    const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0)
        return folder;
    const QString found = Find_No_Case(folder.left(cut), folder.mid(cut + 1));
    return found.isEmpty() ? folder : found;
}

// Reads a language file into the table. A file that cannot be read, is not a regular file, is
// too large or holds NUL bytes (not a text file) gives an empty table. The result of the read.
File_Read_Result File_Parse(const QString &path, Text_Table &table)
{
    table.clear();
    QByteArray data;
    const File_Read_Result read = File_Read_Regular(path, Language_File_Max_Bytes, data);
    if (read != File_Read_Result::Read || data.contains('\0'))
        return read;
    qsizetype pos = 0;
    bool first_line = true;
    const qsizetype n = data.size();
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && data[end] != '\r' && data[end] != '\n')
            ++end;
        const QByteArray raw = data.mid(pos, end - pos);
        pos = end;
        if (pos < n)   // CR LF, a lone LF or a lone CR ends the line
            pos += (data[pos] == '\r' && pos + 1 < n && data[pos + 1] == '\n') ? 2 : 1;
        if (first_line) {   // the first line is never an entry
            first_line = false;
            continue;
        }
        qsizetype b = 0;
        while (b < raw.size() && quint8(raw[b]) <= 32)
            ++b;
        const QByteArray line = raw.mid(b);
        if (line.isEmpty() || line[0] == '{')
            continue;
        qsizetype sep = -1;
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line[i] == ' ' || line[i] == '\t') {
                sep = i;
                break;
            }
        const QByteArray key = Key_Upper(Trim_Low(sep < 0 ? line : line.left(sep)));
        const QByteArray text = (sep >= 0 && sep < line.size() - 1) ? Trim_Low(line.mid(sep)) : QByteArray();
        Table_Add(table, key, text);
    }
    return read;
}

// Brings the language table up to date for the current language. With check_file false (inside a
// bracket) an unchanged language and folder are taken as current without looking at the disk.
void Language_Refresh(bool check_file)
{
    Language_Cache &c = Cache();
    const QString language = Settings.Language;
    if (language == English_Name)
        return;   // the language table is not consulted for English
    const QString folder = LNG_Language_Folder();
    if (c.valid && c.language == language && c.folder == folder) {
        if (!check_file)
            return;
        // Unchanged file (or, without one, an unchanged folder): the table stands.
        if (c.path.isEmpty() ? Stamp_Of(Folder_No_Case(folder)) == c.folder_stamp : Stamp_Of(c.path) == c.file)
            return;
    }
    const QString path = LNG_File_Path(language);
    const File_Stamp file = Stamp_Of(path);
    const File_Stamp folder_stamp = Stamp_Of(Folder_No_Case(folder));
    const bool same_file = c.valid && c.language == language && c.folder == folder && c.path == path && c.file == file;
    c.language = language;
    c.folder = folder;
    c.path = path;
    c.file = file;
    c.folder_stamp = folder_stamp;
    c.valid = true;
    if (same_file)
        return;
    if (path.isEmpty())
        c.table.clear();
    else if (File_Parse(path, c.table) == File_Read_Result::Too_Large)
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_File_Too_Large"), clRed);
}

// ---- Code pages --------------------------------------------------------------------------------

struct Language_Page
{
    const char *name;
    int code_page;
};

// Languages whose Windows machines use another code page than 1252, by English and native name.
const Language_Page Language_Pages[] = {
    {"Russian", 1251},   {"Russkiy", 1251},   {"Ukrainian", 1251}, {"Ukrainska", 1251},
    {"Belarusian", 1251}, {"Bulgarian", 1251}, {"Serbian", 1251},  {"Macedonian", 1251},
    {"Kazakh", 1251},    {"Kyrgyz", 1251},    {"Mongolian", 1251}, {"Tatar", 1251},
    {"Uzbek", 1251},     {"Tajik", 1251},
    {"Polish", 1250},    {"Polski", 1250},    {"Czech", 1250},     {"Cesky", 1250},
    {"Slovak", 1250},    {"Hungarian", 1250}, {"Magyar", 1250},    {"Romanian", 1250},
    {"Croatian", 1250},  {"Hrvatski", 1250},  {"Slovenian", 1250}, {"Bosnian", 1250},
    {"Albanian", 1250},
    {"Lithuanian", 1257}, {"Lietuviu", 1257}, {"Latvian", 1257},   {"Latviesu", 1257},
    {"Estonian", 1257},  {"Eesti", 1257},
    {"Greek", 1253},     {"Turkish", 1254},   {"Turkce", 1254},    {"Azerbaijani", 1254},
    {"Hebrew", 1255},    {"Arabic", 1256},    {"Persian", 1256},   {"Farsi", 1256},
    {"Urdu", 1256},      {"Vietnamese", 1258}, {"Thai", 874},      {"Japanese", 932},
    {"Chinese", 936},    {"Korean", 949},
};

const char *Codec_Name(int code_page)
{
    switch (code_page) {
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 437: return "IBM437";
    case 866: return "IBM866";
    case 10000: return "macintosh";
    default: break;
    }
    return nullptr;
}

QTextCodec *Codec_For(int code_page)
{
    static QHash<int, QTextCodec *> codecs;
    const auto it = codecs.constFind(code_page);
    if (it != codecs.constEnd())
        return it.value();
    QTextCodec *codec = nullptr;
    if (const char *name = Codec_Name(code_page))
        codec = QTextCodec::codecForName(name);
    if (!codec && code_page >= 1250 && code_page <= 1258)
        codec = QTextCodec::codecForName(QByteArray("windows-") + QByteArray::number(code_page));
    if (!codec)
        codec = QTextCodec::codecForName("windows-1252");
    codecs.insert(code_page, codec);
    return codec;
}

QTextCodec *Current_Codec()
{
    return Codec_For(LNG_Code_Page());
}

QString Decode(const QByteArray &bytes)
{
    QTextCodec *codec = Current_Codec();
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

// ---- Lookups -----------------------------------------------------------------------------------

QString English_Lookup(const QString &key)
{
    if (const QByteArray *text = English().table.find(Key_Of(key)))
        return QString::fromUtf8(*text);
    return key;
}

QString Lookup(const QString &key)
{
    QString text;
    if (Settings.Language != English_Name) {
        Language_Refresh(!Bracket);
        if (const QByteArray *found = Cache().table.find(Key_Of(key)))
            text = Decode(*found);
    }
    if (text.isEmpty())
        text = English_Lookup(key);
    return text;
}

QString Or_Key(const QString &text, const QString &key)
{
    return text.isEmpty() ? key : text;
}

} // namespace

QString LNG_Text(const QString &key)
{
    return Lookup(key);
}

QString LNG_Text_Or_Key(const QString &key)
{
    return Or_Key(Lookup(key), key);
}

QString LNG_English(const QString &key)
{
    return English_Lookup(key);
}

QString LNG_English_Or_Key(const QString &key)
{
    return Or_Key(English_Lookup(key), key);
}

QString LNG_Menu_Text(const QString &key)
{
    return Or_Key(Settings.English_Menu ? LNG_English(key) : LNG_Text(key), key);
}

QString LNG_Menu_Text_Or_Key(const QString &key)
{
    return Settings.English_Menu ? LNG_English_Or_Key(key) : LNG_Text_Or_Key(key);
}

QString LNG_Text_English_Menu(const QString &key)
{
    return LNG_Menu_Text_Or_Key(key);
}

QString LNG_Text(const char *key) { return LNG_Text(QString::fromLatin1(key)); }
QString LNG_Text_Or_Key(const char *key) { return LNG_Text_Or_Key(QString::fromLatin1(key)); }
QString LNG_Menu_Text_Or_Key(const char *key) { return LNG_Menu_Text_Or_Key(QString::fromLatin1(key)); }

void LNG_Load()
{
    if (!Bracket) {
        English();
        Language_Refresh(true);
    }
    Bracket = true;
}

void LNG_English_Preload() { English(); }

void LNG_Free()
{
    Bracket = false;
}

bool LNG_Bracket_Open()
{
    return Bracket;
}

QString LNG_Bytes_To_Display(const QString &bytes)
{
    return Decode(bytes.toLatin1());
}

QString LNG_Display_To_Bytes(const QString &text)
{
    QTextCodec *codec = Current_Codec();
    if (!codec)
        return QString::fromLatin1(text.toLatin1());
    return QString::fromLatin1(codec->fromUnicode(text));
}

int LNG_Code_Page()
{
    return LNG_Charset_Code_Page(Settings.Font_Charset, Settings.Language);
}

int LNG_Charset_Code_Page(int charset, const QString &language)
{
    switch (charset) {
    case 0: return 1252;     // ANSI
    case 77: return 10000;   // Macintosh
    case 128: return 932;    // Shift-JIS
    case 129: return 949;    // Hangul
    case 134: return 936;    // GB2312
    case 136: return 950;    // Big5
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Russian
    case 222: return 874;    // Thai
    case 238: return 1250;   // Eastern Europe
    case 255: return 437;    // OEM
    case 1:                  // default: the system code page of the machine
        for (const Language_Page &page : Language_Pages)
            if (language.startsWith(QLatin1String(page.name), Qt::CaseInsensitive))
                return page.code_page;
        return 1252;
    default: break;
    }
    return 1252;
}

bool LNG_Language_Name_Valid(const QString &language)
{
    if (language.isEmpty() || language.size() > 200 || language == QLatin1String(".")
        || language == QLatin1String(".."))
        return false;
    for (const QChar c : language)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

QString LNG_Language_Folder()
{
    if (!Language_Dir.isEmpty())
        return Language_Dir;
    const QString program = Program_Dir.isEmpty() ? QDir::currentPath() : Program_Dir;
    return program + QStringLiteral("/Language");
}

QString LNG_File_Path(const QString &language)
{
    if (!LNG_Language_Name_Valid(language))
        return {};
    const QString path = Find_No_Case(Folder_No_Case(LNG_Language_Folder()), language + QStringLiteral(".lng"));
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList LNG_English_Keys()
{
    QStringList keys;
    const Text_Table &table = English().table;
    keys.reserve(qsizetype(table.keys.size()));
    for (const QByteArray &key : table.keys)
        keys << QString::fromLatin1(key);
    return keys;
}

int LNG_Language_Count()
{
    if (Settings.Language == English_Name)
        return 0;
    Language_Refresh(!Bracket);
    return int(Cache().table.keys.size());
}
