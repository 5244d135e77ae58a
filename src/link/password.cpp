#include "link/password.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "core/text_routines.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool Is_Control(QChar c, bool line_breaks)
{
    const ushort u = c.unicode();
    if (line_breaks && (u == '\r' || u == '\n'))
        return false;
    return u < 32 || u == 127;
}

QString Trimmed_Comments(const QString &comments)
{
    QString text = comments.trimmed();
    text.remove(QLatin1Char('\r'));
    return text;
}

// A line of the summary: the caption and " : " right-aligned to column w, the value after it,
// the whole padded to the summary's width; a value too long for that follows the caption at once.
QString Field_Line(const QString &caption, const QString &value, int w, int v)
{
    const QString head = caption + QStringLiteral(" : ");
    if (w + v > PSW_Summary_Width)
        return head + value;
    return (head.rightJustified(w, QLatin1Char(' ')) + value).leftJustified(PSW_Summary_Width, QLatin1Char(' '));
}

QString Centred(QString line)
{
    while (line.size() < PSW_Summary_Width)
        line = QLatin1Char(' ') + line + QLatin1Char(' ');
    return line;
}

// The version and date are those of the build in force when the caption is made: a program made
// as an earlier build puts its own in force at start, after the static objects were made.
QString Caption_Base(const QString &program_name, const QString &version_word, const QString &date_word)
{
    return program_name + QStringLiteral(" Bluetooth ") + version_word + QLatin1Char(' ')
           + QLatin1String(Program_Version_Text) + QStringLiteral("  ") + date_word + QLatin1Char(' ')
           + QLatin1String(Program_Date_Text);
}

const QString Master_Mark = QStringLiteral(" MASTER");

// A key that holds a password in the clear (lists of older builds): at most 8 characters, so it
// is never one of the hashed keys.
bool Clear_Key_Possible(const QString &password)
{
    return password.size() <= PSW_Password_Max;
}

// True unless a line of the list holds more than one entry, as a list whose line breaks were lost
// does: text after a line's closing "{}", or a time followed by more text. Such a list would be
// cut to its first entry by a write, so it is not written. Lines that are no entry at all are
// written back as they stood by the store and do not count; a list that cannot be read is
// refused by the store itself.
bool List_Lines_Whole(const QString &path)
{
    QByteArray bytes;
    if (File_Read_Regular(path, PRM_File_Max_Bytes, bytes) != File_Read_Result::Read)
        return true;
    static const QRegularExpression timed(QStringLiteral("^\\S+[ =]\\s*\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d(.*)$"));
    const QString text = QString::fromLatin1(bytes);
    for (QString line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('{')) || line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype brace = line.indexOf(QLatin1Char('{'));
        if (brace >= 0 && line.mid(brace).trimmed() != QLatin1String("{}"))
            return false;
        const QRegularExpressionMatch match = timed.match(brace >= 0 ? line.left(brace).trimmed() : line);
        if (match.hasMatch() && !match.captured(1).trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

// ---- Block and record ---------------------------------------------------------------------------

QByteArray PSW_Block_Encode(const QString &password, const QString &record)
{
    QByteArray block = password.left(PSW_Password_Max).toLatin1();
    block.append(PSW_Password_Max - block.size(), char(0xFF));
    block += record.toLatin1();
    if (block.size() < PSW_Block_Size)
        block.append(PSW_Block_Size - block.size(), char(0xFF));
    return block.left(PSW_Block_Size);
}

PSW_Block_Texts PSW_Block_Decode(const QByteArray &block)
{
    PSW_Block_Texts texts;
    for (int i = 0; i < std::min<qsizetype>(block.size(), PSW_Block_Size); ++i) {
        const quint8 b = quint8(block[i]);
        if (b == 0xFF)
            continue;
        (i < PSW_Password_Max ? texts.Password : texts.Record) += QChar(b);
    }
    return texts;
}

QString PSW_Record_Date(const QString &date)
{
    return date.left(PSW_Date_Length).leftJustified(PSW_Date_Length, QLatin1Char(' '));
}

QString PSW_Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

QString PSW_Owner_Record_Build(const QString &date, const QString &name, const QString &phone,
                               const QString &comments, bool one_line)
{
    QString record = PSW_Record_Date(date);
    if (!name.isEmpty())
        record += QLatin1Char('/') + name;
    if (!phone.isEmpty())
        record += QStringLiteral("//") + phone;
    const QString text = Trimmed_Comments(comments);
    if (!text.isEmpty()) {
        QString joined = text;
        if (one_line)
            joined = Text_One_Line(joined);
        else
            joined.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        record += QStringLiteral("///") + joined;
    }
    return record;
}

int PSW_Room(const QString &name, const QString &phone, const QString &comments)
{
    int room = PSW_Record_Room;
    if (!name.isEmpty())
        room -= int(name.size()) + 1;
    if (!phone.isEmpty())
        room -= int(phone.size()) + 2;
    const QString text = comments.trimmed();
    if (!text.isEmpty())
        room -= int(text.size()) + 3;
    return std::max(0, room);
}

int PSW_Field_Room(int room, int current_length, int separator)
{
    if (room <= 0)
        return current_length;
    if (current_length > 0)
        return current_length + room;
    return std::max(0, room - separator);
}

// ---- Display text --------------------------------------------------------------------------------

QString PSW_Display(const QString &bytes, bool line_breaks)
{
    // Each run of printable bytes is decoded as a whole (a code page may take two bytes for one
    // character); every other byte stands for itself as the replacement character.
    QString text, run;
    for (QChar c : bytes) {
        if (Is_Control(c, line_breaks)) {
            text += LNG_Bytes_To_Display(run);
            run.clear();
            text += QChar(Replacement);
        } else {
            run += c;
        }
    }
    return text + LNG_Bytes_To_Display(run);
}

QString PSW_Bytes(const QString &text, bool line_breaks)
{
    QString clean = text;
    for (QChar &c : clean)
        if (Is_Control(c, line_breaks) || c.unicode() == Replacement)
            c = QLatin1Char('?');
    QString bytes = LNG_Display_To_Bytes(clean);
    for (QChar &c : bytes)
        if (Is_Control(c, line_breaks))
            c = QLatin1Char('?');
    return bytes;
}

// ---- Owner summary -------------------------------------------------------------------------------

QStringList PSW_Owner_Summary(const PSW_Summary_Input &in)
{
    const int c = int(std::max({in.Caption_Name.size(), in.Caption_Phone.size(), in.Caption_Date.size(),
                                in.Caption_Comm.size()}));
    const int v = int(std::max({in.Name.size(), in.Phone.size(), in.Date.size()}));
    QStringList lines;
    if (c == 0)
        return lines;
    const int w = c + v + 3 > PSW_Summary_Width ? PSW_Summary_Width + 1 : c + 3 + (42 - c - v) / 2;
    const std::pair<const QString *, const QString *> fields[] = {
        {&in.Caption_Name, &in.Name}, {&in.Caption_Phone, &in.Phone}, {&in.Caption_Date, &in.Date}};
    for (const auto &[caption, value] : fields)
        if (!value->isEmpty())
            lines << Field_Line(*caption, *value, w, v);

    QString comments = in.Comments;
    comments.remove(QLatin1Char('\r'));
    if (comments.isEmpty())
        return lines;
    if (comments.size() < PSW_Summary_Width + 1 - w && !comments.contains(QLatin1Char('\n'))) {
        lines << Field_Line(in.Caption_Comm, comments, w, v);
        return lines;
    }
    const QStringList parts = comments.split(QLatin1Char('\n'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &line = parts[i];
        if (i > 0) {
            lines << Centred(line);
        } else if (line.size() + w < PSW_Summary_Width + 1) {
            lines << Field_Line(in.Caption_Comm, line, w, v);
        } else if (w + v > PSW_Summary_Width) {
            lines << in.Caption_Comm + QStringLiteral(" : ") + line;
        } else {
            lines << Field_Line(in.Caption_Comm, QString(), w, v) << line;
        }
    }
    return lines;
}

// ---- Window caption -------------------------------------------------------------------------------

QString PSW_Caption_Plain(const QString &program_name, const QString &version_word, const QString &date_word,
                          bool master)
{
    return Caption_Base(program_name, version_word, date_word) + (master ? Master_Mark : QString());
}

QString PSW_Caption_Owner(const QString &program_name, const QString &version_word, const QString &date_word,
                          const QString &name_caption, const QString &owner, bool master)
{
    return Caption_Base(program_name, version_word, date_word) + QString(15, QLatin1Char(' ')) + name_caption
           + QStringLiteral(" - ") + owner + (master ? Master_Mark : QString());
}

// ---- Remembered passwords -------------------------------------------------------------------------

QString PSW_File_Path()
{
    return Program_Dir + QStringLiteral("/Passwords.txt");
}

QString PSW_Salt()
{
    if (!Settings.PSW_Salt.isEmpty())
        return Settings.PSW_Salt;
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    Settings.PSW_Salt = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    // Kept at once: keys made with a salt that a crash lost would never be found again.
    if (!Settings_File.isEmpty() && !PRM_Held)
        PRM_Write_Key(Settings_File, QStringLiteral("PSW_Salt"), Settings.PSW_Salt);
    return Settings.PSW_Salt;
}

QString PSW_Hash_Key(const QString &password, const QString &salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt.toUtf8());
    hash.addData(QByteArrayView("\x1F", 1));
    hash.addData(password.toLatin1());
    return QString::fromLatin1(hash.result().toHex().toUpper().left(PSW_Hash_Key_Length));
}

bool PSW_Password_Known(const QString &password, const QString &path)
{
    if (password.isEmpty() || PRM_Held)
        return false;
    const QString key = PSW_Hash_Key(password, PSW_Salt());
    if (!PRM_Load(path))
        return false;
    if (PRM_Get_Text(key)) {
        PRM_Free();
        return true;
    }
    const std::optional<QString> clear = Clear_Key_Possible(password) ? PRM_Get_Text(password) : std::nullopt;
    if (!clear) {
        PRM_Free();
        return false;
    }
    // An older list: the clear key gives way to the hashed one, with its time (unless a write
    // would lose entries of the list).
    if (!List_Lines_Whole(path)) {
        PRM_Free();
        return true;
    }
    PRM_Delete(password);
    PRM_Set_Text(key, *clear);
    PRM_Save(path);
    return true;
}

bool PSW_Password_Store(const QString &password, const QDateTime &when, const QString &path)
{
    if (password.isEmpty() || PRM_Held)
        return false;
    const QString key = PSW_Hash_Key(password, PSW_Salt());
    if (!List_Lines_Whole(path))
        return false;
    PRM_Load_Or_New(path);
    if (Clear_Key_Possible(password))
        while (PRM_Delete(password)) {
        }
    PRM_Set_Text(key, when.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
    return PRM_Save(path);
}
