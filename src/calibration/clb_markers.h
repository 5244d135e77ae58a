#pragma once

// The round markers of the calibration diagram (points, learned cells, live values), each kind drawn
// once into a small picture and then copied where it goes. An antialiased circle with a thick pen
// costs tens of thousands of instructions each time it is drawn; a copy of its picture a few
// hundred. The copy gives the very pixels the drawing would: the fill and the outline are kept as two
// pictures of their own and laid on in the drawing's order, and the toolkit blends a copied pixel of
// coverage c exactly as it blends a drawn one. A hairline outline (a pen of one pixel or less) is
// drawn afresh each time: the toolkit draws hairlines by a way of its own whose shading depends on
// where the line lies, so a copy could differ from it by a shade.

#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

class QPainter;

class CLB_Marker_Cache
{
public:
    // A circle of radius r around (x, y) (painter coordinates, whole pixels) drawn with a pen of
    // the given width, filled with the same colour when asked; antialiased.
    void Draw(QPainter &p, int x, int y, int r, const QColor &colour, int pen, bool filled);
    // How many marker kinds have been drawn into pictures so far.
    int Kinds_Drawn() const { return drawn_; }

private:
    struct Layer
    {
        QImage picture;  // premultiplied; transparent where the marker leaves the diagram alone
        QPoint offset;   // of its top-left corner from the marker's centre
    };
    struct Kind
    {
        int r = 0, pen = 0;
        QRgb colour = 0;
        bool filled = false;
        Layer fill, outline;
    };
    const Kind &Find(int r, const QColor &colour, int pen, bool filled);

    std::vector<Kind> kinds_;
    int drawn_ = 0;
};
