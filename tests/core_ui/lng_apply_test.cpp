// The language texts written into a main window: its captions, hints and menus found by name, in
// the language chosen in the settings, with the English text where the language file lacks a key;
// the cached texts; and the order in which the other subsystems re-text their windows.

#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/lng_apply.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The main window's menu pass (its own tests are with the main window) as these windows need it:
// the key of each menu caption here is the menu's name.
void Menu_Captions_By_Name(QMainWindow &main)
{
    for (QMenu *menu : main.findChildren<QMenu *>())
        menu->setTitle(LNG_Text_Or_Key(menu->objectName()));
    for (QAction *item : main.findChildren<QAction *>())
        if (!item->objectName().isEmpty() && !item->menu())
            item->setText(LNG_Text_Or_Key(item->objectName()));
}

// ---- The window of the existing tests: a few named controls and menus ---------------------------

// The named controls of the main window that the texts go to, with placeholder captions.
class Main_Texts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        saved_language_dir = Language_Dir;
        Window_Fakes_Reset();
        Fakes_Reset();
        saved_connected = Link_Connected;
        Language_Dir = QStringLiteral(ORVIX_TEST_DATA "/Language");
        Settings.Language = QStringLiteral("Polski");   // Windows-1250, by the language name
        Settings.Font_Charset = 1;
        Settings.English_Menu = false;
        Link_Connected = false;

        main.setObjectName(QStringLiteral("Form_Orvix"));
        auto *panel = new QWidget(&main);
        main.setCentralWidget(panel);
        for (const char *name : {"Label_GEN_RPM", "Label_GEN_Load", "Label_GEN_Range", "Label_GEN_TVap",
                                 "Label_GEN_PDiff", "Label_GEN_Status", "Label_INF_Error"}) {
            auto *label = new QLabel(QStringLiteral("placeholder"), panel);
            label->setObjectName(QLatin1String(name));
        }
        for (const char *name : {"Button_CLB", "Button_CFG", "Button_TAB", "Button_OSC", "Button_ERR", "Button_OBD",
                                 "Button_GEN_Status"}) {
            auto *button = new QPushButton(panel);
            button->setObjectName(QLatin1String(name));
        }
        QMenu *file = main.menuBar()->addMenu(QStringLiteral("Menu_File"));
        file->setObjectName(QStringLiteral("Menu_File"));
        file->addAction(QStringLiteral("Menu_File_Exit"))->setObjectName(QStringLiteral("Menu_File_Exit"));
        QMenu *tools = main.menuBar()->addMenu(QStringLiteral("Menu_Tools"));
        tools->setObjectName(QStringLiteral("Menu_Tools"));
        QMenu *about = main.menuBar()->addMenu(QStringLiteral("Menu_About"));
        about->setObjectName(QStringLiteral("Menu_About"));
        main.menuBar()->addAction(QStringLiteral("Menu_Messenger"))->setObjectName(QStringLiteral("Menu_Messenger"));
        Window_Fakes().Main_Window.On_Main_Window_Widget = [this]() -> QWidget * { return &main; };
        Window_Fakes().Main_Window.On_Menu_Translate = [this] { Menu_Captions_By_Name(main); };
    }
    void TearDown() override
    {
        LNG_Free();
        Settings = saved_settings;
        Language_Dir = saved_language_dir;
        Window_Fakes_Reset();
        Fakes_Reset();
        Link_Connected = saved_connected;
    }
    QString Text(const char *name) const
    {
        QObject *o = main.findChild<QObject *>(QLatin1String(name));
        if (auto *label = qobject_cast<QLabel *>(o))
            return label->text();
        if (auto *button = qobject_cast<QPushButton *>(o))
            return button->text();
        if (auto *menu = qobject_cast<QMenu *>(o))
            return menu->title();
        if (auto *action = qobject_cast<QAction *>(o))
            return action->text();
        return QStringLiteral("<none>");
    }
    // What the settings start does: the texts, then the menus.
    void Apply()
    {
        LNG_Apply_All();
        LNG_Apply_Menus();
    }

    QMainWindow main;
    Settings_Class saved_settings;
    QString saved_language_dir;
    bool saved_connected = false;
};

} // namespace

TEST_F(Main_Texts, CaptionsFollowTheLanguageWithEnglishForMissingKeys)
{
    Apply();
    const struct {
        const char *control;
        const char *text;   // UTF-8
    } expected[] = {
        {"Button_CFG", "Konfiguracja"},
        {"Button_CLB", "Kalibracja"},
        {"Button_OSC", "Oscyloskop"},
        {"Button_ERR", "B\xc5\x82\xc4\x99" "dy"},
        {"Button_TAB", "MAP (rpm)"},                       // fixed texts
        {"Button_OBD", "OBD"},
        {"Label_GEN_RPM", "Obroty silnika"},
        {"Label_GEN_Range", "Niestabilno\xc5\x9b\xc4\x87 biegu ja\xc5\x82owego"},
        {"Label_GEN_Load", "Injector load"},               // not in the file: English
        {"Label_GEN_TVap", "Vaporizer, \xc2\xb0" "C"},      // English text, untranslated unit
        {"Label_GEN_PDiff", "Differential, bar"},
        {"Label_INF_Error", "Brak po\xc5\x82\xc4\x85" "czenia"},   // no controller
        {"Button_GEN_Status", "&Mode"},
        {"Label_GEN_Status", "placeholder"},               // no work mode yet: keeps its caption
        {"Menu_File", "Plik"},
        {"Menu_Tools", "Narz\xc4\x99" "dzia"},
        {"Menu_About", "About"},
        {"Menu_File_Exit", "Exit"},
        {"Menu_Messenger", "Consultation"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(Text(e.control), QString::fromUtf8(e.text)) << e.control;
}

TEST_F(Main_Texts, EnglishMenuLeavesTheRestInTheLanguage)
{
    Settings.English_Menu = true;
    Apply();
    EXPECT_EQ(Text("Menu_File"), QStringLiteral("File"));
    EXPECT_EQ(Text("Menu_Tools"), QStringLiteral("Tools"));
    EXPECT_EQ(Text("Button_CFG"), QStringLiteral("Konfiguracja"));
    EXPECT_EQ(Settings.Language, QStringLiteral("Polski"));
}

TEST_F(Main_Texts, ChangingTheLanguageRewritesTheCaptions)
{
    Apply();
    ASSERT_EQ(Text("Menu_File"), QStringLiteral("Plik"));
    Settings.Language = QStringLiteral("English");
    Apply();
    EXPECT_EQ(Text("Menu_File"), QStringLiteral("File"));
    EXPECT_EQ(Text("Button_CFG"), QStringLiteral("Configuration"));
    EXPECT_EQ(Text("Label_INF_Error"), QStringLiteral("Disconnect"));
    // A language whose file is missing: English, nothing else happens.
    Settings.Language = QStringLiteral("Klingon");
    Apply();
    EXPECT_EQ(Text("Label_GEN_RPM"), QStringLiteral("R.P.M."));
}

TEST_F(Main_Texts, WorkModeAndInfoLineFollowTheLink)
{
    int mode = 4;
    int info_updates = 0;
    Window_Fakes().Main_Window.On_Work_Mode = [&] { return mode; };
    Window_Fakes().Main_Window.On_Info_Line_Update = [&] { ++info_updates; };
    Settings.Language = QStringLiteral("English");
    Apply();
    EXPECT_EQ(Text("Label_GEN_Status"), QStringLiteral("Gas"));
    EXPECT_EQ(info_updates, 0);
    mode = 3;   // no such work mode: the label keeps what it shows
    Link_Connected = true;
    Apply();
    EXPECT_EQ(Text("Label_GEN_Status"), QStringLiteral("Gas"));
    EXPECT_EQ(info_updates, 1);   // the link rewrites the info line while connected
}

namespace {

// ---- Every control of the text tables ----------------------------------------------------------

struct Pair
{
    const char *control;
    const char *key;
};

// Plain captions: control, key (no key: its own name).
const Pair Plain_Captions[] = {
    {"Button_GEN_Status", "Button_WorkMode"},
    {"Button_GEN", "Label_About_F1"},
    {"Label_GEN_RPM", "Label_GEN_RPM"},
    {"Label_GEN_Range", "Instability_IR"},
    {"Label_GEN_Load", "Value_Injectors"},
    {"Button_CFG", "Label_About_F2"},
    {"Label_CFG_GPG_BO", "Label_CFG_BO_On"},
    {"Label_CFG_GPG_BO_Group", "Label_CFG_BO_Full_Group"},
    {"Label_CFG_GPG_BO_Valve", "Label_CFG_BO_Valve"},
    {"GroupBox_CFG_PG", "GroupBox_CFG_SwitchPG"},
    {"Label_CFG_TimerPG", "Label_CFG_PG_Time"},
    {"Label_CFG_IgnDelPG", "Label_CFG_PG_Delay"},
    {"Label_CFG_PrechTimePG", "Label_CFG_PG_Preheating"},
    {"Label_CFG_EmerGasPG", "Label_CFG_PG_GAS_Accident"},
    {"Label_CFG_EmerGasCntPG", "Label_CFG_GAS_Accident_Current"},
    {"Button_CFG_EmerGasCntClearPG", "Button_CFG_GAS_Accident_Current"},
    {"Label_CFG_EmerGasNumPG", "Label_CFG_GAS_Accident_Count"},
    {"Label_CFG_TempVapBreakOnPG", "Label_CFG_PG_TempVapBreak"},
    {"Label_CFG_HotGasOnPG", "Label_CFG_PG_GAS_Hot_Engine"},
    {"Label_CFG_YWfuncPG", "Label_CFG_PG_Yellow_Wire"},
    {"Label_CFG_YWfuncDelPG", "Label_CFG_PG_YW_Delay"},
    {"Label_CFG_YWfuncImpPG", "Label_CFG_PG_YW_Impulse"},
    {"GroupBox_CFG_GP", "GroupBox_CFG_SwitchGP"},
    {"Label_CFG_SoundOnGP", "CheckBox_CFG_GP_Buzzer"},
    {"Label_CFG_OpenInjGP", "Label_CFG_GP_Link"},
    {"Label_CFG_TimerGP", "Label_CFG_GP_Time"},
    {"GroupBox_CFG_GPG", "GroupBox_CFG_SwitchGP_RPM"},
    {"Label_CFG_GPG_CurrRPM", "Label_CFG_GP_RPM_Current"},
    {"Label_CFG_GPG_CutOff_Petrol", "Label_CFG_GP_Cut_Off_Mode_Time"},
    {"GroupBox_CFG_SetRPM", "GroupBox_CFG_RPM_Source"},
    {"Label_CFG_CurrRPM", "Label_CFG_RPM_Source"},
    {"Label_CFG_AFilterRPM", "Label_CFG_RPM_AutoFilter"},
    {"GroupBox_CFG_FilterRPM", "Label_CFG_RPM_Filter"},
    {"GroupBox_CFG_DividerRPM", "Label_CFG_RPM_Prescaler"},
    {"Button_CFG_DiagnosticsRPM", "Error_Setting"},
    {"Label_CFG_SourceRPM", "Label_CFG_RPM_Engine_Off"},
    {"Label_CFG_DividerRPM", "Label_CFG_RPM_Prescaler"},
    {"GroupBox_CFG_Check_Sensors", "RadioGroup_CFG_Check_Sensors"},
    {"Label_CFG_CS", "RadioGroup_CFG_Check_Sensor_Din"},
    {"Label_CFG_CS_TurnOff", "CheckBox_CFG_Sensor_OFF"},
    {"GroupBox_CFG_Map", "GroupBox_CFG_Save_Map"},
    {"Label_CFG_Map_Record", "CheckBox_CFG_Save_Map"},
    {"GroupBox_CFG_DIC", "Label_CFG_Auto_Corr_Map"},
    {"Label_CFG_DIC_TurnOn", "Turn_On"},
    {"Label_CFG_Map_TVapRec", "Label_CFG_SaveMap_TempVap"},
    {"Label_CFG_Map_RPM_Range", "Label_CFG_SaveMap_RPM"},
    {"Label_CFG_Map_RPM_From", "Label_CFG_SaveMap_RPM_From"},
    {"Label_CFG_Map_RPM_To", "Label_CFG_SaveMap_RPM_To"},
    {"GroupBox_CFG_PI", "GroupBox_CFG_Petrol_Inject_Type"},
    {"Label_CFG_PI_Polarity", "Label_CFG_Polarity_Pulse"},
    {"Label_CFG_PI_Inj_Seq", "Label_CFG_SequentInjection"},
    {"Label_CFG_PI_Inj_Group", "Label_CFG_NoSequentInjection"},
    {"Label_CFG_PI_Inj_Mono", "Label_CFG_MonoInjection"},
    {"GroupBox_CFG_PI_Filter", "Label_CFG_Petrol_Filter_ON"},
    {"Label_CFG_PI_Filter", "Turn_On"},
    {"Label_CFG_PI_Filter_Fac", "Label_CFG_Petrol_Filter_Factor"},
    {"Label_CFG_PI_PairGas", "Label_CFG_Petrol_Pass_ON"},
    {"Button_CFG_PI_Detected", "Button_Inject_Detect"},
    {"Label_CFG_PI_ML_Fac", "Label_CFG_MAZDA_Factor_Inject"},
    {"GroupBox_CFG_PI_Enrichment", "Label_CFG_Enrichment_Petrol"},
    {"Label_CFG_PI_Enrich_Power", "Label_CFG_PI_Power_ON"},
    {"GroupBox_CFG_GI_Ratio", "GroupBox_CFG_GI_Ratio"},
    {"Label_CFG_GI_Ratio", "Label_CFG_GI_Ratio"},
    {"Label_CFG_GI_Ratio_Pet", "Petrol"},
    {"Label_CFG_GI_Ratio_Gas", "Gas"},
    {"GroupBox_CFG_GI_Block", "GroupBox_CFG_GI_Block"},
    {"Label_CFG_GI_Block", "Label_CFG_GI_Block"},
    {"GroupBox_CFG_GPG_PI", "GroupBox_CFG_GPG_PI"},
    {"Label_CFG_GPG_PI_ON", "Turn_ON"},
    {"Label_CFG_GPG_RPM", "Label_CFG_RPM_Source"},
    {"Label_CFG_GPG_PI", "Label_CFG_GPG_PI"},
    {"Label_CFG_GPG_only_Gas", "Label_CFG_GPG_only_Gas"},
    {"Label_CFG_GPG_only_Petrol", "Label_CFG_GPG_only_Petrol"},
    {"GroupBox_CFG_GI", "GroupBox_CFG_Injection"},
    {"Label_CFG_GI_Type", "Label_CFG_Inject_Type"},
    {"Label_CFG_GI_Number", "Label_CFG_Inject_Number"},
    {"Label_CFG_GI_Range", "Label_CFG_Inject_Range"},
    {"Label_CFG_GI_ImpStart", "Label_CFG_Inject_Start"},
    {"Label_CFG_GI_ImpPWM", "Label_CFG_Inject_PWM"},
    {"Label_CFG_GI_ImpDC", "Label_CFG_Inject_PWM_DutyCycle"},
    {"Label_CFG_GI_ImpFreq", "Label_CFG_Inject_PWM_Freq"},
    {"Label_CFG_GI_PCM", "Label_CFG_Inject_PMC"},
    {"Label_CFG_GI_PCM_Fac", "Label_CFG_Inject_PWM_Accelerator"},
    {"Label_CFG_GI_SC", "Label_CFG_Inject_SC"},
    {"Label_CFG_GI_Corr", "Label_CFG_Inject_Corr"},
    {"GroupBox_CFG_Sensor_MAP", "GroupBox_CFG_PressureSensor"},
    {"Label_CFG_Map_Type", "Label_CFG_Map_Type"},
    {"Label_CFG_Map_PressVap", "Label_CFG_PressureVap"},
    {"Label_CFG_Map_PressCol", "Label_CFG_PressureCol"},
    {"Label_CFG_Map_PressAdj", "Label_CFG_Pressure_1_Bar"},
    {"GroupBox_CFG_Lambda_Sensor", "GroupBox_CFG_Liambda_Sensor"},
    {"Label_CFG_LS_Connect", "CheckBox_CFG_Liambda_Sensor"},
    {"Label_CFG_LS_Type", "Label_CFG_Liambda_Type"},
    {"GroupBox_CFG_Gas_Level_Sensor", "GroupBox_CFG_Gas_Level_Set"},
    {"Label_CFG_GLS_Invert", "CheckBox_CFG_Level_Invert"},
    {"Label_CFG_GLS_Low", "CheckBox_CFG_Level_90"},
    {"Label_CFG_GLS_Sound", "CheckBox_CFG_Level_Low"},
    {"Label_CFG_GLS_CurrVolt", "Label_CFG_Level_Sensor_Current"},
    {"Button_CFG_GLS_Set", "Settings"},
    {"Label_CFG_GLS_SW_Curr", "Label_CFG_Level_Current"},
    {"Label_CFG_GLS_SW_Stand", "Label_CFG_Level_Etalon"},
    {"Button_CFG_GLS_SW_Clear", "Button_CFG_LevelSensor_Clr"},
    {"Button_CFG_GLS_SW_Stand", "Button_CFG_LevelSensor_Set"},
    {"GroupBox_CFG_GI_Fuel", "GroupBox_CFG_GasType"},
    {"GroupBox_CFG_Fac_Numeric", "Label_CFG_Influence"},
    {"Label_CFG_Fac_ND_Bigger", "Label_CFG_Infl_Bigger"},
    {"Label_CFG_Fac_ND_Smaller", "Label_CFG_Infl_Smaller"},
    {"Label_CFG_Fac_ND_Support", "Label_CFG_Support"},
    {"GroupBox_CFG_Fac_ND_DiffPress", "GroupBox_CFG_DiffPress"},
    {"Label_CFG_Fac_ND_DiffPressSupp", "Label_CFG_Supp_DiffPress_Dim"},
    {"GroupBox_CFG_Fac_ND_TempGas", "GroupBox_CFG_TempGas"},
    {"Label_CFG_Fac_ND_TempGasSupp", "Label_CFG_Supp_TempGas_Dim"},
    {"GroupBox_CFG_Fac_ND_Power", "GroupBox_CFG_Power"},
    {"Label_CFG_Fac_ND_PowerSupp", "Label_CFG_Supp_Lambda_Dim"},
    {"Button_CFG_Fac_Clear", "Button_CFG_Infl_Clear"},
    {"Button_CFG_Fac_Default", "Button_CFG_Infl_Default"},
    {"GroupBox_CFG_Car_Data", "GroupBox_IN_Car"},
    {"GroupBox_CFG_Car_Date", "GroupBox_IN_Car_Date"},
    {"GroupBox_CFG_Car_Owner", "GroupBox_IN_User"},
    {"GroupBox_CFG_Car_Comments", "GroupBox_IN_Comments"},
    {"Label_CFG_GI_CorrFac", "Label_CFG_Inject_Corr_mls"},
    {"GroupBox_CFG_Fac_ND_Turbo", "GroupBox_CFG_Turbo"},
    {"Label_CFG_Fac_ND_Turbo", "Label_CFG_Infl_Turbo"},
    {"GroupBox_CFG_Car_Service", "Service_Address"},
    {"GroupBox_CFG_Car_Guarantee", "Guarantee"},
    {"Label_CFG_Fac_DD_Grid", "Label_CLB_Grid"},
    {"Label_CFG_Fac_Diagram", "CheckBox_CFG_Infl_Diagram"},
    {"Label_CFG_Fac_DD_TempGas", "Label_GEN_TempGas"},
    {"Label_CFG_Fac_DD_TempVap", "Label_GEN_TempVap"},
    {"Label_CFG_GI_MinInj", "Label_CFG_Inject_Min"},
    {"Label_CFG_SoundPetGP", "Label_CFG_GP_Petrol_Buzzer"},
    {"Label_CFG_Map_Fixed_Petrol_ON", "Label_CFG_Map_Fixed_Petrol_ON"},
    {"Label_CFG_PI_RPM_GI_Close_ON", "Label_CFG_PI_RPM_GI_Close_ON"},
    {"Label_CFG_PI_Start_Stop_Engine_ON", "Label_CFG_PI_Start_Stop_ON"},
    {"Label_CFG_PI_Enrich_Press", "Label_CFG_PI_Extra_ON"},
    {"GroupBox_CFG_Temp_Sensor", "GroupBox_CFG_Temp_Sensor"},
    {"Label_CFG_TMP_Gas", "Label_GEN_TempGas"},
    {"Label_CFG_TMP_Vap", "Label_GEN_TempVap"},
    {"Label_CFG_TMP_In", "Label_GEN_TempInside"},
    {"Button_CFG_GLS_CNP", "Form_CNP"},
    {"Label_CFG_FilterRPM", "Label_CFG_RPM_Filter"},
    {"Button_CFG_DividerRPM", "Button_CFG_RPM_Scaler_V"},
    {"Label_Car_Data_Number", "Label_Car_Num"},
    {"Label_Car_Data_Model", "Label_Car_Model"},
    {"Label_Car_Data_Engine", "Label_Car_Engine"},
    {"Label_Car_Data_Jets", "Label_Car_Jet"},
    {"Label_Car_Date_Save", "Label_Date_Save"},
    {"Label_Car_Date_Install", "Label_Date_Mounting"},
    {"Button_Car_Date_Install", "Today"},
    {"Label_Car_Date_Installer", "Installer"},
    {"Button_Car_Owner_New", "Button_CFG_User_New"},
    {"Button_Car_Owner_Print", "Print"},
    {"Label_Car_Owner_Name", "Label_User_Name"},
    {"Label_Car_Owner_Phone", "Label_User_Phone"},
    {"Label_Car_Owner_Address", "Label_User_Address"},
    {"Label_Car_Owner_eMail", "Label_User_eMail"},
    {"Button_Car_Owner_Search", "Button_CFG_User_Find"},
    {"Button_Car_Owner_Again", "Button_CFG_User_Find_Again"},
    {"Button_Car_Owner_View", "Button_CFG_User_View"},
    {"Button_CLB", "Label_About_F3"},
    {"Button_CLB_CountMap", "Button_CLB_Map_Ctrl"},
    {"Button_CLB_Sound", "Button_INI_Sound"},
    {"Label_CLB_AltDiagram", "CheckBox_CLB_Diagram"},
    {"Label_CLB_IdleRun", "Label_CLB_Idling"},
    {"Label_CLB_Cartogram", "Button_CLB_Map"},
    {"Label_CLB_Grid", "Label_CLB_Grid"},
    {"Label_CLB_Min_Petrol", "Label_CLB_Min_Petrol"},
    {"Label_CLB_Max_RPM", "Label_CLB_Max_RPM"},
    {"Label_CLB_ClearMAP", "GroupBox_MAP_Clear"},
    {"Button_CLB_ClearPetMap", "Button_MAP_Clear_Petrol"},
    {"Button_CLB_ClearGasMap", "Button_MAP_Clear_Gas"},
    {"Label_TAB_RPM_Range", "Label_CFG_Depend"},
    {"Button_TAB_RPM_Clear", "Clear"},
    {"Button_OSC", "Label_About_F4"},
    {"Label_OSC_Grid", "Label_OSC_Step_Grid"},
    {"Label_OSC_View_RPM", "CheckBox_OSC_RPM"},
    {"Label_OSC_View_Gas", "CheckBox_OSC_Gas"},
    {"Label_OSC_View_Petrol", "CheckBox_OSC_Petrol"},
    {"Label_OSC_Both", "CheckBox_OSC_File_Both"},
    {"Button_OSC_Begin", "Button_OSC_Start"},
    {"Label_OSC_Measure", "CheckBox_OSC_Measure"},
    {"Label_ACB_Message", "ACB_Prompt_Start"},
    {"Label_ACB_Default", "CheckBox_ACB_Default_CLB"},
    {"Label_ACB_Type", "Label_ACB_Script_Mode"},
    {"Button_ACB_Begin", "Button_ACB_Start"},
    {"Label_ACB_Load", "CheckBox_ACB_Load"},
    {"Button_ERR", "TabSheet_Errors"},
    {"Label_ERR_Status", "Label_ERR_Current"},
    {"Label_ERR_FrequencyCPU", "Label_ERR_CPU_Freq"},
    {"Label_ERR_FrequencyCPU_Name", "Label_ERR_CPU_Freq_Dim"},
    {"Label_ERR_FrequencyCPU_Err", "Label_ERR_Quartz_Freq_Err"},
    {"Label_ERR_Indic_GEN", "Label_ERR_Indic_GEN"},
    {"Label_ERR_Parameters_Name", "Label_ERR_Parameters_Name"},
    {"Label_ERR_Parameters_Control", "Label_ERR_Parameters_Control"},
    {"Button_ERR_Default", "Default_ERR_Range"},
    {"Label_DIC_Adaptation_ON", "Adaptation"},
    {"Label_DIC_Power_ON", "OBD_Factor_PW"},
    {"Label_DIC_Idle_Run_ON", "OBD_Idle_Run"},
    {"Button_DIC_Factors_Clear", "CFG_DIC_Factors_Clear_Hint"},
};
const Pair Page_Hint_Pairs[] = {
    {"Button_CLB_ClearPetMap", "Button_MAP_Clear_Petrol_Hint"},
    {"Button_CLB_ClearGasMap", "Button_MAP_Clear_Gas_Hint"},
    {"UpDown_OSC_Scale_Left_Time", "OSC_Max_Mls_Hint"},
    {"UpDown_OSC_Scale_Left_RPM", "OSC_Max_RPM_Hint"},
    {"UpDown_OSC_Scale_Right_Press", "OSC_Max_Bar_Hint"},
    {"UpDown_OSC_Scale_Right_Temp", "OSC_Max_Deg_Hint"},
    {"Label_OSC_View_PressDiff", "OSC_View_PressDiff_Hint"},
    {"CheckBox_OSC_View_PressDiff", "OSC_View_PressDiff_Hint"},
    {"Label_OSC_View_PressColl", "OSC_View_PressColl_Hint"},
    {"CheckBox_OSC_View_PressColl", "OSC_View_PressColl_Hint"},
    {"Label_OSC_View_Lambda", "OSC_View_Liamb_Hint"},
    {"CheckBox_OSC_View_Lambda", "OSC_View_Liamb_Hint"},
    {"Label_OSC_View_Gas", "OSC_View_Gas_Hint"},
    {"CheckBox_OSC_View_Gas", "OSC_View_Gas_Hint"},
    {"Label_OSC_View_Petrol", "OSC_View_Petrol_Hint"},
    {"CheckBox_OSC_View_Petrol", "OSC_View_Petrol_Hint"},
    {"Label_OSC_View_TempGas", "OSC_View_DegGas_Hint"},
    {"CheckBox_OSC_View_TempGas", "OSC_View_DegGas_Hint"},
    {"Label_OSC_View_TempVap", "OSC_View_DegVap_Hint"},
    {"CheckBox_OSC_View_TempVap", "OSC_View_DegVap_Hint"},
    {"Label_OSC_View_RPM", "OSC_View_RPM_Hint"},
    {"CheckBox_OSC_View_RPM", "OSC_View_RPM_Hint"},
    {"CheckBox_OSC_Grid", "OSC_View_Grid_Hint"},
    {"TrackBar_OSC_Scan_Step", "OSC_Step_Grid_Hint"},
    {"Button_OSC_File_Load_1", "Button_OSC_FromFile_Hint"},
    {"Button_OSC_Begin", "Button_OSC_Begin_Hint"},
    {"Button_ERR_Erase", "Button_ERR_Erase_Hint"},
};
const Pair CFG_Hint_Pairs[] = {
    {"Label_CFG_TVapPG", "PG_Temper_Hint"},
    {"EditFloat_CFG_TVapPG", "PG_Temper_Hint"},
    {"Label_CFG_PDiffPG", "PG_Pressure_Hint"},
    {"EditFloat_CFG_PDiffPG", "PG_Pressure_Hint"},
    {"Label_CFG_RpmPG", "PG_RPM_Hint"},
    {"EditFloat_CFG_RpmPG", "PG_RPM_Hint"},
    {"Label_CFG_TimerPG", "PG_Time_Hint"},
    {"EditFloat_CFG_TimerPG", "PG_Time_Hint"},
    {"Label_CFG_IgnDelPG", "PG_Delay_Hint"},
    {"EditFloat_CFG_IgnDelPG", "PG_Delay_Hint"},
    {"Label_CFG_TempVapBreakOnPG", "PG_TempVapBreak_Hint"},
    {"Label_CFG_PrechTimePG", "PG_Preheating_KB_Hint"},
    {"CheckBox_CFG_EmerGasOnPG", "PG_GAS_Accident_Hint"},
    {"Label_CFG_EmerGasPG", "PG_GAS_Accident_Hint"},
    {"Label_CFG_EmerGasCntPG", "PG_GAS_Accident_Curr_Hint"},
    {"Button_CFG_EmerGasCntClearPG", "PG_GAS_Accident_Curr_Clr_Hint"},
    {"Label_CFG_EmerGasNumPG", "PG_GAS_Accident_Count_Hint"},
    {"CheckBox_CFG_HotGasOnPG", "PG_GAS_Hot_Engine_Hint"},
    {"Label_CFG_HotGasOnPG", "PG_GAS_Hot_Engine_Hint"},
    {"Label_CFG_YWfuncPG", "PG_Yellow_Wire_Hint"},
    {"Label_CFG_SoundOnGP", "GP_Buzzer_Hint"},
    {"CheckBox_CFG_SoundOnGP", "GP_Buzzer_Hint"},
    {"Label_CFG_PDiffLowGP", "GP_Pressure_Hint"},
    {"EditFloat_CFG_PDiffLowGP", "GP_Pressure_Hint"},
    {"Label_CFG_PDiffHighGP", "GP_Pressure_High_Hint"},
    {"Label_CFG_TVapGP", "GP_TempVap_Hint"},
    {"EditFloat_CFG_TVapGP", "GP_TempVap_Hint"},
    {"Label_CFG_OpenInjGP", "GP_Link_Hint"},
    {"CheckBox_CFG_OpenInjOnGP", "GP_Link_Hint"},
    {"Label_CFG_TimerGP", "GP_Time_Hint"},
    {"EditFloat_CFG_TimerGP", "GP_Time_Hint"},
    {"CheckBox_CFG_GPG_RPM_PW_On", "GP_RPM_Temp_Hint"},
    {"EditFloat_CFG_GPG_RPM_PW_Petrol", "GP_RPM_Petrol_Hint"},
    {"Label_CFG_GPG_RPM_PW_Gas", "GP_RPM_Gas_Hint"},
    {"EditFloat_CFG_GPG_RPM_PW_Gas", "GP_RPM_Gas_Hint"},
    {"Label_CFG_GPG_RPM_IR_Petrol", "GP_RPM_Petrol_Idle_Hint"},
    {"Label_CFG_GPG_CutOff_Petrol", "GP_Cut_Off_Mode_Time_Hint"},
    {"Label_CFG_CurrRPM", "RPM_Source_Hint"},
    {"Label_CFG_FilterRPM", "RPM_Filter_Hint"},
    {"EditFloat_CFG_FilterRPM", "RPM_Filter_Hint"},
    {"CheckBox_CFG_AFilterRPM", "RPM_AutoFilter_Hint"},
    {"Label_CFG_AFilterRPM", "RPM_AutoFilter_Hint"},
    {"Label_CFG_DividerRPM", "RPM_Prescaler_Hint"},
    {"ComboBox_CFG_DividerRPM", "RPM_Prescaler_Hint"},
    {"Button_CFG_DiagnosticsRPM", "RPM_set_Hint"},
    {"Button_CFG_DividerRPM", "RPM_Scaler_V_Hint"},
    {"Label_CFG_PI_Polarity", "Polarity_Pulse_Hint"},
    {"Image_CFG_PI_Polar_Pos", "Polarity_Pulse_Hint"},
    {"Image_CFG_PI_Polar_Neg", "Polarity_Pulse_Hint"},
    {"CheckBox_CFG_PI_Polar_Pos", "Polarity_Pulse_Hint"},
    {"CheckBox_CFG_PI_Polar_Neg", "Polarity_Pulse_Hint"},
    {"Image_CFG_PI_Polarity", "Polarity_Pulse_Hint"},
    {"Label_CFG_PI_Inj_Seq", "SequentInjection_Hint"},
    {"RadioButton_CFG_PI_Inj_Seq", "SequentInjection_Hint"},
    {"Label_CFG_PI_Inj_Group", "NoSequentInjection_Hint"},
    {"RadioButton_CFG_PI_Inj_Group", "NoSequentInjection_Hint"},
    {"Label_CFG_PI_Inj_Mono", "MonoInjection_Hint"},
    {"RadioButton_CFG_PI_Inj_Mono", "MonoInjection_Hint"},
    {"CheckBox_CFG_PI_PairGas_On", "Petrol_Pass_Hint"},
    {"Label_CFG_PI_PairGas", "Petrol_Pass_Hint"},
    {"CheckBox_CFG_PI_Filter_On", "Petrol_Filter_Hint"},
    {"Label_CFG_PI_Filter", "Petrol_Filter_Hint"},
    {"EditFloat_CFG_PI_Filter", "Petrol_Filter_Hint"},
    {"Label_CFG_PI_Filter_Fac", "Petrol_Filter_Factor_Hint"},
    {"Button_CFG_PI_Detected", "Button_CFG_PI_Detected_Hint"},
    {"Label_CFG_PI_Mazda", "MAZDA_ON_Injection_Hint"},
    {"Label_CFG_PI_ML_Fac", "MAZDA_Factor_Injection_Hint"},
    {"Label_CFG_PI_Enrich_Power", "Enrichment_Petrol_Hint"},
    {"Label_CFG_PI_Enrich_Power_RPM", "Enrichment_Petrol_RPM_Hint"},
    {"Label_CFG_PI_Enrich_Power_Time", "Enrichment_Petrol_mls_Hint"},
    {"CheckBox_CFG_Map_Record_On", "Save_Map_Hint"},
    {"Label_CFG_Map_Record", "Save_Map_Hint"},
    {"Label_CFG_Map_TVapRec", "SaveMap_TempVap_Hint"},
    {"EditFloat_CFG_Map_TVapRec", "SaveMap_TempVap_Hint"},
    {"Label_CFG_Map_RPM_Range", "SaveMap_RPM_Hint"},
    {"Label_CFG_Map_RPM_From", "SaveMap_RPM_From_Hint"},
    {"Label_CFG_Map_RPM_To", "SaveMap_RPM_To_Hint"},
    {"ComboBox_CFG_GI_Type", "Inject_Type_Hint"},
    {"Label_CFG_GI_Type", "Inject_Type_Hint"},
    {"Label_CFG_GI_Number", "Inject_Num_Hint"},
    {"EditFloat_CFG_GI_Number", "Inject_Num_Hint"},
    {"Label_CFG_GI_Range", "Inject_Range_Hint"},
    {"EditFloat_CFG_GI_Range", "Inject_Range_Hint"},
    {"Label_CFG_GI_ImpStart", "Inject_Start_Hint"},
    {"EditFloat_CFG_GI_ImpStart", "Inject_Start_Hint"},
    {"Label_CFG_GI_ImpPWM", "Inject_PWM_Hint"},
    {"Label_CFG_GI_ImpDC", "Inject_Duty_Hint"},
    {"EditFloat_CFG_GI_ImpDC", "Inject_Duty_Hint"},
    {"Label_CFG_GI_ImpFreq", "Inject_Period_Hint"},
    {"UpDown_CFG_GI_ImpFreq", "Inject_Period_Hint"},
    {"CheckBox_CFG_GI_Season_On", "Inject_Auto_Hint"},
    {"Label_CFG_GI_Season", "Inject_Auto_Hint"},
    {"EditFloat_CFG_GI_Season", "Inject_Auto_Hint"},
    {"CheckBox_CFG_GI_Corr_On", "Inject_Corr_Hint"},
    {"Label_CFG_GI_Corr", "Inject_Corr_Hint"},
    {"CheckBox_CFG_GI_PCM_On", "Inject_PMC_Hint"},
    {"Label_CFG_GI_PCM", "Inject_PMC_Hint"},
    {"Label_CFG_GI_PCM_Fac", "Inject_PMC_Accelerator_Hint"},
    {"EditFloat_CFG_GI_PCM_Fac", "Inject_PMC_Accelerator_Hint"},
    {"CheckBox_CFG_GI_SC_On", "Inject_SC_Hint"},
    {"Label_CFG_GI_SC", "Inject_SC_Hint"},
    {"ComboBox_CFG_GLS_Type", "Level_Type_Hint"},
    {"Label_CFG_GLS_Invert", "Level_Invert_Hint"},
    {"CheckBox_CFG_GLS_Invert_On", "Level_Invert_Hint"},
    {"Label_CFG_GLS_Low", "Level_90_Hint"},
    {"CheckBox_CFG_GLS_Low_On", "Level_90_Hint"},
    {"Label_CFG_GLS_CurrVolt", "Level_Sensor_Current_Hint"},
    {"Label_CFG_GLS_Sound", "Level_Low_Hint"},
    {"CheckBox_CFG_GLS_Sound_On", "Level_Low_Hint"},
    {"TrackBar_CFG_GLS_Pos1", "Level_Hint"},
    {"TrackBar_CFG_GLS_Pos2", "Level_Hint"},
    {"TrackBar_CFG_GLS_Pos3", "Level_Hint"},
    {"TrackBar_CFG_GLS_Pos4", "Level_Hint"},
    {"TrackBar_CFG_GLS_Pos5", "Level_Hint"},
    {"Edit_CFG_GLS_Pos1", "Level_Hint"},
    {"Edit_CFG_GLS_Pos2", "Level_Hint"},
    {"Edit_CFG_GLS_Pos3", "Level_Hint"},
    {"Edit_CFG_GLS_Pos4", "Level_Hint"},
    {"Edit_CFG_GLS_Pos5", "Level_Hint"},
    {"Label_CFG_GLS_SW_Curr", "Level_Current_Hint"},
    {"Label_CFG_GLS_SW_Stand", "Level_Etalon_Hint"},
    {"EditFloat_CFG_GLS_SW_Stand", "Level_Etalon_Hint"},
    {"Button_CFG_GLS_SW_Clear", "Button_CFG_GLS_SW_Clear_Hint"},
    {"Button_CFG_GLS_SW_Stand", "Button_CFG_GLS_SW_Stand_Hint"},
    {"ComboBox_CFG_Map_Type", "Map_Type_Hint"},
    {"Label_CFG_Map_Type", "Map_Type_Hint"},
    {"Label_CFG_Map_PressVap", "PressureVap_Hint"},
    {"Label_CFG_Map_PressCol", "PressureCol_Hint"},
    {"Label_CFG_Map_PressAdj", "Pressure_1_Bar_Hint"},
    {"EditFloat_CFG_Map_PressAdj", "Pressure_1_Bar_Hint"},
    {"Label_CFG_LS_Connect", "Liambda_Sensor_Hint"},
    {"CheckBox_CFG_LS_On", "Liambda_Sensor_Hint"},
    {"Label_CFG_LS_Type", "Liambda_Type_Hint"},
    {"ComboBox_CFG_LS_Type", "Liambda_Type_Hint"},
    {"Label_CFG_GI_LPG", "LPG_Hint"},
    {"Label_CFG_GI_CNG", "CNG_Hint"},
    {"Label_CFG_CS", "Check_Sensors1_Hint"},
    {"RadioButton_CFG_CS_On", "Check_Sensors1_Hint"},
    {"Label_CFG_CS_TurnOff", "Sensor_OFF_Hint"},
    {"CheckBox_CFG_CS_TurnOff_On", "Sensor_OFF_Hint"},
    {"Label_CFG_Fac_ND_Support", "Support_Hint"},
    {"Label_CFG_Fac_ND_Smaller", "Infl_Smaller_Hint"},
    {"Label_CFG_Fac_ND_Bigger", "Infl_Bigger_Hint"},
    {"Label_CFG_Fac_ND_DiffPressSupp", "Supp_DiffPress_Hint"},
    {"EditFloat_CFG_Fac_ND_DiffPressSupp", "Supp_DiffPress_Hint"},
    {"Label_CFG_Fac_ND_TempGasSupp", "Supp_TempGas_Hint"},
    {"EditFloat_CFG_Fac_ND_TempGasSupp", "Supp_TempGas_Hint"},
    {"Label_CFG_Fac_ND_DiffPressS", "Infl_DiffPress_S_Hint"},
    {"Label_CFG_Fac_ND_DiffPressB", "Infl_DiffPress_B_Hint"},
    {"Label_CFG_Fac_ND_TempGasS", "Infl_TempGas_S_Hint"},
    {"Label_CFG_Fac_ND_TempGasB", "Infl_TempGas_B_Hint"},
    {"Label_CFG_Fac_ND_Power", "Infl_Power_Hint"},
    {"Label_CFG_Fac_ND_PowerSupp", "Supp_Power_Hint"},
    {"EditFloat_CFG_Fac_ND_PowerSupp", "Supp_Power_Hint"},
    {"Button_CFG_Fac_Clear", "Infl_Clear_Hint"},
    {"Button_CFG_Fac_Default", "Infl_Default_Hint"},
    {"Label_Car_Data_Number", "Car_Num_Hint"},
    {"Label_Car_Data_Model", "Car_Model_Hint"},
    {"Label_Car_Data_Engine", "Car_Engine_Hint"},
    {"Label_Car_Data_Jets", "Car_Jet_Hint"},
    {"Label_Car_Data_Mils", "Car_Mils_Hint"},
    {"Label_Car_Date_Save", "Date_Save_Hint"},
    {"Label_Car_Date_Install", "Date_Mounting_Hint"},
    {"Label_Car_Date_Installer", "Date_Installer_Hint"},
    {"Memo_Car_Remarks", "Car_Comments_Hint"},
    {"Label_Car_Owner_Name", "User_Name_Hint"},
    {"Label_Car_Owner_Phone", "User_Phone_Hint"},
    {"Label_Car_Owner_Address", "User_Address_Hint"},
    {"Label_Car_Owner_eMail", "User_eMail_Hint"},
    {"Button_Car_Owner_View", "User_View_Hint"},
    {"Button_Car_Owner_New", "User_New_Hint"},
    {"Button_Car_Owner_Again", "User_Find_Again_Hint"},
    {"Button_Car_Owner_Search", "User_Find_Hint"},
    {"Edit_Car_Owner_Search", "User_Find_Hint"},
    {"CheckBox_CFG_GLS_DIN_On", "GL_DIN1_Hint"},
    {"Label_CFG_GPG_BO", "CFG_BO_On_Hint"},
    {"Label_CFG_GPG_BO_Valve", "CFG_BO_Valve_Hint"},
    {"Label_CFG_GPG_BO_PressH", "CFG_BO_Press_High_Hint"},
    {"Label_CFG_GPG_BO_PressL", "CFG_BO_Press_Low_Hint"},
    {"Label_CFG_GPG_BO_Group", "CFG_BO_Full_Group_Hint"},
    {"Label_CFG_GPG_BO_Period", "CFG_BO_Gas_Period_Hint"},
    {"Label_CFG_GPG_BO_Pulse", "CFG_BO_Gas_Pulse_Hint"},
    {"Label_CFG_PI_Lanos", "LANOS_ON_Injection_Hint"},
    {"Label_CFG_GI_CorrFac", "CFG_Inject_Corr_mls_Hint"},
    {"Label_CFG_Fac_ND_Turbo", "CFG_Infl_Turbo_Hint"},
    {"Label_CFG_GPG_PI_ON", "CFG_GPG_PI_ON_Hint"},
    {"Label_CFG_GPG_RPM_1", "CFG_GPG_RPM_1_Hint"},
    {"Label_CFG_GPG_RPM_8", "CFG_GPG_RPM_8_Hint"},
    {"Label_CFG_GPG_PI_Hint", "CFG_GPG_PI_Hint"},
    {"Label_CFG_GPG_GI_Hint", "CFG_GPG_GI_Hint"},
    {"Label_CFG_GI_Ratio", "CFG_GI_Ratio_Hint"},
    {"Label_CFG_GI_Block", "CFG_GI_Block_Hint"},
    {"Label_CFG_GI_MinInj", "Inject_Min_Hint"},
    {"Label_CFG_DIC_TurnOn", "CFG_DIC_ON_Hint"},
    {"Label_DIC_Adaptation_ON", "CFG_DIC_Adaptive_ON_Hint"},
    {"Label_DIC_Power_ON", "CFG_DIC_Power_ON_Hint"},
    {"Label_DIC_Idle_Run_ON", "CFG_DIC_Idle_Run_ON_Hint"},
    {"Label_DIC_Range", "CFG_DIC_Range_Hint"},
    {"Label_DIC_Sensitivity", "CFG_DIC_Sensitivity_Hint"},
    {"Label_DIC_Idle_Run", "CFG_DIC_Idle_Run_Hint"},
    {"Button_DIC_Factors_Clear", "CFG_DIC_Factors_Clear_Hint"},
    {"Label_CFG_SoundPetGP", "CFG_GP_Petrol_Buzzer_Hint"},
    {"Label_CFG_Map_Fixed_Petrol_ON", "CFG_Map_Fixed_Petrol_ON_Hint"},
    {"Label_CFG_PI_RPM_GI_Close_ON", "CFG_PI_RPM_GI_Close_ON_Hint"},
    {"Label_CFG_PI_Valvetronic_ON", "CFG_PI_Valvetronic_ON_Hint"},
    {"Label_CFG_PI_Start_Stop_Engine_ON", "CFG_PI_Start_Stop_ON_Hint"},
    {"Label_CFG_PI_Enrich_Press", "CFG_PI_Enrich_Pet_Vacuum_Hint"},
    {"Label_DIC_Vacuum", "CFG_DIC_IR_Vacuum_Hint"},
};

// Captions composed of texts and fixed parts: control, expected caption in the test language.
const Pair Composed_Captions[] = {
    {"Label_GEN_GI", "T:Gas, T:Dim_MS_Short"},
    {"Label_GEN_PI", "T:Petrol, T:Dim_MS_Short"},
    {"Label_GEN_TVap", "T:Label_GEN_TempVap, \xc2\xb0" "C"},
    {"Label_GEN_TGas", "T:Label_GEN_TempGas, \xc2\xb0" "C"},
    {"Label_GEN_TIn", "T:Label_GEN_TempInside, \xc2\xb0" "C"},
    {"Label_GEN_PVap", "T:Label_GEN_PressureVap, T:Dim_Bar_Long"},
    {"Label_GEN_PColl", "T:Label_GEN_PressureCollector, T:Dim_Bar_Long"},
    {"Label_GEN_PDiff", "T:Label_GEN_PressureDifferent, T:Dim_Bar_Long"},
    {"Label_GEN_Power", "T:Label_GEN_Power, T:Dim_Volt_Short"},
    {"Label_GEN_LS", "T:Label_GEN_Liambda, T:Dim_Volt_Short"},
    {"Label_GEN_JET", ">0< / T:Label_GEN_Jets / <0>"},
    {"Button_CFG_Transmit", "\"T\" - T:Button_CFG_Transmitt"},
    {"Button_CLB_Transmit", "\"T\" - T:Button_CLB_Transmitt"},
    {"Button_TAB_RPM_Transmit", "\"T\" - T:Button_CFG_Transmitt"},
    {"Button_CFG_Receive", "\"R\" - T:Button_CFG_Receiv"},
    {"Button_CLB_Receive", "\"R\" - T:Button_CLB_Receiv"},
    {"Button_TAB_RPM_Receive", "\"R\" - T:Button_CFG_Receiv"},
    {"Label_CFG_GPG_BO_PressH", "T:Label_CFG_BO_Press_High (T:Dim_Bar_Long) >"},
    {"Label_CFG_GPG_BO_PressL", "T:Label_CFG_BO_Press_Low (T:Dim_Bar_Long) <"},
    {"Label_CFG_GPG_BO_Period", "T:Label_CFG_BO_Gas_Period(T:Dim_MS_Short)"},
    {"Label_CFG_GPG_BO_Pulse", "T:Label_CFG_BO_Gas_Pulse(T:Dim_MS_Short)"},
    {"Label_CFG_TVapPG", "T:Label_CFG_PG_Temper >"},
    {"Label_CFG_PDiffPG", "T:Label_CFG_PG_Pressure >"},
    {"Label_CFG_RpmPG", "T:Label_CFG_PG_RPM >"},
    {"Label_CFG_PDiffHighGP", "T:Label_CFG_GP_Pressure >"},
    {"Label_CFG_GPG_RPM_PW_Petrol", "T:Label_CFG_GP_RPM_Petrol >"},
    {"Label_CFG_PI_Enrich_Power_RPM", "T:Label_CFG_Enrichment_Petrol_RPM >"},
    {"Label_CFG_PI_Enrich_Power_Time", "T:Label_CFG_Enrichment_Petrol_mls >"},
    {"Label_CFG_PDiffLowGP", "T:Label_CFG_GP_Pressure <"},
    {"Label_CFG_TVapGP", "T:Label_CFG_GP_TempVap <"},
    {"Label_CFG_GPG_RPM_PW_Gas", "T:Label_CFG_GP_RPM_Gas <"},
    {"Label_CFG_GPG_RPM_IR_Petrol", "T:Label_CFG_GP_RPM_Petrol <"},
    {"Label_CFG_GI_Season", "T:Label_CFG_Inject_Auto <"},
    {"Label_CFG_PI_Enrich_Press_Drop", "T:Label_CFG_PI_Enrich_Pet_Vacuum <"},
    {"Label_CFG_PrechTempPG", "T:Label_CFG_PG_Preheating_TempGas"},
    {"Label_Car_Data_Mils", "T:Mileage (T:Dim_Km_Short)"},
    {"Label_CLB_X_Down", "T:Label_CLB_Petrol_Point, T:Dim_MS_Short"},
    {"Button_OSC_File_Load_1", "T:Button_OSC_FromFile 1"},
    {"Button_OSC_File_Load_2", "T:Button_OSC_FromFile 2"},
    {"Button_ERR_Erase", "T:Button_ERR_Clear Errors"},   // "Errors" is in neither table
    {"Label_CFG_Fac_DD_DiffPress", "T:GroupBox_CFG_DiffPress, T:Label_CFG_Supp_DiffPress_Dim"},
    {"Label_CFG_Fac_DD_Power", "T:GroupBox_CFG_Power, T:Label_CFG_Supp_Lambda_Dim"},
    // The vacuum word in the language being applied, not the one cached by the last pass.
    {"Label_CFG_Fac_DD_Vacuum", "T:Label_CLB_Vacuum, T:Label_CFG_Supp_DiffPress_Dim"},
    {"Label_CFG_Fac_DD_Support", "T:Label_CFG_Support"},
    {"Label_CFG_Fac_DD_Temp", "T:Label_GEN_Temp, \xc2\xb0" "C"},
    {"Label_DIC_Range", "T:OBD_Range,%"},
    {"Label_DIC_Sensitivity", "T:OBD_Sensitivity, T:Dim_Sec_Long"},
    {"Label_DIC_Idle_Run", "T:OBD_Idle_Run, T:Dim_MS_Short"},
    {"Label_DIC_Vacuum", "T:OBD_Vacuum, T:Dim_Bar_Long"},
    {"Button_TAB", "MAP (rpm)"},
    {"Button_OBD", "OBD"},
    {"Label_INF_Error", "T:Panel_ConnectStatus_Not_Connect"},
};

// Keys written into the test language with an empty text or left out: their English texts show.
const char *const Keys_Empty_In_File[] = {"Label_ERR_Current"};
const char *const Keys_Left_Out[] = {"Value_Injectors", "Label_ERR_Indic_GEN", "OSC_View_Grid_Hint", "Errors"};

// Keys are found without regard to letter case ("Turn_ON" is "Turn_On"), so the test language's
// text of such a key may carry either spelling.
::testing::AssertionResult Same_Key_Text(const QString &shown, const QString &expected)
{
    if (shown.compare(expected, Qt::CaseInsensitive) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows \"" << shown.toStdString() << "\", expected \""
                                         << expected.toStdString() << '"';
}

QString Key_Text(const char *key)
{
    return QStringLiteral("T:") + QLatin1String(key);
}

// A window holding a control of every name the text tables give, of the kind the name says, and a
// language "Test" whose text of every key is "T:" and the key.
class Window_Texts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        saved_language_dir = Language_Dir;
        saved_connected = Link_Connected;
        Window_Fakes_Reset();
        Fakes_Reset();
        ASSERT_TRUE(dir.isValid());
        Language_Dir = dir.path();
        Settings.Language = QStringLiteral("Test");
        Settings.Font_Charset = 0;
        Settings.English_Menu = false;
        Settings.Hint_Length = 30;
        Link_Connected = false;
        Write_Test_Language();

        panel = new QWidget(&main);
        main.setCentralWidget(panel);
        QSet<QString> made;
        const auto make = [&](const char *name) {
            if (!made.contains(QLatin1String(name))) {
                made.insert(QLatin1String(name));
                Make_Control(name);
            }
        };
        for (const Pair &p : Plain_Captions)
            make(p.control);
        for (const Pair &p : Composed_Captions)
            make(p.control);
        for (const Pair &p : Page_Hint_Pairs)
            make(p.control);
        for (const Pair &p : CFG_Hint_Pairs)
            make(p.control);
        make("Panel_ACB_Error");
        make("Label_GEN_Status");
        make("Label_CFG_GLS_SW_Mode");
        Window_Fakes().Main_Window.On_Main_Window_Widget = [this]() -> QWidget * { return &main; };
        Window_Fakes().Main_Window.On_Menu_Translate = [this] { Menu_Captions_By_Name(main); };
    }
    void TearDown() override
    {
        LNG_Free();
        Settings = saved_settings;
        Language_Dir = saved_language_dir;
        Link_Connected = saved_connected;
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    void Write_Test_Language()
    {
        QSet<QString> keys;
        for (const QString &k : LNG_English_Keys())
            keys.insert(k);
        for (const Pair &p : Plain_Captions)
            keys.insert(QLatin1String(p.key));
        for (const Pair &p : Page_Hint_Pairs)
            keys.insert(QLatin1String(p.key));
        for (const Pair &p : CFG_Hint_Pairs)
            keys.insert(QLatin1String(p.key));
        for (const char *k : {"Gas", "Petrol", "Mileage", "Errors", "Label_GEN_TempInside", "OBD_Fac", "OBD_Avr",
                              "CFG_RPM_Engine_Off_Name_1", "CFG_RPM_Engine_Off_Name_2", "CFG_RPM_Engine_Off_Name_3",
                              "CFG_RPM_Engine_Off_Data_1", "CFG_RPM_Engine_Off_Data_2", "CFG_RPM_Engine_Off_Data_3"})
            keys.insert(QLatin1String(k));
        for (const QString &k : LNG_Cached_Keys())
            keys.insert(k);
        for (const char *k : Keys_Left_Out)
            keys.remove(QLatin1String(k));
        QByteArray file = "Test language\r\n";
        for (const QString &k : keys) {
            bool empty = false;
            for (const char *e : Keys_Empty_In_File)
                empty = empty || k == QLatin1String(e);
            file += k.toLatin1() + (empty ? QByteArray() : " T:" + k.toLatin1()) + "\r\n";
        }
        QFile out(dir.filePath(QStringLiteral("Test.lng")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }

    QWidget *Make_Control(const char *name)
    {
        const QString n = QLatin1String(name);
        QWidget *w = nullptr;
        if (n.startsWith(QLatin1String("Label_")) || n.startsWith(QLatin1String("Image_")))
            w = new QLabel(QStringLiteral("placeholder"), panel);
        else if (n.startsWith(QLatin1String("Button_")))
            w = new QPushButton(QStringLiteral("placeholder"), panel);
        else if (n.startsWith(QLatin1String("GroupBox_")))
            w = new QGroupBox(QStringLiteral("placeholder"), panel);
        else if (n.startsWith(QLatin1String("CheckBox_")))
            w = new QCheckBox(panel);
        else
            w = new QWidget(panel);
        w->setObjectName(n);
        return w;
    }

    QString Caption(const char *name) const
    {
        QObject *o = main.findChild<QObject *>(QLatin1String(name));
        if (auto *label = qobject_cast<QLabel *>(o))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(o))
            return button->text();
        if (auto *group = qobject_cast<QGroupBox *>(o))
            return group->title();
        return o ? o->property("Caption").toString() : QStringLiteral("<none>");
    }
    QString Hint(const char *name) const
    {
        auto *w = main.findChild<QWidget *>(QLatin1String(name));
        return w ? w->toolTip() : QStringLiteral("<none>");
    }
    // The text a key shows in the test language.
    static QString Shown(const char *key)
    {
        for (const char *k : Keys_Left_Out)
            if (qstrcmp(k, key) == 0)
                return LNG_English_Or_Key(QLatin1String(key));
        for (const char *k : Keys_Empty_In_File)
            if (qstrcmp(k, key) == 0)
                return LNG_English_Or_Key(QLatin1String(key));
        return Key_Text(key);
    }
    void Apply()
    {
        LNG_Apply_All();
        LNG_Apply_Menus();
    }

    QTemporaryDir dir;
    QMainWindow main;
    QWidget *panel = nullptr;
    Settings_Class saved_settings;
    QString saved_language_dir;
    bool saved_connected = false;
};

} // namespace

TEST_F(Window_Texts, EveryControlShowsItsKey)
{
    // Coming from English, so that a text left over from the last pass would show.
    Settings.Language = QStringLiteral("English");
    Apply();
    Settings.Language = QStringLiteral("Test");
    Apply();
    for (const Pair &p : Plain_Captions)
        EXPECT_TRUE(Same_Key_Text(Caption(p.control), Shown(p.key))) << p.control;
    for (const Pair &p : Composed_Captions)
        EXPECT_EQ(Caption(p.control), QString::fromUtf8(p.key)) << p.control;
    // A panel without a text of its own keeps its caption in a property.
    EXPECT_EQ(Caption("Panel_ACB_Error"), QStringLiteral("T:TabSheet_ACB_AutoCalibration T:ACB_TabSheet_Panel"));
}

TEST_F(Window_Texts, EveryControlShowsItsHint)
{
    Apply();
    for (const Pair &p : Page_Hint_Pairs) {
        const QString text = Text_Wrap_Hint(Shown(p.key), Settings.Hint_Length);
        const QString expected = qstrcmp(p.control, "Button_OSC_Begin") == 0 ? QStringLiteral("\"S\" - ") + text : text;
        EXPECT_EQ(Hint(p.control), expected) << p.control;
    }
    for (const Pair &p : CFG_Hint_Pairs)
        EXPECT_TRUE(Same_Key_Text(Hint(p.control), Shown(p.key))) << p.control;
    EXPECT_EQ(Hint("Label_CFG_GPG_RPM_PW_Petrol"), QStringLiteral("T:GP_RPM_Temp_Hint. T:GP_RPM_Petrol_Hint"));
    // The page hints are wrapped at the settings' hint length.
    Settings.Language = QStringLiteral("English");
    Settings.Hint_Length = 12;
    Apply();
    EXPECT_EQ(Hint("Button_CLB_ClearPetMap"), Text_Wrap_Hint(LNG_English(QStringLiteral("Button_MAP_Clear_Petrol_Hint")), 12));
    EXPECT_TRUE(Hint("Button_CLB_ClearPetMap").contains(QLatin1Char('\n')));
}

TEST_F(Window_Texts, KeysMissingFromTheLanguageShowEnglish)
{
    Apply();
    // Left out of the file, or there with an empty text: the English text, never the key.
    EXPECT_EQ(Caption("Label_GEN_Load"), QStringLiteral("Injector load"));
    EXPECT_EQ(Caption("Label_ERR_Indic_GEN"), LNG_English(QStringLiteral("Label_ERR_Indic_GEN")));
    EXPECT_NE(Caption("Label_ERR_Indic_GEN"), QStringLiteral("Label_ERR_Indic_GEN"));
    EXPECT_EQ(Caption("Label_ERR_Status"), QStringLiteral("Current"));
    EXPECT_EQ(Hint("CheckBox_OSC_Grid"), Text_Wrap_Hint(QStringLiteral("Show the grid"), Settings.Hint_Length));
    // A key that neither table knows shows the key.
    EXPECT_EQ(Caption("Button_ERR_Erase"), QStringLiteral("T:Button_ERR_Clear Errors"));
    // The same lookups outside a pass.
    EXPECT_EQ(LNG_Text(QStringLiteral("Value_Injectors")), QStringLiteral("Injector load"));
    EXPECT_EQ(LNG_Text(QStringLiteral("Label_ERR_Current")), QStringLiteral("Current"));
    EXPECT_EQ(LNG_Text(QStringLiteral("Label_GEN_RPM")), QStringLiteral("T:Label_GEN_RPM"));
}

TEST_F(Window_Texts, ControlsMadeLaterArePickedUpByTheNextPass)
{
    delete main.findChild<QWidget *>(QStringLiteral("Label_CFG_TimerPG"));
    delete main.findChild<QWidget *>(QStringLiteral("EditFloat_CFG_TimerPG"));
    Apply();   // nothing to write to: skipped quietly
    EXPECT_EQ(Caption("Label_CFG_TimerPG"), QStringLiteral("<none>"));
    Make_Control("Label_CFG_TimerPG");
    Make_Control("EditFloat_CFG_TimerPG");
    Apply();
    EXPECT_EQ(Caption("Label_CFG_TimerPG"), QStringLiteral("T:Label_CFG_PG_Time"));
    EXPECT_EQ(Hint("Label_CFG_TimerPG"), QStringLiteral("T:PG_Time_Hint"));
    EXPECT_EQ(Hint("EditFloat_CFG_TimerPG"), QStringLiteral("T:PG_Time_Hint"));
}

TEST_F(Window_Texts, CachedTextsKeepTheLanguageOfTheLastPass)
{
    Apply();
    const QStringList keys = LNG_Cached_Keys();
    ASSERT_EQ(keys.size(), 108);
    for (const QString &key : keys)
        EXPECT_EQ(LNG_Cached(key), QStringLiteral("T:") + key) << key.toStdString();
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_IR_Fac, QStringLiteral("T:OBD_Factor_IR T:OBD_Fac : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_IR_Avr, QStringLiteral("T:OBD_Factor_IR T:OBD_Avr : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_PW_Fac, QStringLiteral("T:OBD_Factor_PW T:OBD_Fac : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_PW_Avr, QStringLiteral("T:OBD_Factor_PW T:OBD_Avr : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Controller_Label, QStringLiteral("OBD QV-R7"));
    EXPECT_EQ(LNG_Cached_Extras.RPM_Engine_Off_Names,
              QStringList({QStringLiteral("3"), QStringLiteral("T:CFG_RPM_Engine_Off_Name_1"),
                           QStringLiteral("T:CFG_RPM_Engine_Off_Name_2"), QStringLiteral("T:CFG_RPM_Engine_Off_Name_3")}));
    EXPECT_EQ(LNG_Cached_Extras.RPM_Engine_Off_Data.value(3), QStringLiteral("T:CFG_RPM_Engine_Off_Data_3"));

    // Between passes the cache stays in the language of the last pass.
    Settings.Language = QStringLiteral("English");
    EXPECT_EQ(LNG_Cached(QStringLiteral("Dim_MS_Short")), QStringLiteral("T:Dim_MS_Short"));
    Apply();
    EXPECT_EQ(LNG_Cached(QStringLiteral("Dim_MS_Short")), QStringLiteral("ms"));
    EXPECT_EQ(LNG_Cached(QStringLiteral("Version")), QStringLiteral("Version"));   // no English entry
    EXPECT_EQ(LNG_Cached(QStringLiteral("Label_CLB_Vacuum")), QStringLiteral("Vacuum"));
}

TEST_F(Window_Texts, WorkAndLevelModesAndTheRPMTool)
{
    // Work mode 1, 2, 4 and any other (keeps the caption).
    struct Case
    {
        int mode;
        const char *shown;
    } cases[] = {{1, "T:Panel_WorkMode_Petrol"}, {2, "T:Panel_WorkMode_Automat"}, {4, "T:Panel_WorkMode_Gas"},
                 {3, "T:Panel_WorkMode_Gas"}, {0, "T:Panel_WorkMode_Gas"}};
    int mode = 0;
    Window_Fakes().Main_Window.On_Work_Mode = [&] { return mode; };
    for (const Case &c : cases) {
        mode = c.mode;
        Apply();
        EXPECT_EQ(Caption("Label_GEN_Status"), QLatin1String(c.shown)) << c.mode;
    }
    // The level-sensor mode is shown in the language by the main window; the RPM signal tool is
    // re-texted only while its button is down.
    int level = 0, rpm_tool = 0;
    Window_Fakes().Main_Window.On_GEN_Update_Level_Mode = [&] { ++level; };
    Fakes().Calibration.On_RPM_Form_Translate = [&] { ++rpm_tool; };
    auto *rpm = main.findChild<QPushButton *>(QStringLiteral("Button_CFG_DiagnosticsRPM"));
    ASSERT_NE(rpm, nullptr);
    rpm->setCheckable(true);
    Apply();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(rpm_tool, 0);
    rpm->setChecked(true);
    Apply();
    EXPECT_EQ(rpm_tool, 1);
}

TEST_F(Window_Texts, OscilloscopeChannelsTakeTheirQuantityNames)
{
    const char *names[] = {"Label_OSC_View_TempVap", "Label_OSC_View_TempGas", "Label_OSC_View_PressDiff",
                           "Label_OSC_View_PressColl", "Label_OSC_View_Lambda"};
    Fakes().Diagnostics.On_OSC_Slot_Caption_TempVap = [] { return QStringLiteral("Vap"); };
    Fakes().Diagnostics.On_OSC_Slot_Caption_TempGas = [] { return QStringLiteral("Gas"); };
    Fakes().Diagnostics.On_OSC_Slot_Caption_PressDiff = [] { return QStringLiteral("Diff"); };
    Fakes().Diagnostics.On_OSC_Slot_Caption_PressColl = [] { return QStringLiteral("Coll"); };
    Apply();
    const char *expected[] = {"Vap", "Gas", "Diff", "Coll", "placeholder"};   // no name: kept
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Caption(names[i]), QLatin1String(expected[i])) << names[i];
}

// The order in which a language change re-texts the window and the other subsystems.
TEST_F(Window_Texts, LanguageChangeRunsTheRetextingRoutinesInOrder)
{
    std::vector<std::string> calls;
    const auto note = [&](const char *what) { return [&calls, what] { calls.emplace_back(what); }; };
    Window_Fakes().Main_Window.On_LNG_Apply_All = [&] {
        calls.emplace_back("LNG_Apply_All");
        LNG_Apply_All();
    };
    Window_Fakes().Main_Window.On_Main_Fonts_Refresh = note("Main_Fonts_Refresh");
    Window_Fakes().Main_Window.On_LNG_Apply_Menus = [&] {
        calls.emplace_back("LNG_Apply_Menus");
        LNG_Apply_Menus();
    };
    Window_Fakes().Main_Window.On_ERR_Range_Captions = note("ERR_Range_Captions");
    Window_Fakes().Main_Window.On_GEN_Update_Caption = note("GEN_Update_Caption");
    Window_Fakes().Main_Window.On_GEN_Update_Level_Mode = note("GEN_Update_Level_Mode");
    Fakes().Calibration.On_ACB_Type_List_Build = note("ACB_Type_List_Build");
    Fakes().Calibration.On_ADJ_Script_Names_Load = note("ADJ_Script_Names_Load");
    Fakes().Calibration.On_CLB_Axis_Captions = note("CLB_Axis_Captions");
    Fakes().Calibration.On_DIC_Texts_Load = note("DIC_Texts_Load");
    Fakes().Config_Editor.On_CFG_Variant_Preheating_Label = note("CFG_Variant_Preheating_Label");
    Fakes().Config_Editor.On_CFG_Navigator_Hints = note("CFG_Navigator_Hints");
    Fakes().Config_Editor.On_RPM_Source_List_Build = note("RPM_Source_List_Build");
    Fakes().Config_Editor.On_RPM_Source_Ranges_Apply = note("RPM_Source_Ranges_Apply");
    Fakes().Config_Editor.On_YW_Functions_Build = note("YW_Functions_Build");
    Fakes().Diagnostics.On_OBD_Page_Translate = note("OBD_Page_Translate");
    Fakes().Diagnostics.On_OSC_Scale_Labels_Text = note("OSC_Scale_Labels_Text");
    Fakes().Diagnostics.On_OSC_Image_Redraw = note("OSC_Image_Redraw");
    Fakes().Service_Functions.On_LDR_Captions_Translate = note("LDR_Captions_Translate");
    LNG_Apply_Pages();
    const std::vector<std::string> expected = {
        "LNG_Apply_All",
        "RPM_Source_List_Build", "RPM_Source_Ranges_Apply", "GEN_Update_Level_Mode", "CLB_Axis_Captions",
        "LDR_Captions_Translate", "DIC_Texts_Load",
        "ACB_Type_List_Build", "ADJ_Script_Names_Load", "CFG_Variant_Preheating_Label", "OBD_Page_Translate",
        "CFG_Navigator_Hints", "ERR_Range_Captions", "GEN_Update_Caption",
        "Main_Fonts_Refresh",
        "LNG_Apply_Menus", "OSC_Scale_Labels_Text", "OSC_Image_Redraw", "ACB_Type_List_Build", "ADJ_Script_Names_Load",
        "OSC_Scale_Labels_Text", "OSC_Image_Redraw", "YW_Functions_Build",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(LNG_Bracket_Open());
}

// A language change while an auto-calibration runs leaves its prompt alone; without one the start
// prompt is shown.
TEST_F(Window_Texts, LanguageChangeKeepsARunningAutoCalibrationPrompt)
{
    Window_Fakes().Main_Window.On_LNG_Apply_All = [] { LNG_Apply_All(); };
    Window_Fakes().Main_Window.On_LNG_Apply_Menus = [] { LNG_Apply_Menus(); };
    auto *prompt = main.findChild<QLabel *>(QStringLiteral("Label_ACB_Message"));
    ASSERT_NE(prompt, nullptr);
    bool running = true;
    Fakes().Calibration.On_ACB_Begin_Down = [&] { return running; };
    prompt->setText(QStringLiteral("Step 3: hold 2500 rpm"));
    LNG_Apply_Pages();
    EXPECT_EQ(prompt->text(), QStringLiteral("Step 3: hold 2500 rpm"));
    EXPECT_EQ(Caption("Label_ACB_Type"), QStringLiteral("T:Label_ACB_Script_Mode"));   // the rest follows
    running = false;
    LNG_Apply_Pages();
    EXPECT_EQ(prompt->text(), QStringLiteral("T:ACB_Prompt_Start"));
}

TEST_F(Window_Texts, EnglishMenuKeepsPageHintsAndScriptListsEnglish)
{
    auto *menu = main.menuBar()->addMenu(QStringLiteral("Menu_File"));
    menu->setObjectName(QStringLiteral("Menu_File"));
    QString language_in_script_lists;
    Fakes().Calibration.On_ACB_Type_List_Build = [&] { language_in_script_lists = Settings.Language; };
    Settings.English_Menu = true;
    Apply();
    EXPECT_EQ(menu->title(), QStringLiteral("File"));
    EXPECT_EQ(Hint("Label_OSC_View_RPM"), Text_Wrap_Hint(LNG_English(QStringLiteral("OSC_View_RPM_Hint")), 30));
    EXPECT_EQ(Caption("Label_OSC_Grid"), QStringLiteral("T:Label_OSC_Step_Grid"));
    EXPECT_EQ(Hint("Label_CFG_TimerPG"), QStringLiteral("T:PG_Time_Hint"));   // not a page hint
    EXPECT_EQ(language_in_script_lists, QStringLiteral("English"));
    EXPECT_EQ(Settings.Language, QStringLiteral("Test"));
}
