// Scaling of the main window to its size and its screen's work area (the design geometry and its
// scaling are design_geometry.h).

#include "mainwindow/design_geometry.h"

#include "core/globals.h"
#include "core/settings.h"
#include "link/live_data.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_logo.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/calibration_window_interface.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdlib>

QSize TForm_Orvix::Frame_Extra() const
{
    const QRect outer = frameGeometry();
    // The menu bar lies above the root panel across the whole client width.
    const QWidget *menu = layout() ? layout()->menuBar() : nullptr;
    const int menu_height = menu && !menu->isHidden() ? menu->height() : 0;
    return QSize(outer.width() - width(), outer.height() - height() + menu_height);
}

void TForm_Orvix::Timer_ScaleTimer()
{
    Timer_Scale->stop();
    if (layout())
        layout()->activate();
    const QRect area = Main_Work_Area();
    const QRect outer = frameGeometry();
    // What the window adds around the root panel: frame, caption and menu bar. Taken from the
    // window, not as "window minus root panel": the panel is hidden while the splash shows, and a
    // maximised window may hold more than the panel shows; either way the panel's size says
    // nothing about the frame.
    const QSize extra = Frame_Extra();
    const int extra_width = extra.width();
    const int extra_height = extra.height();
    // Inside the client area only the menu bar lies beside the panel (above it).
    const int menu_height = extra_height - (outer.height() - height());

    // The percent of the design panel that the window's width affords. Maximised, the window
    // manager has given the window the work area; without one the window keeps its size, and the
    // panel is fitted to what the window really has.
    int percent;
    int width_percent = -1;
    const bool maximised = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (maximised) {
        Settings.Full_Screen = true;
        percent = Mul_Div(std::min(outer.width(), area.width()) - extra_width, 100, 800);
        Tools_Window_Dock(area, extra_height);
    } else {
        // Leaving the maximised state returns to the default size. Otherwise the whole percent
        // the window's width affords: the panel never needs more width than the window has.
        percent = Settings.Full_Screen ? 100 : std::max(0, outer.width() - extra_width) * 100 / 800;
        // The percent the width gave, when nothing below changes it: the window then keeps its width.
        width_percent = Settings.Full_Screen ? -1 : percent;
        Settings.Full_Screen = false;
    }
    // The window never grows beyond the work area, nor shrinks below its minimum.
    const int room_width = maximised ? std::min(outer.width(), area.width()) : area.width();
    const int room_height = maximised ? std::min(outer.height(), area.height()) : area.height();
    while (percent > 1 && (GEN_Scaled(540, percent) + extra_height > room_height
                           || GEN_Scaled(800, percent) + extra_width > room_width))
        --percent;
    const int minimum = Mul_Div(minimumWidth(), 100, 800);
    percent = std::max({percent, std::min(minimum, 100), 1});

    GEN_Scale_Panel(Panel_Orvix, percent);
    const QRect panel = GEN_Scaled_Rect(QRect(0, 0, 800, 540), percent);
    if (!maximised) {
        // A window of the width that gave the percent keeps that width (what is left is less than
        // one percent of the panel), so a stored window size comes back as it was; the height
        // follows the panel.
        const int fitted_width = panel.width();
        const QSize client(percent == width_percent ? std::max(fitted_width, width()) : fitted_width,
                           panel.height() + menu_height);
        if (client != size())
            resize(client);
    }
    const QRect now = frameGeometry();
    const int outer_width = panel.width() + extra_width, outer_height = panel.height() + extra_height;
    Main_Design_Width = outer_width;
    Main_Design_Height = outer_height;

    // A window that sticks out of the work area is centred; one above or left of it is moved in.
    int left = now.left(), top = now.top();
    if (area.left() + area.width() + 10 < left + outer_width)
        left = area.left() + (area.width() - outer_width) / 2;
    if (area.top() + area.height() + 10 < top + outer_height)
        top = area.top() + (area.height() - outer_height) / 2;
    // What still sticks out (within the tolerance above) is moved in, so the window is fully on it.
    left = std::max(std::min(left, area.left() + area.width() - outer_width), area.left());
    top = std::max(std::min(top, area.top() + area.height() - outer_height), area.top());
    if (Settings.Full_Screen) {
        left = area.left();
        top = area.top();
    }
    if (QPoint(left, top) != now.topLeft() && !maximised)
        move(left, top);

    F1_Scale_Update();
    Calibration_Layout().TAB_Layout();
    if (!Link_Is_Connected()) {
        DATA_Live_Decode(); // every indicator from the current values (zeros without a controller)
        if (Settings.F1_Design)
            F1_Apply_Conditions();
    }
    Splash_Fit();
}
