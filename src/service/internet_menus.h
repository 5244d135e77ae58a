#pragma once
// What the internet check and the consultant's presence do to the main menu (the Internet menu,
// the Messenger item and its caption), and the remote-view session's note on the status line.

#include <QString>

struct Internet_Menu_View
{
    bool Internet_Enabled = true;
    bool Messenger_Touched = false; // outside master mode the Messenger item follows
    bool Messenger_Enabled = true;
    QString Messenger_Caption_Key;  // empty: the caption stays
};
Internet_Menu_View Internet_Menu_State(bool online, bool master_mode, bool consultant_online);

// After each internet check: the menus follow, and offline the consultant counts as gone.
void Internet_Menus_Follow(bool online);
// Before the first internet check (it is made once the main window shows its content): the
// Internet menu and the Messenger item show as when offline until the check says otherwise, so an
// offline machine never shows them enabled; the consultant's state is left as it is.
void Internet_Menus_Unknown();
// After each presence check: the Messenger item's caption follows the consultant.
void Messenger_Menu_Follow();
// While the viewer companion runs, the status line says that the consultant follows the session.
void Viewer_Session_Show(bool running);
