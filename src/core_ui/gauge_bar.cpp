/*
 * Lets the style paint the bar without its text, then draws the same text twice under
 * complementary clips split at Chunk_Rect, so a glyph crossing the chunk's edge changes colour
 * exactly there.
 */
#include "core_ui/gauge_bar.h"

#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

Gauge_Bar::Gauge_Bar(QWidget *parent) : QProgressBar(parent)
{
}

QRect Gauge_Bar::Chunk_Rect() const
{
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const qint64 span = qint64(maximum()) - minimum();
    // An empty range, such as 0 to 0, leaves here before it can become a zero divisor below.
    if (span <= 0 || value() <= minimum())
        return {};
    const qint64 done = qint64(value()) - minimum();
    if (orientation() == Qt::Horizontal) {
        // A bar 202 wide has 200 inside; value 20 of 0 to 50 gives 200 * 20 / 50 = 80 pixels.
        const int w = int(qint64(inner.width()) * done / span);
        // Inversion and right-to-left layout cancel out; just one of them fills from the right.
        const bool from_right = invertedAppearance() != (layoutDirection() == Qt::RightToLeft);
        return from_right ? QRect(inner.right() - w + 1, inner.top(), w, inner.height())
                          : QRect(inner.left(), inner.top(), w, inner.height());
    }
    const int h = int(qint64(inner.height()) * done / span);
    return invertedAppearance() ? QRect(inner.left(), inner.top(), inner.width(), h)
                                : QRect(inner.left(), inner.bottom() - h + 1, inner.width(), h);
}

void Gauge_Bar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const bool show_text = option.textVisible;
    option.textVisible = false;
    painter.drawControl(QStyle::CE_ProgressBar, option);
    if (!show_text)
        return;

    const QString shown = text();
    if (shown.isEmpty())
        return;
    const QRect chunk = Chunk_Rect();
    painter.save();
    QRegion groove(rect());
    if (!chunk.isEmpty())
        groove -= QRegion(chunk);
    painter.setClipRegion(groove);
    painter.setPen(over_groove_);
    painter.drawText(rect(), Qt::AlignCenter, shown);
    painter.restore();

    if (!chunk.isEmpty()) {
        painter.save();
        painter.setClipRect(chunk);
        painter.setPen(over_chunk_);
        // Centred in the full rect again, not in the chunk, so both halves of the text line up.
        painter.drawText(rect(), Qt::AlignCenter, shown);
        painter.restore();
    }
}
