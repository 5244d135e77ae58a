#pragma once
// The remote view on the main window: the window state read for the data file, a peer's file
// carried out (frames through the reply decoders, window steps, the client's caption and gauges,
// gas buttons), and the master's captures of what it would have sent. The decisions are those of
// viewer_windows.h; this unit only reads and moves the window.

#include "core/ini_file.h"
#include "service/viewer_windows.h"

#include <QString>

struct Viewer_Apply_State_Class
{
    bool Viewer_Program_Pending = false; // the client's name, version and date still to be shown
    bool Applying = false;               // a peer's file is being carried out: nothing is echoed
    QString Client_Caption;              // " Client: " + the client's program, version and date
};
extern Viewer_Apply_State_Class Viewer_Apply_State;

Viewer_Windows_State Viewer_Windows_Current();
// Master mode: the main window's caption ends with the client's program once it is known, whatever
// rewrote the caption since.
void Viewer_Caption_Keep();
// The installer's own sections: Windows (with ECU), Program, ACB and, while the adjustment window is
// open, ADJ.
Ini_File Viewer_Own_Sections();

// Carries out a peer's data file. True when its "Data" section held a key and no "GAS" section was
// applied.
bool Viewer_Data_Apply(const Ini_File &ini);

// The installer's data file written and passed on; the master's file, when it has arrived, applied
// and the whole configuration sent (action 5) when it held frames.
void Viewer_Client_Data_Write();
// The master: the client's file fetched to path, applied and deleted.
void Viewer_Master_Received(const QString &path);

// Master mode: the window state, the gas buttons, and the frames of a configuration or car-ID
// transmission, written for the client instead of sent.
void Viewer_Windows_Write();
// Master mode: the adjustment window's opening and closing are written too (once it exists).
void Viewer_ADJ_Watch();
// Master mode: the switching RPM points, as injector table 5 (which carries them on controllers
// without a fifth table).
void Viewer_Capture_RPM();
