#pragma once
// The firmware loader's dialogue with the controller's bootloader (address 0xF1), without widgets.
//
// Frames (finished and sent by the link, each reply checked by it):
//   connect  F1 81 81 81 sum            reply F1 81 version letter sum (5)
//   header   F1 83 T N sum              reply F1 83 sum (3)
//   data     F1 86 d1..dn sum           reply F1 86 sum (3); kind 192: F1 86 d1..dn K sum
// T is the record kind OR the key nibble of the file's family letter, N the data frame's length
// (n + 3, n + 4 for kind 192). Kind-192 data go out as stored from boot version 10; below that
// they are unscrambled and scrambled again for the older bootloader.
// Each reply builds the next frame; the gauge counts the file's bytes consumed. A missing reply
// to a header or data frame reconnects and restarts the transfer from the file's start; while a
// restart is pending, misses rewind to the record's header and every fifth reconnects.
// What the window shows goes through Loader_View; the window registers itself there.

#include "service/firmware_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// What the loader's state changes ask of its window; every routine does nothing by default.
class Loader_View
{
public:
    virtual ~Loader_View() = default;
    virtual void Connected_Show() {}        // the first connect reply: connection label, list start
    virtual void Link_Lost_Show() {}        // not connected: label, list emptied, help text
    virtual void Gauge_Show() {}            // progress, maximum or colour changed
    virtual void Transfer_Started() {}      // Load accepted: prompt of the update, controls busy
    virtual void Transfer_Restarting() {}   // a restart is pending: the update prompt in red
    virtual void Transfer_Completed() {}    // completion prompt, controls back
    virtual void Transfer_Abandoned() {}    // the firmware was not loaded: prompt, controls back
    virtual void Load_Refused(const QString &) {} // the file failed its check before anything was sent
    virtual void Window_Close() {}          // Loader_Finish closes the window
};

enum class Loader_Frame : std::uint8_t { None, Connect, Header, Data };
enum class Loader_Gauge_Colour : std::uint8_t { Blue, Lime, Red };

struct Loader_State_Class
{
    bool Loader_Connected = false;
    bool Loader_Restart = false;
    bool Loader_File_Open = false;
    int Loader_Boot_Version = 0;
    QString Loader_Boot_Version_Text;
    std::uint8_t Loader_Family_Letter = 0;
    int Loader_Fail_Count = 0;
    qint64 Loader_Record_Start = 0;
    Firmware_Record_Head Record;
    int Loader_Saved_Version = 0;  // FW_Version_Number when Load was pressed
    bool Loader_Nothing_Saved = false; // Load found no configuration read whole: no restore follows
    // The file being loaded: its bytes, the read position, and its information kept at Load.
    QString File_Path;
    QByteArray File_Bytes;
    qint64 File_Pos = 0;
    Firmware_File_Result File_Info;
    // The gauge: bytes of the file consumed, the file's size.
    qint64 Gauge_Progress = 0;
    qint64 Gauge_Max = 100;
    Loader_Gauge_Colour Gauge_Colour = Loader_Gauge_Colour::Blue;
    // The last frame built, and whether the last transfer ended without completion.
    Loader_Frame Last_Frame = Loader_Frame::None;
    bool Transfer_Abandoned = false;
    bool Transfer_Complete = false;
    // Restore the configuration after the load (the window's check box).
    bool Restore_Checked = true;
};
extern Loader_State_Class Loader_State;

// The window's view; nullptr gives the defaults.
void Loader_View_Set(Loader_View *view);
Loader_View &Loader_View_Get();

// The loader window is open: the link then routes the bootloader's replies, reconnects and link
// loss here (Service_Functions_Data.Loader_Shown and Loader_Active, one switch). The car file saved
// at Load is Loader_CFG_Name (core/msg.h), the version offered by the update check
// Service_Functions_Data.LDR_Newer_Version.
void Loader_Window_Open_Set(bool open);
bool Loader_Window_Open();

// ---- Called by the link ---------------------------------------------------------------------------
void Loader_Connect();
void Loader_Send_Header();
void Loader_Send_Data();
// The not-connected state; connecting starts again.
void Loader_Link_Lost();

// ---- Called by the window ---------------------------------------------------------------------------
// Starts loading the file at `path`: verified again first; a failing file is refused (false) and
// nothing is sent. The transfer begins at the next bootloader reply (action 33).
bool Loader_Load_Start(const QString &path);
// The file closed (gauge back to 0 when it was open).
void Loader_Close_File();
// Leave: at once when not connected or a restart is pending, else at the next reply (action 81).
void Loader_Exit();
// Ends the loader: file closed, flags cleared, the link's connect script started, window closed.
void Loader_Finish();

// ---- After the load ----------------------------------------------------------------------------
// The new-firmware defaults are due when the number changed to 180, 380, 580, 680 or 880.
bool Loader_New_Firmware_Defaults_Due(int number_now, int number_saved);
