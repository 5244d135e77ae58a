/*
 * Due either clears the way for drawing now or notes it as owed and hooks this object onto the
 * widget and its cover as event filter. The widget's Show or the cover's Hide then runs the draw
 * routine, which asks Due again.
 */
#include "core_ui/on_screen_refresh.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

bool On_Screen(const QWidget *widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

QWidget *Cover_Over(const QWidget *widget, QWidget *cover)
{
    if (!widget || !cover || widget == cover || cover->isAncestorOf(widget) || widget->isAncestorOf(cover)
        || widget->window() != cover->window())
        return nullptr;
    // The branches of the two under their nearest common parent: the later sibling lies above.
    const QWidget *parent = cover->parentWidget();
    while (parent && !parent->isAncestorOf(widget))
        parent = parent->parentWidget();
    if (!parent)
        return nullptr;
    const auto branch = [parent](const QWidget *w) {
        while (w->parentWidget() != parent)
            w = w->parentWidget();
        return w;
    };
    const QObjectList &siblings = parent->children();
    // Qt keeps children in stacking order, so a higher index lies on top; a cover in the widget's
    // own branch has an equal index and is refused.
    if (siblings.indexOf(branch(cover)) <= siblings.indexOf(branch(widget)))
        return nullptr;
    const QRect widget_rect(widget->mapTo(parent, QPoint(0, 0)), widget->size());
    const QRect cover_rect(cover->mapTo(parent, QPoint(0, 0)), cover->size());
    return cover_rect.contains(widget_rect) ? cover : nullptr;
}

On_Screen_Refresh::On_Screen_Refresh(void (*draw)()) : draw_(draw) {}

void On_Screen_Refresh::Watch(QPointer<QWidget> &slot, QWidget *widget)
{
    if (slot == widget)
        return;
    if (slot)
        slot->removeEventFilter(this);
    slot = widget;
    if (widget)
        widget->installEventFilter(this);
}

bool On_Screen_Refresh::Due(QWidget *widget, QWidget *cover)
{
    if (On_Screen(widget) && !On_Screen(cover)) {
        owed_ = false;
        return true;
    }
    // Without a widget nothing is owed, since no Show could ever settle it.
    owed_ = widget != nullptr;
    if (owed_) {
        Watch(widget_, widget);
        Watch(cover_, cover);
    }
    return false;
}

bool On_Screen_Refresh::eventFilter(QObject *watched, QEvent *event)
{
    const bool shows = (watched == widget_ && event->type() == QEvent::Show)
                       || (watched == cover_ && event->type() == QEvent::Hide);
    if (shows && owed_ && !drawing_ && draw_) {
        drawing_ = true;
        // Cleared before drawing: if the cover hides while the widget is still hidden, the Due
        // inside draw_ can set it again for the later Show. drawing_ keeps events raised by the
        // drawing from starting another.
        owed_ = false;
        draw_();
        drawing_ = false;
    }
    return false;
}
