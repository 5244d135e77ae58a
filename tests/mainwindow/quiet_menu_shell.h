#pragma once

// The desktop of the main window's tests: no link, document or program is ever handed to the
// system, and every file or font dialog is cancelled, so a test that clicks a menu item never
// waits for a dialog nor starts a browser. main.cpp puts it in place for the whole test binary.

#include "mainwindow/menu_handlers.h"

class Quiet_Menu_Shell final : public Menu_Shell_Interface
{
public:
    void Open_Url(const QUrl &) override {}
    bool Start_Program(const QString &, const QStringList &, const QString &) override { return false; }
    bool Program_Running(const QString &) override { return false; }
    bool Choose_File(TFileDialog *) override { return false; }
    bool Choose_Font(TFontDialog *) override { return false; }
};
