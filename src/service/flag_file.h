#pragma once
// The flag files the program shares with its companions and peers: a single byte 0xF1 whose
// presence is the message.

#include <QString>

// One flag file, made afresh with the single byte 0xF1; false when it could not be written.
bool Flag_File_Create(const QString &path);
