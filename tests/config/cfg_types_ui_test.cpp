// The type lists on the configuration pages: the MAP type shown for the stored configuration on
// and off line, the yellow-wire function, the temperature sensor types with their table files and
// the message that refuses a configuration write while one is missing, and the lambda type.

#include "config/cfg_page_controls.h"
#include "config/cfg_types_ui.h"
#include "config/config_implementation_class.h"
#include "config/config_types.h"

#include "core_ui/spin_edit_float.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "link/config_editor_data.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stores raw type codes in the global configuration, runs the routines that build and show the
// type lists, and checks the combo boxes, the dependent edits and the messages; other tests pick
// an entry and check what is written back. Config_Object, FW_Ident, Program_Dir and Dat_File_Name
// are shared by the whole program, so the base fixture resets or restores them around each test.
// Codes must be set before a list is built or shown, since that step selects the entry. A stored
// code without an entry leaves the combo with no selection and its text in the placeholder, which
// is why Shown reads both.
QString Shown(const QComboBox *box)
{
    return box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
}

class CfgTypesUi : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        // Saved before a derived fixture points them at its temporary directory, so that TearDown
        // can put them back for later tests.
        saved_dir = Program_Dir;
        saved_name = Dat_File_Name;
        Open_Main_Window();
        // Cleared once the window is open, so the picture key starts empty and a test can count
        // the changes it causes itself.
        Config_Editor_Data.F1_Map_Suffix.clear();
    }
    void TearDown() override
    {
        // The window goes first, while the configuration its widgets show is still in place; the
        // globals are replaced afterwards.
        Close_Main_Window();
        Link_Connected = false;
        Program_Dir = saved_dir;
        Dat_File_Name = saved_name;
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        Config_Editor_Data.F1_Map_Suffix.clear();
        Fakes_Reset();
    }
    QString saved_dir, saved_name;
};

// One stored configuration and what the page must show for it. A version of 0 selects the off-line
// list instead of the model's own, and ten_bar stands for three results at once: the picture
// shown, the key set and one design reload.
struct MAP_Case
{
    const char *what;
    bool connected;
    int version;
    int one_bar, type_code;
    const char *shown;
    bool ten_bar;
};

class CfgTypesUiMap : public CfgTypesUi, public ::testing::WithParamInterface<MAP_Case>
{
};

TEST_P(CfgTypesUiMap, StoredTypeShown)
{
    const MAP_Case c = GetParam();
    int reloads = 0;
    // The fake window counts the reload requests instead of carrying them out.
    ON_CALL(Fake_Link_Window().Firmware_Switch_Window, Design_Reload).WillByDefault([&] { ++reloads; });
    Link_Connected = c.connected;
    FW_Ident.FW_Version_Number = c.version;
    Config_Object.Pressure_1_Bar = c.one_bar;
    Config_Object.PS_Press_Type = c.type_code;
    if (c.version > 0) {
        CFG_MAP_Types_Build_For_Model();
    } else {
        // Off line the start-up list of all four types stands.
        MAP_Types_Build();
        for (const MAP_Type_Record &r : MAP_Types)
            CFG_Pages()->ComboBox_CFG_Map_Type->addItem(r.Name);
    }
    // A copy taken before showing, to prove that displaying a type does not write a corrected code
    // or pressure back into the configuration.
    const Config_Class before = Config_Object;
    CFG_MAP_Type_Show();
    EXPECT_EQ(Shown(CFG_Pages()->ComboBox_CFG_Map_Type), QString::fromLatin1(c.shown)) << c.what;
    // isHidden reads the picture's own hidden flag, so the check holds even while the sub-page
    // around it is not on screen.
    EXPECT_EQ(!CFG_Pages()->Image_CFG_Map10->isHidden(), c.ten_bar) << c.what;
    EXPECT_EQ(Config_Editor_Data.F1_Map_Suffix, c.ten_bar ? QStringLiteral("Map10") : QString()) << c.what;
    EXPECT_EQ(reloads, c.ten_bar ? 1 : 0) << "the design is reloaded when the picture key changes";
    EXPECT_EQ(Config_Object.PS_Press_Type, before.PS_Press_Type);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, before.Pressure_1_Bar);
}

// In the connected rows the one-bar reading decides: 1316 and 1500 both carry type code 1 but show
// "MAP 5 pin" and "ANOTHER". In the off-line rows the reading stays at 1300 and the code decides:
// 3 finds its entry, while 0 and 9 have none and give "ERROR".
INSTANTIATE_TEST_SUITE_P(Cases, CfgTypesUiMap,
                         ::testing::Values(MAP_Case{"1330 connected", true, 383, 1330, 2, "MAP 4 pin", false},
                                           MAP_Case{"1316 connected", true, 383, 1316, 1, "MAP 5 pin", true},
                                           MAP_Case{"1500 connected", true, 383, 1500, 1, "ANOTHER", false},
                                           MAP_Case{"type 3 offline", false, 0, 1300, 3, "APS-12/22", true},
                                           MAP_Case{"type 0 offline", false, 0, 1300, 0, "ERROR", false},
                                           MAP_Case{"type 9 offline", false, 0, 1300, 9, "ERROR", false}));

TEST_F(CfgTypesUi, MapTextOutsideTheListIsRefused)
{
    FW_Ident.FW_Version_Number = 385;
    CFG_MAP_Types_Build_For_Model();
    Config_Object.PS_Press_Type = 2;
    Config_Object.Pressure_1_Bar = 1316;
    // A text without an entry returns 0, keeps the stored type, and puts the combo back to the
    // name belonging to the stored values.
    EXPECT_EQ(CFG_MAP_Type_Choose(QStringLiteral("MAP 9 pin")), 0);
    EXPECT_EQ(Config_Object.PS_Press_Type, 2);
    EXPECT_EQ(Shown(CFG_Pages()->ComboBox_CFG_Map_Type), QStringLiteral("MAP 5 pin"));
    // A type chosen puts its one-bar reading into the edit without running the edit's handler.
    TSpinEditFloat *one_bar = CFG_Pages()->EditFloat_CFG_Map_PressAdj;
    int changes = 0;
    // Connected after the refused choice, so the counter covers just the accepted one. Setting the
    // edit must stay silent, or its handler would treat the new value as typed by the user.
    QObject::connect(one_bar, &TSpinEditFloat::OnChange, one_bar, [&changes] { ++changes; });
    EXPECT_EQ(CFG_MAP_Type_Choose(QStringLiteral("APS-12/22")), 3);
    EXPECT_EQ(Config_Object.PS_Press_Type, 3);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 1300);
    EXPECT_EQ(one_bar->SPF_Clamp(one_bar->Position()), 1300);
    EXPECT_EQ(changes, 0);
}

TEST_F(CfgTypesUi, YellowWireFunctionAndTimingEdits)
{
    // The position in this list is the combo index, so item 1 stands for code 2. Code 4 is the one
    // case below that shows the delay edit; 3 and 0 are not in the list and show "Error" with the
    // edit hidden.
    FW_Ident.YW_Codes = {1, 2, 4, 8};
    struct Case { qint32 code; bool known, timing; };
    for (const Case c : {Case{1, true, false}, Case{4, true, true}, Case{8, true, false}, Case{3, false, false}, Case{0, false, false}}) {
        Config_Object.PG_Yellow_Wire = c.code;
        Config_Object.PG_YW_Delay = 30;
        YW_Functions_Build();
        EXPECT_EQ(CFG_Pages()->ComboBox_CFG_YWfuncPG->count(), 4);
        EXPECT_EQ(Shown(CFG_Pages()->ComboBox_CFG_YWfuncPG), c.known ? YW_Function_Text(c.code) : QStringLiteral("Error")) << c.code;
        EXPECT_EQ(!CFG_Pages()->EditFloat_CFG_YWfuncDelPG->isHidden(), c.timing) << c.code;
        EXPECT_EQ(Config_Object.PG_Yellow_Wire, c.code) << "showing changes nothing";
    }
    // Item 1 is code 2, the petrol valve's function, so the handler must set the valve flag as
    // well as the code.
    CFG_Pages()->ComboBox_CFG_YWfuncPG->setCurrentIndex(1);
    YW_Function_Changed();
    EXPECT_EQ(Config_Object.PG_Yellow_Wire, 2);
    EXPECT_TRUE(Config_Object.PG_Petrol_Valve);
}

// The yellow-wire function picked away and back sends 159 as read, over the words of 134 and 159 a
// controller may hold (134 naming the valve's function with the valve's bit clear, or another
// function with it set, or no 134 at all). A pick across the valve's function sets or clears the bit
// alone; the combo shows the function the bytes carry.
TEST_F(CfgTypesUi, YellowWireFunctionSetBackSends159AsRead)
{
    FW_Ident.FW_Version_Number = 683;
    FW_Ident.YW_Codes = {1, 2, 4, 8};
    // Encodes parameter 159 from the current configuration. The bytes start at 0xEE, a value no
    // expectation below contains, so a byte the encoder failed to write would show up.
    const auto sent_159 = [] {
        quint8 b1 = 0xEE, b2 = 0xEE;
        EXPECT_TRUE(Param_Encode_Bytes(159, b1, b2));
        return std::make_pair(int(b1), int(b2));
    };
    QComboBox *box = CFG_Pages()->ComboBox_CFG_YWfuncPG;
    // Selects an entry and then runs the change routine directly, which takes the function from
    // the combo's current entry.
    const auto pick = [box](int item) {
        box->setCurrentIndex(item);
        YW_Function_Changed();
    };
    // -1 stands for a controller that sent no 134. The two first bytes differ in the valve bit
    // 0x20 alone: 0xCA has it clear, 0xEA has it set.
    for (const int read_134 : {-1, 1, 2, 4, 8})
        for (const int read_1 : {0xCA, 0xEA}) {
            const int read_2 = 0xAB;   // bit 5 is read into no field
            const std::string at = "134 " + std::to_string(read_134) + ", 159 " + std::to_string(read_1);
            // The bytes kept from the previous round are dropped, and the code goes back to 1, so
            // a round without 134 does not inherit an earlier function.
            Config_Object.Wire_Read = CFG_Wire_Bytes{};
            Config_Object.PG_Yellow_Wire = 1;
            if (read_134 >= 0)
                Param_Decode_Bytes(134, quint8(read_134), 0);
            Param_Decode_Bytes(159, quint8(read_1), quint8(read_2));
            // Taken after both parameters are decoded, so the baseline is the function the pair
            // settles on and not simply the value sent in 134.
            const qint32 read_code = Config_Object.PG_Yellow_Wire;
            const bool read_valve = (read_1 & 0x20) != 0;
            YW_Functions_Build();
            const int read_item = int(FW_Ident.YW_Codes.indexOf(read_code));
            // The read function must have an entry of its own, or the test could not pick its way
            // back to it.
            ASSERT_GE(read_item, 0) << at;
            // Encoding straight after decoding must already return the bytes as read; otherwise
            // the later comparisons would blame the picks.
            ASSERT_EQ(sent_159(), std::make_pair(read_1, read_2)) << at;
            for (int item = 0; item < FW_Ident.YW_Codes.size(); ++item) {
                if (item == read_item)
                    continue;
                const qint32 code = FW_Ident.YW_Codes[item];
                pick(item);
                // The bit follows the pick just when it enters or leaves code 2. From code 4 with
                // 0xCA, picking 2 gives 0xEA; from code 2 with 0xEA, picking 8 gives 0xCA; from
                // code 4 with 0xEA, picking 8 stays outside the valve's function and keeps 0xEA.
                const bool valve = (code == 2) != (read_code == 2) ? code == 2 : read_valve;
                EXPECT_EQ(sent_159().first, (read_1 & ~0x20) | (valve ? 0x20 : 0)) << at << ", picked " << code;
                EXPECT_EQ(Shown(box), YW_Function_Text(code)) << at;
                pick(read_item);
                EXPECT_EQ(Config_Object.PG_Yellow_Wire, read_code) << at << ", picked " << code << " and back";
                EXPECT_EQ(sent_159(), std::make_pair(read_1, read_2)) << at << ", picked " << code << " and back";
                EXPECT_EQ(Shown(box), YW_Function_Text(read_code)) << at;
            }
        }
}

// Adds a temporary program directory with table files for types 0 and 2, leaving 1 and 3 missing.
// Type 0 uses the plain ".dat" name, and the others append their number, as in ".dat2". TS_Type
// packs two bits per sensor: gas in bits 0-1, vaporiser in 2-3, inside in 4-5.
class CfgTypesUiTables : public CfgTypesUi
{
protected:
    void SetUp() override
    {
        // The base must run first: it saves the real directory before this one replaces it, and
        // opens the window whose combo boxes are filled below.
        CfgTypesUi::SetUp();
        ASSERT_TRUE(dir.isValid());
        Program_Dir = dir.path();
        Dat_File_Name = QStringLiteral("ORVIX 5.dat");
        for (const char *name : {"ORVIX 5.dat", "ORVIX 5.dat2"}) {
            // The file closes when it goes out of scope at the end of each pass, so both are
            // complete on disk before a test looks for them.
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2048, '\0'));
        }
        FW_Ident.FW_Version_Number = 385;
        for (QComboBox *box : {CFG_Pages()->ComboBox_CFG_TMP_Gas, CFG_Pages()->ComboBox_CFG_TMP_Vap, CFG_Pages()->ComboBox_CFG_TMP_In}) {
            box->clear();
            box->addItems(TMP_Type_Names);
        }
    }
    QTemporaryDir dir;
};

TEST_F(CfgTypesUiTables, MessageNamesTheMissingTable)
{
    Config_Object.TS_Type = 0x01; // gas sensor type 1
    EXPECT_FALSE(CFG_TMP_Table_Files_Check_All());
    EXPECT_EQ(MSG_Text, QStringLiteral("\"ORVIX 5.dat1\" ") + LNG_Text(QStringLiteral("Error_File_not_found")) + QLatin1Char(' ')
                            + LNG_Text(QStringLiteral("Error_Temperature")) + QStringLiteral(". ")
                            + LNG_Text(QStringLiteral("Error_Data_Transmitt")));
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GI_Season->isEnabled()) << "the gas sensor's controls are greyed";
    // The argument is the sensor, not the type: further down the same call gives true once the gas
    // sensor is back at type 0, although the type 1 table is still missing.
    EXPECT_FALSE(TMP_Table_Present(1));
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_TVapPG->isEnabled());
    Config_Object.TS_Type = 0x02 << 2; // vaporizer type 2: present
    EXPECT_TRUE(CFG_TMP_Table_Files_Check_All());
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GI_Season->isEnabled());
    EXPECT_TRUE(TMP_Table_Present(1));
}

// The vaporiser sensor without its table greys the vaporiser temperatures it measures: the
// switching's and the map recording's, with their captions; its table found enables them again.
TEST_F(CfgTypesUiTables, TheVaporiserSensorWithoutItsTableGreysItsTemperatures)
{
    CFG_Page_Controls &pg = *CFG_Pages();
    const std::vector<QWidget *> measured{pg.EditFloat_CFG_TVapPG, pg.Label_CFG_TVapPG, pg.EditFloat_CFG_TVapGP,
                                          pg.Label_CFG_TVapGP, pg.EditFloat_CFG_Map_TVapRec, pg.Label_CFG_Map_TVapRec};
    for (const bool present : {false, true}) {
        // The values are 0x08 and 0x04, so the gas field stays 0, a type with a table, and the gas
        // controls must remain enabled in both passes.
        Config_Object.TS_Type = (present ? 0x02 : 0x01) << 2; // vaporiser type 2 has its table, 1 not
        EXPECT_EQ(CFG_TMP_Table_Files_Check_All(), present);
        for (QWidget *w : measured) {
            SCOPED_TRACE(w->objectName().toStdString() + (present ? " table present" : " table missing"));
            EXPECT_EQ(w->isEnabled(), present);
        }
        EXPECT_TRUE(pg.EditFloat_CFG_GI_Season->isEnabled()) << "the gas sensor's controls stay";
    }
}

TEST_F(CfgTypesUiTables, EachSensorWithoutItsTableIsNamedOnceInSensorOrder)
{
    // Gas and vaporiser sensors both of type 1, the inside sensor of type 3: three missing tables,
    // two of them the same file.
    Config_Object.TS_Type = 0x01 | (0x01 << 2) | (0x03 << 4);
    // The packed value is 0x01 + 0x04 + 0x30 = 0x35. The shared file is named twice because the
    // list goes by sensor and duplicates are kept; the wording after the names is left open here.
    EXPECT_TRUE(TMP_Missing_Tables_Message().startsWith(
        QStringLiteral("\"ORVIX 5.dat1\", \"ORVIX 5.dat1\", \"ORVIX 5.dat3\" ")))
        << TMP_Missing_Tables_Message().toStdString();
}

TEST_F(CfgTypesUiTables, StoredTypeThreeSelectsNothing)
{
    // 0x0C puts 3 in the vaporiser's field and leaves the gas field at 0. Two bits can hold 3, but
    // the list has no entry for it, so nothing is selected instead of a neighbouring type.
    Config_Object.TS_Type = 0x03 << 2;
    TMP_Types_Show();
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_TMP_Vap->currentIndex(), -1);
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_TMP_Gas->currentIndex(), 0);
    EXPECT_FALSE(CFG_TMP_Table_Files_Check_All()) << "nothing is sent until a type is chosen";
}

TEST_F(CfgTypesUiTables, TypeChangeKeepsTheOtherBitsAndRefusesStrangeText)
{
    // Starts as 0x21, gas type 1 and inside type 2. Choosing vaporiser type 2 adds 0x08 and gives
    // 0x29; losing either of the other fields would change the sum.
    Config_Object.TS_Type = 0x01 | (0x02 << 4);
    CFG_Pages()->ComboBox_CFG_TMP_Vap->setCurrentIndex(2);
    TMP_Type_Changed(2);
    EXPECT_EQ(Config_Object.TS_Type, 0x01 | (0x02 << 2) | (0x02 << 4));
    // Making the box editable is the way to get a text into it that no entry has. The refused text
    // must leave 0x29 alone and be replaced by the stored type's name.
    CFG_Pages()->ComboBox_CFG_TMP_Vap->setEditable(true);
    CFG_Pages()->ComboBox_CFG_TMP_Vap->setEditText(QStringLiteral("47 kOm"));
    TMP_Type_Changed(2);
    EXPECT_EQ(Config_Object.TS_Type, 0x01 | (0x02 << 2) | (0x02 << 4));
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_TMP_Vap->currentText(), QStringLiteral("10 kOm"));
}

TEST_F(CfgTypesUiTables, WarningOnceEachTimeATableGoesMissing)
{
    // Counts the warnings that exist under the window. None is closed in this test, so the number
    // adds up over the calls.
    auto warnings = [&] { return form->findChildren<QWidget *>(QStringLiteral("TMP_Table_Warning")).size(); };
    QString path;
    // The gas sensor's table found present first, whatever the tests before left remembered.
    Config_Object.TS_Type = 0;
    ASSERT_TRUE(CFG_TMP_Table_File_Check(true, 1, path));
    ASSERT_EQ(warnings(), 0);
    Config_Object.TS_Type = 0x01;
    EXPECT_FALSE(CFG_TMP_Table_File_Check(true, 1, path));
    // The table is still missing, so the answer stays false, but no second warning appears.
    EXPECT_FALSE(CFG_TMP_Table_File_Check(true, 1, path));
    EXPECT_EQ(warnings(), 1);
    // Finding the table again rearms the warning, so the next loss is reported anew and the count
    // reaches 2.
    Config_Object.TS_Type = 0;
    EXPECT_TRUE(CFG_TMP_Table_File_Check(true, 1, path));
    Config_Object.TS_Type = 0x01;
    EXPECT_FALSE(CFG_TMP_Table_File_Check(true, 1, path));
    EXPECT_EQ(warnings(), 2);
    for (int sensor : {0, 4, -1})
        EXPECT_TRUE(CFG_TMP_Table_File_Check(true, sensor, path)) << "no sensor, nothing out of range";
}

// The warning stands above the program's windows that stay on top, as every message does, without
// holding the live readings behind it.
TEST_F(CfgTypesUiTables, MissingTableWarningStandsOnTopAndDoesNotWait)
{
    QString path;
    // The table is found present first, since the warning comes just on the change from present to
    // missing and an earlier test may have left it missing.
    Config_Object.TS_Type = 0;
    ASSERT_TRUE(CFG_TMP_Table_File_Check(true, 1, path));
    Config_Object.TS_Type = 0x01;
    ASSERT_FALSE(CFG_TMP_Table_File_Check(true, 1, path));
    const QList<QMessageBox *> boxes = form->findChildren<QMessageBox *>(QStringLiteral("TMP_Table_Warning"));
    // Fatal on purpose: first() on an empty list is not allowed.
    ASSERT_EQ(boxes.size(), 1);
    QMessageBox *box = boxes.first();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(box->parentWidget(), form.get());
    // With this attribute closing the box also deletes it, so box must not be used after the close
    // below.
    EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
    box->close();
}

TEST_F(CfgTypesUi, LambdaTypeRefusedAndHintNumber)
{
    QComboBox *box = CFG_Pages()->ComboBox_CFG_LS_Type;
    // The names are numbered from 1 while combo items count from 0, so item 0 holds type 1.
    for (int i = 1; i <= LS_Type_Count; ++i)
        box->addItem(LS_Type_Names.value(i));
    Config_Object.Liambda_Type = QStringLiteral("0 - 5 V +");
    box->setEditable(true);
    box->setEditText(QStringLiteral("0 - 9 V"));
    // The handler is called directly with a text no type has: the stored name stays and is put
    // back into the box.
    Config_Editor_Implementation::Instance().ComboBox_CFG_LS_TypeChange();
    EXPECT_EQ(Config_Object.Liambda_Type, QStringLiteral("0 - 5 V +"));
    EXPECT_EQ(box->currentText(), QStringLiteral("0 - 5 V +"));
    EXPECT_EQ(CFG_LS_Type_Number(), 2);
    box->setCurrentIndex(0);
    Config_Editor_Implementation::Instance().ComboBox_CFG_LS_TypeChange();
    EXPECT_EQ(Config_Object.Liambda_Type, QStringLiteral("0 - 1 V"));
    // Choosing a type also stores the scale that belongs to it, not just its name.
    EXPECT_EQ(Config_Object.Liambda_Scale, 5);
    // A stored name outside the list gives number 0, which no type uses because they start at 1.
    Config_Object.Liambda_Type = QStringLiteral("nothing");
    EXPECT_EQ(CFG_LS_Type_Number(), 0);
}

} // namespace
