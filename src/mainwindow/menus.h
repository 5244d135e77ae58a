#pragma once
// The main menu's texts and its two lists built at run time. The menu bar (form_orvix.cpp) is
// built with placeholder captions; Menu_Translate gives every item its text from the language
// tables and decides which items are shown and enabled. The Connection submenu holds the
// automatic-search item and one radio item per port of the port search (link/port_search.h); the
// Language submenu holds "English" and one radio item per language file. The clicks of the items
// of these two lists are handled here.
//
// Every routine works on the main window given, or on Form_Orvix when none is given, and does
// nothing while there is no window. User-interface thread only.

#include <QString>

class QAction;
class TForm_Orvix;

// Most language files the Language submenu lists.
constexpr int Menu_Language_Max = 255;

// Every caption of the main menu in the current language (LNG_Text_Or_Key; the text pass for the
// menus sets the language to English around it when Settings.English_Menu is on), with the fixed
// captions ("MAP (rpm)", "OBD", "Rx Tx data", "Master" in master mode), and the items' shown and
// enabled states: the gas-valve tool by firmware level 73, the Consultation item always, the
// Rx Tx data item and Number while a hidden diagnostic switch is on (Number in master mode too).
void Menu_Translate(TForm_Orvix *form = nullptr);

// Enables or disables the top items at positions 1 to 10 together; File and Number stay as they are.
void Menu_Enable_Items(bool on, TForm_Orvix *form = nullptr);

// The Connection submenu from the port list: item 0 the automatic search (ticked while it runs),
// then one radio item per port, captioned as the port search shows it (the port name, with
// " Bluetooth" or the paired device's name for a Bluetooth port). The submenu is built anew
// whenever the captions differ from those it holds, and the current port gets the mark.
void Menu_Connect_Build(TForm_Orvix *form = nullptr);
// Marks the port item whose port is Settings.Port_Name (letter case ignored); when none is, the
// mark stays where it was.
void Menu_Connect_Check(TForm_Orvix *form = nullptr);
// The tick of the automatic-search item.
void Menu_Connect_Auto_Check(bool on, TForm_Orvix *form = nullptr);
// Click of a Connection item: item 0 switches the automatic search; a port item makes its port
// the current one and opens it.
void Menu_Port_Item_Click(QAction *item, TForm_Orvix *form = nullptr);

// The Language submenu: "English", then one radio item per "*.lng" file of the language folder
// (by name, letter case ignored; at most Menu_Language_Max), captioned with the file's name up to
// its first "." (File_Base_Name). A name that is no usable language name (a path character, a
// control character, nothing before the first ".") is not listed. The item of Settings.Language
// is marked.
void Menu_Language_Build(TForm_Orvix *form = nullptr);
// Click of a Language item: Settings.Language := its caption, the item is marked and the texts are
// applied anew (at once, or from a maximised or minimised window after it was restored, through
// the deferred actions 11 and 6). A caption that is no usable language name is refused.
void Menu_Language_Item_Click(QAction *item);

// Switches the extended view: Settings.GEN_Extended flips, View item 1 shows it, the tool window's
// extended button follows and the window is laid out again.
void Menu_Toggle_Extended(TForm_Orvix *form = nullptr);

// The port name of a Connection caption (link/port_search.h): up to the first blank.
QString Menu_Port_From_Caption(const QString &caption);
