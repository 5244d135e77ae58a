#include "calibration/clb_markers.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// The part of a premultiplied picture that is not transparent; empty when all of it is.
QRect Covered(const QImage &image)
{
    int top = -1, bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != 0) {
                if (top < 0)
                    top = y;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

const CLB_Marker_Cache::Kind &CLB_Marker_Cache::Find(int r, const QColor &colour, int pen, bool filled)
{
    const QRgb rgb = colour.rgba();
    for (const Kind &k : kinds_)
        if (k.r == r && k.pen == pen && k.colour == rgb && k.filled == filled)
            return k;
    // A diagram shows a dozen kinds or so; a colour scheme changed many times leaves no heap behind.
    if (kinds_.size() >= 64)
        kinds_.clear();
    Kind k;
    k.r = r;
    k.pen = pen;
    k.colour = rgb;
    k.filled = filled;
    const int centre = r + pen + 2;
    const auto layer = [&](bool outline) {
        QImage image(2 * centre + 1, 2 * centre + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter q(&image);
            q.setRenderHint(QPainter::Antialiasing, true);
            q.setPen(outline ? QPen(colour, pen) : QPen(Qt::NoPen));
            q.setBrush(outline ? QBrush(Qt::NoBrush) : QBrush(colour));
            q.drawEllipse(QPoint(centre, centre), r, r);
        }
        const QRect used = Covered(image);
        return used.isEmpty() ? Layer{} : Layer{image.copy(used), used.topLeft() - QPoint(centre, centre)};
    };
    if (filled)
        k.fill = layer(false);
    k.outline = layer(true);
    ++drawn_;
    kinds_.push_back(std::move(k));
    return kinds_.back();
}

void CLB_Marker_Cache::Draw(QPainter &p, int x, int y, int r, const QColor &colour, int pen, bool filled)
{
    if (pen <= 1) {
        p.setPen(QPen(colour, pen));
        p.setBrush(filled ? QBrush(colour) : Qt::NoBrush);
        p.drawEllipse(QPoint(x, y), r, r);
        return;
    }
    const Kind &k = Find(r, colour, pen, filled);
    // The fill first, then the outline over it, as the painter draws a filled shape.
    for (const Layer *l : {&k.fill, &k.outline})
        if (!l->picture.isNull())
            p.drawImage(QPoint(x, y) + l->offset, l->picture);
}
