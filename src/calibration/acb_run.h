#pragma once
// The auto-calibration run of the calibration page: the interpreter bound to the main window, the
// link and the curve, and the page's program box.

#include <QObject>
#include <QString>

class ACB_Machine;

// Tells the auto-calibration windows, which connect while they exist, what a run asks of them: the
// monitor shows the run's messages and opens and closes with it; the settings window's group editor
// and lambda group are locked while a run goes on, and its group text follows the file just read.
class ACB_Run_Events : public QObject
{
    Q_OBJECT
signals:
    void Monitor_Message(const QString &text);
    void Monitor_Vacuum_Enable(bool on);
    void Monitor_Show();
    void Monitor_Close();
    void Group_Editor_Enable(bool on);
    void Group_Text_Read(const QString &text);
    void Lambda_Group_Enable(bool on);
};
ACB_Run_Events &ACB_Run_Notifier();

// Button_ACB_Begin is down (an auto-calibration run is on).
bool ACB_Begin_Down();

// The run of the application (created on first use).
ACB_Machine &ACB_Run_Machine();
// Start or stop by the state of Button_ACB_Begin.
void ACB_Run_Start_Stop();
// A configuration write ended: a running program that asked for it restarts the wait of its step.
void ACB_Run_Write_Done();
// The link was lost: Start up; a running program ends with "no connection".
void ACB_Run_Link_Lost();
QString ACB_Run_Prompt_Text(int n);
// The display name of a program key ("English": the key itself).
QString ACB_Script_Name(const QString &key);
void ACB_Run_Type_Select(const QString &name);
void ACB_Run_Settings_Apply();
// 0 normal, 1 failure, 2 success.
void ACB_Run_Prompt_Color(int kind);

// The controls a run locks: Button_GEN_Status, the Options dialog's Button_ACB_Script, the lambda
// group of the auto-calibration settings window and main-menu items 1..10.
void ACB_Controls_Enable(bool on);
// The choice of the program: ComboBox_ACB_Type and the settings window's group editor with its step
// buttons (enabled: those of the steps the group text has).
void ACB_Script_Controls_Enable(bool on);
// The settings window's group editor and its step buttons (enabled: those of the steps the group
// text has), when the window exists.
void ACB_Group_Editor_Enable(bool on);
// The "on the load" option: CheckBox_ACB_Load and its caption; disabled, it is also unticked and off.
void ACB_Load_Enable(bool on);
// Both enabled again when a run ends, however it ends.
void ACB_Run_Controls_Release();
// The cylinders of `digits` marked for gas (the marks the next gas-on request sends), their gas
// buttons down and the others up.
void ACB_Gas_Marks_Set(const QString &digits);
