#pragma once
// The help line of the configuration pages and the highlight of the hint labels.
//
// Hint_Show_Label(label): every hint label transparent again, this one opaque so that its
// background colour shows, and its hint text in Label_CFG_Hint (and in the quick-configuration
// pop-up's help line while that is open). Hint_Show_Text(text): the same without a label.
// CFG_Labels_Transparent: every hint label transparent. CFG_Labels_Colour: the background colour
// of every hint label from the colour scheme.
//
// Handlers send nothing while the controls are being filled: the link's CFG_Controls_Ready flag
// (link/cfg_transfer.h) is cleared by the fill and set again at its end and when the main window
// is activated; the paging lock is Config_Editor_Data.CFG_Page_Lock (config/cfg_navigator.h).

#include <QString>

#include <vector>

class QLabel;

void Hint_Show_Label(QLabel *label);
void Hint_Show_Text(const QString &text);
void CFG_Labels_Transparent();
void CFG_Labels_Colour();
// The names of the 130 hint labels (those of the car-data page and the other groups among them).
const std::vector<const char *> &CFG_Hint_Label_Names();
