#pragma once

// The controller access password: the window that sets, checks and clears it and shows the owner
// record (TForm_PSW, always on top, centred on the main window), the lock it puts on the main
// window while the controller's password is not known here, and the main window's caption, which
// names the owner while a locked controller is connected.
//
// The pure parts (the password block, the owner record and summary, the list of remembered
// passwords) are in link/password.h.

#include "core_ui/form_base.h"
#include "mainwindow/psw_state.h"

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TForm_PSW : public TForm_Base
{
public:
    explicit TForm_PSW(QWidget *parent = nullptr);

    // Set panel.
    QFrame *Panel_PSW_Set = nullptr;
    QLabel *Label_PSW_pass1 = nullptr, *Label_PSW_pass2 = nullptr;
    QLineEdit *Edit_PSW_pass1 = nullptr, *Edit_PSW_pass2 = nullptr;
    QLabel *Label_PSW_Date = nullptr, *Label_PSW_Date_Set = nullptr;
    QLabel *Label_PSW_Name = nullptr, *Label_PSW_Phone = nullptr, *Label_PSW_Comm = nullptr;
    QLineEdit *Edit_PSW_Name = nullptr, *Edit_PSW_Phone = nullptr;
    QPlainTextEdit *Memo_PSW_Comm = nullptr;
    QLabel *Label_PSW_Cnt = nullptr;
    QPushButton *Button_PSW_Clr = nullptr, *Button_PSW_Set = nullptr;
    // Check panel.
    QFrame *Panel_PSW_Check = nullptr;
    QLabel *Label_PSW_Input = nullptr;
    QLineEdit *Edit_PSW_Input = nullptr;
    QPushButton *Button_PSW_Check = nullptr, *Button_PSW_Default = nullptr;
    QCheckBox *CheckBox_PSW_Save = nullptr;
    QLabel *Label_PSW_Save = nullptr;
    QPlainTextEdit *Memo_PSW = nullptr;
    // Warning panel.
    QFrame *Panel_PSW_Warning = nullptr;
    QLabel *Label_PSW_Warning = nullptr;
    QPushButton *Button_PSW_Setting = nullptr, *Button_PSW_Cancel = nullptr;
    QCheckBox *CheckBox_PSW_Not_Show = nullptr;
    QLabel *Label_PSW_Not_Show = nullptr;
    // Result panel.
    QFrame *Panel_PSW_Ok = nullptr;
    QLabel *Label_PSW_Ok = nullptr;
    QTimer *Timer_PSW_OK = nullptr;   // 2000 ms, closes the window

    // The texts of the window from the language tables.
    void Translate();
    // Shows one of the four panels and hides the others.
    void Panel_Show(QFrame *panel);
    // Shows the window, or, open already, lays it out again for what it has to show now. An open
    // window is never hidden and shown again for that: a window manager takes the window shown
    // again for a new one and may drop its stay-on-top.
    void Show_Anew();

    // Handlers.
    void Button_PSW_CheckClick();
    void Button_PSW_SetClick();
    void Button_PSW_ClrClick();
    void Button_PSW_DefaultClick();
    void Button_PSW_SettingClick();
    void Button_PSW_CancelClick();
    void CheckBox_PSW_Not_ShowClick();
    void Edit_PSW_PassChange();
    void Owner_Field_Change(QWidget *field);
    void Owner_Field_Enter(QWidget *field);
    void Timer_PSW_OKTimer();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    int memo_max_ = -1;   // the comments' maximum length while they are edited (-1: none)
    bool memo_cutting_ = false;
};
extern TForm_PSW *Form_PSW;

// ---- Routines ------------------------------------------------------------------------------------
// Registers the scripts of the action codes 20 (write the password block, then remember it) and
// 21 (the same, then send the factory configuration) with the sequencer.
void PSW_Register_Actions();
void PSW_Write_Request();
void PSW_Default_Request();

// The password reply: the window's fields from the reply, the lock state, and the window shown
// when the password is not known (check panel) or when there is none and CheckPassword is on
// (warning panel with the box that offers not to show it again). Then the owner summary.
void PSW_Reply_Fields();
void PSW_Reply_Show();
// The owner summary in Memo_PSW, then PSW_Apply_Lock.
void PSW_Show_Owner();
// PSW_Unlocked applied to the main window: the indicator column, page bar, calibration page and
// auto-calibration bar, main menu items 1 to 10, the first four items of the File menu and the
// tool window; the page shown; the caption.
void PSW_Apply_Lock();
// The enabling part of PSW_Apply_Lock without the page switch, then GEN_Update_Caption: run after
// anything that enables the main window's controls while a controller may be locked (the connect
// sequence's last enabling step).
void PSW_Lock_Controls();
// Password empty, unlocked, the window's password and owner fields cleared; PSW_Apply_Lock.
void PSW_Clear_Fields();
// After a write (script word 51) or a correct check with the box ticked: the owner record rebuilt
// from the window and the password remembered in Passwords.txt; the car-file register line of a
// registered car brought up to date.
void PSW_Remember();
// The result panel with the text; the window closes 2 s later.
void PSW_Result_Show(const QString &text);
// "Are you sure" over the password window; true for Yes.
bool PSW_Confirm();
// The tools menu's item: the window without the box that offers not to show it again.
void PSW_Menu_Show();

// ---- Window caption -----------------------------------------------------------------------------
// The texts the caption routines set.
QString GEN_Caption_Plain_Text();
QString GEN_Caption_Text();
// The main window's caption: plain, or naming the owner while a locked controller is connected.
void GEN_Update_Caption();
