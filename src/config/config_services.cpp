// The configuration editor's part of the start-up and the few of its routines that the layers above
// need now. The configuration pages' own controls, type lists, car files and clients database come
// with the configuration editor; until then its other hooks stay empty (they do nothing).

#include "config/config_services.h"

#include "core/lng.h"
#include "core/msg.h"
#include "core/services.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace {

QWidget *Page_Panel(int page)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return nullptr;
    QWidget *const panels[] = {nullptr, f->Panel_CFG_RPM, f->Panel_CFG_PG, f->Panel_CFG_GP, f->Panel_CFG_GPG,
                               f->Panel_CFG_GI, f->Panel_CFG_PI, f->Panel_CFG_Map, f->Panel_CFG_Sensor,
                               f->Panel_CFG_Fac, f->Panel_CFG_Car};
    return page >= 1 && page <= 10 ? panels[page] : nullptr;
}

void CFG_Page_Show(std::int16_t requested)
{
    const int page = CFG_Page_Resolve(requested, CFG_Page_Current);
    CFG_Page_Current = std::int16_t(page);
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    for (int p = 1; p <= 10; ++p)
        if (QWidget *panel = Page_Panel(p))
            panel->setVisible(p == page);
    if (f->Panel_CFG_Help)
        f->Panel_CFG_Help->setVisible(page != 0);
    if (f->Panel_CFG_Buttons)
        f->Panel_CFG_Buttons->setVisible(page != 0);
    int first = 0, last = 0;
    for (int p = 1; p <= 10; ++p)
        if (CFG_Page_Enabled[p]) {
            if (!first)
                first = p;
            last = p;
        }
    if (f->Button_CFG_Btn_Back)
        f->Button_CFG_Btn_Back->setEnabled(page > first);
    if (f->Button_CFG_Btn_Next)
        f->Button_CFG_Btn_Next->setEnabled(page != 0 && page < last);
}

// An edit field of the main window (other than the two key-catching edits of the diagrams) has the
// input focus; a float spin edit is an edit field.
bool CFG_Edit_Focused()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !Form_Orvix || !Form_Orvix->isAncestorOf(focus))
        return false;
    auto *edit = qobject_cast<QLineEdit *>(focus);
    if (!edit)
        return false;
    return edit->objectName() != QLatin1String("Edit_CLB_Key") && edit->objectName() != QLatin1String("Edit_FAC_Key");
}

QList<QAbstractButton *> Cylinder_Gas_Buttons()
{
    if (!Form_Orvix || !Form_Orvix->Panel_GEN_GI)
        return {};
    return Form_Orvix->Panel_GEN_GI->findChildren<QAbstractButton *>();
}

void Gas_Buttons_Enable(bool on)
{
    if (Form_Orvix && Form_Orvix->Button_GEN_GI)
        Form_Orvix->Button_GEN_GI->setEnabled(on);
    for (QAbstractButton *b : Cylinder_Gas_Buttons())
        b->setEnabled(on);
}

bool Gas_Buttons_Any_Down()
{
    bool any = false;
    for (QAbstractButton *b : Cylinder_Gas_Buttons())
        any = any || b->isChecked();
    if (Form_Orvix && Form_Orvix->Button_GEN_GI)
        Form_Orvix->Button_GEN_GI->setChecked(any);
    return any;
}

void Gas_Buttons_Set_Down(bool down)
{
    if (Form_Orvix && Form_Orvix->Button_GEN_GI)
        Form_Orvix->Button_GEN_GI->setChecked(down);
    for (QAbstractButton *b : Cylinder_Gas_Buttons())
        b->setChecked(down);
}

// The three temperature tables: a missing one is named with the message that blocks every
// configuration write.
bool TMP_Table_Files_Check_All()
{
    QStringList missing;
    for (int sensor = 1; sensor <= 3; ++sensor) {
        const QString path = DATA_Temp_Table_Path(TMP_Sensor_Type_Get(sensor));
        if (!QFileInfo::exists(path) && !missing.contains(path))
            missing << path;
    }
    if (missing.isEmpty())
        return true;
    MSG_Show(1,
             missing.join(QLatin1Char('\n')) + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_File_not_found"))
                 + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_Temperature")) + QLatin1Char('\n')
                 + LNG_Text(QStringLiteral("Error_Data_Transmitt")),
             clRed);
    return false;
}

} // namespace

int CFG_Page_Resolve(int requested, int current)
{
    if (requested < 1)
        return requested;
    const int target = std::min(requested, 10);
    const int step = target >= current ? 1 : -1;
    for (int p = target; p >= 1 && p <= 10; p += step)
        if (CFG_Page_Enabled[p])
            return p;
    for (int p = target; p >= 1 && p <= 10; p -= step)
        if (CFG_Page_Enabled[p])
            return p;
    return 0;
}

void Config_Services_Register()
{
    Services.CFG_Page_Init = [] {
        // The first status-block lengths, then the configuration defaults and feature switches.
        // The pages' type lists and diagram scales come with the configuration editor.
        Live_Length = 36;
        Reply_Length_36 = 130;
        Reply_Length_37 = 56;
        Reply_Length_39 = 32;
        CFG_Defaults();
        CFG_Type_Defaults();
        FW_Features_Apply();
    };
    Services.CFG_Page_Show = CFG_Page_Show;
    Services.CFG_Edit_Focused = CFG_Edit_Focused;
    Services.Gas_Buttons_Enable = Gas_Buttons_Enable;
    Services.Gas_Buttons_Any_Down = Gas_Buttons_Any_Down;
    Services.Gas_Buttons_Set_Down = Gas_Buttons_Set_Down;
    Services.TMP_Table_File_Check = [](int sensor) { return DATA_Temp_Table_Exists(sensor); };
    Services.TMP_Table_Files_Check_All = TMP_Table_Files_Check_All;
    // The block check box of the service-time window is enabled in its design and nothing disables
    // it: the service-timer frames carry the speed byte and the block flag (10 bytes for the small
    // family, 11 for the byte-order family) for every controller that has the timer.
    Frame_Hooks.Service_Block_Available = [] { return true; };
}
