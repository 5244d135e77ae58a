#pragma once
// The program's numeric input control: an edit box with an up/down button pair that holds an integer
// Position and shows it as a fixed-point number with Precision decimals (a controller value in
// tenths is held as 123 and shown as 12.3). Clamped to MinValue .. MaxValue, stepped by Increment,
// its range shown as a hint; only numeric keys are taken. Every configuration value crosses the
// subsystems as the integer Position.
//
// Reading the text: the decimal separators are removed and the rest is read as an integer, so with
// Precision 1 the text 12.3 reads 123 and the text 5 reads 5 (0.5 in units). Text that is not a
// number, or an empty text, reads as MinValue. A value outside the range is clamped on the next
// change of the text and when the control loses the focus, so the control always comes back to a
// valid value.

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

class QTimer;

// A speed button that repeats its click while it is held: once at the press, again after 400 ms,
// then every 100 ms until the mouse is released (or leaves the button).
class TTimerSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TTimerSpeedButton(QWidget *parent = nullptr);

signals:
    void Repeat_Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Tick();
    QTimer *Repeat_Timer;
};

// The up/down button pair: the up button in the upper half, the down button below it.
class TSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TSpinButton(QWidget *parent = nullptr);
    TTimerSpeedButton *Up_Button() const { return Up; }
    QWidget *FocusControl = nullptr;   // takes the focus when a button is pressed

signals:
    void OnUpClick();
    void OnDownClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TTimerSpeedButton *Up;
    TTimerSpeedButton *Down;
};

class TSpinEditFloat : public QLineEdit
{
    Q_OBJECT
public:
    explicit TSpinEditFloat(QWidget *parent = nullptr);

    // Properties (plain fields; a change takes effect at the next read or write of Position).
    int Precision = 1;        // decimals shown
    int MinValue = 1;         // no clamping at all when MinValue = MaxValue
    int MaxValue = 100;
    int Increment = 1;
    bool Brackets = false;    // the range hint in square brackets
    bool EditorEnabled = true;   // typing allowed (else only the buttons and arrow keys change it)

    // Position: empty or unreadable text gives MinValue; the result is not clamped.
    int Position() const;
    // Writes SPF_Format(value): the clamped value as fixed-point text.
    void Set_Position(int value);
    int Value() const { return Position(); }
    void Set_Value(int value) { Set_Position(value); }

    int SPF_Clamp(int value) const;
    // The range lo .. hi the user may set, reaching `held` where a value held lies beyond it (a
    // value read or opened is shown as it is held).
    void SPF_Range_Reaching(int lo, int hi, int held)
    {
        MinValue = std::min(lo, held);
        MaxValue = std::max(hi, held);
    }
    // Shows a value held (read or opened) where the edit, its range lo .. hi, shows its nearest in
    // that range: the range reaches it. An edit that shows another value keeps it, the range reaching
    // that one. A range set otherwise (neither lo .. hi nor the one an earlier call reached) is left
    // as it is.
    void SPF_Show_Held(int lo, int hi, int held);
    // The range the user may set is lo .. hi and the edit's range reaches `held` beyond it: a value
    // held there stays a step of the edit (a step from it toward lo .. hi lands on the near end, a
    // step past that end goes back onto it).
    void SPF_Range_Reaching_Held(int lo, int hi, int held);
    // Shows a value held whatever the edit showed before: within the range the user may set as it
    // is, beyond it with the range reaching it.
    void SPF_Show_Held_Value(int held)
    {
        Set_Position(SPF_Clamp(held));
        SPF_Show_Held(SPF_Set_Min(), SPF_Set_Max(), held);
    }
    // The value clamped to the range the user may set: lo .. hi where the range reaches a value held.
    int SPF_Clamp_To_Set(int value) const;
    // The value the user may set nearest to value: clamped to lo .. hi where the range reaches a
    // value held, the value held itself (an end the range reached) taken as it is.
    int SPF_Clamp_To_Set_Or_Held(int value) const;
    // The ends of the range the user may set: lo .. hi where the range reaches a value held, else
    // MinValue .. MaxValue.
    int SPF_Set_Min() const;
    int SPF_Set_Max() const;
    QString SPF_Format(int value) const;
    // Decimal separators removed, the rest as an integer; false when it is not one.
    bool SPF_Parse(const QString &text, int &value) const;
    QString SPF_Hint_Range() const;
    bool SPF_Key_Valid(QChar c) const;
    // The value a step (a button, an arrow key) gives from position: Increment further, within the
    // range; where the range reaches a value held beyond the range the user may set, that value is a
    // step of its own beyond the range's end, and a step from it toward the range lands on that end.
    int SPF_Step_From(int position, bool up) const;
    void SPF_Step_Up();
    void SPF_Step_Down();
    TSpinButton *Spin_Button() const { return Button; }
    // The decimal separator of the system.
    static QChar Decimal_Separator();

signals:
    void OnChange();       // every change of the text (before the control corrects it)
    void OnExit();         // the control lost the focus (after SPF_Exit)
    void OnMouseLeave();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    void SPF_Change();
    void SPF_Exit();
    bool Paste_Allowed() const;
    void Place_Buttons();
    void Hold_Height();   // no lower than the font needs
    bool Integer_Of(const QString &text, int &value) const;

    TSpinButton *Button;
    // The range before SPF_Show_Held reached a value, and the range it reached.
    bool Held_Reached = false;
    int Held_Set_Min = 0, Held_Set_Max = 0, Held_Reached_Min = 0, Held_Reached_Max = 0;
};
