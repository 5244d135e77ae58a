#include "mainwindow/form_orvix.h"

#include <QTimer>
#include <QWidget>

TForm_Orvix *Form_Orvix = nullptr;

namespace {

QTimer *New_Timer(QObject *owner, const char *name, int interval_ms, bool running)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval_ms);
    if (running)
        timer->start();
    return timer;
}

} // namespace

TForm_Orvix::TForm_Orvix(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("Form_Orvix");
    Panel_Orvix = new QWidget(this);
    Panel_Orvix->setObjectName("Panel_Orvix");
    setCentralWidget(Panel_Orvix);

    Timer_Transmit = New_Timer(this, "Timer_Transmit", 100, false);
    Timer_ViewMSG = New_Timer(this, "Timer_ViewMSG", 2000, false);
    Timer_RightBtn = New_Timer(this, "Timer_RightBtn", 200, false);
    Timer_CutOff = New_Timer(this, "Timer_CutOff", 2000, true);
    Timer_TransmitCFG = New_Timer(this, "Timer_TransmitCFG", 700, false);
    Timer_EnabledCFG = New_Timer(this, "Timer_EnabledCFG", 1000, false);
    Timer_WaitGEN = New_Timer(this, "Timer_WaitGEN", 1000, false);
    Timer_Scale = New_Timer(this, "Timer_Scale", 500, false);
    Timer_WatchTT = New_Timer(this, "Timer_WatchTT", 500, false);
    Timer_ExtraInj = New_Timer(this, "Timer_ExtraInj", 10000, false);
    Timer_BlinkLedAuto = New_Timer(this, "Timer_BlinkLedAuto", 500, false);
    Timer_TailRPM = New_Timer(this, "Timer_TailRPM", 500, false);
    Timer_Sound = New_Timer(this, "Timer_Sound", 10000, false);
    Timer_Event = New_Timer(this, "Timer_Event", 1000, false);
    Timer_AVR = New_Timer(this, "Timer_AVR", 250, false);
    Timer_SoftWare = New_Timer(this, "Timer_SoftWare", 1000, false);
    Timer_Countner = New_Timer(this, "Timer_Countner", 100, false);
    Timer_OBD_Composite = New_Timer(this, "Timer_OBD_Composite", 5000, false);
    Timer_Injection_Diagram = New_Timer(this, "Timer_Injection_Diagram", 6000, false);
    Timer_Log_FTP = New_Timer(this, "Timer_Log_FTP", 30000, false);
    Timer_MSG_FTP = New_Timer(this, "Timer_MSG_FTP", 1000, false);
    Timer_Close = New_Timer(this, "Timer_Close", 100, false);
    Timer_View_FTP = New_Timer(this, "Timer_View_FTP", 200, false);
    Timer_MAP_Wait = New_Timer(this, "Timer_MAP_Wait", 100, false);
    Timer_EB = New_Timer(this, "Timer_EB", 10000, false);
    Timer_INJ_Load = New_Timer(this, "Timer_INJ_Load", 5000, false);
}

TForm_Orvix::~TForm_Orvix() = default;
