#pragma once
// What the configuration fill shows of the OBD side: the learned-map factor lines of the DIC
// group, the OBD switches, and, without a controller, the OBD texts and factors a car file
// carries together with the file's program name, version and date in the window caption.
//
// The text routines take their words as arguments and touch no widget, so they test headless.

#include <QString>

// ---- Factor lines of the DIC group --------------------------------------------------------------
// caption + " = " + factor, and for the idle-run line " " + the millisecond unit after it. An empty
// factor text (no status read yet) gives the neutral factor: "1.00" for power, "0.00" for idle run.
QString DIC_Factor_Line(const QString &caption, const QString &factor, const QString &unit);
// With Auto_Corr_MAP on: Label_DIC_Power_Mode_Data and Label_DIC_Idle_Run_Data show the OBD power
// and idle-run factors of the OBD page (Diagnostics_Data.OBD_Status_Texts). Off: nothing here
// (the DIC enabling writes the neutral lines).
void DIC_Factor_Labels_Show();

// ---- OBD switches -------------------------------------------------------------------------------
// OBD_ON and OBD_Corr_ON into their check boxes where the OBD page has them (quietly), then the OBD
// link state by OBD_ON.
void CFG_OBD_Switches_Show();

// ---- Off line: the car file's OBD texts ---------------------------------------------------------
// The file's factor texts (and its trim texts when it has them) become the OBD page's texts.
void OBD_Texts_From_File();
// The factor label of the OBD page: power line, then idle-run line; idle run in the millisecond
// unit with the DIC power mode (dic_power), else in percent.
QString OBD_Factor_Label_Text(const QString &power, const QString &idle_run, bool dic_power);
// Rows 1 and 2 of the OBD page show the trims, the factor label the factors (not while DIC is on:
// the DIC group shows them then).
void OBD_Page_File_Texts_Show();

// ---- Off line: the window caption ---------------------------------------------------------------
// "    CFG: " + name, then " " + version_caption + " " + version and " " + date_caption + " " +
// date, each part only when its value is not empty; empty when all three are.
QString CFG_File_Caption(const QString &name, const QString &version_caption, const QString &version,
                         const QString &date_caption, const QString &date);
// The main window's caption followed by the file's program name, version and date.
void CFG_File_Caption_Show();
