#pragma once
// The OBD page (page 5 of the main window): the data rows built at run time (caption, value label
// on a selector button, enable box, trace), the OBD and correction switches, the link-state lines,
// the trouble-code and factor buttons; and the two buttons of the errors page.

#include "diagnostics/obd_page_model.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

class OBD_Page_Controls;


// ---- Trouble codes and factors ------------------------------------------------------------------
// Queues the car's trouble-code read (OBD command 97).
void OBD_Errors_Read();
// Queues the clearing (98) and then the read (97).
void OBD_Errors_Clear_Confirmed();
// Asks "Are you sure?" and on Yes clears as above.
void OBD_Errors_Clear_Ask();
// While connected: control word 4 and controller action 33 (the controller forgets its OBD factors).
void OBD_Factors_Clear();
// The "Error set" window, centred on the main window.
void OBD_Err_Set_Show();

// ---- Rows ---------------------------------------------------------------------------------------
constexpr int OBD_Rows_Max = 8;

// The widgets of a row go with the page's panel; a row of a window that is gone reads as empty.
struct OBD_Row_Widgets
{
    QPointer<QGroupBox> Box;            // caption
    QPointer<QToolButton> Selector;     // tag = row; down while its command is being chosen
    QPointer<QLabel> Value;             // on the selector button
    QPointer<QCheckBox> Enable;         // hidden on rows 1 and 2
    QPointer<QLabel> Trace;             // the running trace
};

// The row widgets (the model's rows are OBD_Model().Rows; its Row_Count is the same).
struct OBD_Page_State_Class
{
    int Row_Count = 0;                                  // rows built (2..8)
    std::array<OBD_Row_Widgets, OBD_Rows_Max + 1> Rows{}; // [1..Row_Count]
    // While the program starts on another page the model has its rows and the widgets wait for the
    // page's first layout (Row_Count stays 0 meanwhile).
    bool Rows_Held = false;
};
// The OBD page's number among the page buttons (mainwindow/layout.h counts them so).
constexpr int OBD_Page_Number = 5;
extern OBD_Page_State_Class OBD_Page;

// The colour of a row's value as the label shows it: grey, lime, red, blue, aqua.
QColor OBD_Value_Colour_Of(OBD_Value_State state);
void OBD_Value_Colour(QLabel *label, OBD_Value_State state);
OBD_Value_State OBD_Value_State_Of(const QLabel *label);
// Every row's value red (the link lost, the bus searched).
void OBD_Value_Labels_Red();

// Paints the part of the page the model says changed (rows: `row` 1..8, or 0 for all).
void OBD_Page_Paint(OBD_Page_Model::Part part, int row);
// Row `row`'s trace picture from the recording's points of that row (OBD_Traces).
void OBD_Trace_Paint(int row);

// Frees the old rows and builds `count` rows (limited to 2..8) in Panel_OBD_Types. While the
// program starts on another page the model takes the rows at once and the widgets wait for the
// page's first layout, after the main window shows its content (OBD_Page_Layout builds them).
void OBD_Types_Build(int count);
// Row geometry from OBD_Data_Percent again (the settings window's track bar).
void OBD_Rows_Resize();
// Stores OBD_Max_Types, rebuilds the rows, rewrites the captions.
void OBD_Max_Types_Set(int count);
// The captions of every row: "OBD_Command_" + two hex digits of its command, ", " and the unit.
void OBD_Captions_Write();
// The caption of one row from its command.
QString OBD_Row_Caption(int row);
// Row `row`'s caption (its group box).
void OBD_Row_Caption_Show(int row, const QString &caption);
// The trim source's captions: the indicator column's lambda label, row 1's caption (outside
// playback) and an open floating lambda indicator.
void OBD_Trim_Captions_Show(bool module);
// Selects or releases a row (3 .. count) for the choice of its command.
void OBD_Type_Select(int row);
// Recomputes the scan mask (OBD_Exchange.Scan_Mask) from the ticked rows 3..count and queues
// action 40.
void OBD_Command_Mask_Update();
// The command list entry chosen for the selected row.
void OBD_Command_Choose(int command);

// Makes the page's controls on `panel` (obd_page_controls.h), connected to the routines here; the
// page paints what the OBD model tells while it lives.
OBD_Page_Controls *OBD_Page_Make(QWidget *panel);
// Places the page's controls in its panel's current size and builds the rows the first time (later
// fits them to the new size). True when it built rows that waited while the program started: the
// page then shows what the start gave the rows (traces, values).
bool OBD_Page_Layout(OBD_Page_Controls &page);
// Builds the rows the first time the page is laid out, later fits them to the panel's new size;
// true as OBD_Page_Layout.
bool OBD_Rows_Layout();
// Registers the page's builder (src/app at start-up); obd_page_controls.h has the page's controls.
void OBD_Page_Register();

// The errors page's Clear: the controller's fault memory (action 15) and a fresh fault list.
void Button_ERR_Erase_Click();
// The composite entry chosen on the page is queued.
void OBD_Composite_Read();
// Enabling at refresh: the OBD switch from firmware level 70, the correction switch while OBD is on.
void OBD_Page_Enable();
// The correction switch and its label follow `enabled`.
void OBD_Correction_Switch_Enable(bool enabled);
// Both switches unticked (without their handlers).
void OBD_Switches_Untick();
// Both switches and their labels follow `enabled`.
void OBD_Switches_Enable(bool enabled);
// The page's controls after a change of the OBD link's state: the switches unticked while the link
// is down and OBD off; the rows, the link lines, the settings, composite and trouble-code buttons
// follow `enabled`; outside playback the file bar too.
void OBD_Page_Link_Enable(bool enabled);
// Switch handlers.
void CheckBox_OBD_On_Click();
void CheckBox_OBD_Corr_On_Click();
