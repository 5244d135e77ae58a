#pragma once
// The rules by which the program sends a parameter on purpose otherwise than the controller gave it,
// where the checks of several suites meet them. Each rule once, with the reason.
#include "link/codec.h"
#include "link/ident.h"

#include <QtGlobal>

#include <algorithm>
#include <string>

#include <utility>
#include <vector>

namespace send_rules {

// Below level 72 the threshold of a virtual RPM source is fixed, and the screen shows it: the
// manifold pressure of the 10-bit reading 205 (the variant firmware: the battery voltage of the
// reading 660 doubled). Parameter 128 then goes out as that threshold's bytes, whatever the
// controller held. `virtual_source` is the source kind read (bit 1 of 159's first byte).
inline bool RPM_Threshold_Fixed(int id, bool virtual_source)
{
    return id == 128 && !FW_Level_72() && (virtual_source || FW_Ident.FW_Variant_Flag);
}
// That threshold, as the configuration holds it (the pressure through the one-bar reading in force).
// 128 carries it below level 72 in the sensitivity's form, whose last reading is 03 FF's: a pressure
// beyond that (a one-bar reading so small that 205 reads as more, 00 01 giving 118169) is that last
// reading, shown, sent and filed as the controller reads it.
inline qint32 RPM_Threshold_Fixed_Value()
{
    if (FW_Ident.FW_Variant_Flag)
        return DATA_Raw10_Double(660);
    return std::min(DATA_MAP_From_Raw(205), DATA_Sens_From_Bytes(0x03, 0xFF));
}

// Edits kept apart on a change: the first stays below the second (the gas-to-petrol differential
// pressure and vaporiser temperature below the petrol-to-gas ones, the petrol idle RPM below the
// petrol-to-gas RPM, the blow-off's low pressure below its high one). Where the pair read lies the wrong way round, a value set on either moves the
// other to its side, and the screen shows it: the pair then goes out other than read.
// (The pairs kept in order by the control table, the map recording's RPM range and the petrol-by-RPM
// switch points, follow the same rule on the values shown, a value held beyond an edit's range among
// them: the other then goes at most to the end of the range the technician may set on it.)
inline constexpr std::pair<const char *, const char *> Kept_Apart[] = {
    {"EditFloat_CFG_PDiffLowGP", "EditFloat_CFG_PDiffPG"},
    {"EditFloat_CFG_TVapGP", "EditFloat_CFG_TVapPG"},
    {"EditFloat_CFG_GPG_RPM_IR_Petrol", "EditFloat_CFG_RpmPG"},
    {"EditFloat_CFG_GPG_BO_PressL", "EditFloat_CFG_GPG_BO_PressH"},
};

// Changes that set other controls by a rule of the pages, the screen showing what they set, which
// setting the change back does not undo: after a sequence of changes each set back, those controls
// (and their parameters' bytes) stay as the rule set them. Each rule once: the controls whose change
// applies it, the controls it sets, and why. (The edits kept apart above are such rules too.)
struct Set_Rule
{
    const char *reason;
    std::vector<const char *> by;     // a change of one of these applies it
    std::vector<const char *> sets;   // the controls it sets
    // It sets them also where the level lacks their feature (the page showing them greyed); else
    // only where the level has it and the page shows it.
    bool also_where_lacking = false;
};

inline const std::vector<Set_Rule> &Set_Rules()
{
    static const std::vector<Set_Rule> rules = {
        {"the Mazda and Lanos injection boxes exclude each other: ticking one unticks the other (their factor "
         "is usable while either is ticked)",
         {"CheckBox_CFG_PI_Mazda_On", "CheckBox_CFG_PI_Lanos_On"},
         {"CheckBox_CFG_PI_Mazda_On", "CheckBox_CFG_PI_Lanos_On", "EditFloat_CFG_PI_ML_Fac"}},
        {"petrol by RPM and the cyclic petrol injection exclude each other: ticking one unticks the other (the "
         "petrol-by-RPM points are usable while its box is ticked)",
         {"CheckBox_CFG_GPG_RPM_PW_On", "CheckBox_CFG_GPG_PI"},
         {"CheckBox_CFG_GPG_RPM_PW_On", "CheckBox_CFG_GPG_PI", "EditFloat_CFG_GPG_RPM_PW_Petrol",
          "EditFloat_CFG_GPG_RPM_PW_Gas"}},
        {"ticking the idle RPM box keeps the petrol idle RPM below the petrol-to-gas RPM: where it is not, "
         "the petrol-to-gas RPM becomes the idle RPM and a step",
         {"CheckBox_CFG_GPG_RPM_IR_On"}, {"EditFloat_CFG_RpmPG", "EditFloat_CFG_GPG_RPM_IR_Petrol"}},
        {"the enrichments by RPM and by pressure drop exclude each other: ticking one unticks the other and "
         "writes its own edit's value into the word they share (each one's settings usable while it is ticked)",
         {"CheckBox_CFG_PI_Enrich_Power_On", "CheckBox_CFG_PI_Enrich_Press_On"},
         {"CheckBox_CFG_PI_Enrich_Power_On", "CheckBox_CFG_PI_Enrich_Press_On", "EditFloat_CFG_PI_Enrich_Power_RPM",
          "EditFloat_CFG_PI_Enrich_Power_Time", "EditFloat_CFG_PI_Enrich_Press_Drop"}},
        {"the vaporiser-temperature break needs the sensors: ticking it ticks the sensors' check and unticks "
         "the sensors-off box; ticking the sensors-off box unticks the break",
         {"CheckBox_CFG_TempVapBreakOnPG", "CheckBox_CFG_CS_TurnOff_On"},
         {"CheckBox_CFG_TempVapBreakOnPG", "RadioButton_CFG_CS_On", "CheckBox_CFG_CS_TurnOff_On"}},
        {"the adaptation needs the map recording: ticking the adaptation ticks the recording, unticking the "
         "recording unticks the adaptation",
         {"CheckBox_CFG_DIC_TurnOn", "CheckBox_CFG_Map_Record_On"},
         {"CheckBox_CFG_DIC_TurnOn", "CheckBox_CFG_Map_Record_On"}},
        {"the Valvetronic box picks the auto-calibration's type (which sets the differential-pressure and "
         "turbo factors), the RPM source and, ticked, unticks the adaptation",
         {"CheckBox_CFG_PI_Valvetronic_ON"},
         {"CheckBox_CFG_DIC_TurnOn", "ComboBox_CFG_SourceRPM", "EditFloat_CFG_SourceRPM"}},
        {"an injector type of the list takes the timings of its own and allows the season switch; the free "
         "type unticks the season switch, and on the variant firmware, which has no season switching, any type "
         "picked does",
         {"ComboBox_CFG_GI_Type"}, {"CheckBox_CFG_GI_Season_On", "EditFloat_CFG_GI_Season"}, true},
        {"the blow-off's high pressure stays above its low one: either set onto the other moves the other a "
         "step away",
         {"EditFloat_CFG_GPG_BO_PressH", "EditFloat_CFG_GPG_BO_PressL"},
         {"EditFloat_CFG_GPG_BO_PressH", "EditFloat_CFG_GPG_BO_PressL"}},
        {"the blow-off period steps by the cylinder count (by one with the full group) from a minimum the "
         "pulse and the count give: a period set or followed while these differ from those read lies on "
         "their grid",
         {"CheckBox_CFG_GPG_BO_Group_On", "CheckBox_CFG_GPG_BO_Valve_On", "EditFloat_CFG_GPG_BO_Pulse",
          "EditFloat_CFG_GI_Number"},
         {"EditFloat_CFG_GPG_BO_Period"}},
    };
    return rules;
}

} // namespace send_rules
