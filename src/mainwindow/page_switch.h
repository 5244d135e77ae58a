#pragma once
// The page switch of the main window (the pages themselves are laid out by layout.h).

#include <cstdint>

// ---- Page switch ----------------------------------------------------------------------------------
// The page switch of every page button, menu item, hot key and remote command. A page above 5 or
// not available shows the first available page.
void GEN_Select_Page(std::uint8_t n);
void GEN_Page_Show(std::uint8_t n);
void GEN_Page_Panels_Show(std::uint8_t n);
std::uint8_t GEN_First_Available_Page();
void GEN_Page_Buttons_Color();
void GEN_Next_Page();
