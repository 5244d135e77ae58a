#pragma once
// The quick-configuration pop-up: the groups it shows, the home places of the controls it borrows
// from the configuration pages and the frames it builds around them.
//
// Every borrowed control is recorded (home Top, Left, Visible, Parent and its hint) on a growing
// stack, and closing gives back exactly the recorded controls in the reverse order of borrowing:
// nothing is tested again on return, so a control whose condition changed while the pop-up was
// open still goes home.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;

struct ORG_CFG_Group_Box_Class
{
    QPointer<QWidget> Control;
    int Top = 0;
    int Left = 0;
    bool Visible = false;
    QPointer<QWidget> Parent;
    QString Hint;
    QPointer<QWidget> Above; // the sibling painted over it at home (its place in the stacking order)
};

struct CFG_Group_State_Class
{
    std::uint8_t CFG_Group_Id = 0;
    bool CFG_Group_Open = false;
    bool CFG_Group_Whole_Box = false;
    bool CFG_Group_In_Frame = false;
    std::vector<ORG_CFG_Group_Box_Class> CFG_Group_Stack;
    std::vector<QPointer<QGroupBox>> CFG_Group_Frames;
    std::vector<QPointer<QLabel>> CFG_Group_Frame_Labels;
};
extern CFG_Group_State_Class CFG_Group;

// The pop-up window's parts that the borrowing works on; the window hands them over while it
// exists (config/form_cfg_group.h).
struct CFG_Group_Window
{
    QWidget *Window = nullptr;
    QFrame *Panel = nullptr;            // Panel_CFG_Group: the borrowed controls and frames
    QGroupBox *Help_Box = nullptr;      // GroupBox_CFG_Group_Help
    QLabel *Help = nullptr;             // Label_CFG_Group_Help
    QCheckBox *Check = nullptr;         // CheckBox_CFG_Group
    QLabel *Check_Caption = nullptr;    // Label_CFG_Group
};
// The window the pop-up routines act on (nullptr: none).
void CFG_Group_Window_Set(const CFG_Group_Window *window);
const CFG_Group_Window *CFG_Group_Window_Get();

// Interface routines (Config_Editor()): show a group (0, unknown ids and a refused 16 do nothing),
// close the pop-up. (The engine speed the pop-up shows: CFG_Group_Live_RPM_Show, config/cfg_live.h.)
void CFG_Group_Show(std::uint8_t id);
void CFG_Group_Close();
// Whether id 16 may open now (firmware below level 87 and the factor diagram off).
bool CFG_Group_Allowed(std::uint8_t id);

// The help line of the pop-up while it is open (the pages' hint routines call it).
void CFG_Group_Help_Show(const QString &text);
// A control's hint text, also while the pop-up holds it with its hint switched off.
QString CFG_Group_Control_Hint(const QWidget *control);

// Borrowing and returning one control (any kind: the hint is switched off while borrowed).
void CFG_Group_Borrow(const CFG_Group_Window &popup, QWidget *control, int left, int top);
void CFG_Group_Return();
// The next frame on Panel_CFG_Group: left 10, top 10 for the first, else the previous bottom + 7.
QGroupBox *CFG_Group_Frame_New(const CFG_Group_Window &popup, int width, int height, const QString &title);

// The window's show and close (TForm_CFG_Group::FormShow / FormClose).
void CFG_Group_Form_Show(const CFG_Group_Window &popup);
void CFG_Group_Form_Close(const CFG_Group_Window &popup);
