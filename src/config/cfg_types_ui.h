#pragma once
// The type lists of the configuration pages on screen: MAP sensor, yellow wire, temperature
// sensors (with their table files) and lambda sensor. The tables themselves are in
// config_types.h; here they meet the combos.

#include "core/variant_slot.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// ---- MAP sensor -----------------------------------------------------------------------------------
// The stored MAP type in its combo ("ERROR" when the stored type is in no record; nothing in
// Config_Object changes), its picture, and the interactive view's design reloaded when the
// picture key changes.
void CFG_MAP_Type_Show();
// The combo's handler: a name in the list applies that type; any other text shows the stored type
// again. Returns the record number, 0 when refused.
int CFG_MAP_Type_Choose(const QString &name);

// ---- Yellow wire ----------------------------------------------------------------------------------
// Items from the identified controller's codes, then the stored function.
void YW_Functions_Build();
// The stored function in the combo ("Error" for an unknown code) and the timing edits' visibility.
void CFG_YW_Function_Show();
// The combo's handler.
void YW_Function_Changed();

// ---- Temperature sensors --------------------------------------------------------------------------
// The three combos from TS_Type (a stored type outside 0..2 selects nothing), coloured.
void TMP_Types_Show();
// The handler of a sensor's combo (1 gas, 2 vaporizer, 3 inside).
void TMP_Type_Changed(int sensor);
// The send of a type chosen: the temperatures (request 32) and, where the controller holds the
// types, parameter 180.
void TMP_Types_Send();
// The edits of the parameters named show their fields as the controller reads them from the bytes
// they go in (the nearest value the wire form has where it has not the one held, which the
// configuration keeps: set back, the bytes read go).
void CFG_Edits_Show_Carried(const std::vector<quint8> &ids);
// The edits of the parameters named show their fields again as held, as the fill shows them (a value
// beyond the range the user may set reached as a step of its own): for a change that set them.
void CFG_Edits_Show_Held(const std::vector<quint8> &ids);
// Whether the sensor's table file exists; enables or greys the sensor's controls, remembers the
// answer per sensor and, with warn, shows a warning the first time the table is found missing.
// path receives the path looked for (the quoted file name when missing and not warned).
bool CFG_TMP_Table_File_Check(bool warn, int sensor, QString &path);
// What a table check enables: the stock build greys each sensor's own controls; the builds before
// 5.20 (one table for all) only the vaporiser-temperature controls and the temperature panel.
class TMP_Controls_Enabling
{
public:
    virtual ~TMP_Controls_Enabling() = default;
    virtual void TMP_Table_Checked(int sensor, bool found) = 0;
};
extern Variant_Slot<TMP_Controls_Enabling> TMP_Controls_Enabler;
// The message of a configuration write refused for missing tables; empty when all are present.
QString TMP_Missing_Tables_Message();
// True when all three tables exist; otherwise the message is shown and false returned.
bool CFG_TMP_Table_Files_Check_All();
// The remembered table-present flag of a sensor (1..3); true for any other number.
bool TMP_Table_Present(int sensor);
// The controls that follow the tables, built after the tables were looked for, take what was found.
void TMP_Table_Controls_Follow();

// ---- Lambda sensor --------------------------------------------------------------------------------
// Number (1..5) of the stored lambda type in the type table, 0 when it is in none.
int CFG_LS_Type_Number();
// The scale code of the stored type, the traces reset on a change, the type's hint in the help
// line.
void CFG_LS_Type_Apply();

// The MAP types for the identified controller (all four from level 84, else 1, 2 and 4) into
// MAP_Types and the combo's items, then the stored type shown.
void CFG_MAP_Types_Build_For_Model();
