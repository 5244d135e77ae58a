#pragma once
// Layout engine of the main window: the indicator column left or right, the info bar, the page bar,
// the auto-calibration bar, the six page panels and the frames inside the pages, the classic,
// extended and interactive views (the page switch is page_switch.h).
//
// Everything is placed in design pixels on the 800 x 540 root panel Panel_Orvix; each control keeps
// its design geometry and design font size, and the whole root panel is shown at Scale_Percent of
// them (Timer_ScaleTimer). "div" below is integer division truncated toward zero.

#include "mainwindow/design_geometry.h"
#include "mainwindow/layout_data.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// ---- Layout ---------------------------------------------------------------------------------------
// The full layout, once at creation; stores right in Settings.IND_Location.
void GEN_Layout_Main_Window(bool right);
// Moves the column to the side Settings.IND_Location names and every panel beside it.
void GEN_Place_Indicator_Column();
// Lays the pages out again after the view changed.
void GEN_Relayout();
// The page layouts, in order: page area, CLB, CFG, TAB, OSC, ERR, OBD. While the program starts,
// a page not shown is laid out right after the main window shows its content, or when it is shown.
void GEN_Layout_Pages();
// Lays page k (0..5, as GEN_Page_Panel counts) out now when its layout waits.
void GEN_Layout_Owed_Page(int k);
// Page k's layout waits.
bool GEN_Layout_Page_Owed(int k);
void GEN_Layout_Page_Area();
void GEN_Layout_CLB_Page();
void GEN_Layout_CFG_Page();
void GEN_Layout_TAB_Page();
void GEN_Layout_OSC_Page();
void GEN_Layout_ERR_Page();
void GEN_Layout_OBD_Page();
// Makes Panel_GEN_Inject_Set (once): red, hidden, with its centred bold label.
void GEN_Inject_Set_Overlay_Create();
// A box centred in a panel: left = (panel width - box width) div 2, top likewise.
void GEN_Center_Group(QWidget *panel, QWidget *box);
// A configuration sub-page panel fitted into the configuration page.
void GEN_CFG_Subpage_Fill(QWidget *panel);

// ---- Pages ----------------------------------------------------------------------------------------
// Page panel k (0..5) of the main window.
QWidget *GEN_Page_Panel(int k);
QWidget *GEN_Page_Button(int k);
