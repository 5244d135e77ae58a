#pragma once
// A progress bar whose text (centred) stays readable over its own chunk: the part of the text that
// lies over the filled part is drawn in the light text colour, the rest in the dark one. The bar
// itself (frame, chunk colour from a style sheet) is painted by the style as usual.

#include <QColor>
#include <QProgressBar>

class Gauge_Bar : public QProgressBar
{
    Q_OBJECT
public:
    explicit Gauge_Bar(QWidget *parent = nullptr);

    // The part of the bar the chunk covers at the current value (empty at the minimum).
    QRect Chunk_Rect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor over_chunk_ = Qt::white;
    QColor over_groove_ = Qt::black;
};
