// Start-up of the configuration editor: the configuration object's first state, the type lists
// and their boxes, the page colours, the defaults and feature switches, the first page view.

#include "config/cfg_page_init.h"
#include "config/cfg_handlers_connect.h"
#include "core/globals.h"

#include "config/cfg_control_table.h"
#include "config/cfg_handlers.h"
#include "config/cfg_live.h"
#include "config/cfg_navigator.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_polarity.h"
#include "config/config_types.h"

#include "link/calibration_link_interface.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "link/config_editor_data.h"
#include "config/cfg_fill.h"
#include "config/gls_group.h"
#include "config/cfg_features.h"
#include "config/cfg_page_link.h"
#include "config/cfg_types_ui.h"
#include "config/injector_panels.h"
#include "core_ui/lng_apply.h"
#include "core_ui/user_font.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/startup_deferral.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// While the pages' controls wait, the steps of the start that touch them are left to their build.
bool Pages_Held = false;
// The correction-factor view's field as the start filled the pages with it (before it turns to the
// curves); known while the controls of the start wait.
bool Start_Diagram_Known = false;
bool Start_Diagram_Field = false;

// The type lists into their boxes, the colour of the boxes without a factory default.
void Page_Boxes_Fill(TForm_Orvix &f, CFG_Page_Controls &pg)
{
    // The boxes without a factory default in the colour of item 56.
    const TColor without_default = Color_Get(Color_MSG_WithoutDef_CFG);
    ComboBox_CFG_DividerRPMBuild(without_default);
    for (QWidget *control : std::initializer_list<QWidget *>{pg.Edit_CFG_CurrRPM, pg.Edit_CFG_GPG_CurrRPM})
        if (control)
            CFG_Box_Background_Set(control, without_default);
    // The lists of the control table: their items, tags and this colour where they have no default.
    CFG_Rows_Lists_Build();
    // The level-sensor type box belongs to its group and may be made later.
    if (QWidget *gls = f.findChild<QWidget *>(QStringLiteral("ComboBox_CFG_GLS_Type")))
        CFG_Box_Background_Set(gls, without_default);
}

// The first page view, the handlers, the controls from the configuration.
void Page_View_Start()
{
    CFG_Navigator_Hints();
    // The change handlers of the page controls.
    CFG_Handlers_Connect();
    Config_Editor_Data.CFG_Page_Lock = false;
    CFG_Page_Show(0);
    CFG_To_Controls();
}

} // namespace

bool CFG_Pages_Held()
{
    return Pages_Held;
}

CFG_Page_Controls *CFG_Pages()
{
    // Asked for many times per fill and per highlight pass: the page object found once is kept
    // while it lives on the current window's configuration panel.
    static QPointer<CFG_Page_Controls> found;
    QWidget *panel = Form_Orvix ? Form_Orvix->Panel_CFG : nullptr;
    if (!panel)
        return nullptr;
    if (found && found->parent() == panel)
        return found.data();
    found = Page_Object<CFG_Page_Controls>(panel);
    // Controls that start-up left for later are built when first reached.
    if (!found && Form_Orvix->CFG_Controls_Later && !CFG_Pages_Held()) {
        CFG_Pages_Build();
        found = Page_Object<CFG_Page_Controls>(panel);
    }
    return found.data();
}

void CFG_Page_Init()
{
    TForm_Orvix *f = Form_Orvix;
    // Pages whose controls wait are given what follows when they are built (CFG_Pages_Build).
    const bool later = f && f->CFG_Controls_Later;
    Pages_Held = later;
    CFG_Page_Controls *pg = later ? nullptr : CFG_Pages();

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
    // first MAP type is the stored one), then the temperature sensor types; 6. the injector type
    // names into their box; the level-sensor types; 7. the boxes without a factory default in the
    // colour of item 56.
    ::Injector_Types_Build();
    ::YW_Codes_Init();
    ::MAP_Types_Build();
    Config_Object.PS_Press_Type = 1;
    Config_Object.Pressure_1_Bar = MAP_Types.first().Raw_1_Bar;
    if (f && pg)
        Page_Boxes_Fill(*f, *pg);
    ::GLS_Types_Build();

    // 8. Defaults, the type defaults (the indicator column's injector panels with them) and the
    // feature switches; the page captions.
    CFG_Defaults();
    CFG_Type_Defaults();
    FW_Features_Apply();

    // 9. The overview, and the controls from the configuration.
    if (!later)
        Page_View_Start();
    Pages_Held = false;
    Start_Diagram_Known = later;
    Start_Diagram_Field = Config_Object.FAC_Diagram_ON;

    // 10. The correction factors are shown as curves.
    Config_Object.FAC_Diagram_ON = true;
    Calibration_Reply_Views().FAC_Diagram_Draw();
}

void CFG_Pages_Build_Of_Start()
{
    // Built as the start would have built them: the controls filled before the correction factors
    // turn to the curves, the view's box ticked after, as the window's creation leaves it. Not when
    // a configuration came meanwhile.
    const bool as_started = Start_Diagram_Known && Config_Object.FAC_Diagram_ON && !Link_Connected;
    Start_Diagram_Known = false;
    if (!as_started) {
        CFG_Pages_Build();
        return;
    }
    Config_Object.FAC_Diagram_ON = Start_Diagram_Field;
    CFG_Pages_Build();
    Config_Object.FAC_Diagram_ON = true;
    if (Page_Builders.CLB_Pages)
        Page_Builders.CLB_Pages->FAC_Diagram_Check(true);
}

void CFG_Pages_Build()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || Pages_Held || !f->Create_CFG_Page_Controls())
        return;
    CFG_Page_Controls *pg = CFG_Pages();
    if (!pg)
        return;
    // Placed as the window placed the rest: the frame from the page, then the sub-pages.
    if (Page_Builders.CFG_Pages)
        Page_Builders.CFG_Pages->Window_Layout(*f);
    GEN_Layout_CFG_Page();
    // Their texts and the user's font, as the settings gave the rest of the window. Only theirs:
    // the rest of the window keeps what it shows (the page button's mark of the page shown, the
    // fonts as the window's scale gave them), also when the pages are built after it has painted.
    LNG_Apply_CFG_Page();
    // The user's font size is a design size: the window may have scaled its panel already.
    for (QWidget *control : CFG_Page_Fonts_Refresh())
        GEN_Set_Design_Font(control, control->font());

    // What the start gave the other controls: the polarity signs, the type lists, the feature
    // switches, the per-cylinder rows of page 5, then the first view from the configuration as it
    // is now (one received or loaded meanwhile included).
    PI_Polarity_Pos_Draw(clBlack);
    PI_Polarity_Neg_Draw(clBlack);
    Page_Boxes_Fill(*f, *pg);
    GLS_Types_Build_Box();
    YW_Functions_Build();
    CFG_FW_Switches_Show_Again();
    CFG_Features_Apply();
    Injector_Page_Panels_Build();
    Page_View_Start();
    TMP_Table_Controls_Follow();
    CFG_Live_Show();
    Calibration_Reply_Views().FAC_Diagram_Draw();
    Startup_Trace("configuration pages built");
}
