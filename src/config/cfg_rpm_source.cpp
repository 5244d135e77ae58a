/*
 * Runs the RPM signal source group of the configuration page. A choice in the source box sets
 * flags and a threshold in Config_Object; RPM_Source_Ranges_Apply then derives the kind from those
 * flags and gives the threshold edit its limits, step and caption. Which kinds are listed depends
 * on the identified firmware, so the list has to be built after identification to fit it. Handlers
 * store into Config_Object before they report a parameter number, while the fill and show routines
 * go the other way, from field to control. RPM_Source_Connect joins the controls' signals to the
 * handlers.
 */
#include "config/cfg_rpm_source.h"
#include "config/cfg_control_ops.h"
#include "config/config_implementation_class.h"
#include "config/cfg_control_table.h"

#include "config/cfg_dependencies.h"
#include "config/cfg_handlers.h"
#include "config/cfg_highlight.h"
#include "config/cfg_hints.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"
#include "config/cfg_store.h"

#include "core/counted_arrays.h"
#include "core/lng.h"
#include "core_ui/general_ui.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"

#include "core_ui/named_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The caption is also the key by which entries of the source box are found, so the three names
// must differ within a language.
QString Kind_Name(int kind)
{
    return LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Name_%1").arg(kind));
}

QString Kind_Data(int kind)
{
    return LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Data_%1").arg(kind));
}

void Edit_Range(TSpinEditFloat *edit, int lo, int hi, int step)
{
    // Only the limits and the step change here; RPM_Source_Ranges_Apply sets the position
    // afterwards.
    if (!edit)
        return;
    edit->MinValue = lo;
    edit->MaxValue = hi;
    edit->Increment = step;
}

bool Ready()
{
    return CFG_Transfer.CFG_Controls_Ready;
}

bool Enabled(const QWidget *w)
{
    // A missing widget counts as disabled, so without its caption the auto filter is treated as
    // greyed.
    return w && w->isEnabled();
}

// The pages when they are built and the main window is there.
CFG_Page_Controls *Pages()
{
    return Form_Orvix ? CFG_Pages() : nullptr;
}

} // namespace

QList<int> RPM_Source_Kinds()
{
    // The physical signal, kind 1, is listed only with FW_Byte_Order_Flag set and FW_Variant_Flag
    // clear. The order matters, because indexes are positions in this list: kind 2 has index 1 in
    // {3, 2} but index 0 in {2}.
    if (!FW_Ident.FW_Byte_Order_Flag || FW_Ident.FW_Variant_Flag) {
        if (FW_Level_72())
            return {3, 2};
        return FW_Ident.FW_Variant_Flag ? QList<int>{3} : QList<int>{2};
    }
    if (FW_Level_72())
        return {1, 2, 3};
    return {1, 2};
}

int RPM_Source_Index_From_Config()
{
    // The source the configuration names, as RPM_Source_Ranges_Apply picks it.
    const Config_Class &c = Config_Object;
    // Below level 72 RPM_Source_Ranges_Apply forces some flags in Config_Object. Here the same
    // result is worked out in locals, so asking for the index changes nothing. Variant firmware
    // below 72 with RPM_Virtual off gives variant_low, hence volt and kind 3; its list is {3}, so
    // the index is 0.
    const bool variant_low = !FW_Level_72() && FW_Ident.FW_Variant_Flag;
    const bool virtual_low = !FW_Level_72() && !FW_Ident.FW_Variant_Flag && c.RPM_Virtual;
    const bool virtual_source = c.RPM_Virtual || variant_low;
    const bool volt = variant_low || (!virtual_low && c.RPM_Engine_OFF_VOLT);
    const bool vac = virtual_low || (!variant_low && c.RPM_Engine_OFF_VAC);
    int kind = 1;
    // Voltage is tested before pressure, so kind 3 wins when both flags are set, and a virtual
    // source with neither flag falls back to kind 1. RPM_Source_Ranges_Apply tests in the same
    // order, and the two must stay alike.
    if (virtual_source && volt)
        kind = 3;
    else if (virtual_source && vac)
        kind = 2;
    // Its place in the firmware's list; a source the list lacks is put first.
    const int index = std::max<int>(0, int(RPM_Source_Kinds().indexOf(kind)));
    return index <= 2 ? index : -1;
}

void RPM_Source_List_Build()
{
    // Controls that wait get their list when they are built.
    CFG_Page_Controls *pages = CFG_Pages_Built();
    if (!pages || !pages->ComboBox_CFG_SourceRPM)
        return;
    QComboBox *box = pages->ComboBox_CFG_SourceRPM;
    const QSignalBlocker quiet(box);
    // The selection is kept by its text, since the index of a kind differs between firmware lists.
    // A caption missing from the new list leaves nothing selected.
    const QString shown = box->currentText();
    box->clear();
    // The kind number travels as item data; RPM_Source_Changed reads it back from there.
    for (int kind : RPM_Source_Kinds())
        box->addItem(Kind_Name(kind), kind);
    box->setCurrentIndex(box->findText(shown));
}

void RPM_Source_Ranges_Apply()
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Class &c = Config_Object;
    // This writes to the configuration, not just the controls: below level 72 every run puts a
    // virtual source's threshold back to its fixed value. It comes before the kind is chosen,
    // because the choice reads these flags.
    if (!FW_Level_72()) {
        if (FW_Ident.FW_Variant_Flag) {
            c.RPM_Sensitiv = DATA_Raw10_Double(660);
            c.RPM_Engine_OFF_VOLT = true;
            c.RPM_Engine_OFF_VAC = false;
        } else if (c.RPM_Virtual) {
            c.RPM_Sensitiv = RPM_Threshold_By_Pressure();
            c.RPM_Engine_OFF_VAC = true;
            c.RPM_Engine_OFF_VOLT = false;
        }
    }
    // Below level 72 this greys the threshold edit, which suits the fixed value set above. The
    // physical source enables it again further down.
    CFG_Enable_RPM_Source(FW_Level_72());
    // The variant firmware below level 72 has only the voltage source.
    const bool virtual_source = c.RPM_Virtual || (!FW_Level_72() && FW_Ident.FW_Variant_Flag);
    // The starting values are those of the physical signal; the two virtual branches replace them.
    // SPF_Show_Held needs lo and hi later, so they must match what Edit_Range was given.
    int kind = 1, lo = 5, hi = 2000;
    if (virtual_source && c.RPM_Engine_OFF_VOLT) {
        kind = 3;
        lo = 10;
        hi = 2046;
        Edit_Range(f.EditFloat_CFG_SourceRPM, lo, hi, 5);
    } else if (virtual_source && c.RPM_Engine_OFF_VAC) {
        kind = 2;
        lo = 2;
        hi = 200;
        Edit_Range(f.EditFloat_CFG_SourceRPM, lo, hi, 1);
    } else {
        // The step grows with the value: a threshold of 5 moves by 1, 250 by 10 and 300 by 50.
        // RPM_Sensitivity_Changed uses the same limits, so change both together.
        const int step = c.RPM_Sensitiv < 10 ? 1 : c.RPM_Sensitiv < 300 ? 10 : 50;
        Edit_Range(f.EditFloat_CFG_SourceRPM, lo, hi, step);
        CFG_Enable_RPM_Source(true);
    }
    if (QComboBox *box = f.ComboBox_CFG_SourceRPM) {
        const QSignalBlocker quiet(box);
        // A source the firmware's list does not offer (the small family's physical signal) still
        // shows its caption, as an entry of the list rather than a blank box.
        if (box->findText(Kind_Name(kind)) < 0)
            box->insertItem(0, Kind_Name(kind), kind);
        box->setCurrentIndex(box->findText(Kind_Name(kind)));
    }
    if (f.Label_CFG_SourceRPM_Data)
        f.Label_CFG_SourceRPM_Data->setText(Kind_Data(kind));
    if (TSpinEditFloat *edit = f.EditFloat_CFG_SourceRPM) {
        // The threshold held, also one read beyond the kind's range.
        const QSignalBlocker quiet(edit);
        edit->Set_Position(edit->SPF_Clamp(c.RPM_Sensitiv));
        edit->SPF_Show_Held(lo, hi, c.RPM_Sensitiv);
    }
    CFG_Enable_Diagnostics_RPM(kind == 1);
    // The sensitivity sweep needs the physical signal.
    if (kind != 1)
        RPM_Form_Close();
}

void RPM_Source_Changed()
{
    if (!Form_Orvix || !CFG_Pages()->ComboBox_CFG_SourceRPM)
        return;
    QComboBox *box = CFG_Pages()->ComboBox_CFG_SourceRPM;
    const int i = box->findText(box->currentText(), Qt::MatchExactly);
    if (i < 0)
        return;
    const int kind = box->itemData(i).toInt();
    // An entry without item data converts to 0 and is dropped here, before any field is touched.
    if (kind < 1 || kind > 3)
        return;
    Config_Class &c = Config_Object;
    // All three flags are written each time. A voltage flag left over from the previous choice
    // would otherwise win over pressure in RPM_Source_Ranges_Apply.
    c.RPM_Virtual = kind >= 2;
    c.RPM_Engine_OFF_VAC = kind == 2;
    c.RPM_Engine_OFF_VOLT = kind == 3;
    // The old threshold is not carried over, as the kinds have different ranges: 1320 by voltage
    // would lie far above the pressure limit of 200.
    c.RPM_Sensitiv = kind == 1 ? 250 : kind == 2 ? RPM_Threshold_By_Pressure() : DATA_Raw10_Double(660);
    // Must come last, since it reads the flags and the threshold just written.
    RPM_Source_Ranges_Apply();
}

void RPM_Sensitivity_Changed()
{
    if (!Form_Orvix || !CFG_Pages()->EditFloat_CFG_SourceRPM)
        return;
    TSpinEditFloat *edit = CFG_Pages()->EditFloat_CFG_SourceRPM;
    Config_Object.RPM_Sensitiv = edit->Position();
    // A virtual source keeps the fixed step from RPM_Source_Ranges_Apply, 5 or 1. It also needs no
    // mirroring, because that routine closes the tools window for it.
    if (Config_Object.RPM_Virtual)
        return;
    const int level = Config_Object.RPM_Sensitiv;
    edit->Increment = level < 10 ? 1 : level < 300 ? 10 : 50;
    RPM_Form_Mirror();
}

int RPM_Source_Index_Shown()
{
    CFG_Page_Controls *pages = CFG_Pages_Built();
    if (!pages || !pages->ComboBox_CFG_SourceRPM)
        return -1;
    const int index = pages->ComboBox_CFG_SourceRPM->currentIndex();
    return index >= 0 && index <= 2 ? index : -1;
}

void RPM_Source_Valvetronic_Pick(bool on)
{
    CFG_Page_Controls *pages = Pages();
    QComboBox *source = pages ? pages->ComboBox_CFG_SourceRPM : nullptr;
    if (!source)
        return;
    const QString physical = Kind_Name(1);
    // With FW_Byte_Order_Flag set, a physical signal already shown is left alone.
    if (FW_Ident.FW_Byte_Order_Flag && source->currentText() == physical)
        return;
    const int i = source->findText(Kind_Name(on ? 3 : 2));
    // Setting the index in code does not emit textActivated, so the source flags in Config_Object
    // keep their old values until the caller runs the handler.
    if (i >= 0)
        source->setCurrentIndex(i);
}

void CFG_Enable_RPM_Source(bool a)
{
    if (CFG_Page_Controls *pages = Pages())
        CFG_Enable_List({pages->Label_CFG_SourceRPM_Data, pages->EditFloat_CFG_SourceRPM}, a);
}

void RPM_Page_Filter_Show()
{
    CFG_Page_Controls *pages = Pages();
    if (TSpinEditFloat *page = pages ? pages->EditFloat_CFG_FilterRPM : nullptr) {
        const QSignalBlocker quiet(page);
        page->Set_Position(Config_Object.RPM_Filter);
    }
}

void RPM_Page_Auto_Filter_Show()
{
    CFG_Page_Controls *pages = Pages();
    if (QCheckBox *box = pages ? pages->CheckBox_CFG_AFilterRPM : nullptr) {
        // The toggled signal also fires for changes made in code. Unblocked, it would run
        // CheckBox_CFG_AFilterRPMClick, which can report parameter 92 though the user changed
        // nothing on the page.
        const QSignalBlocker quiet(box);
        box->setChecked(Config_Object.RPM_AutoFilter);
    }
}

// ---- The divider box ------------------------------------------------------------------------------

void ComboBox_CFG_DividerRPMBuild(TColor without_default)
{
    CFG_Page_Controls *pages = CFG_Pages_Built();
    QComboBox *box = pages ? pages->ComboBox_CFG_DividerRPM : nullptr;
    if (!box)
        return;
    QStringList prescaler;
    for (int k = 1; k <= 10; ++k)
        prescaler << QStringLiteral("1:%1").arg(k);
    // Cleared first, so a second build does not double the ten entries. The box then shows 1:1
    // until a fill selects the configuration's divider.
    box->clear();
    box->addItems(prescaler);
    box->setCurrentIndex(0);
    CFG_Box_Background_Set(box, without_default);
}

void ComboBox_CFG_DividerRPMFill()
{
    if (CFG_Page_Controls *pages = Pages())
        CFG_Combo_Select(pages->ComboBox_CFG_DividerRPM, Config_Object.RPM_Source);
}

QString Config_Editor_Implementation::RPM_Divider_Shown()
{
    CFG_Page_Controls *pages = CFG_Pages_Built();
    return pages && pages->ComboBox_CFG_DividerRPM ? pages->ComboBox_CFG_DividerRPM->currentText() : QString();
}

bool RPM_Divider_Take(QComboBox *box)
{
    if (!box)
        return false;
    const QString text = box->currentText();
    // Only an index above 0 counts as a divider. A refused text leaves RPM_Source untouched, and
    // the box goes back to it below.
    if (Array_Index_Of(text, RPM_Divider_Names) > 0) {
        Config_Object.RPM_Source = text;
        return true;
    }
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findText(Config_Object.RPM_Source));
    return false;
}

void RPM_Divider_Store()
{
    CFG_Page_Controls *pages = Pages();
    // A null box is allowed here. The result can be dropped, because a refused text has already
    // been replaced in the box.
    RPM_Divider_Take(pages ? pages->ComboBox_CFG_DividerRPM : nullptr);
}

void RPM_Divider_Show()
{
    CFG_Page_Controls *pages = Pages();
    if (QComboBox *box = pages ? pages->ComboBox_CFG_DividerRPM : nullptr) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(box->findText(Config_Object.RPM_Source));
    }
}

// An entry chosen elsewhere: the box takes it when it lists it (it stays as it is otherwise); without
// the box RPM_Source takes it.
void Config_Editor_Implementation::RPM_Divider_Select(const QString &entry)
{
    CFG_Page_Controls *pages = CFG_Pages_Built();
    QComboBox *box = pages ? pages->ComboBox_CFG_DividerRPM : nullptr;
    if (!box) {
        Config_Object.RPM_Source = entry;
        return;
    }
    Combo_Entry_Pick(box, entry);
}

// ---- Handlers ---------------------------------------------------------------------------------------

void ComboBox_CFG_SourceRPMChange()
{
    if (!Ready())
        return;
    // The fields are changed before 128 is reported, so the report finds the new source in place.
    // The hint comes last, as it is built from the caption now shown.
    RPM_Source_Changed();
    CFG_Param_Changed(128);
    CFG_Page_Controls &f = *CFG_Pages();
    CFG_Hint_Mark_Text(CFG_Source_RPM_Hint(), f.Label_CFG_SourceRPM, f.Label_CFG_SourceRPM_Data);
}

void EditFloat_CFG_SourceRPMChange()
{
    // The threshold as it goes out: one held beyond the range stays as held until it is changed, a
    // change lands within the range, and the edit shows what the controller will read.
    if (TSpinEditFloat *edit = CFG_Pages()->EditFloat_CFG_SourceRPM)
        CFG_Control_Values::V_Sent(edit, Config_Object.RPM_Sensitiv, 128, &Config_Class::RPM_Sensitiv);
    // Reads the edit after V_Sent has settled it, so the stored threshold, the step and the open
    // tools window follow the settled value.
    RPM_Sensitivity_Changed();
    CFG_Param_Changed(128);
}

void CheckBox_CFG_AFilterRPMClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.RPM_AutoFilter = f.CheckBox_CFG_AFilterRPM && f.CheckBox_CFG_AFilterRPM->isChecked();
    // The caption's enabled state stands for the auto filter being usable. When
    // CheckBox_CFG_AFilterRPMFill unticks a greyed box, this handler still stores false but does
    // not report 92.
    if (Enabled(f.Label_CFG_AFilterRPM)) {
        CFG_Enable_List({f.Label_CFG_FilterRPM, f.EditFloat_CFG_FilterRPM}, !Config_Object.RPM_AutoFilter);
        if (RPM_Form_Open())
            if (auto *mirror = Top_Window_Control<QCheckBox>("CheckBox_RPM_AutoFilter"))
                mirror->setChecked(Config_Object.RPM_AutoFilter);
        if (Ready())
            CFG_Param_Changed(92);
    }
    // Outside the test above, so the highlighting is refreshed for a greyed auto filter too.
    if (Ready())
        CFG_Defaults_Highlight();
}

void EditFloat_CFG_FilterRPMChange()
{
    // Stored first, because the tools window is given the field and not the edit's own position.
    CFG_RPM_Filter_Store();
    if (RPM_Form_Open())
        if (auto *mirror = Top_Window_Control<TSpinEditFloat>("UpDown_RPM_Filter"))
            mirror->Set_Position(Config_Object.RPM_Filter);
    Hint_Show_Label(CFG_Pages()->Label_CFG_FilterRPM);
}

void ComboBox_CFG_DividerRPMChange()
{
    if (!Ready())
        return;
    // RPM_Source must hold the chosen text, say 1:4, before the calibration window and parameter
    // group 69 are told of the change.
    Config_Object.RPM_Source = CFG_Pages()->ComboBox_CFG_DividerRPM->currentText();
    Calibration_Main_Window().RPM_Divider_Changed();
    CFG_Param_Changed_Group(69);
}

void CheckBox_CFG_AFilterRPMFill()
{
    CFG_Page_Controls *pages = Pages();
    if (!pages)
        return;
    CFG_Page_Controls &f = *pages;
    Config_Class &c = Config_Object;
    if (!Enabled(f.Label_CFG_AFilterRPM)) {
        // The field is cleared before the box, so it is false even when there is no box or the box
        // was already unticked and emits nothing.
        c.RPM_AutoFilter = false;
        if (f.CheckBox_CFG_AFilterRPM)
            f.CheckBox_CFG_AFilterRPM->setChecked(false);
    } else {
        // Done here and not left to the click handler, which does not run when the box already has
        // the right state.
        CFG_Enable_List({f.Label_CFG_FilterRPM, f.EditFloat_CFG_FilterRPM}, !c.RPM_AutoFilter);
    }
    if (f.CheckBox_CFG_AFilterRPM)
        f.CheckBox_CFG_AFilterRPM->setChecked(c.RPM_AutoFilter);
}

void ComboBox_CFG_DividerRPMFollow(bool on)
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (QComboBox *box = pages ? pages->ComboBox_CFG_DividerRPM : nullptr)
        box->setEnabled(on);
}

void RPM_Source_Follow(bool on)
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages)
        return;
    // The casts give the list one element type; pointers to two different widget classes would not
    // deduce one.
    for (QWidget *w : {static_cast<QWidget *>(pages->EditFloat_CFG_SourceRPM), static_cast<QWidget *>(pages->ComboBox_CFG_SourceRPM)})
        if (w)
            w->setEnabled(on);
}

void CheckBox_CFG_AFilterRPMFollow(bool on)
{
    // Greyed with parameter 92 while the filter is usable: the filter greyed only while a parameter
    // is sent (its own row comes back after this one) counts as usable.
    CFG_Page_Controls *pages = CFG_Pages();
    if (pages && CFG_Usable_Apart_From_Sending(pages->EditFloat_CFG_FilterRPM))
        for (QWidget *w : {static_cast<QWidget *>(pages->CheckBox_CFG_AFilterRPM), static_cast<QWidget *>(pages->Label_CFG_AFilterRPM)})
            if (w)
                w->setEnabled(on);
}

void EditFloat_CFG_FilterRPMFollow(bool on)
{
    CFG_Page_Controls *pages = CFG_Pages();
    TSpinEditFloat *edit = pages ? pages->EditFloat_CFG_FilterRPM : nullptr;
    if (!edit)
        return;
    // The automatic filter greys it whatever is asked; else it is greyed while a parameter is sent
    // and comes back after, and one the automatic filter greyed stays greyed.
    if (Config_Object.RPM_AutoFilter) {
        // The edit's sending state is dropped, so that the end of a transfer does not bring it
        // back while the automatic filter is on.
        CFG_Sending_Grey_Forget(edit);
        edit->setEnabled(false);
    } else {
        CFG_Self_Guarded_Follow(edit, on);
    }
}

void RPM_Source_Connect(void (*on_over)(QWidget *, std::function<void()>))
{
    // Call this once for a set of controls: a second call would connect the handlers again, and
    // each change would then run them twice.
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages)
        return;
    CFG_Page_Controls &f = *pages;
    // textActivated fires only for a choice by the user, so fills that set the index do not come
    // back as changes. The check box below uses toggled, which code also triggers.
    if (QComboBox *source = f.ComboBox_CFG_SourceRPM)
        QObject::connect(source, &QComboBox::textActivated, source, [] { ComboBox_CFG_SourceRPMChange(); });
    if (TSpinEditFloat *sensitivity = f.EditFloat_CFG_SourceRPM)
        QObject::connect(sensitivity, &TSpinEditFloat::OnChange, sensitivity, [] { EditFloat_CFG_SourceRPMChange(); });
    if (QCheckBox *auto_filter = f.CheckBox_CFG_AFilterRPM)
        QObject::connect(auto_filter, &QCheckBox::toggled, auto_filter, [] { CheckBox_CFG_AFilterRPMClick(); });
    if (TSpinEditFloat *filter = f.EditFloat_CFG_FilterRPM)
        QObject::connect(filter, &TSpinEditFloat::OnChange, filter, [] { EditFloat_CFG_FilterRPMChange(); });
    if (QComboBox *divider = f.ComboBox_CFG_DividerRPM) {
        QObject::connect(divider, &QComboBox::textActivated, divider, [] { ComboBox_CFG_DividerRPMChange(); });
        // The label is the receiver as well as the captured pointer, so the connection ends when
        // the label is destroyed.
        if (QLabel *label = f.Label_CFG_DividerRPM)
            QObject::connect(divider, QOverload<int>::of(&QComboBox::highlighted), label,
                             [label](int) { Hint_Show_Label(label); });
    }
    // Without on_over only the pointer hints are left out; the handlers are already connected.
    if (!on_over)
        return;
    // The callback refers to the page controls object, which must therefore outlive these widgets'
    // use of it. The hint is built at each call, so it follows the source shown at that moment.
    for (QWidget *w : {static_cast<QWidget *>(f.Label_CFG_SourceRPM), static_cast<QWidget *>(f.Label_CFG_SourceRPM_Data),
                       static_cast<QWidget *>(f.EditFloat_CFG_SourceRPM)})
        if (w)
            on_over(w, [&f] { CFG_Hint_Mark_Text(CFG_Source_RPM_Hint(), f.Label_CFG_SourceRPM, f.Label_CFG_SourceRPM_Data); });
}

QString CFG_Source_RPM_Hint()
{
    CFG_Page_Controls *pages = Pages();
    if (!pages || !pages->ComboBox_CFG_SourceRPM)
        return {};
    const QString name = pages->ComboBox_CFG_SourceRPM->currentText();
    // Stays 0 when the shown text matches none of the three names, so an empty box asks for
    // CFG_RPM_Engine_Off_Hint_0. Names are compared in the current language; a caption left from
    // another one also ends at 0.
    int i = 0;
    for (int k = 1; k <= 3; ++k)
        if (name == LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Name_%1").arg(k)))
            i = k;
    return name + QStringLiteral(". ") + LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Hint_%1").arg(i));
}

void RPM_Source_Hints_Register()
{
    // Controls and texts are given by name, so no control has to exist yet. The divider's label
    // and box share one hint key and so show the same text.
    LNG_CFG_Captions_Add({{QStringLiteral("Button_CFG_DiagnosticsRPM"), QStringLiteral("Error_Setting")}});
    LNG_CFG_Hints_Add({{QStringLiteral("Label_CFG_DividerRPM"), QStringLiteral("RPM_Prescaler_Hint")},
                       {QStringLiteral("ComboBox_CFG_DividerRPM"), QStringLiteral("RPM_Prescaler_Hint")},
                       {QStringLiteral("Button_CFG_DiagnosticsRPM"), QStringLiteral("RPM_set_Hint")}});
}
