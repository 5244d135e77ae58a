#pragma once

// The Options dialog: check boxes, radio buttons and spin edits that write Settings at once (there
// is no OK or Cancel); a change takes effect at once where its handler says so, and everything is
// stored when the settings file is written at shutdown. Each check box has a label beside it that
// toggles it when clicked. A value that differs from its default is shown in the colour of the
// colour-scheme item "not default" (55).

#include "core_ui/form_base.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSpinEditFloat;
struct Car_ID_Check_State;

// The dialog's own state.
struct Options_State_Class
{
    bool Options_Open = false; // set at the end of showing, cleared by closing
};
extern Options_State_Class Options_State;

// The defaults the two reply spin edits are compared with.
constexpr int Delay_Answer_Default = 60;
constexpr int Reply_Number_Default = 5;
// The car ID that replaces a text that is no number.
constexpr int Word_ID_Fallback = 2222;

class TForm_SET : public TForm_Base
{
public:
    explicit TForm_SET(QWidget *parent = nullptr);

    QFrame *Panel_SET = nullptr;

    QGroupBox *GroupBox_CFG_Data = nullptr;
    QCheckBox *CheckBox_CFG_Togetheer = nullptr;
    QLabel *Label_CFG_Togetheer = nullptr;
    QCheckBox *CheckBox_CFG_Send_Immediately = nullptr;
    QLabel *Label_CFG_Send_Immediately = nullptr;

    QCheckBox *CheckBox_English_Menu = nullptr;
    QLabel *Label_English_Menu = nullptr;
    QCheckBox *CheckBox_CheckPassword = nullptr;
    QLabel *Label_checkPassword = nullptr;
    QCheckBox *CheckBox_Show_Tools = nullptr;
    QLabel *Label_Show_Tools = nullptr;
    QCheckBox *CheckBox_ICO_AutoFormat = nullptr;
    QLabel *Label_ICO_AutoFormat = nullptr;
    QCheckBox *CheckBox_Check_ID = nullptr;
    QLabel *Label_check_ID = nullptr;

    QGroupBox *GroupBox_CFG_Car_ID = nullptr;
    QCheckBox *CheckBox_CFG_Car_Dynamic_ID = nullptr;
    QLabel *Label_CFG_Car_Dynamic_ID = nullptr;
    QLineEdit *Edit_CFG_Car_Dynamic_ID = nullptr;
    QLabel *Label_CFG_Car_ID_xxxx = nullptr;

    QCheckBox *CheckBox_Internet = nullptr;
    QLabel *Label_Internet = nullptr;
    QCheckBox *CheckBox_Receive_News = nullptr;
    QLabel *Label_Receive_News = nullptr;
    QCheckBox *CheckBox_Receive_UpDate = nullptr;
    QLabel *Label_Receive_Update = nullptr;
    QCheckBox *CheckBox_BLE_All_Ports = nullptr;
    QLabel *Label_BLE_All_Ports = nullptr;

    QGroupBox *GroupBox_Reply_Delay = nullptr;
    QLabel *Label_Reply_Delay = nullptr;
    TSpinEditFloat *UpDown_Delay_Answer = nullptr;
    QLabel *Label_Reply_Number = nullptr;
    TSpinEditFloat *UpDown_Reply_Number = nullptr;

    QGroupBox *GroupBox_Colors = nullptr;
    QCheckBox *CheckBox_Colors = nullptr;
    QLabel *Label_Colors = nullptr;
    QCheckBox *CheckBox_Colors_Font = nullptr;
    QLabel *Label_Colors_Font = nullptr;
    QPushButton *Button_Colors_Setting = nullptr;
    QPushButton *Button_Font_Setting = nullptr;

    QGroupBox *GroupBox_Averaging = nullptr;
    QCheckBox *CheckBox_AVR_Inject_On = nullptr;
    QLabel *Label_AVR_Inject_On = nullptr;
    TSpinEditFloat *UpDown_AVR_Inject_On = nullptr;

    QGroupBox *GroupBox_Design = nullptr;
    QCheckBox *CheckBox_Logo = nullptr;
    QLabel *Label_Logo = nullptr;
    QCheckBox *CheckBox_F1_Design_Editor = nullptr;
    QLabel *Label_F1_Design_Editor = nullptr;

    QGroupBox *GroupBox_IND = nullptr;
    QRadioButton *RadioButton_IND_Left = nullptr;
    QLabel *Label_IND_Left = nullptr;
    QRadioButton *RadioButton_IND_Right = nullptr;
    QLabel *Label_IND_Right = nullptr;

    QGroupBox *GroupBox_ACB_ADJ = nullptr;
    QPushButton *Button_ACB_Script = nullptr;
    QPushButton *Button_ADJ_Script = nullptr;

    QGroupBox *GroupBox_Skins = nullptr; // hidden and disabled at design
    QCheckBox *CheckBox_Skinned = nullptr;
    QLabel *Label_Skinned = nullptr;
    QComboBox *ComboBox_Skins = nullptr;

    // Showing fills the controls from Settings; activation sets fonts and texts; closing clears
    // the open flag.
    void FormShow();
    void FormActivate();
    void FormClose();

    // Click handlers, one per control.
    void CheckBox_CFG_TogetheerClick();
    void CheckBox_CFG_Send_ImmediatelyClick();
    void CheckBox_English_MenuClick();
    void CheckBox_CheckPasswordClick();
    void CheckBox_Show_ToolsClick();
    void CheckBox_Check_IDClick();
    void CheckBox_CFG_Car_Dynamic_IDClick();
    void Edit_CFG_Car_Dynamic_IDChange();
    void CheckBox_Receive_NewsClick();
    void CheckBox_Receive_UpDateClick();
    void CheckBox_InternetClick();
    void UpDown_Delay_AnswerChange();
    void UpDown_Reply_NumberChange();
    void CheckBox_ColorsClick();
    void CheckBox_Colors_FontClick();
    void Button_Colors_SettingClick();
    void Button_Font_SettingClick();
    void CheckBox_AVR_Inject_OnClick();
    void Label_AVR_Inject_OnClick();
    void UpDown_AVR_Inject_OnChange();
    void CheckBox_LogoClick();
    void CheckBox_F1_Design_EditorClick();
    void CheckBox_SkinnedClick();
    void ComboBox_SkinsChange();
    void Button_ACB_ScriptClick();
    void Button_ADJ_ScriptClick();
    void RadioButton_INDClick();
    void CheckBox_ICO_AutoFormatClick();
    void CheckBox_BLE_All_PortsClick();

    // The skin check box and its label enabled again when a skin switch is done.
    void Options_Skin_Enable();
    // The car ID edit as the controller's car identity check leaves it.
    void Car_ID_Check_Apply(const Car_ID_Check_State &state);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Car_ID_Enable();
    void Reply_Colours();
    void Colour_Switches_Changed();
    QWidget *Label_Target(QObject *label) const;
    bool Filling = false;
};
extern TForm_SET *Form_SET;

// The colour-mode switch, as the dialog's check box and the colour editor's check box set it:
// Colors_ON := on, the main window recoloured, the colour editor refreshed.
void Options_Colors_Switch(bool on);
