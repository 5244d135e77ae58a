#pragma once

// Points the settings file at `path` under the stock program name with fresh test doubles, and puts
// the file, the name and the doubles back however the test ends.

#include "core/globals.h"
#include "core/settings.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QString>

class Settings_File_Scope
{
public:
    explicit Settings_File_Scope(const QString &path)
    {
        Settings_File = path;
        Program_Name = Stock_Program_Name;
        Window_Fakes_Reset();
        Fakes_Reset();
    }
    ~Settings_File_Scope()
    {
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings_File = file_;
        Program_Name = name_;
    }
    Settings_File_Scope(const Settings_File_Scope &) = delete;
    Settings_File_Scope &operator=(const Settings_File_Scope &) = delete;

private:
    QString file_ = Settings_File;
    QString name_ = Program_Name;
};
