#pragma once

// Colours as the settings and design files store them.

#include <QString>

#include <cstdint>

// A colour value laid out 0x00BBGGRR; high byte 0xFF marks a system colour (index in the low byte).
using TColor = std::uint32_t;

// Standard colour values (the stored names of the settings and design files, see Color_To_Text).
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// Colour as text: a standard colour name ("clRed", "clBtnFace", ...) where the value has one,
// otherwise "$" and eight upper-case hexadecimal digits ("$00102030").
QString Color_To_Text(TColor color);
// Text to colour: a standard colour name (any letter case) or an integer (decimal, "$" or "0x"
// hexadecimal). False for anything else; `color` is then left unchanged.
bool Text_To_Color(const QString &text, TColor &color);
