#pragma once
// The port search window's controls. The window itself (TForm_Port, caption "Search COM ports",
// always on top, centred on the main window) is created with the other windows at start-up;
// Port_Form_Attach builds these controls into it, wires them to the port search (port_search.h)
// and installs the system's Bluetooth where it works.

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class TForm_Port_Controls : public QWidget
{
public:
    explicit TForm_Port_Controls(QWidget *form);

    // Panel_Port: the list form.
    QFrame *Panel_Port = nullptr;
    QLabel *Label_Port_Quantity = nullptr;
    QLabel *Panel_Port_Quantity = nullptr;
    QLabel *Label_Port_Name = nullptr;
    QLabel *Panel_Port_Name = nullptr;
    QLabel *Label_Port_Number = nullptr;
    QListWidget *Memo_Ports_Name = nullptr;
    QProgressBar *ProgressBar_Port = nullptr;
    QProgressBar *ProgressBar_Port_BLE = nullptr;
    QPushButton *Button_Continue_Scan = nullptr;
    // Panel_Port_Search: the waiting form.
    QFrame *Panel_Port_Search = nullptr;
    QLabel *Label_Port_Search = nullptr;
    QLabel *Image_Port_Wait = nullptr;
    // Panel_BLE: the Bluetooth group.
    QFrame *Panel_BLE = nullptr;
    QGroupBox *GroupBox_BLE = nullptr;
    QCheckBox *CheckBox_Search_BLE = nullptr;
    QLabel *Label_Search_BLE = nullptr;
    QPushButton *Button_BLE_Add = nullptr;
    QPushButton *Button_BLE_Del = nullptr;

    // Window texts from the language tables (Port_Form_Translate).
    void Translate();
    // Shows Port_Form in the controls.
    void Refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Draw_Spinner();
    // The window's place when it comes up: centred on the main window, on the screen.
    void Place_Centred();
    QWidget *form_;
    int spinner_index_ = 0;
    int spinner_drawn_ = -1;
    bool filling_ = false;
};

// Builds the controls into the search window (once) and connects the port search to it; also
// installs the BlueZ Bluetooth where it works. Returns the controls.
TForm_Port_Controls *Port_Form_Attach(QWidget *form);
// The controls of the attached window; null before Port_Form_Attach.
TForm_Port_Controls *Port_Form_Controls();
// The window the controls were built into; null before Port_Form_Attach and after they are gone.
QWidget *Port_Form_Window();
// Closes the search window (its close handler calls Port_Form_On_Close); without one, runs
// Port_Form_On_Close.
void Port_Form_Close();
