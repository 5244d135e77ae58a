#pragma once
// The user font: one font (name, character set, size, style, colour) chosen by the technician with
// the Tools/Font menu, kept in Settings (Font_Name, Font_Charset, Font_Size, Font_Style, Font_Color)
// and applied to the windows' controls by these routines. Each caller says which parts of the font
// a control takes. The character set has no meaning for a Qt font: it chooses the code page in
// which the language texts are decoded (core/lng.h).
//
// "Tahoma" and "MS Sans Serif" do not exist on Linux; they are substituted by DejaVu Sans.
// User-interface thread only; stateless (every call reads Settings).

#include "core/settings.h"

#include <QColor>
#include <QFont>
#include <QList>

class QWidget;

// Parts of the user font a control takes.
enum User_Font_Part : unsigned {
    UF_Name = 1,
    UF_Charset = 2,
    UF_Size = 4,
    UF_Style = 8,
    UF_Colour = 16,
    UF_Face = UF_Name | UF_Charset,                        // name and character set
    UF_Face_Style = UF_Name | UF_Charset | UF_Style,       // name, character set and style
    UF_Face_Style_Size = UF_Face_Style | UF_Size,          // ... with size
    UF_All = UF_Face_Style_Size | UF_Colour,
};

// Each set flag copies that part of the user font into the control's font; afterwards, when colour
// mode is off (Settings.Colors_ON false), the colour is copied whatever the colour flag says.
// A Font_Size of 0 (fresh installation) gives the platform's default size.
void Apply_User_Font(QWidget *control, bool name, bool charset, bool size, bool style, bool colour);
void Apply_User_Font(QWidget *control, unsigned parts);
// Name and character set only.
void Apply_User_Font_Face(QWidget *control);
// Sets size, style and colour of a (speed) button's font to the given values.
void Speed_Button_Font(QWidget *button, int size, Font_Styles style, TColor colour);

// The user font as a QFont (every part but the colour) and its colour.
QFont User_Font();
QColor User_Font_Color();
// A colour value 0x00BBGGRR; a system colour (high byte FF) gives the palette's text colour.
QColor TColor_To_QColor(TColor colour);
// Font styles onto a font.
void Font_Styles_Apply(QFont &font, Font_Styles styles);
// Installs the substitutions of the Windows font names (done once; every routine here calls it).
void User_Font_Substitutions_Install();

// Re-applies the user font to the whole main window (deferred UI action 5; also after a language or
// skin change).
void Main_Fonts_Refresh();
// The part of Main_Fonts_Refresh for the configuration pages' own controls (the car page's labels),
// which inherit the rest from the root panel: all that pages built into the finished window need.
// Answers the controls it gave the user's font (their size is a design size: pages built into a
// scaled window show it at the window's scale).
QList<QWidget *> CFG_Page_Fonts_Refresh();
// The first n OBD value labels take the user font's name and character set and the size
// Settings.OBD_Font_Size (deferred UI action 8 passes Settings.OBD_Max_Types).
void OBD_Labels_Font(int n);
// Injector_Gauges_Style_1, then Injector_Gauges_Style_2.
void Injector_Labels_Fit();
void Injector_Gauges_Style_1();
void Injector_Gauges_Style_2();
