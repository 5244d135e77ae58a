#pragma once
// What the identified firmware allows on the configuration pages: each feature step enables or
// greys its controls, and a control that ends greyed is unticked and its field cleared, so the
// configuration never holds a setting the controller lacks. Reads the firmware predicates of
// link/ident.h; the groups of whole sub-pages are switched by the main window's own part.

#include <QStringList>

// The lambda types offered for the identified controller: the first three, the fourth with the
// OBD module, the fifth from level 73 except on the models 9, 10 and 11.
QStringList CFG_LS_Types_For_Firmware();
void CFG_Features_Apply();
