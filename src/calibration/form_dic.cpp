/*
 * Shows the gas or petrol bar picture in a floating window of its own, stretched to the window's
 * size. DIC_Window_Open creates the single window when first needed and picks the side;
 * DIC_Window_Draw then supplies the pictures. Size and position are read from Settings before a
 * hidden window is opened and written back on closing.
 */
#include "calibration/form_dic.h"
#include "calibration/clb_page_controls.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

// Null until the first DIC_Window_Open, so drawing checks it.
TForm_DIC *Form_DIC = nullptr;

TForm_DIC::TForm_DIC(QWidget *parent) : TForm_Base(QStringLiteral("Form_DIC"), QString(), QString(), parent)
{
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_OpaquePaintEvent, true); // double-buffered: the picture covers the window
    Image_DIC = new QLabel(this);
    Image_DIC->setObjectName(QStringLiteral("Image_DIC"));
    // The label scales its picture, so a resize needs only new label geometry, not a new picture.
    Image_DIC->setScaledContents(true);
    Place_From_Settings();
}

// Stored sizes are clamped, so a width of 10 opens as 40. A negative top or left means no stored
// place, and the window is centred.
void TForm_DIC::Place_From_Settings()
{
    const Settings_Class &s = Settings;
    resize(std::clamp(s.DIC_Display_W, 40, 4000), std::clamp(s.DIC_Display_H, 12, 2000));
    if (s.DIC_Display_T < 0 || s.DIC_Display_L < 0)
        Centre_On_Main_Window(this);
    else
        move(s.DIC_Display_L, s.DIC_Display_T);
}

// Reads Gas, so the side must be set before show(). Until the first picture arrives the label has
// the size of the main page's bar, or of this window when there is no main form.
void TForm_DIC::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    setWindowTitle(LNG_Text_Or_Key(QStringLiteral("Label_CLB_DIC_Map")));
    const QWidget *bar = Form_Orvix ? (Gas ? static_cast<QWidget *>(CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt)
                                           : static_cast<QWidget *>(CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt))
                                    : nullptr;
    Image_DIC->setGeometry(0, 0, bar ? bar->width() : width(), bar ? bar->height() : height());
    First_Draw = true;
}

void TForm_DIC::closeEvent(QCloseEvent *event)
{
    Settings_Class &s = Settings;
    // At shutdown the window's being open was just noted for the next start.
    if (Main_Shown)
        s.DIC_Display_On = false;
    // x() and y() include the frame, as move() expects, while width() and height() exclude it, as
    // resize() expects, so reopening does not shift or grow the window.
    s.DIC_Display_T = y();
    s.DIC_Display_L = x();
    s.DIC_Display_W = width();
    s.DIC_Display_H = height();
    Image_DIC->clear();
    TForm_Base::closeEvent(event);
}

void TForm_DIC::resizeEvent(QResizeEvent *event)
{
    TForm_Base::resizeEvent(event);
    // Before the first picture the label keeps the size showEvent gave it.
    if (!First_Draw)
        Image_DIC->setGeometry(rect());
}

void DIC_Window_Open(bool gas)
{
    if (!Form_DIC)
        Form_DIC = new TForm_DIC(Form_Orvix);
    // A window already on screen stays where the user put it.
    if (!Form_DIC->isVisible())
        Form_DIC->Place_From_Settings();
    Form_DIC->Gas = gas;
    Form_DIC->show();
    Form_DIC->raise();
}

void DIC_Window_Draw(bool gas, const QImage &bar)
{
    if (!Form_DIC || !Form_DIC->isVisible())
        return;
    // Hiding and showing again reruns showEvent for the other side; hide() does not go through
    // closeEvent, so the settings stay as they are.
    if (Form_DIC->Gas != gas) {
        Form_DIC->hide();
        Form_DIC->Gas = gas;
        Form_DIC->show();
    }
    Form_DIC->Image_DIC->setPixmap(QPixmap::fromImage(bar));
    // From here on the label fills the window and resizeEvent keeps it so.
    if (Form_DIC->First_Draw) {
        Form_DIC->First_Draw = false;
        Form_DIC->Image_DIC->setGeometry(Form_DIC->rect());
    }
}
