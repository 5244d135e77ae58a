// Start-up of the configuration editor: the configuration object's first state, the type lists
// and their boxes, the page colours, the defaults and feature switches, the first page view.

#include "config/cfg_page_init.h"

#include "config/cfg_control_table.h"
#include "config/cfg_handlers.h"
#include "config/cfg_navigator.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_polarity.h"
#include "config/config_types.h"

#include "link/calibration_link_interface.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "link/config_editor_data.h"
#include "config/cfg_fill.h"
#include "config/gls_group.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A box's background in the role its style paints: an edit (and an editable combo box) its base,
// a drop-down list its button face; the window role for the rest.
void Background_Set(QWidget *control, TColor colour)
{
    if (!control)
        return;
    Color_Back_Set(control, colour);
    QPalette palette = control->palette();
    const QColor c = Color_To_QColor(colour);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    control->setPalette(palette);
}

void Fill(QComboBox *box, const QStringList &items)
{
    if (!box)
        return;
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

} // namespace

void CFG_Page_Init()
{
    TForm_Orvix *f = Form_Orvix;
    CFG_Page_Controls *pg = CFG_Pages();

    // 1. The polarity signs in black.
    PI_Polarity_Pos_Draw(clBlack);
    PI_Polarity_Neg_Draw(clBlack);

    // 2. Config_Object is the link's one static instance; it exists from the start of the run.

    // 3. The level-sensor lamps start from an empty cache, so that the first refresh paints all.
    GLS_Leds_Cache_Clear();

    // 4. Reply lengths until the identification sets them.
    Link_Frames.Live_Length = 36;
    Link_Frames.Reply_Length_36 = 130;
    Link_Frames.Reply_Length_37 = 56;
    Link_Frames.Reply_Length_39 = 32;

    // 5. The type lists: RPM prescaler, lambda, injector, yellow-wire and MAP sensor types (the
    // first MAP type is the stored one), then the temperature sensor types.
    if (f && pg) {
        QStringList prescaler;
        for (int k = 1; k <= 10; ++k)
            prescaler << QStringLiteral("1:%1").arg(k);
        Fill(pg->ComboBox_CFG_DividerRPM, prescaler);
        Fill(pg->ComboBox_CFG_LS_Type, LS_Type_Names.mid(1));
    }
    ::Injector_Types_Build();
    ::YW_Codes_Init();
    ::MAP_Types_Build();
    Config_Object.PS_Press_Type = 1;
    Config_Object.Pressure_1_Bar = MAP_Types.first().Raw_1_Bar;

    // 6. The injector type names into their box; the level-sensor types.
    if (f && pg)
        Fill(pg->ComboBox_CFG_GI_Type, Injector_Type_Names.mid(1));
    ::GLS_Types_Build();

    // 7. The boxes without a factory default in the colour of item 56.
    if (f && pg) {
        const TColor without_default = Color_Get(Color_MSG_WithoutDef_CFG);
        for (QWidget *control : std::initializer_list<QWidget *>{
                 pg->Edit_CFG_CurrRPM, pg->Edit_CFG_GPG_CurrRPM, pg->ComboBox_CFG_DividerRPM, pg->ComboBox_CFG_LS_Type,
                 pg->ComboBox_CFG_GI_Type})
            if (control)
                Background_Set(control, without_default);
        // The lists of the control table: their items, tags and this colour where they have no default.
        CFG_Rows_Lists_Build();
        // The level-sensor type box belongs to its group and may be made later.
        if (QWidget *gls = f->findChild<QWidget *>(QStringLiteral("ComboBox_CFG_GLS_Type")))
            Background_Set(gls, without_default);
    }

    // 8. Defaults, the type defaults and the feature switches; the page captions.
    CFG_Defaults();
    CFG_Type_Defaults();
    FW_Features_Apply();
    CFG_Navigator_Hints();

    // The change handlers of the page controls.
    CFG_Handlers_Connect();

    // 9. The overview, and the controls from the configuration.
    Config_Editor_Data.CFG_Page_Lock = false;
    CFG_Page_Show(0);
    CFG_To_Controls();

    // 10. The correction factors are shown as curves.
    Config_Object.FAC_Diagram_ON = true;
    Calibration_Reply_Views().FAC_Diagram_Draw();
}
