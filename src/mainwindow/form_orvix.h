#pragma once

#include "mainwindow/injector_rows.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QResizeEvent;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;
class TColorDialog;
class TFileDialog;
class TFontDialog;
class TSkinManager;
class TSpinEditFloat;

// The program's main window. One instance (Form_Orvix) lives for the whole run; every
// subsystem reaches its controls by name through it.
class TForm_Orvix : public QMainWindow,
                    public Injector_Controls
{
    Q_OBJECT
public:
    explicit TForm_Orvix(QWidget *parent = nullptr);
    ~TForm_Orvix() override;

    // --- structure: root panel, indicator column, pages, menus, timers (form_orvix_build.cpp) ---
    // Every control is a member named as the control; its objectName is the same name (also its
    // language key). Controls on Panel_Orvix are placed by absolute design geometry (layout.h) and
    // scaled as a whole; no Qt layouts are used inside the root panel.
    QWidget *Panel_Orvix = nullptr;

    // Indicator column and its thirteen rows, top to bottom.
    QFrame *Panel_GEN_Ind = nullptr;
    QFrame *Panel_GEN_RPM = nullptr;
    QLabel *Label_GEN_RPM = nullptr, *Data_GEN_RPM = nullptr;
    QFrame *Panel_GEN_Press = nullptr;
    QLabel *Label_GEN_Press = nullptr; // title, hidden
    QLabel *Label_GEN_PVap = nullptr, *Label_GEN_PColl = nullptr, *Label_GEN_PDiff = nullptr;
    QLabel *Data_GEN_PVap = nullptr, *Data_GEN_PColl = nullptr, *Data_GEN_PDiff = nullptr;
    QFrame *Panel_GEN_Temp = nullptr;
    QLabel *Label_GEN_Temp = nullptr;       // title, hidden
    QPushButton *Button_GEN_MT = nullptr;   // hidden
    QLabel *Label_GEN_TVap = nullptr, *Label_GEN_TGas = nullptr, *Label_GEN_TIn = nullptr;
    QLabel *Data_GEN_TVap = nullptr, *Data_GEN_TGas = nullptr, *Data_GEN_TIn = nullptr;
    QFrame *Panel_GEN_Power = nullptr;
    QLabel *Label_GEN_Power = nullptr, *Data_GEN_Power = nullptr;
    QFrame *Panel_GEN_LS = nullptr;
    QLabel *Label_GEN_LS = nullptr, *Data_GEN_LS = nullptr;
    QLabel *Image_GEN_LS = nullptr;               // lambda trace picture
    QToolButton *SpeedButton_GEN_LS_Fac = nullptr; // hidden
    QFrame *Panel_GEN_PB = nullptr;
    QPushButton *Button_GEN_IRC = nullptr; // "=", disabled at design
    QPushButton *Button_GEN_ID = nullptr;  // "D", toggle
    QLabel *Label_GEN_PI = nullptr, *Data_GEN_PI = nullptr;
    QFrame *Panel_GEN_PI = nullptr; // per-cylinder petrol controls, made at run time
    QFrame *Panel_GEN_GB = nullptr;
    QPushButton *Button_GEN_GI = nullptr;  // "*", toggle
    QPushButton *Button_GEN_AVR = nullptr; // "A", toggle
    QLabel *Label_GEN_GI = nullptr, *Data_GEN_GI = nullptr;
    QFrame *Panel_GEN_GI = nullptr; // per-cylinder gas controls, made at run time
    QFrame *Panel_GEN_JET = nullptr;
    QLabel *Label_GEN_JET = nullptr;
    QLabel *Image_GEN_JET = nullptr;
    QPushButton *Button_GEN = nullptr; // "GEN", shown only while the interactive view is on
    QFrame *Panel_GEN_Range = nullptr;
    QLabel *Label_GEN_Range = nullptr, *Data_GEN_Range = nullptr;
    QLabel *Image_GEN_Range = nullptr;
    QFrame *Panel_GEN_Load = nullptr;
    QLabel *Label_GEN_Load = nullptr, *Data_GEN_Load = nullptr;
    QLabel *Image_GEN_Load = nullptr;
    QFrame *Panel_GEN_Status = nullptr;
    QPushButton *Button_GEN_Status = nullptr; // "&Mode"
    QLabel *Label_GEN_Status = nullptr;

    // Info bar.
    QFrame *Panel_GEN_Info = nullptr;
    QPushButton *Button_INF_SelectPort = nullptr;
    QLabel *Label_INF_Status = nullptr, *Label_INF_Connect = nullptr, *Label_INF_Error = nullptr;

    // Interactive view (over page 0).
    QFrame *Panel_GEN = nullptr;

    // Page bar and its six buttons in page order.
    QFrame *Panel_GEN_Pages = nullptr;
    QPushButton *Button_CLB = nullptr, *Button_CFG = nullptr, *Button_TAB = nullptr;
    QPushButton *Button_OSC = nullptr, *Button_ERR = nullptr, *Button_OBD = nullptr;

    // Page 0: calibration diagram. The controls on the calibration's pages (page 0, page 2, page 9's
    // diagram view, the auto-calibration bar) belong to the calibration (calibration/clb_page_controls.h).
    QFrame *Panel_CLB = nullptr;
    // Page 1: configuration; the sub-page panels in navigator order 1..10 (hidden: the editor shows
    // one at a time). The controls on them belong to the configuration editor
    // (config/cfg_page_controls.h) and the owners of pages 9 and 10.
    QFrame *Panel_CFG = nullptr;
    QFrame *Panel_CFG_RPM = nullptr, *Panel_CFG_PG = nullptr, *Panel_CFG_GP = nullptr, *Panel_CFG_GPG = nullptr;
    QFrame *Panel_CFG_GI = nullptr, *Panel_CFG_PI = nullptr, *Panel_CFG_Map = nullptr, *Panel_CFG_Sensor = nullptr;
    QFrame *Panel_CFG_Fac = nullptr, *Panel_CFG_Car = nullptr;
    // While the program starts, the controls of pages 1..8 (and the page frame, page 9's numeric
    // view and page 10) wait: the window
    // is made with their panels only, and the configuration editor has them built once the window
    // has painted or when they are first reached (config/cfg_page_init.h). True until then.
    bool CFG_Controls_Later = false;
    // Builds the controls that waited; false when none waited (they are built, or no builder is
    // registered).
    bool Create_CFG_Page_Controls();
    // Page 2: RPM x injection-time table.
    QFrame *Panel_TAB = nullptr;
    // Page 3: oscilloscope. Its controls belong to the diagnostics (diagnostics/osc_page_controls.h, built by diagnostics/osc_page_builder.h).
    QFrame *Panel_OSC = nullptr;

    // Page 4: errors and range check.
    QFrame *Panel_ERR = nullptr;
    QLabel *Label_ERR_Status = nullptr;
    // The fault list; while the program starts it is made with the page's range rows (none until then).
    QPlainTextEdit *Memo_ERR_Detals = nullptr;
    static constexpr int ERR_Details_Height = 210;
    // Makes the fault list when it is not made yet.
    void Create_ERR_Details();
    QLabel *Label_ERR_FrequencyCPU = nullptr, *Label_ERR_FrequencyCPU_Data = nullptr;
    QLabel *Label_ERR_FrequencyCPU_Name = nullptr, *Label_ERR_FrequencyCPU_Err = nullptr;
    QPushButton *Button_ERR_Default = nullptr, *Button_ERR_Erase = nullptr;
    QCheckBox *CheckBox_ERR_Indic_GEN = nullptr;
    QLabel *Label_ERR_Indic_GEN = nullptr;
    QFrame *Panel_ERR_Check = nullptr;
    QLabel *Label_ERR_Parameters_Name = nullptr, *Label_ERR_Parameters_Control = nullptr;

    // Page 5: OBD (its controls belong to the diagnostics' page object on this panel).
    QFrame *Panel_OBD = nullptr;

    // Auto-calibration bar (above the page bar, page 0 in the classic view).
    QFrame *Panel_GEN_ACB = nullptr;

    // Injector-set overlay, made by the layout (GEN_Inject_Set_Overlay_Create), red and hidden.
    QFrame *Panel_GEN_Inject_Set = nullptr;
    QLabel *Label_GEN_Inject_Set = nullptr;

    // Main menu, addressed by position (Menu_Item / Menu_Sub_Item); Port and Language are
    // filled at run time.
    QMenu *Menu_File = nullptr, *Menu_Port = nullptr, *Menu_View = nullptr, *Menu_Default = nullptr;
    QMenu *Menu_Language = nullptr, *Menu_Tools = nullptr, *Menu_Help = nullptr;
    QMenu *Menu_Internet = nullptr, *Menu_About = nullptr;
    QAction *Menu_Manager = nullptr, *Menu_Messenger = nullptr, *Menu_Number = nullptr;
    QAction *Menu_File_Transmit_CFG = nullptr, *Menu_File_Receive_CFG = nullptr, *Menu_File_Load_CFG = nullptr;
    QAction *Menu_File_Save_CFG = nullptr, *Menu_File_Prn_Service = nullptr, *Menu_File_Prn_Manual = nullptr;
    QAction *Menu_File_Exit = nullptr;
    QAction *Menu_View_Interactive = nullptr, *Menu_View_Extended = nullptr;
    QAction *Menu_View_CLB = nullptr, *Menu_View_CFG = nullptr, *Menu_View_TAB = nullptr;
    QAction *Menu_View_OSC = nullptr, *Menu_View_ERR = nullptr, *Menu_View_OBD = nullptr;
    QAction *Menu_Default_CLB = nullptr, *Menu_Default_CFG = nullptr, *Menu_Default_RPM = nullptr;
    QAction *Menu_Default_ADJ = nullptr, *Menu_Default_All = nullptr;
    QAction *Menu_Tools_Loader = nullptr, *Menu_Tools_TS = nullptr, *Menu_Tools_Stroke = nullptr;
    QAction *Menu_Tools_Font = nullptr, *Menu_Tools_Color = nullptr, *Menu_Tools_Sound = nullptr;
    QAction *Menu_Tools_Test = nullptr, *Menu_Tools_ADJ = nullptr, *Menu_Tools_Password = nullptr;
    QAction *Menu_Tools_Valve = nullptr, *Menu_Tools_Options = nullptr;
    QAction *Menu_Help_Manual = nullptr, *Menu_Help_Scheme = nullptr, *Menu_Help_News = nullptr;
    QAction *Menu_Help_Hot_Key = nullptr;
    QAction *Menu_Internet_Website = nullptr, *Menu_Internet_Forum = nullptr, *Menu_Internet_Blog = nullptr;
    QAction *Menu_Internet_Shop = nullptr, *Menu_Internet_Download = nullptr, *Menu_Internet_Email = nullptr;
    QAction *Menu_About_Firm = nullptr, *Menu_About_Support = nullptr, *Menu_About_FirmWare = nullptr;
    QAction *Menu_About_About = nullptr, *Menu_About_History = nullptr, *Menu_About_RxTx = nullptr;

    // Top item i (0..11) of the main menu; nullptr outside the range.
    QAction *Menu_Item(int i) const;
    // Sub-item j of top item i; nullptr when there is none.
    QAction *Menu_Sub_Item(int i, int j) const;
    // The submenu of top item i (nullptr for the three plain items).
    QMenu *Menu_Sub(int i) const;

    // Common dialogs (common_dialogs.h).
    TFileDialog *OpenDialog_CFG = nullptr, *SaveDialog_CFG = nullptr;
    TFileDialog *OpenDialog_OSC = nullptr, *SaveDialog_OSC = nullptr;
    TFileDialog *OpenDialog_OBD = nullptr, *SaveDialog_OBD = nullptr;
    TFileDialog *OpenDialog_HLP = nullptr, *OpenDialog_SCH = nullptr;
    TFontDialog *FontDialog_Orvix = nullptr;
    TColorDialog *ColorDialog_GEN = nullptr;

    // Skins (skin_manager.h): the manager, and the action whose check state mirrors the switch.
    TSkinManager *sSkinManager = nullptr;
    QObject *MainActionList = nullptr;
    QAction *ActionSkinned = nullptr;

    // The page bar, the View page items and Button_GEN: the page requests of the technician.
    void Button_GENClick();
    void Button_CLBClick();
    void Menu_View_CLBClick();
    void Page_Button_Click(int page); // Button_CFG .. Button_OBD and Menu_View_CFG .. Menu_View_OBD

    // Makes the optional controls visible; the last step of the start of the subsystems.
    void GEN_Show_Extended_Controls();

    // Resize: restarts Timer_Scale with 100 ms, so a burst of resizes scales once.
    void FormResize();
    // Scales Panel_Orvix to the window and the screen's work area (scaling.cpp).
    void Timer_ScaleTimer();
    // What the window adds around the root panel's area: frame and caption, and the menu bar above
    // the panel (scaling.cpp). Measured on the window itself, never from the root panel's size: the
    // panel may be hidden (behind the splash) or wider than what it shows (a maximised window).
    QSize Frame_Extra() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The window previews every key of its controls (hot_keys.h) and routes the mouse buttons
    // pressed on the indicator column (column_handlers.h).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Create_Indicator_Column();
    void Create_Info_Bar();
    void Create_Page_Bar();
    void Create_CLB_Page();
    void Create_CFG_Page();
    void Create_TAB_Page();
    void Create_OSC_Page();
    void Create_ERR_Page();
    void Create_OBD_Page();
    void Create_ACB_Bar();
    void Create_Menu();
    void Create_Dialogs();
    void Create_Timers();
    void Connect_Column_Handlers();

public:


    // The 20 timers of the window; they fire on the user-interface thread. None runs after
    // creation; each one is started by its owner.
    QTimer *Timer_ViewMSG = nullptr;           // 2000 ms
    QTimer *Timer_RightBtn = nullptr;          // 200 ms
    QTimer *Timer_Scale = nullptr;             // 500 ms
    QTimer *Timer_ExtraInj = nullptr;          // 10000 ms
    QTimer *Timer_BlinkLedAuto = nullptr;      // 500 ms
    QTimer *Timer_TailRPM = nullptr;           // 500 ms
    QTimer *Timer_Sound = nullptr;             // 10000 ms
    QTimer *Timer_Event = nullptr;             // 1000 ms
    QTimer *Timer_AVR = nullptr;               // 250 ms
    QTimer *Timer_SoftWare = nullptr;          // 1000 ms
    QTimer *Timer_Countner = nullptr;          // 100 ms
    QTimer *Timer_OBD_Composite = nullptr;     // 5000 ms
    QTimer *Timer_Injection_Diagram = nullptr; // 6000 ms
    QTimer *Timer_Log_FTP = nullptr;           // 30000 ms
    QTimer *Timer_MSG_FTP = nullptr;           // 1000 ms
    QTimer *Timer_Close = nullptr;             // 100 ms
    QTimer *Timer_View_FTP = nullptr;          // 200 ms
    QTimer *Timer_MAP_Wait = nullptr;          // 100 ms
    QTimer *Timer_EB = nullptr;                // 10000 ms
    QTimer *Timer_INJ_Load = nullptr;          // 5000 ms

    // --- start-up and shutdown (form_orvix_lifecycle.cpp) ---
    // Creation step: folders, settings, the start of every subsystem; run by the program entry
    // right after the window is constructed, before any other window exists.
    void FormCreate();
    void FormShow();     // first showing (from showEvent)
    void FormActivate(); // activation (from changeEvent)
    // Close request: true when the window may close now; false when closing is deferred (the
    // shutdown stages run) or refused (the shutdown wait is running).
    bool FormClose();
    void Timer_CloseTimer(); // second stage of shutdown
    // Last stage: stops the link, writes the settings file. Run once by the program entry when the
    // message loop has ended, before the windows are destroyed (a second call does nothing).
    void FormDestroy();
    bool Form_Destroyed = false;
    // Hand-over to the service functions.
    void Timer_MSG_FTPTimer();
    void Timer_View_FTPTimer();
    void Menu_MessengerClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

public:
};

extern TForm_Orvix *Form_Orvix;
