// The averaging switch "A" of the indicator column: the run of averaged injection times it starts
// and stops, and the blink of the labels and of "A" while the run collects its samples.

#include "mainwindow/averaging_switch.h"

#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/averaging.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/injector_controls.h"
#include "mainwindow/link_forms_interface.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int Gas_Mode = 4;

// The averaging button of the interactive view (its two pictures), when the view has one.
void F1_Averaging_Button_Show(bool on)
{
    if (!Form_Orvix)
        return;
    if (QWidget *down = Form_Orvix->findChild<QWidget *>(QStringLiteral("Image_Gen_F1_Btn_A_Down")))
        down->setVisible(on);
    if (QWidget *up = Form_Orvix->findChild<QWidget *>(QStringLiteral("Image_Gen_F1_Btn_A_Up")))
        up->setVisible(!on);
}

// One blink step of a cylinder's petrol-time label: its font in the colour item, its background
// shown and hidden in turn.
void Label_Blink(QLabel *label, Color_Item_Id colour_item)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TColor_To_QColor(Color_Get(colour_item)));
    label->setPalette(palette);
    label->setAutoFillBackground(!label->autoFillBackground());
}

} // namespace

void Button_GEN_AVRClick()
{
    const bool on = Form_Orvix && Form_Orvix->Button_GEN_AVR && Form_Orvix->Button_GEN_AVR->isChecked();
    Settings.AVR_Inject_On = on;
    if (Form_SET && Form_SET->CheckBox_AVR_Inject_On)
        Form_SET->CheckBox_AVR_Inject_On->setChecked(on);
    if (!on)
        Injector_Averaging().DATA_Avg_Stop();
    F1_Averaging_Button_Show(on);
    if (on) {
        Injector_Averaging().DATA_Avg_Clear_Gas();
        Injector_Averaging().DATA_Avg_Clear_Petrol();
    }
}

void Timer_AVRTimer()
{
    if (!Form_Orvix)
        return;
    Form_Orvix->Timer_AVR->stop();
    const bool gas = Live.Live_Work_Mode == Gas_Mode;
    const Injector_Gauge_Set labels = Injector_Gauge_Set_Of(1);
    const int cylinders = std::clamp(int(Config_Object.Inject_Num), 0, 8);
    for (int c = 1; c <= cylinders; ++c) {
        const QList<QLabel *> &row = gas ? labels.Second_Labels : labels.First_Labels;
        if (c - 1 < row.size())
            Label_Blink(row[c - 1], gas ? Color_Pet_Gas : Color_Pet_Pet);
    }
    if (QPushButton *button = Form_Orvix->Button_GEN_AVR)
        button->setText(button->text() == QLatin1String("A") ? QString() : QStringLiteral("A"));
    if (AVR_Sample_Count(gas) < Settings.AVR_Inject_Max)
        Form_Orvix->Timer_AVR->start();
    else
        Injector_Averaging().DATA_Avg_Stop();
}
