#pragma once

// What the message logic (core/msg.h) asks of the service functions: the firmware loader's texts in
// its prompt, the car file restored after an update, and the answers to the loader's exit question
// and the chat's clear-history question.
// The service functions register their implementation in `Service_Answers` at start-up.

#include "core/interface_slot.h"

#include <QString>

class Service_Answers_Interface
{
public:
    virtual ~Service_Answers_Interface() = default;

    // The firmware loader's texts in its messages: the prompt label and the firmware file's name,
    // version and date edits; and the car file restored after an update (the car-file folder/car file).
    virtual QString Loader_Prompt() = 0;
    virtual QString Loader_File_Name() = 0;
    virtual QString Loader_File_Version() = 0;
    virtual QString Loader_File_Date() = 0;
    virtual void Loader_Restore_Path_Set(const QString &path) = 0;
    virtual void Loader_Exit() = 0;
    virtual void Messenger_History_Clear() = 0;
};

extern Interface_Slot<Service_Answers_Interface> Service_Answers;
