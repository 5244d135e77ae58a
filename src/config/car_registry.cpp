/*
 * Keeps the register Config.log, which holds a line per car starting with its number, and derives
 * the names of car files and their history copies. The routines ending in _In and _Of work on the
 * folder, time and fields they are given; the others supply these from Config_Object, Settings and
 * the forms, and report failures as messages. An update reads the whole register, replaces or
 * appends the car's line in memory, writes a second file and renames it over the first. The
 * register's bytes are carried as Latin-1, so lines of other cars pass through unchanged.
 */
#include "config/car_registry.h"

#include "core/file_routines.h"
#include "core/text_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "mainwindow/form_psw.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>

#include <filesystem>

#include <unistd.h>

// Holds the file last accepted by CFG_Name_From_Path.
Car_Registry_Class Car_Registry;

namespace {

// Size limits handed to File_Read_Regular: 64 MiB for the register and 16 MiB for a car file.
constexpr qint64 Log_Max_Bytes = 64LL * 1024 * 1024;
constexpr qint64 Car_File_Max_Bytes = 16LL * 1024 * 1024;

QString Log_Path(const QString &config_dir) { return config_dir + QStringLiteral("/Config.log"); }
// In the same folder as the register, so the final rename does not have to cross file systems.
QString Log_New_Path(const QString &config_dir) { return config_dir + QStringLiteral("/Config_New.log"); }

// Includes tab, carriage return and line feed, so a cleaned field cannot split a register line.
bool Is_Control(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

QString Without_Controls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!Is_Control(c))
            out += c;
    return out;
}

// A date or time field: no control character and no blank of any kind.
QString Without_Blanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // The register separates its fields by blanks, so a time such as "3:05 PM" goes in as
    // "3:05PM". isSpace also catches the no-break spaces some locales use.
    for (QChar c : text)
        if (!Is_Control(c) && !c.isSpace())
            out += c;
    return out;
}

// The register key of a car number: its first 8 characters without control characters, trimmed.
QString Car_Key(const QString &car_number) { return Without_Controls(car_number).left(8).trimmed(); }

// Reads Config.log; Missing leaves bytes empty.
CFG_Registry_Result Log_Read(const QString &config_dir, QByteArray &bytes, bool &missing)
{
    missing = false;
    switch (File_Read_Regular(Log_Path(config_dir), Log_Max_Bytes, bytes)) {
    case File_Read_Result::Read:
        // A zero byte means the file is not a text register; it is refused rather than rewritten.
        return bytes.contains('\0') ? CFG_Registry_Result::Log_Not_Text : CFG_Registry_Result::Done;
    case File_Read_Result::Missing:
        // A missing register is a normal start: the result is Done with no lines, and the first
        // update creates the file.
        missing = true;
        bytes.clear();
        return CFG_Registry_Result::Done;
    // Any other outcome stops the update, so a register that exists but cannot be read is not
    // replaced by a single line.
    default:
        bytes.clear();
        return CFG_Registry_Result::Log_Unreadable;
    }
}

// The lines of a register with their line ends ("\n" or "\r\n"; the last line may have none).
QList<QByteArray> Lines_With_Ends(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // The end includes the line feed: "a\r\nb" gives "a\r\n" and "b". Joining the pieces
        // restores the input byte for byte, which the update relies on.
        end = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(start, end - start));
        start = end;
    }
    return lines;
}

QByteArray Line_Body(const QByteArray &line)
{
    QByteArray body = line;
    // The line feed has to go first, as the carriage return stands before it. At most one of each
    // is removed.
    if (body.endsWith('\n'))
        body.chop(1);
    if (body.endsWith('\r'))
        body.chop(1);
    return body;
}

// Writes path unbuffered and flushed to the disk, so that a full disk shows as a failure.
bool Write_Synced(const QString &path, const QByteArray &bytes)
{
    QFile file;
    if (!File_Create_Regular(path, file, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A short write counts as a failure, and fsync brings out errors the system would otherwise
    // report only after the rename.
    const bool written = file.write(bytes) == bytes.size() && ::fsync(file.handle()) == 0;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

QString Car_Name_Of(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Cuts at the last dot, so "A.B.cfg" gives "A.B". A name whose only dot comes first is kept
    // whole.
    return (dot > 0 ? name.left(dot) : name).trimmed();
}

} // namespace

QString CFG_Number_Text(int n)
{
    // Outside the range the text is empty; inside it has six digits, so 42 gives "000042".
    if (n < 0 || n > CFG_Number_Last)
        return {};
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

bool CFG_Car_File_Name_Plain(const QString &name)
{
    // Accepted names can be joined to a folder without leading out of it: no separator of either
    // kind and no double dot anywhere. A single dot is allowed.
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || Is_Control(c))
            return false;
    return true;
}

QString CFG_Registry_Message_Key(CFG_Registry_Result result)
{
    switch (result) {
    case CFG_Registry_Result::Done: return {};
    case CFG_Registry_Result::Numbers_Exhausted: return QStringLiteral("Error_CFG_Number_Exhausted");
    case CFG_Registry_Result::Log_Not_Text: return QStringLiteral("Error_CFG_Log_Not_Text");
    case CFG_Registry_Result::Log_Unreadable: return QStringLiteral("Error_CFG_Log_Unreadable");
    case CFG_Registry_Result::Log_Write_Failed: return QStringLiteral("Error_CFG_Log_Not_Written");
    case CFG_Registry_Result::No_Car_Number: return QStringLiteral("Error_CFG_Log_No_Car_Number");
    }
    return {};
}

CFG_Next_Car CFG_Next_Car_File_In(const QString &config_dir)
{
    CFG_Next_Car next{{}, CFG_Registry_Result::Done};
    QByteArray bytes;
    bool missing = false;
    next.Result = Log_Read(config_dir, bytes, missing);
    int n = 0;
    // If the register could not be read, n stays 0 and the existing files alone decide; the read
    // result is still returned beside the name.
    if (next.Result == CFG_Registry_Result::Done) {
        QByteArray last;
        for (const QByteArray &line : Lines_With_Ends(bytes))
            if (line.startsWith("QV"))
                last = Line_Body(line);
        const QByteArray digits = last.mid(2, 6);
        bool all_digits = digits.size() == 6;
        for (char c : digits)
            all_digits = all_digits && c >= '0' && c <= '9';
        // "QV000041" gives 42. A line without six digits after the letters leaves n at 0.
        if (all_digits)
            n = digits.toInt() + 1;
    }
    // Skips numbers whose file already exists, so an existing car file is not given out again:
    // with QV000042.cfg present, 42 becomes 43. The limit is tested first because CFG_Number_Text
    // returns nothing beyond it.
    while (n <= CFG_Number_Last
           && QFileInfo::exists(config_dir + QStringLiteral("/QV") + CFG_Number_Text(n) + QStringLiteral(".cfg")))
        ++n;
    if (n > CFG_Number_Last)
        return {{}, CFG_Registry_Result::Numbers_Exhausted};
    next.File_Name = QStringLiteral("QV") + CFG_Number_Text(n) + QStringLiteral(".cfg");
    return next;
}

QString CFG_Short_Date(const QDate &date, const QLocale &locale)
{
    return Short_Date_Text(date, locale);
}

QString CFG_Short_Time(const QTime &time, const QLocale &locale)
{
    return Without_Blanks(locale.toString(time, QLocale::ShortFormat));
}

QString CFG_Log_Line_Of(const CFG_Log_Fields &f)
{
    const QString quote = QStringLiteral("\"");
    // Short numbers are padded to seven characters, so the date begins in the same column: "123"
    // gets four blanks plus the separator. A number of eight characters is kept whole and moves
    // the rest by one.
    QStringList fields{Without_Controls(f.Car_Number).left(8).leftJustified(7, QLatin1Char(' ')),
                       Without_Blanks(f.Date_Mounting),
                       Without_Blanks(f.Date_Save),
                       Without_Blanks(f.Time),
                       quote + Without_Controls(f.Executable) + quote,
                       QLatin1String(Program_Version_Text),
                       QLatin1String(Program_Date_Text),
                       quote + Without_Controls(f.Program_Name) + quote,
                       Without_Controls(f.Program_Version),
                       Without_Controls(f.Program_Date)};
    const QString owner = Without_Controls(f.Owner), phone = Without_Controls(f.Phone);
    // The phone is written only after an owner, so it cannot be taken for the owner's name.
    if (!owner.isEmpty()) {
        fields.append(owner);
        if (!phone.isEmpty())
            fields.append(phone);
    }
    return fields.join(QLatin1Char(' '));
}

QString CFG_Log_Key_Of(const QString &line)
{
    const QString rest = line.trimmed();
    // The padding of short numbers ends the key too: "123     01.02.2024" gives "123". A line
    // without blanks is its own key.
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return (blank < 0 ? rest : rest.left(blank)).trimmed();
}

CFG_Registry_Result CFG_Log_Update_In(const QString &config_dir, const QString &car_number, const QString &line)
{
    const QString key = Car_Key(car_number);
    // Byte strings hold one byte per character, so Latin-1 writes each back as that same byte.
    const QByteArray new_line = Without_Controls(line).toLatin1();
    // An empty line would take the car's own line out of the register: nothing to register.
    if (key.isEmpty() || new_line.trimmed().isEmpty())
        return CFG_Registry_Result::No_Car_Number;
    QByteArray bytes;
    bool missing = false;
    if (const CFG_Registry_Result read = Log_Read(config_dir, bytes, missing); read != CFG_Registry_Result::Done)
        return read;

    QByteArray out;
    bool matched = false;
    for (const QByteArray &old : Lines_With_Ends(bytes)) {
        const QByteArray body = Line_Body(old);
        // Case is ignored. If several lines carry the car's key, each of them is replaced.
        if (CFG_Log_Key_Of(QString::fromLatin1(body)).compare(key, Qt::CaseInsensitive) == 0) {
            // The old line's own ending is kept, so a file with bare line feeds, or with none
            // after the last line, stays that way.
            out += new_line + old.mid(body.size());
            matched = true;
        } else {
            out += old;
        }
    }
    if (!matched) {
        // A last line without an ending is closed first, or the new car would run on in the same
        // line.
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += "\r\n";
        out += new_line + "\r\n";
    }

    const QString new_path = Log_New_Path(config_dir);
    std::error_code error;
    // Up to the rename the old register is untouched; a failure only removes the unfinished new
    // file.
    if (!Write_Synced(new_path, out)) {
        File_Remove_Regular(new_path);
        return CFG_Registry_Result::Log_Write_Failed;
    }
    // rename() puts the new register in place in one step: a reader sees the old one or the new one.
    std::filesystem::rename(new_path.toStdString(), Log_Path(config_dir).toStdString(), error);
    if (error) {
        File_Remove_Regular(new_path);
        return CFG_Registry_Result::Log_Write_Failed;
    }
    return CFG_Registry_Result::Done;
}

QString CFG_History_Path(const QString &folder, const QString &name, const QDateTime &now)
{
    const QString car = Car_Name_Of(name);
    if (!CFG_Car_File_Name_Plain(name) || car.isEmpty())
        return {};
    const QDate d = now.date();
    const QTime t = now.time();
    // "QV000042.cfg" on 7 March 2024 at 09:05 gives History/QV000042/2024.03/07_09.05.cfg. Two
    // calls within one minute give the same path.
    return folder + QStringLiteral("/History/") + car + QLatin1Char('/')
           + QString::asprintf("%04d.%02d/%02d_%02d.%02d.cfg", d.year(), d.month(), d.day(), t.hour(), t.minute());
}

bool CFG_History_Copy(const QString &folder, const QString &name, const QDateTime &now)
{
    const QString path = CFG_History_Path(folder, name, now);
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    // The car file is read before any folder is made, so a missing one leaves no empty history
    // folders behind.
    if (File_Read_Regular(folder + QLatin1Char('/') + name, Car_File_Max_Bytes, bytes) != File_Read_Result::Read)
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return File_Write_Atomic(path, bytes);
}

CFG_Chosen_File CFG_Chosen_File_Of(const QString &folder, const QString &name)
{
    if (!CFG_Car_File_Name_Plain(name))
        return {};
    CFG_Chosen_File chosen{name, folder + QLatin1Char('/') + name};
    // Below a "History" folder: History/<car>/<month>/<file> belongs to <car>.cfg.
    const QStringList parts = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    const qsizetype at = parts.indexOf(QStringLiteral("History"));
    // Needs both a car and a month folder after "History". For /cars/History/QV000042/2024.03 the
    // parts number 5 and "History" is at 2; 3 is more than 2, so the name becomes QV000042.cfg,
    // while the path still points to the history copy. Directly in the car's folder the chosen
    // name is kept.
    if (at >= 0 && parts.size() - at > 2) {
        const QString main_name = parts.at(at + 1) + QStringLiteral(".cfg");
        if (CFG_Car_File_Name_Plain(main_name) && !parts.at(at + 1).trimmed().isEmpty())
            chosen.File_Name = main_name;
    }
    return chosen;
}

QString CFG_Next_Car_File(const QDate &today)
{
    const CFG_Next_Car next = CFG_Next_Car_File_In(Car_File_Dir());
    if (next.File_Name.isEmpty()) {
        MSG_Show(MSG_Kinds::Key_Text, CFG_Registry_Message_Key(next.Result), clRed);
        return {};
    }
    // The dates change only once a name has been found. A new car starts with the same day for
    // saving and mounting.
    Config_Object.Date_Save = LNG_Display_To_Bytes(CFG_Short_Date(today, QLocale::system()));
    Config_Object.Date_Mounting = Config_Object.Date_Save;
    return next.File_Name;
}

bool CFG_Number_Changed(const QDate &today)
{
    // Besides comparing, this gives a car without a file name the next free one. If none could be
    // given, the answer is false and the message has already been shown.
    if (Settings.CFG_File_Name.isEmpty())
        Settings.CFG_File_Name = CFG_Next_Car_File(today);
    if (Settings.CFG_File_Name.isEmpty())
        return false;
    // The car's own file, named after the number read from the controller, is that number even
    // where the number holds a dot (its name without extension would end at the dot): the
    // controller keeps the number it holds.
    if (!Config_Object.Car_Number.isEmpty() && Settings.CFG_File_Name == Config_Object.Car_Number + QStringLiteral(".cfg"))
        return false;
    return Config_Object.Car_Number != File_Base_Name(Settings.CFG_File_Name);
}

CFG_Log_Fields CFG_Log_Fields_Now(const QDateTime &now)
{
    CFG_Log_Fields f;
    f.Car_Number = Config_Object.Car_Number;
    f.Date_Mounting = Config_Object.Date_Mounting;
    f.Date_Save = Config_Object.Date_Save;
    // The clock text and the executable's name are display text and are converted to bytes like
    // the stored fields they are joined with.
    f.Time = LNG_Display_To_Bytes(CFG_Short_Time(now.time(), QLocale::system()));
    f.Executable = LNG_Display_To_Bytes(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    f.Program_Name = Config_Object.Program_Name;
    f.Program_Version = Config_Object.Program_Version;
    f.Program_Date = Config_Object.Program_Date;
    // Without this form owner and phone stay empty, and the line ends after the program's date.
    if (TForm_PSW *psw = Form_PSW) {
        f.Owner = LNG_Display_To_Bytes(psw->Edit_PSW_Name->text().trimmed());
        f.Phone = LNG_Display_To_Bytes(psw->Edit_PSW_Phone->text().trimmed());
    }
    return f;
}

QString CFG_Log_Line(const QDateTime &now) { return CFG_Log_Line_Of(CFG_Log_Fields_Now(now)); }

void CFG_Log_Update(const QDateTime &now)
{
    // The register is written only while a controller is connected.
    if (!Link_Is_Connected())
        return;
    // Key and line both take the number from Config_Object, so the written line is found again by
    // the next update.
    const CFG_Registry_Result result = CFG_Log_Update_In(Car_File_Dir(), Config_Object.Car_Number, CFG_Log_Line(now));
    if (result != CFG_Registry_Result::Done)
        MSG_Show(MSG_Kinds::Key_Text, CFG_Registry_Message_Key(result), clRed);
}

bool CFG_Name_From_Path(const QString &folder, const QString &name)
{
    const CFG_Chosen_File chosen = CFG_Chosen_File_Of(folder, name);
    // A refused name shows the message and leaves the earlier choice in place.
    if (chosen.File_Name.isEmpty()) {
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_CFG_File_Name"), clRed);
        return false;
    }
    Car_Registry.Chosen = chosen;
    return true;
}
