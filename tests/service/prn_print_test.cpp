// The report page as printed: every text whole inside its box. A text too wide for its box, or a
// wrapped text too tall for it, is drawn in a smaller font; one that fits keeps the page's font.

#include "service/prn_print.h"

#include "core_ui/user_font.h"

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

namespace {

// A paint device that keeps the texts drawn on it: each with its font and the area it covers.
class Text_Recorder final : public QPaintDevice
{
public:
    struct Drawn
    {
        QString Text;
        QRectF Area;
        QFont Font;
    };
    QList<Drawn> Texts;

    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 900;
        case PdmHeight: return 1200;
        case PdmWidthMM: return 238;
        case PdmHeightMM: return 318;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        explicit Engine(Text_Recorder &device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                transform_ = state.transform();
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF area(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            device_.Texts.append({item.text(), transform_.mapRect(area), item.font()});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawPath(const QPainterPath &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        Type type() const override { return QPaintEngine::User; }

    private:
        Text_Recorder &device_;
        QTransform transform_;
    };
    mutable Engine engine_{*this};
};

// The inner area of a box of the page, where its text stands (2 pixels inside the box).
QRectF Inner(const PRN_Rect &box, const PRN_Rect &in)
{
    return QRectF(box.Left + in.Left + 2, box.Top + in.Top + 2, in.Width - 4, in.Height - 4);
}

const PRN_Rect &Group_Box_Of_Item(const PRN_Page &page, int item)
{
    return page.Group_Boxes[PRN_Group_Box_Find(page, PRN_Item_Group(item)) - 1].Place;
}

} // namespace

TEST(PRN_Print, Every_Printed_Value_Is_Whole_Inside_Its_Box)
{
    PRN_Main_Fields main;
    const QString model = QStringLiteral("Volkswagen Passat Variant 2.0 TSI Highline 4Motion DSG");
    const QString owner = QStringLiteral("Kowalski");
    const QString remark = QStringLiteral("remark ");
    main.Text[5] = model;
    main.Text[9] = owner;
    main.Text[16] = remark.repeated(120).trimmed();
    PRN_Page page;
    PRN_Page_Default(page, main);
    ASSERT_FALSE(page.Rows.empty());
    page.Rows[0].Cell[1] = QStringLiteral("14.02.2021");
    page.Rows[0].Cell[0] =
        QStringLiteral("Oil change, air and gas filters, spark plugs, the vaporiser's membrane, injector rail and hoses");

    Text_Recorder device;
    {
        QPainter p(&device);
        // The font the printers use: the page's font in pixels at screen resolution.
        QFont font = User_Font();
        font.setPixelSize(11);
        p.setFont(font);
        PRN_Page_Paint(p, page, {});
    }
    const auto drawn = [&](const QString &text) -> const Text_Recorder::Drawn * {
        for (const Text_Recorder::Drawn &d : device.Texts)
            if (d.Text == text)
                return &d;
        return nullptr;
    };
    const PRN_Rect &table = Group_Box_Of_Item(page, 19);
    const struct
    {
        const char *name;
        QString text;
        QRectF inner;
        bool smaller; // too wide at the page's font
    } rows[] = {
        {"a long car model", model, Inner(Group_Box_Of_Item(page, 5), page.Edits[PRN_Edit_Find(page, 5) - 1].Place),
         true},
        {"a service date", page.Rows[0].Cell[1], Inner(table, page.Rows[0].Cell_Place[1]), true},
        {"a long service entry", page.Rows[0].Cell[0], Inner(table, page.Rows[0].Cell_Place[0]), true},
        {"a short owner's name", owner, Inner(Group_Box_Of_Item(page, 9), page.Edits[PRN_Edit_Find(page, 9) - 1].Place),
         false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const Text_Recorder::Drawn *d = drawn(r.text);
        ASSERT_NE(d, nullptr) << "drawn whole, as one line";
        EXPECT_GE(d->Area.left(), r.inner.left() - 0.5);
        EXPECT_LE(d->Area.right(), r.inner.right() + 0.5) << "past the box by " << d->Area.right() - r.inner.right();
        if (r.smaller)
            EXPECT_LT(d->Font.pixelSize(), 11);
        else
            EXPECT_EQ(d->Font.pixelSize(), 11) << "a text that fits keeps the page's font";
    }
    // A wrapped remark too long for its box: every line inside it, the last one included.
    const QRectF memo = Inner(Group_Box_Of_Item(page, 16), page.Memos[PRN_Memo_Find(page, 16) - 1].Place);
    int lines = 0;
    int words = 0;
    for (const Text_Recorder::Drawn &d : device.Texts)
        if (d.Text.startsWith(remark.trimmed())) {
            ++lines;
            words += d.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
            EXPECT_LE(d.Area.bottom(), memo.bottom() + 0.5) << "a line below the box";
            EXPECT_LE(d.Area.right(), memo.right() + 0.5);
        }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(words, 120) << "every word printed";
}
