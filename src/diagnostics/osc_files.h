#pragma once
// The oscilloscope's files. A recording (".osc") has no head: samples of eight signed 16-bit
// little-endian words (slots 1..8), written in whole blocks of 800 words whose words after the last
// sample are zero. Its companion (".cp", same base name) is an INI file: section "Tag", keys "1".."8",
// the quantity code of each slot.

#include "diagnostics/osc_traces.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

constexpr int OSC_Block_Words = 800;
constexpr qint64 OSC_File_Max_Words = 0x7FFFFFF0;

using OSC_Block = std::array<std::int16_t, OSC_Block_Words>;
using OSC_Channel_Map = std::array<std::uint8_t, 9>; // [slot 1..8]

// The default map: slot n holds n.
OSC_Channel_Map OSC_Channel_Map_Defaults();

// ---- Names -----------------------------------------------------------------------------------------
// The base name of a new recording: the car file's name (its file-name part only, up to its first
// ".") + "_yyyymmdd_hhmm"; when `taken` answers true for that base name, "_2", "_3" ... follow.
QString OSC_Record_Base_Name(const QString &car_file_name, const QDateTime &when,
                             const std::function<bool(const QString &base)> &taken);
// True when folder + base + ".osc" or ".cp" exists.
bool OSC_Base_Name_Taken(const QString &folder, const QString &base);
// The name up to its first "." (the companion's base).
QString OSC_Base_Of(const QString &file_name);

// ---- Recording -------------------------------------------------------------------------------------
// Creates a new empty recording; never empties an existing file. False with `error` set on failure.
bool OSC_Record_Create(const QString &path, QString *error);

enum class OSC_Append_Result { Written, Full, Failed };
// Appends one block at the end of the recording; Full (nothing written) when the file already holds
// `limit` words or more; Failed with `error` when it cannot be opened or written.
OSC_Append_Result OSC_Record_Append_Block(const QString &path, const OSC_Block &block, QString *error,
                                          qint64 limit = OSC_File_Max_Words);
// The little-endian bytes of a block.
QByteArray OSC_Block_Bytes(const OSC_Block &block);

// ---- Playback --------------------------------------------------------------------------------------
// The length of a recording in words; empty when it cannot be opened.
std::optional<qint64> OSC_Record_Words(const QString &path);
// The rewind bar's maximum: the number of whole samples (words div 8), at most what the bar holds.
int OSC_Rewind_Max(qint64 words);
// Up to `count` whole samples from sample `position` on; fewer at the end of the file or when the
// device fails.
std::vector<OSC_Sample> OSC_Samples_Read(QIODevice &file, qint64 position, int count);

// Fills the trace sets from the samples each open screen read at its rewind position: the selected
// screen's first sample is the one shown in the indicators (returned), its traces start with the
// next; the other screen's start at its position. Stops at the capacity or when a screen runs out
// (Count then is the last index every open screen filled).
std::optional<OSC_Sample> OSC_Playback_Fill(OSC_Trace_Sets &sets, int selected,
                                            const std::array<const std::vector<OSC_Sample> *, 3> &samples);

// ---- Companion file ----------------------------------------------------------------------------------
// A missing file, key or a value that is not a code 1..11 gives the slot's default; codes 1..11
// are kept as read whatever the slot allows.
OSC_Channel_Map OSC_Channel_Map_Read(const QString &path);
OSC_Channel_Map OSC_Channel_Map_Parse(const QByteArray &bytes);
bool OSC_Channel_Map_Write(const QString &path, const OSC_Channel_Map &map, QString *error);
QByteArray OSC_Channel_Map_Bytes(const OSC_Channel_Map &map);
