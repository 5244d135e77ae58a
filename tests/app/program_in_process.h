#pragma once
// The whole program built in this process as its start builds it (wiring, every window, the
// after-create step), from a program folder of its own under a temporary home: the fixture of the
// tests that walk the real windows. Everything it sets is put back when the test ends.

#include "app/program_implementation.h"
#include "app/program_main.h"
#include "app/startup_wiring.h"
#include "config/cfg_group.h"
#include "config/form_cfg_group.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "support/temp_home.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QStringList>
#include <QWindow>

#include <gtest/gtest.h>

template <class Base = ::testing::Test>
class Program_In_Process : public Base
{
protected:
    void SetUp() override
    {
        old_dir = QDir::currentPath();
        Link_Connected = false;
        Master_Mode = false;
        Command_Arg_1.clear();
        Startup_Wiring();
        Program_Quit_When_Main_Closed(false);
    }
    void TearDown() override
    {
        if (Form_CFG_Group)
            CFG_Group_Close();
        MSG_Close();
        UI_Action_Clear();
        if (!windows.isEmpty())
            Windows_Destroy(windows);
        Settings.Language = QStringLiteral("English");
        Settings.Skin_On = false;
        LNG_Free();
        Startup_Wiring();
        Main_Work_Area_Fix(QRect());
        QDir::setCurrent(old_dir);
    }

    // The program from the folder "<home>/Shop/Orvix" holding the given language files of the test
    // data, its settings choosing the language and a window that is not maximised; started on a
    // screen large enough for the window at its default size, shown and exposed.
    void Start_With_Languages(const QStringList &language_files, const QString &language)
    {
        Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
        const QString name = Program_Name_Of(QCoreApplication::applicationFilePath());
        const QString folder = home.path() + QStringLiteral("/Shop/Orvix");
        QDir().mkpath(folder + QStringLiteral("/Language"));
        for (const QString &file : language_files)
            QFile::copy(QStringLiteral(ORVIX_TEST_DATA "/Language/%1.lng").arg(file),
                        folder + QStringLiteral("/Language/%1.lng").arg(file));
        const QString settings = home.documents() + QStringLiteral("/Shop/") + name + QLatin1Char('/') + name + QStringLiteral(".ini");
        QDir().mkpath(QFileInfo(settings).absolutePath());
        PRM_Write_Key(settings, QStringLiteral("Language"), language);
        PRM_Write_Key(settings, QStringLiteral("Full_Screen"), QStringLiteral("False"));
        QDir::setCurrent(folder);
        windows = Windows_Create();
        Main_After_Create();
        MSG_Close();
        Form_Orvix->show();
        ASSERT_TRUE(Wait_Until([] { return Form_Orvix->windowHandle() && Form_Orvix->windowHandle()->isExposed(); },
                               Event_Timeout, "main window exposed"));
    }

    Temp_Home home;
    QString old_dir;
    QList<QWidget *> windows;
};
