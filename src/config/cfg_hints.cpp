/*
 * Shows the hint of one configuration control at a time: its text goes to the help line, and its
 * label alone is made opaque among the hint labels. Both Hint_Show functions clear the old
 * highlight through CFG_Labels_Transparent before they write the text. The walks over the labels
 * share a cache of pointers, filled by name as labels come into being and tied to one main window.
 * Background colour and opacity are set by separate calls, so a new colour scheme needs only
 * CFG_Labels_Colour.
 */
#include "config/cfg_hints.h"

#include "config/cfg_group.h"
#include "config/cfg_page_controls.h"
#include "link/link_window_interface.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "core_ui/named_widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <array>

namespace {

// The labels of the configuration and car-data pages that can be marked. Labels made by other
// units of the editor are found by name when they exist.
constexpr std::array<const char *, 130> Hint_Label_Names = {
    "Label_CFG_CurrRPM", "Label_CFG_AFilterRPM", "Label_CFG_FilterRPM", "Label_CFG_DividerRPM",
    "Label_CFG_SourceRPM", "Label_CFG_SourceRPM_Data", "Label_CFG_RpmPG", "Label_CFG_TVapPG",
    "Label_CFG_PDiffPG", "Label_CFG_TimerPG", "Label_CFG_IgnDelPG", "Label_CFG_PrechTimePG",
    "Label_CFG_PrechTempPG", "Label_CFG_HotGasOnPG", "Label_CFG_EmerGasPG", "Label_CFG_EmerGasCntPG",
    "Label_CFG_EmerGasNumPG", "Label_CFG_YWfuncPG", "Label_CFG_YWfuncDelPG", "Label_CFG_YWfuncImpPG",
    "Label_CFG_SoundOnGP", "Label_CFG_PDiffLowGP", "Label_CFG_PDiffHighGP", "Label_CFG_TVapGP",
    "Label_CFG_OpenInjGP", "Label_CFG_TimerGP", "Label_CFG_SoundPetGP", "Label_CFG_GPG_RPM_IR_Petrol",
    "Label_CFG_GPG_CutOff_Petrol", "Label_CFG_GPG_RPM_PW_Petrol", "Label_CFG_GPG_RPM_PW_Gas", "Label_CFG_GPG_BO",
    "Label_CFG_GPG_BO_Valve", "Label_CFG_GPG_BO_PressH", "Label_CFG_GPG_BO_PressL", "Label_CFG_GPG_BO_Group",
    "Label_CFG_GPG_BO_Period", "Label_CFG_GPG_BO_Pulse", "Label_CFG_GPG_PI_ON", "Label_CFG_GPG_RPM",
    "Label_CFG_GPG_PI", "Label_CFG_GPG_only_Gas", "Label_CFG_GPG_only_Petrol", "Label_CFG_PI_Polarity",
    "Label_CFG_PI_Inj_Seq", "Label_CFG_PI_Inj_Group", "Label_CFG_PI_Inj_Mono", "Label_CFG_PI_PairGas",
    "Label_CFG_PI_Filter", "Label_CFG_PI_Filter_Fac", "Label_CFG_PI_RPM_GI_Close_ON",
    "Label_CFG_PI_Start_Stop_Engine_ON", "Label_CFG_PI_Valvetronic_ON", "Label_CFG_PI_Enrich_Press",
    "Label_CFG_PI_Enrich_Press_Drop", "Label_CFG_PI_Mazda", "Label_CFG_PI_Lanos", "Label_CFG_PI_ML_Fac",
    "Label_CFG_PI_Enrich_Power", "Label_CFG_PI_Enrich_Power_RPM", "Label_CFG_PI_Enrich_Power_Time",
    "Label_CFG_Map_Record", "Label_CFG_DIC_TurnOn", "Label_CFG_Map_TVapRec", "Label_CFG_Map_RPM_Range",
    "Label_CFG_Map_RPM_From", "Label_CFG_Map_RPM_To", "Label_CFG_GI_Type", "Label_CFG_GI_Number",
    "Label_CFG_GI_Range", "Label_CFG_GI_ImpStart", "Label_CFG_GI_ImpPWM", "Label_CFG_GI_ImpDC",
    "Label_CFG_GI_ImpFreq", "Label_CFG_GI_Season", "Label_CFG_GI_SC", "Label_CFG_GI_Corr",
    "Label_CFG_GI_CorrFac", "Label_CFG_GI_PCM", "Label_CFG_GI_PCM_Fac", "Label_CFG_GI_Ratio",
    "Label_CFG_GI_Block", "Label_CFG_GI_MinInj", "Label_CFG_GI_LPG", "Label_CFG_GI_CNG", "Label_CFG_GLS_Sound",
    "Label_CFG_GLS_Invert", "Label_CFG_GLS_Low", "Label_CFG_GLS_CurrVolt", "Label_CFG_GLS_CurrFon",
    "Label_CFG_GLS_SW_Mode", "Label_CFG_GLS_SW_Curr", "Label_CFG_GLS_SW_Stand", "Label_CFG_GLS_DIN",
    "Label_CFG_Map_Type", "Label_CFG_Map_PressVap", "Label_CFG_Map_PressCol", "Label_CFG_Map_PressAdj",
    "Label_CFG_Map_Fixed_Petrol_ON", "Label_CFG_LS_Connect", "Label_CFG_LS_Type", "Label_CFG_CS",
    "Label_CFG_CS_TurnOff", "Label_DIC_Adaptation_ON", "Label_DIC_Power_ON", "Label_DIC_Idle_Run_ON",
    "Label_DIC_Range", "Label_DIC_Sensitivity", "Label_DIC_Idle_Run", "Label_DIC_Vacuum",
    "Label_CFG_Fac_ND_Smaller", "Label_CFG_Fac_ND_Bigger", "Label_CFG_Fac_ND_Support",
    "Label_CFG_Fac_ND_DiffPressSupp", "Label_CFG_Fac_ND_TempGasSupp", "Label_CFG_Fac_ND_PowerSupp",
    "Label_CFG_Fac_ND_Turbo", "Label_Car_Data_Number", "Label_Car_Data_Model", "Label_Car_Data_Engine",
    "Label_Car_Data_Jets", "Label_Car_Date_Save", "Label_Car_Date_Install", "Label_Car_Owner_Name",
    "Label_Car_Owner_Phone", "Label_Car_Owner_eMail", "Label_Car_Owner_Address", "Label_Car_Data_Mils",
    "Label_Car_Date_Installer", "Label_CFG_TempVapBreakOnPG",
};

// Slot i belongs to Hint_Label_Names[i]. A QPointer turns null when its label is destroyed, so a
// slot never dangles and the label is looked up again by name at the next walk.
std::array<QPointer<QLabel>, Hint_Label_Names.size()> hint_labels;
// The window whose labels the cache holds. It turns null with that window, so a new window differs
// from it even if it is created at the same address.
QPointer<TForm_Orvix> hint_labels_form;

// The hint labels that exist now; a label made later is found at the next call.
template <typename F>
void For_Each_Hint_Label(F f)
{
    // Without a main window the cache stays as it is; the window comparison below sorts it out
    // once there is one again.
    if (!Form_Orvix)
        return;
    // Labels found in another window must not be reused, so the whole cache is emptied before the
    // new window is remembered.
    if (hint_labels_form != Form_Orvix) {
        hint_labels = {};
        hint_labels_form = Form_Orvix;
    }
    for (std::size_t i = 0; i < Hint_Label_Names.size(); ++i) {
        // Only empty slots are searched for. A name that is not found leaves its slot null, is
        // passed over in this walk and is searched for again in the next one.
        if (!hint_labels[i])
            hint_labels[i] = Named_Widget<QLabel>(Form_Orvix, Hint_Label_Names[i]);
        if (hint_labels[i])
            f(hint_labels[i].data());
    }
}

void Help_Lines_Show(const QString &text)
{
    // The window is tested first, so the pages are not asked for when there is no window to hold
    // them.
    if (Form_Orvix && CFG_Pages()->Label_CFG_Hint)
        CFG_Pages()->Label_CFG_Hint->setText(text);
    CFG_Group_Help_Show(text); // the pop-up's help line while it is open
}

} // namespace

const std::vector<const char *> &CFG_Hint_Label_Names()
{
    // Built at the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const std::vector<const char *> names(Hint_Label_Names.begin(), Hint_Label_Names.end());
    return names;
}

void Hint_Show_Label(QLabel *label)
{
    // The clearing comes before the null test: a null label takes the highlight away but leaves
    // the help line's text as it was.
    CFG_Labels_Transparent();
    if (!label)
        return;
    // This has to follow the clearing, which would make this label transparent too if it ran
    // later.
    Color_Transparent_Set(label, false);
    // A control lent to the pop-up keeps its hint in the pop-up's record while its own is off.
    Help_Lines_Show(CFG_Group_Control_Hint(label));
}

void Hint_Show_Text(const QString &text)
{
    // Controls that wait show their help line when they are built.
    if (!CFG_Pages_Built())
        return;
    CFG_Labels_Transparent();
    Help_Lines_Show(text);
}

void CFG_Labels_Transparent()
{
    For_Each_Hint_Label([](QLabel *label) { Color_Transparent_Set(label, true); });
}

void CFG_Labels_Colour()
{
    // The scheme is asked once and the value is captured by copy, so the labels of one walk get
    // the same colour.
    const TColor colour = Color_Get(Color_MSG_Selected_CFG);
    For_Each_Hint_Label([colour](QLabel *label) { Color_Back_Set(label, colour); });
}
