#pragma once
// What the password unit (form_psw.h) knows of the controller's password and of the lock it puts
// on the main window, for the windows that follow the lock.

#include <QString>

// The state of the password unit.
struct PSW_State_Class
{
    QString PSW_Password;      // the controller's password as last read or set here (bytes, at most 8)
    bool PSW_Unlocked = true;  // the main window is usable
    QString PSW_Owner_Record;  // the owner record as last built by Establish or the remember step (bytes)
    QString PSW_Prompt;        // the counter prompt of the field being edited
};
extern PSW_State_Class PSW;
