// Placeholder bodies; filled in by the unit named in f1_view.h.
#include "mainwindow/f1_view.h"

#include <QImage>

void F1_Designer_Create()
{
}

int F1_Snap(int /*x*/)
{
    return 0;
}

void F1_Drag_Start(QWidget */*panel*/, int /*kind*/)
{
}

QWidget *F1_Selected_Panel()
{
    return nullptr;
}

void F1_Select_Show(bool /*show*/)
{
}

void F1_Edit_Panel_Show(QWidget */*panel*/, bool /*show*/)
{
}

void F1_Resize_Selected(bool /*width*/, int /*step*/)
{
}

void F1_Frame_Step(int /*delta*/)
{
}

void F1_Refit_Selected()
{
}

void F1_Delete_Box()
{
}

void F1_Copy_Box()
{
}

void Panel_GENDblClick()
{
}

void Panel_GENMouseDown()
{
}

void F1_Box_Designer_Mouse_Down(F1_Box_Kind /*kind*/, int /*n*/, QMouseEvent */*event*/)
{
}

void F1_Widget_Designer_Mouse_Down(int /*kind*/, QMouseEvent */*event*/)
{
}

void Button_F1_SaveClick()
{
}
