#pragma once

// The controller access password without any window: the 64-byte password block of commands 56
// and 57, the owner record inside it, the owner summary of the password window, the room left for
// the owner's fields, the window caption's texts, and the list of remembered passwords
// (Passwords.txt in the program folder).
//
// Password and record travel as byte strings (one QString character per byte, Latin-1 mapping),
// as the link keeps them; PSW_Display and PSW_Bytes turn them into display text and back.
//
// Passwords.txt is a parameter file. Its keys are not the passwords themselves: each key is the
// salted hash of one password (PSW_Hash_Key), the salt being the settings' PSW_Salt, made once at
// random. A key of an older list that still holds a password in the clear is accepted once and
// written back hashed.

#include <QDateTime>
#include <QString>
#include <QStringList>

constexpr int PSW_Password_Max = 8;     // characters of the password
constexpr int PSW_Block_Size = 64;      // bytes of the block: 8 of the password, 56 of the owner record
constexpr int PSW_Date_Length = 10;     // the owner record starts with the setting date
constexpr int PSW_Record_Room = 46;     // room for name, phone and comments with their separators
constexpr int PSW_Summary_Width = 45;   // columns of the owner summary
constexpr int PSW_Hash_Key_Length = 28; // hexadecimal digits of a key of Passwords.txt

// ---- Block and record ---------------------------------------------------------------------------
// The block as the controller keeps it: the password (its first 8 bytes) padded with 0xFF to 8
// bytes, then the owner record, padded with 0xFF and cut to 64 bytes in all.
QByteArray PSW_Block_Encode(const QString &password, const QString &record);
// Password and record of a block: bytes 0..7 and 8..63, every 0xFF left out.
struct PSW_Block_Texts
{
    QString Password;
    QString Record;
};
PSW_Block_Texts PSW_Block_Decode(const QByteArray &block);

// The setting date as the record carries it: always 10 characters (cut, or padded with blanks).
QString PSW_Record_Date(const QString &date);
// Today as the window shows and the record carries it: "yyyy.mm.dd" (10 characters whatever the
// system's date format, so the fields after it are read back where they were written).
QString PSW_Today();
// The record: date + "/" name + "//" phone + "///" comments, each part only when it is not empty.
// The comments are trimmed; their lines are joined by CR LF (the record that is written) or, with
// one_line, made one line (CR dropped, LF as a blank).
QString PSW_Owner_Record_Build(const QString &date, const QString &name, const QString &phone,
                               const QString &comments, bool one_line);
// Room left for name, phone and comments: 46 - (name + 1) - (phone + 2) - (trimmed comments + 3),
// each only for a part that is given; at least 0.
int PSW_Room(const QString &name, const QString &phone, const QString &comments);
// The maximum length of a field when it is clicked: room 0 gives the current length; a non-empty
// field its length + room; an empty field the room less the separator it will cost (1 for the
// name, 2 for the phone, 3 for the comments), at least 0, so that the record never grows past its
// 56 bytes and loses its end.
int PSW_Field_Room(int room, int current_length, int separator);

// ---- Display text --------------------------------------------------------------------------------
// A byte string as display text in the current language's code page; a byte outside the printable
// range (below 32, or 127) shows as the replacement character U+FFFD. With line_breaks, CR and LF
// are kept (comment lines).
QString PSW_Display(const QString &bytes, bool line_breaks = false);
// Typed text as a byte string in the current language's code page; a character the code page
// lacks, a replacement character and a control character become "?" (line breaks kept with
// line_breaks).
QString PSW_Bytes(const QString &text, bool line_breaks = false);

// ---- Owner summary -------------------------------------------------------------------------------
// The lines of the owner summary memo (45 columns): name, phone and setting date, then the
// comments, each behind its caption. Empty when every caption is empty.
struct PSW_Summary_Input
{
    QString Caption_Name, Caption_Phone, Caption_Date, Caption_Comm;
    QString Name, Phone, Date;
    QString Comments;   // the memo's text, lines separated by LF (CR LF accepted)
};
QStringList PSW_Owner_Summary(const PSW_Summary_Input &in);

// ---- Window caption -------------------------------------------------------------------------------
// The plain caption: program name + " Bluetooth " + version_word + " " + Program_Version_Text + "  "
// + date_word + " " + Program_Date_Text, then " MASTER" in master mode.
QString PSW_Caption_Plain(const QString &program_name, const QString &version_word, const QString &date_word,
                          bool master);
// The caption that names the owner: the plain caption without its master mark, 15 blanks,
// name_caption + " - " + owner, then " MASTER" in master mode.
QString PSW_Caption_Owner(const QString &program_name, const QString &version_word, const QString &date_word,
                          const QString &name_caption, const QString &owner, bool master);

// ---- Remembered passwords -------------------------------------------------------------------------
// Program_Dir + "/Passwords.txt".
QString PSW_File_Path();
// The salt of the keys (Settings.PSW_Salt); made at random when the settings have none, and then
// kept in the settings file at once.
QString PSW_Salt();
// The key of a password: the first 28 upper-case hexadecimal digits of SHA-256 over the salt, a
// separator and the password's bytes.
QString PSW_Hash_Key(const QString &password, const QString &salt);
// True when the password (not empty) is remembered in the list at `path`. A key that holds the
// password in the clear (an older list; keys there are read without regard to letter case) is
// accepted, and the list is written back with the hashed key in its place. False when the list
// is missing or unreadable, or another parameter file is being held.
bool PSW_Password_Known(const QString &password, const QString &path = PSW_File_Path());
// Remembers the password (not empty) with the time `when` as "yyyy.mm.dd hh:mm:ss": its hashed
// key is set (a clear key of the same password removed) and the list written anew atomically; a
// missing list is started. False, with nothing changed, for an empty password, while another
// parameter file is held, or when the list exists but cannot be read or written.
bool PSW_Password_Store(const QString &password, const QDateTime &when, const QString &path = PSW_File_Path());
