#include "config/cfg_fill.h"
#include "config/cfg_control_ops.h"
#include "config/config_implementation_class.h"
#include "mainwindow/page_builders.h"
#include "config/cfg_page_controls.h"
#include "config/form_cnp.h"

#include "config/cfg_control_table.h"
#include "config/cfg_dependencies.h"
#include "config/cfg_features.h"
#include "config/cfg_handlers_rows.h"
#include "config/cfg_imp_freq.h"
#include "config/cfg_obd_fill.h"
#include "config/cfg_polarity.h"
#include "config/cfg_row_refresh.h"
#include "config/cfg_rpm_mirror.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_types_ui.h"
#include "config/cfg_variant.h"
#include "config/config_types.h"

#include "config/calibration_car_file_interface.h"
#include "config/diagnostics_config_interface.h"
#include "link/diagnostics_link_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "link/link_window_interface.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/range_check_page.h"
#include "link/config_editor_data.h"
#include "link/diagnostics_data.h"
#include "config/cfg_highlight.h"
#include "config/gas_buttons.h"
#include "config/gls_group.h"
#include "config/injector_panels.h"
#include "config/injector_ratios_locks.h"

#include <QCheckBox>
#include <QPointer>

#include <algorithm>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QAbstractButton>
#include <QAction>
#include <QSignalBlocker>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The configuration as it stood when the injection kind left the kind read (none after a fill, nor
// once that kind is set back).
std::optional<Config_Class> Before_Kind;

void Show(TSpinEditFloat *edit, int value)
{
    if (edit)
        edit->Set_Position(value);
}

void Tick(QAbstractButton *box, bool on)
{
    if (box)
        box->setChecked(on);
}

bool Is_Enabled(QWidget *w)
{
    return w && w->isEnabled();
}

// Every edit, button, list and scroll bar of the configuration pages keeps quiet while the pages
// are filled, so that no handler stores or sends the half-filled state. The edits speak again when
// the fill has ended (`Edits_Speak`), the others as they were when it began; the pages are walked
// once.
class Fill_Quiet
{
public:
    explicit Fill_Quiet(QWidget *root)
    {
        if (!root)
            return;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
                edit->blockSignals(true);
                edits.emplace_back(edit);
            } else if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
                       || qobject_cast<QScrollBar *>(w)) {
                blockers.emplace_back(std::make_unique<QSignalBlocker>(w));
            }
        }
    }
    Fill_Quiet(const Fill_Quiet &) = delete;
    Fill_Quiet &operator=(const Fill_Quiet &) = delete;

    // The buttons, lists and scroll bars as they were; the edits stay muted until Edits_Speak.
    void Others_Speak() { blockers.clear(); }
    void Edits_Speak()
    {
        for (const QPointer<TSpinEditFloat> &edit : edits)
            if (edit)
                edit->blockSignals(false);
        edits.clear();
    }
    ~Fill_Quiet()
    {
        Others_Speak();
        Edits_Speak();
    }

private:
    std::vector<QPointer<TSpinEditFloat>> edits;
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
};

// The rows that only sequential injection allows.
std::vector<const CFG_Control_Row *> Sequential_Rows()
{
    std::vector<const CFG_Control_Row *> rows;
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == CFG_Enabling::Sequential_Only)
            rows.push_back(&row);
    return rows;
}

// The table's rows of one page; the map adaptation's rows only when adaptation is set (they are
// filled after the other windows' fills).
void Rows_Fill(int page, bool adaptation = false)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (row.Page != page || (row.Enabled_By == CFG_Enabling::Map_Adaptation) != adaptation)
            continue;
        if (row.Fill) {
            row.Fill();
            continue;
        }
        QWidget *w = CFG_Row_Widget(row);
        if (auto *edit = qobject_cast<TSpinEditFloat *>(w))
            Show(edit, CFG_Row_Value(row));
        else if (auto *box = qobject_cast<QAbstractButton *>(w))
            Tick(box, CFG_Row_Value(row) != 0);
        else if (qobject_cast<QComboBox *>(w))
            CFG_Row_List_Show(row);
    }
}

// The injector timing: the period's arrows and text, then the timing's rows, showing their fields,
// or zero.
void Timing_Rows_Show(bool fields)
{
    UpDown_CFG_GI_ImpFreqShow(fields ? Config_Object.Inject_Period : 0);
    // Shown without their handlers: a timing is shown, not set (the duty's handler would store the
    // percent shown again, the opening pulse's its second pulse).
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == CFG_Enabling::Injector_Timing || row.Enabled_By == CFG_Enabling::Injector_Accelerator)
            if (auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row))) {
                const QSignalBlocker quiet(edit);
                Show(edit, fields ? CFG_Row_Value(row) : 0);
            }
}

// The edits of the rows of sent values, each showing its value as held where it shows the nearest
// value of the range the user may set to it and the parameter carrying it carries that value as it
// is (a value its bytes give back as another stays shown at the range's end). The range is the
// row's, or the one another rule gave the edit (the level's); edits kept in order with another
// show their values as held too, the order being kept between the values shown.
void Held_Values_Show()
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (auto *edit = row.Param_ID ? qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row)) : nullptr) {
            const int held = CFG_Row_Value(row);
            const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
            if (field && !row.Store && !row.Inverted
                && CFG_Control_Values::V_Carried(edit, held, CFG_Row_Field_Param(row), *field) != held)
                continue;
            const QSignalBlocker quiet(edit);
            edit->SPF_Show_Held(edit->SPF_Set_Min(), edit->SPF_Set_Max(), held);
        }
}

bool Sequential()
{
    return !Config_Object.NoSequentInject && !Config_Object.MonoInject;
}

// Rule 2: fields that a greyed control (the firmware lacks the feature) forces. Controls greyed
// while parameters go to the controller (a change waiting to be sent greys every other parameter's
// controls) say nothing of the firmware: then nothing is forced.
void Forced_Fields(CFG_Page_Controls &f, Config_Class &c)
{
    if (CFG_Controls_Greyed_For_Sending())
        return;
    if (!Is_Enabled(f.Label_CFG_PrechTimePG))
        c.PG_Preheating = false;
    // The season switch is missing when its temperature is greyed with it (the variant's firmware,
    // the sensors off, an injector type without it, no table of the gas sensor). A switch greyed
    // while its temperature is usable was only left grey by the parameters' walk (row 92 comes
    // back before the temperature's 158): the configuration keeps its switching.
    if (!Is_Enabled(f.Label_CFG_GI_Season) && !Is_Enabled(f.EditFloat_CFG_GI_Season))
        c.Inject_Auto = false;
    if (!Is_Enabled(f.Label_CFG_DIC_TurnOn))
        c.Auto_Corr_MAP = false;
}

// Rule 3: the petrol filter and the paired-gas option.
void Filter_And_Pair(CFG_Page_Controls &f, Config_Class &c)
{
    bool filter_shown = false;
    if (Is_Enabled(f.Label_CFG_PI_Filter)) {
        CFG_Enable_Petrol_Filter(Sequential());
        filter_shown = Is_Enabled(f.Label_CFG_PI_Filter);
    }
    // The box itself is a row of the page.
    if (filter_shown)
        CFG_Enable_Petrol_Filter_Factor(c.Petrol_Filter_ON);
    else
        c.Petrol_Filter_ON = false;
    // The paired gas is a row that fills itself, first of the page's rows.
}

void Page_2()
{
    // The preheating box greys its time and temperature by its own fill.
    Rows_Fill(2);
}

void Page_3()
{
    // Rule 8: the high differential pressure shows only while its box is enabled (its own fill).
    Rows_Fill(3);
}

void Page_4(const Config_Class &c)
{
    // The petrol-by-RPM and idle boxes grey their edits by their own fills (a greyed petrol-by-RPM
    // box clears its field).
    CFG_Enable_GPG_CutOff(c.GP_Cut_Off_Mode_Time_ON);
    // The blow-off rows (the period's minimum follows the pulse and the cylinder count).
    Rows_Fill(4);
}

void Page_5(CFG_Page_Controls &f, Config_Class &c)
{
    // The page's rows, the season correction first.
    Rows_Fill(5);
}

void Page_6(CFG_Page_Controls &f, Config_Class &c)
{
    // Rule 4: injection kind (rows of the page) and polarity.
    if (c.Polarity_Pulse)
        PI_Polarity_Pulse_Pos_Draw();
    else
        PI_Polarity_Pulse_Neg_Draw();
    Filter_And_Pair(f, c);
    Rows_Fill(6);
    // The boxes only sequential injection allows: usable with it, where the firmware has them.
    CFG_Rows_Enable(CFG_Enabling::Sequential_Only, Sequential());
    // The Mazda and Lanos factor: usable while either box is ticked, as their clicks leave it.
    CFG_PI_ML_Factor_Follow();
    // Rule 7: the enrichment edits are rows after the pressure-drop enrichment, which fills itself
    // (its drop from the supports while off).
}

void Page_7(CFG_Page_Controls &f, const Config_Class &c)
{
    // Rule 5: samples in bits 4..7, period in 100 ms units in bits 0..3.
    Show(f.UpDown_CFG_SaveMap_Num, (c.Period_Save_Map >> 4) & 0x0F);
    Show(f.UpDown_CFG_SaveMap_Period, (c.Period_Save_Map & 0x0F) * 100);
    // Only the hidden diagnostic mode shows them.
    const bool diagnostic = Settings.Service_Mode || Settings.Fault_Trace;
    for (QWidget *w : {static_cast<QWidget *>(f.Label_CFG_SaveMap_Num), static_cast<QWidget *>(f.UpDown_CFG_SaveMap_Num),
                       static_cast<QWidget *>(f.Label_CFG_SaveMap_Period), static_cast<QWidget *>(f.UpDown_CFG_SaveMap_Period)})
        if (w)
            w->setVisible(diagnostic);
    Rows_Fill(7);
}

void Page_8(CFG_Page_Controls &f, const Config_Class &c)
{
    Rows_Fill(8);
}

void DIC_Values(CFG_Page_Controls &f, const Config_Class &c)
{
    Rows_Fill(7, true);
    if (Is_Enabled(f.Label_CFG_DIC_TurnOn))
        CFG_Enable_DIC(c.Auto_Corr_MAP);
}

void GPG_Table_Show(CFG_Page_Controls &f, const Config_Class &c)
{
    // Every point as held, also one read beyond the edits' range (an RPM of no period reads 0).
    const auto &table = Config_Editor_Data.GPG_PET_RPM_Table;
    const auto show = [](TSpinEditFloat *edit, int held) {
        if (edit)
            edit->SPF_Show_Held_Value(held);
    };
    const auto rpm = f.GPG_RPM_Edits();
    const auto cyc = f.GPG_PI_Edits();
    for (int k = 1; k <= 8; ++k)
        show(rpm[k], table.RPM[k]);
    for (int k = 1; k <= 7; ++k)
        show(cyc[k], table.Cyc[k]);
}

// A box shows the flag held, without its handler.
void Box_Show_Held(CFG_Control_Row::Field field)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field);
    auto *box = row ? qobject_cast<QCheckBox *>(CFG_Row_Widget(*row)) : nullptr;
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    box->setChecked(CFG_Row_Value(*row) != 0);
}

// The fields a greyed control or a fill of its row clears or forces for showing. The fill puts
// the configuration into the controls and never changes it: these go back to what they held.
class Fill_Kept_Flags
{
public:
    explicit Fill_Kept_Flags(const Config_Class &c)
        : PG_Preheating(c.PG_Preheating), GP_RPM_Temp(c.GP_RPM_Temp),
          RPM_AutoFilter(c.RPM_AutoFilter), Inject_Auto(c.Inject_Auto), Auto_Corr_MAP(c.Auto_Corr_MAP),
          Petrol_Filter_ON(c.Petrol_Filter_ON), Petrol_Pass_ON(c.Petrol_Pass_ON), PG_Yellow_Wire(c.PG_Yellow_Wire)
    {
    }

    void Restore(Config_Class &c) const
    {
        c.PG_Preheating = PG_Preheating;
        c.GP_RPM_Temp = GP_RPM_Temp;
        c.RPM_AutoFilter = RPM_AutoFilter;
        c.Inject_Auto = Inject_Auto;
        c.Auto_Corr_MAP = Auto_Corr_MAP;
        c.Petrol_Filter_ON = Petrol_Filter_ON;
        c.Petrol_Pass_ON = Petrol_Pass_ON;
        c.PG_Yellow_Wire = PG_Yellow_Wire;
        // A greyed box shows the flag held, as it goes out.
        for (CFG_Control_Row::Field field : {CFG_Control_Row::Field(&Config_Class::PG_Preheating),
                                             CFG_Control_Row::Field(&Config_Class::GP_RPM_Temp),
                                             CFG_Control_Row::Field(&Config_Class::RPM_AutoFilter),
                                             CFG_Control_Row::Field(&Config_Class::Inject_Auto),
                                             CFG_Control_Row::Field(&Config_Class::Auto_Corr_MAP),
                                             CFG_Control_Row::Field(&Config_Class::Petrol_Filter_ON),
                                             CFG_Control_Row::Field(&Config_Class::Petrol_Pass_ON)}) {
            Box_Show_Held(field);
        }
    }

private:
    decltype(Config_Class::PG_Preheating) PG_Preheating;
    decltype(Config_Class::GP_RPM_Temp) GP_RPM_Temp;
    decltype(Config_Class::RPM_AutoFilter) RPM_AutoFilter;
    decltype(Config_Class::Inject_Auto) Inject_Auto;
    decltype(Config_Class::Auto_Corr_MAP) Auto_Corr_MAP;
    decltype(Config_Class::Petrol_Filter_ON) Petrol_Filter_ON;
    decltype(Config_Class::Petrol_Pass_ON) Petrol_Pass_ON;
    decltype(Config_Class::PG_Yellow_Wire) PG_Yellow_Wire;
};

} // namespace

void Config_Editor_Implementation::CFG_To_Controls()
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    TForm_Orvix &f = *Form_Orvix;
    CFG_Page_Controls &pg = *CFG_Pages();
    Config_Class &c = Config_Object;

    // 1. Nothing that follows may send or store.
    CFG_Transfer.CFG_Controls_Ready = false;
    Before_Kind.reset();
    QWidget *root = f.Panel_CFG ? static_cast<QWidget *>(f.Panel_CFG) : static_cast<QWidget *>(&f);
    Fill_Quiet quiet(root);
    // The flags the rules below clear with a greyed control: the controls show them cleared, the
    // configuration keeps what it holds (what was read goes back as read, alike after a read and
    // after an open).
    const Fill_Kept_Flags kept(c);
    {
        Forced_Fields(pg, c);
        // Without a controller the OBD texts and factors are the ones the file carries.
        if (!Link_Connected)
            OBD_Texts_From_File();

        // Page 1: RPM signal (the auto filter greyed clears its field; rule 6: the prescaler text).
        Rows_Fill(1);
        ComboBox_CFG_DividerRPMFill();

        Page_2();
        Page_3();
        Page_4(c);
        Page_5(pg, c);
        Page_6(pg, c);
        Page_7(pg, c);
        Page_8(pg, c);

        // 11. The sub-fills, in their order.
        GLS_Controls_Fill();
        CFG_MAP_Type_Show();
        Car_Data_To_Controls();
        Calibration_Config_Fill().FAC_Supports_To_Controls();
        Calibration_Config_Fill().FAC_Factors_To_Controls();
        CFG_YW_Function_Show();
        // The correction-factor view: curves or numbers, as the configuration has it.
        if (Calibration_Pages_Builder *pages = Page_Builders.CLB_Pages)
            pages->FAC_Diagram_Check(c.FAC_Diagram_ON);
        Calibration_Layout().FAC_Page_Layout();
        // The range panel's thresholds follow the gas kind.
        ERR_Range_Show();
        CFG_OBD_Switches_Show();
        Diagnostics_Config_Page().OBD_Settings_Form_Fill();
        GPG_Table_Show(pg, c);
        GI_Ratios_Show();
        GI_Lock_Show();
        ::RPM_Source_Ranges_Apply();
        // 6. The RPM signal tools window, when open, shows what page 1 shows.
        RPM_Form_Mirror();
        DIC_Values(pg, c);
        // 10. The learned-map factor lines.
        DIC_Factor_Labels_Show();
        if (Diagnostics_Data.OBD_Err_Clear_Refresh) {
            Diagnostics_Data.OBD_Err_Clear_Refresh = false;
            Diagnostics_Reply_Views().OBD_Err_Clear_Form_Fill();
        }
        CFG_Injector_Timing_Show();
        // The season switch with its caption is usable as the sensors filled above allow it (its
        // feature), whatever injector type was shown; not while changes wait to be sent.
        if (!CFG_Controls_Greyed_For_Sending())
            CFG_Rows_Enable(CFG_Enabling::Season, true);
        ::CFG_Variant_Preheating_Label();

        // 12. Without a controller: the file's OBD texts on the OBD page, its program in the caption.
        if (!Link_Connected) {
            OBD_Page_File_Texts_Show();
            CFG_File_Caption_Show();
        }

        // 13. The temperature sensor types (the temperature-break box is a row of page 2).
        TMP_Types_Show();
        // The consumption window, when it is open.
        if (Form_CNP && Form_CNP->State.CNP_Form_Open)
            CNP_Form_Fill();

        // 14. A value held beyond the range the technician may set is shown as held, whichever fill
        // showed its edit: set back to it, it goes back as held.
        Held_Values_Show();
    }
    quiet.Others_Speak();
    quiet.Edits_Speak();
    kept.Restore(c);
    ::CFG_Defaults_Highlight();
    Link_Indicators().Info_Line_Update();
    CFG_Transfer.CFG_Controls_Ready = true;
    // The oscilloscope's lambda axis follows the type of the configuration just filled in.
    Diagnostics_Config_Page().OSC_Lambda_Type_Follow();
}

void CFG_To_Controls() { Config_Editor_Implementation::Instance().CFG_To_Controls(); }

void CFG_Injection_Type_Changed()
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    TForm_Orvix &f = *Form_Orvix;
    Config_Class &c = Config_Object;
    const CFG_Injection_Kind kind = CFG_Injection_Kind_Shown();
    const bool group = kind == CFG_Injection_Kind::Group;
    const bool mono = CFG_Injection_Mono_Ticked();
    const bool sequential = kind == CFG_Injection_Kind::Sequential;
    // The configuration as the kind the controller held left it: the boxes that kind's rules untick
    // come back from it when that kind is set back.
    if (!Before_Kind)
        Before_Kind = c;
    CFG_Transfer.Gas_Buttons_Pending = true;
    c.NoSequentInject = group;
    c.MonoInject = mono;
    if (Calibration_Pages_Builder *pages = Page_Builders.CLB_Pages)
        pages->ACB_Error_Show(mono);
    if (f.Menu_Tools_ADJ)
        f.Menu_Tools_ADJ->setEnabled(!mono);
    CFG_Enable_Pair_Gas(group);
    CFG_Enable_Petrol_Filter(sequential);
    CFG_Enable_Pair_Gas(group);
    const bool not_mono = sequential || group;
    const Config_Class read = Param_Values_As_Read({82, 84, 86, 159});
    const bool kind_as_read = Params_Read({82}) && read.MonoInject == mono
                              && (mono || read.NoSequentInject == group);
    const Config_Class before = *Before_Kind;
    if (kind_as_read)
        Before_Kind.reset();
    // Mono injection set back: its rules grey and untick as after a read, after the boxes below
    // (whose handlers may enable the adaptation), and the configuration keeps what it held; the
    // greyed boxes show it.
    const bool quiet = mono && kind_as_read;
    const auto mono_rules = [not_mono] {
        CFG_Enable_DIC(not_mono);
        CheckBox_CFG_DIC_TurnOnEnable(not_mono);
        if (!not_mono)
            CFG_Rows_Untick(CFG_Enabling::Not_Mono);
        CFG_Rows_Enable(CFG_Enabling::Not_Mono, not_mono);
    };
    if (!quiet)
        mono_rules();
    // A box the rules of another kind unticked comes back ticked with the kind read (its handler runs).
    const auto tick_again = [&before](const CFG_Control_Row &row) {
        const auto *flag = std::get_if<bool Config_Class::*>(&row.Field_Member);
        auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row));
        if (flag && box && before.**flag && !box->isChecked() && (!row.Feature || row.Feature()))
            box->setChecked(true);
    };
    if (not_mono && kind_as_read) {
        // (The petrol filter and the paired gas come back where the kind read lets them: usable.)
        for (const CFG_Control_Row &row : CFG_Control_Table())
            if (row.Enabled_By == CFG_Enabling::Not_Mono
                || ((row.Enabled_By == CFG_Enabling::Petrol_Filter || row.Enabled_By == CFG_Enabling::Pair_Gas)
                    && CFG_Row_Widget(row) && CFG_Row_Widget(row)->isEnabled()))
                tick_again(row);
        if (before.Auto_Corr_MAP && !CFG_Map_Adaptation_Ticked())
            CFG_Map_Adaptation_Tick(true);
    }
    const std::vector<const CFG_Control_Row *> sequential_rows = Sequential_Rows();
    // Boxes that untick one another (Mazda and Lanos), held ticked together, come back so: the later
    // one's click unticked the other.
    const auto hold_ticked = [&c, &sequential_rows](const Config_Class &held) {
        for (const CFG_Control_Row *row : sequential_rows) {
            const auto *flag = std::get_if<bool Config_Class::*>(&row->Field_Member);
            auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(*row));
            if (flag && box && held.**flag && !box->isChecked() && (!row->Feature || row->Feature())) {
                const QSignalBlocker quiet_box(box);
                box->setChecked(true);
                c.**flag = true;
            }
        }
    };
    if (!sequential) {
        // Set back to the kind the controller held, the boxes only sequential injection allows
        // show (greyed) and hold what was read; another kind unticks them.
        // Mono injection set back keeps the group bit read beside it.
        if (kind_as_read && mono)
            c.NoSequentInject = read.NoSequentInject;
        for (const CFG_Control_Row *row : sequential_rows) {
            auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(*row));
            const auto *flag = std::get_if<bool Config_Class::*>(&row->Field_Member);
            if (box && kind_as_read && flag && (!row->Feature || row->Feature()))
                box->setChecked(read.**flag);
            else
                CFG_Untick(box);
        }
        if (kind_as_read)
            hold_ticked(read);
    } else if (kind_as_read) {
        for (const CFG_Control_Row *row : sequential_rows)
            tick_again(*row);
        hold_ticked(before);
    }
    if (quiet) {
        CFG_Transfer.CFG_Controls_Ready = false;
        mono_rules();
        CFG_Transfer.CFG_Controls_Ready = true;
        c.Save_Map = before.Save_Map;
        c.Auto_Corr_MAP = before.Auto_Corr_MAP;
        Box_Show_Held(&Config_Class::Save_Map);
        Box_Show_Held(&Config_Class::Auto_Corr_MAP);
    }
    // Set back to the kind read, the petrol filter and the paired gas that kind greys hold, shown
    // greyed, what they held before the kind changed (another kind's rules may have unticked them).
    if (kind_as_read)
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            const auto *flag = std::get_if<bool Config_Class::*>(&row.Field_Member);
            const QWidget *w = CFG_Row_Widget(row);
            if ((row.Enabled_By == CFG_Enabling::Petrol_Filter || row.Enabled_By == CFG_Enabling::Pair_Gas) && flag
                && w && !w->isEnabled()) {
                c.**flag = before.**flag;
                Box_Show_Held(row.Field_Member);
            }
        }
    CFG_Rows_Enable(CFG_Enabling::Sequential_Only, sequential);
    CFG_PI_ML_Factor_Follow();
    CFG_Param_Changed(82);
}

void CFG_Injector_Timing_Show(bool type_chosen)
{
    if (!Form_Orvix)
        return;
    Config_Class &c = Config_Object;
    CFG_Transfer.CFG_Controls_Ready = false;
    const bool big = FW_Ident.FW_Byte_Order_Flag;
    const int type = Injector_Type_Names.indexOf(c.Inject_Type);
    const bool free_type = type == Injector_Type_Count;
    if (type <= 0) {
        // A stored type that is in no list: its timings are shown as they are, greyed, and kept.
        CFG_Enable_Injector_Timing(false);
        Timing_Rows_Show(true);
    } else if (!free_type) {
        CFG_Enable_Season_Auto(true);
        // The greyed rows show 0; the timings held stay as they are.
        const Config_Class held = c;
        Timing_Rows_Show(false);
        CFG_Enable_Injector_Timing(false);
        c.Inject_Start = held.Inject_Start;
        c.Inject_Start_2 = held.Inject_Start_2;
        c.Inject_Duty = held.Inject_Duty;
        c.Inject_Period = held.Inject_Period;
        c.Inject_Accelerator = held.Inject_Accelerator;
        if (type_chosen) {
            c.Inject_Start = 0;
            c.Inject_Start_2 = 0;
            c.Inject_Duty = 0;
            c.Inject_Period = 0;
            Injector_Type_Defaults(type);
            if (big) {
                c.Inject_Duty *= 2;
                c.Inject_Period *= 8;
            }
        }
    } else {
        CFG_Enable_Injector_Timing(true);
        Timing_Rows_Show(true);
        CFG_Enable_Season_Auto(false);
    }
    Reply_Displays().CLB_Diagram_Reset();
    Injector_Timing_Bars_Update();
    CFG_Transfer.CFG_Controls_Ready = true;
}

void Config_Editor_Implementation::CFG_Cylinders_Changed()
{
    // The auto-calibration grouping is reset and read again only for a count that differs: the
    // same count keeps a grouping the technician chose (and the one read at start-up).
    if (Settings.ACB_Cylinders != Config_Object.Inject_Num) {
        Settings.ACB_Cylinders = Config_Object.Inject_Num;
        Settings_Cylinder_Groups();
        Settings_Read_ACB_Script();
    }
    // The panels are made again only for another number of rows (buttons of the rows made before
    // may still wait for their deletion; a count beyond eight shows eight rows).
    if (Form_Orvix && Form_Orvix->Panel_GEN_GI
        && Injector_Panels.Injector_Panel_Count != std::min<int>(Config_Object.Inject_Num, 8))
        Injector_Panels_Rebuild();
    Gas_Buttons_Enable(Link_Connected && !Config_Object.MonoInject);
    Gas_Cylinder_Controls_Refresh();
}

void CFG_Cylinders_Changed() { Config_Editor_Implementation::Instance().CFG_Cylinders_Changed(); }
