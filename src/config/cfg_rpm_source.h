#pragma once
// The RPM source panel of page 1: which source kinds the connected controller offers, and the
// threshold edit's range, step and captions for the source in Config_Object.

#include <QStringList>

// The source kinds (1 physical, 2 by manifold pressure, 3 by battery voltage) offered for the
// identified controller, in list order.
QList<int> RPM_Source_Kinds();
void RPM_Source_List_Build();
void RPM_Source_Ranges_Apply();
