#pragma once
// The RPM source panel of page 1: which source kinds the connected controller offers, and the
// threshold edit's range, step and captions for the source in Config_Object.

#include <QStringList>

// The source kinds (1 physical, 2 by manifold pressure, 3 by battery voltage) offered for the
// identified controller, in list order.
QList<int> RPM_Source_Kinds();
void RPM_Source_List_Build();
// The index the source box shows for the configuration (0..2; -1 none), for when the box is not built.
int RPM_Source_Index_From_Config();
void RPM_Source_Ranges_Apply();
// ComboBox_CFG_SourceRPM changed: the source flags and the sensitivity of the chosen kind (250 for
// the signal, the manifold pressure of raw 205 by pressure, 1320 by voltage), then the edit's range.
void RPM_Source_Changed();
// EditFloat_CFG_SourceRPM changed: RPM_Sensitiv from it; for the signal source the edit's step
// (1 below 10, 10 from 10, 50 from 300), mirrored into the open sensitivity window.
void RPM_Sensitivity_Changed();
