#pragma once

// The configuration editor's state that the link, the main window and the editor read: the page
// shown and the pages enabled, the consumption readout, the RPM switching table. One instance,
// Config_Editor_Data.

#include <QString>

#include <array>
#include <cstdint>

// RPM / petrol-inject switching table (car-file keys GPG_PET_RPM_RPM_n, GPG_PET_RPM_Cyc_n), [1..8].
struct GPG_PET_RPM_Table_Class
{
    std::array<std::int32_t, 9> RPM{};
    std::array<std::int32_t, 9> Cyc{};
};

// The configuration editor's state.
struct Config_Editor_State
{
    std::int16_t CFG_Page_Current = 0; // configuration page shown (1..10), 0 none
    // [1..10], all set
    std::array<bool, 11> CFG_Page_Enabled = {false, true, true, true, true, true, true, true, true, true, true};
    QString F1_Map_Suffix;           // "Map10" or empty
    std::int32_t CNP_Per_Hour = 0;     // consumption per hour, tenths
    std::int32_t CNP_Per_Distance = 0; // consumption per distance, tenths
    std::array<std::uint8_t, 3> Inject_Widget_Markers{};
    GPG_PET_RPM_Table_Class GPG_PET_RPM_Table;
    // Paging lock: while set, CFG_Page_Show does nothing. Set by the petrol-to-gas temperature and
    // pressure edits; cleared by every navigation with the mouse or the page buttons.
    bool CFG_Page_Lock = false;
};

extern Config_Editor_State Config_Editor_Data;
