// Placeholder bodies; filled in by the unit named in f1_view.h.
#include "mainwindow/f1_view.h"

#include <QImage>

void F1_Widgets_Create()
{
}

QWidget *F1_Widget_Panel(int /*n*/)
{
    return nullptr;
}

int F1_Widget_Of_Kind(int /*kind*/)
{
    return 0;
}

int F1_Kind_Of_Widget(int /*n*/)
{
    return 0;
}

void F1_Place_Widget(int /*n*/)
{
}

void F1_Pult_Init()
{
}

void F1_Pult_Leds_All(bool /*value*/)
{
}

void F1_Pult_Leds_Show()
{
}

void F1_Pult_Set_Led(int /*led*/, TColor /*colour*/)
{
}

void F1_Din1_Show_Level(int /*level_class*/)
{
}

int F1_Din1_Class()
{
    return 0;
}

void F1_Din1_Show_Percent(quint32 /*counter*/)
{
}

QString F1_Din1_Percent_Text(quint32 /*counter*/, quint16 /*etalon*/)
{
    return {};
}

void F1_Pult_Mode_Show()
{
}

void F1_Pult_Blink_Tick()
{
}

void F1_Pult_Layout()
{
}

void F1_Buttons_Layout()
{
}

void F1_Jets_Layout()
{
}

void F1_Din1_Layout()
{
}

void F1_Tachometer_Needle_Draw()
{
}

void F1_Buttons_Show_State()
{
}

void F1_Widget_Mouse_Down(int /*kind*/, QMouseEvent */*event*/)
{
}
