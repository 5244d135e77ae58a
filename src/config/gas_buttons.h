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
void Gas_Button_Master_Click();
void Gas_Buttons_Commit();
void Gas_Buttons_Enable(bool on);
void Gas_Cylinder_Controls_Refresh();
// After each status reply while the locks work (from firmware level 72, "*" enabled): the cylinder
// buttons follow their lock boxes (Gas_Cylinder_Controls_Refresh), and with the interactive view on
// each cylinder's label there is enabled exactly when its button is.
void Gas_Cylinder_Controls_Follow();
void Gas_Block_Enable(bool on);
void Gas_Buttons_Visibility_Refresh();

// Cylinder c (1..8): its button is down / exists and is enabled; put it down or up.
bool Cylinder_Gas_Button_Down(int cylinder);
bool Cylinder_Gas_Button_Enabled(int cylinder);
void Cylinder_Gas_Button_Set(int cylinder, bool down);

// The mark of cylinder c (1..8); false outside 1..8. Clear: every mark 0 (the gas-on request has
// sent them).
bool Gas_Buttons_State_Get(int cylinder);
void Gas_Buttons_State_Clear();
