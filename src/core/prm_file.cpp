#include "core/prm_file.h"

#include "core/file_routines.h"
#include "core/general.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <unordered_map>

QStringList PRM_Keys;
QStringList PRM_Values;
bool PRM_Held = false;
QString PRM_Error;

namespace {

// The file that PRM_Load_Or_New found but could not read: the empty store started in its place
// must never be written over it.
QString Unreadable_Path;

// Files marked by PRM_Keep_File (absolute paths).
QStringList Kept_Files;
// Files marked by PRM_Owner_Only_File (absolute paths).
QStringList Owner_Only_Files;

QString Absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool Is_Blank_Or_Control(QChar c) { return c.unicode() <= 32; }

QString Upper_Ascii(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

// Splits file bytes into lines at CR LF, LF or CR; one character per byte.
QStringList Split_Lines(const QByteArray &bytes)
{
    QStringList lines;
    const QString text = QString::fromLatin1(bytes);
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

// One line of the file read as an entry; Is_Entry is false for blank lines, "{" comments and
// "[" section heads. cut < 0: the normal value rules; else the first cut characters of the
// trimmed value part.
struct Line_Entry
{
    bool Is_Entry = false;
    QString Key;
    QString Value;
    bool operator==(const Line_Entry &) const = default;
};

QStringView Trim_Control(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && Is_Blank_Or_Control(s[b])) ++b;
    while (e > b && Is_Blank_Or_Control(s[e - 1])) --e;
    return s.sliced(b, e - b);
}

// Read through views of the line: only the key and the value are made as texts of their own.
Line_Entry Parse_Line(const QString &raw, int cut)
{
    qsizetype p = 0;
    while (p < raw.size() && Is_Blank_Or_Control(raw[p])) ++p;
    const QStringView line = QStringView(raw).sliced(p);
    if (line.isEmpty() || line[0] == QLatin1Char('{') || line[0] == QLatin1Char('[')) return {};

    QStringView key, part;
    bool has_part = true;
    qsizetype end = 0;
    while (end < line.size() && line[end] != QLatin1Char(' ') && line[end] != QLatin1Char('=')) ++end;
    if (end == line.size()) {
        key = line;
        has_part = false;
    } else if (line[end] == QLatin1Char('=')) {
        key = line.first(end);
        part = line.sliced(end + 1);
    } else {
        key = line.first(end);
        part = line.sliced(end);
    }

    QString value;
    const QStringView trimmed = has_part ? Trim_Control(part) : QStringView();
    if (cut >= 0) {
        value = Trim_Control(trimmed.left(cut)).toString();
    } else if (trimmed.isEmpty()) {
        value = QStringLiteral(" ");
    } else {
        const qsizetype brace = trimmed.indexOf(QLatin1Char('{'));
        value = (brace < 0 ? trimmed : Trim_Control(trimmed.left(qMax(qsizetype(0), brace - 1)))).toString();
    }
    return {true, Upper_Ascii(Trim_Control(key).toString()), value};
}

// The line the writer forms for an entry (without the line end).
QString Written_Line(const QString &key, QString value)
{
    value.replace(QLatin1Char('\r'), QChar(29)).replace(QLatin1Char('\n'), QChar(26));
    return PRM_Key_Column(key) + value + QStringLiteral(" {}");
}

// Loaded entries the writer cannot form so that they read back the same (an empty key, a key
// longer than the key column, a key without a value, ...): their lines are written back as
// they stood. Matched by key and value, so entries may be changed, moved or deleted meanwhile.
struct Kept_Line
{
    QString Key;
    QString Value;
    QString Line;
};
QList<Kept_Line> Kept_Lines;

bool Is_Ascii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 127) return false;
    return true;
}

// Keys of ASCII characters alone, equal when QString::compare(Qt::CaseInsensitive) finds them so.
char16_t Ascii_Fold(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
struct Ascii_Blind_Hash
{
    std::size_t operator()(const QString &s) const noexcept
    {
        std::size_t h = 14695981039346656037ull;
        for (QChar c : s)
            h = (h ^ Ascii_Fold(c.unicode())) * 1099511628211ull;
        return h;
    }
};
struct Ascii_Blind_Equal
{
    bool operator()(const QString &a, const QString &b) const noexcept
    {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (Ascii_Fold(a[i].unicode()) != Ascii_Fold(b[i].unicode())) return false;
        return true;
    }
};

// The index of the held keys for Find_Key. Readers also edit PRM_Keys directly, so the index keeps
// a shallow copy of the list it describes: while the two share their data nothing can have changed
// (any change to PRM_Keys, be it an append, a removal, an assignment or a write through [], first
// parts it from the copy), and a list that no longer shares it is indexed anew at the next look-up.
// The store's own changes keep the index current.
struct Key_Index
{
    QStringList Of;
    // Keys of ASCII characters: the first position of each, letter case aside.
    std::unordered_map<QString, int, Ascii_Blind_Hash, Ascii_Blind_Equal> First;
    // Positions of the keys with other characters (compared one by one, as before), ascending.
    std::vector<int> Other;
    // Look-ups searched from the top since the index was last made.
    int Scans = 0;

    bool Current() const
    {
        return !Of.isEmpty() && Of.constData() == PRM_Keys.constData() && Of.size() == PRM_Keys.size();
    }
    void Add(int i)
    {
        const QString &key = Of.at(i);
        if (Is_Ascii(key))
            First.emplace(key, i);
        else
            Other.push_back(i);
    }
    void Build()
    {
        Scans = 0;
        Of = PRM_Keys;
        First.clear();
        Other.clear();
        First.reserve(std::size_t(Of.size()));
        for (int i = 0; i < Of.size(); ++i)
            Add(i);
    }
    // Before the store changes PRM_Keys itself: the list stops being shared, so the change is made
    // in place. After it, Resume takes the changed list as the indexed one.
    bool Suspend()
    {
        const bool current = Current();
        Of = QStringList();
        return current;
    }
    void Resume() { Of = PRM_Keys; }
    // The store is emptied: the list indexed last is no longer kept alive.
    void Release()
    {
        Of = QStringList();
        First.clear();
        Other.clear();
        Scans = 0;
    }
};
Key_Index Index;

// Lists this short are searched from the top: an index would cost more than it saves.
constexpr int Key_Index_Min = 32;
// A list that is not indexed is searched from the top this many times before it is indexed.
constexpr int Key_Index_After_Scans = 4;

// An entry of the most common form, which the writer's line reads back as it is: a key of no blank,
// control character or "=" (at most PRM_Key_Max_Length, checked by the caller), and a value of no
// "{" that neither starts nor ends with a blank or control character. Others are tried through
// the writer and the reader.
bool Plainly_Written(const Line_Entry &entry)
{
    if (entry.Key.isEmpty() || entry.Value.isEmpty()) return false;
    for (QChar c : entry.Key)
        if (Is_Blank_Or_Control(c) || c == QLatin1Char('=')) return false;
    if (Is_Blank_Or_Control(entry.Value.front()) || Is_Blank_Or_Control(entry.Value.back())) return false;
    for (QChar c : entry.Value)
        if (c == QLatin1Char('{') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) return false;
    return true;
}

// cut < 0: the normal value rules; else the first cut characters of the trimmed value part.
bool Load_File(const QString &path, int cut)
{
    QByteArray bytes;
    if (File_Read_Regular(path, PRM_File_Max_Bytes, bytes) != File_Read_Result::Read) return false;

    QStringList keys, values;
    QList<Kept_Line> kept;
    for (const QString &raw : Split_Lines(bytes)) {
        const Line_Entry entry = Parse_Line(raw, cut);
        if (!entry.Is_Entry) continue;
        keys.append(entry.Key);
        values.append(entry.Value);
        const Line_Entry normal = cut < 0 ? entry : Parse_Line(raw, -1);
        const bool writable = entry.Key.size() <= PRM_Key_Max_Length
                              && (Plainly_Written(entry) || Parse_Line(Written_Line(entry.Key, entry.Value), -1) == entry);
        if (!writable && normal == entry) kept.append({entry.Key, entry.Value, raw});
    }
    PRM_Keys = keys;
    PRM_Values = values;
    Kept_Lines = kept;
    PRM_Held = true;
    Index.Scans = 0;
    return true;
}

int Find_Key(const QString &key)
{
    // Letter case aside the texts must be equal, so of equal length: most keys are passed over by
    // their length.
    const qsizetype length = key.size();
    const QStringList &keys = PRM_Keys;
    // A list searched only a few times (a single key written into a file) is not worth indexing.
    const bool scan = keys.size() < Key_Index_Min || !Is_Ascii(key)
                      || (!Index.Current() && ++Index.Scans < Key_Index_After_Scans);
    if (scan) {
        for (int i = 0; i < keys.size(); ++i)
            if (keys[i].size() == length && keys[i].compare(key, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // A design reads each of its thousand keys from a thousand, a car file hundreds from hundreds.
    if (!Index.Current()) Index.Build();
    const auto hit = Index.First.find(key);
    const int first = hit == Index.First.end() ? -1 : hit->second;
    for (const int i : Index.Other) {
        if (first >= 0 && i > first) break;
        if (keys[i].size() == length && keys[i].compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return first;
}

bool Fail(const QString &text)
{
    PRM_Error = text;
    qWarning("%s", qPrintable(text));
    return false;
}

} // namespace

bool PRM_Load(const QString &path) { return Load_File(path, -1); }

std::vector<std::optional<QString>> PRM_Values_In(const QByteArray &bytes, const QStringList &keys)
{
    std::vector<std::optional<QString>> found(std::size_t(keys.size()));
    std::vector<QByteArray> wanted;
    wanted.reserve(found.size());
    for (const QString &key : keys)
        wanted.push_back(Upper_Ascii(key).toLatin1());
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    std::size_t left = found.size();
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while (p < end && left > 0) {
        const char *eol = p;
        while (eol < end && *eol != '\r' && *eol != '\n')
            ++eol;
        const char *s = p;
        while (s < eol && blank(*s))
            ++s;
        if (s < eol && *s != '{' && *s != '[') {
            const char *k = s;
            while (k < eol && *k != ' ' && *k != '=')
                ++k;
            const char *key_end = k;
            while (key_end > s && blank(key_end[-1]))
                --key_end;
            for (std::size_t i = 0; i < wanted.size(); ++i) {
                const QByteArray &w = wanted[i];
                if (found[i] || w.size() != key_end - s)
                    continue;
                bool same = true;
                for (qsizetype j = 0; same && j < w.size(); ++j)
                    same = upper(s[j]) == w[j];
                if (!same)
                    continue;
                // The value as Parse_Line forms it.
                const char *v = k < eol && *k == '=' ? k + 1 : k;
                const char *v_end = eol;
                while (v < v_end && blank(*v))
                    ++v;
                while (v_end > v && blank(v_end[-1]))
                    --v_end;
                if (v == v_end) {
                    found[i] = QStringLiteral(" ");
                } else {
                    const char *brace = static_cast<const char *>(std::memchr(v, '{', std::size_t(v_end - v)));
                    if (brace) {
                        v_end = std::max(v, brace - 1);
                        while (v_end > v && blank(v_end[-1]))
                            --v_end;
                    }
                    found[i] = QString::fromLatin1(v, v_end - v);
                }
                --left;
                break;
            }
        }
        p = eol;
        if (p < end && *p++ == '\r' && p < end && *p == '\n')
            ++p; // CR LF is one line end, as are a lone CR and a lone LF
    }
    return found;
}

bool PRM_Load_Cut(const QString &path, int n) { return Load_File(path, qMax(0, n)); }

bool PRM_Load_Or_New(const QString &path)
{
    if (PRM_Load(path)) return true;
    PRM_Keys.clear();
    PRM_Values.clear();
    Kept_Lines.clear();
    PRM_Held = true;
    if (QFileInfo::exists(path)) Unreadable_Path = QFileInfo(path).absoluteFilePath();
    return false;
}

std::optional<QString> PRM_Get_Text(const QString &key)
{
    const int index = Find_Key(key);
    if (index < 0) return std::nullopt;
    return PRM_Values[index];
}

std::optional<qint32> PRM_Get_Integer(const QString &key)
{
    const std::optional<QString> text = PRM_Get_Text(key);
    qint32 v;
    if (!text || !Text_To_Integer(*text, v)) return std::nullopt;
    return v;
}

std::optional<bool> PRM_Get_Boolean(const QString &key)
{
    const std::optional<QString> text = PRM_Get_Text(key);
    if (!text) return std::nullopt;
    const QString word = Upper_Ascii(*text);
    if (word == QLatin1String("TRUE")) return true;
    if (word == QLatin1String("FALSE")) return false;
    return std::nullopt;
}

std::optional<int> PRM_Has_Value(const QString &text)
{
    for (int i = 0; i < PRM_Values.size(); ++i)
        if (PRM_Values[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return std::nullopt;
}

bool PRM_Set_Text(const QString &key, const QString &value)
{
    if (key.isEmpty()) return Fail(QStringLiteral("Parameter file: an empty key cannot be stored"));
    if (key.size() > PRM_Key_Max_Length)
        return Fail(QStringLiteral("Parameter file: key \"%1\" is longer than %2 characters").arg(key).arg(PRM_Key_Max_Length));
    for (QChar c : key)
        if (Is_Blank_Or_Control(c) || c == QLatin1Char('='))
            return Fail(QStringLiteral("Parameter file: key \"%1\" holds a blank, \"=\" or control character").arg(key));
    if (!PRM_Held) {
        PRM_Keys.clear();
        PRM_Values.clear();
        Kept_Lines.clear();
        PRM_Held = true;
    }
    if (const int index = Find_Key(key); index >= 0) {
        // The same key in another spelling: its place in the index stays when both are ASCII.
        const bool keep = Index.Suspend() && Is_Ascii(key) && Is_Ascii(PRM_Keys.at(index));
        PRM_Keys[index] = key;
        PRM_Values[index] = value;
        if (keep) Index.Resume();
    } else {
        const bool keep = Index.Suspend();
        PRM_Keys.append(key);
        PRM_Values.append(value);
        if (keep) {
            Index.Resume();
            Index.Add(int(PRM_Keys.size()) - 1);
        }
    }
    return true;
}

bool PRM_Delete(const QString &key)
{
    const int index = Find_Key(key);
    if (index < 0) return false;
    PRM_Keys.removeAt(index);
    PRM_Values.removeAt(index);
    return true;
}

bool PRM_Is_Car_File(const QString &path)
{
    return path.endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive);
}

namespace {
bool Save_Held(const QString &path);
} // namespace

bool PRM_Save(const QString &path)
{
    if (PRM_Is_Car_File(path))
        return Fail(QStringLiteral("Parameter file: %1 is a car file, which only the car-file saving routines write").arg(path));
    return Save_Held(path);
}

bool PRM_Save(const PRM_Car_File_Key &, const QString &path) { return Save_Held(path); }

namespace {

bool Save_Held(const QString &path)
{
    QByteArray bytes;
    bool ok = true;
    QString error;
    if (!Unreadable_Path.isEmpty() && QFileInfo(path).absoluteFilePath() == Unreadable_Path) {
        ok = false;
        error = QStringLiteral("Parameter file: %1 could not be read and is not overwritten").arg(path);
    } else if (PRM_File_Kept(path)) {
        ok = false;
        error = QStringLiteral("Parameter file: %1 was not understood and is left as it is").arg(path);
    }
    QList<Kept_Line> kept = Kept_Lines;
    for (int i = 0; ok && i < PRM_Keys.size(); ++i) {
        const QString &key = PRM_Keys[i];
        const QString value = i < PRM_Values.size() ? PRM_Values[i] : QString();
        // Keys are one key in any letter case (a reader stores back under its own spelling).
        const auto same = [&](const Kept_Line &k) {
            return k.Key.compare(key, Qt::CaseInsensitive) == 0 && k.Value == value;
        };
        if (const auto it = std::find_if(kept.begin(), kept.end(), same); it != kept.end()) {
            bytes += it->Line.toLatin1();
            bytes += "\r\n";
            kept.erase(it);
            continue;
        }
        if (key.size() > PRM_Key_Max_Length) {
            ok = false;
            error = QStringLiteral("Parameter file: key \"%1\" is longer than %2 characters; %3 not written")
                        .arg(key).arg(PRM_Key_Max_Length).arg(path);
            break;
        }
        bytes += Written_Line(key, value).toLatin1();
        bytes += "\r\n";
    }
    if (ok) {
        QString why;
        const File_Access access =
            Owner_Only_Files.contains(Absolute(path)) ? File_Access::Owner_Only : File_Access::Kept;
        if (!File_Write_Atomic(path, bytes, &why, access)) {
            ok = false;
            error = QStringLiteral("Parameter file: %1 could not be written (%2)").arg(path, why);
        }
    }
    PRM_Free();
    return ok ? true : Fail(error);
}

} // namespace

void PRM_Keep_File(const QString &path, bool keep)
{
    const QString absolute = Absolute(path);
    Kept_Files.removeAll(absolute);
    if (keep)
        Kept_Files.append(absolute);
}

void PRM_Owner_Only_File(const QString &path)
{
    const QString absolute = Absolute(path);
    if (!Owner_Only_Files.contains(absolute))
        Owner_Only_Files.append(absolute);
}

bool PRM_File_Kept(const QString &path)
{
    return !Kept_Files.isEmpty() && Kept_Files.contains(Absolute(path));
}

void PRM_Free()
{
    Index.Release();
    PRM_Keys.clear();
    PRM_Values.clear();
    PRM_Held = false;
    Kept_Lines.clear();
    Unreadable_Path.clear();
}

bool PRM_Write_Key(const QString &path, const QString &key, const QString &value)
{
    PRM_Load_Or_New(path);
    if (!PRM_Set_Text(key, value)) {
        PRM_Free();
        return false;
    }
    return PRM_Save(path);
}

std::optional<QString> PRM_Read_Key_Of_File(const QString &path, const QString &key)
{
    if (!PRM_Load(path)) return std::nullopt;
    std::optional<QString> value = PRM_Get_Text(key);
    PRM_Free();
    return value;
}

struct PRM_Own_Store::Held
{
    QStringList Keys, Values;
    bool Held_Flag = false;
    QList<Kept_Line> Kept;
    QString Unreadable;
};

PRM_Own_Store::PRM_Own_Store()
    : held_(new Held{PRM_Keys, PRM_Values, PRM_Held, Kept_Lines, Unreadable_Path})
{
    PRM_Keys.clear();
    PRM_Values.clear();
    PRM_Held = false;
    Kept_Lines.clear();
    Unreadable_Path.clear();
}

PRM_Own_Store::~PRM_Own_Store()
{
    PRM_Keys = held_->Keys;
    PRM_Values = held_->Values;
    PRM_Held = held_->Held_Flag;
    Kept_Lines = held_->Kept;
    Unreadable_Path = held_->Unreadable;
    delete held_;
}

QString File_Base_Name(const QString &path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

std::optional<Folder_And_Name> Path_Split(const QString &path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (path.isEmpty() || slash < 0) return std::nullopt;
    return Folder_And_Name{path.left(slash), path.mid(slash + 1)};
}

QString Text_Pad_Cut(int width, const QString &text)
{
    if (text.size() < width - 1) return text.leftJustified(width - 1, QLatin1Char(' '));
    if (text.size() == width - 1) return text;
    return text.left(width);
}

QString PRM_Key_Column(const QString &key) { return Text_Pad_Cut(30, key); }

QString Text_Wrap_Hint(const QString &text, int hint_length)
{
    const int h = hint_length < 1 ? 30 : hint_length;
    const int n = text.size();
    const int a = qMax(1, n / (n / h + 1));
    QString result, rest = text;
    while (rest.size() > a) {
        int p = rest.indexOf(QLatin1Char(' '), a - 1);
        if (p < 0) p = rest.size() - 1;
        result += rest.left(p + 1);
        rest = rest.mid(p + 1);
        if (!rest.isEmpty()) result += QLatin1Char('\n');
    }
    return result + rest;
}
