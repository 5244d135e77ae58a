#pragma once
// The firmware loader window: port choice, the bootloader's connection state, the firmware list
// with its filters, the selected file, the transfer's prompt and gauge. The dialogue itself is
// loader_exchange; the list's checks are firmware_file. The window is the exchange's Loader_View.

#include "core_ui/form_base.h"
#include "service/loader_exchange.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

class TForm_Loader : public TForm_Base, public Loader_View
{
public:
    explicit TForm_Loader(QWidget *parent = nullptr);
    ~TForm_Loader() override;

    QFrame *Panel_Bv_Loader = nullptr;
    QLabel *Label_Loader_Port = nullptr;
    QComboBox *ComboBox_Loader_Ports = nullptr;
    QLabel *Label_Connect_Loader = nullptr;
    QFrame *Panel_Connect_Loader_Status = nullptr;
    QLabel *Label_Connect_Loader_Protokol = nullptr;
    QLabel *Label_Connect_Loader_Status = nullptr;
    QFrame *Panel_Connect_Loader = nullptr;
    QLabel *Label_Connect_Loader_Panel = nullptr;
    QCheckBox *CheckBox_Loader_File_List = nullptr;
    QLabel *Label_Loader_File_List = nullptr;
    QListWidget *ListBox_Loader_File_List = nullptr;
    QLabel *Panel_Loader_BLE = nullptr;
    QFrame *Panel_Loader_Prompt = nullptr;
    QLabel *Label_Loader_Prompt = nullptr;
    QProgressBar *Gauge_Loader_Transmit = nullptr;
    QGroupBox *GroupBox_Loader = nullptr;
    QLabel *Label_Loader_File_Name = nullptr;
    QLineEdit *Edit_Loader_File_Name = nullptr;
    QLabel *Label_Loader_File_Data = nullptr;
    QLineEdit *Edit_Loader_File_Data = nullptr;
    QLabel *Label_Loader_File_Ver = nullptr;
    QLineEdit *Edit_Loader_File_Ver = nullptr;
    QGroupBox *GroupBox_Loader_Filter = nullptr;
    QLabel *Label_Loader_Filter_Device = nullptr;
    QComboBox *ComboBox_Loader_Filter_Device = nullptr;
    QLabel *Label_Loader_Filter_Cylinder = nullptr;
    QComboBox *ComboBox_Loader_Filter_Cylinder = nullptr;
    QCheckBox *CheckBox_Loader_Restore_CFG = nullptr;
    QLabel *Label_Loader_Restore_CFG = nullptr;
    QPushButton *Button_Loader_Load = nullptr;
    QPushButton *Button_Loader_Exit = nullptr;
    QTimer *Timer_Loader_List = nullptr;
    QTimer *Timer_Restore_CFG = nullptr;
    // The overlay captions of the two group boxes with skins on (none without).
    QList<QLabel *> Caption_Labels;

    // ---- The list ----
    QString Firmware_Dir;            // Program_Dir/HEX/
    QStringList Firmware_Names;      // "*.hex" names found there
    QString Firmware_Selected_Name;  // the file chosen in the list
    int Firmware_Family_Low = 0, Firmware_Family_High = 0;
    bool Firmware_Filter_On = false;
    QString Firmware_Device_Filter;
    int Firmware_Cylinder_Filter = 4;
    int Accepted_Count = -1;
    int Entry_To_Select = 0;
    bool List_Closing_Tick = false;

    void FormShow();
    // The port box: the serial ports present and the configured port, the configured one selected.
    void Ports_Fill();
    void Firmware_Names_Collect();
    void Firmware_List_Refresh();
    void Firmware_List_Step();
    void Firmware_Selected_Show();
    void Firmware_Filters_Setup(bool on);
    void Firmware_Family_Range_Set();
    void Loader_Prompt_Layout(bool enlarge);
    void Loader_Controls_Busy(bool on);
    void Button_Loader_LoadClick();
    void Button_Loader_ExitClick();
    void Timer_Restore_CFGTimer();
    void Prompt_Set(const QString &text, const QColor &colour);
    // A prompt of the list (walking, select, the file chosen) in blue; after a failed load the
    // failure in red above it.
    void Prompt_Tell(const QString &text);
    // The overlay captions (skins on) and the titles of the two group boxes.
    void Captions_Create();
    void Captions_Free();
    void Captions_Translate();
    // The captions of the window and its controls in the current language.
    void Texts_Apply();

    // Loader_View
    void Connected_Show() override;
    void Link_Lost_Show() override;
    void Gauge_Show() override;
    void Transfer_Started() override;
    void Transfer_Restarting() override;
    void Transfer_Completed() override;
    void Transfer_Abandoned() override;
    void Load_Refused(const QString &why) override;
    void Window_Close() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int Prompt_Top_Normal = 0;
    int Prompt_Height_Normal = 0;
    bool Prompt_Enlarged = false;
};
extern TForm_Loader *Form_Loader;

// Whether the last identification allows loading (the controller's family is one of the table's).
extern bool FW_Loader_Allowed;
