/*
 * Shared layout state: sizes stay zero until the layout routines measure the window.
 */
#include "mainwindow/layout_data.h"

std::array<std::uint8_t, 6> Page_Available = {1, 1, 1, 1, 1, 1};
std::int32_t Pages_Top = 0, Pages_Left = 0, Pages_Width = 0, Pages_Height = 0;
std::int32_t Range_Swatch_Width = 0;
GEN_Recorded_Sizes GEN_Sizes;
