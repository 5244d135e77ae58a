/*
 * Runs the settings store through whole program runs: load at the start, changes in memory, save
 * at shutdown, load again. The fixture gives each of its tests a temporary home, a reset Settings
 * object and fresh fakes, because the paths, the settings and the held parameter file are globals.
 * Tests write raw bytes to the file, call the real load and save, then look at the Settings
 * fields, the stored keys, the file's mode or its bytes. Files that are missing, damaged, too
 * large or not regular files are covered too, above all that they are left as they were. The table
 * of stored fields is checked against a separate list, and the colour text conversion on its own.
 */
#include "core/globals.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "core/prm_file.h"
#include "core/calibration_interface.h"
#include "core/settings.h"
#include "support/temp_home.h"
#include "support/wait_until.h"
#include "core/lng.h"
#include "core/msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Prepares the globals that loading and saving depend on and offers raw access to the settings
// file, so that a test can set its exact bytes and inspect what was written without going through
// Settings.
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both names are equal, which makes this the stock program. Tests of a private label
        // change only Program_Name afterwards.
        Program_Name = QStringLiteral("ORVIX 5");
        Stock_Program_Name = QStringLiteral("ORVIX 5");
        Program_Dir = home.path() + QStringLiteral("/Tools/ORVIX 5");
        Program_Parent_Dir = home.path() + QStringLiteral("/Tools/");
        Data_Dir = home.documents() + QStringLiteral("/ORVIX 5");
        // Only the folder is made. The settings file itself stays absent until a test or a save
        // creates it, so a first start is the default situation.
        QDir().mkpath(Data_Dir);
        Settings_File = Data_Dir + QStringLiteral("/ORVIX 5.ini");
        // Loading also looks at the command line argument for hidden words, so one left by an
        // earlier test would switch modes on.
        Command_Arg_1.clear();
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
    }
    void TearDown() override
    {
        // A test that stopped at a failed assertion may still hold the parameter file; releasing
        // it here keeps its keys out of the next test.
        PRM_Free();
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    void Write_File(const QByteArray &bytes)
    {
        // Opening with WriteOnly truncates, so each call replaces the whole content. The file is
        // flushed and closed when f goes out of scope, before the caller loads it.
        QFile f(Settings_File);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read_File()
    {
        QFile f(Settings_File);
        // A file that cannot be opened reads as empty bytes, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The stored value of a key, or a null text when the key is absent.
    QString Stored(const QString &key)
    {
        return PRM_Read_Key_Of_File(Settings_File, key).value_or(QString());
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the paths derived from
    // it hold for the whole test.
    Temp_Home home;
};

TEST_F(SettingsFile, MissingFileLeavesEveryDefaultAndReportsNotLoaded)
{
    Settings_Load();
    EXPECT_FALSE(Settings_Loaded);
    EXPECT_TRUE(Settings.Full_Screen); // a fresh installation starts maximised
    EXPECT_EQ(Settings.Position_Width, 816);
    EXPECT_EQ(Settings.Position_Height, 598);
    EXPECT_EQ(Settings.Delay_Answer, 60);
    EXPECT_EQ(Settings.Reply_Number, 5);
    EXPECT_EQ(Settings.Port_Name, QStringLiteral("COM1"));
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("ORVIX 5.cfg"));
    EXPECT_EQ(Settings.OSC_File_Name, QStringLiteral("ORVIX 5.osc"));
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("1+2+3+4"));
    // The stock build fills the maker's card and enables the interactive view.
    EXPECT_TRUE(Settings.View_Interactive);
    EXPECT_TRUE(Settings.Firm_Box_Show);
    EXPECT_EQ(Settings.Manager_Name, QStringLiteral("QV-Manager"));
    EXPECT_EQ(Manager_Dir, Program_Parent_Dir + QStringLiteral("QV-Manager/"));
    EXPECT_FALSE(QFileInfo::exists(Settings_File)); // reading never creates the file
}

TEST_F(SettingsFile, DefaultsWrittenAtShutdownReadBackEqual)
{
    Settings_Load();
    // The copy is taken after loading, not from a new object, because loading also fills in values
    // that follow from the program name.
    const Settings_Class defaults = Settings;
    ASSERT_TRUE(Settings_Save_At_Shutdown());
    ASSERT_TRUE(QFileInfo::exists(Settings_File));

    Settings = Settings_Class{};
    // A value that differs from the default must be replaced by the load; without it, a load that
    // read nothing could pass unnoticed.
    Settings.Delay_Answer = 999;
    Settings_Load();
    EXPECT_TRUE(Settings_Loaded);
    // A stored value loses its outer blanks: the default skin name " Air " reads back as "Air".
    EXPECT_EQ(Settings.Skin_Data, QStringLiteral("Air"));
    // The trimmed skin name is the one accepted difference. It is put back so that the comparison
    // of the whole object covers all the rest.
    Settings.Skin_Data = defaults.Skin_Data;
    EXPECT_TRUE(Settings == defaults);
}

TEST_F(SettingsFile, ServerCredentialsAreReadNeverWrittenAndTheFileStaysPrivate)
{
    // Lines of the form key=value without the closing braces are read as well. The colon and port
    // stay part of the address text.
    Write_File("FTP_Server_Address=10.0.0.7:2121\r\nFTP_Server_User=orvix\r\nFTP_Server_Password=pa55\r\n"
               "FTP_Log_User=logs\r\nIP_Source_1=www.example.invalid\r\nIP_Source_2=http://ip.example.invalid/\r\n");
    ASSERT_TRUE(QFile::setPermissions(Settings_File, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther));
    Settings_Load();
    EXPECT_EQ(Settings.FTP_Server_Address, QStringLiteral("10.0.0.7:2121"));
    EXPECT_EQ(Settings.FTP_Server_User, QStringLiteral("orvix"));
    EXPECT_EQ(Settings.FTP_Server_Password, QStringLiteral("pa55"));
    EXPECT_EQ(Settings.FTP_Log_User, QStringLiteral("logs"));
    EXPECT_EQ(Settings.IP_Source_1, QStringLiteral("www.example.invalid"));
    EXPECT_EQ(Settings.IP_Source_2, QStringLiteral("http://ip.example.invalid/"));
    // Empty by default: the services stay quiet.
    EXPECT_TRUE(Settings_Class{}.FTP_Server_Address.isEmpty());
    EXPECT_TRUE(Settings_Class{}.FTP_Server_Password.isEmpty());

    // The value in memory now differs from the file, so the save shows which of the two ends up on
    // disk.
    Settings.FTP_Server_Password = QStringLiteral("changed");
    ASSERT_TRUE(Settings_Save_At_Shutdown());
    const QByteArray text = Read_File();
    EXPECT_TRUE(text.contains("pa55")) << "kept as the file had it, never written from memory:\n" << text.toStdString();
    EXPECT_FALSE(text.contains("changed"));
    // The mask keeps just the group's and others' read and write bits; an empty result means none
    // of them is left.
    EXPECT_EQ(QFileInfo(Settings_File).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                        QFile::WriteOther),
              QFile::Permissions());
}

// The settings may hold the services' password: closed to others from the start of the run and at
// every write, not only at a clean close, so that a crash never leaves the file readable.
TEST_F(SettingsFile, TheFileIsItsOwnersFromTheStartAndAtEveryWrite)
{
    // The mask 07777 drops the file type and keeps the permission and special bits, so the result
    // compares directly with 0600. A failed stat gives -1, which no mode can equal.
    const auto mode = [] {
        struct stat st;
        return ::stat(QFile::encodeName(Settings_File).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const QFile::Permissions open_to_all =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    Write_File("FTP_Server_Password=pa55\r\nLanguage=English\r\n");
    ASSERT_TRUE(QFile::setPermissions(Settings_File, open_to_all));
    Settings_Load();
    EXPECT_EQ(mode(), 0600) << "at the start";

    // Pairs a label for the failure message with one way of writing the file, so that all of them
    // pass through the same check.
    struct Write
    {
        const char *name;
        std::function<bool()> write;
    };
    // The ways differ in who opens the file: a single key in one call, a full load, change and
    // save, and the open and close pair that other parts of the program use around their own keys.
    const Write writes[] = {
        {"one key", [] { return PRM_Write_Key(Settings_File, QStringLiteral("PRN_Config"), QStringLiteral("Shop")); }},
        {"the whole file", [] {
             PRM_Load_Or_New(Settings_File);
             PRM_Set_Text(QStringLiteral("GEN_Service"), QStringLiteral("x"));
             return PRM_Save(Settings_File);
         }},
        {"a part's open and close", [] { return Settings_File_Open() && Settings_File_Close(); }},
    };
    for (const Write &w : writes) {
        SCOPED_TRACE(w.name);
        // Opened by hand meanwhile: the next write closes it again.
        ASSERT_TRUE(QFile::setPermissions(Settings_File, open_to_all));
        ASSERT_TRUE(w.write());
        EXPECT_EQ(mode(), 0600);
    }
    // A file made anew during the run is its owner's from the first byte.
    ASSERT_TRUE(QFile::remove(Settings_File));
    ASSERT_TRUE(PRM_Write_Key(Settings_File, QStringLiteral("PRN_Config"), QStringLiteral("Shop")));
    EXPECT_EQ(mode(), 0600);
}

// A file that is not understood is left as it is, its mode too: also where the settings file is a
// link to another file, whose mode stays as the user set it through every write of the run.
TEST_F(SettingsFile, AFileNotUnderstoodKeepsItsMode)
{
    // The only key has 40 characters and is not one of the program's, so no setting can be read
    // from this file and it counts as not understood.
    const QByteArray content("AVeryLongKeyThatCannotBeWrittenBackAgain 1 {}\r\n");
    const QString target = home.path() + QStringLiteral("/shared settings.ini");
    // The plain file goes first. In the second round the name is freed and becomes a link to a
    // file elsewhere in the temporary home.
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        QFile::remove(Settings_File);
        const QString file = link ? target : Settings_File;
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        if (link) {
            ASSERT_TRUE(QFile::link(target, Settings_File));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        // stat is given the real file's name, so in the link round the mode comes from the target.
        const auto mode = [&file] {
            struct stat st;
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        MSG_Text.clear();
        Settings_Load();
        EXPECT_FALSE(Settings_Loaded);
        EXPECT_EQ(MSG_Text, QStringLiteral("Error_Settings_Not_Understood"));
        EXPECT_EQ(mode(), 0644) << "at the start";
        // The results are ignored here; what matters is that opening and closing around a refused
        // file changes neither its mode nor its content.
        Settings_File_Open();
        Settings_File_Close();
        EXPECT_EQ(mode(), 0644) << "after a part's open and close";
        EXPECT_FALSE(Settings_Save_At_Shutdown());
        EXPECT_EQ(mode(), 0644) << "at the close";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
        // Saving by putting a new file in place of the old would turn the link into a plain file;
        // the check excludes that.
        EXPECT_EQ(QFileInfo(Settings_File).isSymLink(), link);
    }
}

TEST_F(SettingsFile, ChangedValuesOfEveryKindSurviveARestart)
{
    // Loading without a file first fills the values that depend on the program name, so the copy
    // taken below can match a later load in every field.
    Settings_Load();
    Settings.Delay_Answer = 85;
    Settings.Reply_Number = 12;
    Settings.Port_Name = QStringLiteral("/dev/ttyUSB0");
    Settings.Full_Screen = false;
    // A window may lie partly left of the screen, so a negative position has to survive.
    Settings.Position_Left = -8;
    Settings.IND_Location = true;
    Settings.Send_Immediately = true;
    // The style is a set of bits; two of them together show that a combination is stored, not just
    // a single flag.
    Settings.Font_Style = fsBold | fsUnderline;
    Settings.Font_Color = 0x00102030;
    Settings.Font_Name = QStringLiteral("DejaVu Sans");
    Settings.Font_Charset = 204;
    Settings.OSC_Tag[3] = 7;
    Settings.CLB_Fac_Vacuum_Show = true;
    // The text holds control characters, which must neither end the line in the file nor be
    // trimmed.
    Settings.GEN_Service = QStringLiteral("line 1\x1d\x1aline 2");
    // This name has a blank inside but none around it, so it comes back unchanged, unlike the
    // default skin name.
    Settings.Skin_Data = QStringLiteral("Blue Steel");
    Settings.Word_ID = 4321;
    const Settings_Class changed = Settings;
    ASSERT_TRUE(Settings_Save_At_Shutdown());

    Settings = Settings_Class{};
    Settings_Load();
    // The whole object is compared, so a field that changed without being asked to would fail here
    // too.
    EXPECT_TRUE(Settings == changed);
    EXPECT_EQ(Settings.Font_Style, fsBold | fsUnderline);
    EXPECT_EQ(Settings.Font_Color, 0x00102030u);
    EXPECT_EQ(Settings.Port_Name, QStringLiteral("/dev/ttyUSB0"));
}

namespace {

// A value other than the field's default, of the kind the row stores.
void Change_Field(const Settings_Key_Row &row, Settings_Class &s)
{
    // The row stores its field as a variant of member pointers. The visitor is compiled once for
    // each pointer type, and the constant conditions pick the change that fits the type.
    std::visit(
        [&](auto field) {
            // A reference, so the change lands in s. Array fields are counted from 1 to row.Count
            // and slot 0 is not touched. Integers move by 7 because the result must stay within
            // the range that reading accepts: Delay_Answer goes from 60 to 67 and Reply_Number
            // from 5 to 12. XOR with a nonzero mask is sure to give another value, and font styles
            // use only style bits because they are stored as names of styles.
            auto &value = s.*field;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                value = !value;
            else if constexpr (std::is_same_v<T, std::int32_t>)
                value += 7;
            else if constexpr (std::is_same_v<T, QString>)
                value = value.trimmed() + QStringLiteral("x"); // the store keeps no blanks around a value
            else if constexpr (std::is_same_v<T, TColor>)
                value ^= row.Type == Settings_Key_Type::Font_Style ? TColor(fsBold | fsUnderline) : TColor(0x00102030);
            else if constexpr (std::is_same_v<T, Settings_Byte_Array>)
                for (int n = 1; n <= row.Count; ++n)
                    value[n] ^= 0x40;
            else
                for (int n = 1; n <= row.Count; ++n)
                    value[n] = value[n].trimmed() + QStringLiteral("x");
        },
        row.Field);
}

// Both objects are read through the same member pointer, so an array field is compared as a whole.
bool Field_Equal(const Settings_Key_Row &row, const Settings_Class &a, const Settings_Class &b)
{
    return std::visit([&](auto field) { return a.*field == b.*field; }, row.Field);
}

// Two variants are equal only when they hold the same pointer type and point to the same member,
// so the search finds exactly this field.
bool Table_Has(const Settings_Field &field)
{
    const auto rows = Settings_Table();
    return std::any_of(rows.begin(), rows.end(), [&](const Settings_Key_Row &row) { return row.Field == field; });
}

} // namespace

TEST_F(SettingsFile, EveryFieldOfTheTableChangedSurvivesWriteAndRead)
{
    Program_Name = QStringLiteral("Private"); // the private-label rows are read only under another name
    const Settings_Class defaults;
    Settings_Class changed;
    for (const Settings_Key_Row &row : Settings_Table()) {
        // The second check guards the test itself: a field that did not really change would pass
        // the comparison after reading without proving anything.
        Change_Field(row, changed);
        EXPECT_FALSE(Field_Equal(row, changed, defaults)) << row.Key;
    }

    // Every row is written directly, including those that Settings_Write leaves out, such as the
    // server password. A fault in the key or format of a read-only row therefore shows as well.
    PRM_Load_Or_New(Settings_File);
    for (const Settings_Key_Row &row : Settings_Table())
        Settings_Row_Write(row, changed);
    ASSERT_TRUE(PRM_Save(Settings_File));

    // Starting again from defaults means a changed value can come only from the file.
    Settings = Settings_Class{};
    ASSERT_TRUE(Settings_Read());
    for (const Settings_Key_Row &row : Settings_Table())
        EXPECT_TRUE(Field_Equal(row, Settings, changed)) << row.Key;
}

TEST_F(SettingsFile, SettingsWriteWritesExactlyTheRowsOfItsGroups)
{
    // Nothing is saved here. The rows go into the held parameters in memory, and the keys are
    // looked up there.
    PRM_Load_Or_New(Settings_File);
    Settings_Write();
    for (const Settings_Key_Row &row : Settings_Table()) {
        // Settings_Write writes its three groups; the others are their own writers' or nobody's.
        const bool written = row.Write == Settings_Write_Group::Before_Sounds || row.Write == Settings_Write_Group::Font
                             || row.Write == Settings_Write_Group::After_Colors;
        // In an array row the first element stands for the rest; a row with a single value has
        // Count 0 and takes index 0.
        const int n = row.Count > 0 ? 1 : 0;
        EXPECT_EQ(PRM_Get_Text(Settings_Row_Key(row, Settings, n)).has_value(), written) << row.Key;
    }
    PRM_Free();
}

TEST(SettingsTable, CoversEveryStoredField)
{
    using C = Settings_Class;
    // Every field the settings file holds for this unit, listed apart from the table.
    const Settings_Field stored[] = {
        &C::Logo_ON, &C::F1_Design, &C::F1_Design_ECU, &C::GEN_Tools_Show, &C::GEN_Tools_Pos_X,
        &C::GEN_Tools_Pos_Y, &C::Check_ID, &C::Dynamic_ID, &C::Word_ID, &C::Receive_News, &C::Receive_UpDate,
        &C::FAC_Infl_Grid, &C::Mode_Expert, &C::ACB_Load, &C::FTP_View_Dalay, &C::CMD_Automat, &C::Internet_On,
        &C::DIC_Display_On, &C::DIC_Display_T, &C::DIC_Display_L, &C::DIC_Display_W, &C::DIC_Display_H,
        &C::BLE_Search_Ports, &C::BLE_All_Ports, &C::Reply_Number, &C::IND_Location, &C::GEN_Extended,
        &C::All_Togetheer, &C::Send_Immediately, &C::Delay_Answer, &C::Delay_Offset, &C::AVR_Inject_On,
        &C::AVR_Inject_Max, &C::Colors_ON, &C::Colors_OFF, &C::Program_Names, &C::Program_Author,
        &C::Tech_Box_Show, &C::Tech_Box_Name, &C::Firm_Box_Show, &C::Firm_Box_Name, &C::Firm_Address,
        &C::Firm_Phone, &C::Firm_eMail, &C::Firm_Site, &C::View_Interactive, &C::Logo_Width, &C::Logo_Height,
        &C::Firm_Width, &C::Firm_Height, &C::NY_On, &C::NY_Width, &C::NY_Height, &C::UpDate_Cap_Color,
        &C::UpDate_Msg_Color, &C::UpDate_Pgs_Color, &C::Manager_Name, &C::Internet_Website, &C::Internet_Forum,
        &C::Internet_Blog, &C::Internet_Shop, &C::Internet_Download, &C::Internet_Mail, &C::Port_Name,
        &C::Search_Port, &C::OSC_File_Name, &C::Position_Top, &C::Position_Left, &C::Position_Width,
        &C::Position_Height, &C::Full_Screen, &C::Page_Number, &C::Show_Hint, &C::UpDate, &C::Show_New_Car,
        &C::Hint_Length, &C::Language, &C::Font_Name, &C::Font_Charset, &C::English_Menu, &C::CheckPassword,
        &C::Font_Size, &C::Font_Style, &C::Font_Color, &C::RPM_Change_Time, &C::CLB_Map_Points,
        &C::CLB_Min_Petrol, &C::CLB_Max_RPM, &C::CLB_View_Grid, &C::CLB_Diagram, &C::OSC_Measure,
        &C::OSC_Max_mls, &C::OSC_Max_RPM, &C::OSC_Max_Deg, &C::OSC_Max_Bar, &C::OSC_View_RPM, &C::OSC_View_Gas,
        &C::OSC_View_Petrol, &C::OSC_View_DegVap, &C::OSC_View_DegGas, &C::OSC_View_PressDiff,
        &C::OSC_View_PressColl, &C::OSC_View_Liamb, &C::OSC_View_Grid, &C::OSC_Step_Grid, &C::OSC_Max_Volt,
        &C::OSC_Tag, &C::ACB_SCR_Type, &C::ACB_Animate, &C::ACB_Lambda, &C::ACB_Default_CLB,
        &C::ACB_Vacuum_Ctrl, &C::ACB_Vacuum_Diff, &C::Skin_On, &C::Skin_Data, &C::RPM_MinIR, &C::RPM_MaxIR,
        &C::Dashboard_On, &C::PRN_Config, &C::GEN_Service, &C::GEN_Guarantee, &C::GEN_Service_Logo,
        &C::ICO_AutoFormat_On, &C::CLB_Fac_Comments_Show, &C::CLB_Fac_TempGas_Show, &C::CLB_Fac_PressDiff_Show,
        &C::CLB_Fac_Power_Show, &C::CLB_Fac_Vacuum_Show, &C::CLB_Fac_OBD_Power_Show,
        &C::CLB_Fac_OBD_IdleRun_Show, &C::CLB_Fac_TempVap_Show, &C::PSW_Salt,
        &C::FTP_Server_Address, &C::FTP_Server_User, &C::FTP_Server_Password, &C::FTP_Log_User, &C::IP_Source_1,
        &C::IP_Source_2,
    };
    // A member pointer has no readable form, so a failure names the position in the list.
    for (std::size_t i = 0; i < std::size(stored); ++i)
        EXPECT_TRUE(Table_Has(stored[i])) << "field " << i << " of the list";
    // With every listed field found, equal sizes and no field in two rows, the table holds exactly
    // the listed fields, provided the list has no repeats. A new stored field must therefore be
    // added in both places.
    EXPECT_EQ(Settings_Table().size(), std::size(stored));
    // No field has two rows.
    const auto rows = Settings_Table();
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(rows[i].Field == rows[j].Field) << rows[i].Key << " " << rows[j].Key;
}

TEST_F(SettingsFile, WrittenInTheParameterFileFormat)
{
    Settings_Load();
    ASSERT_TRUE(Settings_Save_At_Shutdown());
    const QByteArray bytes = Read_File();
    // Splitting at the line feed leaves the carriage return at the end of each piece, which is why
    // the expected texts end in \r.
    const QList<QByteArray> lines = bytes.split('\n');
    // Guards the checks below: with few or no lines, the loop over the lines would prove little.
    ASSERT_GT(lines.size(), 80);
    // After the settings are saved, the Language and GEN_Expert keys are written by complete cycles
    // of their own, which load the file (keys upper-cased) and write it back: only the key written
    // last keeps its spelling.
    EXPECT_EQ(lines.first(), QByteArray("LOGO_ON                      True {}\r"));
    EXPECT_TRUE(bytes.contains("\r\nDELAY_ANSWER                 60 {}\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nFONT_COLOR                   clBlack {}\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nFONT_STYLE                    {}\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nLANGUAGE                     English {}\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nGEN_Expert                    {}\r\n"));
    // The file ends with a line break, so the last piece is empty and is left out.
    for (const QByteArray &line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(line.endsWith(" {}\r")) << line.constData();
}

TEST_F(SettingsFile, UnknownKeysOfTheFileAreKept)
{
    // The two lines are padded differently; the reader takes one blank between key and value as
    // well as many.
    Write_File("My_Own_Key                   kept value {}\r\nDelay_Answer 75 {}\r\n");
    Settings_Load();
    EXPECT_EQ(Settings.Delay_Answer, 75);
    ASSERT_TRUE(Settings_Save_At_Shutdown());
    EXPECT_EQ(Stored(QStringLiteral("My_Own_Key")), QStringLiteral("kept value"));
    EXPECT_EQ(Stored(QStringLiteral("Delay_Answer")), QStringLiteral("75"));
}

TEST_F(SettingsFile, HiddenSwitchesAreNeverKeptAndGenExpertIsWrittenEmpty)
{
    Write_File("Secret_Key QX7391 {}\r\nGEN_Expert something {}\r\n");
    Settings_Load();
    EXPECT_TRUE(Settings.Service_Mode);
    EXPECT_TRUE(Settings.Fault_Trace);
    ASSERT_TRUE(Settings_Save_At_Shutdown());
    // Saving clears the switches in memory too, not just in the file.
    EXPECT_FALSE(Settings.Service_Mode);
    EXPECT_FALSE(Settings.Fault_Trace);
    EXPECT_EQ(Stored(QStringLiteral("GEN_Expert")), QString(""));
    // A null text means the key is absent, so the switches leave no trace under their own names.
    EXPECT_TRUE(Stored(QStringLiteral("Service_Mode")).isNull());
    EXPECT_TRUE(Stored(QStringLiteral("Fault_Trace")).isNull());
}

TEST_F(SettingsFile, HiddenWordsOfTheFileAndTheCommandLine)
{
    // One start of the program: the word in the file, the word on the command line, and the two
    // switches expected from them.
    struct Case
    {
        const char *secret_key;
        const char *argument;
        bool service, trace;
    };
    // The first word sets both switches, the other two only the trace, and it makes no difference
    // whether a word comes from the file or from the command line.
    const Case cases[] = {
        {"QX7391", "", true, true},
        {"DS8542_Ixg", "", false, true},
        {"JY1523_Coiq", "", false, true},
        {"qx7391", "", false, false}, // another letter case sets nothing
        {"ds8542_ixg", "", false, false},
        {"", "QX7391", true, true},
        {"", "DS8542_Ixg", false, true},
        {"", "JY1523_Coiq", false, true},
        {"", "Qx7391", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.secret_key) + "/" + c.argument);
        // With an empty word the key is still there but has no value, which must set nothing.
        Write_File(QByteArray("Secret_Key ") + c.secret_key + " {}\r\n");
        Command_Arg_1 = QString::fromLatin1(c.argument);
        // The switches live in Settings, so without this reset one case would pass its result on
        // to the next.
        Settings = Settings_Class{};
        Settings_Load();
        EXPECT_EQ(Settings.Service_Mode, c.service);
        EXPECT_EQ(Settings.Fault_Trace, c.trace);
    }
}

TEST_F(SettingsFile, HiddenWordOnTheCommandLineCountsWithoutASettingsFile)
{
    // No file exists in this test, so the word must be looked at even when there is nothing to
    // load.
    Command_Arg_1 = QStringLiteral("QX7391");
    Settings_Load();
    EXPECT_FALSE(Settings_Loaded);
    EXPECT_TRUE(Settings.Service_Mode);
}

TEST_F(SettingsFile, PrivateLabelKeysCountOnlyUnderAnotherProgramName)
{
    // The same file is loaded twice, first under the stock name and then under another, so any
    // difference comes from the name alone.
    Write_File("Program_Name_3 My KA {}\r\nFirm_Box_Show False {}\r\nFirm_Box_Name Acme Gas {}\r\n"
               "UpDate_Pgs_Color clBlue {}\r\nUpDate_Cap_Color $00123456 {}\r\nInternet_Shop {}\r\n"
               "Manager_Name Acme-Manager {}\r\n");
    Settings_Load();
    EXPECT_EQ(Settings.Program_Names[3], QStringLiteral("QV - KA"));
    EXPECT_TRUE(Settings.Firm_Box_Show); // the stock maker card
    EXPECT_EQ(Settings.UpDate_Pgs_Color, clRed);

    // Stock_Program_Name stays as it was; the two names now differ, and the private-label keys
    // begin to count.
    Program_Name = QStringLiteral("Acme");
    Settings = Settings_Class{};
    Settings_Load();
    EXPECT_EQ(Settings.Program_Names[3], QStringLiteral("My KA"));
    // A name the file does not mention keeps its built-in text beside the one that was replaced.
    EXPECT_EQ(Settings.Program_Names[4], QStringLiteral("QVflux 4"));
    EXPECT_FALSE(Settings.Firm_Box_Show);
    EXPECT_EQ(Settings.Firm_Box_Name, QStringLiteral("Acme Gas"));
    EXPECT_EQ(Settings.UpDate_Pgs_Color, clBlue);
    EXPECT_EQ(Settings.UpDate_Cap_Color, 0x00123456u);
    EXPECT_FALSE(Settings.View_Interactive); // no stock card for a private label
    EXPECT_TRUE(Settings.Internet_Shop.isEmpty());
    EXPECT_EQ(Manager_Dir, Program_Parent_Dir + QStringLiteral("Acme-Manager/"));
    // The file names follow the program name without any key for them.
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("Acme.cfg"));
}

TEST_F(SettingsFile, ValuesOfTheWrongTypeKeepTheirDefaults)
{
    // Each line breaks its type in its own way: a word or a fraction for an integer, an unknown
    // colour name, no value at all. The line with $10 is valid, because a dollar sign introduces
    // hexadecimal.
    Write_File("Delay_Answer sixty {}\r\nFull_Screen yes {}\r\nReply_Number 7.5 {}\r\nShow_Hint FALSE {}\r\n"
               "Word_ID $10 {}\r\nFont_Color notacolour {}\r\nPage_Number {}\r\n");
    Settings_Load();
    EXPECT_EQ(Settings.Delay_Answer, 60);
    EXPECT_TRUE(Settings.Full_Screen);
    EXPECT_EQ(Settings.Reply_Number, 5);
    EXPECT_FALSE(Settings.Show_Hint); // any letter case
    EXPECT_EQ(Settings.Word_ID, 16);
    EXPECT_EQ(Settings.Font_Color, clBlack);
    EXPECT_EQ(Settings.Page_Number, 0);
}

TEST_F(SettingsFile, HintLengthBelowOneReadsAsThirty)
{
    Write_File("Hint_Length 0 {}\r\n");
    Settings_Load();
    EXPECT_EQ(Settings.Hint_Length, 30);
}

TEST_F(SettingsFile, AutoCalibrationStepTimesAreStoredInSeconds)
{
    // The pause and settling times are given in seconds and kept in milliseconds, 2 becoming 2000.
    // The comparison value of step 6 is taken as it stands. The script's key ends in 4 yet fills
    // the single ACB_Script.
    Write_File("ACB_Pause_Step_3 2 {}\r\nACB_Stabil_Step_1 5 {}\r\nACB_Compar_Step_6 17 {}\r\nACB_Script_4 12+34 {}\r\n"
               "ACB_Lambda False {}\r\n");
    Settings_Load();
    EXPECT_EQ(Settings.ACB_Steps[3].Pause, 2000);
    EXPECT_EQ(Settings.ACB_Steps[1].Stabil, 5000);
    EXPECT_EQ(Settings.ACB_Steps[6].Compar, 17);
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("12+34"));
    EXPECT_EQ(ACB_Column_Count, 12);
}

TEST_F(SettingsFile, CylinderGroupsFollowTheCylinderCount)
{
    // Up to five cylinders are listed one by one. Six and eight are paired with the one half the
    // count further on: 1 with 4 for six, 1 with 5 for eight. A count without a rule, such as 7,
    // leaves the script alone.
    const std::pair<int, const char *> cases[] = {{2, "1+2"}, {3, "1+2+3"}, {4, "1+2+3+4"}, {5, "1+2+3+4+5"},
                                                  {6, "14+25+36"}, {8, "15+26+37+48"}, {7, "unchanged"}};
    for (const auto &[cylinders, script] : cases) {
        // The marker is set again in every round; otherwise the result of the previous count could
        // pass for an untouched script.
        Settings.ACB_Script = QStringLiteral("unchanged");
        Settings.ACB_Cylinders = cylinders;
        Settings_Cylinder_Groups();
        EXPECT_EQ(Settings.ACB_Script, QString::fromLatin1(script)) << cylinders;
    }
}

TEST_F(SettingsFile, OscilloscopeScaleOutsideItsControlReturnsToDefault)
{
    Write_File("OSC_Max_RPM 99999 {}\r\nOSC_Max_Bar 150 {}\r\n");
    // The limits come from the scale controls, which the fake stands for: 1 to 10000 for the
    // engine speed and 1 to 300 for the others. 99999 is outside and falls back to 8000, while 150
    // is inside and stays.
    ON_CALL(Fake_Diagnostics().Diagnostics_Settings, OSC_Scale_Range).WillByDefault([](const QString &name, int &min, int &max) {
        min = 1;
        max = name == QLatin1String("UpDown_OSC_Scale_Left_RPM") ? 10000 : 300;
        return true;
    });
    Settings_Load();
    EXPECT_EQ(Settings.OSC_Max_RPM, 8000);
    EXPECT_EQ(Settings.OSC_Max_Bar, 150);
}

TEST_F(SettingsFile, LanguageSelectsItsOwnFont)
{
    // The font keys are built from the language name: _N for the font and _C for its character
    // set. The English font key is there to show that another language's font is not used.
    Write_File("Language Deutsch {}\r\nDeutsch_N DejaVu Serif {}\r\nDeutsch_C 238 {}\r\nEnglish_N Other {}\r\n");
    Settings_Load();
    EXPECT_EQ(Settings.Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(Settings.Font_Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Settings.Font_Charset, 238);

    // The same language without font keys falls back to the default font and character set, not to
    // those of the previous load.
    Write_File("Language Deutsch {}\r\n");
    Settings = Settings_Class{};
    Settings_Load();
    EXPECT_EQ(Settings.Font_Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(Settings.Font_Charset, 1);
}

// A file with a setting in it is read for what it holds and written at shutdown; one from which not a
// single setting can be read (another encoding, garbage) is no settings file of this program: one
// message, the defaults, and the file left exactly as it was.
TEST_F(SettingsFile, DamagedFilesStartWithDefaultsAndOnlyThoseWithASettingAreWritten)
{
    // A fixed pattern keeps failures repeatable. As 37 is odd, each run of 256 steps produces
    // every byte value once, zeros and line breaks included.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 37 + 11) & 0xFF));
    // The length is passed explicitly. The two bytes are the UTF-16 byte order mark, and a zero
    // byte follows each character below, so no key matches although the text looks right in an
    // editor.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("Delay_Answer                 45 {}\r\nPort_Name                    COM3 {}\r\n")) {
        utf16.append(c);
        utf16.append('\0');
    }
    // Understood is the expected answer of every step: loading, saving at shutdown, and closing
    // after another part's write.
    struct Case
    {
        const char *Name;
        QByteArray Content;
        bool Understood;
    };
    // An empty file counts as understood and may be written. A single readable line is enough to
    // accept a file, even with garbage before it; a key cut short is not a setting.
    const Case cases[] = {
        {"empty", QByteArray(), true},
        {"cut short, no line end", QByteArray("Delay_Answer 7"), true},
        {"garbage around a readable line", binary + "\r\nDelay_Answer 45 {}\r\n", true},
        {"cut inside a key", QByteArray("Delay_Ans"), false},
        {"binary garbage", binary, false},
        {"saved as UTF-16", utf16, false},
        {"only a key the program has not got", QByteArray("AVeryLongKeyThatCannotBeWrittenBackAgain 1 {}\r\n"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Write_File(c.Content);
        Settings = Settings_Class{};
        MSG_Kind = MSG_Kinds::None;
        MSG_Text.clear();
        Settings_Load();
        EXPECT_EQ(Settings_Loaded, c.Understood);
        EXPECT_TRUE(Settings.Full_Screen);
        EXPECT_EQ(Settings.Port_Name, QStringLiteral("COM1"));
        EXPECT_EQ(MSG_Text, c.Understood ? QString() : QStringLiteral("Error_Settings_Not_Understood"));
        // 9 differs from the default 5, so finding it after the reload below proves that the save
        // reached the disk.
        Settings.Reply_Number = 9;
        EXPECT_EQ(Settings_Save_At_Shutdown(), c.Understood) << PRM_Error.toStdString();
        // Another part writing a key of its own during the run fares the same.
        Settings_File_Open();
        EXPECT_EQ(Settings_File_Close(), c.Understood);
        if (!c.Understood) {
            // The bytes must be the same after both a save and an open and close were tried.
            EXPECT_EQ(Read_File(), c.Content);
            continue;
        }
        Settings = Settings_Class{};
        Settings_Load();
        EXPECT_EQ(Settings.Reply_Number, 9);
        // Only the case with garbage around the line carries this value; it must have been read
        // and then written out again.
        if (c.Content.contains("Delay_Answer 45")) {
            EXPECT_EQ(Settings.Delay_Answer, 45);
        }
    }
    // The message is passed on as a key, so an English text for it has to exist.
    EXPECT_FALSE(LNG_English(QStringLiteral("Error_Settings_Not_Understood")).isEmpty());

    // Put right by the user, the file is read and written again in the same run.
    Write_File("Delay_Answer 45 {}\r\n");
    // The refusal is not final: a later load that succeeds allows writing again.
    Settings_Load();
    EXPECT_TRUE(Settings_Loaded);
    EXPECT_TRUE(Settings_Save_At_Shutdown());
}

// Lines the writer could not form itself (a key of 29 characters or more, a line that starts with
// "=") stay in the file as they stood when the settings are written.
TEST_F(SettingsFile, LinesTheWriterCannotFormAreKeptAsTheyStood)
{
    // This key has 29 characters, the shortest length the writer cannot form.
    const QByteArray long_line = "A_Key_Of_Thirty_Characters_Xy 12 {}";
    const QByteArray equals_line = "=orphan value";
    Write_File("Delay_Answer 45 {}\r\n" + long_line + "\r\n" + equals_line + "\r\n");
    Settings_Load();
    // The Delay_Answer line makes the file count as understood; without it the save would be
    // refused and the test would prove nothing.
    ASSERT_TRUE(Settings_Loaded);
    ASSERT_TRUE(Settings_Save_At_Shutdown()) << PRM_Error.toStdString();
    const QByteArray written = Read_File();
    // On failure only the first 200 bytes are shown, to keep the message short.
    EXPECT_TRUE(written.contains(long_line + "\r\n")) << written.left(200).constData();
    EXPECT_TRUE(written.contains(equals_line + "\r\n"));
    EXPECT_EQ(Stored(QStringLiteral("Delay_Answer")), QStringLiteral("45"));
}

TEST_F(SettingsFile, UnwritableFileReportsFailureAndLeavesWhatIsThere)
{
    // A folder where the settings file should be: it cannot be read nor replaced.
    QDir().mkpath(Settings_File + QStringLiteral("/inside"));
    Settings_Load();
    EXPECT_FALSE(Settings_Loaded);
    // There is now something new to save, yet the result must be a plain failure, with the folder
    // and its content still in place.
    Settings.Delay_Answer = 80;
    EXPECT_FALSE(Settings_Save_At_Shutdown());
    EXPECT_TRUE(QFileInfo(Settings_File + QStringLiteral("/inside")).isDir());
}

TEST_F(SettingsFile, SingleKeysAreReadStraightFromTheFile)
{
    // No file exists yet, so the value handed in as the default comes back.
    EXPECT_EQ(Settings_Read_Integer(QStringLiteral("OBD_Data_Percent"), 16), 16);
    EXPECT_TRUE(Settings_Read_Boolean(QStringLiteral("GEN_Extended"), true));
    Write_File("OBD_Data_Percent 40 {}\r\nGEN_Extended false {}\r\nIND_Location maybe {}\r\n");
    EXPECT_EQ(Settings_Read_Integer(QStringLiteral("OBD_Data_Percent"), 16), 40);
    EXPECT_FALSE(Settings_Read_Boolean(QStringLiteral("GEN_Extended"), true));
    // The text is neither true nor false, so the default applies just as it does for a missing
    // key.
    EXPECT_TRUE(Settings_Read_Boolean(QStringLiteral("IND_Location"), true));
    // These reads leave no parameter file held, so they do not get in the way of a part that opens
    // it later.
    EXPECT_FALSE(PRM_Held);
}

TEST_F(SettingsFile, FileOpenAndCloseWriteOtherPartsKeysAndTheLanguage)
{
    Settings.Language = QStringLiteral("Lietuviu");
    // False says there was no file to read. An empty set of parameters is held all the same, so
    // keys can be added and the close creates the file.
    EXPECT_FALSE(Settings_File_Open());
    EXPECT_TRUE(Settings_Loaded);
    PRM_Set_Text(QStringLiteral("Sound_Volume"), QStringLiteral("3"));
    ASSERT_TRUE(Settings_File_Close());
    EXPECT_EQ(Stored(QStringLiteral("Sound_Volume")), QStringLiteral("3"));
    EXPECT_EQ(Stored(QStringLiteral("Language")), QStringLiteral("Lietuviu"));
    // The file exists now, so opening it succeeds. PRM_Free then lets it go without writing.
    EXPECT_TRUE(Settings_File_Open());
    PRM_Free();
}

TEST_F(SettingsFile, OtherPartsAreCalledInOrderWhileTheFileIsHeld)
{
    QStringList calls;
    auto record = [&calls](const char *name) {
        return [&calls, name] { calls << QString::fromLatin1(name) + (PRM_Held ? "+" : "-"); };
    };
    ON_CALL(Fake_Diagnostics().Diagnostics_Settings, OSC_Channel_Map_Default).WillByDefault(record("OSC_Channel_Map_Default"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Settings, OBD_Page_Reset).WillByDefault(record("OBD_Page_Reset"));
    ON_CALL(Window_Fakes().Window_Settings, Sound_Defaults).WillByDefault(record("Sound_Defaults"));
    ON_CALL(Fake_Calibration().Calibration_Settings, ADJ_Settings_Load).WillByDefault(record("ADJ_Settings_Load"));
    ON_CALL(Window_Fakes().Window_Settings, Sound_Load).WillByDefault(record("Sound_Load"));
    ON_CALL(Window_Fakes().Window_Settings, Color_Load).WillByDefault(record("Color_Load"));
    ON_CALL(Window_Fakes().Window_Settings, ERR_Range_Load).WillByDefault(record("ERR_Range_Load"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Settings, OBD_Settings_Load).WillByDefault(record("OBD_Settings_Load"));
    ON_CALL(Window_Fakes().Window_Settings_Apply, Main_Window_Apply).WillByDefault(record("Main_Window_Apply"));
    ON_CALL(Window_Fakes().Window_Settings_Apply, Menus_Setup).WillByDefault(record("Menus_Setup"));
    ON_CALL(Window_Fakes().Window_Settings, Sound_Save).WillByDefault(record("Sound_Save"));
    ON_CALL(Window_Fakes().Window_Settings, Color_Save).WillByDefault(record("Color_Save"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Settings, OBD_Settings_Save).WillByDefault(record("OBD_Settings_Save"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Settings, OSC_Settings_Save).WillByDefault(record("OSC_Settings_Save"));
    ON_CALL(Fake_Calibration().Calibration_Settings, ACB_Settings_Save).WillByDefault(record("ACB_Settings_Save"));
    ON_CALL(Fake_Calibration().Calibration_Settings, ADJ_Settings_Save).WillByDefault(record("ADJ_Settings_Save"));
    Write_File("Delay_Answer 75 {}\r\n");
    Settings_Load();
    Settings_Save_At_Shutdown();
    // Defaults are set before the file is opened, so that the stored values can replace them. The
    // loaders run while it is held, since they read their own keys from it. The window and menus
    // are set up after it is released, when all values are known. At shutdown every part adds its
    // keys while the file is held.
    EXPECT_EQ(calls.join(QLatin1Char(' ')),
              QStringLiteral("OSC_Channel_Map_Default- OBD_Page_Reset- Sound_Defaults- ADJ_Settings_Load+ Sound_Load+ "
                             "Color_Load+ ERR_Range_Load+ OBD_Settings_Load+ Main_Window_Apply- Menus_Setup- "
                             "Sound_Save+ Color_Save+ OBD_Settings_Save+ OSC_Settings_Save+ ACB_Settings_Save+ "
                             "ADJ_Settings_Save+"));
}

TEST_F(SettingsFile, HiddenTestValueOfTheCarFileKeyArmsTheTimer)
{
    int armed = 0;
    ON_CALL(Window_Fakes().Window_Settings_Apply, Settings_EB_Armed).WillByDefault([&armed] { ++armed; });
    // One below the value that counts: only an exact match may call the hook, and then once for
    // the load.
    Write_File("CFG_File_EB 804216 {}\r\n");
    Settings_Load();
    EXPECT_EQ(armed, 0);
    Write_File("CFG_File_EB 804217 {}\r\n");
    Settings_Load();
    EXPECT_EQ(armed, 1);
}

TEST(ColorText, StandardNamesAndHexadecimalBothWays)
{
    // Values with a name are written by name, system colours with the high byte set included; the
    // others become a dollar sign and eight hexadecimal digits. Each text must also lead back to
    // the same value.
    const std::pair<TColor, const char *> cases[] = {
        {clBlack, "clBlack"},       {clRed, "clRed"},         {clWhite, "clWhite"},
        {0xFF00000F, "clBtnFace"},  {0xFF000018, "clInfoBk"}, {0x00102030, "$00102030"},
        {0x00ABCDEF, "$00ABCDEF"},  {0x1FFFFFFF, "clNone"},
    };
    for (const auto &[value, text] : cases) {
        EXPECT_EQ(Color_To_Text(value), QString::fromLatin1(text));
        // A start value that is not in the table, so a conversion that wrote nothing would be
        // noticed.
        TColor back = 1;
        EXPECT_TRUE(Text_To_Color(QString::fromLatin1(text), back)) << text;
        EXPECT_EQ(back, value) << text;
    }
    // Reading accepts more than writing produces: names in any letter case, decimal numbers and
    // the 0x form.
    TColor c = 7;
    EXPECT_TRUE(Text_To_Color(QStringLiteral("clred"), c));
    EXPECT_EQ(c, clRed);
    EXPECT_TRUE(Text_To_Color(QStringLiteral("255"), c));
    EXPECT_EQ(c, 255u);
    EXPECT_TRUE(Text_To_Color(QStringLiteral("0x0000FF00"), c));
    EXPECT_EQ(c, clLime);
    // A failed conversion leaves the target alone. The last text has nine hexadecimal digits and
    // does not fit into 32 bits.
    c = 7;
    EXPECT_FALSE(Text_To_Color(QStringLiteral("clPink"), c));
    EXPECT_FALSE(Text_To_Color(QStringLiteral(""), c));
    EXPECT_FALSE(Text_To_Color(QStringLiteral("$1FFFFFFFF"), c));
    EXPECT_EQ(c, 7u);
}

} // namespace

// Values outside the range the program can work with read as the default; those at the ends of
// the range are kept.
TEST_F(SettingsFile, IntegersOutsideTheirRangeReadAsTheDefault)
{
    // Ties a key in the file to its field and to the lowest and highest value accepted, both
    // included.
    struct Bound
    {
        const char *key;
        std::int32_t Settings_Class::*field;
        std::int32_t min, max;
    };
    const Bound bounds[] = {
        {"Delay_Answer", &Settings_Class::Delay_Answer, 1, 1000},
        {"Reply_Number", &Settings_Class::Reply_Number, 2, 50},
        {"AVR_Inject_Max", &Settings_Class::AVR_Inject_Max, 1, 100},
        {"Word_ID", &Settings_Class::Word_ID, 1, 65535},
        {"Position_Top", &Settings_Class::Position_Top, -32000, 32000},
        {"Position_Left", &Settings_Class::Position_Left, -32000, 32000},
        {"Position_Width", &Settings_Class::Position_Width, 0, 32000},
        {"Position_Height", &Settings_Class::Position_Height, 0, 32000},
    };
    const Settings_Class defaults;
    for (const Bound &b : bounds) {
        SCOPED_TRACE(b.key);
        // Tries both ends, one step beyond each, and the extremes of a 32-bit integer. -5 is valid
        // for the positions but not for the sizes or counts. The lowest integer is written as a
        // difference because its positive form does not fit into an int.
        const qint64 values[] = {qint64(b.min) - 1, b.min, b.max, qint64(b.max) + 1, -5, 2147483647, -2147483647 - 1};
        for (const qint64 value : values) {
            Write_File(QByteArray(b.key) + " " + QByteArray::number(value) + " {}\r\n");
            // A value accepted in the previous round must not be left over where the default is
            // expected.
            Settings = Settings_Class{};
            Settings_Load();
            const bool inside = b.min <= value && value <= b.max;
            EXPECT_EQ(Settings.*b.field, inside ? std::int32_t(value) : defaults.*b.field) << value;
        }
    }
}

// A settings file far beyond any real size is not read, says so once, and is never written over.
TEST_F(SettingsFile, HugeFileIsRefusedWithAMessageAndKept)
{
    // The first line is a valid setting, so size alone can be the reason for refusing the file.
    // The loop stops with the first line that passes the limit.
    QByteArray huge = "Delay_Answer 45 {}\r\n";
    while (huge.size() <= PRM_File_Max_Bytes)
        huge += "Filler_Key                    some text {}\r\n";
    Write_File(huge);
    MSG_Kind = MSG_Kinds::None;
    MSG_Text.clear();
    Settings_Load();
    EXPECT_FALSE(Settings_Loaded);
    EXPECT_EQ(Settings.Delay_Answer, 60);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_EQ(MSG_Text, QStringLiteral("Error_File_Too_Large"));
    EXPECT_FALSE(LNG_English(MSG_Text).isEmpty());

    // The refusal holds for all ways of writing, not just for the load: save, open and close fail,
    // and the bytes stay the same.
    EXPECT_FALSE(Settings_Save_At_Shutdown());
    EXPECT_FALSE(Settings_File_Open());
    EXPECT_FALSE(Settings_File_Close());
    EXPECT_EQ(Read_File(), huge);
}

// A named pipe where the settings file should be: the start-up neither waits on it nor replaces it.
TEST_F(SettingsFile, NamedPipeAsTheFileIsNeitherWaitedOnNorReplaced)
{
    // Opening a pipe for reading normally waits until someone opens it for writing, so a plain
    // open at the start of the program would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Settings_File).constData(), 0600), 0);
    // Shared between the two threads, hence atomic. The read runs in a thread of its own so that a
    // hang becomes a failed check instead of stopping the whole test run.
    std::atomic<bool> done{false};
    std::thread start([&] {
        Settings_Read();
        done = true;
    });
    const bool returned = Wait_Until([&] { return done.load(); }, Event_Timeout, "the settings to be read");
    if (!returned) {   // released by a writer that closes at once
        // Opening the writing end lets a waiting reader go on. O_NONBLOCK makes this call fail at
        // once if there is no reader, so the clean-up cannot hang itself.
        const int fd = ::open(QFile::encodeName(Settings_File).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    // The thread uses local variables by reference and must be joined before they go away. The
    // result is checked only afterwards, when the thread has ended.
    start.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(Settings_Loaded);
    EXPECT_FALSE(Settings_Save_At_Shutdown());
    // The name must still belong to the pipe; a save that replaced it would have left a regular
    // file.
    EXPECT_FALSE(QFileInfo(Settings_File).isFile());
}

TEST_F(SettingsFile, LanguageKeyWithoutValueKeepsTheDefaultLanguageAndItsFontKeys)
{
    // The key is followed by blanks only, which would give an empty language name if it were taken
    // as it stands.
    Write_File("Language                    \r\nDelay_Answer 85 {}\r\n");
    // The second start reads what the first one wrote, so a bad language or font key from the
    // first save would show up here.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Settings = Settings_Class{};
        Settings_Load();
        EXPECT_EQ(Settings.Language, QStringLiteral("English"));
        EXPECT_EQ(Settings.Delay_Answer, 85);
        ASSERT_TRUE(Settings_Save_At_Shutdown());
        // The font keys carry the language's name, never an empty one.
        EXPECT_TRUE(Stored(QStringLiteral("_N")).isNull());
        EXPECT_FALSE(Stored(QStringLiteral("English_N")).isNull());
    }
}
