#pragma once

// A point of a diagram held by the left button. It follows the pointer only once the pointer has
// gone the desktop's drag distance from where the button went down: a click, or a hand that shakes
// a pixel, leaves it where it was. From then on it takes the value under the pointer along each
// axis on which the pointer has left the pixel of the press, and keeps its own value, exactly as
// it was, along the other: a move straight sideways never lowers a value by the rounding of the
// pointer's pixel into it.
//
// Positions come twice: at the widget's pixels (the drag distance is a distance on the screen) and
// at the diagram's own pixels, from which the diagram reads values.

#include <QPoint>

class Point_Hold
{
public:
    // The axes the pointer has left the press's pixel on.
    struct Axes
    {
        bool X = false, Y = false;
        bool Any() const { return X || Y; }
    };

    // The button went down on a point, at a widget position and at the diagram's pixel.
    void Press(QPoint widget, QPoint diagram);
    // The button let go, or the hold given up.
    void Let_Go();
    bool Held() const { return held_; }
    // Whether the held point follows the pointer at this widget position: once the pointer has gone
    // the drag distance it follows to the end of the hold, also back to where it started.
    bool Follows(QPoint widget);
    // The axes on which the pointer at the diagram's pixel has left the pixel of the press.
    Axes Moved(QPoint diagram) const;

private:
    QPoint press_widget_, press_diagram_;
    bool held_ = false;
    bool following_ = false;
};
