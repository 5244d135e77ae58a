/*
 * Shows the controller's temperature-correction table as text rows. Both buttons and the opening
 * of the window only queue an action for the link; the rows appear when MAP_Temper_List_Fill is
 * called with the reply in the receive frame. The formatting functions are independent of the
 * window and get the temperature conversion passed in.
 */
#include "diagnostics/form_map_temper.h"

#include "core/globals.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/codec.h"
#include "link/frames.h"
#include "mainwindow/control_make.h"

#include <QCheckBox>
#include <QFrame>
#include <QHideEvent>
#include <QListWidget>
#include <QPushButton>

TForm_MAP_Temper *Form_MAP_Temper = nullptr;

// Both signs are cut toward zero: 131 gives 3 * 8 / 10 = 2 and 125 gives -2, while the lowest
// byte, 1, gives -101.
int MAP_Temper_Idle_Hundredths(quint8 byte)
{
    const int b = (byte == 0 || byte == 255) ? 128 : byte;
    return b >= 128 ? (b - 128) * 8 / 10 : -((128 - b) * 8 / 10);
}

// The fixed field widths line the columns up in the monospaced list font; -101 hundredths appears
// as "-1.01".
QString MAP_Temper_Line(qint32 temp_tenths, quint8 pv, quint8 idle)
{
    const int idle_run = MAP_Temper_Idle_Hundredths(idle);
    QString correction = QString::number(std::abs(idle_run) / 100.0, 'f', 2);
    if (idle_run < 0)
        correction.prepend(QLatin1Char('-'));
    return QStringLiteral("Tgas, \u00B0C = ") + QString::number(temp_tenths / 10.0, 'f', 1).rightJustified(5)
           + QStringLiteral("  P/V = ") + QString::number(pv).rightJustified(3) + QStringLiteral("  Idle run, ms = ")
           + correction.rightJustified(5);
}

QStringList MAP_Temper_Lines(const QByteArray &data, const std::function<qint32(int raw)> &temperature)
{
    const auto byte = [&data](int i) { return i < data.size() ? quint8(data[i]) : quint8(0); };
    QStringList lines;
    // Each row stands for a raw temperature 32 above the one before, from 60 in row 1 to 796 in
    // row 24. A missing idle byte reads as 0 and therefore shows as 0.00.
    for (int i = 1; i <= MAP_Temper_Rows; ++i)
        lines << MAP_Temper_Line(temperature(60 + 32 * (i - 1)), byte(i - 1), byte(32 + i - 1));
    return lines;
}

namespace {
using Fixed_Controls::Make;
}

TForm_MAP_Temper::TForm_MAP_Temper(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_MAP_Temper"), QString(), QStringLiteral("Temperature correction"), parent)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(420, 470);
    Panel_MAP_Temper = Make<QFrame>(this, "Panel_MAP_Temper", 0, 426, 420, 44);
    ListBox_MapT = Make<QListWidget>(this, "ListBox_MapT", 6, 6, 408, 416);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(12);
    ListBox_MapT->setFont(mono);
    CheckBox_MapT_Refresh = Make<QCheckBox>(Panel_MAP_Temper, "CheckBox_MapT_Refresh", 8, 10, 160, 24);
    CheckBox_MapT_Refresh->setText(QStringLiteral("All time refresh"));
    Button_MapT_Clear = Make<QPushButton>(Panel_MAP_Temper, "Button_MapT_Clear", 220, 8, 92, 28);
    Button_MapT_Clear->setText(QStringLiteral("Clear"));
    Button_MapT_Refresh = Make<QPushButton>(Panel_MAP_Temper, "Button_MapT_Refresh", 320, 8, 92, 28);
    Button_MapT_Refresh->setText(QStringLiteral("Refresh"));
    connect(Button_MapT_Clear, &QPushButton::clicked, this, [this] { Button_MapT_ClearClick(); });
    connect(Button_MapT_Refresh, &QPushButton::clicked, this, [this] { Button_MapT_RefreshClick(); });
}

// Copies 64 bytes from the third byte of the receive frame, so it must run while that frame still
// holds this table's reply.
void TForm_MAP_Temper::MAP_Temper_List_Fill()
{
    const QByteArray data(reinterpret_cast<const char *>(Link_Frames.Link_Rx_Frame + 2), 64);
    ListBox_MapT->clear();
    ListBox_MapT->addItems(MAP_Temper_Lines(data, [](int raw) { return DATA_Temp_From_Table(2, raw); }));
}

void TForm_MAP_Temper::Button_MapT_RefreshClick()
{
    if (Link_Connected)
        Action_Queue_Add(48);
}

void TForm_MAP_Temper::Button_MapT_ClearClick()
{
    if (Link_Connected)
        Action_Queue_Add(47);
}

// Each opening ticks the box again and asks for a fresh table if a controller is connected.
void TForm_MAP_Temper::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    CheckBox_MapT_Refresh->setChecked(true);
    Button_MapT_RefreshClick();
}

void TForm_MAP_Temper::hideEvent(QHideEvent *event)
{
    TForm_Base::hideEvent(event);
    // Minimising is a spontaneous hide and leaves the tick alone; closing removes it.
    if (!event->spontaneous())
        CheckBox_MapT_Refresh->setChecked(false);
}
