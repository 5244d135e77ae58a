#pragma once
// What the support messenger (service/messenger.h) knows of the chat, the consultant and its
// companion programs; the menus and the chat window read it.

#include "core/file_routines.h"

#include <QList>
#include <QMap>
#include <QString>

struct Messenger_Message
{
    QString Date; // yyyy.mm.dd
    QString Time; // hh:mm:ss
    QString Text;
    bool Client = false; // the installer's own
};

// A companion program (messenger, viewer, remote-command tool) as the poll keeps it running.
struct Messenger_Companion
{
    Process_Handle Process;  // the copy this program started (Pid 0: none)
    bool Seen_Running = false; // that copy was found running after its start
    int Failed_Starts = 0;   // starts in a row that never ran; at Companion_Start_Tries no more
};
constexpr int Companion_Start_Tries = 3;

struct Messenger_State
{
    bool Consultant_Online = false;
    bool Message_Pending = false;
    bool Commander_Started = false;
    bool Viewer_Running = false;
    bool Chat_Open = false;
    QString State_Key; // the state line's language key
    QList<Messenger_Message> Chat; // what the chat list shows, oldest first
    QMap<QString, Messenger_Companion> Companions; // by file name
};
extern Messenger_State Messenger;
