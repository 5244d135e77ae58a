/*
 * Keeps a number only as the text of the edit: Position reads it back through SPF_Parse or
 * Integer_Of, and Set_Position writes it through SPF_Format, which clamps. A press on a
 * TTimerSpeedButton travels as Repeat_Click to the TSpinButton, as OnUpClick or OnDownClick to the
 * edit, and through SPF_Step_From into Set_Position. A text change runs SPF_Change, which may
 * rewrite the text and so run again; loss of focus runs SPF_Exit. The Held_ fields describe a
 * range widened for one value and count only while MinValue and MaxValue still equal the
 * remembered pair.
 */
#include "core_ui/spin_edit_float.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <climits>

// ---- TTimerSpeedButton ---------------------------------------------------------------------------

TTimerSpeedButton::TTimerSpeedButton(QWidget *parent)
    : QToolButton(parent), Repeat_Timer(new QTimer(this))
{
    // Without this a click would take the focus from the edit, whose focusOutEvent would run
    // SPF_Exit and emit OnExit.
    setFocusPolicy(Qt::NoFocus);
    connect(Repeat_Timer, &QTimer::timeout, this, &TTimerSpeedButton::Tick);
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent *event)
{
    // The base class sets the down state and emits pressed, so TSpinButton has moved the focus
    // before the first step below. A press with a button other than the left leaves isDown false
    // and starts nothing.
    QToolButton::mousePressEvent(event);
    if (!isDown())
        return;
    emit Repeat_Click();
    Repeat_Timer->start(400);
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    Repeat_Timer->stop();
    QToolButton::mouseReleaseEvent(event);
}

// Once a tick finds the mouse off the button the timer stops, and sliding back does not resume the
// repeat; that takes a new press, which starts at 400 ms again.
void TTimerSpeedButton::Tick()
{
    Repeat_Timer->setInterval(100);
    if (isDown())   // still pressed and the mouse still on the button
        emit Repeat_Click();
    else
        Repeat_Timer->stop();
}

// ---- TSpinButton ---------------------------------------------------------------------------------

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent), Up(new TTimerSpeedButton(this)), Down(new TTimerSpeedButton(this))
{
    setObjectName(QStringLiteral("SpinButton"));
    Up->setObjectName(QStringLiteral("UpButton"));
    Down->setObjectName(QStringLiteral("DownButton"));
    Up->setArrowType(Qt::UpArrow);
    Down->setArrowType(Qt::DownArrow);
    // The focus follows pressed and not Repeat_Click, so it is moved once a press and not at each
    // repeat.
    for (TTimerSpeedButton *button : {Up, Down})
        connect(button, &QToolButton::pressed, this, [this] {
            if (FocusControl && FocusControl->isEnabled() && FocusControl->isVisible())
                FocusControl->setFocus(Qt::MouseFocusReason);
        });
    connect(Up, &TTimerSpeedButton::Repeat_Click, this, &TSpinButton::OnUpClick);
    connect(Down, &TTimerSpeedButton::Repeat_Click, this, &TSpinButton::OnDownClick);
    resize(20, 25);
}

void TSpinButton::resizeEvent(QResizeEvent *)
{
    const int w = std::max(width(), 15);
    // At height 25 half is 12: Up covers rows 0 to 11, Down starts at row 11 and is 14 high, so it
    // ends on the last row. An odd row goes to Down.
    const int half = height() / 2;
    Up->setGeometry(0, 0, w, half);
    Down->setGeometry(0, half - 1, w, height() - half + 1);   // overlapping by one pixel
}

// ---- TSpinEditFloat ------------------------------------------------------------------------------

namespace {

constexpr int Button_Width = 15;

// 10^18 is the largest power of ten a qint64 holds, so a larger p stays there; p of 0 or less
// gives 1.
qint64 Power_Of_Ten(int p)
{
    qint64 r = 1;
    for (int i = 0; i < p && i < 18; ++i)
        r *= 10;
    return r;
}

} // namespace

TSpinEditFloat::TSpinEditFloat(QWidget *parent)
    : QLineEdit(parent), Button(new TSpinButton(this))
{
    Button->FocusControl = this;
    Button->resize(Button_Width, 17);
    connect(Button, &TSpinButton::OnUpClick, this, &TSpinEditFloat::SPF_Step_Up);
    connect(Button, &TSpinButton::OnDownClick, this, &TSpinEditFloat::SPF_Step_Down);
    connect(this, &QLineEdit::textChanged, this, &TSpinEditFloat::SPF_Change);
    // Move events must arrive with no button held, since mouseMoveEvent renews the range hint.
    setMouseTracking(true);
    {
        // The text is set before the range, as the control is made: "0" stays until a value is given.
        const QSignalBlocker quiet(this);
        // Unblocked, SPF_Change would read 0, clamp it to the default MinValue 1 and show 0.1.
        setText(QStringLiteral("0"));
    }
    Hold_Height();
    Place_Buttons();
}

// With both fonts 16 pixels high the minimum is 4 + 16 + 4 + 2 = 26. Taking the smaller font for
// the quarter keeps a large edit font from adding much padding.
void TSpinEditFloat::Hold_Height()
{
    const int char_height = QFontMetrics(font()).height();
    const int system_height = QFontMetrics(QApplication::font()).height();
    setMinimumHeight(4 + char_height + std::min(char_height, system_height) / 4 + 2);
}

QChar TSpinEditFloat::Decimal_Separator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// Takes leading spaces, one optional sign and then ASCII digits to the end; a lone sign, a
// trailing space or an empty text fails. On failure value is left untouched.
bool TSpinEditFloat::Integer_Of(const QString &text, int &value) const
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // Tested after each digit, so v cannot overflow however long the text is. The limit is one
        // above INT_MAX because -2147483648 is still a valid int; the test after the sign rejects
        // the positive 2147483648.
        if (v > qint64(INT_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = int(v);
    return true;
}

bool TSpinEditFloat::SPF_Parse(const QString &text, int &value) const
{
    QString digits = text;
    // Every separator goes, wherever it stands, so 1.2.3 reads as 123 too.
    digits.remove(Decimal_Separator());
    return Integer_Of(digits, value);
}

int TSpinEditFloat::Position() const
{
    const QString t = text();
    if (t.isEmpty())
        return MinValue;
    int value = 0;
    // With Precision 0 the separator is not removed, so a text such as 12.3 is unreadable and
    // gives MinValue.
    const bool ok = Precision > 0 ? SPF_Parse(t, value) : Integer_Of(t, value);
    return ok ? value : MinValue;
}

void TSpinEditFloat::Set_Position(int value)
{
    // A changed text comes back through SPF_Change. That ends there, because the formatted text
    // has exactly Precision decimals and reads as a value already clamped.
    setText(SPF_Format(value));
}

void TSpinEditFloat::SPF_Show_Held(int lo, int hi, int held)
{
    // MinValue and MaxValue are plain fields that anyone may set; comparing them with the
    // remembered pair tells whether the widened range is still in force.
    const bool reached = Held_Reached && MinValue == Held_Reached_Min && MaxValue == Held_Reached_Max;
    if (lo >= hi || !(reached || (MinValue == lo && MaxValue == hi)))
        return;
    const int shown = Position();
    // With 1 .. 100, held 130 and 100 shown, the clamp of 130 equals what is shown: the range
    // becomes 1 .. 130 and 130 is written. With 50 shown, 50 stays and the range remains 1 .. 100.
    const bool nearest = SPF_Clamp(held) == shown;
    // The range must be widened before the write, or Set_Position would clamp held back to the old
    // end.
    SPF_Range_Reaching_Held(lo, hi, nearest ? held : shown);
    if (nearest && shown != held)
        Set_Position(held);
}

void TSpinEditFloat::SPF_Range_Reaching_Held(int lo, int hi, int held)
{
    // Must come first, as the Held_Reached_ fields copy the MinValue and MaxValue it sets. For lo
    // 1, hi 100 and held 130 the set range is 1 .. 100 and the reached one 1 .. 130. Later clamps
    // to the set range need lo no greater than hi.
    SPF_Range_Reaching(lo, hi, held);
    Held_Reached = true;
    Held_Set_Min = lo;
    Held_Set_Max = hi;
    Held_Reached_Min = MinValue;
    Held_Reached_Max = MaxValue;
}

int TSpinEditFloat::SPF_Clamp_To_Set(int value) const
{
    // With 1 .. 100 reaching 130, a value of 120 gives 100 here, while SPF_Clamp would let it
    // pass.
    if (Held_Reached && MinValue == Held_Reached_Min && MaxValue == Held_Reached_Max)
        return std::clamp(value, Held_Set_Min, Held_Set_Max);
    return SPF_Clamp(value);
}

int TSpinEditFloat::SPF_Clamp_To_Set_Or_Held(int value) const
{
    // In the same example 130 is returned as it is, but 120 lies between the set range and the
    // held value and becomes 100.
    if (Held_Reached && MinValue == Held_Reached_Min && MaxValue == Held_Reached_Max
        && (value == MinValue || value == MaxValue))
        return value;
    return SPF_Clamp_To_Set(value);
}

int TSpinEditFloat::SPF_Set_Min() const
{
    if (Held_Reached && MinValue == Held_Reached_Min && MaxValue == Held_Reached_Max)
        return Held_Set_Min;
    return MinValue;
}

int TSpinEditFloat::SPF_Set_Max() const
{
    if (Held_Reached && MinValue == Held_Reached_Min && MaxValue == Held_Reached_Max)
        return Held_Set_Max;
    return MaxValue;
}

int TSpinEditFloat::SPF_Clamp(int value) const
{
    if (MinValue == MaxValue)
        return value;
    // A range given the wrong way round is read as its two ends, so the clamp has one answer.
    const int low = std::min(MinValue, MaxValue);
    const int high = std::max(MinValue, MaxValue);
    return std::clamp(value, low, high);
}

QString TSpinEditFloat::SPF_Format(int value) const
{
    // Held in 64 bits, because the magnitude of INT_MIN does not fit an int.
    const qint64 c = SPF_Clamp(value);
    if (Precision <= 0)
        return QString::number(c);
    const int p = std::min(Precision, 18);
    const qint64 scale = Power_Of_Ten(p);
    // The sign is written apart, since -5 / 10 is 0 and would lose it: with Precision 1, -5 gives
    // -0.5. The remainder is padded with zeros, so 5 with Precision 2 gives 0.05.
    const qint64 magnitude = c < 0 ? -c : c;
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / scale) + Decimal_Separator()
           + QStringLiteral("%1").arg(magnitude % scale, p, 10, QLatin1Char('0'));
}

QString TSpinEditFloat::SPF_Hint_Range() const
{
    // Uses the range in force, so a range widened for a held value shows its reached end. The
    // defaults give 0.1 .. 10.0.
    const QString range = SPF_Format(MinValue) + QStringLiteral(" .. ") + SPF_Format(MaxValue);
    return Brackets ? QLatin1Char('[') + range + QLatin1Char(']') : range;
}

bool TSpinEditFloat::SPF_Key_Valid(QChar c) const
{
    const bool control = c.unicode() < 32 || c.unicode() == 127;
    // With typing off, control codes such as the one of Ctrl+C still reach QLineEdit, while
    // printable characters and backspace are refused.
    if (!EditorEnabled)
        return control && c != QLatin1Char('\b');
    // Carriage return and line feed are refused so that keyPressEvent can treat them as leaving
    // the control.
    if (control)
        return c != QLatin1Char('\r') && c != QLatin1Char('\n');
    return c == QLatin1Char('+') || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || c == Decimal_Separator();
}

int TSpinEditFloat::SPF_Step_From(int position, bool up) const
{
    // Added in 64 bits, so a step near INT_MAX or INT_MIN stops at the limit and does not wrap.
    // Without a held value the result may lie outside the range; Set_Position clamps it.
    const int next = int(std::clamp<qint64>(qint64(position) + (up ? Increment : -qint64(Increment)), INT_MIN, INT_MAX));
    if (!(Held_Reached && MinValue == Held_Reached_Min && MaxValue == Held_Reached_Max))
        return next;
    // The range reaches a value held beyond the one the user may set: that value is one step from
    // the range's end on its side, and a step from it toward the range lands on that end. A step
    // from it away from the range, or from an end with nothing held beyond it, stays where it is.
    // A step that would pass the end goes onto the value held beyond it (else to the end): an end
    // the edit cannot show as it is (shown a step short, as its bytes read) leaves it a step away.
    const int lo = Held_Set_Min, hi = Held_Set_Max;
    // With 1 .. 100 reaching 130 and Increment 7, up from 98 gives 105, past 100, and so lands on
    // 130; up from 130 stays, and down from 130 gives 100.
    if (up) {
        if (position < lo)
            return lo;
        if (position > hi)
            return position;
        return next > hi ? MaxValue : next;
    }
    if (position > hi)
        return hi;
    if (position < lo)
        return position;
    return next < lo ? MinValue : next;
}

// EditorEnabled is not asked here, only the read-only state. An unreadable text steps from
// MinValue.
void TSpinEditFloat::SPF_Step_Up()
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    Set_Position(SPF_Step_From(Position(), true));
}

void TSpinEditFloat::SPF_Step_Down()
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    Set_Position(SPF_Step_From(Position(), false));
}

void TSpinEditFloat::SPF_Change()
{
    // Listeners are told before any correction, so Position may still be out of range for them. A
    // correction below changes the text again, and OnChange follows a second time with the
    // corrected value.
    emit OnChange();
    const QString t = text();
    // Text that cannot be typed (a paste of letters) is replaced at once by the value it reads as.
    const QChar sep_char = Decimal_Separator();
    for (const QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('+') && c != QLatin1Char('-')
            && c != sep_char && c != QLatin1Char(' ')) {
            Set_Position(Position());
            return;
        }
    // Digits typed beyond the precision are cut off first, so 12.34 becomes 12.3 and not the end
    // of the range; the write then clamps.
    if (Precision > 0) {
        const qsizetype sep = t.lastIndexOf(sep_char);
        // Without a separator, all characters but the first count as decimals: with Precision 1,
        // 123 is cut to 12 and shown as 1.2.
        const qsizetype behind = sep >= 0 ? t.size() - sep - 1 : t.size() - 1;
        if (behind > Precision) {
            const QString kept = sep >= 0 ? t.left(sep + 1 + Precision) : t.left(Precision + 1);
            int value = 0;
            if (SPF_Parse(kept, value)) {
                Set_Position(value);
                return;
            }
        }
    }
    // A text in range is left as typed, so 5 is not reformatted under the cursor. An empty text or
    // a lone minus reads as MinValue, which is in range, so typing can go on until SPF_Exit.
    const int position = Position();
    if (SPF_Clamp(position) != position)
        Set_Position(position);
}

void TSpinEditFloat::SPF_Exit()
{
    const int position = Position();
    int parsed = 0;
    // Asked separately, because Position returns MinValue both for that value and for an
    // unreadable text.
    const bool readable = Precision > 0 ? SPF_Parse(text(), parsed) : Integer_Of(text(), parsed);
    // Leaving the control shows a valid value: clamped, and the value an empty or unreadable text
    // stands for.
    if (SPF_Clamp(position) != position || !readable)
        Set_Position(position);
}

bool TSpinEditFloat::Paste_Allowed() const
{
    return EditorEnabled && !isReadOnly();
}

void TSpinEditFloat::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up) {
        SPF_Step_Up();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down) {
        SPF_Step_Down();
        event->accept();
        return;
    }
    // Handled before the character check, as the control code of these shortcuts would pass
    // SPF_Key_Valid even with typing off.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        if (Paste_Allowed())
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    // Delete can carry code 127, which SPF_Key_Valid lets through while typing is off, so the key
    // itself is tested.
    if (!EditorEnabled && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Cursor and modifier keys carry no text, skip the loop and go straight to QLineEdit.
    const QString typed = event->text();
    for (const QChar c : typed)
        if (!SPF_Key_Valid(c)) {
            QApplication::beep();
            event->accept();
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                clearFocus();   // Enter leaves the control
            return;
        }
    QLineEdit::keyPressEvent(event);
}

void TSpinEditFloat::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Selecting waits for the event loop, since the mouse press that gave the focus would
    // otherwise set the cursor and drop the selection. The focus may be gone by then, so it is
    // asked again.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void TSpinEditFloat::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    SPF_Exit();
    emit OnExit();
}

void TSpinEditFloat::mouseMoveEvent(QMouseEvent *event)
{
    // The range fields have no setter that could renew the hint, so it is built again at each
    // mouse event.
    setToolTip(SPF_Hint_Range());
    QLineEdit::mouseMoveEvent(event);
}

void TSpinEditFloat::mousePressEvent(QMouseEvent *event)
{
    setToolTip(SPF_Hint_Range());
    QLineEdit::mousePressEvent(event);
}

void TSpinEditFloat::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && !Paste_Allowed()) {   // the X11 selection paste
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TSpinEditFloat::leaveEvent(QEvent *event)
{
    QLineEdit::leaveEvent(event);
    emit OnMouseLeave();
}

void TSpinEditFloat::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    Place_Buttons();
}

void TSpinEditFloat::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns this menu, and popup returns at once, so the menu deletes itself when it
    // closes. The actions are found by the object names Qt gives them, which do not depend on the
    // language.
    QMenu *menu = createStandardContextMenu();
    if (!Paste_Allowed())
        for (QAction *action : menu->actions())
            if (action->objectName() == QLatin1String("edit-paste") || action->objectName() == QLatin1String("edit-cut")
                || action->objectName() == QLatin1String("edit-delete"))
                action->setEnabled(false);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool TSpinEditFloat::event(QEvent *event)
{
    // The hint is renewed before the base class shows it.
    if (event->type() == QEvent::ToolTip)
        setToolTip(SPF_Hint_Range());
    else if (event->type() == QEvent::FontChange)
        Hold_Height();
    return QLineEdit::event(event);
}

void TSpinEditFloat::Place_Buttons()
{
    const int h = std::max(height() - 4, 8);
    // At width 80 the buttons start at 63 and leave 2 pixels for the frame; the text margin of 17
    // keeps the digits from running under them.
    Button->setGeometry(width() - Button_Width - 2, 2, Button_Width, h);
    setTextMargins(0, 0, Button_Width + 2, 0);
}
