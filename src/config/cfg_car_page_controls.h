#pragma once

// Page 10 of the configuration editor: the car and owner data of the current car file, the two
// workshop texts of the settings, and the buttons that find, start, list and print cars. The page
// object holds the controls as members named as the controls; it lives on the page panel
// Panel_CFG_Car that the main window holds, so it goes with the window.

#include <QObject>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TForm_Orvix;

class CFG_Car_Page_Controls : public QObject
{
    Q_OBJECT
public:
    // Makes every control of page 10 inside f.Panel_CFG_Car (which must exist).
    explicit CFG_Car_Page_Controls(TForm_Orvix &f);

    QGroupBox *GroupBox_CFG_Car_Data = nullptr, *GroupBox_CFG_Car_Owner = nullptr, *GroupBox_CFG_Car_Date = nullptr;
    QGroupBox *GroupBox_CFG_Car_Service = nullptr, *GroupBox_CFG_Car_Guarantee = nullptr;
    QGroupBox *GroupBox_CFG_Car_Comments = nullptr;

    // Car data; the number edit holds the car file's name without extension.
    QLabel *Label_Car_Data_Number = nullptr, *Label_Car_Data_Model = nullptr, *Label_Car_Data_Engine = nullptr;
    QLabel *Label_Car_Data_Jets = nullptr, *Label_Car_Data_Mils = nullptr;
    QLabel *Label_Car_Data_File = nullptr; // status of the car file (current, exists, new)
    QLineEdit *Edit_Car_Data_Number = nullptr, *Edit_Car_Data_Model = nullptr, *Edit_Car_Data_Engine = nullptr;
    QLineEdit *Edit_Car_Data_Jets = nullptr, *Edit_Car_Data_Mils = nullptr;

    // Owner.
    QLabel *Label_Car_Owner_Name = nullptr, *Label_Car_Owner_Phone = nullptr, *Label_Car_Owner_Address = nullptr;
    QLabel *Label_Car_Owner_eMail = nullptr;
    QLineEdit *Edit_Car_Owner_Name = nullptr, *Edit_Car_Owner_Phone = nullptr, *Edit_Car_Owner_Address = nullptr;
    QLineEdit *Edit_Car_Owner_eMail = nullptr;

    // Dates and installer.
    QLabel *Label_Car_Date_Save = nullptr, *Label_Car_Date_Last = nullptr;
    QLabel *Label_Car_Date_Install = nullptr, *Label_Car_Date_Installer = nullptr;
    QLineEdit *Edit_Car_Date_Install = nullptr, *Edit_Car_Date_Installer = nullptr;
    QPushButton *Button_Car_Date_Install = nullptr;

    // Remarks of the car, service address and guarantee of the workshop.
    QPlainTextEdit *Memo_Car_Remarks = nullptr, *Memo_Car_Service = nullptr, *Memo_Car_Guarantee = nullptr;

    // Find (a toggle), Again, New, View (clients database), Print, and the search text.
    QPushButton *Button_Car_Owner_View = nullptr, *Button_Car_Owner_Search = nullptr;
    QPushButton *Button_Car_Owner_New = nullptr, *Button_Car_Owner_Again = nullptr;
    QPushButton *Button_Car_Owner_Print = nullptr;
    QLineEdit *Edit_Car_Owner_Search = nullptr;
};

// The page of the main window now open (Form_Orvix); nullptr when there is none or it was made
// without this page's controls.
CFG_Car_Page_Controls *CFG_Car_Page();

// (Its builder, which also hands the controls' events to the page's routines:
// config/car_page_builder.h.)
