#pragma once
// Switching to gas per cylinder: the master button "*" (Button_GEN_GI), the cylinder buttons of
// Panel_GEN_GI and their copies in the interactive view, the lock boxes that hold a cylinder on
// petrol, and the gas marks that the next gas-on request sends.

#include <array>
#include <cstdint>

struct Gas_Buttons_Class
{
    // Per cylinder (slot c - 1): 1 while its button was down at the last commit.
    std::array<std::uint8_t, 8> Gas_Buttons_State{};
};
extern Gas_Buttons_Class Gas_Buttons;

void Gas_Buttons_Set_Down(bool down);
void Gas_Buttons_Save();
bool Gas_Buttons_Any_Down();
void Gas_Buttons_Commit();
void Gas_Buttons_Enable(bool on);
void Gas_Cylinder_Controls_Refresh();
void Gas_Block_Enable(bool on);
void Gas_Buttons_Visibility_Refresh();

// Cylinder c (1..8): its button is down; put it down or up.
bool Cylinder_Gas_Button_Down(int cylinder);
void Cylinder_Gas_Button_Set(int cylinder, bool down);
