#pragma once
// The polarity pictures of page 6: the pulse of the chosen injector polarity and the small plus
// and minus signs beside the two polarity boxes. Each clears its picture to the button face.

#include "core/settings.h" // TColor

#include <QImage>

class QLabel;

// The pulse picture into an image of the given size: positive from (0, 40) to (30, 40), up to
// (30, 10), across to (50, 10), down to (50, 40) and on to the right edge; negative the mirror
// (baseline at 10, pulse down to 40). Solid red pen 3 pixels wide.
QImage PI_Polarity_Pulse_Image(int width, int height, bool positive);
// A plus sign ((0, 7)-(14, 7) and (7, 0)-(7, 14)) or a minus sign ((0, 7)-(14, 7)) in colour on
// the button face, pen 3 pixels wide.
QImage PI_Polarity_Sign_Image(int width, int height, bool plus, TColor colour);

void PI_Polarity_Pulse_Pos_Draw();
void PI_Polarity_Pulse_Neg_Draw();
void PI_Polarity_Pos_Draw(TColor colour);
void PI_Polarity_Neg_Draw(TColor colour);
