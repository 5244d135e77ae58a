/*
 * Turns INI text into a list of sections holding lines, answers look-ups on that list and writes
 * it back as text. Parse builds the model, and Load and Save put file access around Parse and
 * Bytes. Look-ups and edits go through Find, so they agree on which of several same-named sections
 * counts. Typed readers such as Integer and Flag interpret the text that Value returns, and the
 * typed setters end in Set_Value. Edits change memory only, until Save is called.
 */
#include "core/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {

// The second loop stops at begin, so text of nothing but blanks gives an empty result.
QByteArray Trimmed(const QByteArray &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

// The size test keeps a lone quote from counting as its own partner. Only the outer pair goes:
// '"a"' becomes "a" with its double quotes left.
QByteArray Unquoted(const QByteArray &value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool Same(const QByteArray &a, const QByteArray &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Keeps text from spilling into a second line, which the next Parse would read as a separate entry
// or section.
QByteArray One_Line(const QByteArray &text)
{
    qsizetype cut = text.size();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            cut = i;
            break;
        }
    return text.left(cut);
}

} // namespace

Ini_File Ini_File::Parse(const QByteArray &bytes)
{
    Ini_File file;
    // Each pass handles one line and moves start past its line end. A final line end adds no empty
    // line: "a=1" with or without one gives a single line.
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArray raw = bytes.mid(start, end - start);
        // One line end: CR LF, LF or CR.
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            start = end + 2;
        else
            start = end + 1;

        const QByteArray text = Trimmed(raw);
        if (text.startsWith('[') && text.indexOf(']') > 0) {
            file.Body.append(Section{Trimmed(text.mid(1, text.indexOf(']') - 1)), {}});
            continue;
        }
        Line line;
        line.Raw = raw;
        const qsizetype eq = text.indexOf('=');
        // A line before any section, one starting with ";" or one with nothing before "=" stays
        // raw. Only the first "=" splits, so "a=b=c" has the key "a" and the value "b=c".
        if (!file.Body.isEmpty() && eq > 0 && !text.startsWith(';')) {
            line.Entry = true;
            line.Key = Trimmed(text.left(eq));
            line.Value = Trimmed(text.mid(eq + 1));
        }
        (file.Body.isEmpty() ? file.Head : file.Body.last().Lines).append(line);
    }
    return file;
}

QByteArray Ini_File::Bytes() const
{
    QByteArray out;
    for (const Line &line : Head)
        out += line.Raw + "\r\n";
    for (const Section &section : Body) {
        out += '[' + section.Name + "]\r\n";
        // Entries are rebuilt from key and value, so an edit shows up and "a = 1" is written as
        // "a=1". Quotes survive, because they are removed only when a value is read.
        for (const Line &line : section.Lines)
            out += (line.Entry ? line.Key + '=' + line.Value : line.Raw) + "\r\n";
    }
    return out;
}

bool Ini_File::Load(const QString &path, File_Links links)
{
    *this = Ini_File{};
    QByteArray bytes;
    if (File_Read_Regular(path, Max_Bytes, bytes, links) != File_Read_Result::Read)
        return false;
    *this = Parse(bytes);
    return true;
}

// Const because only the mutable Last_Error changes; a success clears the message of an earlier
// failure.
bool Ini_File::Save(const QString &path, File_Access access, File_Links links) const
{
    QString error;
    if (!File_Write_Atomic(path, Bytes(), &error, access, links)) {
        Last_Error = error;
        return false;
    }
    Last_Error.clear();
    return true;
}

const Ini_File::Section *Ini_File::Find(const QByteArray &section) const
{
    for (const Section &s : Body)
        if (Same(s.Name, section))
            return &s;
    return nullptr;
}

Ini_File::Section *Ini_File::Find(const QByteArray &section)
{
    for (Section &s : Body)
        if (Same(s.Name, section))
            return &s;
    return nullptr;
}

bool Ini_File::Has_Section(const QByteArray &section) const { return Find(section) != nullptr; }

QList<QByteArray> Ini_File::Sections() const
{
    QList<QByteArray> names;
    // Comparing addresses lists a repeated section once, at its first place, the one whose keys
    // can be read.
    for (const Section &s : Body)
        if (Find(s.Name) == &s)
            names << s.Name;
    return names;
}

QList<QByteArray> Ini_File::Keys(const QByteArray &section) const
{
    QList<QByteArray> keys;
    if (const Section *s = Find(section))
        for (const Line &line : s->Lines)
            if (line.Entry && !std::any_of(keys.begin(), keys.end(), [&](const QByteArray &k) { return Same(k, line.Key); }))
                keys << line.Key;
    return keys;
}

std::optional<QByteArray> Ini_File::Value(const QByteArray &section, const QByteArray &key) const
{
    if (const Section *s = Find(section))
        for (const Line &line : s->Lines)
            if (line.Entry && Same(line.Key, key))
                return Unquoted(line.Value);
    return std::nullopt;
}

QByteArray Ini_File::Value(const QByteArray &section, const QByteArray &key, const QByteArray &fallback) const
{
    return Value(section, key).value_or(fallback);
}

std::optional<qint32> Ini_File::Integer(const QByteArray &section, const QByteArray &key) const
{
    const auto value = Value(section, key);
    if (!value)
        return std::nullopt;
    // Trimmed again because quotes can shelter blanks: the stored value " 12 " in quotes still
    // reads as 12.
    const QByteArray text = Trimmed(*value);
    qsizetype i = (text.startsWith('-') || text.startsWith('+')) ? 1 : 0;
    if (i >= text.size())
        return std::nullopt;
    // The digit check comes before the conversion, so "1.5" and "0x10" are refused, as is a sign
    // standing alone.
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return std::nullopt;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    // Converting in 64 bits first lets 2147483648 be seen as out of range instead of wrapping; ok
    // is false when even 64 bits are too few.
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}

qint32 Ini_File::Integer(const QByteArray &section, const QByteArray &key, qint32 fallback) const
{
    return Integer(section, key).value_or(fallback);
}

bool Ini_File::Flag(const QByteArray &section, const QByteArray &key, bool fallback) const
{
    const auto value = Value(section, key);
    if (!value)
        return fallback;
    const QByteArray text = Trimmed(*value).toLower();
    if (text == "1" || text == "true" || text == "yes")
        return true;
    if (text == "0" || text == "false" || text == "no")
        return false;
    return fallback;
}

void Ini_File::Set_Value(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    Section *s = Find(section);
    if (!s) {
        Body.append(Section{One_Line(section), {}});
        // The pointer is taken after the append, since growing the list may move its sections.
        s = &Body.last();
    }
    const QByteArray text = One_Line(value);
    for (Line &line : s->Lines)
        if (line.Entry && Same(line.Key, key)) {
            line.Value = text;
            return;
        }
    Line line;
    line.Entry = true;
    line.Key = One_Line(key);
    line.Value = text;
    // After the section's last entry, before trailing blank or comment lines.
    qsizetype at = s->Lines.size();
    // With two entries, a blank line and a comment, at goes from 4 to 2 and the new entry lands
    // third. Without entries it reaches 0, directly under the section's header.
    while (at > 0 && !s->Lines[at - 1].Entry)
        --at;
    s->Lines.insert(at, line);
}

void Ini_File::Set_Integer(const QByteArray &section, const QByteArray &key, qint64 value)
{
    Set_Value(section, key, QByteArray::number(value));
}

void Ini_File::Set_Flag(const QByteArray &section, const QByteArray &key, bool value)
{
    Set_Value(section, key, value ? "1" : "0");
}

bool Ini_File::Erase_Key(const QByteArray &section, const QByteArray &key)
{
    Section *s = Find(section);
    if (!s)
        return false;
    // Every duplicate goes, since a remaining one would become the first match and bring an old
    // value back. Only the first section of that name is searched.
    return s->Lines.removeIf([&](const Line &line) { return line.Entry && Same(line.Key, key); }) > 0;
}

bool Ini_File::Erase_Section(const QByteArray &section)
{
    return Body.removeIf([&](const Section &s) { return Same(s.Name, section); }) > 0;
}
