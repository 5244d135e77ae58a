#pragma once
// The RPM signal group of page 1: which source kinds the connected controller offers, the
// threshold edit's range, step and captions for the source in Config_Object, and the handlers,
// fills and greying of the group's source box, threshold edit, auto filter, filter edit and
// divider box. The other units reach the group through these routines, by what they mean.

#include "core/settings.h"

#include <QStringList>

#include <functional>

class QComboBox;

class QWidget;

// The source kinds (1 physical, 2 by manifold pressure, 3 by battery voltage) offered for the
// identified controller, in list order.
QList<int> RPM_Source_Kinds();
void RPM_Source_List_Build();
// The index the source box shows for the configuration (0..2; -1 none), for when the box is not built.
int RPM_Source_Index_From_Config();
// The index the source box shows (0..2; -1 none or no box).
int RPM_Source_Index_Shown();
void RPM_Source_Ranges_Apply();
// The source box changed: the source flags and the sensitivity of the chosen kind (250 for the
// signal, the manifold pressure of raw 205 by pressure, 1320 by voltage), then the edit's range.
void RPM_Source_Changed();
// The threshold edit changed: RPM_Sensitiv from it; for the signal source the edit's step (1 below
// 10, 10 from 10, 50 from 300), mirrored into the open sensitivity window.
void RPM_Sensitivity_Changed();
// The source box shows the virtual source of a Valvetronic engine (by voltage when on, else by
// pressure), unless the big family's physical signal is shown; its handler is left to the caller.
void RPM_Source_Valvetronic_Pick(bool on);
// The threshold edit and its data caption enabled.
void CFG_Enable_RPM_Source(bool a);

// What the RPM signal tools window asks of page 1's filter, by meaning (the threshold edit:
// config/cfg_rpm_mirror.h); each does nothing without the pages, and none runs a page handler.
// The filter edit shows RPM_Filter, the auto-filter box RPM_AutoFilter.
void RPM_Page_Filter_Show();
void RPM_Page_Auto_Filter_Show();

// The divider box: its items 1:1 .. 1:10 in the colour of a list without a factory default (when
// the pages start); shown as RPM_Source says (none for a text outside them); the text it shows
// (empty: none, or no box); the configuration's divider chosen, shown on the page when it lists it.
void ComboBox_CFG_DividerRPMBuild(TColor without_default);
void ComboBox_CFG_DividerRPMFill();
// A divider box's text (this page's or another window's) stored as RPM_Source when it is a divider
// (true), else the box shows RPM_Source again, quietly (false; also without a box).
bool RPM_Divider_Take(QComboBox *box);
// The page's box taken so.
void RPM_Divider_Store();
// The box shows RPM_Source, quietly.
void RPM_Divider_Show();

// The group's handlers, named after their controls.
void ComboBox_CFG_SourceRPMChange();
void EditFloat_CFG_SourceRPMChange();
void CheckBox_CFG_AFilterRPMClick();
void EditFloat_CFG_FilterRPMChange();
void ComboBox_CFG_DividerRPMChange();
// The auto filter's fill: greyed (its caption) it is unticked and its field cleared; else ticked as
// the field says, the filter edit and its caption enabled while it is off.
void CheckBox_CFG_AFilterRPMFill();
// Greying while a change waits: the divider with 69, the source box and threshold with 128, the
// auto filter and its caption with 92 while the filter edit is enabled, the filter edit with 129
// while it is enabled (greyed whenever the auto filter is on).
void ComboBox_CFG_DividerRPMFollow(bool on);
void RPM_Source_Follow(bool on);
void CheckBox_CFG_AFilterRPMFollow(bool on);
void EditFloat_CFG_FilterRPMFollow(bool on);
// Connects the group's handlers, the divider's item hints and the pointer over the source's
// captions and threshold edit (through on_over), and the tools button's own hint.
void RPM_Source_Connect(void (*on_over)(QWidget *, std::function<void()>));
// The source's hint: the source name, ". ", "CFG_RPM_Engine_Off_Hint_<i>".
QString CFG_Source_RPM_Hint();
// The hints of the divider and of the tools button, and the button's caption, handed to the
// language pass (at start-up).
void RPM_Source_Hints_Register();
