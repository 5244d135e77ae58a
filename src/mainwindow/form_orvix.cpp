#include "mainwindow/form_orvix.h"
#include "mainwindow/extended_controls.h"
#include "mainwindow/page_builders.h"

#include "core_ui/named_widgets.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>

// The window's own routines: its pointer, its menu by position, the controls made later and the
// resize. Building the window and connecting it to the units that act on it is done in
// form_orvix_build.cpp.

TForm_Orvix *Form_Orvix = nullptr;

TForm_Orvix::~TForm_Orvix()
{
    if (Form_Orvix == this)
        Form_Orvix = nullptr;
}

bool TForm_Orvix::Create_CFG_Page_Controls()
{
    if (!CFG_Controls_Later || !Page_Builders.CFG_Pages)
        return false;
    CFG_Controls_Later = false;
    Page_Builders.CFG_Pages->Build(*this);
    // Page 9's numeric view waited with them; made after the curves' controls, it lies over them.
    if (Page_Builders.FAC_Numeric)
        Page_Builders.FAC_Numeric->Build(*this);
    // Page 10 waited with them too.
    if (Page_Builders.CFG_Car)
        Page_Builders.CFG_Car->Build(*this);
    return true;
}

QAction *TForm_Orvix::Menu_Item(int i) const
{
    const QList<QAction *> items = menuBar()->actions();
    return i >= 0 && i < items.size() ? items[i] : nullptr;
}

QMenu *TForm_Orvix::Menu_Sub(int i) const
{
    QAction *item = Menu_Item(i);
    return item ? item->menu() : nullptr;
}

QAction *TForm_Orvix::Menu_Sub_Item(int i, int j) const
{
    QMenu *menu = Menu_Sub(i);
    if (!menu)
        return nullptr;
    const QList<QAction *> items = menu->actions();
    return j >= 0 && j < items.size() ? items[j] : nullptr;
}

// In master mode every page or view change by hand is written for the remote side.
void TForm_Orvix::GEN_Show_Extended_Controls()
{
    static const char *const names[] = {
        "CheckBox_CLB_AltDiagram", "Label_CLB_AltDiagram",
        "Label_CFG_PDiffHighGP", "Label_CFG_OpenInjGP", "Panel_ERR_Check", "Button_ERR_Default"};
    for (const char *name : names)
        if (QWidget *control = Named_Widget<QWidget>(this, name))
            control->setVisible(true);
    // The pages mark the controls of their own that only the extended view shows.
    for (QWidget *control : findChildren<QWidget *>())
        if (control->property(Extended_Control_Property).toBool())
            control->setVisible(true);
}

void TForm_Orvix::FormResize()
{
    Timer_Scale->start(100);
}

void TForm_Orvix::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}
