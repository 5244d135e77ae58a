#include "core_ui/spin_edit_float.h"
#include "support/qt_print.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

void Key(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types the characters one by one, as the keyboard would.
void Type(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        Key(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode()), QString(c));
}

void Mouse(QWidget *w, QEvent::Type type)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

struct Edit_Setup
{
    int precision, min, max;
};

void Range_Set(TSpinEditFloat &edit, Edit_Setup s)
{
    edit.Precision = s.precision;
    edit.MinValue = s.min;
    edit.MaxValue = s.max;
}

} // namespace

TEST(Float_Spin_Edit, TextReadsAsPosition)
{
    const struct {
        Edit_Setup setup;
        const char *text;
        int position;
    } cases[] = {
        {{1, 0, 1000}, "12.3", 123},
        {{1, 0, 1000}, "12", 12},         // separator removed: 12 whatever the precision
        {{1, 0, 1000}, "5", 5},           // the text 5 is position 5 (0.5 in units)
        {{2, 0, 1000}, "1.25", 125},
        {{1, 0, 1000}, "-0.5", -5},       // not clamped when read
        {{1, 0, 1000}, "5000.0", 50000},
        {{1, 7, 1000}, "", 7},            // empty: MinValue
        {{1, 7, 1000}, "abc", 7},         // letters: MinValue
        {{1, 7, 1000}, "-", 7},
        {{1, 7, 1000}, "99999999999", 7}, // beyond 32 bits: MinValue
        {{0, 7, 1000}, "12.3", 7},        // no decimals: the separator makes it unreadable
        {{0, 7, 1000}, " 42", 42},
    };
    for (const auto &c : cases) {
        TSpinEditFloat edit;
        Range_Set(edit, c.setup);
        edit.blockSignals(true);   // read the text as given, without the change step
        edit.setText(QLatin1String(c.text));
        EXPECT_EQ(edit.Position(), c.position) << c.text;
    }
}

TEST(Float_Spin_Edit, PositionIsShownClampedInFixedPoint)
{
    const struct {
        Edit_Setup setup;
        int value;
        const char *text;
    } cases[] = {
        {{1, 0, 1000}, 123, "12.3"},   {{2, 0, 1000}, 5, "0.05"},    {{1, -100, 100}, -5, "-0.5"},
        {{0, 1, 1000}, 5000, "1000"},  {{0, 1, 1000}, -3, "1"},      {{1, 0, 0}, 5000, "500.0"},
        {{3, 0, 100000}, 1234, "1.234"}, {{1, 10, 5}, 20, "1.0"},      {{1, 10, 5}, 7, "0.7"},
    };
    for (const auto &c : cases) {
        TSpinEditFloat edit;
        Range_Set(edit, c.setup);
        edit.Set_Position(c.value);
        EXPECT_EQ(edit.text(), QLatin1String(c.text)) << c.value;
    }
    TSpinEditFloat edit;
    Range_Set(edit, {0, 1, 1000});
    edit.Set_Position(5000);
    EXPECT_EQ(edit.Position(), 1000);
}

TEST(Float_Spin_Edit, TypingKeepsThePrecision)
{
    TSpinEditFloat edit;
    Range_Set(edit, {1, 0, 1000});
    edit.clear();
    Type(&edit, QStringLiteral("12.34"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.3"));
    EXPECT_EQ(edit.Position(), 123);

    edit.clear();
    Type(&edit, QStringLiteral("123"));   // a third digit without a separator
    EXPECT_EQ(edit.text(), QStringLiteral("1.2"));
    EXPECT_EQ(edit.Position(), 12);
}

TEST(Float_Spin_Edit, OutOfRangeIsSeenOnceThenClamped)
{
    TSpinEditFloat edit;
    Range_Set(edit, {0, 1, 100});
    edit.clear();
    QList<int> seen;
    QObject::connect(&edit, &TSpinEditFloat::OnChange, [&] { seen << edit.Position(); });
    Type(&edit, QStringLiteral("150"));
    EXPECT_EQ(seen, (QList<int>{1, 15, 150, 100}));
    EXPECT_EQ(edit.text(), QStringLiteral("100"));
}

TEST(Float_Spin_Edit, BadTextComesBackAsAValidValue)
{
    TSpinEditFloat edit;
    Range_Set(edit, {1, 5, 100});
    edit.setText(QStringLiteral("12abc"));   // a paste of letters
    EXPECT_EQ(edit.text(), QStringLiteral("0.5"));
    EXPECT_EQ(edit.Position(), 5);

    edit.clear();                            // emptied while typing: allowed until the control is left
    EXPECT_EQ(edit.text(), QString());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), QStringLiteral("0.5"));
}

TEST(Float_Spin_Edit, KeysStepAndFilter)
{
    TSpinEditFloat edit;
    Range_Set(edit, {1, 0, 100});
    edit.Increment = 5;
    edit.Set_Position(50);
    Key(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.Position(), 55);
    Key(&edit, Qt::Key_Down);
    Key(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.Position(), 45);
    edit.Set_Position(98);
    Key(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.Position(), 100);   // the write clamps
    Key(&edit, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(edit.text(), QStringLiteral("10.0"));

    edit.setReadOnly(true);
    Key(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.Position(), 100);

    edit.setReadOnly(false);
    edit.EditorEnabled = false;
    edit.end(false);
    Key(&edit, Qt::Key_5, QStringLiteral("5"));
    Key(&edit, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit.text(), QStringLiteral("10.0"));
    Key(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.Position(), 95);

    EXPECT_TRUE(edit.SPF_Key_Valid(QLatin1Char('\t')));
    EXPECT_FALSE(edit.SPF_Key_Valid(QLatin1Char('\b')));
    edit.EditorEnabled = true;
    EXPECT_TRUE(edit.SPF_Key_Valid(QLatin1Char('\b')));
    EXPECT_FALSE(edit.SPF_Key_Valid(QLatin1Char('\r')));
    EXPECT_TRUE(edit.SPF_Key_Valid(QLatin1Char('-')));
    EXPECT_TRUE(edit.SPF_Key_Valid(TSpinEditFloat::Decimal_Separator()));
}

TEST(Float_Spin_Edit, EnterLeavesTheControl)
{
    QWidget window;
    auto *edit = new TSpinEditFloat(&window);
    auto *other = new TSpinEditFloat(&window);
    other->move(0, 40);
    Range_Set(*edit, {1, 0, 100});
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(Wait_Until([edit] { return edit->hasFocus(); }, Event_Timeout, "focus on the control"));
    bool exited = false;
    QObject::connect(edit, &TSpinEditFloat::OnExit, [&] { exited = true; });
    edit->blockSignals(true);   // change step muted: the text stays out of range
    edit->setText(QStringLiteral("250.0"));
    edit->blockSignals(false);
    Key(edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_TRUE(exited);
    EXPECT_EQ(edit->text(), QStringLiteral("10.0"));   // leaving clamps
}

TEST(Float_Spin_Edit, NewControlShowsZeroUntilGivenAValue)
{
    TSpinEditFloat edit;
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    EXPECT_EQ(edit.MinValue, 1);
    EXPECT_EQ(edit.MaxValue, 100);
    EXPECT_EQ(edit.Precision, 1);
    EXPECT_EQ(edit.Increment, 1);
    edit.Set_Position(0);   // a write clamps
    EXPECT_EQ(edit.text(), QStringLiteral("0.1"));
}

TEST(Float_Spin_Edit, HintShowsTheRange)
{
    TSpinEditFloat edit;
    Range_Set(edit, {1, 1, 100});
    EXPECT_EQ(edit.SPF_Hint_Range(), QStringLiteral("0.1 .. 10.0"));
    edit.Brackets = true;
    EXPECT_EQ(edit.SPF_Hint_Range(), QStringLiteral("[0.1 .. 10.0]"));
}

TEST(Float_Spin_Edit, HeldArrowButtonRepeats)
{
    TSpinEditFloat edit;
    Range_Set(edit, {0, 0, 1000});
    edit.resize(80, 24);
    edit.show();
    edit.Set_Position(0);
    QWidget *up = edit.Spin_Button()->Up_Button();
    // The time of each step, taken as the position changes.
    QElapsedTimer clock;
    QList<qint64> steps;
    QObject::connect(edit.Spin_Button(), &TSpinButton::OnUpClick, [&] { steps << clock.elapsed(); });
    clock.start();
    Mouse(up, QEvent::MouseButtonPress);
    EXPECT_EQ(edit.Position(), 1);   // once at the press
    ASSERT_TRUE(Wait_Until([&edit] { return edit.Position() >= 4; }, Event_Timeout, "three repeats"));
    ASSERT_GE(steps.size(), 4);
    // The repeat timer is a coarse one: Qt lets it run out up to 5 % early, and a repeat that came
    // late on a busy machine is followed by one that keeps to the timer's schedule, so each repeat
    // is measured from the press. The millisecond clock rounds each reading down by up to 1 ms.
    const auto not_before = [](int ms) { return ms - ms / 20 - 1; };
    EXPECT_GE(steps[1] - steps[0], not_before(400)) << "the first repeat 400 ms after the press";
    EXPECT_GE(steps[2] - steps[0], not_before(500)) << "then every 100 ms";
    EXPECT_GE(steps[3] - steps[0], not_before(600)) << "then every 100 ms";
    Mouse(up, QEvent::MouseButtonRelease);
    const int stopped = edit.Position();
    EXPECT_TRUE(Holds_For([&edit, stopped] { return edit.Position() == stopped; }, 250ms, "position after release"));
}

// A value held beyond the range the user may set is a step of the edit of its own: the arrow keys
// from it toward the range land on the range's end, from that end (or from a value a step short of
// it) back onto the value held, and a key that changes nothing reports no change. Without a value
// held, the keys step within the range as ever.
TEST(Float_Spin_Edit, AValueHeldBeyondTheRangeIsAStepOfItsOwn)
{
    struct Case
    {
        const char *name;
        int lo, hi, step, held;
        std::vector<int> keys;      // Qt::Key_Up or Qt::Key_Down, one after another
        std::vector<int> shown;     // the position after each
    };
    const Case cases[] = {
        {"held below", 3, 32, 1, 0, {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         {0, 3, 4, 3, 0, 0}},
        {"held above, steps of 100", 100, 2500, 100, 65535,
         {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, {65535, 2500, 2400, 2500, 65535, 65535}},
        {"held within", 3, 32, 1, 32, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, {32, 31, 32, 32}},
        {"held at the low end", 3, 32, 1, 3, {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}, {3, 4, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSpinEditFloat edit;
        Range_Set(edit, {0, c.lo, c.hi});
        edit.Increment = c.step;
        edit.SPF_Show_Held_Value(c.held);
        ASSERT_EQ(edit.Position(), c.held);
        int changes = 0;
        QObject::connect(&edit, &TSpinEditFloat::OnChange, [&changes] { ++changes; });
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const int before = edit.Position(), was = changes;
            Key(&edit, c.keys[i]);
            EXPECT_EQ(edit.Position(), c.shown[i]) << "key " << i + 1;
            EXPECT_EQ(changes - was, edit.Position() != before ? 1 : 0) << "key " << i + 1 << ": changes reported";
        }
        // A step from a value short of the end (as an end the edit cannot show leaves it) goes onto the
        // value held beyond.
        if (c.held > c.hi) {
            edit.Set_Position(c.hi - 1);
            Key(&edit, Qt::Key_Up);
            EXPECT_EQ(edit.Position(), c.held) << "a step past the end";
        }
    }
    // Without a value held: within the range, the ends as they were.
    TSpinEditFloat plain;
    Range_Set(plain, {0, 3, 32});
    plain.Set_Position(32);
    Key(&plain, Qt::Key_Up);
    EXPECT_EQ(plain.Position(), 32);
    Key(&plain, Qt::Key_Down);
    EXPECT_EQ(plain.Position(), 31);
}
