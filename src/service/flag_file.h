#pragma once
// The flag files the program shares with its companions and peers: a single byte 0xF1 whose
// presence is the message.

#include "core/file_routines.h"

#include <QString>

// One flag file, made afresh with the single byte 0xF1; false when it could not be written (also
// when a named pipe, a device, a folder or a link to one stands at its name: it is left there).
// With links Refused (a flag that goes to a peer with the files sent on) any link and any file of
// more than one name standing at its name is left there too, and no flag is raised.
bool Flag_File_Create(const QString &path, File_Links links = File_Links::Followed);
