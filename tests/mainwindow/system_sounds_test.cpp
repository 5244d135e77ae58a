// The named system sounds: each known name is a file of the program's Sound/System folder, played
// through the player; other names and missing files stay silent.

#include "mainwindow/system_sounds.h"

#include "core/globals.h"
#include "mainwindow/sound_player.h"
#include "support/recording_player.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Plays into a recorder instead of a sound device, with a temporary directory as the program
// folder, so a test can compare the exact path played.
class SystemSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(dir.Make(QStringLiteral("Sound/System")));
        Sound_Player_Set(&player);
    }
    void TearDown() override
    {
        // The player is set globally but belongs to this fixture, so it is taken out before the
        // member is destroyed.
        Sound_Player_Set(nullptr);
    }
    void Make_File(const QString &relative)
    {
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Four bytes are enough, as the tests compare paths and results and not the content.
        file.write("RIFF");
    }

    Temp_Program_Dir dir;
    Recording_Player player;
};

TEST_F(SystemSounds, KnownNamesPlayTheirFileOfTheProgramFolder)
{
    for (const char *name : {"WindowsLogon", "SystemAsterisk", "MailBeep"}) {
        SCOPED_TRACE(name);
        Make_File(QStringLiteral("Sound/System/%1.wav").arg(QLatin1String(name)));
        // Emptied for each name, so the comparison also proves that the file was played exactly
        // once.
        player.Paths.clear();
        EXPECT_TRUE(System_Sound_Play(QLatin1String(name)));
        EXPECT_EQ(player.Paths, QStringList{dir.filePath(QStringLiteral("Sound/System/%1.wav").arg(QLatin1String(name)))});
    }
}

TEST_F(SystemSounds, OtherNamesAndMissingFilesStaySilent)
{
    // Both files exist, so "Other" and the two paths leading to Sound/Welcome.wav must be refused
    // for their name and not for want of a file.
    Make_File(QStringLiteral("Sound/Welcome.wav"));
    Make_File(QStringLiteral("Sound/System/Other.wav"));
    for (const char *name : {"", "Other", "windowslogon", "../Welcome", "WindowsLogon/../../Welcome", "SystemHand"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(System_Sound_File(QLatin1String(name)).isEmpty());
        EXPECT_FALSE(System_Sound_Play(QLatin1String(name)));
    }
    EXPECT_FALSE(System_Sound_Play(QStringLiteral("MailBeep"))) << "its file is missing";
    EXPECT_TRUE(player.Paths.isEmpty());
}

// Needs no fixture: it reads the sounds in the source tree, through a directory given as a string
// literal at compile time.
TEST(SystemSoundFiles, TheProgramCarriesEveryNamedSound)
{
    for (const char *name : {"WindowsLogon", "SystemAsterisk", "MailBeep"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(ORVIX_SOURCE_DIR "/resources/Sound/System/%1.wav").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(44);
        // A WAV file has "RIFF" in bytes 0 to 3, a size in 4 to 7 and "WAVE" in 8 to 11.
        EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
        EXPECT_GT(file.size(), 4000) << "a short chime, not an empty file";
    }
}

} // namespace
