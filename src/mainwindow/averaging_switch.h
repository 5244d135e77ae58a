#pragma once
// The averaging switch "A" of the indicator column and of the interactive view.

// The switch was pressed: the setting and the Options window follow it, a run stops or starts
// afresh, and the interactive view's button shows the state.
void Button_GEN_AVRClick();
// Blinks the labels and "A" until the averaging run is complete (Timer_AVR).
void Timer_AVRTimer();
