#pragma once

// The numeric correction factors of configuration page 9: the dead band of the spin steps, the
// limits that keep each factor encodable for its support, the clear and default sets and the change
// routines of the page's controls. The factor bytes themselves are made by the encoders of
// core/factor_codec.h, the one implementation the link's parameter encoders call as well.

#include <cstdint>

// A factor's control range and position.
struct FAC_Range
{
    std::int32_t Min = -95, Max = 95;
};

// The ranges the limit routines last set (also without the page's controls).
struct FAC_Numeric_State_Record
{
    FAC_Range DiffPress_S, DiffPress_B, TempGas_S, TempGas_B;
    FAC_Range Power{0, 95};
    FAC_Range Turbo;
    bool Spin_Step = false; // the change being handled comes from a spin button
};
extern FAC_Numeric_State_Record FAC_Numeric_State;

// ---- Pure rules --------------------------------------------------------------------------------
// New position n against the stored value v, band lo..hi: the spin steps jump over +-1..+-4.
std::int32_t FAC_Dead_Band_Step(std::int32_t n, std::int32_t v, std::int32_t lo, std::int32_t hi);
// Pressure factor F for the percent (newer) or support-scaled (older) encoding; raw_support is the
// support's raw manifold-pressure value. The range is changed only where the rule sets it.
void FAC_Pressure_Limits_Of(std::int32_t &f, FAC_Range &range, bool percent_encoding, std::int32_t raw_support,
                            std::int32_t support, std::int32_t pressure_1_bar);
void FAC_Temperature_Limits_Of(std::int32_t &f, FAC_Range &range, std::int32_t support);
void FAC_Power_Limits_Of(std::int32_t &f, FAC_Range &range, std::int32_t supp_power);

// ---- Routines on Config_Object and the page's controls ------------------------------------------
void FAC_DiffPressS_Limits();
void FAC_DiffPressB_Limits();
void FAC_TempGasS_Limits();
void FAC_TempGasB_Limits();
void FAC_Power_Limits();
void FAC_Numeric_Clear();
void FAC_Numeric_Default();
void FAC_DiffPressSupp_Changed();
void FAC_DiffPressS_Changed();
void FAC_DiffPressB_Changed();
void FAC_TempGasSupp_Changed();
void FAC_TempGasS_Changed();
void FAC_TempGasB_Changed();
void FAC_PowerSupp_Changed();
void FAC_Power_Changed();
void FAC_Turbo_Step();
// Button_CFG_Fac_Clear: the curves' clearing in diagram mode, else FAC_Numeric_Clear.
void FAC_Clear_Click();
// The page's controls: handlers connected, the spin buttons marked as steps (once).
void FAC_Numeric_Connect();
// The controls filled from Config_Object: supports, turbo, then each factor through its limits.
void FAC_Numeric_Fill();
// The five influence factors (pressure difference B and S, gas temperature B and S, supply) into
// their edits, without sending them.
void FAC_Factors_Fill();
