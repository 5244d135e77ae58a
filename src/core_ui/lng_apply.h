#pragma once
// Writing the language texts into the main window. The main window is built with placeholder
// captions; these routines give its captions and hints the texts of the language tables
// (core/lng.h), keep the texts of about a hundred keys in a cache that the live display reads on
// every refresh, and call, in a fixed order, the routines with which the other subsystems re-text
// their own windows and lists. They run at start-up (the settings start calls them through the
// main window) and again whenever the language or the English-menu setting changes.
//
// Which key a control shows is fixed here, not derived from the control: the label
// Label_CFG_Map_Record shows the key CheckBox_CFG_Save_Map, for example. The controls are found by
// name below the main window, so this unit needs no header of the main window's library; a control
// that does not exist (yet) is skipped and picked up by the next pass, and a control named nowhere
// here keeps the caption it has. User-interface thread only.

#include <QList>
#include <QString>
#include <QStringList>

// Re-applies every text after a change of language: the language's font from the settings file,
// the texts, the user font and the menus (Settings_Font_Reload), then the oscilloscope's scale
// texts, the auto-calibration's start prompt (not while an auto-calibration runs) and the
// yellow-wire function list.
void LNG_Apply_Pages();
// The main window's texts inside one LNG_Load .. LNG_Free bracket, then the re-texting routines of
// the script lists, the configuration editor, the OBD page, the range check and the caption.
void LNG_Apply_All();
// The menu captions and the page hints, in English when Settings.English_Menu is on, then the
// oscilloscope's scale texts and the two script lists in the same language.
void LNG_Apply_Menus();
// The caption and cache assignments (called by LNG_Apply_All inside its bracket).
void LNG_Apply_Main();
// The texts of the configuration pages alone (their captions, hints and the editor's own
// re-texting), for pages whose controls are built after the rest of the window had its texts.
void LNG_Apply_CFG_Page();
// The hints of the calibration-map, oscilloscope and errors-page controls, wrapped to the
// settings' hint length.
void LNG_Apply_Page_Hints();
// The hints of the configuration page and the car data, unwrapped.
void LNG_Apply_CFG_Hints();

// ---- Cached texts -------------------------------------------------------------------------------
// The text of one of the cached keys as of the last run of LNG_Apply_Main. Before the first run,
// and for a key that is not cached, the text is looked up now.
QString LNG_Cached(const QString &key);
// The keys of the cache in the order they are filled.
QStringList LNG_Cached_Keys();

// The cached texts that are composed or fixed rather than looked up.
struct LNG_Cached_Extras_Record
{
    // Heads of the OBD factor lines: "<idle run> <factor> : " and so on.
    QString OBD_Factor_IR_Fac, OBD_Factor_IR_Avr, OBD_Factor_PW_Fac, OBD_Factor_PW_Avr;
    // The OBD controller's label (not translated).
    QString OBD_Controller_Label = QStringLiteral("OBD QV-R7");
    // The engine-off RPM source lists of the configuration page: counted string arrays, element 0
    // "3", elements 1..3 the names and the data texts.
    QStringList RPM_Engine_Off_Names, RPM_Engine_Off_Data;
};
extern LNG_Cached_Extras_Record LNG_Cached_Extras;

// ---- The tables ---------------------------------------------------------------------------------
// A control and the key whose text it shows.
struct LNG_Text_Pair
{
    QString Control, Key;
};
// Every caption the pass writes as the plain text of one key (the control's own name where it shows
// the key of that name), in the order of the pass. Composed captions are not among them.
QList<LNG_Text_Pair> LNG_Caption_Pairs();
// Every hint of the page hints (LNG_Apply_Page_Hints) and of the configuration page and car data
// (LNG_Apply_CFG_Hints) that is the text of one key, one pair a control.
QList<LNG_Text_Pair> LNG_Page_Hint_Pairs();
QList<LNG_Text_Pair> LNG_CFG_Hint_Pairs();
// Hints of the configuration controls whose rows the configuration editor keeps itself (one pair a
// control, the hint key as Key), added once at start-up. LNG_Apply_CFG_Hints writes them after its
// own rows and LNG_CFG_Hint_Pairs lists them; a control added again, or listed among its own rows,
// keeps its first key.
void LNG_CFG_Hints_Add(const QList<LNG_Text_Pair> &pairs);
// Captions of configuration controls that the configuration editor keeps itself (one pair a control,
// the caption's key as Key), added once at start-up: the pass writes them after its own captions of
// the configuration page and LNG_Caption_Pairs lists them; a control added again keeps its first key.
void LNG_CFG_Captions_Add(const QList<LNG_Text_Pair> &pairs);
