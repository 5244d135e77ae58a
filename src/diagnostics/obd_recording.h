#pragma once

// The OBD page's recording: a running trace of the last 100 values of every row, the working file
// "Scan.tmp" in the oscilloscope folder (one sample of the ticked rows after every status reply
// while OBD_Write_File is on), saving it as an .obd file, and playing a saved file back with the
// page's position bar. The file format is obd_scan_file.h.

#include "diagnostics/obd_page_model.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

// ---- Traces --------------------------------------------------------------------------------------
constexpr int OBD_Trace_Length = 100;

struct OBD_Trace_Class
{
    float Y_Scale = 0; // (image height - 4) / the command's maximum
    float X_Step = 0;  // image width / 100
    int Newest = -1;   // index of the newest point; -1 when empty
    std::array<std::int16_t, OBD_Trace_Length + 1> Points{}; // y coordinates
    int Width = 0, Height = 0;

    void Reset(int width, int height, std::uint32_t maximum);
    void Add(std::uint16_t value);
    // A black picture of the trace size with a frame and the trace as a red line.
    QImage Draw() const;
};

struct OBD_Trace_Geometry_Class
{
    int Width = 0, Height = 0;
};
extern OBD_Trace_Geometry_Class OBD_Trace_Geometry;
extern std::array<OBD_Trace_Class, 9> OBD_Traces; // rows 1..8

// Takes the trace size from row 1's image.
void OBD_Trace_Size_Init();
void OBD_Trace_Reset(int row);
// Resets every trace; starts the working file anew when OBD_Write_File is on and no file plays.
void OBD_Traces_Reset_All();
void OBD_Trace_Add(int row);

// ---- Working file and playback -------------------------------------------------------------------
// The rows the file records: 1 with the OBD module, else OBD_Max_Types (at most 8).
int OBD_Scan_Rows_Recorded();
// The commands of the ticked rows among those, in row order.
QList<int> OBD_Scan_Channel_Commands();

// Starts "Scan.tmp" anew (nothing while the program closes).
void OBD_Scan_File_Create();
// Appends one sample of the ticked rows (after a status update with OBD_Write_File on).
void OBD_Scan_File_Append();
// Opens a recording for playback; false (and "File is corrupt") when it cannot be played.
bool OBD_Scan_File_Open(const QString &file_name);
// Shows the samples from position p on.
void OBD_Scan_File_Show(int position);
void OBD_Playback_Mode(bool on);
// Moves "Scan.tmp" to a chosen .obd file; false when nothing was saved.
bool OBD_Scan_File_Save();
extern QString OBD_Playback_File;

// Page handlers.
void Button_OBD_File_OpenClick(bool down);
void Button_OBD_File_SaveClick();
void TrackBar_OBD_OSCChange(int position);

// What the recording asks of the technician; tests replace these.
struct OBD_Recording_Prompts_Class
{
    std::function<void(const QString &text)> Warning;        // warning, OK
    std::function<void(const QString &text)> Notice;         // warning, OK, not waited for
    std::function<bool(const QString &text)> Ask_Yes_No;     // warning, Yes and No: true for Yes
    std::function<QString(bool save)> Choose_File;           // the save or open dialog; empty: cancelled
};
extern OBD_Recording_Prompts_Class OBD_Recording_Prompts;

// Tells the OBD page, which connects while it lives, what a file opened for playback asks of its
// rows: rebuilt for the file's channels, then each captioned with its channel's command. What the
// file shows in the rows and the info text, and the playback's file button and position bar, go into
// the page's model, which the page paints.
class OBD_Playback_Events : public QObject
{
    Q_OBJECT
signals:
    void Rows_Build(int count);
    void Captions_Write();
};
OBD_Playback_Events &OBD_Playback_Notifier();

// ---- From the command table and the page rows --------------------------------------------------
// The raw values of the rows are the command table's (OBD_PID_Raw_Value, OBD_PID_Raw_Store); the
// top of a command's trace is its maximum there.
std::uint32_t OBD_Command_Maximum(int command);
// From the OBD page (obd_page.cpp): a row's trace image, showing a row, marking a command
// supported.
QWidget *OBD_Row_Image(int row);
void OBD_Command_Supported_Mark(int command);
