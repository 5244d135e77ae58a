#pragma once
// The service-time window: the hours of gas running until the next service (typed in, or computed
// from a mileage and an average speed), the option to block work on gas when they have run out,
// and the time that remains. It works on the four service-time fields of Config_Object; Set and
// Clear send them to the controller (action 23), Refresh reads them back (action 24). Created once
// at start-up, shown and hidden.

#include "core_ui/form_base.h"

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;
class TSpinEditFloat;

class TForm_TS : public TForm_Base
{
public:
    explicit TForm_TS(QWidget *parent = nullptr);
    // Clears the global reference when it is this window, so nothing reaches a destroyed window.
    ~TForm_TS() override;

    QFrame *Panel_TS = nullptr;
    QCheckBox *CheckBox_CFG_ST_Block_Gas = nullptr;
    QLabel *Label_CFG_ST_Block_Gas = nullptr;
    QLabel *Label_CFG_ST_Mileage = nullptr;
    TSpinEditFloat *UpDown_CFG_ST_Mileage = nullptr;
    QLabel *Label_CFG_ST_Speed = nullptr;
    TSpinEditFloat *UpDown_CFG_ST_Speed = nullptr;
    QLabel *Label_CFG_ST_Set = nullptr;
    TSpinEditFloat *UpDown_CFG_ST_Set = nullptr;
    QLabel *Label_CFG_ST_Remains = nullptr;
    QToolButton *Button_CFG_ST_Refresh = nullptr;
    QToolButton *Button_CFG_ST_Clr = nullptr;
    QToolButton *Button_CFG_ST_Set = nullptr;
    QLabel *Label_TS_Help = nullptr;

    // Set while the program itself writes an edit: the edits' change handlers then do nothing, so a
    // value the program shows never starts the mileage and hours over again.
    bool TS_Filling = false;

    // Window events.
    void FormShow();
    void FormActivate();

    // Handlers.
    void CheckBox_CFG_ST_Block_GasClick();
    void Label_CFG_ST_Block_GasClick();
    void UpDown_CFG_ST_MileageChange();
    void UpDown_CFG_ST_SpeedChange();
    void UpDown_CFG_ST_SetChange();
    void Button_CFG_ST_SetClick();
    void Button_CFG_ST_ClrClick();
    void Button_CFG_ST_RefreshClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TS_Texts_Load();
    void Mileage_Hint();
};
extern TForm_TS *Form_TS;

// ---- Routines of the window ------------------------------------------------------------------------
// Config_Object's service-time fields into the window.
void TS_Form_Fill();
// The mileage edit := the stored speed x the stored hours.
void TS_Mileage_Show();
// Once the time has run out: the block message on the status line while blocking is set, off
// otherwise.
void TS_Block_Message();
// The block check box in the not-default colour while blocking is set, else in the button face.
void TS_Block_Color();
// Marks one label of the window (the others plain again) and shows its hint in the help line;
// the text alone with every label plain.
void TS_Hint_Show_Label(QLabel *label);
void TS_Hint_Show_Text(const QString &text);
