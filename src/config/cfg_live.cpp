/*
 * Copies the engine speed and the two pressures from Live into the configuration pages and turns
 * the speed caption into a warning when the speed is too low. Config_Live_Show does the full
 * refresh, and its helpers compare before they set, since most refreshes can leave a control as it
 * stands. CFG_Group_Live_RPM_Show is a narrower path that writes the speed alone while the group
 * window shows it.
 */
#include "config/cfg_live.h"
#include "config/config_implementation_class.h"

#include "config/cfg_group.h"
#include "config/cfg_handlers.h"
#include "config/cfg_page_controls.h"
#include "core/color_items.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/codec.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr Color_Item_Id Edit_Normal_Item = Color_MSG_WithoutDef_CFG;  // the colour these edits wear (no factory default)
constexpr Color_Item_Id Edit_Warning_Item = Color_MSG_Error_BG; // the error colour of the messages

void Text(QLineEdit *edit, const QString &text)
{
    // Setting the same text again would still move the cursor to the end and drop the selection
    // and undo history.
    if (edit && edit->text() != text)
        edit->setText(text);
}

// An edit paints its base, a label its window: both roles take the colour.
void Background(QWidget *control, const QColor &colour)
{
    // The early return needs both roles to match; if one differs, both are set.
    if (!control || (control->palette().color(QPalette::Base) == colour
                     && control->palette().color(QPalette::Window) == colour))
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
}

void Caption(QLabel *label, const QString &text, const QColor &colour)
{
    if (!label)
        return;
    // Text and colour are compared apart, so a change of one does not set the other.
    if (label->text() != text)
        label->setText(text);
    if (label->palette().color(QPalette::WindowText) != colour)
        Color_Font_Set(label, Color_From_QColor(colour));
}

} // namespace

void CFG_Live_Hints_Connect()
{
    if (CFG_Page_Controls *f = CFG_Pages()) {
        CFG_Over_Label(f->Label_CFG_Map_PressVap, {f->Edit_CFG_Map_PressVap});
        CFG_Over_Label(f->Label_CFG_Map_PressCol, {f->Edit_CFG_Map_PressCol});
        CFG_Over_Label(f->Label_CFG_CurrRPM, {f->Edit_CFG_CurrRPM});
    }
}

// The engine speed into the RPM source's live edit while the group window shows it (groups 1 and 11).
void Config_Editor_Implementation::CFG_Group_Live_RPM_Show()
{
    if (!CFG_Group.CFG_Group_Open || !Form_Orvix || !CFG_Pages()->Edit_CFG_CurrRPM)
        return;
    // Other groups do not show this edit in the window, so it is left alone for them.
    if (CFG_Group.CFG_Group_Id == 1 || CFG_Group.CFG_Group_Id == 11)
        CFG_Pages()->Edit_CFG_CurrRPM->setText(QString::number(Live.Live_RPM));
}

void Config_Editor_Implementation::Config_Live_Show()
{
    // Pages that wait are not built for this: they show the live values when they are built.
    CFG_Page_Controls *f = CFG_Pages_Built();
    if (!f)
        return;
    Text(f->Edit_CFG_Map_PressVap, DATA_Text_Hundredths(Live.Live_Press_Vap));
    Text(f->Edit_CFG_Map_PressCol, DATA_Text_Hundredths(Live.Live_Press_Coll));
    const QString rpm = QString::number(Live.Live_RPM);
    Text(f->Edit_CFG_CurrRPM, rpm);
    // The same speed goes to the switching-by-speed edit, but the warning colour below is given to
    // the RPM source's edit only.
    Text(f->Edit_CFG_GPG_CurrRPM, rpm);

    const QString caption = LNG_Text(QStringLiteral("Label_CFG_RPM_Source"));
    // The limit itself still warns: 459 is too slow and 460 counts as present. Going back above it
    // restores both the caption and the colours.
    if (Live.Live_RPM > CFG_Live_RPM_Minimum) {
        Caption(f->Label_CFG_CurrRPM, caption, Color_To_QColor(Settings.Font_Color));
        Background(f->Edit_CFG_CurrRPM, Color_To_QColor(Color_Get(Edit_Normal_Item)));
    } else {
        // Two warnings share this branch: at 300 the caption is followed by the range message,
        // while at exactly 0 the engine-off text replaces the caption altogether.
        const QString warning = Live.Live_RPM != 0 ? caption + u' ' + LNG_Text(QStringLiteral("MSG_Range_Min"))
                                                   : LNG_Text(QStringLiteral("Error_Engine_off"));
        Caption(f->Label_CFG_CurrRPM, warning, Color_To_QColor(clRed));
        Background(f->Edit_CFG_CurrRPM, Color_To_QColor(Color_Get(Edit_Warning_Item)));
    }
}

void CFG_Live_Show() { Config_Editor_Implementation::Instance().Config_Live_Show(); }
