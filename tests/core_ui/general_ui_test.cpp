#include "core_ui/general_ui.h"
#include "core_ui/spin_edit_float.h"
#include "support/qt_print.h"
#include "support/wait_until.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
QFont Test_Font()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(10);
    return f;
}
} // namespace

TEST(GeneralUi, TextMeasuring)
{
    const QFont font = Test_Font();
    EXPECT_EQ(Text_Width("", font), 0);
    EXPECT_GT(Text_Width("wide text", font), Text_Width("wide", font));
    EXPECT_EQ(Text_Height("x", font), QFontMetrics(font).height());

    QWidget panel;
    panel.setFont(font);
    EXPECT_EQ(Label_Text_Width("abc", &panel), Text_Width_Pixels("abc", &panel));
    EXPECT_GT(Label_Text_Width("a longer caption", &panel), Label_Text_Width("short", &panel));
    const QString words = QStringLiteral("one two three four five six seven eight nine ten");
    const int one_line = Wrapped_Text_Height(words, 10000, &panel);
    EXPECT_LT(one_line, 2 * QFontMetrics(font).height());
    EXPECT_GE(Wrapped_Text_Height("  " + words + "  ", 80, &panel), 3 * one_line);
}

TEST(GeneralUi, TextWrapWidth)
{
    const QFont font = Test_Font();
    const QFontMetrics fm(font);
    EXPECT_EQ(Text_Wrap_Width(1000, "fits easily", font), "fits easily");

    const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog again and again");
    const int width = fm.horizontalAdvance("the quick brown") + 20;
    const QString wrapped = Text_Wrap_Width(width, words, font);
    const QStringList lines = wrapped.split(QStringLiteral("\n\r"));
    EXPECT_GT(lines.size(), 2);
    for (const QString &l : lines) EXPECT_LE(fm.horizontalAdvance(l), width - 20) << l.toStdString();
    EXPECT_EQ(lines.join(' '), words);

    // A word wider than the limit stands on a line of its own, and the wrapping ends.
    const QString long_word = QStringLiteral("a Supercalifragilisticexpialidocious b");
    const QStringList parts = Text_Wrap_Width(fm.horizontalAdvance("abc") + 20, long_word, font).split(QStringLiteral("\n\r"));
    EXPECT_EQ(parts, (QStringList{"a", "Supercalifragilisticexpialidocious", "b"}));
}

TEST(GeneralUi, FontSizeToFit)
{
    const QFont font = Test_Font();
    auto height_at = [&](int size) {
        QFont f = font;
        f.setPointSize(size);
        return QFontMetrics(f).height();
    };
    auto width_at = [&](int size, const QString &t) {
        QFont f = font;
        f.setPointSize(size);
        return QFontMetrics(f).horizontalAdvance(t);
    };

    // Height decides for a short text: the largest size whose character height + 2 stays below the box.
    const int box_h = 40;
    const int s = Font_Size_To_Fit(6, 1000, box_h, "Hi", font);
    EXPECT_LT(height_at(s) + 2, box_h);
    EXPECT_GE(height_at(s + 1) + 2, box_h);

    // A label whose font is too high shrinks to the largest size that fits the height.
    QLabel big;
    QFont big_font = font;
    big_font.setPointSize(40);
    big.setFont(big_font);
    big.resize(1000, box_h);
    Label_Font_Fit(6, "Hi", &big);
    const int from_big = big.font().pointSize();
    EXPECT_LE(height_at(from_big) + 2, box_h);
    EXPECT_GT(height_at(from_big + 1) + 2, box_h);
    // The minimum holds even when the text would need less.
    EXPECT_EQ(Font_Size_To_Fit(30, 1000, box_h, "Hi", font), 30);

    // Width decides for a long text, down to the minimum.
    const QString text = QStringLiteral("a fairly long caption");
    const int narrow = Font_Size_To_Fit(6, 120, box_h, text, font);
    EXPECT_GE(narrow, 6);
    EXPECT_TRUE(width_at(narrow, text) <= 120 || narrow == 6);
    EXPECT_LT(narrow, s);

    // With no minimum a text that will not fit goes below 8 points.
    EXPECT_LT(Font_Size_To_Fit(0, 30, box_h, text, font), 8);

    QLabel label;
    label.setFont(font);
    label.resize(120, box_h);
    Label_Font_Fit(6, text, &label);
    EXPECT_EQ(label.font().pointSize(), narrow);
}

// The size found by trying few sizes (a guess from the size in hand, its neighbour, then doubling
// and halving steps) is the one the plain walk, one size at a time, finds: boxes from tiny to large,
// texts long and short, with and without a minimum, from labels whose font starts small or large.
TEST(GeneralUi, FontSizeToFitFindsWhatTheWalkOneSizeAtATimeFinds)
{
    const auto height = [](const QFont &base, int size) {
        QFont f = base;
        f.setPointSize(std::clamp(size, 1, 400));
        return QFontMetrics(f).height();
    };
    const auto advance = [](const QFont &base, int size, const QString &text) {
        QFont f = base;
        f.setPointSize(std::clamp(size, 1, 400));
        return QFontMetrics(f).horizontalAdvance(text);
    };
    // The walk as it was written first.
    const auto walk_from = [&](int min, int start, int width, int box_h, const QString &text, const QFont &base) {
        const int m = min > 0 ? min : 8;
        int size = std::clamp(start, 0, 400);
        if (height(base, size) + 2 < box_h) {
            while (height(base, size) + 2 < box_h && size < 400)
                ++size;
            --size;
        } else {
            while (height(base, size) + 2 > box_h && size > m)
                --size;
        }
        while (advance(base, size, text) > width && size > m)
            --size;
        if (advance(base, size, text) > width && min == 0) {
            while (advance(base, size, text) > width && size > 2)
                --size;
            const QString half = text.left(text.size() / 2);
            while (advance(base, size, half) > width && size > m)
                --size;
        }
        return std::max(size, 1);
    };
    const auto walk = [&](int min, int width, int box_h, const QString &text, const QFont &base) {
        return walk_from(min, min, width, box_h, text, base);
    };
    QFont font = QWidget().font();
    const struct Case
    {
        int min, width, height;
        const char *text;
    } cases[] = {{8, 1000, 40, "Hi"},  {8, 60, 200, "0.00"},  {0, 30, 200, "Gas, bar"}, {0, 300, 12, "12345"},
                 {6, 120, 90, "1234"}, {30, 1000, 20, "Hi"},   {0, 20, 300, "1"},        {1, 500, 500, "r.p.m."},
                 {8, 4, 4, "wide"},     {0, 2000, 900, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.width << "x" << c.height << " " << c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Font_Size_To_Fit(c.min, c.width, c.height, text, font), walk(c.min, c.width, c.height, text, font));
    }
    // A label fits from the size its font has.
    for (const int start : {1, 9, 60, 250})
        for (const int min : {0, 6})
            for (const int width : {4, 30, 120, 1000})
                for (const int box_h : {4, 20, 90, 300})
                    for (const char *t : {"20.00", "Gas, bar"}) {
                        const QString text = QString::fromLatin1(t);
                        SCOPED_TRACE(testing::Message() << "label from " << start << ", min " << min << " " << width
                                                        << "x" << box_h << " " << t);
                        QLabel label;
                        QFont start_font = font;
                        start_font.setPointSize(start);
                        label.setFont(start_font);
                        label.resize(width, box_h);
                        Label_Font_Fit(min, text, &label);
                        EXPECT_EQ(label.font().pointSize(), walk_from(min, start, width, box_h, text, start_font));
                    }
}

// A caption's pixel size found from a guess is the one the walk down one pixel at a time finds.
TEST(GeneralUi, PixelSizeToFitWidthFindsWhatTheWalkOnePixelAtATimeFinds)
{
    const QFont font = QWidget().font();
    const auto walk = [&font](int start, int min, int width, const QString &text) {
        int px = start;
        while (px > min) {
            QFont f = font;
            f.setPixelSize(px);
            if (QFontMetrics(f).horizontalAdvance(text) <= width)
                break;
            --px;
        }
        return px;
    };
    for (const int start : {6, 8, 11, 13, 24, 60})
        for (const int width : {0, 10, 40, 75, 120, 400})
            for (const char *t : {"Gas, ms", "Default curve", "Auto-calibration on the load"}) {
                SCOPED_TRACE(testing::Message() << start << " " << width << " " << t);
                const QString text = QString::fromLatin1(t);
                EXPECT_EQ(Pixel_Size_To_Fit_Width(font, start, 8, width, text), walk(start, 8, width, text));
            }
}

TEST(GeneralUi, DragKeepsControlInsideParent)
{
    QWidget parent;
    parent.resize(200, 100);
    QWidget child(&parent);
    child.setGeometry(10, 10, 50, 20);
    QWidget other(&parent);

    Drag_End();
    Drag_Move(&child, 0, QPoint(100, 100));   // no drag begun: nothing moves
    EXPECT_EQ(child.pos(), QPoint(10, 10));

    Drag_Begin(&child, QPoint(5, 5));
    EXPECT_TRUE(Drag_Active());
    EXPECT_EQ(parent.children().last(), &child);   // brought to the front
    Drag_Move(&child, 0, QPoint(25, 15));
    EXPECT_EQ(child.pos(), QPoint(30, 20));
    Drag_Move(&child, 0, QPoint(5, 5));            // mouse back at the grab point: no move
    EXPECT_EQ(child.pos(), QPoint(30, 20));

    struct {
        QPoint mouse;
        int min_left;
        QPoint expected;
    } rows[] = {{QPoint(1000, 1000), 0, QPoint(150, 80)}, {QPoint(-1000, -1000), 0, QPoint(0, 0)},
                {QPoint(-1000, 5), 40, QPoint(40, 0)}};
    for (auto &r : rows) {
        Drag_Begin(&child, QPoint(5, 5));
        Drag_Move(&child, r.min_left, r.mouse);
        EXPECT_EQ(child.pos(), r.expected);
    }
    Control_Drag_Begin(&child);
    EXPECT_TRUE(Drag_Active());
    Drag_End();
    EXPECT_FALSE(Drag_Active());
}

TEST(GeneralUi, ComboAndSpinEdits)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"a", "b", "a"});
    combo.setEditText("a");
    EXPECT_EQ(Combo_Text_Index(&combo), 2);
    combo.setEditText("z");
    EXPECT_EQ(Combo_Text_Index(&combo), -1);
    EXPECT_EQ(Combo_List_Handle(&combo), static_cast<QWidget *>(combo.view()));

    QWidget root;
    auto *edit = new TSpinEditFloat(&root);
    edit->MinValue = 0;
    edit->MaxValue = 1000;
    int changes = 0;
    QObject::connect(edit, &TSpinEditFloat::OnChange, [&] { ++changes; });
    Spin_Edits_Mute(&root, true);
    edit->Set_Position(123);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit->Position(), 123);
    Spin_Edits_Mute(&root, false);
    edit->Set_Position(456);
    EXPECT_GT(changes, 0);
}

TEST(GeneralUi, ColourValues)
{
    EXPECT_EQ(Color_Value_To_QColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(Color_Value_To_QColor(0xA6CAF0), QColor(0xF0, 0xCA, 0xA6));
}

namespace {

// Counts a widget's paint events and the region they covered.
class Paint_Watch : public QObject
{
public:
    explicit Paint_Watch(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent *>(e)->region();
        }
        return false;
    }
    void Reset()
    {
        paints = 0;
        region = QRegion();
    }
    int paints = 0;
    QRegion region;
};

QImage Picture(QSize size, QRect mark = QRect())
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!mark.isNull())
        QPainter(&image).fillRect(mark, Qt::red);
    return image;
}

} // namespace

// A picture that changes in a part repaints that part of its label, and what lies over the label
// elsewhere (the diagram's axis labels, the oscilloscope's scale) is not painted again; a change
// under such a label repaints it, and a picture of another size repaints the whole label. What
// lies under an opaque picture that covers its label is not painted again at all. A drawing that
// says where it changed has that part repainted, cut to the picture.
TEST(GeneralUi, ANewPictureRepaintsOnlyThePartThatChanged)
{
    struct Case
    {
        const char *what;
        QSize size;
        QRect mark;
        QRect repainted; // in the label's coordinates
        bool over_painted;
        bool under_painted;
        QRect hint = QRect(); // where the drawing says it changed; none when null
    };
    const QSize size(200, 100);
    const Case cases[] = {
        {"a mark in the middle", size, QRect(90, 40, 10, 5), QRect(90, 40, 10, 5), false, false},
        {"a mark under the label over the corner", size, QRect(2, 2, 4, 4), QRect(2, 2, 4, 4), true, false},
        {"another size", QSize(180, 100), QRect(90, 40, 10, 5), QRect(0, 0, 200, 100), true, true},
        {"a mark in the part the drawing names", size, QRect(90, 40, 10, 5), QRect(80, 30, 40, 20), false, false,
         QRect(80, 30, 40, 20)},
        {"a named part beyond the picture's edge", size, QRect(190, 92, 10, 8), QRect(180, 80, 20, 20), false, false,
         QRect(180, 80, 40, 40)},
        {"a named part, another size", QSize(180, 100), QRect(90, 40, 10, 5), QRect(0, 0, 200, 100), true, true,
         QRect(90, 40, 10, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(240, 140);
        auto *label = new QLabel(&window);
        label->setGeometry(10, 10, size.width(), size.height());
        auto *over = new QLabel(QStringLiteral("10"), &window); // a scale value over the picture's corner
        over->setGeometry(10, 10, 20, 16);
        Label_Picture_Set(label, Picture(size));
        Paint_Watch label_paints(label), over_paints(over), under_paints(&window);
        window.show();
        window.activateWindow();
        // Shown and active (activation paints the window again).
        ASSERT_TRUE(Wait_Until([&] { return label_paints.paints > 0 && window.isActiveWindow(); }, Event_Timeout,
                               "first paint"));
        label->update();
        ASSERT_TRUE(Wait_Until([&] { return label_paints.paints > 1; }, Event_Timeout, "a paint after activation"));
        label_paints.Reset();
        over_paints.Reset();
        under_paints.Reset();

        if (c.hint.isNull())
            Label_Picture_Set(label, Picture(c.size, c.mark));
        else
            Label_Picture_Set(label, Picture(c.size, c.mark), c.hint);
        ASSERT_TRUE(Wait_Until([&] { return label_paints.paints > 0; }, Event_Timeout, "repaint"));
        // The label under the other one is painted first: both belong to one paint.
        QCoreApplication::processEvents();
        EXPECT_EQ(label_paints.region.boundingRect(), c.repainted);
        EXPECT_EQ(over_paints.paints > 0, c.over_painted);
        EXPECT_EQ(under_paints.paints > 0, c.under_painted);
        EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32), Picture(c.size, c.mark));
    }
}
