// Placeholder bodies; filled in by the unit named in f1_view.h.
#include "mainwindow/f1_view.h"

#include <QImage>
#include <QVariant>
#include <QWidget>

#include <algorithm>

void F1_Page_Init()
{
}

void F1_Scale_Update()
{
}

void F1_Place_Panel(QWidget */*panel*/, int /*top*/, int /*left*/, int /*height*/, int /*width*/)
{
}

void F1_Fit_Image(QWidget */*picture*/, QWidget */*panel*/, int /*m*/)
{
}

void F1_Fit_Label(QLabel */*label*/, QWidget */*panel*/, int /*m*/)
{
}

void F1_Fit_Gauge(QWidget */*gauge*/, QWidget */*parent*/, int /*m*/)
{
}

QFrame *F1_New_Panel(QWidget */*parent*/, int /*n*/)
{
    return nullptr;
}

QLabel *F1_New_Image(QFrame */*panel*/, int /*n*/)
{
    return nullptr;
}

QLabel *F1_New_Label(QFrame */*panel*/, int /*n*/)
{
    return nullptr;
}

QWidget *F1_New_Gauge(QWidget */*parent*/)
{
    return nullptr;
}

bool F1_Load_Picture(QLabel */*picture*/)
{
    return false;
}

void F1_Fill_Picture(QLabel */*picture*/, TColor /*colour*/)
{
}

void F1_New_Caption_Box(int /*n*/)
{
}

void F1_New_Data_Box(int /*n*/)
{
}

void F1_New_Picture_Box(int /*n*/)
{
}

void F1_New_Draw_Box(int /*n*/)
{
}

void F1_New_Box(F1_Box_Kind /*kind*/, int /*n*/)
{
}

void F1_Remove_Caption_Box(int /*k*/)
{
}

void F1_Remove_Data_Box(int /*k*/)
{
}

void F1_Remove_Picture_Box(int /*k*/)
{
}

void F1_Remove_Draw_Box(int /*k*/)
{
}

void F1_Remove_Box(F1_Box_Kind /*kind*/, int /*k*/)
{
}

void F1_Get_Box(F1_Box_Kind /*kind*/, int /*n*/)
{
}

void F1_Read_Widget_Place(QWidget */*panel*/)
{
}

void F1_Front_Pass()
{
}

bool F1_Sample_Text(int /*item*/, QString &/*text*/)
{
    return false;
}

QString F1_Unit_Text(int /*dimension*/)
{
    return {};
}

QString F1_Item_Text(int /*item*/)
{
    return {};
}

void F1_Draw_Shape(QImage &/*picture*/, int /*shape*/, const QColor &/*line*/)
{
}

bool F1_Condition_Visible(bool /*logic*/, int /*value*/)
{
    return false;
}

int F1_Condition_Value(int /*assign*/)
{
    return 0;
}

void F1_Apply_Conditions()
{
}

void F1_Refresh_Data()
{
}

void F1_Quick_List_Show(int /*item*/, QFrame */*box_panel*/)
{
}

void ListBox_Gen_F1_CFGDblClick(int /*row*/)
{
}

void F1_Box_Mouse_Down(F1_Box_Kind /*kind*/, int /*n*/, QMouseEvent */*event*/)
{
}

QString F1_Design_Path()
{
    return {};
}

void F1_Design_Clear()
{
}

void F1_Design_Load()
{
}

bool F1_Design_Save(QString */*error*/)
{
    return false;
}
F1_View_State F1_View;

int F1_Kind_Index(F1_Box_Kind kind)
{
    return static_cast<int>(kind);
}

F1_Box_Kind F1_Box_Kind_Of(int object_kind)
{
    return static_cast<F1_Box_Kind>(std::clamp(object_kind, 1, 4) - 1);
}

QString F1_Hint(const QWidget *control)
{
    return control ? control->property("F1_Hint").toString() : QString();
}

void F1_Set_Hint(QWidget *control, const QString &hint)
{
    if (control)
        control->setProperty("F1_Hint", hint);
}

int F1_Tag(const QWidget *control)
{
    return control ? control->property("Tag").toInt() : 0;
}

void F1_Set_Tag(QWidget *control, int tag)
{
    if (control)
        control->setProperty("Tag", tag);
}
