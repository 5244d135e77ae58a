#pragma once

#include <QMainWindow>

class QTimer;
class QWidget;

// The program's main window. One instance (Form_Orvix) lives for the whole run; every
// subsystem reaches its controls by name through it.
class TForm_Orvix : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm_Orvix(QWidget *parent = nullptr);
    ~TForm_Orvix() override;

    // --- structure: root panel, indicator column, pages, menus, timers (form_orvix.cpp) ---
    QWidget *Panel_Orvix = nullptr;

    // The 26 timers of the window; they fire on the user-interface thread. Only Timer_CutOff
    // runs after creation; every other one is started by its owner.
    QTimer *Timer_Transmit = nullptr;          // 100 ms
    QTimer *Timer_ViewMSG = nullptr;           // 2000 ms
    QTimer *Timer_RightBtn = nullptr;          // 200 ms
    QTimer *Timer_CutOff = nullptr;            // 2000 ms, running at creation
    QTimer *Timer_TransmitCFG = nullptr;       // 700 ms
    QTimer *Timer_EnabledCFG = nullptr;        // 1000 ms
    QTimer *Timer_WaitGEN = nullptr;           // 1000 ms
    QTimer *Timer_Scale = nullptr;             // 500 ms
    QTimer *Timer_WatchTT = nullptr;           // 500 ms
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
};

extern TForm_Orvix *Form_Orvix;
