/*
 * Turns petrol time and collector pressure into four lines of text on a small window that stays on
 * top. PV_Ratio_Update passes the live values to Model, which stores their ratio and rebuilds the
 * texts, then copies those texts to the labels. Showing the window starts an empty history, and
 * updates are ignored while Active is false.
 */
#include "diagnostics/form_pv.h"

#include "core_ui/user_font.h"
#include "link/live_data.h"
#include "mainwindow/control_make.h"

#include <QHideEvent>
#include <QLabel>

#include <algorithm>

TForm_PV *Form_PV = nullptr;

void PV_Ratio_Model::Reset()
{
    Ratios.fill(0);
    Count = 0;
    Petrol_Text.clear();
    Vacuum_Text.clear();
    Current_Text.clear();
    Average_Text.clear();
}

void PV_Ratio_Model::Update(int petrol_us, int press_coll)
{
    // The integer division drops the last digit before the change to milliseconds: 4567 becomes
    // 456 and shows as 4.56, not 4.57.
    Petrol_Text = QStringLiteral("Petrol ") + QString::number((petrol_us / 10) / 100.0, 'f', 2) + QStringLiteral(" mc");
    Vacuum_Text = QStringLiteral("Vacuum ") + QString::number(press_coll / 100.0, 'f', 2) + QStringLiteral(" bar");
    // Dividing by zero would put an infinity or NaN into Ratios and spoil the mean until twenty
    // later ratios had pushed it out.
    if (press_coll == 0)
        return;
    const float ratio = float(petrol_us) / float(press_coll);
    // Newest first: the others move back by one and, once twenty are held, the oldest drops out.
    std::copy_backward(Ratios.begin(), Ratios.end() - 1, Ratios.end());
    Ratios[0] = ratio;
    // Stopping at Capacity keeps the loop in Average inside the array.
    Count = std::min(Count + 1, Capacity);
    Current_Text = QStringLiteral("Current ") + QString::number(ratio, 'f', 2);
    Average_Text = QStringLiteral("Average ") + QString::number(Average(), 'f', 2);
}

float PV_Ratio_Model::Average() const
{
    if (Count == 0)
        return 0;
    // Summed afresh on each call, so rounding errors don't build up.
    float sum = 0;
    for (int i = 0; i < Count; ++i)
        sum += Ratios[size_t(i)];
    return sum / float(Count);
}

namespace {
using Fixed_Controls::Label;
}

TForm_PV::TForm_PV(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PV"), QString(), QStringLiteral("P/V"), parent)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(240, 116);
    Label_PV_Pet = Label(this, "Label_PV_Pet", 10, 6, 220, 24);
    Label_PV_Vac = Label(this, "Label_PV_Vac", 10, 32, 220, 24);
    Label_PV_Curr = Label(this, "Label_PV_Curr", 10, 58, 220, 24);
    Label_PV_Avr = Label(this, "Label_PV_Avr", 10, 84, 220, 24);
}

void TForm_PV::PV_Ratio_Update()
{
    if (!Active)
        return;
    Model.Update(Live.Live_Petrol_Avg, Live.Live_Press_Coll);
    Label_PV_Pet->setText(Model.Petrol_Text);
    Label_PV_Vac->setText(Model.Vacuum_Text);
    Label_PV_Curr->setText(Model.Current_Text);
    Label_PV_Avr->setText(Model.Average_Text);
}

void TForm_PV::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    Active = true;
    Model.Reset();
    for (QLabel *l : {Label_PV_Pet, Label_PV_Vac, Label_PV_Curr, Label_PV_Avr})
        l->clear();
    for (QLabel *l : {Label_PV_Pet, Label_PV_Vac, Label_PV_Curr, Label_PV_Avr})
        Apply_User_Font(l, UF_Face_Style_Size);
}

void TForm_PV::hideEvent(QHideEvent *event)
{
    TForm_Base::hideEvent(event);
    // A spontaneous hide, such as minimising, comes from the window system and leaves updates
    // running.
    if (!event->spontaneous())
        Active = false;
}
