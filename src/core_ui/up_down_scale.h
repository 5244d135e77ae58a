#pragma once
// A vertical up/down control that shows its value between its arrows: the upper arrow steps the
// value up, the lower one down (held: repeated), the wheel and the arrow keys step it too. The
// value is an integer in minimum .. maximum, stepped by the single step. It is a scroll bar for
// everything that reads or sets it (range, value, valueChanged), without a slider to drag.

#include <QScrollBar>

class TUpDown_Scale : public QScrollBar
{
public:
    explicit TUpDown_Scale(QWidget *parent = nullptr);

    // The text shown between the arrows.
    QString Value_Text() const { return QString::number(value()); }
    // The areas of the two arrows and of the number, in the control's pixels.
    QRect Up_Rect() const;
    QRect Down_Rect() const;
    QRect Value_Rect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int Arrow_Height() const;
    int Pressed = 0; // 1 the upper arrow, -1 the lower one, 0 none
};
