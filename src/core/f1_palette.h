#pragma once
// The one look of the interactive view's pictures, shared by the widgets drawn at run time and the
// installation pictures drawn at build time: 0xRRGGBB values (QColor takes them as they are).

#include <cstdint>

namespace F1_Palette {
constexpr std::uint32_t Outline = 0x37474F;
constexpr std::uint32_t Gas = 0xFFB300, Gas_Light = 0xFFE082;
constexpr std::uint32_t Petrol = 0x42A5F5, Petrol_Light = 0xBBDEFB;
constexpr std::uint32_t Metal = 0xB0BEC5, Metal_Light = 0xECEFF1;
constexpr std::uint32_t Electronics = 0x455A64, Accent = 0x26A69A;
} // namespace F1_Palette
