#include "config/cfg_page_controls.h"

#include "config/cfg_control_table.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/config_editor_data.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/extended_controls.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QFont>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace {

// Row geometry inside the group boxes (design pixels at 100 %). The float spin edit holds itself
// at least 23 high at the program's font: the spin edits are centred on their 20-high row, so two
// of them on neighbouring rows share one border line and nothing else of a row touches the next.
constexpr int Row_Pitch = 22;
constexpr int Row_First = 18;   // below the box caption
constexpr int Margin = 8;
constexpr int Gap = 4;
constexpr int Control_Height = 20;
constexpr int Spin_Height = 23;
constexpr int Bottom_Margin = 5;
// Page 5: the injector group is wide enough for its longest captions; the ratio and lock boxes
// beside it share the rest of the page width.
constexpr int GI_Box_Width = 310;
constexpr int GI_Side_Box_Width = 150;
// Page 8: the MAP sensor group beside the level-sensor group, wide enough for the adjustment row
// with its narrower edits.
constexpr int Sensor_MAP_Box_Width = 322;
constexpr int Sensor_MAP_Edit_Width = 60;

using Design_Controls::Make;
using P = CFG_Page_Controls;

// Places one group box's rows: each row has its caption label on the left and its controls packed
// from the right edge leftwards (the first control given is the rightmost); the label takes the
// width that is left. Finish gives the box the height of its rows.
class Row_Placer
{
public:
    Row_Placer(QGroupBox *box, int width) : Box(box), Width(width), Right(width - Margin)
    {
        GEN_Set_Design_Rect(box, 0, 0, width, 40);
    }

    QLabel *Label(const char *name)
    {
        Row_Label = Make<QLabel>(Box, name, Margin, Top, 10, Control_Height);
        Row_Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return Row_Label;
    }
    QLabel *Data_Label(const char *name, int width)
    {
        auto *label = Make<QLabel>(Box, name, Take(width), Top, width, Control_Height);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    QLabel *Picture(const char *name, int width, int height)
    {
        auto *picture = Make<QLabel>(Box, name, Take(width), Top + (Control_Height - height) / 2, width, height);
        picture->setScaledContents(true);
        return picture;
    }
    TSpinEditFloat *Spin(const char *name, int min, int max, int step, int decimals, int width)
    {
        auto *edit = Make<TSpinEditFloat>(Box, name, Take(width), Top + (Control_Height - Spin_Height) / 2, width,
                                          Spin_Height);
        edit->Precision = decimals;
        edit->MinValue = min;
        edit->MaxValue = max;
        edit->Increment = step;
        edit->Set_Position(min);
        return edit;
    }
    template <class T>
    T *Check(const char *name)
    {
        return Make<T>(Box, name, Take(CFG_Button_Width), Top + (Control_Height - CFG_Button_Width) / 2,
                       CFG_Button_Width, CFG_Button_Width);
    }
    QComboBox *Combo(const char *name, int width)
    {
        return Make<QComboBox>(Box, name, Take(width), Top, width, Control_Height + 1);
    }
    QLineEdit *Line_Edit(const char *name, int width)
    {
        auto *edit = Make<QLineEdit>(Box, name, Take(width), Top, width, Control_Height);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        return edit;
    }
    QPushButton *Button(const char *name, int width, const char *caption, bool toggle)
    {
        auto *button = Make<QPushButton>(Box, name, Take(width), Top - 1, width, Control_Height + 2);
        if (caption)
            button->setText(QString::fromUtf8(caption));
        button->setCheckable(toggle);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    }
    QScrollBar *Up_Down(const char *name, int min, int max, int step)
    {
        auto *up_down = Make<QScrollBar>(Box, name, Take(16), Top, 16, Control_Height);
        up_down->setOrientation(Qt::Vertical);
        up_down->setInvertedAppearance(true);
        up_down->setRange(min, max);
        up_down->setSingleStep(step);
        return up_down;
    }
    void Next()
    {
        if (Row_Label)
            GEN_Set_Design_Rect(Row_Label, Margin, Top, Right - Gap - Margin, Control_Height);
        Row_Label = nullptr;
        Right = Width - Margin;
        Top += Row_Pitch;
    }
    // The control of member's table row, packed like the others: of the row's kind, with its range,
    // step and decimals, as wide as the row says (a list across the box on a row of its own).
    template <class T>
    T *Control(CFG_Page_Controls &f, T *P::*member)
    {
        const CFG_Control_Row &row = Row_Of(member);
        T *made = nullptr;
        if constexpr (std::is_same_v<T, TSpinEditFloat>)
            made = Spin(row.Name, row.Min, row.Max, row.Step, row.Decimals, CFG_Row_Width(row));
        else if constexpr (std::is_same_v<T, QComboBox>)
            made = Combo(row.Name, row.Width == CFG_Whole_Row ? Width - 2 * Margin : CFG_Row_Width(row));
        else
            made = Check<T>(row.Name);
        f.*member = made;
        return made;
    }
    // The row's caption on the left, then its control.
    template <class T>
    T *Captioned(CFG_Page_Controls &f, T *P::*member)
    {
        const CFG_Control_Row &row = Row_Of(member);
        f.*row.Caption = Label(row.Caption_Name);
        return Control(f, member);
    }
    // A row of its own: the caption and the control, then the next row.
    template <class T>
    void Row(CFG_Page_Controls &f, T *P::*member)
    {
        Captioned(f, member);
        Next();
    }
    int Bottom() const { return Top + Bottom_Margin; }
    void Finish() { GEN_Set_Design_Rect(Box, 0, 0, Width, Bottom()); }

private:
    static const CFG_Control_Row &Row_Of(CFG_Control_Row::Control member)
    {
        const CFG_Control_Row *row = CFG_Control_Row_Of_Control(member);
        Q_ASSERT(row);
        return *row;
    }
    int Take(int width)
    {
        Right -= width;
        const int left = Right;
        Right -= Gap;
        return left;
    }

    QGroupBox *Box;
    QLabel *Row_Label = nullptr;
    int Width;
    int Top = Row_First;
    int Right;
};

QFrame *Frame_Panel(QWidget *parent, const char *name, int left, int top, int width, int height, bool raised)
{
    auto *panel = Make<QFrame>(parent, name, left, top, width, height);
    if (raised) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        panel->setAutoFillBackground(true);
    } else {
        panel->setFrameStyle(QFrame::NoFrame);
    }
    return panel;
}

QPushButton *Frame_Button(QWidget *parent, const char *name, int left, int top, int width, int height,
                          const char *caption = nullptr)
{
    auto *button = Make<QPushButton>(parent, name, left, top, width, height);
    if (caption)
        button->setText(QString::fromUtf8(caption));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QGroupBox *Box(QWidget *parent, const char *name, int width, int height)
{
    return Make<QGroupBox>(parent, name, 0, 0, width, height);
}

void Create_Groups(CFG_Page_Controls &f)
{
    {
        Row_Placer r(f.GroupBox_CFG_SetRPM, 460);
        f.Label_CFG_CurrRPM = r.Label("Label_CFG_CurrRPM");
        f.Edit_CFG_CurrRPM = r.Line_Edit("Edit_CFG_CurrRPM", 64);
        r.Next();
        f.Label_CFG_SourceRPM = r.Label("Label_CFG_SourceRPM");
        f.ComboBox_CFG_SourceRPM = r.Combo("ComboBox_CFG_SourceRPM", 190);
        r.Next();
        f.Label_CFG_SourceRPM_Data = r.Label("Label_CFG_SourceRPM_Data");
        f.EditFloat_CFG_SourceRPM = r.Spin("EditFloat_CFG_SourceRPM", 1, 100, 1, 0, 64);
        r.Next();
        r.Row(f, &P::CheckBox_CFG_AFilterRPM);
        r.Row(f, &P::EditFloat_CFG_FilterRPM);
        f.Label_CFG_DividerRPM = r.Label("Label_CFG_DividerRPM");
        f.Button_CFG_DividerRPM = r.Button("Button_CFG_DividerRPM", 184, "...", false);
        f.ComboBox_CFG_DividerRPM = r.Combo("ComboBox_CFG_DividerRPM", 64);
        r.Next();
        f.Button_CFG_DiagnosticsRPM = r.Button("Button_CFG_DiagnosticsRPM", 200, nullptr, true);
        r.Next();
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_PG, 440);
        r.Row(f, &P::EditFloat_CFG_TVapPG);
        r.Row(f, &P::EditFloat_CFG_PDiffPG);
        r.Row(f, &P::EditFloat_CFG_RpmPG);
        r.Row(f, &P::EditFloat_CFG_TimerPG);
        r.Row(f, &P::EditFloat_CFG_IgnDelPG);
        r.Captioned(f, &P::EditFloat_CFG_PrechTimePG);
        r.Control(f, &P::CheckBox_CFG_PrechOnPG);
        r.Next();
        r.Row(f, &P::EditFloat_CFG_PrechTempPG);
        r.Row(f, &P::CheckBox_CFG_EmerGasOnPG);
        f.Label_CFG_EmerGasCntPG = r.Label("Label_CFG_EmerGasCntPG");
        f.Edit_CFG_EmerGasCntPG = r.Line_Edit("Edit_CFG_EmerGasCntPG", 40);
        f.Button_CFG_EmerGasCntClearPG = r.Button("Button_CFG_EmerGasCntClearPG", 60, "0", false);
        r.Next();
        r.Row(f, &P::EditFloat_CFG_EmerGasNumPG);
        r.Row(f, &P::CheckBox_CFG_HotGasOnPG);
        r.Row(f, &P::CheckBox_CFG_TempVapBreakOnPG);
        // The yellow-wire functions are long sentences: the box takes a row of its own below its caption.
        f.Label_CFG_YWfuncPG = r.Label("Label_CFG_YWfuncPG");
        r.Next();
        r.Control(f, &P::ComboBox_CFG_YWfuncPG);
        r.Next();
        r.Row(f, &P::EditFloat_CFG_YWfuncDelPG);
        r.Row(f, &P::EditFloat_CFG_YWfuncImpPG);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_GP, 420);
        r.Row(f, &P::EditFloat_CFG_PDiffLowGP);
        r.Row(f, &P::EditFloat_CFG_TVapGP);
        r.Row(f, &P::EditFloat_CFG_TimerGP);
        r.Row(f, &P::CheckBox_CFG_SoundOnGP);
        r.Captioned(f, &P::CheckBox_CFG_OpenInjOnGP);
        f.CheckBox_CFG_OpenInjOnGP->setProperty(Extended_Control_Property, true);
        r.Next();
        r.Captioned(f, &P::EditFloat_CFG_PDiffHighGP);
        r.Control(f, &P::CheckBox_CFG_PDiffHighOnGP);
        for (QWidget *w : {static_cast<QWidget *>(f.EditFloat_CFG_PDiffHighGP), static_cast<QWidget *>(f.CheckBox_CFG_PDiffHighOnGP)})
            w->setProperty(Extended_Control_Property, true);
        r.Next();
        r.Row(f, &P::CheckBox_CFG_SoundPetOnGP);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_GPG, 340);
        f.Label_CFG_GPG_CurrRPM = r.Label("Label_CFG_GPG_CurrRPM");
        f.Edit_CFG_GPG_CurrRPM = r.Line_Edit("Edit_CFG_GPG_CurrRPM", 64);
        r.Next();
        r.Captioned(f, &P::EditFloat_CFG_GPG_RPM_PW_Petrol);
        r.Control(f, &P::CheckBox_CFG_GPG_RPM_PW_On);
        r.Next();
        r.Row(f, &P::EditFloat_CFG_GPG_RPM_PW_Gas);
        r.Captioned(f, &P::EditFloat_CFG_GPG_RPM_IR_Petrol);
        r.Control(f, &P::CheckBox_CFG_GPG_RPM_IR_On);
        r.Next();
        r.Captioned(f, &P::EditFloat_CFG_GPG_CutOff_Petrol);
        r.Control(f, &P::CheckBox_CFG_GPG_CutOff_On);
        r.Next();
        r.Row(f, &P::CheckBox_CFG_GPG_BO_On);
        r.Row(f, &P::CheckBox_CFG_GPG_BO_Group_On);
        r.Row(f, &P::CheckBox_CFG_GPG_BO_Valve_On);
        r.Row(f, &P::EditFloat_CFG_GPG_BO_PressH);
        r.Row(f, &P::EditFloat_CFG_GPG_BO_PressL);
        r.Row(f, &P::EditFloat_CFG_GPG_BO_Pulse);
        r.Row(f, &P::EditFloat_CFG_GPG_BO_Period);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_GI, GI_Box_Width);
        r.Row(f, &P::ComboBox_CFG_GI_Type);
        r.Row(f, &P::EditFloat_CFG_GI_Number);
        r.Row(f, &P::EditFloat_CFG_GI_Range);
        r.Row(f, &P::EditFloat_CFG_GI_MinInj);
        r.Row(f, &P::EditFloat_CFG_GI_ImpStart);
        f.Label_CFG_GI_ImpPWM = r.Label("Label_CFG_GI_ImpPWM");
        r.Control(f, &P::EditFloat_CFG_GI_ImpDC);
        f.Label_CFG_GI_ImpDC = r.Data_Label("Label_CFG_GI_ImpDC", 98);
        f.Label_CFG_GI_ImpDC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.Next();
        f.Label_CFG_GI_ImpFreq = r.Label("Label_CFG_GI_ImpFreq");
        f.UpDown_CFG_GI_ImpFreq = r.Up_Down("UpDown_CFG_GI_ImpFreq", 1, 32000, 1);
        f.Edit_CFG_GI_ImpFreq = r.Line_Edit("Edit_CFG_GI_ImpFreq", 48);
        r.Next();
        r.Row(f, &P::CheckBox_CFG_GI_PCM_On);
        r.Row(f, &P::EditFloat_CFG_GI_PCM_Fac);
        r.Row(f, &P::CheckBox_CFG_GI_SC_On);
        r.Row(f, &P::CheckBox_CFG_GI_Corr_On);
        r.Row(f, &P::EditFloat_CFG_GI_CorrFac);
        r.Captioned(f, &P::EditFloat_CFG_GI_Season);
        r.Control(f, &P::CheckBox_CFG_GI_Season_On);
        r.Next();
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_GI_Fuel, GI_Box_Width);
        r.Row(f, &P::RadioButton_CFG_GI_LPG);
        r.Row(f, &P::RadioButton_CFG_GI_CNG);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_GI_Ratio, GI_Side_Box_Width);
        f.Label_CFG_GI_Ratio = r.Label("Label_CFG_GI_Ratio");
        r.Next();
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_GI_Block, GI_Side_Box_Width);
        f.Label_CFG_GI_Block = r.Label("Label_CFG_GI_Block");
        r.Next();
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_PI, 310);
        f.Label_CFG_PI_Polarity = r.Label("Label_CFG_PI_Polarity");
        f.Image_CFG_PI_Polar_Pos = r.Picture("Image_CFG_PI_Polar_Pos", 15, 15);
        r.Control(f, &P::CheckBox_CFG_PI_Polar_Pos);
        r.Next();
        f.Image_CFG_PI_Polar_Neg = r.Picture("Image_CFG_PI_Polar_Neg", 15, 15);
        r.Control(f, &P::CheckBox_CFG_PI_Polar_Neg);
        r.Next();
        r.Row(f, &P::RadioButton_CFG_PI_Inj_Seq);
        r.Row(f, &P::RadioButton_CFG_PI_Inj_Group);
        r.Row(f, &P::RadioButton_CFG_PI_Inj_Mono);
        r.Row(f, &P::CheckBox_CFG_PI_PairGas_On);
        r.Row(f, &P::CheckBox_CFG_PI_Mazda_On);
        r.Row(f, &P::CheckBox_CFG_PI_Lanos_On);
        r.Row(f, &P::EditFloat_CFG_PI_ML_Fac);
        r.Row(f, &P::CheckBox_CFG_PI_Valvetronic_ON);
        r.Row(f, &P::CheckBox_CFG_PI_Start_Stop_Engine_ON);
        r.Row(f, &P::CheckBox_CFG_PI_RPM_GI_Close_ON);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_PI_Enrichment, 300);
        r.Row(f, &P::CheckBox_CFG_PI_Enrich_Power_On);
        r.Row(f, &P::EditFloat_CFG_PI_Enrich_Power_RPM);
        r.Row(f, &P::EditFloat_CFG_PI_Enrich_Power_Time);
        r.Row(f, &P::CheckBox_CFG_PI_Enrich_Press_On);
        f.Label_CFG_PI_Enrich_Press_Drop = r.Label("Label_CFG_PI_Enrich_Press_Drop");
        f.EditFloat_CFG_PI_Enrich_Press_Drop = r.Spin("EditFloat_CFG_PI_Enrich_Press_Drop", 20, 200, 1, 2, 64);
        r.Next();
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_PI_Filter, 300);
        r.Captioned(f, &P::EditFloat_CFG_PI_Filter);
        r.Control(f, &P::CheckBox_CFG_PI_Filter_On);
        r.Next();
        r.Row(f, &P::EditFloat_CFG_PI_Filter_Fac);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_PI_Detected, 614);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_Sensor_MAP, Sensor_MAP_Box_Width);
        r.Row(f, &P::ComboBox_CFG_Map_Type);
        f.Label_CFG_Map_PressVap = r.Label("Label_CFG_Map_PressVap");
        f.Edit_CFG_Map_PressVap = r.Line_Edit("Edit_CFG_Map_PressVap", Sensor_MAP_Edit_Width);
        r.Next();
        f.Label_CFG_Map_PressCol = r.Label("Label_CFG_Map_PressCol");
        f.Edit_CFG_Map_PressCol = r.Line_Edit("Edit_CFG_Map_PressCol", Sensor_MAP_Edit_Width);
        r.Next();
        r.Row(f, &P::EditFloat_CFG_Map_PressAdj);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_Lambda_Sensor, 148);
        r.Row(f, &P::CheckBox_CFG_LS_On);
        f.Label_CFG_LS_Type = r.Label("Label_CFG_LS_Type");
        r.Next();
        r.Control(f, &P::ComboBox_CFG_LS_Type);
        r.Next();
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_Check_Sensors, 148);
        r.Row(f, &P::RadioButton_CFG_CS_On);
        r.Row(f, &P::CheckBox_CFG_CS_TurnOff_On);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_Temp_Sensor, Sensor_MAP_Box_Width);
        r.Row(f, &P::ComboBox_CFG_TMP_Gas);
        r.Row(f, &P::ComboBox_CFG_TMP_Vap);
        r.Row(f, &P::ComboBox_CFG_TMP_In);
        r.Finish();
    }
    {
        Row_Placer r(f.GroupBox_CFG_Map, 440);
        r.Row(f, &P::CheckBox_CFG_Map_Record_On);
        r.Row(f, &P::EditFloat_CFG_Map_TVapRec);
        f.Label_CFG_Map_RPM_Range = r.Label("Label_CFG_Map_RPM_Range");
        r.Control(f, &P::EditFloat_CFG_Map_RPM_To);
        f.Label_CFG_Map_RPM_To = r.Data_Label("Label_CFG_Map_RPM_To", 30);
        r.Control(f, &P::EditFloat_CFG_Map_RPM_From);
        f.Label_CFG_Map_RPM_From = r.Data_Label("Label_CFG_Map_RPM_From", 30);
        r.Next();
        r.Row(f, &P::CheckBox_CFG_Map_Fixed_Petrol_ON);
        r.Finish();
        // The map-samples row (hidden diagnostic mode): placed after the rows; Create_Extras moves
        // it below the automatic map correction group, outside the box's height while hidden.
        f.Label_CFG_SaveMap_Num = r.Label("Label_CFG_SaveMap_Num");
        f.UpDown_CFG_SaveMap_Period = r.Spin("UpDown_CFG_SaveMap_Period", 100, 1500, 100, 0, 64);
        f.Label_CFG_SaveMap_Period = r.Data_Label("Label_CFG_SaveMap_Period", 90);
        f.UpDown_CFG_SaveMap_Num = r.Spin("UpDown_CFG_SaveMap_Num", 1, 15, 1, 0, 64);
        r.Next();
    }
    {
        Row_Placer r(f.GroupBox_CFG_DIC, 424);
        r.Row(f, &P::CheckBox_CFG_DIC_TurnOn);
        r.Row(f, &P::CheckBox_DIC_Adaptation_ON);
        r.Captioned(f, &P::CheckBox_DIC_Power_ON);
        f.Label_DIC_Power_Mode_Data = r.Data_Label("Label_DIC_Power_Mode_Data", 180);
        r.Next();
        r.Captioned(f, &P::CheckBox_DIC_Idle_Run_ON);
        f.Label_DIC_Idle_Run_Data = r.Data_Label("Label_DIC_Idle_Run_Data", 180);
        r.Next();
        r.Row(f, &P::EditFloat_DIC_Range);
        r.Row(f, &P::EditFloat_DIC_Sensitivity);
        r.Row(f, &P::EditFloat_DIC_Idle_Run);
        r.Row(f, &P::EditFloat_DIC_Vacuum);
        f.Button_DIC_Factors_Clear = r.Button("Button_DIC_Factors_Clear", 200, nullptr, false);
        r.Next();
        r.Finish();
    }
}

// Page 4's cyclic petrol-injection table: the switch box, then one row per RPM point with the
// number of gas cycles before one petrol cycle beside it (eight points, seven counts).
void Create_GPG_Table(CFG_Page_Controls &f)
{
    QGroupBox *box = f.GroupBox_CFG_GPG_PI;
    const int width = 280, col_rpm = 108, col_pi = 200, edit_width = 64;
    int top = Row_First;
    f.Label_CFG_GPG_PI_ON = Make<QLabel>(box, "Label_CFG_GPG_PI_ON", Margin, top, width - 2 * Margin - 21, Control_Height);
    f.CheckBox_CFG_GPG_PI = Make<QCheckBox>(box, "CheckBox_CFG_GPG_PI", width - Margin - 17, top + 1, 17, 17);
    top += Row_Pitch;
    f.Label_CFG_GPG_RPM = Make<QLabel>(box, "Label_CFG_GPG_RPM", col_rpm, top, edit_width, Control_Height);
    // The cycles head takes the room between the RPM column and the box's edge.
    const int pi_head_left = col_rpm + edit_width + Gap;
    f.Label_CFG_GPG_PI = Make<QLabel>(box, "Label_CFG_GPG_PI", pi_head_left, top, width - Margin / 2 - pi_head_left,
                                      Control_Height);
    f.Label_CFG_GPG_RPM->setAlignment(Qt::AlignCenter);
    f.Label_CFG_GPG_PI->setAlignment(Qt::AlignCenter);
    top += Row_Pitch;
    f.Label_CFG_GPG_only_Gas = Make<QLabel>(box, "Label_CFG_GPG_only_Gas", Margin, top, col_rpm - Margin - Gap, Control_Height);
    static const int rpm_preset[8] = {2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000};
    static const int pi_preset[7] = {7, 6, 5, 4, 3, 2, 2};
    static const char *const rpm_names[8] = {"UpDown_CFG_GPG_RPM_1", "UpDown_CFG_GPG_RPM_2", "UpDown_CFG_GPG_RPM_3",
                                             "UpDown_CFG_GPG_RPM_4", "UpDown_CFG_GPG_RPM_5", "UpDown_CFG_GPG_RPM_6",
                                             "UpDown_CFG_GPG_RPM_7", "UpDown_CFG_GPG_RPM_8"};
    static const char *const pi_names[7] = {"UpDown_CFG_GPG_PI_1", "UpDown_CFG_GPG_PI_2", "UpDown_CFG_GPG_PI_3",
                                            "UpDown_CFG_GPG_PI_4", "UpDown_CFG_GPG_PI_5", "UpDown_CFG_GPG_PI_6",
                                            "UpDown_CFG_GPG_PI_7"};
    TSpinEditFloat **rpm[8] = {&f.UpDown_CFG_GPG_RPM_1, &f.UpDown_CFG_GPG_RPM_2, &f.UpDown_CFG_GPG_RPM_3,
                               &f.UpDown_CFG_GPG_RPM_4, &f.UpDown_CFG_GPG_RPM_5, &f.UpDown_CFG_GPG_RPM_6,
                               &f.UpDown_CFG_GPG_RPM_7, &f.UpDown_CFG_GPG_RPM_8};
    TSpinEditFloat **pi[7] = {&f.UpDown_CFG_GPG_PI_1, &f.UpDown_CFG_GPG_PI_2, &f.UpDown_CFG_GPG_PI_3,
                              &f.UpDown_CFG_GPG_PI_4, &f.UpDown_CFG_GPG_PI_5, &f.UpDown_CFG_GPG_PI_6,
                              &f.UpDown_CFG_GPG_PI_7};
    // The RPM points sit on the row boundaries, the cycle counts between them.
    for (int k = 0; k < 8; ++k) {
        TSpinEditFloat *edit = Make<TSpinEditFloat>(box, rpm_names[k], col_rpm, top + k * Row_Pitch, edit_width, Control_Height);
        edit->Precision = 0;
        edit->MinValue = 500;
        edit->MaxValue = 8000;
        edit->Increment = 100;
        edit->Set_Position(rpm_preset[k]);
        *rpm[k] = edit;
        if (k < 7) {
            TSpinEditFloat *count = Make<TSpinEditFloat>(box, pi_names[k], col_pi, top + k * Row_Pitch + Row_Pitch / 2,
                                                         edit_width, Control_Height);
            count->Precision = 0;
            count->MinValue = 2;
            count->MaxValue = 30;
            count->Increment = 1;
            count->Set_Position(pi_preset[k]);
            *pi[k] = count;
        }
    }
    top += 7 * Row_Pitch;
    f.Label_CFG_GPG_only_Petrol = Make<QLabel>(box, "Label_CFG_GPG_only_Petrol", Margin, top, col_rpm - Margin - Gap, Control_Height);
    top += Row_Pitch;
    // Holders of the composed table hints (never shown).
    for (auto [label, name] : {std::pair{&f.Label_CFG_GPG_RPM_1, "Label_CFG_GPG_RPM_1"},
                               std::pair{&f.Label_CFG_GPG_PI_Hint, "Label_CFG_GPG_PI_Hint"},
                               std::pair{&f.Label_CFG_GPG_GI_Hint, "Label_CFG_GPG_GI_Hint"},
                               std::pair{&f.Label_CFG_GPG_RPM_8, "Label_CFG_GPG_RPM_8"}}) {
        *label = Make<QLabel>(box, name, 0, 0, 10, 10);
        (*label)->hide();
    }
    GEN_Set_Design_Rect(box, 0, 0, width, top + 6);
}

// A caption that takes several lines: the label gets the height of that many rows, the controls of
// its row are centred beside it and everything of the box below the row moves down by the rows added.
void Multi_Line_Row(QGroupBox *box, QLabel *label, int lines)
{
    const QRect row = GEN_Design_Rect(label);
    const int added = (lines - 1) * Row_Pitch;
    label->setWordWrap(true);
    GEN_Set_Design_Rect(label, row.left(), row.top(), row.width(), added + Control_Height);
    for (QWidget *w : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == label)
            continue;
        const QRect r = GEN_Design_Rect(w);
        if (r.top() > row.top() + Control_Height / 2)
            GEN_Set_Design_Rect(w, r.translated(0, added));
        else if (r.top() >= row.top() - 2)
            GEN_Set_Design_Rect(w, r.translated(0, added / 2));
    }
}

// Whatever the generic rows cannot express: the pictures, hidden rows, the DIC group's place
// inside the map group, the detection button and the equal heights of the injector boxes.
void Create_Extras(CFG_Page_Controls &f)
{
    // Petrol injector polarity: the pulse picture over the two rows of the sign boxes, left of the
    // signs; the caption ends before it.
    {
        const int right = std::min(GEN_Design_Rect(f.Image_CFG_PI_Polar_Pos).left(),
                                   GEN_Design_Rect(f.CheckBox_CFG_PI_Polar_Pos).left()) - 2 * Gap;
        f.Image_CFG_PI_Polarity = Make<QLabel>(f.GroupBox_CFG_PI, "Image_CFG_PI_Polarity", right - 64, Row_First, 64,
                                               2 * Row_Pitch - 1);
        f.Image_CFG_PI_Polarity->setScaledContents(true);
        const QRect label = GEN_Design_Rect(f.Label_CFG_PI_Polarity);
        GEN_Set_Design_Rect(f.Label_CFG_PI_Polarity, label.left(), label.top(), right - 64 - Gap - label.left(),
                            label.height());
    }

    // MAP sensor pictures below the rows: one of the two is shown for the chosen sensor family.
    QGroupBox *map = f.GroupBox_CFG_Sensor_MAP;
    const int map_rows_bottom = Row_First + 4 * Row_Pitch;
    for (auto [picture, name] : {std::pair{&f.Image_CFG_Map10, "Image_CFG_Map10"},
                                 std::pair{&f.Image_CFG_Map4Bar, "Image_CFG_Map4Bar"}}) {
        *picture = Make<QLabel>(map, name, (Sensor_MAP_Box_Width - 120) / 2, map_rows_bottom + 2, 120, 48);
        (*picture)->setScaledContents(true);
    }
    f.Image_CFG_Map10->hide();
    GEN_Set_Design_Rect(map, 0, 0, Sensor_MAP_Box_Width, map_rows_bottom + 56);

    // The lambda and sensor-check boxes are narrow: their captions take two or three lines.
    Multi_Line_Row(f.GroupBox_CFG_Lambda_Sensor, f.Label_CFG_LS_Connect, 2);
    Multi_Line_Row(f.GroupBox_CFG_Check_Sensors, f.Label_CFG_CS, 3);
    Multi_Line_Row(f.GroupBox_CFG_Check_Sensors, f.Label_CFG_CS_TurnOff, 2);
    for (QGroupBox *box : {f.GroupBox_CFG_Lambda_Sensor, f.GroupBox_CFG_Check_Sensors})
        GEN_Set_Design_Rect(box, 0, 0, 148, 150);
    GEN_Set_Design_Rect(f.GroupBox_CFG_Temp_Sensor, 0, 0, Sensor_MAP_Box_Width, 175);

    // Map samples and period: shown only in the hidden diagnostic mode.
    for (QWidget *w : std::initializer_list<QWidget *>{f.Label_CFG_SaveMap_Num, f.UpDown_CFG_SaveMap_Num,
                                                         f.Label_CFG_SaveMap_Period, f.UpDown_CFG_SaveMap_Period})
        w->hide();
    f.UpDown_CFG_SaveMap_Num->Set_Position(15);
    f.UpDown_CFG_SaveMap_Period->Set_Position(200);

    // The automatic map correction group closes the map group.
    {
        const QRect rows = GEN_Design_Rect(f.GroupBox_CFG_Map);
        const QRect dic = GEN_Design_Rect(f.GroupBox_CFG_DIC);
        const int top = rows.height() - 2;
        GEN_Set_Design_Rect(f.GroupBox_CFG_DIC, Margin, top, rows.width() - 2 * Margin, dic.height());
        GEN_Set_Design_Rect(f.GroupBox_CFG_Map, 0, 0, rows.width(), top + dic.height() + Margin);
        // The map-samples row, when shown, goes below the correction group.
        const int dy = top + dic.height() + 2 - GEN_Design_Rect(f.Label_CFG_SaveMap_Num).top();
        for (QWidget *w : std::initializer_list<QWidget *>{f.Label_CFG_SaveMap_Num, f.UpDown_CFG_SaveMap_Num,
                                                             f.Label_CFG_SaveMap_Period, f.UpDown_CFG_SaveMap_Period})
            GEN_Set_Design_Rect(w, GEN_Design_Rect(w).translated(0, dy));
    }

    // The ratio and lock boxes are as tall as the injector group beside them.
    const int gi_height = GEN_Design_Rect(f.GroupBox_CFG_GI).height();
    for (QGroupBox *box : {f.GroupBox_CFG_GI_Ratio, f.GroupBox_CFG_GI_Block})
        GEN_Set_Design_Rect(box, 0, 0, GI_Side_Box_Width, gi_height);
    // The captions are longer than the narrow boxes: up to three centred lines. The cylinder rows
    // (made with the cylinder count) start right below the ratio box's column heads.
    constexpr int caption_lines = 3;
    for (QLabel *label : {f.Label_CFG_GI_Ratio, f.Label_CFG_GI_Block}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        const QRect r = GEN_Design_Rect(label);
        GEN_Set_Design_Rect(label, r.left(), r.top(), r.width(), (caption_lines - 1) * Row_Pitch + Control_Height);
    }
    // The ratio box's column heads: gas on the left, petrol on the right.
    const int head_width = (GI_Side_Box_Width - 2 * Margin) / 2;
    const int heads_top = Row_First + caption_lines * Row_Pitch;
    f.Label_CFG_GI_Ratio_Gas = Make<QLabel>(f.GroupBox_CFG_GI_Ratio, "Label_CFG_GI_Ratio_Gas", Margin, heads_top,
                                            head_width, Control_Height);
    f.Label_CFG_GI_Ratio_Pet = Make<QLabel>(f.GroupBox_CFG_GI_Ratio, "Label_CFG_GI_Ratio_Pet",
                                            GI_Side_Box_Width - Margin - head_width, heads_top, head_width,
                                            Control_Height);
    f.Label_CFG_GI_Ratio_Gas->setAlignment(Qt::AlignCenter);
    f.Label_CFG_GI_Ratio_Pet->setAlignment(Qt::AlignCenter);

    // Injection-type detection: one wide button in its own box.
    f.Button_CFG_PI_Detected = Make<QPushButton>(f.GroupBox_CFG_PI_Detected, "Button_CFG_PI_Detected", 8, 12, 598, 25);
    f.Button_CFG_PI_Detected->setCheckable(true);
    GEN_Set_Design_Rect(f.GroupBox_CFG_PI_Detected, 0, 0, 614, 45);
}

} // namespace

CFG_Page_Controls::CFG_Page_Controls(TForm_Orvix &form)
{
    QWidget *page = form.Panel_CFG;
    // The pages' controls go with their page.
    setParent(page);
    CFG_Page_Controls &f = *this;

    struct Group { QGroupBox **box; QFrame *panel; const char *name; };
    const Group groups[] = {
        {&f.GroupBox_CFG_SetRPM, form.Panel_CFG_RPM, "GroupBox_CFG_SetRPM"},
        {&f.GroupBox_CFG_PG, form.Panel_CFG_PG, "GroupBox_CFG_PG"},
        {&f.GroupBox_CFG_GP, form.Panel_CFG_GP, "GroupBox_CFG_GP"},
        {&f.GroupBox_CFG_GPG, form.Panel_CFG_GPG, "GroupBox_CFG_GPG"},
        {&f.GroupBox_CFG_GPG_PI, form.Panel_CFG_GPG, "GroupBox_CFG_GPG_PI"},
        {&f.GroupBox_CFG_GI, form.Panel_CFG_GI, "GroupBox_CFG_GI"},
        {&f.GroupBox_CFG_GI_Ratio, form.Panel_CFG_GI, "GroupBox_CFG_GI_Ratio"},
        {&f.GroupBox_CFG_GI_Block, form.Panel_CFG_GI, "GroupBox_CFG_GI_Block"},
        {&f.GroupBox_CFG_GI_Fuel, form.Panel_CFG_GI, "GroupBox_CFG_GI_Fuel"},
        {&f.GroupBox_CFG_PI, form.Panel_CFG_PI, "GroupBox_CFG_PI"},
        {&f.GroupBox_CFG_PI_Enrichment, form.Panel_CFG_PI, "GroupBox_CFG_PI_Enrichment"},
        {&f.GroupBox_CFG_PI_Filter, form.Panel_CFG_PI, "GroupBox_CFG_PI_Filter"},
        {&f.GroupBox_CFG_PI_Detected, form.Panel_CFG_PI, "GroupBox_CFG_PI_Detected"},
        {&f.GroupBox_CFG_Map, form.Panel_CFG_Map, "GroupBox_CFG_Map"},
        {&f.GroupBox_CFG_Gas_Level_Sensor, form.Panel_CFG_Sensor, "GroupBox_CFG_Gas_Level_Sensor"},
        {&f.GroupBox_CFG_Sensor_MAP, form.Panel_CFG_Sensor, "GroupBox_CFG_Sensor_MAP"},
        {&f.GroupBox_CFG_Lambda_Sensor, form.Panel_CFG_Sensor, "GroupBox_CFG_Lambda_Sensor"},
        {&f.GroupBox_CFG_Check_Sensors, form.Panel_CFG_Sensor, "GroupBox_CFG_Check_Sensors"},
        {&f.GroupBox_CFG_Temp_Sensor, form.Panel_CFG_Sensor, "GroupBox_CFG_Temp_Sensor"},
    };
    for (const Group &g : groups)
        *g.box = Box(g.panel, g.name, 300, 200);
    f.GroupBox_CFG_DIC = Box(f.GroupBox_CFG_Map, "GroupBox_CFG_DIC", 420, 200);

    Create_Groups(f);
    Create_GPG_Table(f);
    Create_Extras(f);

    // Help line with the navigator strip, and the transmit, receive and page buttons.
    f.Panel_CFG_Help = Frame_Panel(page, "Panel_CFG_Help", 2, 385, 505, 109, true);
    f.Label_CFG_Hint = Make<QLabel>(f.Panel_CFG_Help, "Label_CFG_Hint", 2, 2, 501, 47);
    f.Label_CFG_Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.Label_CFG_Hint->setWordWrap(true);
    f.Panel_CFG_Small_ICO = Frame_Panel(f.Panel_CFG_Help, "Panel_CFG_Small_ICO", 0, 53, 505, 56, true);
    f.Panel_CFG_Buttons = Frame_Panel(page, "Panel_CFG_Buttons", 509, 385, 121, 109, true);
    f.Button_CFG_Transmit = Frame_Button(f.Panel_CFG_Buttons, "Button_CFG_Transmit", 2, 2, 117, 33);
    f.Button_CFG_Receive = Frame_Button(f.Panel_CFG_Buttons, "Button_CFG_Receive", 2, 37, 117, 33);
    f.Button_CFG_Btn_Back = Frame_Button(f.Panel_CFG_Buttons, "Button_CFG_Btn_Back", 2, 72, 37, 33, "<");
    f.Button_CFG_Btn_Next = Frame_Button(f.Panel_CFG_Buttons, "Button_CFG_Btn_Next", 41, 72, 37, 33, ">");
    f.Button_CFG_Btn_Close = Frame_Button(f.Panel_CFG_Buttons, "Button_CFG_Btn_Close", 80, 72, 37, 33, "X");
}

std::vector<CFG_Page_Controls::Group_Item> CFG_Page_Controls::Group_RPM_Source() const
{
    return {{Label_CFG_CurrRPM, 0},
            {Edit_CFG_CurrRPM, 0},
            {Label_CFG_SourceRPM_Data, 1, true},
            {EditFloat_CFG_SourceRPM, 1, true},
            {CheckBox_CFG_AFilterRPM, 2},
            {Label_CFG_AFilterRPM, 2},
            {Label_CFG_DividerRPM, 3},
            {ComboBox_CFG_DividerRPM, 3},
            {Button_CFG_DividerRPM, -1}};
}

std::vector<CFG_Page_Controls::Group_Item> CFG_Page_Controls::Group_Gas_Temperature() const
{
    return {{CheckBox_CFG_GI_Season_On, 0}, {Label_CFG_GI_Season, 1}, {EditFloat_CFG_GI_Season, 1}};
}

std::vector<CFG_Page_Controls::Group_Item> CFG_Page_Controls::Group_Gas_Correction() const
{
    return {{CheckBox_CFG_GI_Corr_On, 0}, {Label_CFG_GI_Corr, 0}};
}

CFG_Page_Controls *CFG_Pages_Built()
{
    return Form_Orvix ? Page_Object<CFG_Page_Controls>(Form_Orvix->Panel_CFG) : nullptr;
}

std::vector<QWidget *> CFG_Page_Controls::Vaporiser_Switch_Controls(bool gas_to_petrol) const
{
    std::vector<QWidget *> list{Label_CFG_TVapPG, EditFloat_CFG_TVapPG};
    if (gas_to_petrol)
        list.insert(list.end(), {Label_CFG_TVapGP, EditFloat_CFG_TVapGP});
    return list;
}

std::vector<QWidget *> CFG_Page_Controls::Preheating_Temperature_Controls() const
{
    return {Label_CFG_PrechTempPG, EditFloat_CFG_PrechTempPG};
}

std::vector<QWidget *> CFG_Page_Controls::Map_Record_Temperature_Controls() const
{
    return {Label_CFG_Map_TVapRec, EditFloat_CFG_Map_TVapRec};
}

std::vector<QWidget *> CFG_Page_Controls::Preheating_Time_Controls() const
{
    return {EditFloat_CFG_PrechTimePG, Label_CFG_PrechTempPG, EditFloat_CFG_PrechTempPG};
}

std::array<QWidget *, 2> CFG_Page_Controls::Pressure_High_Controls() const
{
    return {CheckBox_CFG_PDiffHighOnGP, EditFloat_CFG_PDiffHighGP};
}

std::vector<QWidget *> CFG_Page_Controls::Injector_Timing_Controls() const
{
    std::vector<QWidget *> list;
    for (QWidget *w : {static_cast<QWidget *>(EditFloat_CFG_GI_ImpStart), static_cast<QWidget *>(EditFloat_CFG_GI_ImpDC),
                       static_cast<QWidget *>(Edit_CFG_GI_ImpFreq), static_cast<QWidget *>(UpDown_CFG_GI_ImpFreq),
                       static_cast<QWidget *>(EditFloat_CFG_GI_PCM_Fac)})
        if (w)
            list.push_back(w);
    return list;
}

QWidget *CFG_Page_Controls::Idle_RPM_Box() const
{
    return CheckBox_CFG_GPG_RPM_IR_On;
}

// (Declared with the rows: it is made of the edits' values below.)
qint32 CFG_Row_Store_Value(const CFG_Control_Row &row)
{
    auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
    if (!edit)
        return CFG_Row_Control_Value(row);
    if (const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member); field && !row.Store && !row.Inverted)
        return CFG_Control_Values::V_Sent(edit, CFG_Row_Value(row), CFG_Row_Field_Param(row), *field);
    return CFG_Control_Values::V_Held(edit, CFG_Row_Value(row));
}

int CFG_Row_Field_Param(const CFG_Control_Row &row)
{
    const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
    if (!field || !row.Param_ID || row.Min >= row.Max)
        return row.Param_ID;
    // Whether parameter id goes out in other bytes for the field at either end of the row's range
    // (on a copy of the configuration: nothing is stored or sent).
    const auto moves = [&row, field](int id) {
        Config_Class c = Config_Object;
        quint8 low1 = 0, low2 = 0, high1 = 0, high2 = 0;
        c.**field = row.Min;
        if (!Param_Encode_Bytes_Of(c, id, low1, low2))
            return false;
        c.**field = row.Max;
        if (!Param_Encode_Bytes_Of(c, id, high1, high2))
            return false;
        return low1 != high1 || low2 != high2;
    };
    if (moves(row.Param_ID))
        return row.Param_ID;
    for (const quint8 id : Param_Followup_Ids(row.Param_ID))
        if (moves(id))
            return id;
    return row.Param_ID;
}

namespace CFG_Control_Values {

int V(const TSpinEditFloat *e)
{
    return e ? e->SPF_Clamp(e->Position()) : 0;
}

int V_Order(const TSpinEditFloat *e)
{
    return e ? e->SPF_Clamp_To_Set(e->Position()) : 0;
}

int V_Held(const TSpinEditFloat *e, int held)
{
    if (!e)
        return held;
    const int shown = V(e);
    return shown != held && shown == e->SPF_Clamp(held) ? held : shown;
}

int V_Carried(const TSpinEditFloat *e, int value, int id, qint32 Config_Class::*field)
{
    // (No firmware known: no wire form to go by.)
    if (!e || id <= 0 || FW_Ident.FW_Version_Number == 0)
        return value;
    // A value through the link's encoder and decoder, on a copy of the configuration: what the
    // controller reads from the bytes it goes in.
    const auto trip = [id, field](int v) -> std::optional<int> {
        Config_Class c = Config_Object;
        c.*field = v;
        quint8 b1 = 0, b2 = 0;
        if (!Param_Encode_Bytes_Of(c, id, b1, b2))
            return std::nullopt;
        const bool swapped = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
        if (!Param_Decode_Bytes_Into(c, id, swapped ? b2 : b1, swapped ? b1 : b2))
            return std::nullopt;
        return c.*field;
    };
    // Only where the parameter carries the field: the ends of the edit's range read back as two
    // values (a temperature without its sensor's table reads as one, as does a value its decoder
    // passes over, the enrichment time with the enrichment off).
    const std::optional<int> read = trip(value), low = trip(e->MinValue), high = trip(e->MaxValue);
    if (!read || !low || !high || *low == *high)
        return value;
    return *read;
}

int V_Sent(TSpinEditFloat *e, int held, int id, qint32 Config_Class::*field)
{
    const int shown = V_Held(e, held);
    if (!e || shown == held)
        return shown;
    // A value changed beyond the range the user may set (the edit's range reaching a value held
    // beyond it) is the nearest one the user may set, the value held set back taken as it is: a
    // limit bounds what is set, not what was read.
    const int value = e->SPF_Clamp_To_Set_Or_Held(shown);
    int sent = V_Carried(e, value, id, field);
    // A value whose reading lies beyond that range goes as the nearest one toward the range whose
    // reading the edit shows.
    const int toward = sent > e->SPF_Clamp_To_Set_Or_Held(sent) ? -1 : 1;
    for (int v = value, steps = 0; e->SPF_Clamp_To_Set_Or_Held(sent) != sent && steps < 256; ++steps) {
        v += toward * std::max(1, e->Increment);
        if (e->SPF_Clamp_To_Set_Or_Held(v) != v)
            break;
        sent = V_Carried(e, v, id, field);
    }
    if (e->SPF_Clamp_To_Set_Or_Held(sent) != sent)
        sent = value;
    // A change the controller would read as the value held before (a step finer than the parameter's
    // wire form) goes on in its direction to the next value read otherwise, where the range has one:
    // a step that the screen would undo is not a step.
    if (sent == held) {
        const int way = shown > held ? 1 : -1;
        for (int v = value + way * std::max(1, e->Increment), steps = 0;
             steps < 256 && e->SPF_Clamp_To_Set_Or_Held(v) == v; v += way * std::max(1, e->Increment), ++steps) {
            const int read = V_Carried(e, v, id, field);
            if (read != held && e->SPF_Clamp_To_Set_Or_Held(read) == read) {
                sent = read;
                break;
            }
        }
    }
    if (sent != shown) {
        const bool muted = e->blockSignals(true);
        e->Set_Position(sent);
        e->blockSignals(muted);
    }
    return sent;
}

bool Ticked(const QAbstractButton *b)
{
    return b && b->isChecked();
}

} // namespace CFG_Control_Values
