#pragma once

// The gas-level sensor group of the sensors page: the type box and its change, the threshold bars,
// the options and the SOFTWARE panel, the seven lamps (mirrored to the interactive view) and the
// voltage marker. The decisions are gls_model.h's; these routines move the group's controls
// (GLS_Group_Controls of the main window).

#include "core/settings.h" // TColor

#include <QImage>

#include <array>

class QObject;

// The lamps' last painted colours (a lamp is repainted only when its colour changes).
struct GLS_Group_State
{
    std::array<TColor, 7> Lamp_Color{};
    std::array<bool, 7> Lamp_Drawn{};
    bool Leds_Initialised = false;
};
extern GLS_Group_State GLS_Group;

// The eleven types and the type box (its items; the box shows Level_Type); the hints of the
// group's controls are connected the first time.
void GLS_Types_Build_Box();
// The mouse over a control of the group shows the hint of its row's label (once per control).
void GLS_Hints_Connect();

// ---- Handlers ------------------------------------------------------------------------------------
void ComboBox_CFG_GLS_TypeChange();
void TrackBar_CFG_GLS_PosChange(int n);
void CheckBox_CFG_GLS_Invert_OnClick();
void CheckBox_CFG_GLS_Low_OnClick();
void CheckBox_CFG_GLS_Sound_OnClick();
void CheckBox_CFG_GLS_DIN_OnClick();
void EditFloat_CFG_GLS_SW_StandChange();
void Button_CFG_GLS_SW_StandClick();
void Button_CFG_GLS_SW_ClearClick();
void Button_CFG_GLS_SW_ModeClick();
void Button_CFG_GLS_CNPClick();

// The type in the box: its flags and thresholds into Config_Object (SOFTWARE: no reference), then
// the calibration reset with its save of the car file.
void GLS_Type_Changed();
// The group from Config_Object and the software level values of the link.
void GLS_Controls_Fill();
void GLS_Software_Panel_Show(bool on);

// ---- Lamps and marker ------------------------------------------------------------------------------
void GLS_Leds_Init();
// Lamp led (0 red, 1..5 green, 6 yellow) in colour: repainted when the colour changed, always
// mirrored to the interactive view.
void GLS_Led_Draw(QObject *picture, TColor colour, int led);
void GLS_Leds_Set(bool red, bool g1, bool g2, bool g3, bool g4, bool g5, bool yellow);
void GLS_Leds_Refresh();
void GLS_Leds_Cache_Clear();
void GLS_Voltage_Marker_Draw(int full_scale);

// The pictures: a lamp of the given size in a colour on the button face; the marker of a reading.
QImage GLS_Lamp_Picture(QSize size, const QColor &colour);
QImage GLS_Marker_Picture(QSize size, qint32 reading, qint32 full_scale);
