/*
 * Checks how the command line, the program's name and its folders reach the globals that the rest
 * of the program reads. Folder_Names_Derive turns the program folder, the program name and the
 * documents folder into a set of names; Folders_Apply then makes the data folders on disk and
 * copies the names into the globals. The globals outlive a test, so each test sets them through
 * the call it checks before it reads them. Tests that make folders work inside a Temp_Home.
 */
#include "core/globals.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(CommandLine, MasterModeNeedsTheExactWord)
{
    // The word is compared with its letter case: "master" leaves the mode off, so "client7" is not
    // taken as its argument, yet the first word is still kept in Command_Arg_1.
    Command_Line_Read({QStringLiteral("master"), QStringLiteral("client7")});
    EXPECT_FALSE(Master_Mode);
    EXPECT_TRUE(Master_Argument.isEmpty());
    EXPECT_EQ(Command_Arg_1, QStringLiteral("master"));

    Command_Line_Read({QStringLiteral("Master"), QStringLiteral("client7")});
    EXPECT_TRUE(Master_Mode);
    EXPECT_EQ(Master_Argument, QStringLiteral("client7"));

    // The call before left "client7" in Master_Argument; an empty value here shows that a call
    // without a second word resets it.
    Command_Line_Read({QStringLiteral("Master")});
    EXPECT_TRUE(Master_Mode);
    EXPECT_TRUE(Master_Argument.isEmpty());

    // An empty list is valid input and clears what earlier calls set, so the first word must not
    // be read without a check of the count.
    Command_Line_Read({});
    EXPECT_FALSE(Master_Mode);
    EXPECT_TRUE(Command_Arg_1.isEmpty());
}

TEST(ProgramName, ExecutableNameUpToItsFirstDot)
{
    // The name is what follows the last separator, cut at the first dot and not the last:
    // "Orvix.5.exe" gives "Orvix", not "Orvix.5". A backslash separates folders too, on every
    // platform. A name that begins with its dot gives an empty text, which callers have to expect.
    const std::pair<const char *, const char *> cases[] = {
        {"/opt/orvix/ORVIX 5", "ORVIX 5"},
        {"/opt/orvix/Orvix.5.exe", "Orvix"},
        {"C:\\Tools\\Acme Gas.exe", "Acme Gas"},
        {"Acme", "Acme"},
        {"/x/.hidden", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(Program_Name_Of(QString::fromLatin1(path)), QString::fromLatin1(name)) << path;
}

TEST(FolderNames, GroupFolderComesFromTheFolderAboveTheProgram)
{
    struct Case
    {
        const char *working_dir, *parent, *group, *data_dir;
    };
    // The data folder is documents, group and program name joined: "/Work/Orvix" has the parent
    // "/Work/", so the group is "Work". A slash at the end of the working folder changes nothing.
    // Directly below the root there is no group name, and that level drops out instead of leaving
    // a double slash.
    const Case cases[] = {
        {"/Work/Orvix", "/Work/", "Work", "/home/u/Documents/Work/ORVIX 5"},
        {"/Work/Orvix/", "/Work/", "Work", "/home/u/Documents/Work/ORVIX 5"},
        {"/Orvix", "/", "", "/home/u/Documents/ORVIX 5"},
        {"/opt/gas/tools/Orvix 5", "/opt/gas/tools/", "tools", "/home/u/Documents/tools/ORVIX 5"},
        {"/", "", "", "/home/u/Documents/ORVIX 5"},
    };
    for (const Case &c : cases) {
        // The rows share the same checks, so a failure has to name the working folder it came
        // from.
        SCOPED_TRACE(c.working_dir);
        const Folder_Names f = Folder_Names_Derive(QString::fromLatin1(c.working_dir), QStringLiteral("ORVIX 5"),
                                                   QStringLiteral("/home/u/Documents"));
        EXPECT_EQ(f.Program_Parent_Dir, QString::fromLatin1(c.parent));
        EXPECT_EQ(f.Program_Group_Name, QString::fromLatin1(c.group));
        EXPECT_EQ(f.Data_Dir, QString::fromLatin1(c.data_dir));
        EXPECT_EQ(f.Settings_File, f.Data_Dir + QStringLiteral("/ORVIX 5.ini"));
    }
}

TEST(FolderNames, EveryFolderOfTheProgramAndTheDataFolder)
{
    // The documents folder ends in a slash here and in none in the test above; both give single
    // slashes in the result.
    const Folder_Names f = Folder_Names_Derive(QStringLiteral("/Work/Orvix"), QStringLiteral("Orvix"),
                                               QStringLiteral("/home/u/Documents/"));
    EXPECT_EQ(f.Program_Dir, QStringLiteral("/Work/Orvix"));
    EXPECT_EQ(f.Settings_File, QStringLiteral("/home/u/Documents/Work/Orvix/Orvix.ini"));
    EXPECT_EQ(f.Config_Dir, QStringLiteral("/home/u/Documents/Work/Orvix/Config"));
    // Some names end in a slash and some do not, and code that appends a file name depends on
    // which. Oscilloscope, Print, Config_PNG, Config_F1 and Messenger carry one; Config, Help,
    // Language and Skins do not.
    EXPECT_EQ(f.Oscilloscope_Dir, QStringLiteral("/home/u/Documents/Work/Orvix/Oscilloscope/"));
    EXPECT_EQ(f.Print_Dir, QStringLiteral("/home/u/Documents/Work/Orvix/Print/"));
    EXPECT_EQ(f.Help_Dir, QStringLiteral("/Work/Orvix/Help"));
    EXPECT_EQ(f.Language_Dir, QStringLiteral("/Work/Orvix/Language"));
    EXPECT_EQ(f.Config_PNG_Dir, QStringLiteral("/Work/Orvix/Config_PNG/"));
    EXPECT_EQ(f.Config_F1_Dir, QStringLiteral("/Work/Orvix/Config_F1/"));
    EXPECT_EQ(f.Messenger_Dir, QStringLiteral("/Work/Orvix/Messanger/"));
    EXPECT_EQ(f.Skins_Dir, QStringLiteral("/Work/Orvix/Skins"));
    EXPECT_EQ(f.Dat_File_Name, QStringLiteral("Orvix.dat"));
}

TEST(FolderNames, ApplyCreatesTheDataFoldersAndSetsTheGlobals)
{
    Temp_Home home;
    const QString program = home.path() + QStringLiteral("/Work/Orvix");
    QDir().mkpath(program);
    const Folder_Names f = Folder_Names_Derive(program, QStringLiteral("Orvix"), home.documents());
    QString failed;
    // Without the folders the checks below would say nothing, so the test stops here on failure.
    ASSERT_TRUE(Folders_Apply(f, &failed));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(Data_Dir, home.documents() + QStringLiteral("/Work/Orvix"));
    EXPECT_EQ(Settings_File, Data_Dir + QStringLiteral("/Orvix.ini"));
    // Messenger_Dir lies under the program's folder, not the data folder, but is made along with
    // the others.
    for (const QString &dir : {Data_Dir, Config_Dir, Oscilloscope_Dir, Print_Dir, Messenger_Dir})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Help_Dir)); // folders the program only reads are not made
}

TEST(FolderNames, TheMessengerFolderIsItsOwnersAlone)
{
    Temp_Home home;
    const QString program = home.path() + QStringLiteral("/Work/Orvix");
    QDir().mkpath(program);
    // Gives the permission bits with the set-id and sticky bits, or -1 when stat fails, which
    // equals no expected mode.
    const auto mode = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const Folder_Names f = Folder_Names_Derive(program, QStringLiteral("Orvix"), home.documents());
    ASSERT_TRUE(Folders_Apply(f));
    EXPECT_EQ(mode(Messenger_Dir), 0700) << "made for its owner";
    // A folder an older run left open to others is closed to them.
    ASSERT_TRUE(QFile::setPermissions(Messenger_Dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                         QFile::ExeOther));
    // Makes sure the wider mode took hold; otherwise the last check would pass without
    // Folders_Apply having changed anything.
    ASSERT_EQ(mode(Messenger_Dir), 0755);
    ASSERT_TRUE(Folders_Apply(f));
    EXPECT_EQ(mode(Messenger_Dir), 0700);
}

// A link to a folder of the user's where the messenger's folder should be is no folder of the
// program's: the folder it names keeps its mode, nothing is made in it, and the link stays.
TEST(FolderNames, ALinkAsTheMessengerFolderIsLeftAsItIs)
{
    Temp_Home home;
    const QString program = home.path() + QStringLiteral("/Work/Orvix");
    const QString users = home.path() + QStringLiteral("/shared");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(users));
    // The mode is set outright so that it does not depend on the umask, and it differs from the
    // 0700 that a messenger folder gets, so a change through the link would show.
    ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const Folder_Names f = Folder_Names_Derive(program, QStringLiteral("Orvix"), home.documents());
    // Messenger_Dir ends in a slash, and a path with that slash would mean the folder behind the
    // link. cleanPath takes it off, here to create the link and below to look at the link itself.
    ASSERT_TRUE(QFile::link(users, QDir::cleanPath(f.Messenger_Dir)));
    EXPECT_TRUE(Folders_Apply(f)) << "the data folders are made; the messenger's is not reported";
    // Asked directly, the routine does answer false for the link, although Folders_Apply succeeds.
    EXPECT_FALSE(Messenger_Folder_Make(f.Messenger_Dir));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(users).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "the user's folder keeps its mode";
    EXPECT_TRUE(QFileInfo(QDir::cleanPath(f.Messenger_Dir)).isSymLink());
    EXPECT_TRUE(QDir(users).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(FolderNames, DataFolderThatCannotBeMadeIsReportedAndTheNamesAreStillSet)
{
    Temp_Home home;
    // A file where the data folder should be: the folder cannot be created.
    QFile blocker(home.documents() + QStringLiteral("/Orvix"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "/Orvix" has no group folder, so the data folder is Documents/Orvix, exactly the path the
    // file above occupies.
    const Folder_Names f = Folder_Names_Derive(QStringLiteral("/Orvix"), QStringLiteral("Orvix"), home.documents());
    QString failed;
    EXPECT_FALSE(Folders_Apply(f, &failed));
    // The data folder itself is named, not Config below it, which cannot be made either.
    EXPECT_EQ(failed, home.documents() + QStringLiteral("/Orvix"));
    // The globals hold the intended paths even after a failure, not those of an earlier call.
    EXPECT_EQ(Settings_File, home.documents() + QStringLiteral("/Orvix/Orvix.ini"));
    EXPECT_EQ(Config_Dir, home.documents() + QStringLiteral("/Orvix/Config"));
}

} // namespace
