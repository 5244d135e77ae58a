/*
 * Checks the functions that carry viewer state through INI text: planning window steps, decoding
 * data frames, gas buttons and gauges, building the client caption, and writing the files in the
 * viewer directory. The reading tests turn literal text or set values into an Ini_File and compare
 * the result with fixed expectations, mostly as tables of named rows. The writing tests share a
 * fixture that points the global Program_Dir at a temporary directory; they call a writer, load
 * Data.ini again from disk and look at Data.ok beside it.
 */
#include "service/viewer_windows.h"

#include "core/globals.h"
#include "service/master_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using Op = Viewer_Window_Op;
// Handed to the planner as the page on which CFG counts. The rows spell it out as Page=1, so
// changing this constant alone would break them.
constexpr int Cfg_Page = 1;

Ini_File Ini(const char *text)
{
    return Ini_File::Parse(QByteArray(text));
}

// Turns steps into text so that a failed comparison prints something readable; an empty list gives
// an empty string. The names are indexed by the numeric value of Op, so they must follow the
// enum's order, and a new operation needs a name here or the lookup runs past the array.
std::string Steps_Text(const QList<Viewer_Window_Step> &steps)
{
    static const char *const names[] = {"INT", "Page", "GEN", "CFG", "EXT", "ADJ"};
    std::string s;
    for (const Viewer_Window_Step &step : steps)
        s += std::string(names[int(step.Op)]) + "=" + std::to_string(step.Value) + " ";
    return s;
}

// Each row pairs the peer's INI text with the local state and lists the steps that bring the local
// windows into line. Settings that already agree, are missing or are out of range give no step.
TEST(ViewerWindowsPlan, StepsFromThePeersWindowState)
{
    Viewer_Windows_State plain; // page 0, interactive view off
    Viewer_Windows_State on_cfg;
    on_cfg.Page = Cfg_Page;
    on_cfg.CFG = 3;
    Viewer_Windows_State interactive;
    interactive.INT = true;
    interactive.Page = 2;
    // Copied after INT was set, so the interactive view stays on here; only the panel and the page
    // differ.
    Viewer_Windows_State interactive_gen = interactive;
    interactive_gen.GEN = true;
    interactive_gen.Page = 0;
    struct Row
    {
        const char *name;
        const char *ini;
        Viewer_Windows_State local;
        QList<Viewer_Window_Step> steps;
    };
    // The order of steps is part of the expectation. With INT on and page 2 locally, a peer
    // sending INT=0 and Page=4 gives Interactive 0 first, then Select_Page 4. In the interactive
    // view GEN=1 leads to page 0 even though the peer says Page=2, while GEN=0 with Page=0 gives
    // Show_GEN 0 and no page step.
    const Row rows[] = {
        {"no Windows section", "[Data]\n21=00\n", plain, {}},
        {"same state", "[Windows]\nPage=0\nCFG=0\nADJ=0\nINT=0\nGEN=0\nEXT=0\n", plain, {}},
        {"another page", "[Windows]\nPage=3\n", plain, {{Op::Select_Page, 3}}},
        {"page missing or below 0", "[Windows]\nPage=-1\nCFG=2\n", plain, {}},
        {"page beyond the pages", "[Windows]\nPage=6\n", plain, {}},
        {"not a number", "[Windows]\nPage=x\n", plain, {}},
        {"sub-page on the configuration page", "[Windows]\nPage=1\nCFG=5\n", plain,
         {{Op::Select_Page, 1}, {Op::CFG_Page, 5}}},
        {"same sub-page", "[Windows]\nPage=1\nCFG=3\n", on_cfg, {}},
        {"sub-page beyond the pages", "[Windows]\nPage=1\nCFG=11\n", on_cfg, {}},
        {"sub-page off the configuration page", "[Windows]\nPage=2\nCFG=5\n", plain, {{Op::Select_Page, 2}}},
        {"interactive view on: page 0 follows", "[Windows]\nINT=1\nPage=0\n", plain, {{Op::Interactive, 1}}},
        {"interactive view off", "[Windows]\nINT=0\nPage=4\n", interactive,
         {{Op::Interactive, 0}, {Op::Select_Page, 4}}},
        {"indicator panel asked for", "[Windows]\nINT=1\nGEN=1\nPage=2\n", interactive, {{Op::Select_Page, 0}}},
        {"indicator panel gone", "[Windows]\nINT=1\nGEN=0\nPage=3\n", interactive_gen, {{Op::Select_Page, 3}}},
        {"interactive page 0 shows the panel", "[Windows]\nINT=1\nGEN=0\nPage=0\n", interactive,
         {{Op::Show_GEN, 0}}},
        {"interactive other page", "[Windows]\nINT=1\nGEN=0\nPage=5\n", interactive, {{Op::Select_Page, 5}}},
        {"extended view and adjustment window", "[Windows]\nEXT=1\nADJ=1\n", plain,
         {{Op::Extended, 1}, {Op::ADJ_Window, 1}}},
        {"keys in any letter case", "[windows]\npage=2\next=1\n", plain, {{Op::Select_Page, 2}, {Op::Extended, 1}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QList<Viewer_Window_Step> steps = Viewer_Windows_Plan(Ini(row.ini), row.local, Cfg_Page);
        EXPECT_EQ(Steps_Text(steps), Steps_Text(row.steps));
    }
}

// A frame is kept only if its key is a two-digit hex code, the frame carries that same code and
// its length is allowed for it. Refused entries are skipped without stopping the rest.
TEST(ViewerDataRead, OnlyWellFormedFramesOfTwoDigitKeys)
{
    const QByteArray id = Master_Frame_Hex(Viewer_Frame_Make(0x21, QByteArray::fromHex("0102")));
    const QByteArray block = Master_Frame_Hex(Viewer_Frame_Make(0x24, QByteArray::fromHex("00010002")));
    // The same 600-byte payload is used under two codes: 0x37 may be that long, 0x25 may not.
    // Framing adds three bytes, hence the 603 expected below.
    const QByteArray rpm = Master_Frame_Hex(Viewer_Frame_Make(0x37, QByteArray(600, 7)));
    const QByteArray big = Master_Frame_Hex(Viewer_Frame_Make(0x25, QByteArray(600, 7)));
    Ini_File ini;
    ini.Set_Value("Data", "21", id);
    ini.Set_Value("Data", "24", block);
    // Not a frame but hex text of its own: 41 42 decodes to the bytes "AB" in Ids_24.
    ini.Set_Value("Data", "24_CMD", "4142");
    ini.Set_Value("Data", "2C", block);          // a frame of another code
    ini.Set_Value("Data", "123", id);            // not a reply code
    ini.Set_Value("Data", "G1", id);             // not hex
    ini.Set_Value("Data", "23", "");             // empty
    ini.Set_Value("Data", "37", rpm);            // the whole RPM table
    ini.Set_Value("Data", "25", big);            // longer than a reply
    const Viewer_Data_Content c = Viewer_Data_Read(ini);
    EXPECT_TRUE(c.Any_Key);
    // Keys 21, 24 and 37 survive. This has to be an ASSERT, because the lines below index the
    // list.
    ASSERT_EQ(c.Frames.size(), 3);
    EXPECT_EQ(c.Frames[0].Code, 0x21);
    EXPECT_EQ(c.Frames[1].Code, 0x24);
    EXPECT_EQ(c.Frames[1].Frame, Viewer_Frame_Make(0x24, QByteArray::fromHex("00010002")));
    EXPECT_EQ(c.Frames[2].Code, 0x37);
    EXPECT_EQ(c.Frames[2].Frame.size(), 603);
    EXPECT_EQ(c.Ids_24, QByteArray("AB"));

    struct Row
    {
        const char *name, *ids;
        QByteArray expected;
    };
    // Hex that is odd in length or has a foreign character is dropped whole, not decoded as far as
    // it goes: 41ZZ gives nothing, not 0x41.
    const Row rows[] = {{"odd length", "414", {}}, {"not hex", "41ZZ", {}}, {"lower case", "4a0b", "\x4A\x0B"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Ini_File ids;
        ids.Set_Value("Data", "24_CMD", row.ids);
        const Viewer_Data_Content d = Viewer_Data_Read(ids);
        // Any_Key reports that the section holds a key, even when its value turns out to be
        // unusable.
        EXPECT_TRUE(d.Any_Key);
        EXPECT_TRUE(d.Frames.isEmpty());
        EXPECT_EQ(d.Ids_24, row.expected);
    }
    EXPECT_FALSE(Viewer_Data_Read(Ini("[Windows]\nPage=1\n")).Any_Key);
}

// The result is empty unless work mode is on or there is at least one cylinder.
TEST(ViewerGasGet, ModeOrBoundedCylinders)
{
    struct Row
    {
        const char *name, *ini;
        bool present, mode;
        QList<bool> down;
    };
    // Down[0] belongs to key 1, and a missing key counts as not pressed: with Number=4 and keys 1
    // to 3 given, the fourth is false. Number=400 is cut to 8, so key 8 is read and key 9 ignored.
    // In work mode the list stays empty whatever Number says.
    const Row rows[] = {
        {"none", "[Windows]\nPage=1\n", false, false, {}},
        {"work mode", "[GAS]\nMode=1\nNumber=4\n", true, true, {}},
        {"four cylinders", "[GAS]\nMode=0\nNumber=4\n1=1\n2=0\n3=1\n", true, false, {true, false, true, false}},
        {"no cylinders", "[GAS]\nMode=0\nNumber=0\n", false, false, {}},
        {"negative", "[GAS]\nNumber=-3\n", false, false, {}},
        {"more than there can be", "[GAS]\nNumber=400\n8=1\n9=1\n", true, false,
         {false, false, false, false, false, false, false, true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = Viewer_GAS_Get(Ini(row.ini));
        ASSERT_EQ(r.has_value(), row.present);
        // A row that expects no result ends here, since reading r would be invalid.
        if (!r)
            continue;
        EXPECT_EQ(r->Mode, row.mode);
        EXPECT_EQ(r->Down, row.down);
    }
}

// Put and Get must agree on every field within the named section; a section that was not written
// reads as no gauge at all.
TEST(ViewerGauge, WrittenAndReadBackWhateverTheLetterCase)
{
    Ini_File ini;
    Viewer_Gauge_State g;
    g.Button = true;
    g.Script = QStringLiteral("Standard");
    g.Prompt = QStringLiteral("Start the engine");
    g.Progress = 40;
    g.Progress_Max = 120;
    Viewer_Gauge_Put(ini, "ACB", g);
    EXPECT_TRUE(ini.Bytes().contains("Progress_Max=120")) << "written as Progress_Max, read as Progress_max";
    const auto back = Viewer_Gauge_Get(ini, "ACB");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Button);
    EXPECT_EQ(back->Script, g.Script);
    EXPECT_EQ(back->Prompt, g.Prompt);
    EXPECT_EQ(back->Progress, 40);
    EXPECT_EQ(back->Progress_Max, 120);
    EXPECT_FALSE(Viewer_Gauge_Get(ini, "ADJ"));
    // Negative input is raised to a floor that differs by field: Progress -50 becomes -1,
    // Progress_Max -2 becomes 0.
    const auto hostile = Viewer_Gauge_Get(Ini("[ADJ]\nProgress=-50\nProgress_max=-2\n"), "ADJ");
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->Progress, -1);
    EXPECT_EQ(hostile->Progress_Max, 0);
}

// The caption begins with a space, and without a Name it is empty even when a version is present.
TEST(ViewerCaption, NameVersionAndDate)
{
    EXPECT_EQ(Viewer_Client_Caption(Ini("[Program]\nName=Orvix\nVer=5.20\nDate=2020.05.25\n")),
              QStringLiteral(" Client: Orvix 5.20 2020.05.25"));
    EXPECT_EQ(Viewer_Client_Caption(Ini("[Program]\nVer=5.20\n")), QString());
}

// GoogleTest builds a new fixture object for each test, so each starts with its own empty
// directory, removed again when the object is destroyed.
class ViewerMasterWrite : public ::testing::Test
{
protected:
    QTemporaryDir program;
    void SetUp() override { Program_Dir = program.path(); }
    QString File(const char *name) const { return Viewer_Dir() + QLatin1String(name); }
};

TEST_F(ViewerMasterWrite, WindowsKeepWhatTheFileHoldsAndRaiseTheFlag)
{
    // The test saves a file itself before any writer has run, so the directory must exist by now.
    QDir().mkpath(Viewer_Data_Dir());
    // An entry already in Data.ini must survive the write: the writer merges its section into the
    // file instead of replacing it.
    Ini_File waiting;
    waiting.Set_Value("Data", "2C", "1A2C00");
    ASSERT_TRUE(waiting.Save(File("Data.ini")));
    Viewer_Windows_State s;
    s.Page = 1;
    s.CFG = 4;
    s.EXT = true;
    ASSERT_TRUE(Viewer_Windows_File_Write(s));
    Ini_File ini;
    ASSERT_TRUE(ini.Load(File("Data.ini")));
    EXPECT_EQ(ini.Value("Data", "2C", {}), QByteArray("1A2C00"));
    // The default of -1 differs from each expected value, so a missing key fails the test.
    EXPECT_EQ(ini.Integer("Windows", "Page", -1), 1);
    EXPECT_EQ(ini.Integer("Windows", "CFG", -1), 4);
    EXPECT_TRUE(ini.Flag("Windows", "EXT", false));
    EXPECT_FALSE(ini.Value("Windows", "ECU")) << "the master has no controller of its own to report";
    QFile flag(File("Data.ok"));
    ASSERT_TRUE(flag.open(QIODevice::ReadOnly));
    EXPECT_EQ(flag.readAll(), QByteArray("\xF1"));
}

TEST_F(ViewerMasterWrite, GasButtonsOnlyWithCylinders)
{
    // With neither work mode nor cylinders the writer refuses and creates neither file, so no flag
    // announces an empty change.
    EXPECT_FALSE(Viewer_GAS_File_Write(false, {}, Viewer_Windows_State{}));
    EXPECT_FALSE(QFileInfo::exists(File("Data.ini")));
    EXPECT_FALSE(QFileInfo::exists(File("Data.ok")));
    ASSERT_TRUE(Viewer_GAS_File_Write(false, {true, false, true, true}, Viewer_Windows_State{}));
    Ini_File ini;
    ASSERT_TRUE(ini.Load(File("Data.ini")));
    const auto gas = Viewer_GAS_Get(ini);
    ASSERT_TRUE(gas);
    EXPECT_EQ(gas->Down, (QList<bool>{true, false, true, true}));
    // The window state passed along is written into the same file as the buttons.
    EXPECT_TRUE(ini.Has_Section("Windows"));
    EXPECT_TRUE(QFileInfo::exists(File("Data.ok")));
}

} // namespace
