#pragma once
// The flag files the program shares with its companions and peers: a single byte 0xF1 whose
// presence is the message.

#include <QString>

// One flag file, made afresh with the single byte 0xF1; false when it could not be written (also
// when a named pipe, a device, a folder or a link to one stands at its name: it is left there).
bool Flag_File_Create(const QString &path);
