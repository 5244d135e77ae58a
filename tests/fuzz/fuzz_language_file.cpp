// Language reader: any bytes as a language file. The number of entries, every lookup of a key the
// file holds (first entry wins, an empty text falls back to the English table), lookups inside and
// outside a bracket, and the conversions between stored bytes and display text.
#include "fuzz_support.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"

#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Character sets and language names the first input byte chooses from (code pages of both kinds).
const int Charsets[] = {0, 1, 77, 128, 129, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255, 7};
const char *const Languages[] = {"Fuzz", "Russian", "Polski", "Greek", "Japanese", "Chinese", "Korean", "Thai"};

// The settings and folder the reader looks at.
void Language_Reset()
{
    LNG_Free();
    Settings.Language = QStringLiteral("English");
    Settings.Font_Charset = 1;
    Settings.English_Menu = false;
}

// The language file read independently, as its format describes: the first line is skipped,
// "{" starts a comment, then a key, a blank or TAB, and the text; blanks and control characters
// are trimmed; the first entry of a key (letters a..z compared as capitals) counts.
struct Reference
{
    int entries = 0;
    QList<QByteArray> keys;              // in file order, first entries only
    QHash<QByteArray, QByteArray> text;  // upper-cased key -> text
};

QByteArray Trim(const QByteArray &b)
{
    qsizetype s = 0, e = b.size();
    while (s < e && quint8(b[s]) <= 32) ++s;
    while (e > s && quint8(b[e - 1]) <= 32) --e;
    return b.mid(s, e - s);
}

QByteArray Upper(QByteArray b)
{
    for (char &c : b)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return b;
}

Reference Parse(const QByteArray &data)
{
    Reference r;
    if (data.contains('\0'))
        return r;
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == '\r' || data[i] == '\n') {
            lines << data.mid(start, i - start);
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
            start = i + 1;
        }
    if (start < data.size()) lines << data.mid(start);
    for (qsizetype l = 1; l < lines.size(); ++l) {
        QByteArray line = lines[l];
        qsizetype b = 0;
        while (b < line.size() && quint8(line[b]) <= 32) ++b;
        line = line.mid(b);
        if (line.isEmpty() || line[0] == '{') continue;
        qsizetype sep = 0;
        while (sep < line.size() && line[sep] != ' ' && line[sep] != '\t') ++sep;
        const QByteArray key = Upper(Trim(line.left(sep)));
        ++r.entries;
        if (!r.text.contains(key)) {
            r.keys << key;
            r.text.insert(key, Trim(line.mid(sep)));
        }
    }
    return r;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        fuzz::Env();
        Language_Dir = fuzz::Env().dir;
        return true;
    }();
    (void)once;
    static unsigned run = 0;
    Language_Reset();

    fuzz::Input in{data, size};
    const unsigned char choice = in.byte();
    const unsigned char mode = in.byte();
    const QByteArray file = in.rest();
    // A new name every run, so that the cached table of the previous run never answers.
    const QString language = QString::fromLatin1(Languages[choice % 8]) + QString::number(run++ & 1);
    const QString path = Language_Dir + u'/' + language + QStringLiteral(".lng");
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || (file.size() && ::write(fd, file.constData(), size_t(file.size())) != file.size()))
            std::abort();
        ::close(fd);
    }
    Settings.Language = language;
    Settings.Font_Charset = Charsets[(choice >> 3) % (sizeof Charsets / sizeof Charsets[0])];
    Settings.English_Menu = mode & 1;

    const Reference ref = Parse(file);
    if (mode & 2)
        LNG_Load();
    const int count = LNG_Language_Count();
    if (count != ref.entries)
        fuzz::Finding("LNG_Language_Count", "entries " + QByteArray::number(count) + ", the file holds "
                                                + QByteArray::number(ref.entries));

    int looked = 0;
    for (const QByteArray &key : ref.keys) {
        if (++looked > 48)
            break;
        const QString k = QString::fromLatin1(key);
        const QString text = LNG_Text(k);
        const QByteArray stored = ref.text.value(key);
        const QString display = LNG_Bytes_To_Display(QString::fromLatin1(stored));
        const QString expected = display.isEmpty() ? LNG_English(k) : display;
        if (text != expected)
            fuzz::Finding("LNG_Text", "key [" + fuzz::Hex(key) + "] gives [" + fuzz::Hex(text.toUtf8()) + "], the file says ["
                                          + fuzz::Hex(stored) + "] -> [" + fuzz::Hex(expected.toUtf8()) + "]");
        if (!k.isEmpty() && (LNG_Text_Or_Key(k).isEmpty() || LNG_Menu_Text_Or_Key(k).isEmpty() || LNG_Menu_Text(k).isEmpty()))
            fuzz::Finding("LNG_Text_Or_Key", "empty text for key [" + fuzz::Hex(key) + "]");
        // Typed text back to bytes and again to display text is stable.
        const QString bytes = LNG_Display_To_Bytes(text);
        if (LNG_Bytes_To_Display(LNG_Display_To_Bytes(LNG_Bytes_To_Display(bytes))) != LNG_Bytes_To_Display(bytes))
            fuzz::Finding("LNG_Display_To_Bytes", "not stable for [" + fuzz::Hex(text.toUtf8()) + "]");
    }
    // Inside and outside a bracket the answers are the same.
    const QString probe = QString::fromLatin1(file.left(12));
    const QString outside = LNG_Text(probe);
    LNG_Load();
    const QString inside = LNG_Text(probe);
    LNG_Free();
    if (inside != outside)
        fuzz::Finding("LNG_Load", "a lookup inside a bracket differs from one outside");
    LNG_Code_Page();
    Language_Reset();
    return 0;
}
