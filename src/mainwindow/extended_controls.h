#pragma once
// The property a page sets on a control of its own that only the extended view shows
// (TForm_Orvix::GEN_Show_Extended_Controls makes every control so marked visible).
inline constexpr const char *Extended_Control_Property = "Orvix_Extended_Control";
