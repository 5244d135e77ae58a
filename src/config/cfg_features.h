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

// The range the rich count's edit takes on the identified firmware: the row's from level 63 (a word
// of its own) and with no firmware known; below it, what the byte of its pair holds, by ones.
struct CFG_Edit_Range
{
    int Min = 0, Max = 0, Step = 1;
};
CFG_Edit_Range CFG_Rich_Count_Range();
