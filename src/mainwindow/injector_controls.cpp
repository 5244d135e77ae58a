/*
 * Gathers the injector gauges of the main form with their labels, colours them, and runs the
 * delayed start of the injection diagram. The free functions forward to the
 * Main_Window_Implementation instance, so callers do not need the class.
 */
#include "mainwindow/injector_controls.h"
#include "mainwindow/main_window_implementation_class.h"

#include "mainwindow/config_commands_interface.h"
#include "core_ui/user_font.h"
#include "mainwindow/form_orvix.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

Injector_Gauge_Set Main_Window_Implementation::Injector_Gauges(int set)
{
    Injector_Gauge_Set gauges;
    // An unknown set or a missing form gives empty lists.
    if (!Form_Orvix || (set != 1 && set != 2))
        return gauges;
    const Injector_Controls &c = *Form_Orvix;
    for (int k = 0; k < 8; ++k) {
        QWidget *gauge = set == 1 ? static_cast<QWidget *>(c.GEN_PI_Gauge[k].data())
                                  : static_cast<QWidget *>(c.GEN_GI_Gauge[k].data());
        // The first missing gauge ends the list, so an index means the same injector in the gauge
        // and label lists. Labels are appended unchecked and may be null; set 2 leaves
        // Second_Labels empty.
        if (!gauge)
            break;
        gauges.Gauges.append(gauge);
        if (set == 1) {
            gauges.First_Labels.append(c.GEN_PI_Label_1[k].data());
            gauges.Second_Labels.append(c.GEN_PI_Label_2[k].data());
        } else {
            gauges.First_Labels.append(c.GEN_GI_Label[k].data());
        }
    }
    return gauges;
}

Injector_Gauge_Set Injector_Gauge_Set_Of(int set) { return Main_Window_Implementation::Instance().Injector_Gauges(set); }

void Main_Window_Implementation::Gauge_Colours(QWidget *gauge, TColor bar, TColor background)
{
    // Null or a widget that is no progress bar is ignored.
    auto *progress = qobject_cast<QProgressBar *>(gauge);
    if (!progress)
        return;
    const QString sheet = QStringLiteral("QProgressBar { border: none; background: %1; }"
                                         "QProgressBar::chunk { background: %2; }")
                              .arg(TColor_To_QColor(background).name(), TColor_To_QColor(bar).name());
    // A style sheet costs a restyle: set only when the colours change (the live update runs often).
    if (progress->styleSheet() != sheet)
        progress->setStyleSheet(sheet);
}

void Injector_Gauge_Colours(QWidget *gauge, TColor bar, TColor background) { Main_Window_Implementation::Instance().Gauge_Colours(gauge, bar, background); }

void Injection_Diagram_Timer_Run()
{
    if (!Form_Orvix)
        return;
    // Stopping the timer makes this run once per start. The button is released before its handler
    // is called, since setChecked does not emit clicked.
    if (Form_Orvix->Timer_Injection_Diagram)
        Form_Orvix->Timer_Injection_Diagram->stop();
    if (Form_Orvix->Button_GEN_ID)
        Form_Orvix->Button_GEN_ID->setChecked(false);
    Config_Commands().Button_GEN_IDClick();
}
