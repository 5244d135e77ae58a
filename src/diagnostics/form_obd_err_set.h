#pragma once
// The "Error set" window: the controller's automatic trouble-code clearing (conditions, counter,
// the 25-code list with a five-character code editor) and the codes read from the car with their
// explanations. The settings and the list live in Config_Object and Decoders (obd_clearing.h);
// every edit is sent to the controller 700 ms after the last one.

#include "core_ui/form_base.h"
#include "diagnostics/obd_clearing.h"

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TSpinEditFloat;

class TForm_OBD_Err_Set : public TForm_Base
{
public:
    explicit TForm_OBD_Err_Set(QWidget *parent = nullptr);

    QCheckBox *CheckBox_OBD_Err_Clr_On = nullptr;
    QLabel *Label_OBD_Err_Clr_On = nullptr;
    QRadioButton *RadioButton_OBD_Err_All = nullptr, *RadioButton_OBD_Err_Sel = nullptr;
    QLabel *Label_OBD_Err_All = nullptr, *Label_OBD_Err_Sel = nullptr;
    QCheckBox *CheckBox_OBD_Err_CNT = nullptr;
    QLabel *Label_OBD_Err_CNT = nullptr, *Label_OBD_Err_CNT_Data = nullptr;
    QPushButton *Button_OBD_Err_Cnt_Clr = nullptr;
    TSpinEditFloat *SpinEditFloat_OBD_Err_TMR = nullptr, *SpinEditFloat_OBD_Err_RPM = nullptr,
                   *SpinEditFloat_OBD_Err_NUM = nullptr;
    QLabel *Label_OBD_Err_TMR = nullptr, *Label_OBD_Err_RPM = nullptr, *Label_OBD_Err_NUM = nullptr;
    // The code editor: one panel per character, a "+" above and a "-" below each.
    QGroupBox *GroupBox_OBD_Err_Code = nullptr;
    std::array<QLabel *, 5> Code_Panels{};   // Panel_OBD_ERR_Block, _Type, _Code_U, _Code_H, _Code_L
    std::array<QToolButton *, 5> Code_Up{}, Code_Down{};
    QPlainTextEdit *Memo_OBD_Err_Description = nullptr;
    QGroupBox *GroupBox_OBD_Err_Clr = nullptr;
    QListWidget *ListBox_OBD_Err_List = nullptr;
    QPushButton *Button_OBD_Err_Clr = nullptr, *Button_OBD_Err_Del = nullptr, *Button_OBD_Err_Add = nullptr;
    QGroupBox *GroupBox_OBD_Err = nullptr;
    QPlainTextEdit *Memo_OBD_Description = nullptr;
    QPushButton *Button_List_Errors = nullptr, *Button_Read_Errors = nullptr, *Button_Clear_Errors = nullptr;

    // Fills every control from the configuration; enables by the firmware and the clearing switch.
    void Form_Fill();
    // The edited code in the five panels and its description; the list selection cleared.
    void Code_Show();
    // The list from slots 1 .. count.
    void List_Fill();
    // The explanations of the codes last read from the car.
    void Read_Codes_Show();
    // The counter display.
    void Counter_Show();
    // Captions and hints of the current language.
    void Texts_Apply();

    // Handlers (the controls' signals call them; tests call them directly).
    void Clear_On_Click();
    void Mode_Click();
    void Counter_On_Click();
    void Timer_Change();
    void RPM_Change();
    void Number_Change();
    void Code_Step(OBD_Err_Char character, int step);
    void List_Add_Click();
    void List_Delete_Click();
    void List_Clear_Click();
    void List_Entry_Click(int row);
    void Add_Read_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Conditions_Enable(bool on);
    bool Filling = false;
};
extern TForm_OBD_Err_Set *Form_OBD_Err_Set;
