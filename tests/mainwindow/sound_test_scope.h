/*
 * Gives a test of the sound alerts a known starting state on top of the program's globals. SetUp
 * copies those globals aside, points the folders at a temporary directory with one small file per
 * sound event, and lends the sound code the fixture's player and quiet timer by address. TearDown
 * withdraws the addresses, then puts the copies back. A test therefore begins disconnected, with
 * an empty queue and both sound timers stopped.
 */
#pragma once
// What the sound alert tests share: a recording player in place of the audio output, a program
// folder of their own with sound files, and the sound state, settings, configuration, live values
// and connection flag put back however a test ends.

#include "core/globals.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/sound_player.h"
#include "support/recording_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

class Sound_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copies come before the first ASSERT: GoogleTest runs TearDown even when SetUp fails
        // fatally, and it must then have real values to put back.
        saved_sound = Sound;
        saved_settings = Settings;
        saved_config = Config_Object;
        saved_live = Live;
        saved_connected = Link_Connected;
        saved_program_dir = Program_Dir;
        saved_language_dir = Language_Dir;

        ASSERT_TRUE(dir.isValid());
        Program_Dir = dir.path();
        Language_Dir = dir.filePath(QStringLiteral("Language"));
        QDir().mkpath(dir.filePath(QStringLiteral("Sound")));
        QDir().mkpath(Language_Dir);
        for (int e = 0; e < Sound_Event_Count; ++e)
            Make_File(QStringLiteral("Sound/") + Sound_Event_Name(e) + QStringLiteral(".wav"));

        Sound_Player_Set(&player);
        Sound_Quiet_Timer_Attach(&quiet);
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Config_Object.LPG_on = true;
        Config_Object.Inject_Num = 4;
        Live = Live_Values_Record{};
        Link_Connected = false;
        Sound = Sound_State_Record{};
        Sound_Defaults();
        Sound_Queue_Clear();
        Stop_Timers();
        Sound.Lambda_Rich = false;
    }

    void TearDown() override
    {
        Stop_Timers();
        Sound_Queue_Clear();
        // Player and timer are members of this fixture, so their addresses must be withdrawn
        // before it is destroyed.
        Sound_Quiet_Timer_Attach(nullptr);
        Sound_Player_Set(nullptr);
        Sound = saved_sound;
        Settings = saved_settings;
        Config_Object = saved_config;
        Live = saved_live;
        Link_Connected = saved_connected;
        Program_Dir = saved_program_dir;
        Language_Dir = saved_language_dir;
    }

    static void Stop_Timers()
    {
        Sound_Timer()->stop();
        Sound_Lambda_Timer()->stop();
    }

    // Returns void because ASSERT_TRUE leaves with a bare return. A failure ends this helper
    // alone; the caller goes on.
    void Make_File(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Four bytes make the file exist and not be empty; it is no playable sound.
        file.write("RIFF");
    }

    void Remove_File(const QString &relative) { QFile::remove(dir.filePath(relative)); }

    // A connected controller whose quiet time after connecting is over.
    void Connected_And_Quiet_Time_Over()
    {
        Link_Connected = true;
        quiet.stop();
    }

    QTemporaryDir dir;
    Recording_Player player;
    QTimer quiet;

private:
    Sound_State_Record saved_sound;
    Settings_Class saved_settings;
    Config_Class saved_config;
    Live_Values_Record saved_live;
    bool saved_connected = false;
    QString saved_program_dir, saved_language_dir;
};
