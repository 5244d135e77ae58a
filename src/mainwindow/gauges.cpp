#include "mainwindow/gauges.h"
#include "mainwindow/f1_view.h"

#include "mainwindow/config_indicators_interface.h"
#include "core/counted_arrays.h"
#include "core/number_routines.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/on_screen_refresh.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/layout_data.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <span>

namespace {

// A colour value 0x00BBGGRR; a system colour (high byte FF) gives the window ground.
QColor Fill_Colour(TColor colour)
{
    if ((colour >> 24) == 0xFF)
        return QApplication::palette().color(QPalette::Window);
    return Color_Value_To_QColor(colour);
}

// Fills columns left .. right - 1 over the full height, cut to the image.
void Fill_Columns(QPainter &painter, const QImage &image, int left, int right, const QColor &colour)
{
    left = std::max(left, 0);
    right = std::min(right, image.width());
    if (right > left)
        painter.fillRect(QRect(left, 0, right - left, image.height()), colour);
}

QImage New_Image(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The design size of a picture of the main window as the layout recorded it (its design rectangle
// when the layout has not run).
QSize Design_Size(const QWidget *image, int width, int height)
{
    if (width > 0 && height > 0)
        return {width, height};
    return image ? GEN_Design_Rect(image).size() : QSize();
}

void Set_Text(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

// Timer_INJ_Load seen through the peak logic.
class QTimer_Load_Timer final : public Load_Timer_Interface
{
public:
    explicit QTimer_Load_Timer(QTimer *timer) : timer_(timer) {}
    bool Running() const override { return timer_->isActive(); }
    int Interval() const override { return timer_->interval(); }
    void Start(int interval_ms) override { timer_->start(interval_ms); }
    void Stop(int interval_ms) override
    {
        timer_->stop();
        timer_->setInterval(interval_ms);
    }

private:
    QTimer *timer_;
};

} // namespace

// ---- Injector load --------------------------------------------------------------------------------

void Load_Peak_Update(std::int32_t load, Load_Timer_Interface &timer)
{
    if (load > Gauges.Load_Peak) {
        Gauges.Load_Peak = load;
        timer.Start(Load_Hold_Ms);
    } else if (load < Gauges.Load_Peak && !timer.Running()) {
        timer.Start(Load_Decay_Ms);
    }
    Gauges.Load_Peak = std::min(Gauges.Load_Peak, 100);
}

void Load_Peak_Tick(std::int32_t load, Load_Timer_Interface &timer)
{
    if (timer.Interval() == Load_Hold_Ms)
        timer.Stop(Load_Decay_Ms);  // the hold has run out; the redraw starts the decay
    else if (load < Gauges.Load_Peak)
        --Gauges.Load_Peak;
    else
        timer.Stop(timer.Interval());
}

QImage Load_Bar_Image(int width, int height, std::int32_t load, std::int32_t peak)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image = New_Image(width, height);
    QPainter painter(&image);
    const QColor blue = Color_Value_To_QColor(clBlue), red = Color_Value_To_QColor(clRed);
    painter.setPen(blue);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, height - 1);
    Fill_Columns(painter, image, 0, Percent_Of_Real(width, load), blue);
    const int left = Percent_Of_Real(width, peak - 3);
    Fill_Columns(painter, image, left, left + Percent_Of_Real(width, 3), red);
    return image;
}

void Load_Gauge_Draw()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->Image_GEN_Load || !f->Timer_INJ_Load)
        return;
    const std::int32_t load = Load_Gauge_Value();
    const QSize size = Design_Size(f->Image_GEN_Load, GEN_Sizes.Load_Width, GEN_Sizes.Load_Height);
    Label_Picture_Set(f->Image_GEN_Load, Load_Bar_Image(size.width(), size.height(), load, Gauges.Load_Peak));
    QTimer_Load_Timer timer(f->Timer_INJ_Load);
    Load_Peak_Update(load, timer);
    Set_Text(f->Data_GEN_Load, QString::number(Gauges.Load_Peak) + u'%');
}

void Load_Gauge_Tick()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->Timer_INJ_Load)
        return;
    QTimer_Load_Timer timer(f->Timer_INJ_Load);
    Load_Peak_Tick(Load_Gauge_Value(), timer);
    Load_Gauge_Draw();
}

// ---- Cylinder spread ------------------------------------------------------------------------------

void Spread_Clear()
{
    for (Spread_Record &r : Gauges.Spread_History_A)
        r.fill(0);
    for (Spread_Record &r : Gauges.Spread_History_B)
        r.fill(0);
    Gauges.Spread_Gas = 0;
    Gauges.Spread_Petrol = 0;
    Gauges.Spread_Cleared = true;
    Gauges.Spread_Cylinders = 0;
}

namespace {

std::int32_t Spread_Push(Spread_Record &record, std::int32_t sample)
{
    return Moving_Average_Push(std::span<qint32>(record.data(), record.size()), Spread_Samples, sample);
}

// Above this a timing value is no time within one engine cycle.
constexpr std::int32_t Spread_Timing_Limit = 3000000;

} // namespace

bool Spread_Compute(const std::int32_t *timing, int cylinders, int work_mode)
{
    if (!Gauges.Spread_Cleared)
        Spread_Clear();
    const int n = cylinders;
    if (!timing || !(n == 3 || n == 4 || n == 5 || n == 6 || n == 8))
        return false;
    for (int c = 1; c <= n; ++c)
        if (timing[c] <= 0 || timing[c] >= Spread_Timing_Limit)
            return false;
    // Intervals of another cylinder count (the replies before the configuration was read, another
    // car) say nothing about this one: the histories start again.
    if (Gauges.Spread_Cylinders != n) {
        if (Gauges.Spread_Cylinders != 0)
            Spread_Clear();
        Gauges.Spread_Cylinders = n;
    }

    // Stage A: from the largest timing value down, each cylinder receives the gap to the next
    // smaller value; the cylinder with the smallest value receives that value itself.
    std::array<bool, 9> active{};
    for (int c = 1; c <= n; ++c)
        active[c] = true;
    int pushes = 0;
    std::int32_t previous = 0, minimum = Spread_Timing_Limit;
    int previous_cylinder = 0;
    // Every pass pushes, retires a cylinder or is followed by a pass that pushes.
    for (int pass = 0; pushes < n && pass < 4 * n + 4; ++pass) {
        int largest_cylinder = 0;
        std::int32_t largest = std::numeric_limits<std::int32_t>::min();
        for (int c = 1; c <= n; ++c) {
            if (!active[c])
                continue;
            if (timing[c] > largest) {
                largest = timing[c];
                largest_cylinder = c;
            }
            minimum = std::min(minimum, timing[c]);
        }
        if (largest_cylinder == 0)
            break;
        if (largest == minimum && largest == previous) {
            Spread_Push(Gauges.Spread_History_A[largest_cylinder], largest);
            ++pushes;
            continue;
        }
        if (largest != minimum)
            active[largest_cylinder] = false;
        if (previous > 0) {
            Spread_Push(Gauges.Spread_History_A[previous_cylinder], previous - largest);
            ++pushes;
        }
        previous = largest;
        previous_cylinder = largest_cylinder;
    }

    // Stage B: the deviation of each cylinder's interval from the mean interval.
    std::int64_t sum = 0;
    for (int c = 1; c <= n; ++c)
        sum += Gauges.Spread_History_A[c][0];
    const std::int32_t mean = std::int32_t(sum / n);
    std::int32_t p = 0, m = 0;
    bool have_p = false, have_m = false;
    for (int c = 1; c <= n; ++c) {
        const std::int32_t b = Spread_Push(Gauges.Spread_History_B[c], mean - Gauges.Spread_History_A[c][0]);
        if (b >= 0 && (!have_p || b > p)) {
            p = b;
            have_p = true;
        }
        if (b < 0 && (!have_m || b < m)) {
            m = b;
            have_m = true;
        }
    }
    (work_mode == 4 ? Gauges.Spread_Gas : Gauges.Spread_Petrol) = p - m;
    return true;
}

QImage Range_Bar_Image(int width, int height, std::int32_t spread_gas, std::int32_t spread_petrol, bool gas_mode)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image = New_Image(width, height);
    QPainter painter(&image);
    const double scale = width / 400.0;
    const int yellow_from = Real_To_Int(150 * scale), red_from = Real_To_Int(300 * scale);
    Fill_Columns(painter, image, 0, yellow_from, Color_Value_To_QColor(clLime));
    Fill_Columns(painter, image, yellow_from, red_from, Color_Value_To_QColor(clYellow));
    Fill_Columns(painter, image, red_from, width, Color_Value_To_QColor(clRed));

    const auto marker = [&](std::int32_t spread, TColor colour) {
        if (spread <= 0)
            return;
        const int x = Real_To_Int(spread * scale);
        int left = x - 2;
        if (x < 3)
            left = 0;
        else if (x + 2 >= width)
            left = width - 4;
        Fill_Columns(painter, image, left, left + 4, Color_Value_To_QColor(colour));
    };
    if (gas_mode) {
        marker(spread_petrol, clOlive);
        marker(spread_gas, clGreen);
    } else {
        marker(spread_gas, clGreen);
        marker(spread_petrol, clOlive);
    }
    return image;
}

void Range_Gauge_Update()
{
    Spread_Compute(Live.Live_Timing, Config_Object.Inject_Num, Live.Live_Work_Mode);
    Range_Gauge_Draw();
}

void Range_Gauge_Draw()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->Image_GEN_Range)
        return;
    // Not drawn while the interactive view lies over it: drawn with the last reply when it goes.
    static auto *refresh = new On_Screen_Refresh(&Range_Gauge_Draw);
    if (QWidget *view = Cover_Over(f->Image_GEN_Range, f->Panel_GEN); view && !refresh->Due(f->Image_GEN_Range, view))
        return;
    const bool gas_mode = Live.Live_Work_Mode == 4;
    const QSize size = Design_Size(f->Image_GEN_Range, GEN_Sizes.Range_Width, GEN_Sizes.Range_Height);
    Label_Picture_Set(f->Image_GEN_Range,
               Range_Bar_Image(size.width(), size.height(), Gauges.Spread_Gas, Gauges.Spread_Petrol, gas_mode));
    Set_Text(f->Data_GEN_Range, QString::number(gas_mode ? Gauges.Spread_Gas : Gauges.Spread_Petrol));
}

// ---- Jet indicator -------------------------------------------------------------------------------

QImage Jet_Bar_Image(int width, int height, std::int32_t lo, std::int32_t hi, std::int32_t gas_avg)
{
    if (width <= 0 || height <= 0 || lo <= 0 || hi < lo)
        return {};
    const std::int32_t mid = std::int32_t((std::int64_t(lo) + hi) / 2);
    const std::int32_t tenth = mid * 10 / 100, fifth = mid * 20 / 100;
    const std::int32_t origin = lo - fifth;
    const std::int32_t span = fifth + hi - origin;
    if (span <= 0)
        return {};
    Jet_Scale_Record &s = Gauges.Jet_Scale;
    s.Origin = origin;
    s.Scale = double(width) / span;
    s.X1 = Real_To_Int((lo - tenth - origin) * s.Scale);
    s.X2 = Real_To_Int((lo - origin) * s.Scale);
    s.X3 = Real_To_Int((hi + tenth - origin) * s.Scale);
    s.X4 = Real_To_Int((hi - origin) * s.Scale);

    QImage image = New_Image(width, height);
    QPainter painter(&image);
    Fill_Columns(painter, image, 0, width, Fill_Colour(Color_Get(Color_Range_Bad_BG)));
    Fill_Columns(painter, image, s.X1, s.X2, Fill_Colour(Color_Get(Color_Range_Medium_BG)));
    Fill_Columns(painter, image, s.X4, s.X3, Fill_Colour(Color_Get(Color_Range_Medium_BG)));
    Fill_Columns(painter, image, s.X2, s.X4, Fill_Colour(Color_Get(Color_Range_Good_BG)));
    if (gas_avg >= 1) {
        const int x = Real_To_Int((double(gas_avg) - origin) * s.Scale);
        int left = x - 3;
        if (x < 0)
            left = 1;
        else if (x > width)
            left = width - 6;
        Fill_Columns(painter, image, left, left + 6, Fill_Colour(Color_Get(Color_Range_Indicator)));
    }
    return image;
}

void GEN_Update_Jets()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->Label_GEN_JET || !f->Image_GEN_JET)
        return;
    // The interactive view's jets widget takes part only when the design has it.
    QWidget *f1_panel = F1_View.Design.F1_Widget_Present[5] ? F1_Widget_Panel(6) : nullptr;
    const auto hide = [&] {
        f->Label_GEN_JET->hide();
        f->Image_GEN_JET->hide();
        if (f1_panel)
            f1_panel->hide();
    };

    std::int32_t lo = 0, hi = 0;
    const int type = Array_Index_Of(Config_Object.Inject_Type, Injector_Type_Names);
    const bool has_window = type > 0 && Config_Indicators().Injector_Type_RPM_Range(type, lo, hi);
    QImage bar;
    if (Live.Live_RPM < 1200 && has_window) {
        const QSize size = Design_Size(f->Image_GEN_JET, GEN_Sizes.JET_Width, GEN_Sizes.JET_Height);
        bar = Jet_Bar_Image(size.width(), size.height(), lo, hi, Live.Live_Gas_Avg);
    }
    if (bar.isNull()) {
        hide();
    } else {
        // Under the interactive view's jets widget the column's own bar stays hidden: it is neither
        // drawn nor shown and hidden again (each of which repaints the view lying over it).
        const bool column = !f1_panel || !Settings.F1_Design;
        f->Label_GEN_JET->setVisible(column);
        f->Image_GEN_JET->setVisible(column);
        if (column)
            Label_Picture_Set(f->Image_GEN_JET, bar);
        if (f1_panel) {
            // Looked up in the jets panel only, and only when it shows a bar: after every reply a
            // search of the whole window would cost more than the drawing.
            auto *f1_image = f1_panel->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Jets_Indic"));
            if (f1_image)
                Label_Picture_Set(f1_image, Jet_Bar_Image(f1_image->width(), f1_image->height(), lo, hi, Live.Live_Gas_Avg));
            f1_panel->show();
        }
    }
    if (f->Button_GEN)
        f->Button_GEN->setVisible(Settings.F1_Design);
}
