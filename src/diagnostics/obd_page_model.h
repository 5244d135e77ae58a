#pragma once
// What the OBD page shows, without a widget: the controller's status block, each row's value and
// whether it is valid, the texts and colour states of the rows, the link lines, the search
// indicator, the info text, the factor texts and gauges, and the two command lists. The exchange
// and the status decoding write here; the page (obd_page.h) reads it and paints when told.
//
// A row's value travels in one record (OBD_Row_Value): the data bytes the last status reply (or a
// played-back sample) gave it and whether the reply marked it valid.

#include "diagnostics/obd_commands.h"
#include "diagnostics/obd_status_image.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

constexpr int OBD_Model_Rows_Max = 8;

// The colour of a row's value: grey (not scanned), lime (valid), red (invalid or searching), blue
// (its command being chosen), aqua (played back from a file).
enum class OBD_Value_State { Grey, Lime, Red, Blue, Aqua };

struct OBD_Row_Value
{
    OBD_Data_Bytes Bytes; // A..D
    bool Valid = false;   // its valid bit set and its PID fits its slot
};

struct OBD_Row_Model
{
    OBD_Row_Value Value;
    QString Text;                                  // what the value shows ("" while it has none)
    OBD_Value_State State = OBD_Value_State::Grey;
};

// A legend line of the calibration page that the status sets (items 5 and 6).
struct OBD_Legend_Line_Model
{
    bool Shown = false;
    bool Has_Text = false; // the text below is new; else the line keeps its text
    QString Text;
};

class OBD_Page_Model : public QObject
{
    Q_OBJECT
public:
    // ---- Status and rows -------------------------------------------------------------------------
    OBD_Status_Image_Class Image;                     // the last status block
    int Row_Count = 0;                                // rows on the page (2..8; 0 before they are built)
    std::array<OBD_Row_Model, OBD_Model_Rows_Max + 1> Rows{}; // [1..Row_Count]
    int Selected_Row = 0;                             // the row whose command is being chosen (0: none)
    std::uint16_t Status_Word = 0;                    // the valid bits the rows show
    bool Trim_Module = false;                         // the lambda module is the trim source: row 1
                                                      // shows its correction

    // ---- Link lines, search, info, factors -----------------------------------------------------------
    QString Driver_Text, Bus_Text;
    bool Search_Shown = false; // the search indicator instead of the info text
    int Search_Value = 0;      // 0..100
    bool Info_Shown = true;
    QString Factors_Text;
    bool Gauges_Shown = false;
    int Gauge_PW = 0, Gauge_IR = 0; // 0..16
    std::array<OBD_Legend_Line_Model, 7> Legend{}; // [5], [6]
    QString DIC_Power_Text, DIC_Idle_Run_Text;     // the DIC lines of the configuration page

    // ---- Playback of a recording -----------------------------------------------------------------
    // While a recording plays (Diagnostics_Data.OBD_Playback): the file button reads "Close file"
    // and stays down, the position bar runs over 0..Playback_Last; else the button is up and reads
    // "Open file", the bar stands at 0 and takes no input. Either way the command list is closed.
    int Playback_Last = 0;

    // ---- Rows ------------------------------------------------------------------------------------------
    bool Row_Exists(int row) const { return row >= 1 && row <= Row_Count; }
    // The rows' count after the page built them; every row grey and empty.
    void Rows_Reset(int count);
    // A row's state and text from its value: aqua with its value in playback; else rows 1 and 2 and
    // the ticked rows in the scan mask (not being chosen) lime with their value when `Status_Word`
    // marks them valid, red when not; unticked rows grey; the row being chosen keeps its blue.
    // Returns true when the row took a new valid value (its trace goes on).
    bool Row_Update(int row);
    // Every row red (the link lost); `keep_selected`: the row being chosen stays as it is.
    void Rows_Red(bool keep_selected = false);
    void Row_State_Set(int row, OBD_Value_State state);
    void Row_Text_Clear(int row);
    // The rows' values from the status block (OBD_Status_Row_Bytes / OBD_Status_Row_Has_Value).
    void Rows_From_Image(int rows);
    // The status word as the rows show it: the valid bits of rows without a value cleared.
    std::uint16_t Shown_Word() const;

    // ---- Telling the view ---------------------------------------------------------------------------
    void Rows_Changed() { emit Changed(Part::Rows, 0); }
    void Row_Changed(int row) { emit Changed(Part::Rows, row); }
    void Link_Changed() { emit Changed(Part::Link, 0); }
    void Info_Changed() { emit Changed(Part::Info, 0); }
    void Factors_Changed() { emit Changed(Part::Factors, 0); }
    void Lists_Changed() { emit Changed(Part::Lists, 0); }
    void Legend_Changed() { emit Changed(Part::Legend, 0); }
    void Playback_Changed() { emit Changed(Part::Playback, 0); }

    enum class Part { Rows, Link, Info, Factors, Lists, Legend, Playback };

signals:
    // What changed; for rows, `row` 1..8 or 0 for all of them.
    void Changed(OBD_Page_Model::Part part, int row);
};

// The model of the OBD page (one for the program; the page that is built reads it).
OBD_Page_Model &OBD_Model();

// ---- A row's value and its command ------------------------------------------------------------------
// The conversions of obd_commands.h for a row 1..8 with its command (OBD_Scan_Rows) and its value in
// the model; empty text and 0 for any other row number.
QString OBD_PID_Value_Text(int row);
QString OBD_PID_Unit_Text(int row);
std::uint16_t OBD_PID_Raw_Value(int row);
void OBD_PID_Raw_Store(int row, std::uint16_t raw);
