#include "diagnostics/obd_recording.h"

#include "core/diagnostics_interface.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "diagnostics/diagnostics_implementation_class.h"
#include "diagnostics/obd_scan_rows.h"
#include "diagnostics/obd_commands.h"
#include "diagnostics/obd_exchange_state.h"
#include "diagnostics/obd_scan_file.h"
#include "link/diagnostics_data.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/port_search.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/modal_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

OBD_Trace_Geometry_Class OBD_Trace_Geometry;
std::array<OBD_Trace_Class, 9> OBD_Traces{};
QString OBD_Playback_File;

namespace {

const QString File_Is_Corrupt = QStringLiteral("File is corrupt");
const QString Too_Big_File = QStringLiteral("Too big file");
const QString Save_The_Data = QStringLiteral("save the data?");
const QString OBD_Filter = QStringLiteral("OBD oscilloscope files (*.obd)|*.obd");

// The working file could not be written: told once until a write succeeds again.
bool Scan_File_Failure_Told = false;

QWidget *Main() { return Form_Orvix; }

void Warning_Box(const QString &text)
{
    Modal_Tell(QString(), text, QStringLiteral("OBD_Recording_Warning"));
}

// The working file cannot be written: told without holding anything back (the program may be
// starting, the scanner polling); the recording stays off meanwhile.
void Notice_Box(const QString &text)
{
    Modal_Tell_Later(QString(), text, QStringLiteral("OBD_Recording_Notice"));
}

bool Yes_No_Box(const QString &text)
{
    return Modal_Ask(QString(), text, QStringLiteral("OBD_Recording_Question"), QMessageBox::Yes);
}

QString File_Dialog(bool save)
{
    TFileDialog dialog(nullptr, save ? QStringLiteral("SaveDialog_OBD") : QStringLiteral("OpenDialog_OBD"),
                       save ? TFileDialog::Save : TFileDialog::Open, OBD_Filter, QStringLiteral("obd"));
    dialog.InitialDir = Oscilloscope_Dir;
    if (save) {
        dialog.FileName = QStringLiteral("Scan");
        dialog.OverwritePrompt = true;
    }
    return dialog.Execute(Main()) ? dialog.FileName : QString();
}

void Warn(const QString &text)
{
    if (OBD_Recording_Prompts.Warning)
        OBD_Recording_Prompts.Warning(text);
}

// Why the working file could not be written: what stands at its name when that is no file of the
// program's (a folder, a named pipe, a link, a device or a socket), else the folder, which cannot be
// written then.
QString Scan_File_Failure_Text()
{
    const QString scan = OBD_Scan_File();
    const char *key = nullptr;
    switch (File_Kind_At(scan, File_Links::Refused)) {
    case File_Kind::Folder: key = "OBD_Scan_File_Is_Folder"; break;
    case File_Kind::Pipe: key = "OBD_Scan_File_Is_Pipe"; break;
    case File_Kind::Link: key = "OBD_Scan_File_Is_Link"; break;
    case File_Kind::Other: key = "OBD_Scan_File_Is_Other"; break;
    case File_Kind::Missing:
    case File_Kind::Regular:
    case File_Kind::Named_Twice:
        return LNG_Text_Or_Key("OBD_Scan_File_Not_Written") + QStringLiteral(":\n")
               + QDir::toNativeSeparators(Oscilloscope_Dir);
    }
    return LNG_Text_Or_Key(key) + QStringLiteral(":\n") + QDir::toNativeSeparators(scan);
}

// The working file could not be written: one message, saying why, until it works again.
void Scan_File_Failed()
{
    if (Scan_File_Failure_Told)
        return;
    Scan_File_Failure_Told = true;
    if (OBD_Recording_Prompts.Notice)
        OBD_Recording_Prompts.Notice(Scan_File_Failure_Text());
}

bool Row_Valid(int row) { return row >= 1 && row <= 8; }

// The scanner's info text, which the page shows.
void Info_Show(const QString &text)
{
    OBD_Exchange.Info_Text = text;
    OBD_Model().Info_Changed();
}

// A played-back row's value and state; the page paints it.
void Row_Show(int row)
{
    OBD_Page_Model &m = OBD_Model();
    if (m.Row_Update(row))
        OBD_Trace_Add(row);
    m.Row_Changed(row);
}

} // namespace

OBD_Recording_Prompts_Class OBD_Recording_Prompts{Warning_Box, Notice_Box, Yes_No_Box, File_Dialog};

OBD_Playback_Events &OBD_Playback_Notifier()
{
    static OBD_Playback_Events notifier;
    return notifier;
}

// ---- Traces --------------------------------------------------------------------------------------

void OBD_Trace_Class::Reset(int width, int height, std::uint32_t maximum)
{
    Width = width;
    Height = height;
    // A command without a maximum (the trouble-code services) draws a flat line.
    Y_Scale = maximum > 0 ? float(height - 4) / float(maximum) : 0.0f;
    X_Step = float(width) / float(OBD_Trace_Length);
    Points.fill(0);
    Newest = -1;
}

void OBD_Trace_Class::Add(std::uint16_t value)
{
    ++Newest;
    if (Newest >= OBD_Trace_Length) {
        Newest = OBD_Trace_Length - 1;
        std::copy(Points.begin() + 1, Points.end(), Points.begin());
    }
    const double y = double(Height - 2) - std::trunc(double(value) * double(Y_Scale));
    Points[Newest] = std::int16_t(std::clamp(y, -32768.0, 32767.0));
}

QImage OBD_Trace_Class::Draw() const
{
    QImage image(std::max(Width, 1), std::max(Height, 1), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    if (Newest >= 1) {
        painter.setPen(QPen(Qt::red, 2, Qt::SolidLine));
        QPoint from(0, Points[0]);
        for (int i = 1; i <= Newest - 1; ++i) {
            const QPoint to(int(std::trunc(float(i + 1) * X_Step)), Points[i]);
            painter.drawLine(from, to);
            from = to;
        }
    }
    return image;
}

void OBD_Trace_Size_Init()
{
    if (const QWidget *image = OBD_Row_Image(1)) {
        OBD_Trace_Geometry.Width = image->width();
        OBD_Trace_Geometry.Height = image->height();
    }
}

void OBD_Trace_Reset(int row)
{
    if (!Row_Valid(row))
        return;
    OBD_Traces[row].Reset(OBD_Trace_Geometry.Width, OBD_Trace_Geometry.Height,
                          OBD_Command_Maximum(OBD_Scan_Rows[row].Num));
}

void OBD_Traces_Reset_All()
{
    for (int row = 1; row <= 8; ++row)
        OBD_Trace_Reset(row);
    if (Settings.OBD_Write_File && !Diagnostics_Data.OBD_Playback)
        OBD_Scan_File_Create();
}

void OBD_Trace_Add(int row)
{
    if (Row_Valid(row))
        OBD_Traces[row].Add(OBD_PID_Raw_Value(row));
}

// ---- Working file --------------------------------------------------------------------------------

int OBD_Scan_Rows_Recorded()
{
    return FW_Ident.FW_OBD_Module_Flag ? 1 : std::clamp(Settings.OBD_Max_Types, 0, 8);
}

QList<int> OBD_Scan_Channel_Commands()
{
    QList<int> commands;
    for (int row = 1; row <= OBD_Scan_Rows_Recorded(); ++row)
        if (OBD_Scan_Rows[row].On)
            commands.append(std::clamp(OBD_Scan_Rows[row].Num, 0, OBD_Scan_Command_Max));
    return commands;
}

void OBD_Scan_File_Create()
{
    // Nothing while closing, nor before the program's folders are known.
    if (Close_Pending || Oscilloscope_Dir.isEmpty())
        return;
    if (OBD_Scan_File_Start(OBD_Scan_File(), OBD_Scan_Channel_Commands()))
        Scan_File_Failure_Told = false;
    else
        Scan_File_Failed();
}

void OBD_Scan_File_Append()
{
    // Nothing while closing, nothing from a recording being played back.
    if (Close_Pending || Oscilloscope_Dir.isEmpty() || Diagnostics_Data.OBD_Playback || !Settings.OBD_Write_File)
        return;
    QList<std::uint16_t> values;
    for (int row = 1; row <= OBD_Scan_Rows_Recorded(); ++row)
        if (OBD_Scan_Rows[row].On)
            values.append(OBD_PID_Raw_Value(row));
    switch (OBD_Scan_File_Append_Sample(OBD_Scan_File(), OBD_Scan_Channel_Commands(), values)) {
    case OBD_Scan_Append_Result::Written:
    case OBD_Scan_Append_Result::Started:
        Scan_File_Failure_Told = false;
        break;
    case OBD_Scan_Append_Result::Too_Big:
        Warn(Too_Big_File);
        break;
    case OBD_Scan_Append_Result::Failed:
        Scan_File_Failed();
        break;
    }
}

// ---- Playback --------------------------------------------------------------------------------------

void OBD_Playback_Mode(bool on)
{
    Diagnostics_Data.OBD_Playback = on;
    OBD_Model().Playback_Changed();
}

bool OBD_Scan_File_Open(const QString &file_name)
{
    // Only a regular file is played, and opening never waits: a named pipe would hold the window.
    QFile file;
    if (File_Open_Regular(file_name, file) != File_Read_Result::Read) {
        Warn(File_Is_Corrupt);
        return false;
    }
    // A file the format does not allow is not played: its channel count and commands index the
    // page's rows and the command table.
    const auto header = OBD_Scan_Header_Read(file);
    file.close();
    if (!header) {
        Warn(File_Is_Corrupt);
        return false;
    }
    OBD_Playback_File = file_name;
    OBD_Playback_Mode(true);
    // The port search gives way to the recording (through the link's window interface).
    if (Port_Search.Port_Form_Shown)
        Port_Search_Window().Port_Window_Close();
    Info_Show(LNG_Text(QStringLiteral("OBD_File")) + QStringLiteral(" : ") + file_name + QStringLiteral("\n\n")
              + LNG_Text(QStringLiteral("MSG_Run_Scanner")));
    // The rows are rebuilt for the file's channels, each ticked with its channel's command.
    const int n = header->Channels();
    Settings.OBD_Max_Types = n;
    for (int c = 1; c <= n; ++c) {
        OBD_Scan_Rows[c].Num = header->Commands[c - 1];
        OBD_Scan_Rows[c].On = true;
        OBD_Command_Supported_Mark(header->Commands[c - 1]);
    }
    emit OBD_Playback_Notifier().Rows_Build(n);
    OBD_Trace_Size_Init(); // the traces drawn at the new rows' size
    emit OBD_Playback_Notifier().Captions_Write(); // each played-back row captioned with its channel's command
    OBD_Page_Model &m = OBD_Model();
    m.Playback_Last = int(std::min<qint64>(OBD_Scan_Position_Max(header->Records, n), INT32_MAX));
    m.Playback_Changed();
    for (int row = 1; row <= 8; ++row)
        OBD_Trace_Reset(row);
    OBD_Scan_File_Show(0);
    return true;
}

void OBD_Scan_File_Show(int position)
{
    QFile file;
    if (File_Open_Regular(OBD_Playback_File, file) != File_Read_Result::Read) {
        Warn(File_Is_Corrupt);
        return;
    }
    const auto header = OBD_Scan_Header_Read(file);
    if (!header) {
        Warn(File_Is_Corrupt);
        return;
    }
    for (int row = 1; row <= 8; ++row)
        OBD_Trace_Reset(row);
    const auto samples = OBD_Scan_Samples_Read(file, *header, position);
    file.close();
    const int n = std::min(header->Channels(), 8);
    for (qsizetype s = 0; s < samples.size(); ++s)
        for (int c = 1; c <= n; ++c) {
            OBD_Traces[c].Add(samples[s][c - 1]);
            if (s == 0)
                OBD_PID_Raw_Store(c, samples[s][c - 1]);
        }
    for (int row = 1; row <= n; ++row)
        Row_Show(row);
}

bool OBD_Scan_File_Save()
{
    const QString scan = OBD_Scan_File();
    if (!QFile::exists(scan))
        return false;
    const QString target = OBD_Recording_Prompts.Choose_File ? OBD_Recording_Prompts.Choose_File(true) : QString();
    if (target.isEmpty())
        return false;
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(scan).absoluteFilePath()) {
        // The chosen file is replaced only once the recording is safely there; neither file is
        // opened when it is a named pipe or a device.
        QByteArray bytes;
        if (File_Read_Regular(scan, OBD_Scan_Records_Max * 2 + 1, bytes) != File_Read_Result::Read
            || !File_Write_Atomic(target, bytes)) {
            Warn(LNG_Text_Or_Key(QStringLiteral("OBD_Scan_File_Not_Saved")) + QStringLiteral(":\n") + target);
            return false;
        }
    }
    File_Remove_Regular(scan);
    return true;
}

// ---- Page handlers ---------------------------------------------------------------------------------

void Button_OBD_File_OpenClick(bool down)
{
    if (!down) {
        OBD_Playback_Mode(false);
        // The settings file is read again: its OBD keys give back the rows, their commands and
        // counts, and whether the working file is written (they are read from the file held, and
        // none is held between reads). A file that was not understood is left alone: the defaults.
        const bool read = Settings_Loaded;
        if (read)
            Settings_File_Open();
        Diagnostics_Implementation::Instance().OBD_Settings_Load();
        if (read)
            PRM_Free();
        Diagnostics_Implementation::Instance().OBD_Page_Refresh();
        return;
    }
    if (QFile::exists(OBD_Scan_File())) {
        const bool save = OBD_Recording_Prompts.Ask_Yes_No && OBD_Recording_Prompts.Ask_Yes_No(Save_The_Data);
        if (save)
            OBD_Scan_File_Save();
        else
            File_Remove_Regular(OBD_Scan_File());
    }
    const QString name = OBD_Recording_Prompts.Choose_File ? OBD_Recording_Prompts.Choose_File(false) : QString();
    if (!name.isEmpty())
        OBD_Scan_File_Open(name);
    // When no playback started the button comes up again.
    if (!Diagnostics_Data.OBD_Playback)
        OBD_Model().Playback_Changed();
}

void Button_OBD_File_SaveClick() { OBD_Scan_File_Save(); }

void TrackBar_OBD_OSCChange(int position)
{
    if (Diagnostics_Data.OBD_Playback)
        OBD_Scan_File_Show(position);
}
