#include "config/cfg_hints.h"

// Shows the label's hint and marks the label (filled in with the hint handling of the pages).
void Hint_Show_Label(QLabel *)
{
}

// Shows the text in the help line without marking a label (filled in with the hint handling).
void Hint_Show_Text(const QString &)
{
}

// Every hint label transparent (filled in with the hint handling).
void CFG_Labels_Transparent()
{
}

// Every hint label's background from the colour scheme (filled in with the hint handling).
void CFG_Labels_Colour()
{
}
