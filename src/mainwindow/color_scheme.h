#pragma once
// The colour scheme: 109 named colour items, each with a colour-mode and a plain-mode value, read
// through Color_Get and stored in the settings file as item name + "_ON" / "_OFF".

#include "core/color_items.h"
#include "core/settings.h"

#include <array>

constexpr int Color_Items = 109;
static_assert(Color_OBD_PW_Factor + 1 == Color_Items, "one named item per colour-scheme entry");

// The button-face system colour (clBtnFace).
constexpr TColor Color_Button_Face = 0xFF00000F;
// The window background system colour (clWindow).
constexpr TColor Color_Window_System = 0xFF000005;

// Each name is the item's language key and the stem of its two settings keys.
extern const std::array<const char *, Color_Items> Color_Item_Names;

// Factory values and marks of one item.
struct Color_Item_Default
{
    TColor ON;              // colour-mode value
    TColor OFF;             // plain-mode value
    bool Kept_When_Skinned; // keeps its plain-mode value when skinned and colour mode is off
    bool Text_Item;         // takes the user font colour when Colors_OFF is on
};
extern const std::array<Color_Item_Default, Color_Items> Color_Item_Defaults;

// The two sets in use: colour mode (ON) and plain mode (OFF), indexed by item.
struct Color_Table_Class
{
    std::array<TColor, Color_Items> ON{};
    std::array<TColor, Color_Items> OFF{};
};
extern Color_Table_Class Color_Table;

// The text colour of the active skin (black until a skin gives one).
extern TColor Skin_Text_Color;

// The switches Color_Get depends on.
struct Color_Mode
{
    bool Colors_ON = true;
    bool Skin_On = false;
    bool Colors_OFF = true;
    TColor Font_Color = clBlack;
    TColor Skin_Text_Color = clBlack;
};
// The switches of the current Settings and Skin_Text_Color.
Color_Mode Color_Mode_Current();

// True exactly when a skin is active and colour mode is off.
bool Color_Is_Skinned(const Color_Mode &mode);
bool Color_Is_Skinned();
// The default text colour: the skin's text colour when skinned, else the user font colour.
TColor Color_Text(const Color_Mode &mode);
TColor Color_Text();
// The window background system colour.
TColor Color_Window();

// The colour of an item in the given mode, from `table`. An item outside 0..108 answers
// Color_Text(mode), the default text colour of that mode.
TColor Color_Get(Color_Item_Id item, const Color_Mode &mode, const Color_Table_Class &table = Color_Table);
// The colour of an item for the current Settings and Color_Table.
TColor Color_Get(Color_Item_Id item);

// Cached colours of items 55, 56 and 57 (values differing from the default, values without a
// default, the selected control).
extern TColor Color_Not_Default;
extern TColor Color_Without_Default;
extern TColor Color_Selected;
void Color_Cache_Refresh();

// Both sets take the factory values; the cached colours are refreshed.
void Color_Defaults();
