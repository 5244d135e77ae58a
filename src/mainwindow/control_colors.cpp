/*
 * Converts colour values and puts them on controls through their palettes. The font, background
 * and gauge setters copy the control's current palette, change just their own roles and hand it to
 * Color_Palette_Set, which skips the call when nothing would change.
 */
#include "mainwindow/control_colors.h"

#include "core_ui/user_font.h"

#include <QPalette>
#include <QWidget>

QColor Color_To_QColor(TColor colour)
{
    return TColor_To_QColor(colour);
}

void Color_Palette_Set(QWidget *control, const QPalette &palette)
{
    if (!control)
        return;
    const QPalette &now = control->palette();
    // Equal colours are not enough: a palette merely inherited from the parent must still be set,
    // or it would change with the parent. Palette equality ignores the resolve mask, so that is
    // compared separately.
    if (control->testAttribute(Qt::WA_SetPalette) && now == palette && now.resolveMask() == palette.resolveMask())
        return;
    control->setPalette(palette);
}

TColor Color_From_QColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    // Red goes in the low byte: red 0x12, green 0x34, blue 0x56 give 0x00563412. Alpha is dropped.
    return TColor(rgb.red()) | TColor(rgb.green()) << 8 | TColor(rgb.blue()) << 16;
}

void Color_Font_Set(QWidget *control, TColor colour)
{
    if (!control)
        return;
    const QColor c = Color_To_QColor(colour);
    QPalette palette = control->palette();
    // A disabled control keeps the greyed text of the style, so that it still looks disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, c);
    Color_Palette_Set(control, palette);
}

void Color_Back_Set(QWidget *control, TColor colour)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Color_To_QColor(colour));
    Color_Palette_Set(control, palette);
}

void Color_Gauge_Set(QWidget *gauge, TColor colour)
{
    if (!gauge)
        return;
    QPalette palette = gauge->palette();
    palette.setColor(QPalette::Highlight, Color_To_QColor(colour));
    Color_Palette_Set(gauge, palette);
}

void Color_Transparent_Set(QWidget *control, bool transparent)
{
    if (control)
        control->setAutoFillBackground(!transparent);
}
