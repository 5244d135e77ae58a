#pragma once
// The pictures of the interactive view's standard widgets, drawn at any size so that they stay
// sharp whatever the view's scale. One look for all of them: flat schematic parts on the light
// panel colour, dark slate outlines, soft fills with a slight vertical gradient.
// Widget-free: QtGui only.

#include <QImage>
#include <QPointF>
#include <QSize>

enum class F1_Art
{
    Rail_Gas,          // gas injector rail with its injectors
    Rail_Petrol,       // petrol injector rail
    Lambda_Screen,     // the lambda scope's screen (the trace is drawn over it)
    Pult_Body,         // remote-control housing
    Pult_Button_Up,    // its round button, released
    Pult_Button_Down,  // and pressed
    Buttons_Body,      // the buttons panel's plate
    Button_Up,         // one key of the buttons panel, released
    Button_Down,       // and pressed
    Jets_Background,   // the jets indicator's frame
    Din1_Body,         // the DIN1 display's housing
    Tachometer_Dial    // the dial with its 0..8 (x1000 RPM) scale
};

enum class F1_Led_Colour { Red, Green, Yellow };

// The picture of the kind at the size (a transparent image of at least 1 x 1 pixel).
QImage F1_Art_Draw(F1_Art kind, QSize size);

// A round LED filling the size, lit (saturated, glossy) or dark.
QImage F1_Art_Led(F1_Led_Colour colour, bool on, QSize size);

// The tachometer dial with its scale around centre (picture coordinates) at the radius of the
// needle's tip: 0 at 300 degrees, 8000 at 60 degrees, in the needle's angle convention (a point
// at angle t and distance r lies at centre + (r sin t, r cos t), y downwards).
QImage F1_Art_Tachometer(QSize size, QPointF centre, double radius);

// The angle of an engine speed on the tachometer's scale (300 degrees at 0, 60 at 8000).
double F1_Tachometer_Angle(double rpm);
