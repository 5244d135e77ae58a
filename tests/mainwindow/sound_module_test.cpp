#include "mainwindow/sound_player.h"

#include "mainwindow/startup_deferral.h"
#include "support/library_loaded.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString Program_Folder = QStringLiteral(ORVIX_PROGRAM_DIR);
const QString Sound_File = Program_Folder + QStringLiteral("/Sound/Blow_Off_Gas.wav");

// The audio system is loaded by the first sound, not with the program: in a process of its own,
// where nothing has played yet. Stopping before any sound opens nothing.
TEST(SoundModule, TheAudioSystemLoadsWithTheFirstSoundNotWithTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (Library_Loaded("libQt6Multimedia"))
                std::_Exit(1);
            const auto player = Sound_Player_Of_Module({Program_Folder});
            player->Stop();
            if (Library_Loaded("libQt6Multimedia") || Library_Loaded("liborvix_sound"))
                std::_Exit(2);
            player->Play(Sound_File);
            std::_Exit(Library_Loaded("liborvix_sound") && Library_Loaded("libQt6Multimedia") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A sound asked for while the program starts (the welcome sound) opens the module once the main
// window has shown its content, and plays then.
TEST(SoundModule, ASoundAskedForWhileStartingPlaysOnceTheContentIsPainted)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto player = Sound_Player_Of_Module({Program_Folder});
            Startup_Deferral::Instance().Begin();
            player->Play(Sound_File);
            QCoreApplication::processEvents();
            if (Library_Loaded("liborvix_sound"))
                std::_Exit(1);
            Startup_Deferral::Instance().Release();
            std::_Exit(Wait_Until([] { return Library_Loaded("liborvix_sound"); }, Event_Timeout,
                                  "the sound module opened after the content paint")
                           ? 0
                           : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

QStringList Warnings;

void Warning_Catch(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        Warnings.append(message);
}

// Without the module the alerts stay silent, the rest goes on, and the reason is said once.
TEST(SoundModule, WithoutTheModuleTheAlertsAreSilentAndSayWhyOnce)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const auto player = Sound_Player_Of_Module({empty.path()});
    Warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Warning_Catch);
    player->Play(Sound_File);
    player->Play(Sound_File);
    player->Stop();
    qInstallMessageHandler(previous);
    ASSERT_EQ(Warnings.size(), 1) << Warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Warnings.first().contains(QLatin1String("sound module"))) << Warnings.first().toStdString();
    EXPECT_TRUE(Warnings.first().contains(QLatin1String(Sound_Module_File))) << Warnings.first().toStdString();
    EXPECT_TRUE(Warnings.first().contains(empty.path())) << Warnings.first().toStdString();
}

} // namespace
