// The colour scheme: the item table, Color_Get over the colour switches, and the settings keys.

#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/main_window_implementation_class.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/settings_file_scope.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Font and Skin_Text also differ from each other, so a result tells which rule answered: the font
// switch, the skin, or a table value.
constexpr TColor Font = 0x123456;     // a user font colour no table value has
constexpr TColor Skin_Text = 0x654321; // a skin text colour no table value has

// Settings, Skin_Text_Color, Color_Table and the PRM key store are globals that the code under
// test reads and writes directly. The fixture therefore puts them back to a known state on both
// sides of a test, which lets a test body change them without cleaning up.
class Color_Scheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts from default settings, a black skin text and the factory table. A test
        // that needs another mode sets its own switches in its body.
        Settings = Settings_Class{};
        Skin_Text_Color = clBlack;
        Color_Defaults();
        // Nothing exists at this path yet, so PRM_Load_Or_New starts with an empty store until a
        // test saves to it.
        path = dir.filePath(QStringLiteral("settings.ini"));
    }
    void TearDown() override
    {
        // This runs after every test, including those that never open a store, so PRM_Free has to
        // cope with nothing being loaded.
        PRM_Free();
        Settings = Settings_Class{};
        Skin_Text_Color = clBlack;
        Color_Defaults();
    }

    // Googletest builds a new fixture object for each test, so each test gets its own empty
    // directory. Qt deletes it with the fixture, after TearDown.
    QTemporaryDir dir;
    QString path;
};

// Sample rows pin single entries, including the first and the last, so an entry inserted or
// dropped in between shows up as a shift. The totals further down then cover the items that have
// no row.
TEST_F(Color_Scheme, TableHoldsTheItemsWithTheirMarks)
{
    struct Row
    {
        // Index into both Color_Item_Names and Color_Item_Defaults, which run in parallel.
        int item;
        const char *name;
        TColor on, off;
        // Kept items hold their plain value under a skin, while text items switch to the font
        // colour under Colors_OFF. Items such as 21 are neither.
        bool kept, text;
    };
    const Row rows[] = {
        {0, "Color_RPM", 0xFF0000, 0x000000, false, true},
        {12, "Color_Gas_Background", 0x00FF00, 0x808080, true, false},
        {16, "Color_Auto_Background", 0xFFFF00, Color_Button_Face, false, false},
        {21, "Color_Pet_Gas", 0x016789, 0xC0C0C0, false, false},
        {56, "Color_MSG_WithoutDef_CFG", 0x95FF95, Color_Button_Face, true, false},
        {85, "Color_CLB_Factor_TXT", 0x000000, 0x000000, false, true},
        {106, "Color_CFG_Level_Led_Off", 0xE9E9E9, 0xFFFFFF, false, false},
        {108, "Color_OBD_PW_Factor", 0xDD2280, 0x000000, false, false},
    };
    for (const Row &r : rows) {
        const auto i = std::size_t(r.item);
        // STREQ compares the characters. EXPECT_EQ on two char pointers would only compare
        // addresses.
        EXPECT_STREQ(Color_Item_Names[i], r.name) << r.item;
        EXPECT_EQ(Color_Item_Defaults[i].ON, r.on) << r.item;
        EXPECT_EQ(Color_Item_Defaults[i].OFF, r.off) << r.item;
        EXPECT_EQ(Color_Item_Defaults[i].Kept_When_Skinned, r.kept) << r.item;
        EXPECT_EQ(Color_Item_Defaults[i].Text_Item, r.text) << r.item;
    }
    // Each bool adds 0 or 1, so these end up as the number of marked items. Marking or unmarking
    // an item, or giving it the button face as OFF colour, means updating the totals below.
    int kept = 0, text = 0, face = 0;
    QSet<QString> names;
    for (std::size_t i = 0; i < std::size_t(Color_Items); ++i) {
        kept += Color_Item_Defaults[i].Kept_When_Skinned;
        text += Color_Item_Defaults[i].Text_Item;
        face += Color_Item_Defaults[i].OFF == Color_Button_Face;
        // An item may carry one mark or none but not both, since one asks for the table value
        // under a skin and the other for a replaced text colour.
        EXPECT_FALSE(Color_Item_Defaults[i].Kept_When_Skinned && Color_Item_Defaults[i].Text_Item) << i;
        names.insert(QLatin1String(Color_Item_Names[i]));
    }
    EXPECT_EQ(kept, 35);
    EXPECT_EQ(text, 37);
    EXPECT_EQ(face, 11);
    // A set drops duplicates, so its size matches only if no name repeats. The names are also the
    // stems of the settings keys, and two equal names would make two items share their keys.
    EXPECT_EQ(names.size(), Color_Items);
}

TEST_F(Color_Scheme, EveryNamedItemIsTheItemOfItsSettingsKey)
{
// The # operator turns the enumerator's own identifier into the expected key, so the two sides of
// an entry cannot be typed differently.
#define ITEM(name) {name, #name}
    // The list has to stay in enumerator order because the loop below compares each entry's
    // position with its value. A new item goes in at its own index, not simply at the end.
    const struct { Color_Item_Id item; const char *key; } items[] = {
        ITEM(Color_RPM), ITEM(Color_Voltage), ITEM(Color_Power), ITEM(Color_Lambda), ITEM(Color_Pressure),
        ITEM(Color_PressVap), ITEM(Color_PressColl), ITEM(Color_PressDiff), ITEM(Color_Temperature), ITEM(Color_TempVap),
        ITEM(Color_TempGas), ITEM(Color_TempInside), ITEM(Color_Gas_Background), ITEM(Color_Gas_Text),
        ITEM(Color_Pet_Background), ITEM(Color_Pet_Text), ITEM(Color_Auto_Background), ITEM(Color_Auto_Text),
        ITEM(Color_Press_Background), ITEM(Color_Press_Text), ITEM(Color_Pet_Pet), ITEM(Color_Pet_Gas),
        ITEM(Color_Gas_Gas), ITEM(Color_Pet_ProgressBar), ITEM(Color_Gas_ProgressBar), ITEM(Color_Gas_PreHeating),
        ITEM(Color_Range_Good_BG), ITEM(Color_Range_Good_TXT), ITEM(Color_Range_Medium_BG), ITEM(Color_Range_Medium_TXT),
        ITEM(Color_Range_Bad_BG), ITEM(Color_Range_Bad_TXT), ITEM(Color_Range_Indicator), ITEM(Color_Port_Transmit),
        ITEM(Color_Port_Receive), ITEM(Color_Port_Open_BG), ITEM(Color_Port_Open_TXT), ITEM(Color_Port_Close_BG),
        ITEM(Color_Port_Close_TXT), ITEM(Color_Connect_BG), ITEM(Color_Connect_TXT), ITEM(Color_Connect_Level1_BG),
        ITEM(Color_Connect_Level1_TXT), ITEM(Color_Connect_Level2_BG), ITEM(Color_Connect_Level2_TXT),
        ITEM(Color_Connect_Level3_BG), ITEM(Color_Connect_Level3_TXT), ITEM(Color_Connect_Level4_BG),
        ITEM(Color_Connect_Level4_TXT), ITEM(Color_Connect_Level5_BG), ITEM(Color_Connect_Level5_TXT),
        ITEM(Color_DisConnect_BG), ITEM(Color_DisConnect_TXT), ITEM(Color_Gas_Buttons), ITEM(Color_StepByStep_Button),
        ITEM(Color_MSG_NotDefault_CFG), ITEM(Color_MSG_WithoutDef_CFG), ITEM(Color_MSG_Selected_CFG),
        ITEM(Color_MSG_Error_BG), ITEM(Color_MSG_Error_TXT), ITEM(Color_MSG_Complete_BG), ITEM(Color_MSG_Complete_TXT),
        ITEM(Color_MSG_Info_BG), ITEM(Color_MSG_Info_TXT), ITEM(Color_MSG_Transmit_BG), ITEM(Color_MSG_Transmit_TXT),
        ITEM(Color_MSG_Service_BG), ITEM(Color_MSG_Service_TXT), ITEM(Color_CLB_Background), ITEM(Color_CLB_Diagram_Line),
        ITEM(Color_CLB_Diagram_Point), ITEM(Color_CLB_Diagram_OutL), ITEM(Color_CLB_Diagram_Mark),
        ITEM(Color_CLB_Diagram_Fix), ITEM(Color_CLB_Diagram_Idle), ITEM(Color_CLB_Diagram_Gas),
        ITEM(Color_CLB_Diagram_Press), ITEM(Color_CLB_Diagram_OutC), ITEM(Color_CLB_Diagram_Calc),
        ITEM(Color_CLB_Diagram_Grid), ITEM(Color_CLB_Alternative), ITEM(Color_CLB_Diagram_LineA),
        ITEM(Color_CLB_Diagram_PointA), ITEM(Color_CLB_Diagram_CalcA), ITEM(Color_CLB_Factor_BG),
        ITEM(Color_CLB_Factor_TXT), ITEM(Color_CLB_Map_Point_Line), ITEM(Color_CLB_Map_Point_Gas),
        ITEM(Color_CLB_Map_Point_Pet), ITEM(Color_CLB_Min_Petrol_BG), ITEM(Color_CLB_Min_Petrol_TXT),
        ITEM(Color_CLB_Max_RPM_BG), ITEM(Color_CLB_Max_RPM_TXT), ITEM(Color_MapRPM_Factor), ITEM(Color_MapRPM_Gas_Tail),
        ITEM(Color_MapRPM_Pet_Tail), ITEM(Color_MapRPM_Cell_Corr), ITEM(Color_MapRPM_Select_Cell),
        ITEM(Color_ACB_SCR_Name), ITEM(Color_ACB_SCR_Type), ITEM(Color_ACB_Process), ITEM(Color_ADJ_Factors),
        ITEM(Color_ADJ_Marked), ITEM(Color_CFG_Level_Led_Gas), ITEM(Color_CFG_Level_Led_Pet),
        ITEM(Color_CFG_Level_Reserve), ITEM(Color_CFG_Level_Led_Off), ITEM(Color_OBD_IR_Factor),
        ITEM(Color_OBD_PW_Factor),
    };
#undef ITEM
    // This has to be an ASSERT: with a longer list the loop would index Color_Item_Names past its
    // end.
    ASSERT_EQ(std::size(items), std::size_t(Color_Items));
    for (std::size_t k = 0; k < std::size(items); ++k) {
        SCOPED_TRACE(items[k].key);
        // For example, Color_Gas_Background stands at position 12, so its enumerator must be 12
        // and Color_Item_Names[12] must read the same.
        EXPECT_EQ(int(items[k].item), int(k));
        EXPECT_STREQ(Color_Item_Names[std::size_t(items[k].item)], items[k].key);
    }
}

// Checks the precedence of the switches: colour mode first, then the skin, then plain mode.
// Colors_OFF only matters for text items, and only where no skin answers.
TEST_F(Color_Scheme, GetFollowsColourModeSkinAndFontSwitches)
{
    // item 0: text item; item 12: kept when skinned; item 20: neither; item 85: text item, black.
    struct Case
    {
        // These are in the order of the first three members of Color_Mode, which is filled by
        // position below.
        bool colors_on, skin_on, colors_off;
        int item;
        TColor expected;
    };
    // Item 0 shows every branch: with colour mode on it gives 0xFF0000, or Font under Colors_OFF;
    // under a skin it gives Skin_Text; in plain mode it gives 0x000000, or Font under Colors_OFF.
    // Item 12 ignores both the font and the skin and only moves between 0x00FF00 and 0x808080.
    const Case cases[] = {
        // Colour mode: the colour-mode value, text items the font colour under Colors_OFF.
        {true, false, true, 0, Font},
        {true, false, true, 12, 0x00FF00},
        {true, false, true, 20, 0x008080},
        {true, false, false, 0, 0xFF0000},
        {true, false, false, 12, 0x00FF00},
        // Colour mode wins over an active skin.
        {true, true, true, 0, Font},
        {true, true, false, 0, 0xFF0000},
        {true, true, false, 12, 0x00FF00},
        // Skinned: kept items their plain value, every other the skin text, whatever Colors_OFF says.
        {false, true, true, 0, Skin_Text},
        {false, true, false, 0, Skin_Text},
        {false, true, true, 12, 0x808080},
        {false, true, false, 12, 0x808080},
        {false, true, true, 20, Skin_Text},
        {false, true, true, 85, Skin_Text},
        // Plain mode without skin: the plain value, text items the font colour under Colors_OFF.
        {false, false, false, 0, 0x000000},
        {false, false, true, 0, Font},
        {false, false, true, 12, 0x808080},
        {false, false, true, 16, Color_Button_Face},
        {false, false, false, 20, 0x000000},
        {false, false, true, 85, Font},
    };
    for (const Case &c : cases) {
        // This form takes the switches and both replacement colours as arguments, so it is checked
        // before the globals are set to the same values.
        const Color_Mode mode{c.colors_on, c.skin_on, c.colors_off, Font, Skin_Text};
        EXPECT_EQ(Color_Get(Color_Item_Id(c.item), mode), c.expected)
            << "item " << c.item << " ON " << c.colors_on << " skin " << c.skin_on << " OFF " << c.colors_off;

        // The same answer for the current settings, and through the main window's routines.
        Settings.Colors_ON = c.colors_on;
        // The overload without a mode has to collect the switches and the font colour from
        // Settings and the skin text from Skin_Text_Color. All five are therefore set before it is
        // called.
        Settings.Skin_On = c.skin_on;
        Settings.Colors_OFF = c.colors_off;
        Settings.Font_Color = Font;
        Skin_Text_Color = Skin_Text;
        EXPECT_EQ(Color_Get(Color_Item_Id(c.item)), c.expected) << "item " << c.item;
        EXPECT_EQ(Window_Fonts_Instance().Color_Get(Color_Item_Id(c.item)), c.expected) << "item " << c.item;
        // A skin that is switched on still does not count as active while colour mode is on, which
        // matches the precedence in the cases above.
        EXPECT_EQ(Color_Is_Skinned(), c.skin_on && !c.colors_on);
    }
}

// Color_Get must read the editable Color_Table and not the constant defaults, otherwise colours
// changed by the user would have no effect.
TEST_F(Color_Scheme, GetAnswersFromTheTableInUse)
{
    // Index 20 is Color_Pet_Pet, which carries neither mark, so the table value comes back
    // unchanged even with Colors_OFF set.
    Color_Table.ON[20] = 0x0A0B0C;
    Color_Table.OFF[20] = 0x0D0E0F;
    EXPECT_EQ(Color_Get(Color_Pet_Pet, Color_Mode{true, false, true, Font, Skin_Text}), 0x0A0B0C);
    EXPECT_EQ(Color_Get(Color_Pet_Pet, Color_Mode{false, false, true, Font, Skin_Text}), 0x0D0E0F);
    Color_Table_Class other;
    other.ON[20] = 0x111111;
    // The optional third argument replaces the global table. The answer comes from the ON column,
    // so a default Color_Mode has to start in colour mode.
    EXPECT_EQ(Color_Get(Color_Pet_Pet, Color_Mode{}, other), 0x111111);
}

TEST_F(Color_Scheme, ItemsOutsideTheTableAnswerTheDefaultTextColour)
{
    const Color_Mode plain{false, false, false, Font, Skin_Text};
    const Color_Mode skinned{false, true, false, Font, Skin_Text};
    // One below the range, the first index past the end, and one far outside. These must be
    // answered without reading the table, with the font colour or, under a skin, the skin text,
    // although Colors_OFF is false here.
    for (const int item : {-1, Color_Items, 1000}) {
        EXPECT_EQ(Color_Get(Color_Item_Id(item), plain), Font) << item;
        EXPECT_EQ(Color_Get(Color_Item_Id(item), skinned), Skin_Text) << item;
    }
}

TEST_F(Color_Scheme, SaveWritesBothKeysOfEveryItemInOrder)
{
    // One colour with a standard name and one without, to cover both text forms: the name itself,
    // and a dollar sign followed by eight hex digits.
    Color_Table.ON[0] = clRed;
    Color_Table.OFF[0] = 0x00C3F812;
    PRM_Load_Or_New(path);
    Window_Settings_Instance().Color_Save();
    // With 109 items this makes 218 keys. It is an ASSERT because the loop below indexes the list
    // up to 2 * Color_Items - 1.
    ASSERT_EQ(PRM_Keys.size(), 2 * Color_Items); // every key fits the key column
    for (int i = 0; i < Color_Items; ++i) {
        // Each item takes two neighbouring places, ON before OFF. Item 5, for example, has
        // Color_PressVap_ON at 10 and Color_PressVap_OFF at 11.
        EXPECT_EQ(PRM_Keys[2 * i], QLatin1String(Color_Item_Names[std::size_t(i)]) + QLatin1String("_ON"));
        EXPECT_EQ(PRM_Keys[2 * i + 1], QLatin1String(Color_Item_Names[std::size_t(i)]) + QLatin1String("_OFF"));
    }
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Color_RPM_ON")), QStringLiteral("clRed"));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Color_RPM_OFF")), QStringLiteral("$00C3F812"));
    // Untouched items are written as well. A system colour is stored by its name and not as a
    // number, so it remains a system colour when it is read back.
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Color_Auto_Background_OFF")), QStringLiteral("clBtnFace"));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Color_MapRPM_Cell_Corr_ON")), QStringLiteral("clSkyBlue"));
}

// A full round trip through the file: table to store, store to disk, then back into a table that
// was reset in between.
TEST_F(Color_Scheme, SavedTableReadsBack)
{
    struct Change
    {
        int item;
        bool on;
        TColor value;
    };
    const Change changes[] = {
        {0, true, clLime},              // a standard name
        {0, false, 0x00C3F8A1},         // a custom colour
        {57, true, Color_Button_Face},  // a system colour
        {108, false, 0x00C3F8FF},
    };
    // The flag picks the column and the item picks the row, so each change touches exactly one
    // value.
    for (const Change &c : changes)
        (c.on ? Color_Table.ON : Color_Table.OFF)[std::size_t(c.item)] = c.value;
    // This is a copy, so the reset below does not alter what the reloaded table is compared with.
    const Color_Table_Class saved = Color_Table;
    PRM_Load_Or_New(path);
    Window_Settings_Instance().Color_Save();
    ASSERT_TRUE(PRM_Save(path));

    Window_Settings_Instance().Color_Defaults();
    // Proves that the reset really changed the table. Without this the comparisons at the end
    // could pass even if Color_Load did nothing.
    ASSERT_NE(Color_Table.ON, saved.ON);
    ASSERT_TRUE(PRM_Load(path));
    Window_Settings_Instance().Color_Load();
    EXPECT_EQ(Color_Table.ON, saved.ON);
    EXPECT_EQ(Color_Table.OFF, saved.OFF);
}

TEST_F(Color_Scheme, LoadReadsNamesAndHexAndKeepsWhatDoesNotParse)
{
    // Color_Lambda_ON is deliberately not written to the store below. This value differs from the
    // default, so a load that reset missing items would be noticed.
    Color_Table.ON[3] = 0x010203; // in memory before the load
    PRM_Load_Or_New(path);
    // Lower case on purpose: colour names are matched without regard to case.
    PRM_Set_Text(QStringLiteral("Color_RPM_ON"), QStringLiteral("clred"));
    PRM_Set_Text(QStringLiteral("Color_RPM_OFF"), QStringLiteral("$00C3F8AB"));
    // Here the key itself is in another case and must still be found for item 1.
    PRM_Set_Text(QStringLiteral("COLOR_VOLTAGE_ON"), QStringLiteral("clBtnFace"));
    PRM_Set_Text(QStringLiteral("Color_Power_ON"), QStringLiteral("notacolour"));
    // G is not a hex digit. The whole text has to be rejected, not read as far as its valid digits
    // go.
    PRM_Set_Text(QStringLiteral("Color_Power_OFF"), QStringLiteral("$00C3F8GG"));
    PRM_Set_Text(QStringLiteral("Color_Lambda_OFF"), QStringLiteral("clWhite"));
    Main_Window_Implementation::Instance().Color_Load();

    EXPECT_EQ(Color_Table.ON[0], clRed);
    EXPECT_EQ(Color_Table.OFF[0], 0x00C3F8ABu);
    EXPECT_EQ(Color_Table.ON[1], Color_Button_Face);
    // A text that is no colour keeps that item's value; its neighbours still read theirs.
    EXPECT_EQ(Color_Table.ON[2], Color_Item_Defaults[2].ON);
    EXPECT_EQ(Color_Table.OFF[2], Color_Item_Defaults[2].OFF);
    // A missing key keeps the value in memory.
    EXPECT_EQ(Color_Table.ON[3], 0x010203u);
    EXPECT_EQ(Color_Table.OFF[3], clWhite);
    // Items from 4 on have no key at all in this store, so they must still hold the defaults set
    // by SetUp.
    for (std::size_t i = 4; i < std::size_t(Color_Items); ++i) {
        EXPECT_EQ(Color_Table.ON[i], Color_Item_Defaults[i].ON) << i;
        EXPECT_EQ(Color_Table.OFF[i], Color_Item_Defaults[i].OFF) << i;
    }
}

TEST_F(Color_Scheme, DefaultsRestoreTheTableAndTheCachedColours)
{
    for (std::size_t i = 0; i < std::size_t(Color_Items); ++i)
        Color_Table.ON[i] = Color_Table.OFF[i] = 0x0F0F0F;
    // The three cached status colours depend on the mode, so plain mode is chosen before the
    // reset. They then come from the OFF column, for example the button face for item 56.
    Settings.Colors_ON = false;
    Window_Settings_Instance().Color_Defaults();
    for (std::size_t i = 0; i < std::size_t(Color_Items); ++i) {
        EXPECT_EQ(Color_Table.ON[i], Color_Item_Defaults[i].ON) << i;
        EXPECT_EQ(Color_Table.OFF[i], Color_Item_Defaults[i].OFF) << i;
    }
    EXPECT_EQ(Color_Not_Default, 0xC0C0C0u);
    EXPECT_EQ(Color_Without_Default, Color_Button_Face);
    EXPECT_EQ(Color_Selected, 0x808080u);
}

TEST_F(Color_Scheme, SettingsFileCarriesTheColours)
{
    // Settings_Read takes no path, so the scope makes this test's file the settings file for as
    // long as it lives.
    const Settings_File_Scope scope(path);
    // Registered before the first Settings call, so that defaults, writing and reading reach the
    // colour table through this object.
    Window_Settings.Register(&Window_Settings_Instance());

    // The settings defaults give the factory table.
    Color_Table.ON[5] = Color_Table.OFF[5] = 0x0F0F0F;
    Settings_Defaults();
    EXPECT_EQ(Color_Table.ON[5], Color_Item_Defaults[5].ON);
    EXPECT_EQ(Color_Table.OFF[5], Color_Item_Defaults[5].OFF);

    // One change in each column, near opposite ends of the table, is enough to tell the written
    // table from the factory one.
    Color_Table.ON[5] = clFuchsia;
    Color_Table.OFF[107] = 0x00C3F85D;
    const Color_Table_Class written = Color_Table;
    PRM_Load_Or_New(path);
    // Settings_Write only fills the store in memory. PRM_Save has to follow before there is a file
    // to read.
    Settings_Write();
    ASSERT_TRUE(PRM_Save(path));

    // Puts the factory colours back, so the two changes can only return through Settings_Read.
    Color_Defaults();
    ASSERT_TRUE(Settings_Read());
    EXPECT_EQ(Color_Table.ON, written.ON);
    EXPECT_EQ(Color_Table.OFF, written.OFF);
}

TEST_F(Color_Scheme, StatusColoursTakeTheColoursJustRead)
{
    // As a settings file leaves them: other colours in plain mode for the three items.
    Settings.Colors_ON = false;
    // Three different values, so that two status colours swapped by mistake would be caught.
    Color_Table.OFF[std::size_t(Color_MSG_NotDefault_CFG)] = 0x0000FF;
    Color_Table.OFF[std::size_t(Color_MSG_WithoutDef_CFG)] = 0x00FF00;
    Color_Table.OFF[std::size_t(Color_MSG_Selected_CFG)] = 0xFF0000;
    // Writing to the table does not touch the cached copies. This call has to follow whenever the
    // table or the mode has changed, or the status colours stay stale.
    Window_Settings_Instance().Status_Colors_Apply();
    EXPECT_EQ(Color_Not_Default, 0x0000FFu);
    EXPECT_EQ(Color_Without_Default, 0x00FF00u);
    EXPECT_EQ(Color_Selected, 0xFF0000u);
}

} // namespace
