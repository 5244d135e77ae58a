#pragma once
// The controls of the configuration pages 1..8 and of the page frame (help line, navigator strip,
// transmit, receive and page buttons), with the automatic map correction group of page 7. The page
// object holds every control as a typed member named as the control; its objectName is the same
// name and its caption key. It lives on the page Panel_CFG that the main window holds, beside the
// ten sub-page panels (Panel_CFG_RPM .. Panel_CFG_Car) the window makes, so it goes with the window.
//
// Boxes filled by other units of the editor exist here as empty boxes: the gas-level sensor group
// of page 8 (GroupBox_CFG_Gas_Level_Sensor) and the per-cylinder ratio and lock boxes of page 5
// (GroupBox_CFG_GI_Ratio, GroupBox_CFG_GI_Block: each holds only its caption label at the top).

#include <QObject>
#include <QPointer>

#include <array>
#include <vector>

struct Config_Class;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TForm_Orvix;
class TSpinEditFloat;
class QWidget;

class CFG_Page_Controls : public QObject
{
    Q_OBJECT
public:
    // Creates every control below inside f.Panel_CFG and its sub-page panels (which must exist):
    // the group boxes of pages 1..8 with their rows (labels on the left, controls right-aligned,
    // one row pitch), then the help line and the buttons over the pages. Float spin edits get their
    // range, step and decimals here.
    explicit CFG_Page_Controls(TForm_Orvix &f);

    // QFrame
    QFrame *Panel_CFG_Buttons = nullptr;
    QFrame *Panel_CFG_Help = nullptr;
    QFrame *Panel_CFG_Small_ICO = nullptr;
    // QGroupBox
    QGroupBox *GroupBox_CFG_Check_Sensors = nullptr;
    QGroupBox *GroupBox_CFG_DIC = nullptr;
    QGroupBox *GroupBox_CFG_GI = nullptr;
    QGroupBox *GroupBox_CFG_GI_Block = nullptr;
    QGroupBox *GroupBox_CFG_GI_Fuel = nullptr;
    QGroupBox *GroupBox_CFG_GI_Ratio = nullptr;
    QGroupBox *GroupBox_CFG_GP = nullptr;
    QGroupBox *GroupBox_CFG_GPG = nullptr;
    QGroupBox *GroupBox_CFG_GPG_PI = nullptr;
    QGroupBox *GroupBox_CFG_Gas_Level_Sensor = nullptr;
    QGroupBox *GroupBox_CFG_Lambda_Sensor = nullptr;
    QGroupBox *GroupBox_CFG_Map = nullptr;
    QGroupBox *GroupBox_CFG_PG = nullptr;
    QGroupBox *GroupBox_CFG_PI = nullptr;
    QGroupBox *GroupBox_CFG_PI_Detected = nullptr;
    QGroupBox *GroupBox_CFG_PI_Enrichment = nullptr;
    QGroupBox *GroupBox_CFG_PI_Filter = nullptr;
    QGroupBox *GroupBox_CFG_Sensor_MAP = nullptr;
    QGroupBox *GroupBox_CFG_SetRPM = nullptr;
    QGroupBox *GroupBox_CFG_Temp_Sensor = nullptr;
    // QLabel
    QLabel *Image_CFG_Map10 = nullptr;
    QLabel *Image_CFG_Map4Bar = nullptr;
    QLabel *Image_CFG_PI_Polar_Neg = nullptr;
    QLabel *Image_CFG_PI_Polar_Pos = nullptr;
    QLabel *Image_CFG_PI_Polarity = nullptr;
    QLabel *Label_CFG_AFilterRPM = nullptr;
    QLabel *Label_CFG_CS = nullptr;
    QLabel *Label_CFG_CS_TurnOff = nullptr;
    QLabel *Label_CFG_CurrRPM = nullptr;
    QLabel *Label_CFG_DIC_TurnOn = nullptr;
    QLabel *Label_CFG_DividerRPM = nullptr;
    QLabel *Label_CFG_EmerGasCntPG = nullptr;
    QLabel *Label_CFG_EmerGasNumPG = nullptr;
    QLabel *Label_CFG_EmerGasPG = nullptr;
    QLabel *Label_CFG_FilterRPM = nullptr;
    QLabel *Label_CFG_GI_Block = nullptr;
    QLabel *Label_CFG_GI_CNG = nullptr;
    QLabel *Label_CFG_GI_Corr = nullptr;
    QLabel *Label_CFG_GI_CorrFac = nullptr;
    QLabel *Label_CFG_GI_ImpDC = nullptr;
    QLabel *Label_CFG_GI_ImpFreq = nullptr;
    QLabel *Label_CFG_GI_ImpPWM = nullptr;
    QLabel *Label_CFG_GI_ImpStart = nullptr;
    QLabel *Label_CFG_GI_LPG = nullptr;
    QLabel *Label_CFG_GI_MinInj = nullptr;
    QLabel *Label_CFG_GI_Number = nullptr;
    QLabel *Label_CFG_GI_PCM = nullptr;
    QLabel *Label_CFG_GI_PCM_Fac = nullptr;
    QLabel *Label_CFG_GI_Range = nullptr;
    QLabel *Label_CFG_GI_Ratio = nullptr;
    QLabel *Label_CFG_GI_Ratio_Gas = nullptr;
    QLabel *Label_CFG_GI_Ratio_Pet = nullptr;
    QLabel *Label_CFG_GI_SC = nullptr;
    QLabel *Label_CFG_GI_Season = nullptr;
    QLabel *Label_CFG_GI_Type = nullptr;
    QLabel *Label_CFG_GPG_BO = nullptr;
    QLabel *Label_CFG_GPG_BO_Group = nullptr;
    QLabel *Label_CFG_GPG_BO_Period = nullptr;
    QLabel *Label_CFG_GPG_BO_PressH = nullptr;
    QLabel *Label_CFG_GPG_BO_PressL = nullptr;
    QLabel *Label_CFG_GPG_BO_Pulse = nullptr;
    QLabel *Label_CFG_GPG_BO_Valve = nullptr;
    QLabel *Label_CFG_GPG_CurrRPM = nullptr;
    QLabel *Label_CFG_GPG_CutOff_Petrol = nullptr;
    QLabel *Label_CFG_GPG_GI_Hint = nullptr;
    QLabel *Label_CFG_GPG_PI = nullptr;
    QLabel *Label_CFG_GPG_PI_Hint = nullptr;
    QLabel *Label_CFG_GPG_PI_ON = nullptr;
    QLabel *Label_CFG_GPG_RPM = nullptr;
    QLabel *Label_CFG_GPG_RPM_1 = nullptr;
    QLabel *Label_CFG_GPG_RPM_8 = nullptr;
    QLabel *Label_CFG_GPG_RPM_IR_Petrol = nullptr;
    QLabel *Label_CFG_GPG_RPM_PW_Gas = nullptr;
    QLabel *Label_CFG_GPG_RPM_PW_Petrol = nullptr;
    QLabel *Label_CFG_GPG_only_Gas = nullptr;
    QLabel *Label_CFG_GPG_only_Petrol = nullptr;
    QLabel *Label_CFG_Hint = nullptr;
    QLabel *Label_CFG_HotGasOnPG = nullptr;
    QLabel *Label_CFG_IgnDelPG = nullptr;
    QLabel *Label_CFG_LS_Connect = nullptr;
    QLabel *Label_CFG_LS_Type = nullptr;
    QLabel *Label_CFG_Map_Fixed_Petrol_ON = nullptr;
    QLabel *Label_CFG_Map_PressAdj = nullptr;
    QLabel *Label_CFG_Map_PressCol = nullptr;
    QLabel *Label_CFG_Map_PressVap = nullptr;
    QLabel *Label_CFG_Map_RPM_From = nullptr;
    QLabel *Label_CFG_Map_RPM_Range = nullptr;
    QLabel *Label_CFG_Map_RPM_To = nullptr;
    QLabel *Label_CFG_Map_Record = nullptr;
    QLabel *Label_CFG_Map_TVapRec = nullptr;
    QLabel *Label_CFG_Map_Type = nullptr;
    QLabel *Label_CFG_OpenInjGP = nullptr;
    QLabel *Label_CFG_PDiffHighGP = nullptr;
    QLabel *Label_CFG_PDiffLowGP = nullptr;
    QLabel *Label_CFG_PDiffPG = nullptr;
    QLabel *Label_CFG_PI_Enrich_Power = nullptr;
    QLabel *Label_CFG_PI_Enrich_Power_RPM = nullptr;
    QLabel *Label_CFG_PI_Enrich_Power_Time = nullptr;
    QLabel *Label_CFG_PI_Enrich_Press = nullptr;
    QLabel *Label_CFG_PI_Enrich_Press_Drop = nullptr;
    QLabel *Label_CFG_PI_Filter = nullptr;
    QLabel *Label_CFG_PI_Filter_Fac = nullptr;
    QLabel *Label_CFG_PI_Inj_Group = nullptr;
    QLabel *Label_CFG_PI_Inj_Mono = nullptr;
    QLabel *Label_CFG_PI_Inj_Seq = nullptr;
    QLabel *Label_CFG_PI_Lanos = nullptr;
    QLabel *Label_CFG_PI_ML_Fac = nullptr;
    QLabel *Label_CFG_PI_Mazda = nullptr;
    QLabel *Label_CFG_PI_PairGas = nullptr;
    QLabel *Label_CFG_PI_Polarity = nullptr;
    QLabel *Label_CFG_PI_RPM_GI_Close_ON = nullptr;
    QLabel *Label_CFG_PI_Start_Stop_Engine_ON = nullptr;
    QLabel *Label_CFG_PI_Valvetronic_ON = nullptr;
    QLabel *Label_CFG_PrechTempPG = nullptr;
    QLabel *Label_CFG_PrechTimePG = nullptr;
    QLabel *Label_CFG_RpmPG = nullptr;
    QLabel *Label_CFG_SaveMap_Num = nullptr;
    QLabel *Label_CFG_SaveMap_Period = nullptr;
    QLabel *Label_CFG_SoundOnGP = nullptr;
    QLabel *Label_CFG_SoundPetGP = nullptr;
    QLabel *Label_CFG_SourceRPM = nullptr;
    QLabel *Label_CFG_SourceRPM_Data = nullptr;
    QLabel *Label_CFG_TMP_Gas = nullptr;
    QLabel *Label_CFG_TMP_In = nullptr;
    QLabel *Label_CFG_TMP_Vap = nullptr;
    QLabel *Label_CFG_TVapGP = nullptr;
    QLabel *Label_CFG_TVapPG = nullptr;
    QLabel *Label_CFG_TempVapBreakOnPG = nullptr;
    QLabel *Label_CFG_TimerGP = nullptr;
    QLabel *Label_CFG_TimerPG = nullptr;
    QLabel *Label_CFG_YWfuncDelPG = nullptr;
    QLabel *Label_CFG_YWfuncImpPG = nullptr;
    QLabel *Label_CFG_YWfuncPG = nullptr;
    QLabel *Label_DIC_Adaptation_ON = nullptr;
    QLabel *Label_DIC_Idle_Run = nullptr;
    QLabel *Label_DIC_Idle_Run_Data = nullptr;
    QLabel *Label_DIC_Idle_Run_ON = nullptr;
    QLabel *Label_DIC_Power_Mode_Data = nullptr;
    QLabel *Label_DIC_Power_ON = nullptr;
    QLabel *Label_DIC_Range = nullptr;
    QLabel *Label_DIC_Sensitivity = nullptr;
    QLabel *Label_DIC_Vacuum = nullptr;
    // QCheckBox
    QCheckBox *CheckBox_CFG_AFilterRPM = nullptr;
    QCheckBox *CheckBox_CFG_CS_TurnOff_On = nullptr;
    QCheckBox *CheckBox_CFG_DIC_TurnOn = nullptr;
    QCheckBox *CheckBox_CFG_EmerGasOnPG = nullptr;
    QCheckBox *CheckBox_CFG_GI_Corr_On = nullptr;
    QCheckBox *CheckBox_CFG_GI_PCM_On = nullptr;
    QCheckBox *CheckBox_CFG_GI_SC_On = nullptr;
    QCheckBox *CheckBox_CFG_GI_Season_On = nullptr;
    QCheckBox *CheckBox_CFG_GPG_BO_Group_On = nullptr;
    QCheckBox *CheckBox_CFG_GPG_BO_On = nullptr;
    QCheckBox *CheckBox_CFG_GPG_BO_Valve_On = nullptr;
    QCheckBox *CheckBox_CFG_GPG_CutOff_On = nullptr;
    QCheckBox *CheckBox_CFG_GPG_PI = nullptr;
    QCheckBox *CheckBox_CFG_GPG_RPM_IR_On = nullptr;
    QCheckBox *CheckBox_CFG_GPG_RPM_PW_On = nullptr;
    QCheckBox *CheckBox_CFG_HotGasOnPG = nullptr;
    QCheckBox *CheckBox_CFG_LS_On = nullptr;
    QCheckBox *CheckBox_CFG_Map_Fixed_Petrol_ON = nullptr;
    QCheckBox *CheckBox_CFG_Map_Record_On = nullptr;
    QCheckBox *CheckBox_CFG_OpenInjOnGP = nullptr;
    QCheckBox *CheckBox_CFG_PDiffHighOnGP = nullptr;
    QCheckBox *CheckBox_CFG_PI_Enrich_Power_On = nullptr;
    QCheckBox *CheckBox_CFG_PI_Enrich_Press_On = nullptr;
    QCheckBox *CheckBox_CFG_PI_Filter_On = nullptr;
    QCheckBox *CheckBox_CFG_PI_Lanos_On = nullptr;
    QCheckBox *CheckBox_CFG_PI_Mazda_On = nullptr;
    QCheckBox *CheckBox_CFG_PI_PairGas_On = nullptr;
    QCheckBox *CheckBox_CFG_PI_Polar_Neg = nullptr;
    QCheckBox *CheckBox_CFG_PI_Polar_Pos = nullptr;
    QCheckBox *CheckBox_CFG_PI_RPM_GI_Close_ON = nullptr;
    QCheckBox *CheckBox_CFG_PI_Start_Stop_Engine_ON = nullptr;
    QCheckBox *CheckBox_CFG_PI_Valvetronic_ON = nullptr;
    QCheckBox *CheckBox_CFG_PrechOnPG = nullptr;
    QCheckBox *CheckBox_CFG_SoundOnGP = nullptr;
    QCheckBox *CheckBox_CFG_SoundPetOnGP = nullptr;
    QCheckBox *CheckBox_CFG_TempVapBreakOnPG = nullptr;
    QCheckBox *CheckBox_DIC_Adaptation_ON = nullptr;
    QCheckBox *CheckBox_DIC_Idle_Run_ON = nullptr;
    QCheckBox *CheckBox_DIC_Power_ON = nullptr;
    // QRadioButton
    QRadioButton *RadioButton_CFG_CS_On = nullptr;
    QRadioButton *RadioButton_CFG_GI_CNG = nullptr;
    QRadioButton *RadioButton_CFG_GI_LPG = nullptr;
    QRadioButton *RadioButton_CFG_PI_Inj_Group = nullptr;
    QRadioButton *RadioButton_CFG_PI_Inj_Mono = nullptr;
    QRadioButton *RadioButton_CFG_PI_Inj_Seq = nullptr;
    // QComboBox
    QComboBox *ComboBox_CFG_DividerRPM = nullptr;
    QComboBox *ComboBox_CFG_GI_Type = nullptr;
    QComboBox *ComboBox_CFG_LS_Type = nullptr;
    QComboBox *ComboBox_CFG_Map_Type = nullptr;
    QComboBox *ComboBox_CFG_SourceRPM = nullptr;
    QComboBox *ComboBox_CFG_TMP_Gas = nullptr;
    QComboBox *ComboBox_CFG_TMP_In = nullptr;
    QComboBox *ComboBox_CFG_TMP_Vap = nullptr;
    QComboBox *ComboBox_CFG_YWfuncPG = nullptr;
    // QLineEdit
    QLineEdit *Edit_CFG_CurrRPM = nullptr;
    QLineEdit *Edit_CFG_EmerGasCntPG = nullptr;
    QLineEdit *Edit_CFG_GI_ImpFreq = nullptr;
    QLineEdit *Edit_CFG_GPG_CurrRPM = nullptr;
    QLineEdit *Edit_CFG_Map_PressCol = nullptr;
    QLineEdit *Edit_CFG_Map_PressVap = nullptr;
    // QPushButton
    QPushButton *Button_CFG_Btn_Back = nullptr;
    QPushButton *Button_CFG_Btn_Close = nullptr;
    QPushButton *Button_CFG_Btn_Next = nullptr;
    QPushButton *Button_CFG_DiagnosticsRPM = nullptr;
    QPushButton *Button_CFG_DividerRPM = nullptr;
    QPushButton *Button_CFG_EmerGasCntClearPG = nullptr;
    QPushButton *Button_CFG_PI_Detected = nullptr;
    QPushButton *Button_CFG_Receive = nullptr;
    QPushButton *Button_CFG_Transmit = nullptr;
    QPushButton *Button_DIC_Factors_Clear = nullptr;
    // QScrollBar
    QScrollBar *UpDown_CFG_GI_ImpFreq = nullptr;
    // TSpinEditFloat
    TSpinEditFloat *EditFloat_CFG_EmerGasNumPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_FilterRPM = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_CorrFac = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_ImpDC = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_ImpStart = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_MinInj = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_Number = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_PCM_Fac = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_Range = nullptr;
    TSpinEditFloat *EditFloat_CFG_GI_Season = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_BO_Period = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_BO_PressH = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_BO_PressL = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_BO_Pulse = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_CutOff_Petrol = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_RPM_IR_Petrol = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_RPM_PW_Gas = nullptr;
    TSpinEditFloat *EditFloat_CFG_GPG_RPM_PW_Petrol = nullptr;
    TSpinEditFloat *EditFloat_CFG_IgnDelPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_Map_PressAdj = nullptr;
    TSpinEditFloat *EditFloat_CFG_Map_RPM_From = nullptr;
    TSpinEditFloat *EditFloat_CFG_Map_RPM_To = nullptr;
    TSpinEditFloat *EditFloat_CFG_Map_TVapRec = nullptr;
    TSpinEditFloat *EditFloat_CFG_PDiffHighGP = nullptr;
    TSpinEditFloat *EditFloat_CFG_PDiffLowGP = nullptr;
    TSpinEditFloat *EditFloat_CFG_PDiffPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_PI_Enrich_Power_RPM = nullptr;
    TSpinEditFloat *EditFloat_CFG_PI_Enrich_Power_Time = nullptr;
    TSpinEditFloat *EditFloat_CFG_PI_Enrich_Press_Drop = nullptr;
    TSpinEditFloat *EditFloat_CFG_PI_Filter = nullptr;
    TSpinEditFloat *EditFloat_CFG_PI_Filter_Fac = nullptr;
    TSpinEditFloat *EditFloat_CFG_PI_ML_Fac = nullptr;
    TSpinEditFloat *EditFloat_CFG_PrechTempPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_PrechTimePG = nullptr;
    TSpinEditFloat *EditFloat_CFG_RpmPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_SourceRPM = nullptr;
    TSpinEditFloat *EditFloat_CFG_TVapGP = nullptr;
    TSpinEditFloat *EditFloat_CFG_TVapPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_TimerGP = nullptr;
    TSpinEditFloat *EditFloat_CFG_TimerPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_YWfuncDelPG = nullptr;
    TSpinEditFloat *EditFloat_CFG_YWfuncImpPG = nullptr;
    TSpinEditFloat *EditFloat_DIC_Idle_Run = nullptr;
    TSpinEditFloat *EditFloat_DIC_Range = nullptr;
    TSpinEditFloat *EditFloat_DIC_Sensitivity = nullptr;
    TSpinEditFloat *EditFloat_DIC_Vacuum = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_PI_1 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_PI_2 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_PI_3 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_PI_4 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_PI_5 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_PI_6 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_PI_7 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_1 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_2 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_3 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_4 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_5 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_6 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_7 = nullptr;
    TSpinEditFloat *UpDown_CFG_GPG_RPM_8 = nullptr;
    // The switching table's edits by point: the RPM points 1..8 and the cycle counts 1..7 (index 0
    // unused), as the table's fill, store, greying and hints walk them.
    std::array<TSpinEditFloat *, 9> GPG_RPM_Edits() const
    {
        return {nullptr,
                UpDown_CFG_GPG_RPM_1,
                UpDown_CFG_GPG_RPM_2,
                UpDown_CFG_GPG_RPM_3,
                UpDown_CFG_GPG_RPM_4,
                UpDown_CFG_GPG_RPM_5,
                UpDown_CFG_GPG_RPM_6,
                UpDown_CFG_GPG_RPM_7,
                UpDown_CFG_GPG_RPM_8};
    }
    std::array<TSpinEditFloat *, 8> GPG_PI_Edits() const
    {
        return {nullptr,           UpDown_CFG_GPG_PI_1, UpDown_CFG_GPG_PI_2, UpDown_CFG_GPG_PI_3,
                UpDown_CFG_GPG_PI_4, UpDown_CFG_GPG_PI_5, UpDown_CFG_GPG_PI_6, UpDown_CFG_GPG_PI_7};
    }
    // The vaporiser temperatures of the switching, with their captions, as the temperature sensor
    // types grey them: petrol to gas, and gas to petrol unless only the first is wanted.
    std::vector<QWidget *> Vaporiser_Switch_Controls(bool gas_to_petrol = true) const;
    // The preheating's temperature with its caption (greyed with the gas temperature sensor), and
    // with the time's edit (greyed while the preheating is off).
    std::vector<QWidget *> Preheating_Temperature_Controls() const;
    // The map recording's vaporiser temperature with its caption, greyed with the vaporiser sensor.
    std::vector<QWidget *> Map_Record_Temperature_Controls() const;
    std::vector<QWidget *> Preheating_Time_Controls() const;
    // The high differential pressure's box and edit, as their enabling greys them.
    std::array<QWidget *, 2> Pressure_High_Controls() const;
    // The idle petrol RPM's box (whether it is usable decides what its store sends).
    QWidget *Idle_RPM_Box() const;
    // The injector timing's edits, whose place (with the season temperature's) the injector type's
    // picture covers while the type list is open (those not built left out).
    std::vector<QWidget *> Injector_Timing_Controls() const;
    TSpinEditFloat *UpDown_CFG_SaveMap_Num = nullptr;
    TSpinEditFloat *UpDown_CFG_SaveMap_Period = nullptr;

    // The page buttons that open the calibration's RPM tools: the divider window, and the signal
    // window (the sticky "Set" button, down while it is open).
    QPushButton *RPM_Divider_Tool_Button() const { return Button_CFG_DividerRPM; }
    QPushButton *RPM_Signal_Tool_Button() const { return Button_CFG_DiagnosticsRPM; }
    // The page frame's transmit and receive buttons, top to bottom, and the injection-type detection
    // button of page 6, as the page builder places them.
    std::array<QPushButton *, 2> Transfer_Buttons() const { return {Button_CFG_Transmit, Button_CFG_Receive}; }
    QPushButton *Detection_Button() const { return Button_CFG_PI_Detected; }

    // A control the group window borrows for one of its frames: the row it takes in the frame (-1:
    // under the rows) and whether a virtual speed source leaves it out.
    struct Group_Item
    {
        QWidget *Control;
        int Row;
        bool Not_RPM_Virtual = false;
    };
    // The controls of the group window's frames that show this page's settings, in the order the
    // frame places them: the RPM source, the gas temperature's injection frame, the gas correction.
    std::vector<Group_Item> Group_RPM_Source() const;
    std::vector<Group_Item> Group_Gas_Temperature() const;
    std::vector<Group_Item> Group_Gas_Correction() const;

    // Page 5's per-cylinder rows, which the injector panels make when the cylinder count is known
    // (config/injector_panels.h; their values: config/injector_ratios_locks.h): the panels inside
    // GroupBox_CFG_GI_Ratio and GroupBox_CFG_GI_Block and their rows, slot c - 1 holding cylinder c
    // (an empty slot is a row not built); and the
    // injector type's picture over the six timing edits while the type list is open. The pointers
    // clear themselves when their control is destroyed.
    QPointer<QFrame> Panel_CFG_GI_Ratio, Panel_CFG_GI_Block;
    std::array<QPointer<QLabel>, 8> CFG_GI_Ratio_Label{};
    std::array<QPointer<QComboBox>, 8> CFG_GI_Ratio_Combo{};
    std::array<QPointer<QCheckBox>, 8> CFG_GI_Block_Box{};
    std::array<QPointer<QLabel>, 8> CFG_GI_Block_Label{};
    QPointer<QLabel> Image_CFG_GI_Type;
};

// The pages of the main window now open (Form_Orvix), built first when they wait; nullptr when
// there is none or it was made without the configuration pages' controls.
CFG_Page_Controls *CFG_Pages();
// The same without building controls that wait (TForm_Orvix::CFG_Controls_Later): nullptr until
// they are built. For the passes of the start that the build repeats.
CFG_Page_Controls *CFG_Pages_Built();

// Registers the builder of the configuration pages with the main window, which calls it while it
// creates its pages and again when it lays them out. Done at start-up, before the window is made.
void CFG_Pages_Register();

// What a page control holds, in short for the page's handlers.
namespace CFG_Control_Values {
// The clamped position of a float spin edit: what the configuration field holds (0 without one).
int V(const TSpinEditFloat *e);
// The same within the range the user may set: a value held beyond it counts as the range's end (for
// the petrol idle RPM kept below the petrol-to-gas RPM).
int V_Order(const TSpinEditFloat *e);
// What a store takes from an edit beside the one changed: the field as held where the edit shows
// it as its range cuts it (a value read beyond the range, which nobody changed), else the edit's value.
int V_Held(const TSpinEditFloat *e, int held);
// What the controller reads of value of an edit's field sent in parameter id (value itself where the
// parameter does not carry the field, or no firmware is known).
int V_Carried(const TSpinEditFloat *e, int value, int id, qint32 Config_Class::*field);
// V_Held for an edit of field, sent in parameter id: a value changed beyond the range the user may
// set (the range reaching a value held) is taken as the nearest one within it, and a value changed
// that the controller would read as another (no period or table reading gives it) as the one it
// reads; the edit shows that, where the range the user may set holds it. What the screen shows is
// then what goes out.
int V_Sent(TSpinEditFloat *e, int held, int id, qint32 Config_Class::*field);
// The button is there and ticked.
bool Ticked(const QAbstractButton *b);
} // namespace CFG_Control_Values
