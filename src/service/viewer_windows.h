#pragma once
// The remote view's window sections of the data file, worked out without widgets: what "Windows",
// "Program", "ACB"/"ADJ" and "GAS" carry, the master's writes of its own side, and what a peer's
// file asks of this side (frames to decode, window steps, gas buttons) before the window carries
// it out. Values read from a peer are bounded here; none names a file.

#include "core/ini_file.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the main window shows that the remote view carries.
struct Viewer_Windows_State
{
    int Page = 0;     // main page 0 (calibration) .. 5 (OBD)
    int CFG = 0;      // configuration sub-page, 0 none
    bool ADJ = false; // injector adjustment window open
    bool ECU = false; // installer's side only: a controller is connected
    bool INT = false; // interactive view on
    bool GEN = false; // indicator panel Panel_GEN visible
    bool EXT = false; // extended view on
};

// The auto-calibration's or the adjustment's controls: start button down, chosen script, prompt,
// gauge position and maximum.
struct Viewer_Gauge_State
{
    bool Button = false;
    QString Script, Prompt;
    int Progress = -1, Progress_Max = 0;
};

constexpr int Viewer_Main_Pages = 6;      // pages 0..5
constexpr int Viewer_CFG_Pages = 10;      // sub-pages 1..10
constexpr int Viewer_Cylinders_Max = 8;

// Sections of the data file.
void Viewer_Windows_Put(Ini_File &ini, const Viewer_Windows_State &state, bool installer_side);
void Viewer_Gauge_Put(Ini_File &ini, const QByteArray &section, const Viewer_Gauge_State &gauge);
std::optional<Viewer_Gauge_State> Viewer_Gauge_Get(const Ini_File &ini, const QByteArray &section);
// " Client: " + name + " " + version + " " + date from "Program"; empty without a name.
QString Viewer_Client_Caption(const Ini_File &ini);

// Master side: the window state (and the gas buttons) into Viewer_Dir/Data.ini, whatever else that
// file holds kept, then "Data.ok" raised. False when nothing could be written; the gas write also
// when there are no cylinders (down: one entry per cylinder).
bool Viewer_Windows_File_Write(const Viewer_Windows_State &state);
bool Viewer_GAS_File_Write(bool mode, const QList<bool> &down, const Viewer_Windows_State &state);

// The "Data" section of a peer's file: frames well formed for their reply code, in the file's order
// (keys that are not two hex digits skipped), the parameter IDs of "24_CMD", and whether the section
// held any key at all.
struct Viewer_Data_Frame
{
    quint8 Code = 0;
    QByteArray Frame; // address, reply code, data, sum
};
struct Viewer_Data_Content
{
    QList<Viewer_Data_Frame> Frames;
    QByteArray Ids_24;
    bool Any_Key = false;
};
// The RPM table frame gathers every chunk and may exceed a reply buffer.
constexpr int Viewer_RPM_Frame_Max = 4096;
Viewer_Data_Content Viewer_Data_Read(const Ini_File &ini);

// The window steps that bring this side to a peer's "Windows" section, in order, from this side's
// state. Page and CFG below 0 (or missing) are ignored, as are values beyond the pages there are.
enum class Viewer_Window_Op {
    Interactive, // Value: the interactive view on (1) or off; Panel_GEN hidden, page 0 selected
    Select_Page, // Value: main page (as its page button)
    Show_GEN,    // Panel_GEN shown (then page 0 selected)
    CFG_Page,    // Value: configuration sub-page
    Extended,    // Value: the extended view on (1) or off
    ADJ_Window   // Value: the adjustment window open (1) or closed
};
struct Viewer_Window_Step
{
    Viewer_Window_Op Op;
    int Value = 0;
    bool operator==(const Viewer_Window_Step &) const = default;
};
// cfg_page: the main page that holds the configuration sub-pages.
QList<Viewer_Window_Step> Viewer_Windows_Plan(const Ini_File &ini, Viewer_Windows_State local, int cfg_page);

// The "GAS" section on the installer's side: a work-mode change, or the cylinder buttons 1..n.
struct Viewer_GAS_Request
{
    bool Mode = false;
    QList<bool> Down; // cylinders 1..n (n at most Viewer_Cylinders_Max)
};
std::optional<Viewer_GAS_Request> Viewer_GAS_Get(const Ini_File &ini);

// The master window's status: the label's text and colours, what happens to the link's transmit
// timer and indicator, and the receive button's down state.
enum class Master_Indicator { Keep, Reset, Receiving };
struct Master_Status_View
{
    QString Text;
    bool Alert = false;         // white on red
    bool Stop_Transmit = false; // the main window's transmit timer stopped
    Master_Indicator Indicator = Master_Indicator::Keep;
    bool Button_Down = false;
};
// status: the exchange's last status text (empty: "Waiting ...").
Master_Status_View Master_Status(bool sending, bool button_down, const QString &status);
// The polling delay the master window offers: 100 .. 10000 ms in steps of 100.
int Master_Delay_Bound(int ms);
