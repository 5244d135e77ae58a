// The car-file commands as the user reaches them: save (with its dialog's answers), open and
// apply, the history copy and the register, the car page's edits, number, keys, status label,
// New and the search, the car ID of a new car, the manual. Offscreen, with the main window.
#include "config/cfg_page_init.h"
#include "config/config_implementation_class.h"
#include "support/car_file_line.h"
#include "support/mock_calibration_pages.h"
#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_registry.h"
#include "config/car_page_builder.h"
#include "config/form_dtb.h"
#include "config/cfg_car_page_controls.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/message_window_interface.h"
#include "core/msg.h"
#include "core_ui/form_msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/ident.h"
#include "mainwindow/car_file_status.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/file_size_limit.h"
#include "support/main_window_test.h"
#include "support/named_pipe.h"
#include "support/script_walk.h"
#include "support/source_lines.h"
#include "link/frame_buffers.h"
#include "link/link_engine.h"
#include "link/model_test_util.h"
#include "link/scripts.h"
#include "link/wire_format.h"
#include "link/sequencer.h"
#include "link_ui/connection_indicators.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QFileInfo>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QKeyEvent>

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

// A key pressed and released in a widget, as typing gives it.
void Key_Click(QWidget *widget, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

QColor Text_Colour(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

// A whole car file as the Windows builds write it, formed line by line: every key of the table
// with a value the reader takes as it stands, Windows-1252 bytes in the car and owner texts
// (0x81 and 0x8D have no character there), a memo break as 29 then 26, and a key of another
// build in the middle. Firmware from level 85 always shows the correction factors as curves, so
// the file carries the curve points. The injector type is the user-defined one, whose timings a load keeps as
// they stand (a stock type brings its own).
QByteArray Windows_Car_File(bool fac_diagram_on = true)
{
    const QList<QPair<QByteArray, QByteArray>> values = {
        {"APP_Name", Program_Name.toLatin1()}, {"APP_Version", "5.20"}, {"APP_Date", "2020.05.25"},
        {"Program_Name", "QV - KA"}, {"Program_Version", "6.85"},
        {"Program_Date", "2019.11.02"},        {"RPM_Source", "1:4"},
        {"Inject_Type", "ANOTHER"}, {"Inject_Num", "8"},
        {"Liambda_Type", LS_Type_Names.value(2).toLatin1()},      {"Level_Type", GLS_Type_Name(2).toLatin1()},
        {"PG_Yellow_Wire", "4"},               {"Car_ID", "4711"},
        {"Car_Model", "Peugeot 206 \xE9t\xE9"}, {"User_Name", "M\xFCller \x81\x8D"},
        {"Car_Comments", "line 1\x1D\x1Aline 2"}, {"Date_Save", "07.03.2020"}, {"Date_Mounting", "01.02.2020"},
        {"GEN_RPM", "820"}, {"GEN_OBD_Short_Trim", "-3 %"}, {"OBD_Factor_IR_K", "1.02"},
        {"OBD_Protocol", "ISO 9141"}, {"Infl_DiffPress_S", "-12"}, {"OBD_ERR_Counter", "4000000000"},
        {"Auto_Corr_MAP", "False"}, {"FAC_Diagram_ON", fac_diagram_on ? "True" : "False"}, {"CFG_PI_Extra_ON", "False"},
        {"OBD_ERR_Error", "0"}, {"PS_Press_Type", "1"}, {"PS_PressOffset", "0"}, {"TS_Type", "0"},
        {"Software_ETALON", "1000"}, {"Buzzer_Petrol_Mode_ON", "False"}, // small family only
        {"Petrol_Pass_ON", "False"}, // paired gas only with group injection
        {"Blow_Off_Gas_Pulse", "44"}, {"Blow_Off_Gas_Period", "120"}, // sent halved, per cylinder: on their grids
        // Engine speeds that their periods carry (458 .. 8000 rpm).
        {"PG_RPM", "1500"}, {"GP_RPM_Petrol", "1700"}, {"GP_RPM_Gas", "1200"}, {"SaveMap_RPM_From", "800"},
        {"SaveMap_RPM_To", "4000"}, {"GP_RPM_Petrol_Idle", "900"}, {"Enrichment_Petrol_RPM", "3500"},
        {"OBD_ERR_RPM", "1100"}, {"GLS_CNP_RPM", "2500"}, {"GPG_PET_RPM_RPM_1", "1000"}, {"GPG_PET_RPM_RPM_2", "1500"},
        {"GPG_PET_RPM_RPM_3", "2000"}, {"GPG_PET_RPM_RPM_4", "2500"}, {"GPG_PET_RPM_RPM_5", "3000"},
        {"GPG_PET_RPM_RPM_6", "3500"}, {"GPG_PET_RPM_RPM_7", "4000"}, {"GPG_PET_RPM_RPM_8", "4500"},
    };
    QByteArray file;
    int n = 0;
    for (const QString &key : Car_File_Key_Order(false, fac_diagram_on, false, 0)) {
        const QByteArray k = key.toLatin1();
        QByteArray value;
        bool given = false;
        for (const auto &[vk, vv] : values)
            if (vk == k)
                value = vv, given = true;
        if (!given) {
            const Config_Field *f = CFG_Field_Find(k.constData());
            if (f && std::holds_alternative<bool Config_Class::*>(f->member))
                value = (n % 3 == 0) ? "True" : "False";
            else if (k.startsWith("GEN_") || k.startsWith("Program_") || k.startsWith("APP_")
                     || (f && std::holds_alternative<QString Config_Class::*>(f->member)))
                value = "text " + k;
            else if (k.startsWith("SoftWare_"))
                value = "0";
            else if (k.startsWith("FAC_") && k.contains("_X_"))
                value = QByteArray::number(n); // each point of a curve beyond the one before it
            else
                value = QByteArray::number(n % 50);
        }
        file += Line(k, value);
        if (k == "Car_Comments")
            file += Line("CAR_PHOTO", "front.jpg"); // a key of another build, upper-cased as a re-save leaves it
        ++n;
    }
    return file;
}

class CarFilesUi : public Main_Window_Test<>
{
protected:
    // The calibration's pages as this library sees them.
    Calibration_Pages_Double pages;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        saved_settings = Settings;
        saved_dirs = {Config_Dir, Settings_File, Print_Dir, Program_Dir, Dat_File_Name};
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
        Link_Connected = false;
        Master_Mode = false;
        Config_Dir = dir.filePath(QStringLiteral("Config"));
        QDir().mkpath(Config_Dir);
        Settings_File = dir.filePath(QStringLiteral("settings.ini"));
        Print_Dir = dir.filePath(QStringLiteral("Print/"));
        Program_Dir = dir.path();
        Dat_File_Name = QStringLiteral("orvix.dat");
        Action_Queue_Clear();
        Car_Files = Car_Files_Class{};
        Car_Files.Clock_Fixed = QDateTime(QDate(2020, 3, 7), QTime(14, 5, 31));
        Car_Page = Car_Page_Class{};
        Car_Registry = Car_Registry_Class{};
        MSG_Text.clear();
        CFG_Page_Init();
        CFG_Car_Page_Register();
        Open_Main_Window();
        page = CFG_Car_Page();
        ASSERT_NE(page, nullptr);
        // The car page is the page shown.
        form->Panel_CFG->show();
        form->Panel_CFG_Car->show();
    }
    void TearDown() override
    {
        Close_Main_Window();
        PRM_Free();
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Settings = saved_settings;
        Config_Dir = saved_dirs[0];
        Settings_File = saved_dirs[1];
        Print_Dir = saved_dirs[2];
        Program_Dir = saved_dirs[3];
        Dat_File_Name = saved_dirs[4];
        Link_Connected = false;
        Master_Mode = false;
        Action_Queue_Clear();
        Car_Files = Car_Files_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    QString Config_File(const QString &name) const { return Config_Dir + QLatin1Char('/') + name; }
    // The three temperature tables, without which nothing is sent to a controller.
    void Temperature_Tables()
    {
        for (int type = 0; type <= 3; ++type)
            Write_Bytes(DATA_Temp_Table_Path(type), "0\r\n");
    }
    bool Queued(int code) const
    {
        for (int i = 1; i <= Action_Queue.Count; ++i)
            if (Action_Queue.Slot[i] == code)
                return true;
        return false;
    }
    void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : text)
            Key_Click(edit, c.toUpper().unicode(), QString(c));
    }

    QTemporaryDir dir;
    CFG_Car_Page_Controls *page = nullptr;
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
    Settings_Class saved_settings;
    QStringList saved_dirs;
};

// ---- Save and open -------------------------------------------------------------------------------

TEST_F(CarFilesUi, WindowsFileOpenedAndSavedIsByteIdenticalWithItsHistoryCopy)
{
    const QByteArray windows = Windows_Car_File();
    Write_Bytes(Config_File(QStringLiteral("QV000005.cfg")), windows);
    CFG_Open_Dialog_Answer(true, Config_File(QStringLiteral("QV000005.cfg")));
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000005.cfg"));
    EXPECT_EQ(Config_Object.Car_Model, QString::fromLatin1("Peugeot 206 \xE9t\xE9"));
    EXPECT_EQ(page->Edit_Car_Data_Number->text(), QStringLiteral("QV000005"));
    EXPECT_EQ(page->Edit_Car_Data_Model->text(), QString::fromUtf8("Peugeot 206 été"));
    EXPECT_EQ(page->Memo_Car_Remarks->toPlainText(), QStringLiteral("line 1\nline 2"));
    // The settings file has the name at once.
    EXPECT_EQ(PRM_Read_Key_Of_File(Settings_File, QStringLiteral("CFG_File_Name")).value_or(QString()),
              QStringLiteral("QV000005.cfg"));

    CFG_Save_Dialog_Answer(false, {}); // cancelled: saved all the same
    const QByteArray saved = Read_Bytes(Config_File(QStringLiteral("QV000005.cfg")));
    EXPECT_EQ(saved, windows);
    if (saved != windows) {
        const QList<QByteArray> a = saved.split('\n'), b = windows.split('\n');
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                ADD_FAILURE() << "first differing line " << i << ":\n  " << a[i].constData() << "\n  " << b[i].constData();
                break;
            }
    }
    EXPECT_EQ(Read_Bytes(Config_File(QStringLiteral("History/QV000005/2020.03/07_14.05.cfg"))), windows);
    EXPECT_FALSE(QFileInfo::exists(Config_File(QStringLiteral("Config.log")))); // offline: no register line
}

TEST_F(CarFilesUi, TheFilesFactorViewSurvivesTheFeatureSwitchOfflineAndConnected)
{
    // The feature switch's view switch copies the factor box into the field, as the calibration
    // does; the box shows the view of before the file (ticked from start-up).
    ON_CALL(Fake_Calibration().Calibration_Reply_Views, FAC_View_Switch).WillByDefault([this] {
        Config_Object.FAC_Diagram_ON = pages.fac_diagram.isChecked();
    });
    struct Case
    {
        const char *name;
        bool file_view, box_before, connected;
    };
    const Case cases[] = {
        {"numeric file over a ticked box, offline", false, true, false},
        {"curves file over an unticked box, offline", true, false, false},
        {"numeric file over a ticked box, connected", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray windows = Windows_Car_File(c.file_view);
        Write_Bytes(Config_File(QStringLiteral("QV000005.cfg")), windows);
        pages.fac_diagram.setChecked(c.box_before);
        Config_Object.FAC_Diagram_ON = c.box_before;
        Link_Connected = c.connected;
        Settings.Send_Immediately = c.connected;
        CFG_Open_Dialog_Answer(true, Config_File(QStringLiteral("QV000005.cfg")));
        if (c.connected) {
            ASSERT_TRUE(Queued(9)); // connected, the load runs as action 9 of the link
            Action_Queue_Clear();
            CFG_Apply();
        }
        EXPECT_EQ(Config_Object.FAC_Diagram_ON, c.file_view) << "the field (and what a transmit sends)";
        EXPECT_EQ(pages.fac_diagram.isChecked(), c.file_view);
        if (c.connected)
            continue;
        CFG_Save_Dialog_Answer(false, {});
        const QByteArray saved = Read_Bytes(Config_File(QStringLiteral("QV000005.cfg")));
        EXPECT_EQ(saved, windows);
        EXPECT_EQ(saved.count("FAC_1_X_"), windows.count("FAC_1_X_"));
    }
    Link_Connected = false;
}

// A file of a four-curve build (no FAC_5_ keys) leaves the fifth curve as the program holds it
// (as the controller gave it, or its factory form), connected with Send_Immediately and offline,
// however old the file read before it; the save after it writes that curve, never zeros.
TEST_F(CarFilesUi, AFourCurveFileLeavesTheFifthCurveAsTheProgramHoldsIt)
{
    QByteArray four;
    for (const QByteArray &line : Windows_Car_File().split('\n'))
        if (!line.isEmpty() && !line.startsWith("FAC_5_"))
            four += line + '\n';
    ASSERT_TRUE(four.contains("FAC_4_Y_7"));
    FAC_Curve_Record held;
    for (int p = 0; p < 8; ++p) {
        held.Axis[size_t(p)] = -173 + 160 * p;
        held.Correction[size_t(p)] = 9000 + 125 * p;
    }
    const QString path = Config_File(QStringLiteral("QV000005.cfg"));
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        Write_Bytes(path, four);
        Calibration_Data.FAC_Curve_Table[1] = held;
        Calibration_Data.FAC_Curve_Table[5] = held;
        Link_Connected = connected;
        Settings.Send_Immediately = connected;
        CFG_Open_Dialog_Answer(true, path);
        if (connected) {
            ASSERT_TRUE(Queued(9));
            Action_Queue_Clear();
            CFG_Apply();
        }
        EXPECT_NE(Calibration_Data.FAC_Curve_Table[1].Axis, held.Axis); // the file's curve 1
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Axis, held.Axis);
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Correction, held.Correction);
        Link_Connected = false;
        CFG_Save_Dialog_Answer(false, {});
        const QByteArray saved = Read_Bytes(path);
        for (int p = 0; p < 8; ++p) {
            const QByteArray n = QByteArray::number(p);
            EXPECT_TRUE(saved.contains(Line("FAC_5_X_" + n, QByteArray::number(held.Axis[size_t(p)])))) << p;
            EXPECT_TRUE(saved.contains(Line("FAC_5_Y_" + n, QByteArray::number(held.Correction[size_t(p)])))) << p;
        }
    }
}

TEST_F(CarFilesUi, OpeningKeepsTheFilesYellowWireAndItsEightCylindersOffline)
{
    // The start-up family is the small one; the file names a big-family firmware.
    FW_Ident.FW_Small_Family_Flag = true;
    Write_Bytes(Config_File(QStringLiteral("QV000005.cfg")), Windows_Car_File());
    CFG_Open_Dialog_Answer(true, Config_File(QStringLiteral("QV000005.cfg")));
    EXPECT_EQ(Config_Object.Inject_Num, 8);
    EXPECT_EQ(Config_Object.PG_Yellow_Wire, 4);
    EXPECT_EQ(Action_Queue.Count, 0); // offline nothing is queued
}

// The program's own file opened on the controller it came from keeps what that controller gave:
// the feature switches the open runs for the firmware clear and set nothing of the file's values (at
// a connection they run at the identification, before the values are read). Before, a 6.87's
// petrol-mode buzzer (85, bit 5 of its first byte, which S sent back) went out cleared after the
// open, and a yellow-wire code of no list (134 = 03 00) as 1.
TEST_F(CarFilesUi, OpeningTheProgramsOwnFileKeepsWhatTheFeatureSwitchesClearBeforeARead)
{
    for (const int version : {687, 387}) {
        SCOPED_TRACE(version);
        // The controller identified, then its values read.
        FW_Ident = FW_Ident_Class{};
        FW_Ident.FW_Version_Number = version;
        FW_Family_Set(version);
        FW_Ident_Switches_Set();
        FW_Features_Apply();
        Config_Object.Program_Name = QStringLiteral("QV - KA");
        Config_Object.Program_Version = QString::number(version / 100) + QLatin1Char('.') + QString::number(version % 100);
        Config_Object.Buzzer_Petrol_Mode_ON = true;
        Config_Object.PG_Yellow_Wire = 3;
        Settings.CFG_File_Name = QStringLiteral("QV000005.cfg");
        CFG_Save();
        ASSERT_TRUE(QFileInfo::exists(Config_File(QStringLiteral("QV000005.cfg")))) << qPrintable(MSG_Text);
        Config_Object.Buzzer_Petrol_Mode_ON = false;
        Config_Object.PG_Yellow_Wire = 1;
        Link_Connected = true;
        CFG_Apply();
        Link_Connected = false;
        EXPECT_TRUE(Config_Object.Buzzer_Petrol_Mode_ON);
        EXPECT_EQ(Config_Object.PG_Yellow_Wire, 3);
        quint8 b1 = 0, b2 = 0;
        ASSERT_TRUE(Param_Encode_Bytes(85, b1, b2));
        EXPECT_TRUE(b1 & 0x20) << std::hex << int(b1);
    }
}

TEST_F(CarFilesUi, AFileThatCannotBeOpenedChangesNothingAndSendsNothing)
{
    Link_Connected = true;
    Settings.Send_Immediately = true;
    Temperature_Tables();
    Config_Object.Car_Model = QStringLiteral("kept");
    Config_Object.Inject_Num = 6;
    const struct { const char *what; QByteArray bytes; bool exists; QString message; } cases[] = {
        {"missing", {}, false, LNG_Text(QStringLiteral("Error_File_not_found"))},
        {"empty", "", true, "empty"},
        {"binary", QByteArray("\x00\x01\x02\xFF\x00", 5), true, "not a car file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Config_File(QStringLiteral("QV000077.cfg"));
        QFile::remove(path);
        if (c.exists)
            Write_Bytes(path, c.bytes);
        Car_Registry.CFG_File_Path = path;
        MSG_Text.clear();
        Action_Queue_Clear();
        CFG_Apply();
        EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
        EXPECT_TRUE(MSG_Text.contains(c.message)) << MSG_Text.toStdString();
        EXPECT_EQ(Config_Object.Car_Model, QStringLiteral("kept"));
        EXPECT_EQ(Config_Object.Inject_Num, 6);
        EXPECT_EQ(Action_Queue.Count, 0);
        if (c.exists) {
            EXPECT_EQ(Read_Bytes(path), c.bytes); // nothing written over
        }
    }
}

TEST_F(CarFilesUi, OpeningAHistoryCopyReadsItAndMakesTheCarsMainFileCurrent)
{
    QByteArray file = Windows_Car_File();
    file.replace(Line("Car_Model", "Peugeot 206 \xE9t\xE9"), Line("Car_Model", "from history"));
    const QString copy = Config_File(QStringLiteral("History/QV000123/2020.03/07_14.05.cfg"));
    Write_Bytes(copy, file);
    CFG_Open_Dialog_Answer(true, copy);
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000123.cfg"));
    EXPECT_EQ(Car_Registry.CFG_File_Path, copy);
    EXPECT_EQ(Config_Object.Car_Model, QStringLiteral("from history"));
    // Connected, the file is applied as action 9 at the poll's idle word.
    Link_Connected = true;
    CFG_Open_Dialog_Answer(true, copy);
    EXPECT_TRUE(Queued(9));
    // A cancelled dialog does nothing.
    Action_Queue_Clear();
    CFG_Open_Dialog_Answer(false, {});
    EXPECT_EQ(Action_Queue.Count, 0);
}

TEST_F(CarFilesUi, OpenDialogPreselection)
{
    Write_Bytes(Config_File(QStringLiteral("QV000001.cfg")), Line("Car_Model", "a"));
    Write_Bytes(Config_File(QStringLiteral("Temp.cfg")), Line("Car_Model", "t"));
    const struct { const char *setting; const char *expected; } cases[] = {
        {"Default", ""}, {"QV000001.cfg", "QV000001.cfg"}, {"QV000002.cfg", ""}, {"", "Temp.cfg"}, {".cfg", "Temp.cfg"},
        {"../x.cfg", ""},
    };
    for (const auto &c : cases) {
        Settings.CFG_File_Name = QLatin1String(c.setting);
        EXPECT_EQ(CFG_Open_Dialog_Preselect(), QLatin1String(c.expected)) << c.setting;
    }
}

TEST_F(CarFilesUi, NewCarSaveGetsTheNextNumberOfflineWithoutARegisterLine)
{
    Write_Bytes(Config_File(QStringLiteral("Config.log")), "QV000041 01.01.2020\r\n");
    Write_Bytes(Config_File(QStringLiteral("QV000042.cfg")), Line("Car_Model", "taken"));
    CFG_Save_Dialog_Answer(false, {});
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000043.cfg"));
    EXPECT_EQ(page->Edit_Car_Data_Number->text(), QStringLiteral("QV000043"));
    EXPECT_TRUE(QFileInfo::exists(Config_File(QStringLiteral("QV000043.cfg"))));
    EXPECT_EQ(Read_Bytes(Config_File(QStringLiteral("Config.log"))), QByteArray("QV000041 01.01.2020\r\n"));
}

// A file holding a value that its parameter cannot carry is told as damaged at that key and, opened
// while connected with "Send_Immediately", sends nothing: the configuration before it stays, in the
// program and in the controller. The same file with the value mended is sent whole.
TEST_F(CarFilesUi, ADamagedFileOpenedConnectedSendsNothing)
{
    Link_Connected = true;
    Temperature_Tables();
    Settings.Send_Immediately = true;
    struct Case
    {
        const char *name;
        QByteArray line;
        const char *told;   // nullptr: the file is read and sent
    } cases[] = {
        {"sensor types 256 (went out as 0 over the controller's 6)", Line("TS_Type", "256"), "TS_Type 256"},
        {"a level that would set the LANOS flag", Line("Level1", "1024"), "Level1 1024"},
        {"sensor types 6", Line("TS_Type", "6"), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = Windows_Car_File(false);
        const QByteArray key = c.line.left(c.line.indexOf(' ')) + ' ';
        const int at = file.indexOf("\n" + key) + 1;
        ASSERT_GT(at, 0);
        file.replace(at, file.indexOf('\n', at) + 1 - at, c.line);
        Write_Bytes(Config_File(QStringLiteral("QV000005.cfg")), file);
        Config_Object.TS_Type = 2;
        Config_Object.Car_Model = QStringLiteral("Before");
        MSG_Text.clear();
        Action_Queue_Clear();
        CFG_Open_Dialog_Answer(true, Config_File(QStringLiteral("QV000005.cfg")));
        ASSERT_TRUE(Queued(9));
        Action_Queue_Clear();
        CFG_Apply();
        if (c.told) {
            EXPECT_FALSE(Queued(5)) << "the configuration was sent";
            EXPECT_EQ(Config_Object.TS_Type, 2);
            EXPECT_EQ(Config_Object.Car_Model, QStringLiteral("Before"));
            EXPECT_TRUE(MSG_Text.contains(QLatin1String(c.told))) << MSG_Text.toStdString();
            EXPECT_TRUE(MSG_Text.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad")))) << MSG_Text.toStdString();
        } else {
            EXPECT_TRUE(Queued(5));
            EXPECT_EQ(Config_Object.Car_Model, QString::fromLatin1("Peugeot 206 \xE9t\xE9"));
        }
    }
    Link_Connected = false;
}

// A file the open refuses leaves the current file as it was: its name (in the settings and their
// file, on the status line), the path kept of it, and the file itself; the next save writes the
// current file, never the refused one.
TEST_F(CarFilesUi, ARefusedFileStaysAsItWasAndTheNextSaveWritesTheCurrentFile)
{
    Temperature_Tables();
    QByteArray damaged = Windows_Car_File(false);
    const int at = damaged.indexOf("\nLevel1 ") + 1;
    ASSERT_GT(at, 0);
    damaged.replace(at, damaged.indexOf('\n', at) + 1 - at, Line("Level1", "1024"));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {{"empty", QByteArray()}, {"damaged at a key", damaged}};
    const QString current = Config_File(QStringLiteral("QV000001.cfg"));
    const QString refused = Config_File(QStringLiteral("QV000002.cfg"));
    for (const auto &file : files) {
        for (const bool connected : {false, true}) {
            SCOPED_TRACE(std::string(file.name) + (connected ? ", connected" : ", offline"));
            Link_Connected = connected;
            Action_Queue_Clear();
            Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
            PRM_Write_Key(Settings_File, QStringLiteral("CFG_File_Name"), Settings.CFG_File_Name);
            Write_Bytes(current, Line("Car_Model", "current"));
            Car_Registry.CFG_File_Path = current;
            Write_Bytes(refused, file.bytes);
            const QString line = Info_Line_Text();
            MSG_Text.clear();
            CFG_Open_Dialog_Answer(true, refused); // L
            if (connected) {
                ASSERT_TRUE(Queued(9));
                Action_Queue_Clear();
                CFG_Apply(); // action 9
            }
            EXPECT_FALSE(MSG_Text.isEmpty()) << "the refusal is told";
            EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000001.cfg"));
            EXPECT_EQ(PRM_Read_Key_Of_File(Settings_File, QStringLiteral("CFG_File_Name")).value_or(QString()),
                      QStringLiteral("QV000001.cfg"));
            EXPECT_EQ(Car_Registry.CFG_File_Path, current);
            EXPECT_EQ(Info_Line_Text(), line);
            CFG_Save_Dialog_Answer(false, {}); // S
            if (connected) {
                ASSERT_TRUE(Queued(10));
                CFG_Save_Waited(); // action 10
            }
            EXPECT_EQ(Read_Bytes(refused), file.bytes) << "the refused file was written over";
            EXPECT_FALSE(QFileInfo::exists(Config_File(QStringLiteral("History/QV000002"))));
            EXPECT_NE(Read_Bytes(current), Line("Car_Model", "current")) << "the current file was saved";
            QDir(Config_File(QStringLiteral("History"))).removeRecursively();
        }
    }
}


// Nothing is saved between the identification and the end of the read of the configuration: a
// save asked for meanwhile (S, or a window's save through CFG_Save) runs as action 10 after the
// script, with what the whole read brought. S right after the identification comes before the
// controller counts as connected (word 19).
TEST_F(CarFilesUi, ASaveDuringAReadOfTheConfigurationWaitsForItsEnd)
{
    Temperature_Tables();
    const struct
    {
        const char *name;
        int word; // the save comes when this word runs
        std::function<void()> save;
    } saves[] = {
        {"S right after the identification", 49, [] { CFG_Save_Dialog_Answer(false, {}); }},
        {"a save between the fifth curve and the parameter block", 37, [] { CFG_Save(); }},
    };
    const QString car = Config_File(QStringLiteral("QV000001.cfg"));
    for (const Reading_Script &script : Reading_Scripts) {
        for (const auto &save : saves) {
            if (save.word == 49 && script.name != Reading_Scripts[0].name)
                continue; // only the connect script identifies
            SCOPED_TRACE(std::string(script.name) + ": " + save.name);
            QFile::remove(car);
            Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
            Link_Connected = save.word != 49;
            Action_Queue_Clear();
            bool written_at_once = true;
            Script_Walk walk(save.word, [&] {
                save.save();
                written_at_once = QFileInfo::exists(car);
            });
            script.start();
            ASSERT_TRUE(walk.Until_Poll());
            ASSERT_TRUE(walk.Ran) << "the word came";
            EXPECT_FALSE(written_at_once) << "saved inside the read";
            EXPECT_TRUE(Queued(10)) << "the save waits as action 10";
            CFG_Save_Waited(); // the poll's idle word
            EXPECT_TRUE(QFileInfo::exists(car)) << "saved after the read";
            Link_Connected = false;
        }
    }
}

// The injection-type detection (action 22) reads the parameter block and the calibration curve
// back after its run, the service-timer read (action 24) the timer's fields: both read what the car
// file holds, so a save asked meanwhile waits for their end, as during R, and is made then.
TEST_F(CarFilesUi, ASaveDuringTheDetectionsOrTheServiceTimersReadWaitsForItsEnd)
{
    Temperature_Tables();
    const struct
    {
        int code;
        int word; // the save comes when this word runs
        const char *name;
    } reads[] = {
        {22, 41, "the detection, between the parameter block and the calibration curve"},
        {22, 116, "the detection, as its result is applied"},
        {24, 82, "the service timer's read, at its reply"},
    };
    const QString car = Config_File(QStringLiteral("QV000012.cfg"));
    for (const auto &read : reads) {
        SCOPED_TRACE(read.name);
        QFile::remove(car);
        Settings.CFG_File_Name = QStringLiteral("QV000012.cfg");
        Link_Connected = true;
        Action_Queue_Clear();
        Diagnostics_Data.Inject_Detect_Flag = true; // the detection is done at its first status
        bool written_at_once = true;
        Script_Walk walk(read.word, [&] {
            CFG_Save();
            written_at_once = QFileInfo::exists(car);
        });
        Action_Queue_Add(std::uint8_t(read.code));
        Script_Idle_Dispatch();
        // The detection's script begins as the poll does (word 28): the word first, then the poll.
        for (int pass = 0; pass < 300 && !walk.Ran; ++pass)
            Script_Step();
        ASSERT_TRUE(walk.Ran) << "the word came";
        // Then to the status poll (28, 29, 30 ...).
        int pass = 0;
        while (pass++ < 300 && !(Script_State.Script_Program[1] == 28 && Script_State.Script_Program[2] == 29))
            Script_Step();
        ASSERT_LT(pass, 300) << "the script reached the poll";
        EXPECT_FALSE(written_at_once) << "saved inside the read";
        EXPECT_TRUE(Queued(10)) << "the save waits as action 10";
        EXPECT_FALSE(Scripts_State.Config_Read_Running) << "the read did not end with its script";
        CFG_Save_Waited(); // the poll's idle word
        EXPECT_TRUE(QFileInfo::exists(car)) << "saved after the read";
        Link_Connected = false;
        Diagnostics_Data.Inject_Detect_Flag = false;
    }
}

// Every route to a save (S, and the save a window asks through CFG_Save: the print page, the
// gas-level window, the loader's Load) at every word of the connect script and of R, then the link
// lost: a whole car file of what the read brought, or the user told that the save was not made (on
// the error output too), never a file of what the program held before the read.
TEST_F(CarFilesUi, EveryRouteToASaveAtEveryWordOfAReadThenTheLinkLostSavesWholeOrTells)
{
    Temperature_Tables();
    const QString car = Config_File(QStringLiteral("QV000011.cfg"));
    const QString told = LNG_Text(QStringLiteral("Error_CFG_Save_Not_Made"));
    ASSERT_FALSE(told.isEmpty());
    const struct
    {
        const char *name;
        std::function<void()> save;
    } routes[] = {
        {"S", [] { CFG_Save_Dialog_Answer(false, {}); }},
        {"a window's save", [] { CFG_Save(); }},
    };
    for (const Reading_Script &script : {Reading_Scripts[0], Reading_Scripts[1]}) {
        // The words of the script up to the status poll.
        int words = 0;
        {
            Link_Connected = script.name != Reading_Scripts[0].name;
            Action_Queue_Clear();
            Script_Walk walk(0, [] {});
            script.start();
            while (Script_State.Script_Program[1] != 28 && words < 300) {
                Script_Step();
                ++words;
            }
        }
        ASSERT_LT(words, 300);
        for (const auto &route : routes) {
            for (int steps = 1; steps <= words; ++steps) {
                SCOPED_TRACE(std::string(script.name) + ", " + route.name + " after word " + std::to_string(steps));
                QFile::remove(car);
                Settings.CFG_File_Name = QStringLiteral("QV000011.cfg");
                Link_Connected = script.name != Reading_Scripts[0].name;
                Action_Queue_Clear();
                MSG_Close();
                Config_Object.OBD_Range = 5; // what the program held before the read
                // R reads again a controller read whole; the connect script begins with none identified.
                Scripts_State.Controller_Identified = Scripts_State.Controller_Read_Shown = Link_Connected;
                Script_Walk walk(0, [] {});
                script.start();
                for (int i = 0; i < steps; ++i)
                    Script_Step();
                const bool reading = Scripts_State.Config_Read_Running;
                Config_Object.OBD_Range = 17; // what the read brought so far
                testing::internal::CaptureStderr();
                route.save();
                const bool at_once = QFileInfo::exists(car);
                RxTx_On_Disconnected(); // the controller pulled
                const std::string error_output = testing::internal::GetCapturedStderr();
                EXPECT_FALSE(Queued(10)) << "a save left waiting";
                if (reading) {
                    EXPECT_FALSE(at_once) << "saved inside the read";
                    EXPECT_FALSE(QFileInfo::exists(car)) << "a configuration read in part was saved";
                    EXPECT_TRUE(MSG_Text_Fill().contains(told)) << MSG_Text_Fill().toStdString();
                    EXPECT_NE(error_output.find(told.toStdString()), std::string::npos) << error_output;
                    // Asked for again with the link lost: still half a read, told at once.
                    MSG_Close();
                    route.save();
                    EXPECT_FALSE(QFileInfo::exists(car)) << "half a read saved after the link was lost";
                    EXPECT_TRUE(MSG_Text_Fill().contains(told)) << MSG_Text_Fill().toStdString();
                    EXPECT_FALSE(Queued(10)) << "a save left waiting";
                } else {
                    ASSERT_TRUE(PRM_Load(car)) << "the save was dropped";
                    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("OBD_Range")).value_or(0), 17);
                    PRM_Free();
                    EXPECT_FALSE(MSG_Text_Fill().contains(told));
                }
            }
        }
    }
    Link_Connected = false;
    // A read cut short, then a car file opened: what the screen shows is the file, and it is saved.
    Scripts_State.Controller_Identified = true;
    Scripts_State.Controller_Read_Shown = false;
    MSG_Close();
    CFG_Save();
    EXPECT_TRUE(MSG_Text_Fill().contains(told)) << "half a read saved";
    ASSERT_TRUE(QFileInfo::exists(car));
    const QString copy = Config_File(QStringLiteral("QV000012.cfg"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(car, copy));
    CFG_Open_Dialog_Answer(true, copy);
    MSG_Close();
    QFile::remove(copy);
    CFG_Save();
    EXPECT_TRUE(QFileInfo::exists(copy)) << "the file opened was not saved";
    EXPECT_FALSE(MSG_Text_Fill().contains(told));
}

// A save that waits is not dropped when the link ends: made with what the program holds when the
// read had ended, else told as not made; a name given for it whose file was never written is not
// left on the status line or in the settings.
TEST_F(CarFilesUi, ASaveWaitingWhenTheLinkEndsIsMadeWhenWholeElseTold)
{
    Temperature_Tables();
    const QString car = Config_File(QStringLiteral("QV000009.cfg"));
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "the link ends inside the read" : "the link ends after the read");
        QFile::remove(car);
        Settings.CFG_File_Name.clear();
        PRM_Write_Key(Settings_File, QStringLiteral("CFG_File_Name"), QString());
        Link_Connected = true;
        Action_Queue_Clear();
        MSG_Close();
        Script_Walk walk(37, [&] {
            if (reading) {
                CFG_Save_Dialog_Answer(true, car); // S, a new name
                RxTx_On_Disconnected();            // the controller pulled
            }
        });
        Action_Queue_Add(12); // R
        Script_Idle_Dispatch();
        ASSERT_TRUE(walk.Until_Poll() || !Link_Connected);
        if (!reading) {
            CFG_Save_Dialog_Answer(true, car); // S, a new name, queued at the idle word
            ASSERT_TRUE(Queued(10));
            RxTx_On_Disconnected(); // the controller pulled before the idle word
        }
        EXPECT_FALSE(Link_Connected);
        EXPECT_FALSE(Queued(10));
        if (reading) {
            EXPECT_FALSE(QFileInfo::exists(car)) << "a configuration read in part was saved";
            const QString told = LNG_Text(QStringLiteral("Error_CFG_Save_Not_Made"));
            EXPECT_FALSE(told.isEmpty());
            EXPECT_TRUE(!told.isEmpty() && MSG_Text_Fill().contains(told)) << MSG_Text_Fill().toStdString();
            EXPECT_TRUE(Settings.CFG_File_Name.isEmpty()) << Settings.CFG_File_Name.toStdString();
            EXPECT_EQ(PRM_Read_Key_Of_File(Settings_File, QStringLiteral("CFG_File_Name")).value_or(QStringLiteral("?")),
                      QString());
            EXPECT_FALSE(Info_Line_Text().contains(QStringLiteral("QV000009")));
        } else {
            EXPECT_TRUE(QFileInfo::exists(car)) << "the save was dropped";
            EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000009.cfg"));
        }
    }
}

// The message that names a damaged file closes from the keyboard as from a click: Return presses
// its button as Space does.
TEST_F(CarFilesUi, TheDamagedFileMessageClosesWithReturn)
{
    TForm_MSG message;
    message.Main_Window = form.get();
    Message_Window.Register(&Message_Window_Implementation());
    const auto fakes_back = qScopeGuard([] {
        MSG_Close();
        Message_Window.Register(&Window_Fakes().Message_Window);
    });
    QByteArray file = Windows_Car_File(false);
    const int at = file.indexOf("\nTS_Type ") + 1;
    ASSERT_GT(at, 0);
    file.replace(at, file.indexOf('\n', at) + 1 - at, Line("TS_Type", "256"));
    Write_Bytes(Config_File(QStringLiteral("QV000005.cfg")), file);
    CFG_Open_Dialog_Answer(true, Config_File(QStringLiteral("QV000005.cfg")));
    ASSERT_TRUE(Wait_Until([&] { return MSG_Open && message.isVisible(); }, Event_Timeout, "the message shown"));
    ASSERT_TRUE(message.Label_MSG_Text);
    EXPECT_TRUE(message.Label_MSG_Text->text().contains(LNG_Text(QStringLiteral("Error_CFG_data_bad"))))
        << message.Label_MSG_Text->text().toStdString();
    ASSERT_TRUE(message.Buttons[0]);
    ASSERT_EQ(message.focusWidget(), message.Buttons[0]) << "its button has the window's keyboard";
    Key_Click(message.focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(Wait_Until([&] { return !MSG_Open && !message.isVisible(); }, Event_Timeout, "the message closed"));
}

TEST_F(CarFilesUi, ConnectedSaveRunsAsActionTenAndSendsOnlyWithSendImmediately)
{
    Link_Connected = true;
    Temperature_Tables();
    Settings.All_Togetheer = false; // 11 is not widened to the whole configuration
    Settings.CFG_File_Name = QStringLiteral("QV000007.cfg");
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send);
        Settings.Send_Immediately = send;
        Action_Queue_Clear();
        CFG_Save_Dialog_Answer(false, {});
        EXPECT_TRUE(Queued(10));
        EXPECT_EQ(Queued(11), send);
        EXPECT_FALSE(QFileInfo::exists(Config_File(QStringLiteral("QV000007.cfg")))); // not before the idle word
    }
    // Action 10 itself: the car number registered (action 7), the register line, the file.
    Action_Queue_Clear();
    Config_Object.Car_Number = QStringLiteral("QV000001");
    Config_Object.Program_Name = QStringLiteral("QV - KA");
    CFG_Save();
    EXPECT_TRUE(Queued(7));
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral("QV000007"));
    EXPECT_TRUE(QFileInfo::exists(Config_File(QStringLiteral("QV000007.cfg"))));
    EXPECT_TRUE(Read_Bytes(Config_File(QStringLiteral("Config.log"))).startsWith("QV000007 "));
}

TEST_F(CarFilesUi, SaveDialogAnswerNamesTheFileAndASecondFolderGetsOneCopy)
{
    const QString other = dir.filePath(QStringLiteral("usb/cars"));
    CFG_Save_Dialog_Answer(true, other + QStringLiteral("/QV000300.cfg"));
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000300.cfg"));
    EXPECT_EQ(PRM_Read_Key_Of_File(Settings_File, QStringLiteral("CFG_File_Name")).value_or(QString()),
              QStringLiteral("QV000300.cfg"));
    EXPECT_EQ(page->Edit_Car_Data_Number->text(), QStringLiteral("QV000300"));
    EXPECT_TRUE(QFileInfo::exists(Config_File(QStringLiteral("QV000300.cfg"))));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/QV000300.cfg")));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/History")));
    EXPECT_TRUE(Car_Files.Second_Folder.isEmpty()); // forgotten after the save
    // The next save writes the main folder only.
    QFile::remove(other + QStringLiteral("/QV000300.cfg"));
    CFG_Save();
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/QV000300.cfg")));
}

TEST_F(CarFilesUi, ASecondFolderThatCannotBeMadeGivesAMessageAfterTheMainFile)
{
    Write_Bytes(dir.filePath(QStringLiteral("plain_file")), "x");
    CFG_Save_Dialog_Answer(true, dir.filePath(QStringLiteral("plain_file/QV000301.cfg")));
    EXPECT_TRUE(QFileInfo::exists(Config_File(QStringLiteral("QV000301.cfg"))));
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_FALSE(MSG_Text.isEmpty());
}

TEST_F(CarFilesUi, NamesThatAreNotPlainAreRefusedFromEverySource)
{
    Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
    CFG_Save_Dialog_Answer(true, Config_Dir + QStringLiteral("/bad\x01name.cfg"));
    EXPECT_EQ(MSG_Text, QStringLiteral("Error_CFG_File_Name"));
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000001.cfg"));
    MSG_Text.clear();
    Settings.CFG_File_Name = QStringLiteral("../escape.cfg"); // as a settings file might hold it
    CFG_Save();
    EXPECT_EQ(MSG_Text, QStringLiteral("Error_CFG_File_Name"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.cfg"))));
    Write_Bytes(dir.filePath(QStringLiteral("escape.cfg")), Line("Car_Model", "outside"));
    MSG_Text.clear();
    CFG_Apply();
    EXPECT_EQ(MSG_Text, QStringLiteral("Error_CFG_File_Name"));
    EXPECT_NE(Config_Object.Car_Model, QStringLiteral("outside"));
    MSG_Text.clear();
    Type(page->Edit_Car_Data_Number, QStringLiteral("a/b"));
    EXPECT_EQ(MSG_Text, QStringLiteral("Error_CFG_File_Name"));
}

TEST_F(CarFilesUi, AFileThatCannotBeWrittenGivesAMessageAndKeepsTheOldFile)
{
    // The new car file does not fit under a file-size limit, as on a full disk; permissions would
    // not stop the superuser.
    Settings.CFG_File_Name = QStringLiteral("QV000009.cfg");
    Write_Bytes(Config_File(QStringLiteral("QV000009.cfg")), Line("Car_Model", "old"));
    {
        File_Size_Limit limit(16);
        ASSERT_TRUE(limit.ok());
        CFG_Save();
    }
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_EQ(Read_Bytes(Config_File(QStringLiteral("QV000009.cfg"))), Line("Car_Model", "old"));
    EXPECT_EQ(QDir(Config_Dir).entryList(QDir::Files), QStringList{QStringLiteral("QV000009.cfg")}) << "nothing left behind";
}

// A name that stands for a named pipe cannot take a car file: the message says the file could not
// be written (not what a reader says of a file it read), nothing waits on the pipe, and the car is
// not registered in Config.log for a file that was never written.
TEST_F(CarFilesUi, ASaveOntoANamedPipeSaysItWasNotWrittenAndRegistersNothing)
{
    Temperature_Tables();
    const QString pipe = Config_File(QStringLiteral("QV000321.cfg"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        Link_Connected = connected;
        Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
        Config_Object.Car_Number = QStringLiteral("QV000001");
        MSG_Close();
        Action_Queue_Clear();
        EXPECT_TRUE(Returns_At_Once(pipe, [&] {
            CFG_Save_Dialog_Answer(true, pipe);
            if (connected)
                CFG_Save(); // action 10
        }));
        EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000321.cfg"));
        EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
        const QString shown = MSG_Text_Fill();
        EXPECT_TRUE(shown.contains(LNG_Text(QStringLiteral("Error_CFG_File_Not_Written")))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(pipe)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("not a car file"))) << shown.toStdString();
        EXPECT_TRUE(Named_Pipe_Is(pipe));
        EXPECT_FALSE(Read_Bytes(Config_File(QStringLiteral("Config.log"))).contains("QV000321"))
            << "a car whose file was not written is not registered";
        EXPECT_FALSE(QFileInfo::exists(Config_File(QStringLiteral("History")))) << "no history copy";
    }
    // The same save onto a file: written and, connected, registered.
    ASSERT_TRUE(QFile::remove(pipe));
    CFG_Save();
    EXPECT_TRUE(QFileInfo(pipe).isFile());
    EXPECT_TRUE(Read_Bytes(Config_File(QStringLiteral("Config.log"))).startsWith("QV000321 "));
}

TEST_F(CarFilesUi, CarOwnerReadClearsAlwaysAndReadsWhenTheFileLoads)
{
    Write_Bytes(Config_File(QStringLiteral("QV000003.cfg")), Line("Car_Model", "Lada") + Line("Car_ID", "12"));
    Config_Object.User_Name = QStringLiteral("someone");
    EXPECT_TRUE(CFG_Car_Owner_Read(QStringLiteral("QV000003.cfg")));
    EXPECT_EQ(Config_Object.Car_Model, QStringLiteral("Lada"));
    EXPECT_EQ(Config_Object.Car_ID, 12);
    EXPECT_TRUE(Config_Object.User_Name.isEmpty());
    Config_Object.User_Name = QStringLiteral("someone");
    EXPECT_FALSE(CFG_Car_Owner_Read(QStringLiteral("QV000004.cfg")));
    EXPECT_TRUE(Config_Object.Car_Model.isEmpty());
    EXPECT_TRUE(Config_Object.User_Name.isEmpty());
}

// ---- Car ID, manual ----------------------------------------------------------------------------------

TEST_F(CarFilesUi, CarIdOfANewCar)
{
    const struct { bool dynamic; int word; bool master; int r; QTime t; int expected; } cases[] = {
        {true, 7, false, 0, QTime(12, 0, 0), 0},          // r 0 at second 0
        {true, 7, false, 0, QTime(12, 7, 9), 63},         // r 0: seconds x minutes
        {true, 7, false, 1000, QTime(12, 7, 30), 30000},  // r x seconds
        {true, 7, false, 65534, QTime(12, 7, 59), int((65534LL * 59) & 0xFFFF)}, // low 16 bits
        {false, 4242, false, 5, QTime(12, 7, 59), 4242},  // the settings' word
        {true, 7, true, 5, QTime(12, 7, 59), 0},          // master mode
        {false, 7, true, 5, QTime(12, 7, 59), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CFG_Car_ID_Of(c.dynamic, c.word, c.master, c.r, c.t), c.expected) << c.r << " " << c.t.toString().toStdString();
    Settings.Dynamic_ID = false;
    Settings.Word_ID = 321;
    Config_Editor_Implementation::Instance().CFG_Car_ID_New();
    EXPECT_EQ(Config_Object.Car_ID, 321);
    EXPECT_FALSE(Config_Object.Date_Save.isEmpty());
    EXPECT_EQ(page->Label_Car_Date_Last->text(), CFG_Short_Date(QDate(2020, 3, 7), QLocale::system()));
}

TEST_F(CarFilesUi, ManualByLanguageCodeAndAMissingOneGivesAMessage)
{
    const struct { const char *language, *code; } cases[] = {
        {"English", "en"}, {"Russian", "ru"}, {"lithuanian", "lt"}, {"Ukrainian", "ua"}, {"Klingon", "en"}, {"", "en"}};
    for (const auto &c : cases)
        EXPECT_EQ(Manual_Path(QLatin1String(c.language)), Print_Dir + QStringLiteral("User manual ") + QLatin1String(c.code) + QStringLiteral(".pdf"));
    Settings.Language = QStringLiteral("Deutsch");
    CFG_Manual_Open();
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_EQ(MSG_Text, QStringLiteral("Error_File_not_found"));
}

// ---- The car page ----------------------------------------------------------------------------------

TEST_F(CarFilesUi, NumberEditTrimsCutsToEightAndNamesTheFile)
{
    const struct { const char *typed, *shown, *file; bool enabled; } cases[] = {
        {"QV0001234", "QV000123", "QV000123.cfg", true},
        {"  QV7  ", "  QV7  ", "QV7.cfg", true},
        {"", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Type(page->Edit_Car_Data_Number, QLatin1String(c.typed));
        if (QLatin1String(c.typed).isEmpty())
            Key_Click(page->Edit_Car_Data_Number, Qt::Key_Backspace); // an edit emptied by the user
        EXPECT_EQ(page->Edit_Car_Data_Number->text(), QLatin1String(c.shown));
        EXPECT_EQ(Settings.CFG_File_Name, QLatin1String(c.file));
        EXPECT_EQ(page->Edit_Car_Data_Model->isEnabled(), c.enabled);
        EXPECT_EQ(page->Label_Car_Data_Number->isEnabled(), c.enabled);
        EXPECT_TRUE(page->Edit_Car_Data_Number->isEnabled());
    }
}

TEST_F(CarFilesUi, StatusLabelCurrentExistingOrNew)
{
    form->show();
    Write_Bytes(Config_File(QStringLiteral("QV000010.cfg")), Line("Car_Model", "x"));
    const struct { const char *car_number, *typed, *text; QColor colour; } cases[] = {
        {"qv000010", "QV000010", "Error_CurrentWrite", Qt::darkGreen}, // compared upper-cased
        {"QV000001", "QV000010", "Error_ExistWrite", Qt::red},
        {"QV000001", "QV000011", "Error_NewWrite", Qt::blue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Config_Object.Car_Number = QLatin1String(c.car_number);
        Type(page->Edit_Car_Data_Number, QLatin1String(c.typed));
        EXPECT_FALSE(page->Label_Car_Data_File->isHidden());
        EXPECT_EQ(page->Label_Car_Data_File->text(), LNG_Text(QLatin1String(c.text)));
        EXPECT_EQ(Text_Colour(page->Label_Car_Data_File), c.colour);
    }
    page->Edit_Car_Data_Number->selectAll();
    Key_Click(page->Edit_Car_Data_Number, Qt::Key_Backspace);
    EXPECT_TRUE(page->Label_Car_Data_File->isHidden());
}

TEST_F(CarFilesUi, EditsStoreAtOnceKeepUneditedBytesAndLeaveOutBraces)
{
    Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
    Config_Object.User_Name = QString::fromLatin1("M\xFCller \x81\x8D"); // bytes 1252 cannot show
    Car_Data_To_Controls();
    Type(page->Edit_Car_Data_Model, QStringLiteral("Golf {IV"));
    EXPECT_EQ(Config_Object.Car_Model, QStringLiteral("Golf IV"));
    EXPECT_EQ(page->Edit_Car_Data_Model->text(), QStringLiteral("Golf IV"));
    EXPECT_EQ(Config_Object.User_Name, QString::fromLatin1("M\xFCller \x81\x8D"));
    page->Memo_Car_Remarks->setPlainText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(Config_Object.Car_Comments, QStringLiteral("one\x1D\x1Atwo"));
    page->Memo_Car_Service->setPlainText(QStringLiteral("Street 1\nTown"));
    EXPECT_EQ(Settings.GEN_Service, QStringLiteral("Street 1\x1D\x1ATown"));
    page->Button_Car_Date_Install->click();
    EXPECT_EQ(Config_Object.Date_Mounting, CFG_Short_Date(QDate(2020, 3, 7), QLocale::system()));
}

TEST_F(CarFilesUi, EnterDownAndUpWalkTheEditsInTheirOrder)
{
    form->show();
    QApplication::setActiveWindow(form.get());
    Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
    Car_Data_To_Controls();
    CFG_Car_Page_Controls &f = *page;
    const QList<QLineEdit *> order{f.Edit_Car_Data_Number, f.Edit_Car_Data_Model,   f.Edit_Car_Data_Engine,
                                   f.Edit_Car_Data_Jets,   f.Edit_Car_Data_Mils,    f.Edit_Car_Owner_Name,
                                   f.Edit_Car_Owner_Phone, f.Edit_Car_Owner_Address, f.Edit_Car_Owner_eMail,
                                   f.Edit_Car_Date_Install, f.Edit_Car_Date_Installer};
    for (int i = 0; i < order.size(); ++i) {
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Down), int(Qt::Key_Up)}) {
            const bool forward = key != Qt::Key_Up;
            const int expected = forward ? qMin(i + 1, int(order.size()) - 1) : qMax(i - 1, 0);
            order[i]->setFocus();
            EXPECT_TRUE(Car_Page_Key(order[i], key));
            EXPECT_EQ(form->focusWidget(), order[expected]) << i << " key " << key;
        }
    }
}

TEST_F(CarFilesUi, PageIsBuiltOnItsPanelWithTheWindowAndGoesWithIt)
{
    // Built on Panel_CFG_Car, found by the names the language pass and the hints use.
    EXPECT_EQ(page->GroupBox_CFG_Car_Data->parentWidget(), form->Panel_CFG_Car);
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit_Car_Data_Number")), page->Edit_Car_Data_Number);
    EXPECT_EQ(form->findChild<QPlainTextEdit *>(QStringLiteral("Memo_Car_Remarks")), page->Memo_Car_Remarks);
    // The window's layout places the boxes through the page's builder: the car's on the left, the
    // workshop's on the right.
    ASSERT_NE(Page_Builders.CFG_Car, nullptr);
    Page_Builders.CFG_Car->Layout(*form);
    EXPECT_LT(GEN_Design_Rect(page->GroupBox_CFG_Car_Data).right(), GEN_Design_Rect(page->GroupBox_CFG_Car_Service).left());
    EXPECT_EQ(GEN_Design_Rect(page->GroupBox_CFG_Car_Owner).top(), GEN_Design_Rect(page->GroupBox_CFG_Car_Data).bottom() + 3);
    const QPointer<CFG_Car_Page_Controls> alive(page);
    Close_Main_Window();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(CFG_Car_Page(), nullptr);
    // No builder: the panel without the page's controls.
    Page_Builders.CFG_Car = nullptr;
    Open_Main_Window();
    EXPECT_EQ(CFG_Car_Page(), nullptr);
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit_Car_Data_Number")), nullptr);
    EXPECT_TRUE(CFG_Car_File_Status().isEmpty());
    CFG_Car_Page_Register();
}

// View opens the clients database window where there is one, and does nothing without it.
TEST_F(CarFilesUi, ViewOpensTheClientsDatabaseWindow)
{
    page->Button_Car_Owner_View->click(); // no window: nothing
    auto dtb = std::make_unique<TForm_DTB>();
    Form_DTB = dtb.get();
    ASSERT_FALSE(dtb->isVisible());
    page->Button_Car_Owner_View->click();
    EXPECT_TRUE(dtb->isVisible());
    dtb->hide();
    Form_DTB = nullptr;
}

TEST_F(CarFilesUi, NewClearsTheCarAndOwnerButKeepsTheConfiguration)
{
    Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
    Config_Object.Car_Model = QStringLiteral("Audi");
    Config_Object.User_Phone = QStringLiteral("123");
    Config_Object.Inject_Num = 6;
    page->Button_Car_Owner_New->click();
    EXPECT_TRUE(Settings.CFG_File_Name.isEmpty());
    EXPECT_TRUE(Config_Object.Car_Model.isEmpty());
    EXPECT_TRUE(Config_Object.User_Phone.isEmpty());
    EXPECT_EQ(Config_Object.Inject_Num, 6);
    EXPECT_TRUE(page->Edit_Car_Data_Number->text().isEmpty());
    EXPECT_FALSE(page->Edit_Car_Data_Model->isEnabled());
}

class CarSearch : public CarFilesUi
{
protected:
    void SetUp() override
    {
        CarFilesUi::SetUp();
        Write_Bytes(Config_File(QStringLiteral("QV000001.cfg")),
                    Line("Car_Model", "Audi A4") + Line("User_Phone", "555 12") + Line("User_eMail", "anna@x.org"));
        Write_Bytes(Config_File(QStringLiteral("QV000002.cfg")),
                    Line("Car_Model", "audi 80") + Line("Car_Mils", "120000") + Line("User_Name", "Anna"));
        Write_Bytes(Config_File(QStringLiteral("QV000012.cfg")), Line("Car_Model", "Opel"));
        Write_Bytes(Config_File(QStringLiteral("QV000020.cfg")), Line("Car_Model", "Mazda") + Line("User_Name", "Otto"));
        Settings.CFG_File_Name = QStringLiteral("QV000020.cfg");
        CFG_Car_Owner_Read(Settings.CFG_File_Name);
        Car_Data_To_Controls();
        form->show();
        page->Button_Car_Owner_Search->click(); // down
    }
    void Search(const QString &text) { Type(page->Edit_Car_Owner_Search, text); }
};

TEST_F(CarSearch, FindsByABeginningAgainWrapsAndCaptionsTurnBlue)
{
    EXPECT_FALSE(page->Edit_Car_Owner_Search->isHidden());
    EXPECT_TRUE(page->Button_Car_Owner_Again->isEnabled());
    EXPECT_FALSE(page->Button_Car_Owner_New->isEnabled());
    Search(QStringLiteral("AUDI"));
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000001.cfg"));
    EXPECT_EQ(page->Edit_Car_Data_Model->text(), QStringLiteral("Audi A4"));
    EXPECT_EQ(Text_Colour(page->Label_Car_Data_Model), QColor(Qt::blue));
    EXPECT_EQ(Text_Colour(page->Label_Car_Owner_Phone), QColor(Qt::black));
    EXPECT_EQ(Text_Colour(page->Label_Car_Data_Number), QColor(Qt::red));
    page->Button_Car_Owner_Again->click();
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000002.cfg"));
    page->Button_Car_Owner_Again->click(); // past the last match: from the first file again
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000001.cfg"));
}

TEST_F(CarSearch, CasesOfTheMatchRule)
{
    const struct { const char *text, *found; } cases[] = {
        {"QV000012", "QV000012.cfg"}, // the exact file name, though no value begins with it
        {"555", "QV000001.cfg"},      // telephone
        {"anna", "QV000002.cfg"},     // owner name (the e-mail of QV000001 does not count)
        {"anna@", ""},                // an e-mail alone finds nothing
        {"120000", ""},               // a mileage alone finds nothing
        {"qv000012", ""},             // the file name with letter case that differs
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Search(QLatin1String(c.text));
        EXPECT_EQ(Settings.CFG_File_Name, QLatin1String(c.found));
        if (QLatin1String(c.found).isEmpty()) {
            EXPECT_TRUE(page->Edit_Car_Data_Model->text().isEmpty());
            EXPECT_FALSE(Car_Page.Search_Open);
        }
    }
    Search(QStringLiteral("QV000012"));
    EXPECT_EQ(Text_Colour(page->Label_Car_Data_Number), QColor(Qt::blue));
}

TEST_F(CarSearch, ReleasingAfterNothingFoundRestoresTheCarShownBefore)
{
    Search(QStringLiteral("nothing like it"));
    EXPECT_TRUE(Settings.CFG_File_Name.isEmpty());
    page->Button_Car_Owner_Search->click(); // up
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000020.cfg"));
    EXPECT_EQ(page->Edit_Car_Data_Model->text(), QStringLiteral("Mazda"));
    EXPECT_TRUE(page->Edit_Car_Owner_Search->isHidden());
    EXPECT_TRUE(page->Edit_Car_Owner_Search->text().isEmpty());
    EXPECT_FALSE(page->Button_Car_Owner_Again->isEnabled());
    EXPECT_TRUE(page->Button_Car_Owner_New->isEnabled());
    // Releasing after a find keeps the car found.
    page->Button_Car_Owner_Search->click();
    Search(QStringLiteral("Opel"));
    page->Button_Car_Owner_Search->click();
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000012.cfg"));
}

// Every car file is written by the saving routines of car_files_ui.cpp (Car_File_Saves): the writer
// asks for a key that only they make, and a build's saver runs only with the step CFG_Save hands it.
// Neither is made, copied or moved elsewhere (a change that opened them fails to compile here);
// the tests' door to the writer is named nowhere in the program, and the key has no other friend.
static_assert(!std::is_default_constructible_v<Car_File_Write_Key>);
static_assert(!std::is_copy_constructible_v<Car_File_Write_Key> && !std::is_move_constructible_v<Car_File_Write_Key>);
static_assert(!std::is_default_constructible_v<CFG_Save_Step>);
static_assert(!std::is_copy_constructible_v<CFG_Save_Step> && !std::is_move_constructible_v<CFG_Save_Step>);

TEST(CarFileSavers, EverySaveGoesThroughTheOneRoutine)
{
    const Source_Lines_Found door = Source_Lines_Matching(QRegularExpression(QStringLiteral("Car_File_Write_Key_For_Tests")),
                                                          [](const QString &path) { return path == QLatin1String("src/config/car_file.h"); });
    ASSERT_GT(door.Units, 100) << "the sources were found";
    EXPECT_TRUE(door.Lines.isEmpty()) << door.Lines.join(QLatin1Char('\n')).toStdString();
    // The key's friends, and the units that name the saving routines: the key's and the step's
    // headers, and the one unit that defines them.
    const auto without_numbers = [](QStringList lines) {
        return lines.replaceInStrings(QRegularExpression(QStringLiteral(R"(:\d+:)")), QStringLiteral(":"));
    };
    const Source_Lines_Found friends = Source_Lines_Matching(QRegularExpression(QStringLiteral(R"(\bfriend\b)")),
                                                             [](const QString &path) { return path != QLatin1String("src/config/car_file.h"); });
    EXPECT_EQ(without_numbers(friends.Lines),
              (QStringList{QStringLiteral("src/config/car_file.h: friend class Car_File_Saves;"),
                           QStringLiteral("src/config/car_file.h: friend struct Car_File_Write_Key_For_Tests;")}))
        << friends.Lines.join(QLatin1Char('\n')).toStdString();
    const Source_Lines_Found saves = Source_Lines_Matching(QRegularExpression(QStringLiteral(R"(\b(class|struct)\s+Car_File_Saves\b)")),
                                                           [](const QString &) { return false; });
    QStringList units;
    for (const QString &line : saves.Lines)
        units << line.section(QLatin1Char(':'), 0, 0);
    units.removeDuplicates();
    units.sort();
    EXPECT_EQ(units, (QStringList{QStringLiteral("src/config/car_file.h"), QStringLiteral("src/config/car_files_ui.cpp"),
                                  QStringLiteral("src/config/car_files_ui.h")}))
        << saves.Lines.join(QLatin1Char('\n')).toStdString();
}

// Writes the Windows-form car file of these tests where ORVIX_WINDOWS_CAR_FILE names, for the
// check of the program from outside.
TEST_F(CarFilesUi, WindowsCarFileForTheCheckFromOutside)
{
    const QString out = qEnvironmentVariable("ORVIX_WINDOWS_CAR_FILE");
    if (out.isEmpty())
        GTEST_SKIP() << "only for the check from outside";
    // ORVIX_WINDOWS_CAR_FILE_FAC=False: the numeric factor view (no curve points in the file).
    const bool fac = qEnvironmentVariable("ORVIX_WINDOWS_CAR_FILE_FAC") != QLatin1String("False");
    Write_Bytes(out, Windows_Car_File(fac));
    EXPECT_EQ(Read_Bytes(out), Windows_Car_File(fac));
}

} // namespace
