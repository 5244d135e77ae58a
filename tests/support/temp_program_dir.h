#pragma once

// A fresh temporary program folder for the lifetime of the object: Program_Dir points at it, and its
// old value is put back however the test ends.

#include "core/globals.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class Temp_Program_Dir
{
public:
    Temp_Program_Dir() { Program_Dir = dir_.path(); }
    ~Temp_Program_Dir() { Program_Dir = saved_; }
    Temp_Program_Dir(const Temp_Program_Dir &) = delete;
    Temp_Program_Dir &operator=(const Temp_Program_Dir &) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &relative) const { return dir_.filePath(relative); }
    // Makes a folder below the program folder (and the folders above it); false when it cannot.
    bool Make(const QString &relative) const { return QDir().mkpath(dir_.filePath(relative)); }

private:
    QString saved_ = Program_Dir; // taken before the folder is made and pointed at
    QTemporaryDir dir_;
};
