#pragma once

// The small information windows of the main menu: the gas-valve test, the installer card, the
// support card, the firmware card of the connected controller, the ReadMe viewer and the hot-key
// help. None keeps state of its own: each fills itself from the settings, the controller
// configuration object and the language tables every time it comes to the front. All stay on top,
// have a fixed size and are centred on the main window when shown.
//
// Also the two guards every window here uses for what it opens: plain file names inside the
// program's own folders, and web or mail links handed to the desktop.

#include "core_ui/form_base.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QFrame;

// ---- Guards ---------------------------------------------------------------------------------------
// True for a plain file name: only letters A-Z and a-z, digits, "_", "." and "-"; not empty, not
// "." or "..", no "..". With allow_blanks, blanks inside the name are taken too (names made from
// the program's own name, which the stock build spells with one).
bool File_Name_Is_Plain(const QString &name, bool allow_blanks = false);
// The path of a file in one of the program's folders: folder + "/" + name when the name is plain
// and the result lies inside the folder; empty otherwise (the file itself need not exist).
QString Program_File_Path(const QString &folder, const QString &name, bool allow_blanks = false);
// A link of the maker card or the settings as the desktop opens it: "http", "https" and "mailto"
// links as they are; a text without a scheme is a web address ("www.firm.example" -> http) or,
// with "@" and no "/", a mail address. Empty for anything else (other schemes, blanks or control
// characters inside, no host).
QString Link_Url(const QString &text);
// Opens Link_Url(text) with the desktop's handler; false when the text is no such link.
bool Link_Open(const QString &text);

// Places a window centred on the main window, frame on frame (top := main top + (main height -
// height) div 2, likewise left), with its caption kept on the work area; left where it is when there
// is no main window. Called before the window shows, the place holds also under a window manager.
void Centre_On_Main_Window(QWidget *window);
// The point to move() window to, so that its frame stands centred on the rectangle `over` (a
// frame), kept on `area` (none when empty); the frame of a window not framed yet is taken to be the
// main window's.
QPoint Centred_Place(const QWidget *window, const QRect &over, const QRect &area);
// A window's outer size with its frame; for one not framed yet, its size with the main window's
// frame (a window without a frame has none).
QSize Frame_Size_Of(const QWidget *window);
// The point to move() window to, so that its frame's corner lands on frame_corner.
QPoint Move_Point_Of_Frame(const QWidget *window, QPoint frame_corner);
// Shows a window centred on the main window and brings it to the front.
void Show_Centred(QWidget *window);

// A line break of the multi-line texts of these windows.
inline constexpr char16_t Dialog_Line_Break = u'\n';
// A stored multi-line text (CR LF, LF CR, CR or LF line ends) with "\n" line breaks.
QString Text_Line_Breaks(const QString &text);

// ---- Gas-valve test ---------------------------------------------------------------------------------
class TForm_Tools_Valve : public TForm_Base
{
public:
    explicit TForm_Tools_Valve(QWidget *parent = nullptr);

    QFrame *Panel_Tools_Valve = nullptr;
    QPushButton *Button_Valve_ON = nullptr;
    QPushButton *Button_Valve_OFF = nullptr;

    void FormActivate();
    void Button_Valve_ONClick();
    void Button_Valve_OFFClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_Tools_Valve *Form_Tools_Valve;

// The control word of the valve buttons (8 opens the valve, 16 closes it) goes to the controller
// with action 33, only while a controller that offers the valve test is connected. False (nothing
// queued) otherwise.
constexpr int Valve_Control_On = 8;
constexpr int Valve_Control_Off = 16;
constexpr int Valve_Action_Code = 33;
bool Valve_Command(int control_word);

// ---- Installer card -------------------------------------------------------------------------------
class TForm_Firm : public TForm_Base
{
public:
    explicit TForm_Firm(QWidget *parent = nullptr);

    QFrame *Panel_Firm = nullptr;
    QGroupBox *GroupBox_About_Address = nullptr;
    QLabel *Label_About_Address = nullptr;
    QLabel *Label_About_Phone = nullptr;
    QLabel *Label_About_eMail = nullptr;
    QLabel *Label_About_Site = nullptr;

    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_Firm *Form_Firm;

// ---- Support card ---------------------------------------------------------------------------------
class TForm_Support : public TForm_Base
{
public:
    explicit TForm_Support(QWidget *parent = nullptr);

    QFrame *Panel_Support = nullptr;
    QGroupBox *GroupBox_About_Technic = nullptr;
    QLabel *Label_About_Technic = nullptr;
    QLabel *Label_About_Technic_Email = nullptr;

    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_Support *Form_Support;

// ---- Firmware card --------------------------------------------------------------------------------
class TForm_Firmware : public TForm_Base
{
public:
    explicit TForm_Firmware(QWidget *parent = nullptr);

    QFrame *Panel_Firmware = nullptr;
    QGroupBox *GroupBox_About_Program = nullptr;
    QLabel *Label_About_Ver = nullptr;
    QLabel *Label_About_Date = nullptr;
    QLineEdit *Edit_About_Ver = nullptr;
    QLineEdit *Edit_About_Date = nullptr;

    void FormShow();
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_Firmware *Form_Firmware;

// ---- ReadMe viewer --------------------------------------------------------------------------------
// The ReadMe file of the language: with Language "Russian" (any letter case) the Russian file when
// it exists, else the English one; with any other language the English file. Empty when there is
// none. Both are files of the program's HEX folder.
QString History_File_Path();
// Shows the viewer when there is a ReadMe file; nothing otherwise.
void History_Show();
// ReadMe files larger than this are shown cut at this size.
constexpr qint64 History_Max_Bytes = 4 * 1024 * 1024;

class TForm_History : public TForm_Base
{
public:
    explicit TForm_History(QWidget *parent = nullptr);

    QFrame *Panel_History = nullptr;
    QPlainTextEdit *Memo_History = nullptr;

    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_History *Form_History;

// ---- Hot-key help ---------------------------------------------------------------------------------
class TForm_HOT_Key : public TForm_Base
{
public:
    explicit TForm_HOT_Key(QWidget *parent = nullptr);

    QFrame *Panel_HOT_Key = nullptr;
    QGroupBox *GroupBox_HK_General = nullptr;
    QLabel *Label_HK_GEN_Fn = nullptr;
    QLabel *Label_HK_Letter = nullptr;
    QLabel *Label_HK_Injectors = nullptr;
    QGroupBox *GroupBox_HK_Diagram = nullptr;
    QLabel *Label_HK_Diagram = nullptr;

    // Geometry, then texts.
    void FormActivate();
    void HK_Arrange();
    void HK_Texts();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
extern TForm_HOT_Key *Form_HOT_Key;

// The short-cut of a main-menu item in double quotes and its caption: "\"F2\" - Configuration".
// A missing item gives two double quotes and no caption.
QString HK_Menu_Line(int menu, int item);
