/*
 * Translates between the data file's sections and plain values, without touching a widget. For
 * outgoing data, the Put functions fill an Ini_File, and the file writers merge the result into
 * the master's existing Data.ini and then raise Data.ok. For incoming data, the Get and Read
 * functions bound what a peer wrote, and Viewer_Windows_Plan compares the wanted window state with
 * the local one and returns only the steps needed.
 */
#include "service/viewer_windows.h"

#include "service/master_data.h"
#include "service/messenger.h"
#include "service/flag_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray Text(const QString &s)
{
    return s.toUtf8();
}

// Accepts exactly two hex digits: "2B" gives 0x2B, while "24_CMD" fails on its length. The casts
// to unsigned char are needed because isxdigit is undefined for negative values.
bool Hex_Code(const QByteArray &key, quint8 &code)
{
    if (key.size() != 2 || !std::isxdigit(static_cast<unsigned char>(key[0])) ||
        !std::isxdigit(static_cast<unsigned char>(key[1])))
        return false;
    code = static_cast<quint8>(key.toUInt(nullptr, 16));
    return true;
}

} // namespace

void Viewer_Windows_Put(Ini_File &ini, const Viewer_Windows_State &state, bool installer_side)
{
    ini.Set_Integer("Windows", "Page", state.Page);
    ini.Set_Integer("Windows", "CFG", state.CFG);
    ini.Set_Flag("Windows", "ADJ", state.ADJ);
    // Only the installer's side has a controller to report. The master leaves the key out, so its
    // file makes no statement about the connection.
    if (installer_side)
        ini.Set_Flag("Windows", "ECU", state.ECU);
    ini.Set_Flag("Windows", "INT", state.INT);
    ini.Set_Flag("Windows", "GEN", state.GEN);
    ini.Set_Flag("Windows", "EXT", state.EXT);
}

void Viewer_Gauge_Put(Ini_File &ini, const QByteArray &section, const Viewer_Gauge_State &gauge)
{
    ini.Set_Flag(section, "Button", gauge.Button);
    ini.Set_Value(section, "Script", Text(gauge.Script));
    ini.Set_Value(section, "Prompt", Text(gauge.Prompt));
    ini.Set_Integer(section, "Progress", gauge.Progress);
    ini.Set_Integer(section, "Progress_Max", gauge.Progress_Max);
}

std::optional<Viewer_Gauge_State> Viewer_Gauge_Get(const Ini_File &ini, const QByteArray &section)
{
    // A missing section gives no value at all, which differs from a section describing an idle
    // run: the caller then leaves its controls untouched.
    if (!ini.Has_Section(section))
        return std::nullopt;
    Viewer_Gauge_State g;
    g.Button = ini.Flag(section, "Button", false);
    // A peer's text is shown on one line of a label, never longer than a prompt gets.
    g.Script = QString::fromUtf8(ini.Value(section, "Script", {})).left(200);
    g.Prompt = QString::fromUtf8(ini.Value(section, "Prompt", {})).left(500);
    g.Progress = ini.Integer(section, "Progress", -1);
    g.Progress_Max = ini.Integer(section, "Progress_max", 0);
    if (g.Progress_Max < 0)
        g.Progress_Max = 0;
    // All negative positions become -1, the single value that means "no gauge".
    if (g.Progress < -1)
        g.Progress = -1;
    return g;
}

QString Viewer_Client_Caption(const Ini_File &ini)
{
    // The name decides whether there is a caption; version and date may be empty. Each part is cut
    // to a fixed length so that a peer cannot make the window title arbitrarily long.
    const QString name = QString::fromUtf8(ini.Value("Program", "Name", {})).left(64);
    if (name.isEmpty())
        return {};
    const QString ver = QString::fromUtf8(ini.Value("Program", "Ver", {})).left(16);
    const QString date = QString::fromUtf8(ini.Value("Program", "Date", {})).left(16);
    return QStringLiteral(" Client: ") + name + QLatin1Char(' ') + ver + QLatin1Char(' ') + date;
}

bool Viewer_Windows_File_Write(const Viewer_Windows_State &state)
{
    if (!Viewer_Folders())
        return false;
    const QString path = Viewer_Dir() + QLatin1String("Data.ini");
    Ini_File ini;
    ini.Load(path, Viewer_Sent_Files); // what the file holds stays: frames or gas buttons not taken yet
    Viewer_Windows_Put(ini, state, false);
    // The flag file is created only after the save succeeded, so a failed save raises no flag for
    // data that was not written.
    return ini.Save(path, File_Access::Kept, Viewer_Sent_Files) && Flag_File_Create(Viewer_Dir() + QLatin1String("Data.ok"), Viewer_Sent_Files);
}

bool Viewer_GAS_File_Write(bool mode, const QList<bool> &down, const Viewer_Windows_State &state)
{
    // The gas section is saved first. Viewer_Windows_File_Write then loads the same file again,
    // adds the window state and raises the flag, so this call signals only once both sections are
    // in place.
    if (down.isEmpty() || !Viewer_Folders())
        return false;
    const QString path = Viewer_Dir() + QLatin1String("Data.ini");
    Ini_File ini;
    ini.Load(path, Viewer_Sent_Files);
    ini.Set_Flag("GAS", "Mode", mode);
    ini.Set_Integer("GAS", "Number", down.size());
    for (int c = 0; c < down.size(); ++c)
        ini.Set_Flag("GAS", QByteArray::number(c + 1), down[c]);
    if (!ini.Save(path, File_Access::Kept, Viewer_Sent_Files))
        return false;
    return Viewer_Windows_File_Write(state);
}

Viewer_Data_Content Viewer_Data_Read(const Ini_File &ini)
{
    Viewer_Data_Content content;
    const QList<QByteArray> keys = ini.Keys("Data");
    // Counts every key, including "24_CMD" and those whose frames are rejected below, so it can be
    // true while Frames is empty.
    content.Any_Key = !keys.isEmpty();
    for (const QByteArray &key : keys) {
        quint8 code = 0;
        if (!Hex_Code(key, code))
            continue;
        const QByteArray hex = ini.Value("Data", key, {});
        QByteArray frame;
        const int limit = code == 0x37 ? Viewer_RPM_Frame_Max : 0;
        if (hex.isEmpty() || !Master_Frame_Decode(hex, code, frame, limit))
            continue;
        // Only accepted frames are compared, so a malformed first entry does not block a later
        // good one. Keys that differ just in letter case, such as "2b" and "2B", yield the same
        // code.
        bool seen = false; // the first key of a code wins, as for any INI key
        for (const Viewer_Data_Frame &f : std::as_const(content.Frames))
            seen = seen || f.Code == code;
        if (!seen)
            content.Frames.append({code, frame});
    }
    const QByteArray ids = ini.Value("Data", "24_CMD", {});
    // Two digits make one ID, so the length must be even and at most 510 digits, or 255 IDs. The
    // digits are checked beforehand because fromHex skips invalid characters silently, which would
    // shift the IDs after them.
    if (!ids.isEmpty() && ids.size() % 2 == 0 && ids.size() <= 2 * 255) {
        bool hex = true;
        for (const char c : ids)
            hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (hex)
            content.Ids_24 = QByteArray::fromHex(ids);
    }
    return content;
}

// The local state is taken by value and updated with each page or view step, so later decisions
// see the window as it will be by then and not as it was at the start.
QList<Viewer_Window_Step> Viewer_Windows_Plan(const Ini_File &ini, Viewer_Windows_State local, int cfg_page)
{
    QList<Viewer_Window_Step> steps;
    if (!ini.Has_Section("Windows"))
        return steps;
    // Tells a missing key from a false one; a missing key must not cause a step.
    const auto flag = [&](const char *key) -> std::optional<bool> {
        const std::optional<QByteArray> v = ini.Value("Windows", key);
        if (!v)
            return std::nullopt;
        return ini.Flag("Windows", key, false);
    };
    if (const auto in = flag("INT"); in && *in != local.INT) {
        steps.append({Viewer_Window_Op::Interactive, *in});
        // Switching the view resets the panel and the page, and the copy follows. For a local page
        // 3 with the view off and a file with INT=1, GEN=1, Page=0, the plan is Interactive 1 and
        // then Select_Page 0, because the panel now counts as hidden.
        local.INT = *in;
        local.GEN = false;
        local.Page = 0;
    }
    int page = ini.Integer("Windows", "Page", -1);
    if (page >= Viewer_Main_Pages)
        page = -1;
    if (page >= 0) {
        if (!local.INT) {
            if (page != local.Page) {
                steps.append({Viewer_Window_Op::Select_Page, page});
                local.Page = page;
            }
        } else {
            // In the interactive view a change of the panel decides first: showing it selects page
            // 0 whatever page the file names, while hiding it selects the file's page.
            const bool gen = flag("GEN").value_or(local.GEN);
            if (gen != local.GEN) {
                if (gen) {
                    steps.append({Viewer_Window_Op::Select_Page, 0});
                    local.Page = 0;
                } else {
                    steps.append({Viewer_Window_Op::Select_Page, page});
                    local.Page = page;
                }
                local.GEN = gen;
            } else if (page != local.Page) {
                steps.append({page == 0 ? Viewer_Window_Op::Show_GEN : Viewer_Window_Op::Select_Page, page});
                local.GEN = local.GEN || page == 0;
                local.Page = page;
            }
        }
    }
    const int cfg = ini.Integer("Windows", "CFG", -1);
    // Compared with the page reached by the steps above. Coming from page 0, a file with Page=1
    // and CFG=3 gives Select_Page 1 and then CFG_Page 3 if cfg_page is 1 and the sub-page differs;
    // on another page the sub-page is ignored.
    if (cfg >= 0 && cfg <= Viewer_CFG_Pages && local.Page == cfg_page && cfg != local.CFG)
        steps.append({Viewer_Window_Op::CFG_Page, cfg});
    if (const auto ext = flag("EXT"); ext && *ext != local.EXT)
        steps.append({Viewer_Window_Op::Extended, *ext});
    if (const auto adj = flag("ADJ"); adj && *adj != local.ADJ)
        steps.append({Viewer_Window_Op::ADJ_Window, *adj});
    return steps;
}

std::optional<Viewer_GAS_Request> Viewer_GAS_Get(const Ini_File &ini)
{
    if (!ini.Has_Section("GAS"))
        return std::nullopt;
    Viewer_GAS_Request r;
    r.Mode = ini.Flag("GAS", "Mode", false);
    // A mode change stands alone, so the number and the buttons are not read.
    if (r.Mode)
        return r;
    const int n = ini.Integer("GAS", "Number", 0);
    if (n <= 0)
        return std::nullopt;
    // A missing button key counts as up but still takes its place, which keeps list positions in
    // step with cylinder numbers. A Number of 12 gives 8 entries.
    for (int c = 1; c <= std::min(n, Viewer_Cylinders_Max); ++c)
        r.Down.append(ini.Flag("GAS", QByteArray::number(c), false));
    return r;
}

// The button_down argument is the receive button's state before the update: only if it was down
// does the indicator change, otherwise it stays at Keep. The new button state depends on sending
// alone.
Master_Status_View Master_Status(bool sending, bool button_down, const QString &status)
{
    Master_Status_View v;
    if (sending) {
        v.Text = QStringLiteral("receiving data from client is stopped");
        v.Alert = true;
        v.Stop_Transmit = true;
        if (button_down)
            v.Indicator = Master_Indicator::Reset;
    } else {
        v.Text = status.isEmpty() ? QStringLiteral("Waiting ...") : status;
        if (button_down)
            v.Indicator = Master_Indicator::Receiving;
    }
    v.Button_Down = sending;
    return v;
}

int Master_Delay_Bound(int ms)
{
    // Rounds to the nearest 100 by integer division, then limits the result: 149 gives 100, 150
    // gives 200, 30 rounds to 0 and is raised to 100, and 12000 is lowered to 10000.
    return std::clamp((ms + 50) / 100 * 100, 100, 10000);
}
