/*
 * Lets the user enter the client's address, set the polling delay and hold back receiving in
 * master mode. The controls write to shared state: an accepted address to Master_Argument, the
 * delay to Settings.FTP_View_Dalay, the button to the exchange's Master_Sending. Showing the
 * window reads the first two back into the controls. Status_Refresh then turns the exchange's
 * state into the label, the indicators and the button's position; it also runs after an accepted
 * address and after a press of the button.
 */
#include "service/master_window.h"

#include "core/globals.h"
#include "core/settings.h"
#include "link/frames.h"
#include "link/link_window_interface.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "service/ftp_services.h"
#include "service/master_exchange.h"
#include "service/viewer_windows.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

TForm_Master *Form_Master = nullptr;

TForm_Master::TForm_Master(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Master"), QString(), QStringLiteral("Master"), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *form = new QFormLayout;
    Edit_IP = new QLineEdit(this);
    Edit_IP->setObjectName(QStringLiteral("Edit_IP"));
    Edit_IP->setMaxLength(45); // the longest IPv6 literal
    Edit_IP->setMinimumWidth(220);
    SpinEdit_Freq = new QSpinBox(this);
    SpinEdit_Freq->setObjectName(QStringLiteral("SpinEdit_Freq"));
    SpinEdit_Freq->setRange(100, 10000);
    SpinEdit_Freq->setSingleStep(100);
    // Set before the signal is connected below, so that building the window does not overwrite the
    // stored delay.
    SpinEdit_Freq->setValue(300);
    SpinEdit_Freq->setSuffix(QStringLiteral(" ms"));
    form->addRow(QStringLiteral("IP"), Edit_IP);
    form->addRow(QStringLiteral("Delay"), SpinEdit_Freq);
    Label_Status = new QLabel(QStringLiteral("Waiting ..."), this);
    Label_Status->setObjectName(QStringLiteral("Label_Status"));
    Label_Status->setAutoFillBackground(true);
    Label_Status->setAlignment(Qt::AlignCenter);
    Label_Status->setMinimumHeight(24);
    Button_Stop_Receiver = new QPushButton(QStringLiteral("Stop receive data from client"), this);
    Button_Stop_Receiver->setObjectName(QStringLiteral("Button_Stop_Receiver"));
    Button_Stop_Receiver->setCheckable(true);
    layout->addLayout(form);
    layout->addWidget(Label_Status);
    layout->addWidget(Button_Stop_Receiver);
    Apply_Caption();

    connect(Edit_IP, &QLineEdit::returnPressed, this, &TForm_Master::Address_Apply);
    connect(SpinEdit_Freq, &QSpinBox::valueChanged, this, [](int ms) { Settings.FTP_View_Dalay = Master_Delay_Bound(ms); });
    connect(Button_Stop_Receiver, &QPushButton::toggled, this, [this](bool down) {
        Master_Exchange::Instance().Master_Sending = down;
        Status_Refresh();
    });
}

void TForm_Master::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    Edit_IP->setText(Master_Argument);
    {
        // Without the blocker, filling the box would fire its handler and write the bounded value
        // back over the setting.
        const QSignalBlocker block(SpinEdit_Freq);
        SpinEdit_Freq->setValue(Master_Delay_Bound(Settings.FTP_View_Dalay));
    }
    if (parentWidget() == nullptr)
        Centre_On_Main_Window(this);
    Status_Refresh();
}

bool TForm_Master::Address_Apply()
{
    const QString ip = Edit_IP->text().trimmed();
    // A rejected address leaves Master_Argument and the timer as they were; the text is selected
    // so that typing replaces it.
    if (!IP_Literal(ip)) {
        Label_Status->setText(QStringLiteral("Not an IP address"));
        Edit_IP->selectAll();
        return false;
    }
    Master_Argument = ip;
    if (Form_Orvix && Master_Mode) {
        // The spin box changes only the setting; here the delay reaches the timer. Enter on the
        // same address therefore applies a new delay, and start() restarts a timer that is already
        // running.
        Form_Orvix->Timer_View_FTP->setInterval(Master_Delay_Bound(Settings.FTP_View_Dalay));
        Form_Orvix->Timer_View_FTP->start();
    }
    Status_Refresh();
    return true;
}

void TForm_Master::Status_Refresh()
{
    const Master_Exchange &exchange = Master_Exchange::Instance();
    const Master_Status_View v =
        Master_Status(exchange.Master_Sending, Button_Stop_Receiver->isChecked(), exchange.Status);
    Label_Status->setText(v.Text);
    // Starting from the parent's palette takes the red away once Alert is off; the label's own
    // palette would keep it.
    QPalette palette = Label_Status->parentWidget()->palette();
    if (v.Alert) {
        palette.setColor(QPalette::Window, Qt::red);
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    Label_Status->setPalette(palette);
    if (v.Stop_Transmit && Timer_Transmit)
        Timer_Transmit->stop();
    if (v.Indicator == Master_Indicator::Reset)
        Link_Indicators().Indicator_Reset();
    else if (v.Indicator == Master_Indicator::Receiving)
        Link_Indicators().Indicator_Set(false);
    // setChecked may flip the button, and an unblocked toggled signal would write Master_Sending
    // and enter this method again.
    const QSignalBlocker block(Button_Stop_Receiver);
    Button_Stop_Receiver->setChecked(v.Button_Down);
}
