#pragma once

// Work for a display that is not on the screen waits until it shows. A display that is refreshed
// after every status reply asks its On_Screen_Refresh first: while its widget shows in its window
// (and no covering widget lies over it) the caller draws at once; otherwise the drawing is owed,
// and the draw routine runs once, from the widget's show (or the cover's hide), when it comes on
// the screen again.
//
// User-interface thread only. Outside a shown window (a window being built, tests without a shown
// window) the widget's own visibility within its window decides.

#include <QObject>
#include <QPointer>

class QWidget;

// The widget shows within its window: it and every parent up to the window are not hidden.
bool On_Screen(const QWidget *widget);

// `cover` lies over the whole of `widget`: both in one window, the cover (or its branch) stacked
// above the widget's branch under their nearest common parent, and the cover's rectangle holding
// the widget's. Whether either shows is not asked. The cover to hand to On_Screen_Refresh::Due for
// a display that another panel can hide entirely (nullptr when it does not lie over it).
QWidget *Cover_Over(const QWidget *widget, QWidget *cover);

class On_Screen_Refresh : public QObject
{
public:
    // `draw` runs the display's whole refresh; it asks Due again, which then answers true.
    explicit On_Screen_Refresh(void (*draw)());

    // True when `widget` shows and `cover` (may be nullptr) does not: the caller draws now. False
    // (the caller leaves the drawing) when it does not, or there is no widget; the drawing is owed
    // then and runs when the widget shows or the cover hides.
    bool Due(QWidget *widget, QWidget *cover = nullptr);
    // A drawing is owed.
    bool Owed() const { return owed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Watch(QPointer<QWidget> &slot, QWidget *widget);

    void (*draw_)();
    QPointer<QWidget> widget_, cover_;
    bool owed_ = false;
    bool drawing_ = false;
};
