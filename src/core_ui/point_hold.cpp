/*
 * Tracks one press of a diagram point, from Press through Follows and Moved to Let_Go.
 */
#include "core_ui/point_hold.h"

#include <QApplication>

void Point_Hold::Press(QPoint widget, QPoint diagram)
{
    press_widget_ = widget;
    press_diagram_ = diagram;
    held_ = true;
    following_ = false;
}

void Point_Hold::Let_Go()
{
    held_ = false;
    following_ = false;
}

bool Point_Hold::Follows(QPoint widget)
{
    if (!held_)
        return false;
    // Horizontal and vertical travel add up: with a drag distance of 10, moving 6 across and 4
    // down starts following.
    if (!following_ && (widget - press_widget_).manhattanLength() >= QApplication::startDragDistance())
        following_ = true;
    return following_;
}

Point_Hold::Axes Point_Hold::Moved(QPoint diagram) const
{
    return {diagram.x() != press_diagram_.x(), diagram.y() != press_diagram_.y()};
}
