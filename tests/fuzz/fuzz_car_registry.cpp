// The car register Config.log and the car-file numbering: any bytes as the register, with a car
// number and a register line taken from the input's front. The next car file is a free "QV" name
// past the register's last number; an update replaces the car's lines (or adds one) and keeps every
// other line byte for byte; a register that was not written is left as it was.
#include "fuzz_support.h"

#include "config/car_registry.h"
#include "core/globals.h"
#include "core/prm_file.h"
#include "mainwindow/form_psw.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QDir>
#include <QFileInfo>

// The password window is never made here (the register line's owner fields stay empty).
TForm_PSW *Form_PSW = nullptr;

namespace {

QList<QByteArray> Lines_Of(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        lines << bytes.mid(start, end - start);
        start = end;
    }
    return lines;
}

QByteArray Body(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = [] {
        fuzz::Env();
        Fakes_Register();
        Window_Fakes_Register();
        return fuzz::Env().dir;
    }();
    static const QString log = dir + QStringLiteral("/Config.log");
    static const QString log_new = dir + QStringLiteral("/Config_New.log");

    fuzz::Input in{data, size};
    const unsigned char number_length = in.byte() % 16;
    const QString number = QString::fromLatin1(in.take(number_length));
    const unsigned char line_length = in.byte();
    const QString line = QString::fromLatin1(in.take(line_length));
    const QByteArray old = in.rest();
    fuzz::Write_File(log, old);

    // Numbering: a free name past the register's last "QV" number.
    const CFG_Next_Car next = CFG_Next_Car_File_In(dir);
    if (next.Result == CFG_Registry_Result::Done || next.Result == CFG_Registry_Result::Log_Not_Text) {
        const QString &name = next.File_Name;
        bool plain = name.size() == 12 && name.startsWith(QLatin1String("QV")) && name.endsWith(QLatin1String(".cfg"));
        for (int i = 2; plain && i < 8; ++i)
            plain = name[i].isDigit();
        if (!plain)
            fuzz::Finding("CFG_Next_Car_File_In", "not a car-file name: [" + fuzz::Hex(name) + "]");
        if (QFileInfo::exists(dir + u'/' + name))
            fuzz::Finding("CFG_Next_Car_File_In", "the name is taken");
    } else if (next.Result != CFG_Registry_Result::Numbers_Exhausted && next.Result != CFG_Registry_Result::Log_Unreadable) {
        fuzz::Finding("CFG_Next_Car_File_In", "an unexpected result");
    }
    if (fuzz::Read_File(log) != old)
        fuzz::Finding("CFG_Next_Car_File_In", "the register changed");

    // Update: the car's lines replaced, every other line kept.
    const CFG_Registry_Result r = CFG_Log_Update_In(dir, number, line);
    const QByteArray now = fuzz::Read_File(log);
    if (QFileInfo::exists(log_new))
        fuzz::Finding("CFG_Log_Update_In", "Config_New.log was left behind");
    if (r != CFG_Registry_Result::Done) {
        if (now != old)
            fuzz::Finding("CFG_Log_Update_In", "not updated, yet the register changed");
        return 0;
    }
    QString key = number;
    key.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    key = key.left(8).trimmed();
    if (key.isEmpty())
        fuzz::Finding("CFG_Log_Update_In", "a register was updated without a car number");
    QList<QByteArray> kept;
    for (const QByteArray &l : Lines_Of(old))
        if (CFG_Log_Key_Of(QString::fromLatin1(Body(l))).compare(key, Qt::CaseInsensitive) != 0)
            kept << l;
    // Every kept line, in order, byte for byte, between the car's lines.
    const QList<QByteArray> lines = Lines_Of(now);
    qsizetype at = 0;
    for (const QByteArray &k : kept) {
        // The last line may have had no line end: the car's line added after it gives it one.
        const auto same = [&k](const QByteArray &l) { return l == k || Body(l) == Body(k) || (!k.endsWith('\n') && l.startsWith(k)); };
        while (at < lines.size() && !same(lines[at]))
            ++at;
        if (at == lines.size())
            fuzz::Finding("CFG_Log_Update_In", "a line of another car was lost or changed: [" + fuzz::Hex(k) + "]");
        ++at;
    }
    if (lines.size() < kept.size() + 1)
        fuzz::Finding("CFG_Log_Update_In", "the car's line is missing");
    return 0;
}
