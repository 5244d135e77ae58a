#pragma once
// Texts by key. Every caption, hint, list entry and message the program shows is looked up at run
// time: first in the language file of the chosen language (Settings.Language), then in the
// built-in English table, and a key that neither knows is shown as the key itself.
//
// Language files: Language_Dir + "/" + language + ".lng", found without regard to letter case.
// 8-bit text in the code page of the language; the first line is never read; every further line
// holds a key, a blank or TAB, and the text; lines beginning with "{" are comments. The language
// name is a plain file name: a name holding a path, a missing, empty or binary file gives no
// language table, and every text then comes from the English table without any fuss.
//
// The tables are cached: a language file is read again only when the language, the file's size or
// its modification time changes. LNG_Load / LNG_Free bracket a block of lookups; inside a bracket
// the file is not even looked at again. Lookups outside a bracket are just as valid.
//
// The lookups return display text (Unicode): language texts are kept as the file's bytes and
// decoded through the code page of the language's character set (Settings.Font_Charset) when they
// are looked up. User-interface thread only.

#include <QString>
#include <QStringList>

// ---- Lookups -----------------------------------------------------------------------------------
// Language table, then English table, then the key exactly as written by the caller.
QString LNG_Text(const QString &key);
// As LNG_Text; an empty result gives the key.
QString LNG_Text_Or_Key(const QString &key);
// English table only, then the key.
QString LNG_English(const QString &key);
// As LNG_English; an empty result gives the key.
QString LNG_English_Or_Key(const QString &key);
// LNG_English when Settings.English_Menu is on, else LNG_Text; an empty result gives the key.
QString LNG_Menu_Text(const QString &key);
// LNG_English_Or_Key when Settings.English_Menu is on, else LNG_Text_Or_Key.
QString LNG_Menu_Text_Or_Key(const QString &key);
// The same result as LNG_Menu_Text_Or_Key (both names are in use).
QString LNG_Text_English_Menu(const QString &key);
// The same for a key written in the code (plain ASCII).
QString LNG_Text(const char *key);
QString LNG_Text_Or_Key(const char *key);
QString LNG_Menu_Text_Or_Key(const char *key);

// ---- Brackets ----------------------------------------------------------------------------------
// Makes sure both tables are current (reading the language file only when it changed) and holds
// them until LNG_Free; may be called inside a bracket.
void LNG_Load();
// Builds the built-in English table now; safe on any thread (a lookup meanwhile waits for it).
void LNG_English_Preload();
// Ends the bracket, whoever opened it. The cached tables stay for the next bracket.
void LNG_Free();
bool LNG_Bracket_Open();

// ---- Stored byte strings <-> display text ------------------------------------------------------
// Byte strings (one QString character per byte, Latin-1 mapping) decoded through the code page of
// the current language, and typed text encoded back to bytes (characters the code page lacks
// become "?").
QString LNG_Bytes_To_Display(const QString &bytes);
QString LNG_Display_To_Bytes(const QString &text);
// Windows code page of the current language (Settings.Font_Charset, Settings.Language).
int LNG_Code_Page();
// Windows code page for a font character set number. The default character set (1) stands for the
// system code page of the machine the language file was written on: it is taken from the language
// name where the name is known (Russian 1251, Polish 1250, Lithuanian 1257, ...), else 1252.
int LNG_Charset_Code_Page(int charset, const QString &language);

// ---- Files -------------------------------------------------------------------------------------
// True for a usable language name: not empty, no folder separator, no control character, not
// "." or "..".
bool LNG_Language_Name_Valid(const QString &language);
// The folder of the language files: Language_Dir, or Program_Dir + "/Language" before start-up
// has set it.
QString LNG_Language_Folder();
// Path of the language file of language found in the folder without regard to letter case; empty
// when the name is not valid or there is no such file.
QString LNG_File_Path(const QString &language);

// ---- Inspection --------------------------------------------------------------------------------
// Keys of the built-in English table in table order.
QStringList LNG_English_Keys();
// Entries of the current language table (0 when there is none).
int LNG_Language_Count();
