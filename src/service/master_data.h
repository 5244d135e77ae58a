#pragma once
// The remote view's data on the installer's side: controller frames captured into frame files
// ("Data.<reply code>" in Viewer_Dir/Data/), the data file "Data.ini" built from them and passed on
// with its flag "Data.ok", and the decoder of frames that arrive as hexadecimal text.
//
// Nothing a peer sends becomes a path: only reply codes (two hex digits) name frame files.

#include "core/ini_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

QString Viewer_Dir();      // Program_Dir/Viewer/
QString Viewer_Data_Dir(); // Program_Dir/Viewer/Data/

// The files of these folders go to the peer (the data file, its flag, the request flag, and the frame
// files the data file is built from): a link standing at their names, or a second name of another
// file, is never written, read, merged or sent through.
constexpr File_Links Viewer_Sent_Files = File_Links::Refused;
// True when nothing or the program's own regular file stands at path; else (a link, a second name of
// another file, a named pipe) false, said once on the error output while it lasts.
bool Viewer_Name_Own(const QString &path);
// Removes a file of these folders when it is the program's own regular file: a link standing at its
// name, or a second name of another file, stays as it is (the file it names too).
bool Viewer_File_Remove(const QString &path);
// Makes both folders; false when one cannot be made or a link (or anything but a folder) stands at
// its name, which is then left as it is and said once on the error output.
bool Viewer_Folders();

// A frame of the controller's reply form (address, command, data, 8-bit sum) from hexadecimal text:
// false, and frame untouched, unless the text has an even length of hex digits only, fits a reply
// buffer (max_bytes when above 0), and the frame carries the application address, the expected
// command and a right sum.
bool Master_Frame_Decode(const QByteArray &hex, quint8 code, QByteArray &frame, int max_bytes = 0);
QByteArray Master_Frame_Hex(const QByteArray &frame);
// A frame with its sum put right (address, code, data).
QByteArray Viewer_Frame_Make(quint8 code, const QByteArray &data);

// Capture: a valid reply, and a frame the program sent (kept as the reply it stands for).
void Viewer_Reply_Save(const QByteArray &frame);
void Viewer_Frame_Save(const QByteArray &frame);
// Whether a parameter's two value bytes are swapped for the byte-order family.
bool Viewer_Swap_Parameter(quint8 id, bool byte_order_family, bool level_63);

// The data file's "Data" section from the frame files: 0x21, 0x30, 0xC5 first, then the rest; the
// controller's access password (0x39) is never part of it.
Ini_File Viewer_Data_Build();
// Builds the data file and passes it on as Viewer_Dir/Data.ini with Data.ok, unless the last one
// is still there. Outside master mode the installer's own sections (Windows, Program, ACB, ADJ)
// go in, and the master's file for the installation's address ip, when it has arrived with its flag
// (Viewer_Master_File), is copied in key by key. True when that file is there to be applied
// (Viewer_Master_File_Take).
bool Viewer_Data_Write(const Ini_File &own_sections = {}, const QString &ip = {});
// Copies every key (with non_empty_only: every non-empty key) of every section of from into into.
void Viewer_Data_Merge(Ini_File &into, const Ini_File &from, bool non_empty_only);
// The master's file for the installation at address ip (Viewer_Dir/<ip>.ini) and its flag (.ok);
// empty when ip is not an address.
QString Viewer_Master_File(const QString &ip, const char *suffix);
// The master's file when it and its flag are there: the flag deleted, the file read and deleted.
std::optional<Ini_File> Viewer_Master_File_Take(const QString &ip);
