#pragma once
// The holding modulation's frequency on page 5: the arrows set the injectors' period
// (Inject_Period, which travels with the duty cycle's parameter, 73) and the text beside them
// shows its frequency. A text and a scroll bar are no rows of the control table: this unit alone
// fills, stores, paints, greys and hints them.

#include "core_ui/lng_apply.h"

#include <QList>
#include <QtGlobal>

class CFG_Page_Controls;

// Connects the arrows' change and the arrow keys in the text; the pointer over the text shows the
// modulation's hint.
void UpDown_CFG_GI_ImpFreqConnect(CFG_Page_Controls &f);
// The duty cycle the page shows, in percent, stored for the period held: as the duty read where the
// period is the one read and the duty read shows as that percent (a percent set back sends the duty
// read), else as the duty that reads as that percent.
void CFG_Inject_Duty_Store(qint32 percent);
// The arrows' change: the period stored and its frequency shown, the duty cycle the page shows stored
// again for that period, parameter 73 sent and the pages repainted.
void UpDown_CFG_GI_ImpFreqChange();
// Shows period on the arrows (without their change) and as a frequency in the text; the arrows step
// by 10 on the big family, else by 1.
void UpDown_CFG_GI_ImpFreqShow(qint32 period);
// The arrows, the text and their caption enabled with the injector timing.
void UpDown_CFG_GI_ImpFreqEnable(bool on);
// The arrows greyed with parameter 73 while the free injector type is set (else left alone).
void UpDown_CFG_GI_ImpFreqFollow(bool on);
// The language keys of the arrows' hint and their caption's.
QList<LNG_Text_Pair> UpDown_CFG_GI_ImpFreqHints();
