/*
 * Builds the monitor window of an autocalibration run and paints what the run reports. Signals
 * from ACB_Run_Notifier bring messages, enable the vacuum fields and open or close the window,
 * while callers push live values, step lights and the three drawn strips through the other
 * routines. The user's choices go straight into Settings and ACB_Innov().
 * Create_ACB_Monitor_Controls comes first; ACB_Monitor_Show then refreshes texts, colours and
 * settings and picks the message or the service panel, but does not itself make the window
 * visible.
 */
#include "calibration/form_acb_monitor.h"

#include "calibration/acb_innov.h"
#include "calibration/acb_run.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/control_make.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace {

using Fixed_Controls::Make;

QLabel *Value_Panel(QWidget *parent, const char *name, int x, int y, int w, int h, int points)
{
    auto *l = Make<QLabel>(parent, name, x, y, w, h);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(points);
    f.setBold(true);
    l->setFont(f);
    return l;
}

void Font_Size(QLabel *l, int points, bool bold = false)
{
    QFont f = l->font();
    f.setPointSize(points);
    f.setBold(bold);
    l->setFont(f);
}

// Every system colour is drawn as the palette's window colour, whichever one it names; other
// values are converted directly.
QColor Item(Color_Item_Id id)
{
    const TColor colour = Color_Get(id);
    if ((colour >> 24) == 0xFF) // a system colour
        return QApplication::palette().color(QPalette::Window);
    return Color_Value_To_QColor(colour);
}

// The style sheet is replaced as a whole, so any other style set on the label this way is lost
// with each change of light.
void Light(QLabel *l, bool green)
{
    if (l)
        l->setStyleSheet(green ? QStringLiteral("color: #008000; font-weight: bold;")
                               : QStringLiteral("color: #C00000; font-weight: bold;"));
}

// The pixmap takes the label's present size, so a resized label gets a fitting picture at its next
// drawing. At least one pixel each way is kept because QPainter cannot paint on a null pixmap, and
// the fill is needed because a new pixmap's content is undefined.
QPixmap Canvas(QLabel *image)
{
    QPixmap pixmap(std::max(1, image->width()), std::max(1, image->height()));
    pixmap.fill(Qt::white);
    return pixmap;
}

} // namespace

// Maps the pressure to the left edge of a 4-pixel marker, or -1 for no marker. The strip spans
// twice the permitted deviation to each side, so its middle half is the permitted range. With
// support 100, 10 percent and width 264, c is 20 and the strip covers 80 to 120: 90 lands at 66,
// 100 at 132 and 110 at 198, the quarter lines of the strip.
int ACB_Vacuum_Marker_X(std::int32_t support, std::int32_t diff_percent, std::int32_t current, int width)
{
    const std::int64_t c = std::int64_t(support) * diff_percent / 50;
    // The integer division can give 0 for small inputs, such as support 4 with 10 percent (40 /
    // 50). Leaving here also keeps the division by 2 * c below from dividing by zero.
    if (c <= 0 || width <= 4)
        return -1;
    if (current > support + c)
        return width - 4;
    if (current < support - c)
        return 0;
    const std::int64_t x = (std::int64_t(current) + c - support) * width / (2 * c);
    // A pressure at the upper end gives x equal to width, so the clamp pulls it back until the
    // whole marker fits: 264 becomes 260.
    return int(std::clamp<std::int64_t>(x, 0, width - 4));
}

void Create_ACB_Monitor_Controls(QWidget &window, ACB_Monitor_Controls &c)
{
    window.resize(560, 386);
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Petrol column.
    c.Label_ACB_Innov_Petrol = Make<QLabel>(&window, "Label_ACB_Innov_Petrol", 8, 8, 260, 52);
    c.Label_ACB_Innov_Petrol->setAlignment(Qt::AlignCenter);
    Font_Size(c.Label_ACB_Innov_Petrol, 16, true);
    c.Label_ACB_Innov_Pet_Supp = Make<QLabel>(&window, "Label_ACB_Innov_Pet_Supp", 8, 64, 110, 20);
    c.Label_ACB_Innov_Pet_Curr = Make<QLabel>(&window, "Label_ACB_Innov_Pet_Curr", 124, 64, 144, 20);
    for (QLabel *l : {c.Label_ACB_Innov_Pet_Supp, c.Label_ACB_Innov_Pet_Curr}) {
        l->setAlignment(Qt::AlignCenter);
        Font_Size(l, 10);
    }
    c.Panel_ACB_Innov_Pet_Supp = Value_Panel(&window, "Panel_ACB_Innov_Pet_Supp", 8, 86, 110, 70, 22);
    c.Panel_ACB_Innov_Pet_Curr = Value_Panel(&window, "Panel_ACB_Innov_Pet_Curr", 124, 86, 144, 70, 38);
    // Vacuum column.
    c.Label_ACB_Innov_Vacuum = Make<QLabel>(&window, "Label_ACB_Innov_Vacuum", 288, 8, 264, 52);
    c.Label_ACB_Innov_Vacuum->setAlignment(Qt::AlignCenter);
    Font_Size(c.Label_ACB_Innov_Vacuum, 16, true);
    c.Label_ACB_Innov_Vac_Supp = Make<QLabel>(&window, "Label_ACB_Innov_Vac_Supp", 288, 64, 126, 20);
    c.Label_ACB_Innov_Vac_Curr = Make<QLabel>(&window, "Label_ACB_Innov_Vac_Curr", 420, 64, 132, 20);
    for (QLabel *l : {c.Label_ACB_Innov_Vac_Supp, c.Label_ACB_Innov_Vac_Curr}) {
        l->setAlignment(Qt::AlignCenter);
        Font_Size(l, 10);
    }
    c.Panel_ACB_Innov_Vac_Supp = Value_Panel(&window, "Panel_ACB_Innov_Vac_Supp", 288, 86, 126, 44, 18);
    c.Panel_ACB_Innov_Vac_Curr = Value_Panel(&window, "Panel_ACB_Innov_Vac_Curr", 420, 86, 132, 44, 22);
    c.Image_ACB_Innov_Vacuum = Make<QLabel>(&window, "Image_ACB_Innov_Vacuum", 288, 134, 264, 22);
    c.CheckBox_ACB_Innov_Vac_Ctrl = Make<QCheckBox>(&window, "CheckBox_ACB_Innov_Vac_Ctrl", 288, 162, 20, 22);
    c.Label_ACB_Innov_Vac_Ctrl = Make<QLabel>(&window, "Label_ACB_Innov_Vac_Ctrl", 308, 162, 244, 22);
    c.Label_ACB_Innov_Vac_PerCent = Make<QLabel>(&window, "Label_ACB_Innov_Vac_PerCent", 308, 188, 188, 22);
    c.UpDown_ACB_Innov_Vac_PerCent = Make<QSpinBox>(&window, "UpDown_ACB_Innov_Vac_PerCent", 500, 188, 52, 22);
    // Range and value are set before the handlers are connected, so these starting values do not
    // overwrite Settings.ACB_Vacuum_Diff.
    c.UpDown_ACB_Innov_Vac_PerCent->setRange(0, 100);
    c.UpDown_ACB_Innov_Vac_PerCent->setValue(10);
    // Message panel with the three lights below the message, three equal columns.
    c.Panel_ACB_Innov_MSG = Make<QFrame>(&window, "Panel_ACB_Innov_MSG", 8, 218, 544, 160);
    c.Panel_ACB_Innov_MSG->setFrameShape(QFrame::Panel);
    c.Panel_ACB_Innov_MSG->setFrameShadow(QFrame::Sunken);
    c.Label_ACB_Innov_MSG = Make<QLabel>(c.Panel_ACB_Innov_MSG, "Label_ACB_Innov_MSG", 6, 6, 532, 112);
    c.Label_ACB_Innov_MSG->setAlignment(Qt::AlignCenter);
    c.Label_ACB_Innov_MSG->setWordWrap(true);
    Font_Size(c.Label_ACB_Innov_MSG, 12);
    c.Label_ACB_Innov_MSG->setStyleSheet(QStringLiteral("color: #0000FF;"));
    // The lights are stored under their own numbers 1 to 3, as ACB_Monitor_Steps_Lit expects;
    // element 0 is not filled here.
    for (int n = 1; n <= 3; ++n) {
        c.Label_ACB_Innov_S[std::size_t(n)] =
            Make<QLabel>(c.Panel_ACB_Innov_MSG, "Label_ACB_Innov_S", 6 + (n - 1) * 177, 124, 177, 28);
        // Make received the same name for all three labels, so the number is added to keep the
        // object names distinct.
        c.Label_ACB_Innov_S[std::size_t(n)]->setObjectName(QStringLiteral("Label_ACB_Innov_S") + QString::number(n));
        c.Label_ACB_Innov_S[std::size_t(n)]->setAlignment(Qt::AlignCenter);
        c.Label_ACB_Innov_S[std::size_t(n)]->setText(QStringLiteral("S") + QString::number(n));
        Light(c.Label_ACB_Innov_S[std::size_t(n)], false);
    }
    // Technician panel (service mode).
    c.Panel_ACB_Innov_Secret = Make<QFrame>(&window, "Panel_ACB_Innov_Secret", 8, 218, 544, 160);
    c.Panel_ACB_Innov_Secret->setFrameShape(QFrame::Panel);
    c.Panel_ACB_Innov_Secret->setFrameShadow(QFrame::Sunken);
    QWidget *s = c.Panel_ACB_Innov_Secret;
    c.Label_ACB_Innov_Gas_Offset = Make<QLabel>(s, "Label_ACB_Innov_Gas_Offset", 6, 6, 300, 20);
    c.Label_ACB_Innov_Factor_Calc = Make<QLabel>(s, "Label_ACB_Innov_Factor_Calc", 6, 28, 300, 20);
    c.Label_ACB_Innov_Step = Make<QLabel>(s, "Label_ACB_Innov_Step", 6, 50, 80, 20);
    for (int n = 1; n <= 3; ++n) {
        QLabel *l = Make<QLabel>(s, "Label_ACB_Innov_Step_", 90 + (n - 1) * 40, 50, 36, 20);
        l->setObjectName(QStringLiteral("Label_ACB_Innov_Step_") + QString::number(n));
        l->setText(QString::number(n));
        Light(l, false);
        c.Label_ACB_Innov_Step_N[std::size_t(n)] = l;
    }
    c.ComboBox_Innov_Type = Make<QComboBox>(s, "ComboBox_Innov_Type", 312, 6, 224, 24);
    for (const char *item : ACB_Innov_Type_Items)
        c.ComboBox_Innov_Type->addItem(QLatin1String(item));
    // The first choice is made before currentIndexChanged is connected, so it leaves
    // ACB_Innov().Type as it is.
    c.ComboBox_Innov_Type->setCurrentIndex(1);
    c.Image_ACB_Innov_Mass = Make<QLabel>(s, "Image_ACB_Innov_Mass", 6, 76, 530, 36);
    c.Image_ACB_Offset = Make<QLabel>(s, "Image_ACB_Offset", 6, 118, 530, 36);
    c.Panel_ACB_Innov_Secret->hide();
    c.Timer_Close = new QTimer(&window);
    c.Timer_Close->setObjectName(QStringLiteral("Timer_Close"));
    // Once started, the timer closes the window a single time after 3 seconds.
    c.Timer_Close->setSingleShot(true);
    c.Timer_Close->setInterval(3000);

    // This has to follow the creation of the last control, since findChildren returns only widgets
    // that already exist. It also reaches those nested in the two panels.
    for (QWidget *w : window.findChildren<QWidget *>())
        Apply_User_Font_Face(w);

    QWidget *win = &window;
    QObject::connect(c.Timer_Close, &QTimer::timeout, win, [win] { win->close(); });
    // The handlers hold this pointer, so c must not move or end before the window. With the window
    // as context, run signals stop arriving once it is destroyed.
    ACB_Monitor_Controls *cp = &c;
    QObject::connect(c.CheckBox_ACB_Innov_Vac_Ctrl, &QCheckBox::toggled, win, [cp](bool on) {
        Settings.ACB_Vacuum_Ctrl = on;
        cp->UpDown_ACB_Innov_Vac_PerCent->setEnabled(on);
        cp->Label_ACB_Innov_Vac_PerCent->setEnabled(on);
    });
    QObject::connect(c.UpDown_ACB_Innov_Vac_PerCent, &QSpinBox::valueChanged, win,
                     [](int v) { Settings.ACB_Vacuum_Diff = v; });
    QObject::connect(c.ComboBox_Innov_Type, &QComboBox::currentIndexChanged, win, [](int i) {
        // The index is -1 when nothing is selected, which would become a huge array position after
        // the cast. The type table must keep the order of ACB_Innov_Type_Items, because the
        // position in the list selects the type.
        if (i >= 0 && i < int(ACB_Innov_Type_Of_Item.size()))
            ACB_Innov().Type = ACB_Innov_Type_Of_Item[std::size_t(i)];
    });
    // What a run asks of the monitor while it exists: its messages, the vacuum columns (the variant
    // family reports no vacuum support), opening and closing with the run.
    ACB_Run_Events &run = ACB_Run_Notifier();
    QObject::connect(&run, &ACB_Run_Events::Monitor_Message, win,
                     [cp](const QString &text) { ACB_Monitor_Message(*cp, text); });
    QObject::connect(&run, &ACB_Run_Events::Monitor_Vacuum_Enable, win, [cp](bool on) {
        for (QWidget *w : {static_cast<QWidget *>(cp->Label_ACB_Innov_Vacuum),
                           static_cast<QWidget *>(cp->Panel_ACB_Innov_Vac_Supp),
                           static_cast<QWidget *>(cp->Panel_ACB_Innov_Vac_Curr)})
            w->setEnabled(on);
    });
    QObject::connect(&run, &ACB_Run_Events::Monitor_Show, win, &QWidget::show);
    QObject::connect(&run, &ACB_Run_Events::Monitor_Close, win, &QWidget::close);
}

// The texts are looked up anew at each call, so a changed language appears when the window is next
// prepared by ACB_Monitor_Show or when this is called directly.
void ACB_Monitor_Translate(ACB_Monitor_Controls &c)
{
    c.Label_ACB_Innov_Petrol->setText(LNG_Text_Or_Key("Petrol") + QStringLiteral("\n") + LNG_Text_Or_Key("Dim_MS_Short"));
    c.Label_ACB_Innov_Vacuum->setText(LNG_Text_Or_Key("Label_CLB_Vacuum") + QStringLiteral("\n") + LNG_Text_Or_Key("Dim_Bar_Long"));
    for (QLabel *l : {c.Label_ACB_Innov_Pet_Supp, c.Label_ACB_Innov_Vac_Supp})
        l->setText(LNG_Text_Or_Key("Support"));
    for (QLabel *l : {c.Label_ACB_Innov_Pet_Curr, c.Label_ACB_Innov_Vac_Curr})
        l->setText(LNG_Text_Or_Key("Current"));
    c.Label_ACB_Innov_Vac_Ctrl->setText(LNG_Text_Or_Key("Label_ACB_Innov_Vac_Ctrl"));
    c.Label_ACB_Innov_Vac_PerCent->setText(LNG_Text_Or_Key("Label_ACB_Innov_Vac_PerCent") + QStringLiteral(" %"));
}

void ACB_Monitor_Show(QWidget &window, ACB_Monitor_Controls &c)
{
    window.setWindowTitle(LNG_Text_Or_Key("Label_ACB_Script_Mode") + QStringLiteral(" - ") + LNG_Text_Or_Key("ACB_SCR_Innovational"));
    ACB_Monitor_Translate(c);
    const auto colour = [](QWidget *w, Color_Item_Id id) { Color_Font_Set(w, Color_Get(id)); };
    colour(c.Label_ACB_Innov_Petrol, Color_Gas_ProgressBar);
    colour(c.Panel_ACB_Innov_Pet_Supp, Color_Pet_Pet);
    colour(c.Panel_ACB_Innov_Pet_Curr, Color_Pet_Gas);
    colour(c.Label_ACB_Innov_Vacuum, Color_Pressure);
    colour(c.Panel_ACB_Innov_Vac_Supp, Color_PressDiff);
    colour(c.Panel_ACB_Innov_Vac_Curr, Color_PressColl);
    ACB_Monitor_Message(c, ACB_Run_Prompt_Text(42));
    const bool service = Settings.Service_Mode;
    c.Panel_ACB_Innov_Secret->setVisible(service);
    c.Panel_ACB_Innov_MSG->setVisible(!service);
    c.CheckBox_ACB_Innov_Vac_Ctrl->setEnabled(true);
    c.CheckBox_ACB_Innov_Vac_Ctrl->setChecked(Settings.ACB_Vacuum_Ctrl);
    // A stored percentage outside 0 to 100 is limited by the spin box. If that moves the box, its
    // handler writes the limited value back: with the box at 10, a stored 150 becomes 100 in
    // Settings too.
    c.UpDown_ACB_Innov_Vac_PerCent->setValue(Settings.ACB_Vacuum_Diff);
    // toggled is not emitted when the check box already has the wanted state, so the percent
    // controls are enabled or disabled here as well. Without this they would stay enabled on a
    // first showing with the control switched off.
    c.UpDown_ACB_Innov_Vac_PerCent->setEnabled(Settings.ACB_Vacuum_Ctrl);
    c.Label_ACB_Innov_Vac_PerCent->setEnabled(Settings.ACB_Vacuum_Ctrl);
}

// Texts may carry the line break as "\n\r"; it is reduced to "\n" so that no stray carriage return
// reaches the label. The replacement works on a copy because replace changes the string in place.
void ACB_Monitor_Message(ACB_Monitor_Controls &c, const QString &text)
{
    if (c.Label_ACB_Innov_MSG)
        c.Label_ACB_Innov_MSG->setText(QString(text).replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
}

// Addresses a field by its object name, limited to the five listed here. Any other name, or a
// field not yet created, is ignored without a message.
void ACB_Monitor_Label(ACB_Monitor_Controls &c, const char *name, const QString &text)
{
    for (QLabel *l : {c.Panel_ACB_Innov_Pet_Supp, c.Panel_ACB_Innov_Vac_Supp, c.Label_ACB_Innov_Gas_Offset,
                      c.Label_ACB_Innov_Factor_Calc, c.Label_ACB_Innov_Step})
        if (l && l->objectName() == QLatin1String(name))
            l->setText(text);
}

// Lights numbers 1 up to reversals green and the rest red, on both panels, so the hidden one is
// current too. With 2, the first two are green and the third is red; 0 turns all red, and 3 or
// more turns all green.
void ACB_Monitor_Steps_Lit(ACB_Monitor_Controls &c, int reversals)
{
    for (int n = 1; n <= 3; ++n) {
        Light(c.Label_ACB_Innov_S[std::size_t(n)], n <= reversals);
        Light(c.Label_ACB_Innov_Step_N[std::size_t(n)], n <= reversals);
    }
}

void ACB_Monitor_Live(ACB_Monitor_Controls &c, std::int32_t petrol_smooth, std::int32_t press_coll)
{
    if (!c.Panel_ACB_Innov_Pet_Curr)
        return;
    // The integer division comes first and cuts off the last digit instead of rounding it: 4567
    // becomes 456 and is shown as 4.56, not 4.57.
    c.Panel_ACB_Innov_Pet_Curr->setText(QString::number(double(petrol_smooth / 10) / 100.0, 'f', 2));
    // The pressure is in hundredths of the unit shown, so 35 appears as 0.35.
    c.Panel_ACB_Innov_Vac_Curr->setText(QString::number(press_coll / 100.0, 'f', 2));
}

void ACB_Monitor_Vacuum_Draw(ACB_Monitor_Controls &c, std::int32_t support, std::int32_t diff_percent,
                             std::int32_t press_coll)
{
    QLabel *image = c.Image_ACB_Innov_Vacuum;
    if (!image)
        return;
    // Without a support value there is no scale to draw, so the strip is hidden until a support of
    // at least 1 arrives.
    image->setVisible(support >= 1);
    if (support < 1)
        return;
    QPixmap pixmap = Canvas(image);
    QPainter p(&pixmap);
    const int w = pixmap.width(), h = pixmap.height();
    p.fillRect(0, 0, w / 4, h, Item(Color_Range_Bad_BG));
    p.fillRect(w - w / 4, 0, w / 4, h, Item(Color_Range_Bad_BG));
    // The middle band takes the remainder of the division by 4, so no column stays unpainted: a
    // width of 266 splits into 66, 134 and 66. Its edges follow the scale of ACB_Vacuum_Marker_X,
    // so the good band is the permitted deviation.
    p.fillRect(w / 4, 0, w - 2 * (w / 4), h, Item(Color_Range_Good_BG));
    const int x = ACB_Vacuum_Marker_X(support, diff_percent, press_coll, w);
    if (x >= 0)
        p.fillRect(x, 0, 4, h, Item(Color_Range_Indicator));
    // Painting must end before the pixmap is handed to the label, as a pixmap should not be copied
    // while a painter is active on it.
    p.end();
    image->setPixmap(pixmap);
}

// Draws the eight entries as a stepped line from left to right: positive at the top, negative at
// the bottom, zero in the middle. Only the sign counts, not the size.
void ACB_Monitor_History_Draw(ACB_Monitor_Controls &c, const std::array<std::int8_t, 8> &history)
{
    QLabel *image = c.Image_ACB_Innov_Mass;
    if (!image)
        return;
    QPixmap pixmap = Canvas(image);
    QPainter p(&pixmap);
    const int w = pixmap.width(), h = pixmap.height();
    p.setPen(Qt::lightGray);
    for (int i = 1; i < 8; ++i)
        p.drawLine(i * w / 8, 0, i * w / 8, h);
    p.setPen(QPen(QColor(0, 160, 0), 2));
    // -1 marks that there is no previous level, so the first column gets no vertical joining line.
    int last_y = -1;
    for (int i = 0; i < 8; ++i) {
        const int y = history[std::size_t(i)] > 0 ? 2 : history[std::size_t(i)] < 0 ? h - 3 : h / 2;
        if (last_y >= 0)
            p.drawLine(i * w / 8, last_y, i * w / 8, y);
        // Each edge is computed from the full width instead of a fixed column width, so the line
        // reaches the right border: at width 530 the last column ends at 8 * 530 / 8 = 530, while
        // eight columns of 66 would end at 528.
        p.drawLine(i * w / 8, y, (i + 1) * w / 8, y);
        last_y = y;
    }
    p.end();
    image->setPixmap(pixmap);
}

// Draws the trace as a two-level line, true at the top and false at the bottom. The scale is fixed
// at 400 entries for the full width, so 200 entries fill the left half and entries beyond 400 fall
// outside the picture. An empty trace leaves a white strip.
void ACB_Monitor_Trace_Draw(ACB_Monitor_Controls &c, const std::deque<bool> &trace)
{
    QLabel *image = c.Image_ACB_Offset;
    if (!image)
        return;
    QPixmap pixmap = Canvas(image);
    QPainter p(&pixmap);
    const int w = pixmap.width(), h = pixmap.height();
    p.setPen(QPen(QColor(0, 160, 0), 1));
    int last_y = -1;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const int x0 = int(i * std::size_t(w) / 400), x1 = int((i + 1) * std::size_t(w) / 400);
        const int y = trace[i] ? 2 : h - 3;
        // A vertical line is drawn only where the level changes; equal neighbours already meet at
        // x0.
        if (last_y >= 0 && last_y != y)
            p.drawLine(x0, last_y, x0, y);
        p.drawLine(x0, y, x1, y);
        last_y = y;
    }
    p.end();
    image->setPixmap(pixmap);
}
