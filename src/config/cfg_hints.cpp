#include "config/cfg_hints.h"

#include "config/cfg_group.h"

#include <QLabel>

// Shows the label's hint and marks the label (filled in with the hint handling of the pages).
void Hint_Show_Label(QLabel *label)
{
    if (label)
        CFG_Group_Help_Show(CFG_Group_Control_Hint(label));
}

// Shows the text in the help line without marking a label (filled in with the hint handling).
void Hint_Show_Text(const QString &text)
{
    CFG_Group_Help_Show(text);
}

// Every hint label transparent (filled in with the hint handling).
void CFG_Labels_Transparent()
{
}

// Every hint label's background from the colour scheme (filled in with the hint handling).
void CFG_Labels_Colour()
{
}
