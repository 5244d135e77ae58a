#pragma once
// Writing the language texts into the main window. The main window is built with placeholder
// captions; these routines give its menu, page bar, indicator column and info line the texts of
// the language tables (core/lng.h), at start-up (the settings start calls them through
// the main window) and again whenever the language or the English-menu setting changes.
//
// The controls are found by name below the main window, so this unit needs no header of the main
// window's library. A control that is not found is skipped; a control named nowhere here keeps the
// caption it has. User-interface thread only.

#include <QString>

// Re-applies every text after a change of language: the language's font from the settings file,
// then the texts, the user font and the menus (Settings_Font_Reload).
void LNG_Apply_Pages();
// The main window's texts, inside one LNG_Load .. LNG_Free bracket.
void LNG_Apply_All();
// The menu captions; in English when Settings.English_Menu is on.
void LNG_Apply_Menus();
// The captions of the main window: info line, work-mode button, indicator column, page bar, menus.
void LNG_Apply_Main();
