#pragma once
// The two lambda traces: 100 samples on the general page (Image_GEN_LS) and 80 on the interactive
// view's lambda scope (Image_Gen_F1_Lambda_OSC), each fed with the reading of every valid reply.

#include "config/config_types.h"

struct Lambda_Traces_Class
{
    LS_Trace_Class General{100, 4, 2};
    LS_Trace_Class View{80, 2, 1};
};
extern Lambda_Traces_Class Lambda_Traces;

// Scale from Liambda_Scale (a value outside 1..10 is first set to 1) and the picture's size; all
// samples cleared.
void LS_Trace_Reset();
void LS_Trace_Draw();
void LS_F1_Trace_Reset();
