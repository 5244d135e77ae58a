#include "calibration/form_dic.h"

#include "core/lng.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

TForm_DIC *Form_DIC = nullptr;

namespace {

constexpr int Default_Width = 320, Default_Height = 60;

std::int32_t Key(const char *name, std::int32_t fallback)
{
    std::int32_t value = fallback;
    Settings_Key_Read(QLatin1String(name), value);
    return value;
}

} // namespace

TForm_DIC::TForm_DIC(QWidget *parent) : TForm_Base(QStringLiteral("Form_DIC"), QString(), QString(), parent)
{
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAutoFillBackground(true);
    Image_DIC = new QLabel(this);
    Image_DIC->setObjectName(QStringLiteral("Image_DIC"));
    Image_DIC->setScaledContents(true);
    // Size and place as stored; centred over the main window when either place is negative.
    const int w = std::clamp(Key("DIC_Display_W", Default_Width), 80, 4000);
    const int h = std::clamp(Key("DIC_Display_H", Default_Height), 20, 2000);
    resize(w, h);
    const int top = Key("DIC_Display_T", -1), left = Key("DIC_Display_L", -1);
    if (top < 0 || left < 0)
        Centre_On_Main_Window(this);
    else
        move(left, top);
}

void TForm_DIC::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    setWindowTitle(LNG_Text_Or_Key(QStringLiteral("Label_CLB_DIC_Map")));
    QWidget *bar = Form_Orvix ? (Gas ? static_cast<QWidget *>(Form_Orvix->Image_CLB_DIC_Gas_Cnt)
                                     : static_cast<QWidget *>(Form_Orvix->Image_CLB_DIC_Pet_Cnt))
                              : nullptr;
    Image_DIC->setGeometry(0, 0, bar ? bar->width() : width(), bar ? bar->height() : height());
    First_Draw = true;
}

void TForm_DIC::closeEvent(QCloseEvent *event)
{
    Settings_Key_Write(QStringLiteral("DIC_Display_On"), false);
    Settings_Key_Write(QStringLiteral("DIC_Display_T"), std::int32_t(y()));
    Settings_Key_Write(QStringLiteral("DIC_Display_L"), std::int32_t(x()));
    Settings_Key_Write(QStringLiteral("DIC_Display_W"), std::int32_t(width()));
    Settings_Key_Write(QStringLiteral("DIC_Display_H"), std::int32_t(height()));
    if (Form_DIC == this)
        Form_DIC = nullptr;
    TForm_Base::closeEvent(event);
}

void TForm_DIC::resizeEvent(QResizeEvent *event)
{
    TForm_Base::resizeEvent(event);
    if (!First_Draw)
        Image_DIC->setGeometry(rect());
}

void DIC_Window_Open(bool gas)
{
    if (!Form_DIC)
        Form_DIC = new TForm_DIC(Form_Orvix);
    Form_DIC->Gas = gas;
    Form_DIC->show();
    Form_DIC->raise();
}

void DIC_Window_Draw(bool gas, const QImage &bar)
{
    if (!Form_DIC)
        return;
    if (Form_DIC->Gas != gas) {
        Form_DIC->hide();
        Form_DIC->Gas = gas;
        Form_DIC->show();
    }
    Form_DIC->Image_DIC->setPixmap(QPixmap::fromImage(bar));
    if (Form_DIC->First_Draw) {
        Form_DIC->First_Draw = false;
        Form_DIC->Image_DIC->setGeometry(Form_DIC->rect());
    }
}
