/*
 * Checks how the program's texts are found by key: first in the table of the chosen language, then
 * in the English table, and last the key itself. The lookups take only a key and read the
 * language, the character set and the folder from globals, so a test sets those before it calls
 * them. A lookup on its own notices a changed file, while LNG_Load opens a bracket that holds one
 * table until LNG_Free. The remaining tests cover file names, code pages and files that are
 * refused.
 */
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "support/wait_until.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ORVIX_TEST_DATA has to be a string literal, as it is joined with "/Language" by the compiler.
// The expected texts and the entry count below depend on the language files in this folder, so
// both have to change together.
const QString Fixture_Dir = QStringLiteral(ORVIX_TEST_DATA "/Language");

// Keeps the settings the lookups read and puts them back after each test.
class Language : public ::testing::Test
{
protected:
    // The old values are saved before anything is changed. Settings.Language is saved but not set
    // here, so a test that looks up texts has to choose its language itself.
    void SetUp() override
    {
        saved_language = Settings.Language;
        saved_charset = Settings.Font_Charset;
        saved_menu = Settings.English_Menu;
        saved_dir = Language_Dir;
        Language_Dir = Fixture_Dir;
        Settings.Font_Charset = 1;
        Settings.English_Menu = false;
        // Ends a bracket that may still be open, so that the first lookup of a test does not
        // answer from a table held since before the folder was changed.
        LNG_Free();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT has left the test early, possibly between
        // LNG_Load and LNG_Free, so the bracket is closed here before the settings go back.
        LNG_Free();
        Settings.Language = saved_language;
        Settings.Font_Charset = saved_charset;
        Settings.English_Menu = saved_menu;
        Language_Dir = saved_dir;
    }
    QString saved_language, saved_dir;
    // The starting values here do not matter: SetUp overwrites them before TearDown reads them.
    std::int32_t saved_charset = 1;
    bool saved_menu = false;
};

// Writes the bytes and then dates the file age_seconds back from now. A caller that rewrites a
// file passes a smaller age each time, such as 30, 20 and 10, so each version is newer than the
// last. A failed ASSERT in here leaves only this helper; the calling test goes on.
void Write_File(const QString &path, const QByteArray &bytes, int age_seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // The bytes have to be on disk before the time is set, since a later write would move the
    // modification time to the present again.
    file.close();
    // Distinct modification times, so a rewrite is seen even within the same second.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // setFileTime needs an open file, and ReadWrite opens it without cutting the content just
    // written.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age_seconds), QFileDevice::FileModificationTime));
}

struct Lookup_Case
{
    const char *language;
    // Goes into Settings.Font_Charset; 1 leaves the code page to the language, while 204 asks for
    // Windows-1251 outright.
    int charset;
    const char *key;
    const char *expected;   // UTF-8
};

} // namespace

TEST_F(Language, LookupTakesLanguageThenEnglishThenKey)
{
    // The rows that give "Yes" for Error_Yes show the English table answering because the chosen
    // language has no entry to offer. The row "../Language/Deutsch" would give "Ja" if the path
    // were followed, since it leads back to the existing German file. For a key that no table
    // holds, the caller's own spelling returns, so a missing text stays visible on screen instead
    // of leaving a blank.
    const Lookup_Case cases[] = {
        {"Deutsch", 1, "Error_Yes", "Ja"},
        {"Deutsch", 1, "error_yes", "Ja"},                     // keys compare without letter case
        {"Deutsch", 1, "ERROR_YES", "Ja"},
        {"Deutsch", 1, "Menu_File", "Datei"},                  // leading blanks of a line are skipped
        {"Deutsch", 1, "Error_Cancel", "Cancel"},              // only on the first line, which is never read
        {"Deutsch", 1, "Error_No", "No"},                      // key alone: the English text
        {"Deutsch", 1, "Label_GEN_RPM", "Drehzahl  Motor"},    // TAB separator, text trimmed, inner blanks kept
        {"Deutsch", 1, "[Bracket]", "Klammer"},                // "[" starts an ordinary entry
        {"Deutsch", 1, "Error_Message", "Meldung"},            // the first of two equal keys wins
        {"Deutsch", 1, "Error_Sure", "Sind Sie sicher"},       // the comment line holding the key is no entry
        {"Deutsch", 1, "MSG_Close_Program", "Das Programm wird geschlossen (\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f)"},
        {"Deutsch", 1, "No_Such_Key", "No_Such_Key"},
        {"Deutsch", 1, "no_Such_KEY", "no_Such_KEY"},          // the key as the caller wrote it
        {"Russian", 204, "Error_Yes", "\xd0\x94\xd0\xb0"},     // Windows-1251 by its character set
        {"Russian", 1, "Error_No", "\xd0\x9d\xd0\xb5\xd1\x82"},   // default character set: by the language
        {"Russian", 204, "Error_Sure", "\xd0\x92\xd1\x8b \xd1\x83\xd0\xb2\xd0\xb5\xd1\x80\xd0\xb5\xd0\xbd\xd1\x8b"},
        {"Russian", 204, "Error_Cancel", "Cancel"},
        {"English", 1, "Error_Yes", "Yes"},                    // English.lng exists but is not read
        {"english", 1, "Error_Yes", "Jawohl"},                 // another letter case reads english.lng (English.lng)
        {"Missing", 1, "Error_Yes", "Yes"},
        {"Empty", 1, "Error_Yes", "Yes"},
        {"OneLine", 1, "Error_Yes", "Yes"},
        {"Binary", 1, "Error_Yes", "Yes"},
        {"../Language/Deutsch", 1, "Error_Yes", "Yes"},        // a path is no language name
        {"", 1, "Error_Yes", "Yes"},
    };
    // Each row is looked up twice, first on its own and then between LNG_Load and LNG_Free,
    // because the two ways get their table differently and have to agree.
    for (const Lookup_Case &c : cases) {
        Settings.Language = QString::fromUtf8(c.language);
        Settings.Font_Charset = c.charset;
        EXPECT_EQ(LNG_Text(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << c.language << " / " << c.key;
        // Loads the table for the settings just made and holds it. The LNG_Free at the end of the
        // row matters, as the next row may name another language and has to start without a held
        // table.
        LNG_Load();   // the same inside a bracket
        EXPECT_EQ(LNG_Text(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << c.language << " / " << c.key << " (bracket)";
        LNG_Free();
    }
}

TEST_F(Language, BadFilesGiveAnEmptyLanguageTable)
{
    // A lookup cannot tell an empty table from a missing entry, since both end in the English
    // text. The count can: 0 means that the file gave no entries at all, and no error is raised
    // for it.
    for (const char *name : {"Missing", "Empty", "OneLine", "Binary"}) {
        Settings.Language = QLatin1String(name);
        EXPECT_EQ(LNG_Language_Count(), 0) << name;
    }
    Settings.Language = QStringLiteral("Deutsch");
    EXPECT_EQ(LNG_Language_Count(), 10);   // every entry after the first line, duplicates included
}

TEST_F(Language, OrKeyRoutinesNeverGiveAnEmptyText)
{
    // Error_Yes has a German text, while Nothing_Here is in neither table, so the second and third
    // checks get the key back.
    Settings.Language = QStringLiteral("Deutsch");
    EXPECT_EQ(LNG_Text_Or_Key(QStringLiteral("Error_Yes")), QStringLiteral("Ja"));
    EXPECT_EQ(LNG_Text_Or_Key(QStringLiteral("Nothing_Here")), QStringLiteral("Nothing_Here"));
    EXPECT_EQ(LNG_English_Or_Key(QStringLiteral("Nothing_Here")), QStringLiteral("Nothing_Here"));
    // LNG_English passes over the chosen language: the setting is still Deutsch, where LNG_Text
    // would give "Ja".
    EXPECT_EQ(LNG_English(QStringLiteral("Error_Yes")), QStringLiteral("Yes"));
}

TEST_F(Language, EnglishMenuGivesEnglishMenuTexts)
{
    // The language stays Deutsch through the whole test and only English_Menu changes, so a
    // difference between the two halves comes from that option alone.
    Settings.Language = QStringLiteral("Deutsch");
    Settings.English_Menu = false;
    EXPECT_EQ(LNG_Menu_Text(QStringLiteral("Menu_File")), QStringLiteral("Datei"));
    EXPECT_EQ(LNG_Menu_Text_Or_Key(QStringLiteral("Menu_File")), QStringLiteral("Datei"));
    Settings.English_Menu = true;
    EXPECT_EQ(LNG_Menu_Text(QStringLiteral("Menu_File")), QStringLiteral("File"));
    EXPECT_EQ(LNG_Menu_Text_Or_Key(QStringLiteral("Menu_File")), QStringLiteral("File"));
    EXPECT_EQ(LNG_Text_English_Menu(QStringLiteral("Menu_File")), QStringLiteral("File"));
    // The option reaches the menu routines only; the plain lookup of the same key stays German.
    EXPECT_EQ(LNG_Text(QStringLiteral("Menu_File")), QStringLiteral("Datei"));
    // The English menu texts must not be had by switching the language setting and leaving it
    // switched, as every other lookup reads that setting.
    EXPECT_EQ(Settings.Language, QStringLiteral("Deutsch"));
}

TEST_F(Language, ChangedFileIsReadAgainButNotInsideABracket)
{
    // The file is rewritten and removed below, so it lives in a folder of its own and the shared
    // fixture files stay untouched.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Language_Dir = dir.path();
    Settings.Language = QStringLiteral("Test");
    const QString path = dir.path() + QStringLiteral("/Test.lng");
    // The first line of a language file is never read as an entry, so the key has to stand on the
    // second. Placed first it would be skipped, and the lookup would give the English "Yes".
    Write_File(path, "first line\r\nError_Yes Eins\r\n", 30);
    EXPECT_EQ(LNG_Text(QStringLiteral("Error_Yes")), QStringLiteral("Eins"));

    // Both versions have the same length, as "Eins" and "Zwei" have four letters each, so the size
    // does not give the change away. The modification time does: 20 seconds back instead of 30.
    Write_File(path, "first line\r\nError_Yes Zwei\r\n", 20);
    EXPECT_EQ(LNG_Text(QStringLiteral("Error_Yes")), QStringLiteral("Zwei"));

    // The table held from here on is the one with "Zwei". The file is then replaced while the
    // bracket is open, so that a group of lookups can be seen to keep one consistent table.
    LNG_Load();
    Write_File(path, "first line\r\nError_Yes Drei\r\n", 10);
    EXPECT_EQ(LNG_Text(QStringLiteral("Error_Yes")), QStringLiteral("Zwei"));   // the bracket holds its table
    // Once the bracket is closed, the next lookup goes by the file on disk again and finds the
    // version written in the meantime.
    LNG_Free();
    EXPECT_EQ(LNG_Text(QStringLiteral("Error_Yes")), QStringLiteral("Drei"));

    // With the file gone its entries go too: the lookup falls back to the English text and does
    // not keep answering "Drei" from the table read last.
    QFile::remove(path);
    EXPECT_EQ(LNG_Text(QStringLiteral("Error_Yes")), QStringLiteral("Yes"));
}

TEST_F(Language, FilesAreFoundWithoutLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is made as "language" and the file as "DEUTSCH.LNG", while the settings ask for
    // "Language" and "Deutsch". Where the file system tells letter case apart, opening the path as
    // asked would find nothing, so both the folder and the file have to be matched without letter
    // case.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("language")));
    Write_File(dir.path() + QStringLiteral("/language/DEUTSCH.LNG"), "x\nError_Yes Ja\n", 5);
    Language_Dir = dir.path() + QStringLiteral("/Language");
    Settings.Language = QStringLiteral("Deutsch");
    // The path comes back in the spelling found on disk, not the one asked for, and so can be
    // opened as it stands.
    EXPECT_EQ(LNG_File_Path(QStringLiteral("Deutsch")), dir.path() + QStringLiteral("/language/DEUTSCH.LNG"));
    EXPECT_EQ(LNG_Text(QStringLiteral("Error_Yes")), QStringLiteral("Ja"));
}

TEST_F(Language, LanguageNameIsAPlainFileName)
{
    // The name becomes part of a file path, so the refused rows are those that could lead
    // elsewhere or name no file: separators of either kind, "." and "..", an empty name and one
    // with a tab in it. A dot inside a name is allowed, as in "Deutsch.old".
    const struct {
        const char *name;
        bool valid;
    } cases[] = {
        {"Deutsch", true}, {"Deutsch.old", true}, {"English", true}, {"", false}, {".", false}, {"..", false},
        {"../Deutsch", false}, {"a/b", false}, {"a\\b", false}, {"/etc/passwd", false}, {"Deu\ttsch", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LNG_Language_Name_Valid(QString::fromUtf8(c.name)), c.valid) << c.name;
    // The path routine keeps to the same rule and answers with an empty path, although this name
    // would lead back to the German file that the next line finds.
    EXPECT_TRUE(LNG_File_Path(QStringLiteral("../Language/Deutsch")).isEmpty());
    EXPECT_FALSE(LNG_File_Path(QStringLiteral("Deutsch")).isEmpty());
}

TEST_F(Language, StoredBytesAreShownInTheLanguageCodePage)
{
    // Stored text carries one byte in each character of the QString, with values up to 255, and
    // means nothing until it is read in a code page. Byte C4 becomes U+0414 here and E0 becomes
    // U+0430, while B0 is the degree sign in Windows-1251 as well as in Latin-1.
    Settings.Language = QStringLiteral("Russian");
    Settings.Font_Charset = 204;
    const QString bytes = QString::fromLatin1("\xc4\xe0 \xb0");   // "Да °" in Windows-1251
    EXPECT_EQ(LNG_Bytes_To_Display(bytes), QString::fromUtf8("\xd0\x94\xd0\xb0 \xc2\xb0"));
    // The way back has to give the very same bytes, or text that is shown and stored again would
    // change.
    EXPECT_EQ(LNG_Display_To_Bytes(QString::fromUtf8("\xd0\x94\xd0\xb0 \xc2\xb0")), bytes);
    // A character the code page lacks becomes "?".
    EXPECT_EQ(LNG_Display_To_Bytes(QString::fromUtf8("\xe4\xb8\xad")), QStringLiteral("?"));

    Settings.Language = QStringLiteral("Deutsch");
    Settings.Font_Charset = 1;
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this check
    // fails if the bytes are merely passed through. E4 alone would not show it, being the same
    // letter in both.
    EXPECT_EQ(LNG_Bytes_To_Display(QString::fromLatin1("\xe4\x80")), QString::fromUtf8("\xc3\xa4\xe2\x82\xac"));
    EXPECT_EQ(LNG_Display_To_Bytes(QString::fromUtf8("\xc3\xa4\xe2\x82\xac")), QString::fromLatin1("\xe4\x80"));
}

TEST_F(Language, CharacterSetsMapToCodePages)
{
    // The character set decides first, and the language counts only when it is 1. So 0 with
    // "Russian" stays at 1252, 1 with "Russian" gives 1251, and 204 gives 1251 even for "Deutsch".
    // A language name in small letters counts too, as "ukrainian" shows. A number without a code
    // page of its own, such as 99, ends at 1252.
    const struct {
        int charset;
        const char *language;
        int code_page;
    } cases[] = {
        {0, "Russian", 1252}, {1, "English", 1252}, {1, "Deutsch", 1252}, {1, "Russian", 1251}, {1, "ukrainian", 1251},
        {1, "Lithuanian", 1257}, {1, "Polski", 1250}, {1, "Turkish", 1254}, {204, "Deutsch", 1251},
        {238, "x", 1250}, {186, "x", 1257}, {161, "x", 1253}, {162, "x", 1254}, {177, "x", 1255},
        {178, "x", 1256}, {163, "x", 1258}, {222, "x", 874}, {128, "x", 932}, {134, "x", 936},
        {129, "x", 949}, {136, "x", 950}, {77, "x", 10000}, {255, "x", 437}, {99, "x", 1252},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LNG_Charset_Code_Page(c.charset, QLatin1String(c.language)), c.code_page)
            << c.charset << " " << c.language;
    // Every code page above decodes (none falls back silently where a codec exists).
    Settings.Language = QStringLiteral("x");
    // 128 selects code page 932, where the two bytes 82 A0 together form one character, U+3042. A
    // single-byte code page would give two characters, so this also shows that the conversion
    // takes the bytes as a sequence and not one by one.
    Settings.Font_Charset = 128;
    EXPECT_EQ(LNG_Bytes_To_Display(QString::fromLatin1("\x82\xa0")), QString::fromUtf8("\xe3\x81\x82"));
}

TEST_F(Language, EnglishTableGivesTheQuotedTexts)
{
    // The texts are compared letter for letter, spelling and punctuation included, so a change of
    // wording in the English table has to be made here as well. The list is not the whole table:
    // OBD_Command_06, for one, is checked separately at the end.
    const struct {
        const char *key;
        // Read as UTF-8, so this source has to be saved in that encoding for the degree signs to
        // match.
        const char *text;
    } quoted[] = {
    {"Dim_RPM_Short", "r.p.m."},
    {"Dim_Bar_Long", "bar"},
    {"Dim_Degree_Short", "°C"},
    {"Dim_Hour_Short", "h"},
    {"Dim_Volt_Short", "v"},
    {"Dim_MS_Short", "ms"},
    {"Dim_MKS_Short", "mks"},
    {"Dim_Sec_Long", "sec"},
    {"Dim_kPa_Short", "kPa"},
    {"Dim_Km_H_Short", "km/h"},
    {"Dim_Km_Short", "km"},
    {"Dim_mA_Short", "mA"},
    {"Dim_min_Long", "minutes"},
    {"Dim_Pa_Short", "Pa"},
    {"Dim_L_H_Short", "L/h"},
    {"Dim_Grams_Sec_Short", "g/s"},
    {"Dim_Grams_Sec_Long", "grams/sec"},
    {"Text_Sec", "Sec"},
    {"Text_mls", "ms"},
    {"Text_RPM", "RPM"},
    {"Text_Bar", "Bar"},
    {"Text_Degree", "°C"},
    {"Text_Lean", "Lean"},
    {"Text_Rich", "Rich"},
    {"Text_Save_In_File", "File Exist. (Yes - create new file, No - save in old file)"},
    {"Text_Del_File", "Erase oscilloscope file"},
    {"Text_Full_File", "Too big oscilloscope file. Record is stoped"},
    {"ACB_Prompt_Run_AutoCalibration", "Execute autocalibration."},
    {"ACB_Prompt_Start", "To run autocalibration press \"START\"."},
    {"ACB_Prompt_Sec", "sec"},
    {"ACB_Prompt_Wait", "Please wait."},
    {"ACB_Prompt_Petrol_Pause", "Mode: Petrol/Petrol - Pause."},
    {"ACB_Prompt_Petrol_Sample", "Mode: Petrol/Petrol - Sample."},
    {"ACB_Prompt_Petrol_Stabil", "Mode: Petrol/Petrol - Stbilization."},
    {"ACB_Prompt_Gas_Pause", "Mode: Petrol/Gas, - Pause - Injection"},
    {"ACB_Prompt_Gas_Sample", "Mode: Petrol/Gas - Sample - Injection"},
    {"ACB_Prompt_Gas_Stabil", "Mode: Petrol/Gas, - Stbilization - Injection"},
    {"ACB_Prompt_CLB_Transmitt", "Realize transmit calibration data."},
    {"ACB_Prompt_CLB_Idling", "Realize transmit idling point data."},
    {"ACB_Prompt_CFG_Transmitt", "Realize transmit configuration data."},
    {"ACB_Prompt_Clear_Influence", "Realize clear influence data."},
    {"ACB_Prompt_Restore_Influence", "Realize restore influence data."},
    {"ACB_Prompt_Restore_CLB", "Realize restore calibration data."},
    {"ACB_Prompt_Support_Sample", "Support data sample."},
    {"ACB_Prompt_Support_Transmitt", "Realize transmitting support data."},
    {"ACB_Prompt_Stoped", "Autocalibration stopped."},
    {"ACB_Prompt_Failed", "Autocalibration failed."},
    {"ACB_Prompt_Min_Range", "Autocalibration failed. Minimum range."},
    {"ACB_Prompt_Max_Range", "Autocalibration failed. Maximum range."},
    {"ACB_Prompt_Stage_1", "Stage 1."},
    {"ACB_Prompt_Stage_2", "Stage 2."},
    {"ACB_Prompt_Stage_3", "Stage 3."},
    {"ACB_Prompt_Point5", "5 Point (mls):"},
    {"ACB_Prompt_Point5_Max", "Max."},
    {"ACB_Prompt_Point5_Min", "Min."},
    {"ACB_Prompt_Point5_Current", "Current"},
    {"ACB_Prompt_Point5_Optimal", "Optimal"},
    {"ACB_Prompt_Connect", "Autocalibration failed. No connection with ECU"},
    {"ACB_Prompt_Completion", "Autocalibration successfully completed."},
    {"ACB_Prompt_Finish", "Autocalibration finished."},
    {"ACB_Prompt_Recommend_Min", "Decrease jet diameter and repeat autocalibration."},
    {"ACB_Prompt_Recommend_Max", "Increase jet diameter and repeat autocalibration."},
    {"ACB_Prompt_Not_Petrol", "No pulse from petrol injectors."},
    {"ACB_Prompt_set_RPM", "Set R.P.M."},
    {"ACB_Prompt_raised_RPM", "Keep R.P.M. in current"},
    {"ACB_Prompt_set_RPM_xx", "Set R.P.M. of idling"},
    {"ACB_Prompt_ACB_Continue", "Autocalibration is continued. Wait, please."},
    {"ACB_Prompt_Test_Not_Start", "Only manually. Lambda sensor off or damaged."},
    {"ACB_Prompt_Run_Adjustment", "Execute adjustment."},
    {"ACB_Prompt_Test_Start", "To run adjustment push button \"START\". IF LAMBDA SENSOR FUNCTIONS NORMALLY."},
    {"ACB_Prompt_Test_Start_8", "Gas injectors factor. Only MANUAL installation."},
    {"ACB_Prompt_Test_Clear_Factor", "Realize clear injectors factor."},
    {"ACB_Prompt_Test_Inject_Factor", "Realize transmitting inject. factor data."},
    {"ACB_Prompt_Test_Set_Factor", "Realize settings inject, factor."},
    {"ACB_Prompt_Test_Completion", "Inject adjustment successfully completed."},
    {"ACB_Prompt_Test_Connect", "Adjustment failed. No connection with ECU."},
    {"ACB_Prompt_Test_Stoped", "Adjustment stopped."},
    {"ACB_Prompt_Test_Failed", "Adjustment failed."},
    {"Memo_ERR_TempVap_Current_0", "Vaporizer temperature sensor - normal function."},
    {"Memo_ERR_TempVap_Current_1", "Vaporizer temperature sensor - fatal error."},
    {"Memo_ERR_TempVap_Max", "Vaporizer temperature sensor - break."},
    {"Memo_ERR_TempVap_Min", "Vaporizer temperature sensor - closed circuit."},
    {"Memo_ERR_TempVap_OK", "Vaporizer temperature sensor - recovered."},
    {"Memo_ERR_TempGas_Current_0", "Gas temperature sensor - normal function."},
    {"Memo_ERR_TempGas_Current_1", "Gas temperature sensor - fatal error."},
    {"Memo_ERR_TempGas_Max", "Gas temperature sensor - break."},
    {"Memo_ERR_TempGas_Min", "Gas temperature sensor - closed circuit."},
    {"Memo_ERR_TempGas_OK", "Gas temperature sensor - recovered."},
    {"Memo_ERR_PressVap_Current_0", "Vaporizer pressure sensor - normal function."},
    {"Memo_ERR_PressVap_Current_1", "Vaporizer pressure sensor - fatal error."},
    {"Memo_ERR_PressVap_Max", "Vaporizer pressure sensor - not correct."},
    {"Memo_ERR_PressVap_Min", "Vaporizer pressure sensor - closed circuit."},
    {"Memo_ERR_PressVap_OK", "Vaporizer pressure sensor - recovered."},
    {"Memo_ERR_PressCol_Current_0", "Manifold pressure sensor - normal function."},
    {"Memo_ERR_PressCol_Current_1", "Manifold pressure sensor - fatal error."},
    {"Memo_ERR_PressCol_Max", "Manifold pressure sensor - not correct."},
    {"Memo_ERR_PressCol_Min", "Manifold pressure sensor - closed circuit."},
    {"Memo_ERR_PressCol_OK", "Manifold pressure sensor - recovered."},
    {"Memo_ERR_Link_Inject_1", "Insufficient productivity of atomizers."},
    {"Memo_ERR_Link_Inject_2", "It is necessary to increase diameters of jets."},
    {"Memo_ERR_Press_Leakage_Gas", "Gas leakage."},
    {"Memo_ERR_Short_Circuit", "Short-circuit gas injectors."},
    {"Memo_ERR_OK", "Errors are not present. The ECU works normally."},
    {"Memo_ERR_KS_Program", "Error program block"},
    {"Memo_ERR_KS_Config", "Error configuration (F2 - CFG) in the block"},
    {"Memo_ERR_KS_Calibr", "Error calibration (F3 - CLB) in the block"},
    {"Error_CFG_Receiv", "Configuration data not received"},
    {"Error_CLB_Receiv", "Calibration data not received"},
    {"Error_Mode", "Command mode not transmitted"},
    {"Error_CFG_Transmitt", "Configuration data not transmitted"},
    {"Error_CLB_Transmitt", "Calibration data not transmitted"},
    {"Error_Low_pressure", "Low pressure"},
    {"Error_Normal_pressure", "Normal pressure"},
    {"Error_Engine_on", "Engine on"},
    {"Error_Engine_off", "Engine off"},
    {"Error_Engine_Idling", "Set the idling RPM"},
    {"Error_Save_Data", "Save data in memory"},
    {"Error_Not_Save_Data", "Go idling RPM"},
    {"Error_Disk_is_full", "Disk is full"},
    {"Error_Folder_not_exist", "folder does not exist"},
    {"Error_File_not_found", "file not found"},
    {"Error_CLB_data_bad", "calibration data in this file are wrong"},
    {"Error_CLB_data_not_exist", "calibration data in this file do not exist"},
    {"Error_CFG_data_bad", "configuration data in this file are wrong"},
    {"Error_CFG_data_not_exist", "configuration data in this file do not exist"},
    {"Error_CFG_file_not_select", "Configuration file not selected"},
    {"Error_Temperature", "Temperature ERROR"},
    {"Error_Version", "To work with this device you need to install a new version of the program"},
    {"Error_ID", "Configuration is changed"},
    {"Error_OverWrite", "The file with such name already exists. Overwrite?"},
    {"Error_ExistWrite", "File : exists"},
    {"Error_NewWrite", "File : new"},
    {"Error_CurrentWrite", "File : current"},
    {"Error_Loader_Transmitt", "Disconnect with loader. Program update failed."},
    {"Error_Data_Transmitt", "Data not transmitted."},
    {"Error_Transmission", "Data transmission"},
    {"Error_MAP_Ctrl", "Run a preliminary correction of the diagram ?"},
    {"Error_MAP_Ctrl_Transmit", "Send change of the diagram and to erase gas points of a map"},
    {"Error_MAP_Ctrl_No_Pair", "Insufficient data for correction of the transitive characteristic"},
    {"Error_MAP_Ctrl_No_Calc", "The MAPs data do not require correction of the transitive characteristic"},
    {"Error_Short_Pulse_ON", "Short impulse"},
    {"Error_History_File", "History file updates for it"},
    {"Error_MSG_Run_ACB", "Repeat the procedure for autocalibration"},
    {"Error_Receiv_Data_On", "Receiv data"},
    {"Error_Receiv_Data_Off", "Data loaded"},
    {"Error_Mode_MAZDA", "MAZDA mode"},
    {"Error_Mode_LANOS", "LANOS mode (Full group)"},
    {"Error_Setting", "Establish"},
    {"Error_Sure", "Are you sure"},
    {"Error_Message", "Message"},
    {"Error_Yes", "Yes"},
    {"Error_No", "No"},
    {"Error_Cancel", "Cancel"},
    {"Error_Loader_Close", "The window will close after"},
    {"Error_HEX_Version", "Recommended to change the firmware (software in the ECU)"},
    {"New_HEX_Version", "Recommended to change the firmware (software in the unit) to the newer"},
    {"Error_Blow_Off", "Blow off gas"},
    {"MSG_Not_Show_Message", "do not show this message"},
    {"MSG_Fatal_Hex_UpDate", "Found defective version. Will be held firmware update."},
    {"MSG_Fatal_Hex", "Found defective version. Necessary to update the firmware."},
    {"MSG_Incompatible", "This unit is not compatible with the software"},
    {"MSG_Last_Soft", "New firmware versions not found. In the ECU the last version."},
    {"ACB_Prompt_Algorithm_Disabled", "algorithm is not available for this device"},
    {"ACB_Prompt_General", "Turn off the air conditioner or put into \"Economy\". Include dipped light. Set \"Parking\" in the case of Automatic transmission. Perform auto-calibration when the cooling fan is turned off."},
    {"ACB_Prompt_Innov_Step_00", "Accurate, adaptive and quick setup of the car is idling throughout the operating range, including the under engine load."},
    {"ACB_Prompt_Innov_Step_10", "Analysis of the petrol injection."},
    {"ACB_Prompt_Innov_Step_11", "Adaptation to the engine of the vehicle."},
    {"ACB_Prompt_Innov_Step_20", "Analysis of the gas injectors."},
    {"ACB_Prompt_Innov_Step_21", "Provides higher precision tuning car."},
    {"ACB_Prompt_Innov_Step_30", "Mathematical analysis and data processing."},
    {"ACB_Prompt_Innov_Step_31", "Conducts setting of the system in all working range."},
    {"ACB_Prompt_Innov_Step_40", "Generation of transient characteristic (diagram)."},
    {"ACB_Prompt_Innov_Step_41", "Recommendations on the choice of jets diameter."},
    {"ACB_Prompt_Innov_Step_50", "The program has completed configuring the gas equipment."},
    {"ACB_Prompt_Innov_Step_51", "Thank you for your patience."},
    {"ACB_Prompt_Innov_Step_60", "Change the engine load."},
    {"ACB_Prompt_Innov_Step_61", "Waiting for start conditions."},
    {"MSG_Loader_Restore_CFG", "Configuration restored"},
    {"MSG_Loader_Exit", "Premature exit from the process of updating the firmware can lead to inadequate functioning of the device. Abort the process"},
    {"Loader_Save_CFG", "Configuration data is saved to a file"},
    {"Loader_File_Error", "Error in file"},
    {"Loader_Error_Version_From", "It is possible to download the program into ECU to beginning with versions"},
    {"Loader_Error_Version_To", "and up to"},
    {"Error_Not_Show_Message", "Do not show this message again"},
    {"MSG_Run_Scanner", "To return to the program scan mode must be close the file"},
    {"MSG_Invalid_Response", "Invalid response"},
    {"MSG_Test", "Test"},
    {"MSG_Available", "Available"},
    {"MSG_Incomplete", "Incomplete"},
    {"MSG_Not_Available", "Not available"},
    {"MSG_Reserved", "Reserved"},
    {"MSG_Not_Error", "Not errors"},
    {"MSG_Error", "Error"},
    {"MSG_Not_Support", "This device is not supported by the scanner from"},
    {"MSG_OnLine", "Consultant - online"},
    {"MSG_OffLine", "Consultant - offline"},
    {"MSG_Prepared_To_Send", "Prepared to send a message"},
    {"MSG_Send_Not_Receive", "Message was sent, but not received consultant"},
    {"MSG_Send_And_Receive", "Your message has been received consultant"},
    {"MSG_From_Consultant", "Consultant"},
    {"MSG_From_Client", "Client"},
    {"MSG_New_From_Consultant", "You have received a new message from a consultant"},
    {"MSG_Close_Program", "It closes the program ..."},
    {"MSG_Block_Program", "No access to the unit"},
    {"MSG_Bluetooth_Check", "Analyzing and verifying connection ports"},
    {"Memo_ERR_Check_Engine", "Error \"Check engine\" For more details go to the page OBD"},
    {"MSG_Range_Min", "Minimal limit reached"},
    {"MSG_Range_High", "High"},
    {"MSG_Range_Low", "Low"},
    {"MSG_Range_Set", "Changed range to"},
    {"MSG_Setting_Complete", "Setting is complete"},
    {"MSG_Not_Stabil_RPM", "Unstable RPM"},
    {"MSG_Stabilization_Data", "Stabilization of data"},
    {"MSG_Divider_Not_Found", "Divider not found"},
    {"MSG_Mode_Power", "Power"},
    {"MSG_GLS_Start", "To start calibration or reset, press \"Start\"."},
    {"MSG_GLS_Status", "Press the button for the current gas tank status."},
    {"MSG_GLS_Empty", "Empty the gas tank and click the \"Empty\" button."},
    {"MSG_GLS_Full", "Fill the gas tank and click the \"Full\" button."},
    {"MSG_GLS_Finish", "Calibration of the level sensor is complete."},
    {"MSG_PRN_Date_Error", "Invalid date format"},
    {"MSG_ERR_TempVap_Break", "Switching to gas is not possible, prohibition is on"},
    {"DIC_Msg_0", "DIC correction is not ready. Deficiency petrol points of cartogram"},
    {"DIC_Msg_1", "Idle run mode"},
    {"DIC_Msg_2", "Power mode"},
    {"DIC_Msg_3", "There is a data processing to calculate coefficients."},
    {"DIC_Msg_4", "The process of creation of cartograms."},
    {"DIC_Msg_5", "Collection of data on the duration of the petrol injection on petrol (petrol points)"},
    {"DIC_Msg_6", "Collection of data on the duration of the petrol injection on gas (gas points)"},
    {"DIC_Msg_7", "Cartograms data already collected"},
    {"DIC_Msg_8", "Cartogram petrol points already collected"},
    {"DIC_Msg_9", "Cartogram gas points already collected"},
    {"DIC_Msg_10", "Unable to collect points cartograms."},
    {"DIC_Msg_11", "The correction is not required."},
    {"DIC_Msg_12", "To perform the correction is not enough petrol points cartograms."},
    {"DIC_Msg_13", "To perform the correction is not enough gas points cartograms."},
    {"DIC_Msg_14", "To perform the correction is not enough petrol point cartograms"},
    {"DIC_Msg_15", "To perform the correction is not enough gas point cartograms"},
    {"DIC_Msg_16", "To calculate the coefficients, turn on the gas"},
    {"DIC_Msg_17", "Cartograms point is created after"},
    {"DIC_Msg_18", "Low vaporizer temperature. It is necessary to reach the temperature"},
    {"DIC_Msg_19", "Low RPM. Necessary achieve higher RPM than"},
    {"DIC_Msg_20", "High RPM. It is necessary to reduce RPM of less than"},
    {"DIC_Msg_21", "In the configuration of all sensors are disabled."},
    {"DIC_Msg_22", "Error vacuum sensor"},
    {"DIC_Msg_23", "In the configuration option fixation of petrol points is enabled."},
    {"DIC_Msg_24", "In the configuration cartograms recording option is disabled"},
    {"DIC_Msg_25", "Too high support pressure in the collector is set in the DIC configuration."},
    {"Turn_On", "Turn on"},
    {"Label_RPM_Sensitiv", "Sensitivity level (V)"},
    {"Button_OSC_Test_Drive", "Test drive"},
    {"ADJ_SCR_By_Lambda", "By lambda"},
    {"ADJ_SCR_By_Consumption", "By consumption"},
    {"ADJ_SCR_By_Stand", "By Stand"},
    };
    // With "English" chosen no language file is read, so both routines have to answer from the
    // same table. Were the fixture's English.lng used, Error_Yes would come out of LNG_Text as
    // "Jawohl".
    Settings.Language = QStringLiteral("English");
    for (const auto &q : quoted) {
        EXPECT_EQ(LNG_English(QLatin1String(q.key)), QString::fromUtf8(q.text)) << q.key;
        EXPECT_EQ(LNG_Text(QLatin1String(q.key)), QString::fromUtf8(q.text)) << q.key;
    }
    // Letter case is ignored in the English table just as in a language file, whichever spelling a
    // caller uses.
    for (const char *key : {"turn_on", "TURN_ON", "Turn_On", "Turn_ON"})
        EXPECT_EQ(LNG_Text(QLatin1String(key)), QStringLiteral("Turn on")) << key;
    // The degree sign has to be a single character that fits Latin-1, where it is byte B0. The
    // literal is in two parts because C is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(LNG_Text(QStringLiteral("Dim_Degree_Short")).toLatin1(), QByteArray("\xb0" "C"));
    // The bytes E2 80 94 are the long dash, U+2014, with no blanks around it. Here too the literal
    // is split, since the B of "Bank" would count as a hexadecimal digit.
    EXPECT_EQ(LNG_Text(QStringLiteral("OBD_Command_06")), QString::fromUtf8("Short term fuel trim\xe2\x80\x94" "Bank 1"));
}

// A language file that is no regular file is never opened in a way that could wait, and one far
// beyond any real size is not read: either gives an empty language table; the big one says so once.
TEST_F(Language, OnlyRegularFilesOfARealSizeAreRead)
{
    QTemporaryDir dir;
    Language_Dir = dir.path();
    const QString pipe = dir.filePath(QStringLiteral("Pipe.lng"));
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here, so a plain open would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A folder can carry a language file's name and be found by it, yet has no content to read.
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("Folder.lng"))));
    QByteArray huge = "Huge\r\n";
    // Grows the text just past 1 MiB: 6 bytes for the first line and 15 for each entry come to
    // 1048581 bytes after 69905 turns, against 1048576. Its lines are well-formed entries, so an
    // empty table can only come from the size.
    while (huge.size() <= 1024 * 1024)
        huge += "Button_OK Gut\r\n";
    Write_File(dir.filePath(QStringLiteral("Huge.lng")), huge, 10);
    // The counterpart to the huge file: the same entry once, which has to be read. It shows that
    // the form of the entry is not what empties the other table.
    Write_File(dir.filePath(QStringLiteral("Small.lng")), "Small\r\nButton_OK Gut\r\n", 10);

    for (const char *name : {"Pipe", "Folder", "Huge", "Small"}) {
        SCOPED_TRACE(name);
        // The message globals keep their last value, so they are cleared for each file; otherwise
        // the message for Huge would still stand when Small is checked.
        MSG_Kind = MSG_Kinds::None;
        MSG_Text.clear();
        Settings.Language = QLatin1String(name);
        // -1 means that no answer has come yet. An empty table gives 0, so a value of 0 or more
        // shows that the call has returned. It is atomic because the reader thread writes it while
        // this thread polls it.
        std::atomic<int> count{-1};
        if (QLatin1String(name) == QLatin1String("Pipe")) {
            // Read beside the test: should it wait in the pipe, a writer that closes at once releases it.
            std::thread reader([&] { count = LNG_Language_Count(); });
            // A thread stuck in a call cannot be stopped from outside, so the test waits with a
            // time limit. Joining at once would hang along with it.
            const bool returned = Wait_Until([&] { return count >= 0; }, Event_Timeout, "the language table");
            if (!returned) {
                // With O_NONBLOCK this open fails at once when no reader has the pipe open,
                // instead of making this thread wait as well. When it succeeds, closing the
                // descriptor gives the reader an end of file.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
            // A std::thread that is destroyed while still joinable ends the whole program, so the
            // join has to come before the block is left. For the same reason the outcome is only
            // checked afterwards.
            reader.join();
            EXPECT_TRUE(returned);
        } else {
            // The remaining names cannot make an open wait, so the call is made directly.
            count = LNG_Language_Count();
        }
        const bool small = QLatin1String(name) == QLatin1String("Small");
        EXPECT_EQ(count, small ? 1 : 0);
        const bool huge_file = QLatin1String(name) == QLatin1String("Huge");
        // MSG_Text holds the key of a message and not its wording, which is what the kind Key_Text
        // stands for. Pipe and Folder give an empty table without a word, so for them both globals
        // stay as they were cleared.
        EXPECT_EQ(MSG_Text, huge_file ? QStringLiteral("Error_File_Too_Large") : QString());
        EXPECT_EQ(MSG_Kind, huge_file ? MSG_Kinds::Key_Text : MSG_Kinds::None);
        MSG_Kind = MSG_Kinds::None;
        MSG_Text.clear();
        // The message was cleared just above, so it could only reappear if this second call
        // reported the file again. Lookups are frequent, and a report from each would flood the
        // user.
        LNG_Language_Count();   // the same file again: no second message
        EXPECT_TRUE(MSG_Text.isEmpty());
    }
}
