/*
 * Reduces the internet check and the consultant's presence to one view value, which a single
 * helper then applies to the main window's menus. The entry points differ in what they feed into
 * that view and in whether the shared presence flags are cleared first. The note of the
 * remote-view session goes to the status line apart from this, with a flag kept between calls.
 */
#include "service/internet_menus.h"

#include "core/globals.h"
#include "core/lng.h"
#include "link/link_window_interface.h"
#include "link/service_functions_data.h"
#include "mainwindow/form_orvix.h"
#include "service/messenger_state.h"

#include <QAction>
#include <QMenu>

namespace {

bool Session_Shown = false;

QString Session_Text()
{
    return LNG_Text(QStringLiteral("Viewer_Session"));
}

void Menus_Show(const Internet_Menu_View &v)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    if (f->Menu_Internet)
        f->Menu_Internet->menuAction()->setEnabled(v.Internet_Enabled);
    // In master mode the view leaves Messenger_Touched false, so the item keeps both its state and
    // its caption.
    if (!f->Menu_Messenger || !v.Messenger_Touched)
        return;
    f->Menu_Messenger->setEnabled(v.Messenger_Enabled);
    if (!v.Messenger_Caption_Key.isEmpty()) {
        const QString caption = LNG_Text(v.Messenger_Caption_Key);
        if (f->Menu_Messenger->text() != caption)
            f->Menu_Messenger->setText(caption);
    }
}

} // namespace

Internet_Menu_View Internet_Menu_State(bool online, bool master_mode, bool consultant_online)
{
    Internet_Menu_View v;
    v.Internet_Enabled = online;
    if (master_mode)
        return v; // the item is the master window's: "Master", always there
    v.Messenger_Touched = true;
    v.Messenger_Enabled = online;
    // Online with the consultant present gives "MSG_OnLine"; offline gives "MSG_OffLine" even if
    // the consultant's flag is still set.
    v.Messenger_Caption_Key =
        online && consultant_online ? QStringLiteral("MSG_OnLine") : QStringLiteral("MSG_OffLine");
    return v;
}

void Internet_Menus_Follow(bool online)
{
    if (!online) {
        Messenger.Consultant_Online = false;
        Service_Functions_Data.Messenger_Consultant_Online = false;
    }
    Menus_Show(Internet_Menu_State(online, Master_Mode, Messenger.Consultant_Online));
}

void Internet_Menus_Unknown()
{
    Menus_Show(Internet_Menu_State(false, Master_Mode, Messenger.Consultant_Online));
}

void Messenger_Menu_Follow()
{
    // Online is passed as true so that the caption depends on the consultant alone. The enabled
    // states are then taken from the Internet menu, so a presence check does not enable what the
    // internet check disabled.
    Internet_Menu_View v = Internet_Menu_State(true, Master_Mode, Messenger.Consultant_Online);
    if (Form_Orvix && Form_Orvix->Menu_Internet)
        v.Internet_Enabled = Form_Orvix->Menu_Internet->menuAction()->isEnabled();
    v.Messenger_Enabled = v.Internet_Enabled;
    Menus_Show(v);
}

void Viewer_Session_Show(bool running)
{
    if (Master_Mode)
        return;
    // Put again at each check while the session lasts (the status line keeps one of a text): a
    // lost link clears the line's notes.
    if (running)
        Link_Status_Line().IND_Add_Message(Session_Text(), Color_MSG_Service_BG);
    else if (Session_Shown)
        Link_Status_Line().IND_Remove_Message(Session_Text());
    Session_Shown = running;
}
