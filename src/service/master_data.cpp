/*
 * Turns controller traffic into one file per reply code, then into a single data file handed to
 * the exchange. Replies are stored as they come, while sent commands are first rewritten as the
 * matching reply, so both fill the same frame files. Viewer_Data_Write gathers those files through
 * Viewer_Data_Build, adds the sections of the other side where they apply, and sets the flag after
 * the data. The steps share their state through the disk, so a frame has to be saved before the
 * build that should carry it.
 */
#include "service/master_data.h"
#include "service/service_implementation_class.h"
#include "service/messenger.h"
#include "service/flag_file.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/program_version.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The frame files go into the data file that is sent on: never written or read through a link,
// which is said on the error output.
bool Write_File(const QString &path, const QByteArray &bytes)
{
    return Viewer_Name_Own(path) && File_Write_Atomic(path, bytes, nullptr, File_Access::Kept, Viewer_Sent_Files);
}

QByteArray Read_File(const QString &path)
{
    QByteArray bytes;
    if (Viewer_Name_Own(path))
        File_Read_Regular(path, Link_Buffer_Size * 64, bytes, Viewer_Sent_Files);   // empty unless read
    return bytes;
}

QString Code_Name(quint8 code)
{
    // Two upper-case digits with a leading zero, so 5 gives "05"; Viewer_Data_Build accepts only
    // suffixes of two characters.
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

QString Frame_File(quint8 code)
{
    return Viewer_Data_Dir() + QLatin1String("Data.") + Code_Name(code);
}

QString Id_File()
{
    // The underscore keeps this list of parameter ids out of the "Data.*" pattern by which
    // Viewer_Data_Build finds frames.
    return Viewer_Data_Dir() + QLatin1String("Data_CMD.24");
}


quint8 Sum(const QByteArray &bytes)
{
    // The sum wraps at 256: 0xF0 + 0x20 = 0x110 gives 0x10.
    quint8 s = 0;
    for (const char b : bytes)
        s = static_cast<quint8>(s + static_cast<quint8>(b));
    return s;
}

// Appends the data of a chunk (from `from`, up to the last-but-one byte) to Data.37 over its last
// byte (its sum), and puts the sum right.
void Chunk_Append(const QByteArray &frame, int from)
{
    // With a stored table of 5 bytes and a frame of 10, from = 4 takes frame bytes 4 to 8; the
    // table becomes 4 + 5 + 1 = 10 bytes. With no usable table a new one is begun from frame byte
    // 4, whatever from says.
    QByteArray old = Read_File(Frame_File(0x37));
    const QByteArray data = frame.mid(from, frame.size() - 1 - from);
    QByteArray table;
    if (old.size() >= 3)
        table = old.left(old.size() - 1) + data;
    else
        table = QByteArray(1, char(Link_Address_App)) + char(0x37) + frame.mid(4, frame.size() - 5);
    // The old sum is already cut off here, so the new one covers address, code and the joined
    // data.
    table.append(char(Sum(table)));
    Write_File(Frame_File(0x37), table);
}

} // namespace

QString Viewer_Dir()
{
    return Program_Dir + QLatin1String("/Viewer/");
}

QString Viewer_Data_Dir()
{
    return Viewer_Dir() + QLatin1String("Data/");
}

bool Viewer_Name_Own(const QString &path)
{
    static QSet<QString> told; // the names whose link was said on the error output
    const File_Kind kind = File_Kind_At(path, Viewer_Sent_Files);
    // A missing file counts as own, or the first write of a name could never happen.
    if (kind == File_Kind::Missing || kind == File_Kind::Regular) {
        // Forgetting the name lets a link that comes back later be reported again.
        told.remove(path);
        return true;
    }
    if (!told.contains(path)) {
        told.insert(path); // once while it lasts
        qWarning("A link, a second name of another file or no regular file stands at %s: it stays as it is, "
                 "and the exchange does not go through it",
                 qPrintable(path));
    }
    return false;
}

bool Viewer_File_Remove(const QString &path)
{
    return File_Remove_Regular(path, Viewer_Sent_Files);
}

bool Viewer_Folders()
{
    // The exchange files are sent on: a link standing at a folder's name (to a folder of the user's,
    // say) is not used. Said once on the error output while it lasts.
    static bool told = false;
    // The outer folder comes first because the data folder lies inside it.
    for (const QString &folder : {Viewer_Dir(), Viewer_Data_Dir()}) {
        if (File_Folder_Make(folder, Viewer_Sent_Files))
            continue;
        if (!told && File_Kind_At(QDir::cleanPath(folder), Viewer_Sent_Files) != File_Kind::Missing)
            qWarning("The viewer's folder %s is no folder of the program's (a link or a file stands there): "
                     "its data is not written there nor sent",
                     qPrintable(QDir::cleanPath(folder)));
        told = true;
        return false;
    }
    told = false;
    return true;
}


QByteArray Master_Frame_Hex(const QByteArray &frame)
{
    return frame.toHex().toUpper();
}

QByteArray Viewer_Frame_Make(quint8 code, const QByteArray &data)
{
    // The sum covers address and code too; empty data gives 3 bytes, the shortest frame
    // Master_Frame_Decode takes.
    QByteArray frame = QByteArray(1, char(Link_Address_App)) + char(code) + data;
    frame.append(char(Sum(frame)));
    return frame;
}

bool Master_Frame_Decode(const QByteArray &hex, quint8 code, QByteArray &frame, int max_bytes)
{
    if (max_bytes <= 0)
        max_bytes = Link_Buffer_Size - 1;
    if (hex.isEmpty() || hex.size() % 2 || hex.size() / 2 > max_bytes)
        return false;
    // QByteArray::fromHex skips characters that are no hex digits, so they must be refused before
    // it runs.
    for (const char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    const QByteArray bytes = QByteArray::fromHex(hex);
    // The size test stands first because it guards the reads of bytes 0 and 1.
    if (bytes.size() < 3 || static_cast<quint8>(bytes[0]) != Link_Address_App || static_cast<quint8>(bytes[1]) != code ||
        Sum(bytes.left(bytes.size() - 1)) != static_cast<quint8>(bytes.back()))
        return false;
    frame = bytes;
    return true;
}

bool Viewer_Swap_Parameter(quint8 id, bool byte_order_family, bool level_63)
{
    if (!byte_order_family)
        return false;
    // These parameters keep their byte order even in the byte-order family.
    static const quint8 kept[] = {69, 70, 79, 82, 83, 92, 134, 135, 147, 148, 150, 151, 153, 159, 164, 167, 172, 174, 175};
    for (const quint8 k : kept)
        if (id == k)
            return false;
    // Parameter 163 is swapped only when level_63 is set; an unlisted one such as 162 is swapped
    // at either level.
    return !(id == 163 && !level_63);
}

void Viewer_Reply_Save(const QByteArray &frame)
{
    if (frame.size() < 3 || !Viewer_Folders())
        return;
    const quint8 code = static_cast<quint8>(frame[1]);
    if (code == 0x39)
        return; // the controller's access password stays on this computer
    // A 0x2F reply starts a new table: without the removal the next 0x37 chunks would be appended
    // to the old one.
    if (code == 0x2F)
        Viewer_File_Remove(Frame_File(0x37));
    // The id list was written for the values of a sent command 50 and need not match values read
    // from the controller.
    if (code == 0x24)
        Viewer_File_Remove(Id_File());
    // The first chunk is stored whole below; later ones add their bytes from index 2 on.
    if (code == 0x37 && QFileInfo::exists(Frame_File(0x37))) {
        Chunk_Append(frame, 2);
        return;
    }
    Write_File(Frame_File(code), frame);
}

void Viewer_Frame_Save(const QByteArray &frame)
{
    if (frame.size() < 3 || !Viewer_Folders())
        return;
    const quint8 command = static_cast<quint8>(frame[1]);
    const QByteArray body = frame.mid(2, frame.size() - 3); // without address, command and sum
    switch (command) {
    case 45:
        Write_File(Frame_File(0x2C), Viewer_Frame_Make(0x2C, body));
        return;
    case 46:
        // As with a 0x2F reply, the chunks that follow must begin a fresh table.
        Viewer_File_Remove(Frame_File(0x37));
        Write_File(Frame_File(0x2F), Viewer_Frame_Make(0x2F, body));
        return;
    case 50:
    case 51:
    case 52: {
        const quint8 reply = command == 50 ? 0x24 : command == 51 ? 0x25 : 0x2B;
        const bool swap_family = FW_Ident.FW_Byte_Order_Flag;
        const bool level_63 = FW_Level(63);
        QByteArray values, ids;
        // The body is a run of triples, an id and two value bytes; an incomplete triple at the end
        // is dropped.
        for (int i = 0; i + 2 < body.size(); i += 3) {
            const quint8 id = static_cast<quint8>(body[i]);
            char a = body[i + 1], b = body[i + 2];
            // In the byte-order family the triple 10, 1, 2 is stored as 2, 1, while 70, 1, 2 stays
            // 1, 2.
            if (Viewer_Swap_Parameter(id, swap_family, level_63))
                std::swap(a, b);
            ids.append(char(id));
            values.append(a).append(b);
        }
        Write_File(Frame_File(reply), Viewer_Frame_Make(reply, values));
        // The stored reply holds values without ids, so for 0x24 the ids go into their own file in
        // the same order.
        if (reply == 0x24)
            Write_File(Id_File(), ids);
        return;
    }
    case 54:
        if (QFileInfo::exists(Frame_File(0x37)))
            Chunk_Append(frame, 2);
        else
            Chunk_Append(frame, 4);
        return;
    case 192:
        Write_File(Frame_File(0xC1), Viewer_Frame_Make(0xC1, body));
        return;
    case 200:
        // Takes at most 129 bytes after the command, not the whole body.
        Write_File(Frame_File(0xC7), Viewer_Frame_Make(0xC7, frame.mid(2, 129)));
        return;
    case 201:
        Write_File(Frame_File(0xCA), Viewer_Frame_Make(0xCA, body));
        return;
    default:
        return;
    }
}

Ini_File Viewer_Data_Build()
{
    Ini_File data;
    // These codes lead whether or not their files exist; a missing one is skipped when read.
    QList<quint8> order = {0x21, 0x30, 0xC5};
    const QStringList files = QDir(Viewer_Data_Dir()).entryList({QStringLiteral("Data.*")}, QDir::Files);
    for (const QString &file : files) {
        const QString suffix = file.mid(5);
        bool ok = false;
        const int code = suffix.toInt(&ok, 16);
        // "Data.ini" lies in the same folder and drops out here, its suffix being three characters
        // long; codes already listed are not repeated.
        if (suffix.size() != 2 || !ok || order.contains(quint8(code)))
            continue;
        order.append(quint8(code));
    }
    for (const quint8 code : order) {
        // Checked again at the build, so a Data.39 found in the folder is not passed on either.
        if (code == 0x39)
            continue;
        const QByteArray frame = Read_File(Frame_File(code));
        if (frame.isEmpty())
            continue;
        data.Set_Value("Data", Code_Name(code).toLatin1(), Master_Frame_Hex(frame));
        if (code == 0x24) {
            // This file is a bare list of ids, without address, code or sum.
            const QByteArray ids = Read_File(Id_File());
            if (!ids.isEmpty())
                data.Set_Value("Data", "24_CMD", Master_Frame_Hex(ids));
        }
    }
    return data;
}

QString Viewer_Master_File(const QString &ip, const char *suffix)
{
    // The installation's address names the file: an address literal, never a path.
    if (ip.isEmpty() || ip.size() > 45)
        return {};
    for (const QChar c : ip)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(':') ||
              (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            return {};
    return Viewer_Dir() + ip + QLatin1String(suffix);
}

void Viewer_Data_Merge(Ini_File &into, const Ini_File &from, bool non_empty_only)
{
    for (const QByteArray &section : from.Sections())
        for (const QByteArray &key : from.Keys(section)) {
            const QByteArray value = from.Value(section, key, {});
            // Keys already in the target are overwritten; those that only the target has stay.
            if (!non_empty_only || !value.isEmpty())
                into.Set_Value(section, key, value);
        }
}

std::optional<Ini_File> Viewer_Master_File_Take(const QString &ip)
{
    const QString file = Viewer_Master_File(ip, ".ini"), flag = Viewer_Master_File(ip, ".ok");
    if (file.isEmpty() || !QFileInfo::exists(file) || !QFileInfo::exists(flag))
        return std::nullopt;
    // The flag goes first: if the program stops in between, the file left behind has no flag and
    // is not taken.
    Viewer_File_Remove(flag);
    Ini_File ini;
    const bool read = ini.Load(file, Viewer_Sent_Files);
    // Removed even when the read failed, so an unreadable file is not tried again at each call.
    Viewer_File_Remove(file);
    if (!read)
        return std::nullopt;
    return ini;
}

bool Viewer_Data_Write(const Ini_File &own_sections, const QString &ip)
{
    if (!Viewer_Folders())
        return false;
    Ini_File data = Viewer_Data_Build();
    bool arrived = false;
    if (!Master_Mode) {
        // Own sections go in before the master's file, whose non-empty values therefore win.
        Viewer_Data_Merge(data, own_sections, false);
        const QString file = Viewer_Master_File(ip, ".ini");
        if (!file.isEmpty() && QFileInfo::exists(file) && QFileInfo::exists(Viewer_Master_File(ip, ".ok"))) {
            Ini_File master;
            if (master.Load(file, Viewer_Sent_Files))
                Viewer_Data_Merge(data, master, true);
            // Reports that the file is there, even if it could not be read; it stays on disk for
            // Viewer_Master_File_Take.
            arrived = true;
        }
    }
    const QString built = Viewer_Data_Dir() + QLatin1String("Data.ini");
    Viewer_File_Remove(built);
    data.Save(built, File_Access::Kept, Viewer_Sent_Files);
    const QString passed = Viewer_Dir() + QLatin1String("Data.ini");
    const QString flag = Viewer_Dir() + QLatin1String("Data.ok");
    // Both present means the last file is still waiting. Outside master mode it is left alone, and
    // the newer frames, still in their files, go into a later build.
    if (!(QFileInfo::exists(passed) && QFileInfo::exists(flag))) {
        if (data.Save(passed, File_Access::Kept, Viewer_Sent_Files)) {
            // Created only after a successful save, since the flag tells the exchange that the
            // data is complete.
            Flag_File_Create(flag, Viewer_Sent_Files);
        }
    } else if (Master_Mode) {
        // The master's last file still waits to be sent: the newer frames join it (its window state
        // and gas buttons stay), or the change would never reach the client.
        Ini_File waiting;
        if (waiting.Load(passed, Viewer_Sent_Files)) {
            Viewer_Data_Merge(waiting, data, false);
            waiting.Save(passed, File_Access::Kept, Viewer_Sent_Files);
        }
    }
    return arrived;
}

void Service_Implementation::Viewer_Data_Clear()
{
    // "Data.*" does not match the id list, hence the second pattern. In the outer folder the
    // master's files, named by address, stay.
    for (const auto &[dir, patterns] :
         {std::pair<QString, QStringList>{Viewer_Data_Dir(), {QStringLiteral("Data.*"), QStringLiteral("Data_CMD.*")}},
          {Viewer_Dir(), {QStringLiteral("Data.*")}}})
        for (const QString &file : QDir(dir).entryList(patterns, QDir::Files))
            Viewer_File_Remove(dir + file);
}
