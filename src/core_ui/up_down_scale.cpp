/*
 * Draws a scroll bar as two arrow buttons with the number between them and steps it by mouse.
 * Painting and hit testing share Up_Rect and Down_Rect, so what is drawn is what reacts. A press
 * sets Pressed and starts the slider's repeat action; release, or leaving the arrow, clears both.
 * The value itself stays in the base class, whose change signals repaint the control.
 */
#include "core_ui/up_down_scale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

TUpDown_Scale::TUpDown_Scale(QWidget *parent) : QScrollBar(Qt::Vertical, parent)
{
    // Up is more, on the wheel and the keys as on the arrows.
    setInvertedControls(false);
    setFocusPolicy(Qt::WheelFocus);
    // The whole control is repainted, as a new value or range can change the number and also grey
    // or enable an arrow.
    connect(this, &QAbstractSlider::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractSlider::rangeChanged, this, [this] { update(); });
}

int TUpDown_Scale::Arrow_Height() const
{
    // Height 40 gives arrows of 10; heights below 32 stay at 8 and those above 64 at 16.
    return std::clamp(height() / 4, 8, 16);
}

QRect TUpDown_Scale::Up_Rect() const
{
    return QRect(0, 0, width(), Arrow_Height());
}

QRect TUpDown_Scale::Down_Rect() const
{
    return QRect(0, height() - Arrow_Height(), width(), Arrow_Height());
}

QRect TUpDown_Scale::Value_Rect() const
{
    // A control lower than its two arrows, 12 against 16 for instance, gets an empty value area
    // and not a negative height.
    return QRect(0, Arrow_Height(), width(), std::max(0, height() - 2 * Arrow_Height()));
}

void TUpDown_Scale::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto button = [&](const QRect &rect, QStyle::PrimitiveElement arrow, bool down, bool can_step) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        // At the end of the range the arrow that cannot step further is drawn greyed.
        if (!can_step)
            option.state &= ~QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
        QStyleOption arrow_option = option;
        // In an arrow area 30 wide and 16 high the side is min(12, 10) = 10; it never falls below
        // 4.
        const int side = std::max(4, std::min(rect.height() - 4, rect.width() / 3));
        arrow_option.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2 + 1, side, side);
        style()->drawPrimitive(arrow, &arrow_option, &p, this);
    };
    button(Up_Rect(), QStyle::PE_IndicatorArrowUp, Pressed == 1, isEnabled() && value() < maximum());
    button(Down_Rect(), QStyle::PE_IndicatorArrowDown, Pressed == -1, isEnabled() && value() > minimum());
    // The number on the edit colour, as large as the space between the arrows allows.
    const QRect box = Value_Rect();
    p.fillRect(box, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    QFont f = font();
    f.setBold(true);
    const QString text = Value_Text();
    // A box 24 high starts at 20 pixels and shrinks until the text fits the width less 4. At 6 the
    // loop ends untested, so a longer text may then exceed the box.
    int pixels = std::max(6, box.height() - 4);
    for (; pixels > 6; --pixels) {
        f.setPixelSize(pixels);
        if (QFontMetrics(f).horizontalAdvance(text) <= box.width() - 4)
            break;
    }
    f.setPixelSize(pixels);
    p.setFont(f);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(box, Qt::AlignCenter, text);
}

void TUpDown_Scale::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    Pressed = Up_Rect().contains(at) ? 1 : Down_Rect().contains(at) ? -1 : 0;
    if (Pressed) {
        // The first step is made at once, then the slider repeats it after 400 ms and every 100
        // ms. A press on the number leaves Pressed at 0 and steps nothing.
        const SliderAction action = Pressed > 0 ? SliderSingleStepAdd : SliderSingleStepSub;
        triggerAction(action);
        setRepeatAction(action, 400, 100);
    }
    update();
    event->accept();
}

void TUpDown_Scale::mouseReleaseEvent(QMouseEvent *event)
{
    Pressed = 0;
    setRepeatAction(SliderNoAction);
    update();
    event->accept();
}

void TUpDown_Scale::mouseMoveEvent(QMouseEvent *event)
{
    // Leaving the arrow stops the repeat; there is no slider to drag.
    if (Pressed && !(Pressed > 0 ? Up_Rect() : Down_Rect()).contains(event->position().toPoint())) {
        // Clearing Pressed also means that moving back onto the arrow does not resume the repeat.
        Pressed = 0;
        setRepeatAction(SliderNoAction);
        update();
    }
    event->accept();
}

void TUpDown_Scale::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // no scroll menu
}
