// The legend of the correction factors over the calibration diagram: seven items with a letter
// button and a text, the OBD gauges of items 5 and 6, the header and the message button.

#include "calibration/clb_page.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"
#include "calibration/dic_display.h"

#include "config/cfg_page_controls.h"
#include "config/cfg_navigator.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// True only while the stored legend belongs to the present main window. The routines that use the
// stored widget pointers test it first, because a new main window leaves pointers in the record
// that belong to the old one.
bool Legend_Current()
{
    return Form_Orvix && CLB_Page.Legend_Form && CLB_Page.Legend_Form.data() == static_cast<QObject *>(Form_Orvix);
}

// Both tables are indexed directly by item number 1..7. Entry 0 is a filler, and its null key must
// not reach LNG_Text.
constexpr const char *Item_Key[8] = {nullptr,         "Trim_TempGas",  "Trim_PressDiff", "Trim_Power",
                                     "Trim_Vacuum",   "OBD_Factor_PW", "OBD_Factor_IR",  "Trim_TempVap"};
constexpr char Item_Letter[8] = {' ', 'T', 'P', 'U', 'V', 'F', 'I', 'R'};
const QColor Message_Colour(0xCE, 0xF9, 0xFF); // $FFF9CE

bool *Show_Flag(int n)
{
    Settings_Class &s = Settings;
    switch (n) {
    case 1: return &s.CLB_Fac_TempGas_Show;
    case 2: return &s.CLB_Fac_PressDiff_Show;
    case 3: return &s.CLB_Fac_Power_Show;
    case 4: return &s.CLB_Fac_Vacuum_Show;
    case 5: return &s.CLB_Fac_OBD_Power_Show;
    case 6: return &s.CLB_Fac_OBD_IdleRun_Show;
    case 7: return &s.CLB_Fac_TempVap_Show;
    default: return nullptr;
    }
}

// Text of an item with no correction in effect; n must be 1..7. Item 6 is a time that is added, so
// it starts at 0.00 with a unit, while the others are multipliers and start at 1.00.
QString Initial_Text(int n)
{
    const QString name = LNG_Text(QLatin1String(Item_Key[n]));
    if (n == 5)
        return QStringLiteral("- OBD ") + name + QStringLiteral(" = 1.00");
    if (n == 6)
        return QStringLiteral("- OBD ") + name + QStringLiteral(" = 0.00 ") + LNG_Text(QStringLiteral("Dim_MS_Short"));
    return QStringLiteral("- ") + name + QStringLiteral(" = 1.00");
}

// Items 5 and 6 need at least one of their two configuration switches. CLB_Legend_Item_Show
// applies this to the text alone; the letter button does not depend on it.
bool Item_Allowed(int n)
{
    const Config_Class &c = Config_Object;
    if (n == 6)
        return c.OBD_Corr_IR_ON || c.DIC_Idle_Run_ON;
    if (n == 5)
        return c.OBD_Corr_PW_ON || c.DIC_Power_ON;
    return true;
}

// Right click on an item's text.
class Text_Click final : public QObject
{
public:
    // The label is passed as the parent, so the filter is deleted together with the label it
    // watches.
    Text_Click(QObject *parent, int n) : QObject(parent), n_(n) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            CLB_Legend_Click(n_);
            // The right press is consumed here and does not reach the label; other events pass
            // through unchanged.
            return true;
        }
        return false;
    }

private:
    int n_;
};

// Takes design pixels, which the layout scales to the window, and skips a control that does not
// exist.
void Place(QWidget *w, int x, int y, int width, int height)
{
    if (w)
        GEN_Set_Design_Rect(w, x, y, width, height);
}

} // namespace

// Builds the widgets once for each main window; a repeated call with the header already made
// returns at once. Everything is a child of Panel_CLB, which owns and deletes it.
void Calibration_Implementation::CLB_Legend_Create()
{
    TForm_Orvix *f = Form_Orvix;
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (!f || !f->Panel_CLB || (g.Header && Legend_Current()))
        return;
    // The form is recorded before anything is built, since the fonts, placing and showing routines
    // called at the end return early unless Legend_Current() holds. The old record is only
    // cleared, not deleted: its widgets were children of the former window's panel.
    if (!Legend_Current()) { // the first call for this main window
        CLB_Page.Legend_Form = f;
        g = CLB_Legend_Record{};
    }
    QWidget *panel = f->Panel_CLB;
    g.Header = new QLabel(panel);
    g.Header->setObjectName(QStringLiteral("Label_CLB_Legend_Header"));
    g.Header->setAttribute(Qt::WA_TranslucentBackground);
    for (int n = 1; n <= 7; ++n) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("SpeedButton_CLB_Legend_%1").arg(n));
        button->setCheckable(true);
        button->setText(QString(QChar::fromLatin1(Item_Letter[n])));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(false);
        // Qt has already switched the button when clicked arrives, so down is the new state. It is
        // stored first, then CLB_Legend_Item_Show shows or hides the text from the button's
        // checked state.
        QObject::connect(button, &QToolButton::clicked, button, [n](bool down) {
            if (bool *flag = Show_Flag(n))
                *flag = down;
            CLB_Legend_Item_Show(n, true);
        });
        g.Button[size_t(n)] = button;
        auto *text = new QLabel(panel);
        text->setObjectName(QStringLiteral("Label_CLB_Legend_%1").arg(n));
        text->setAutoFillBackground(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text->installEventFilter(new Text_Click(text, n));
        // Starts hidden; CLB_Legend_Item_Show decides later whether the text may appear.
        text->hide();
        g.Text[size_t(n)] = text;
        if (n == 5 || n == 6) {
            button->hide(); // shown by the OBD status while the controller reports these factors
            // As a child of the text label the gauge moves with it and cannot be seen while the
            // label is hidden. Its range 0..15 gives sixteen positions.
            auto *gauge = new QProgressBar(text);
            gauge->setRange(0, 15);
            gauge->setTextVisible(false);
            gauge->setStyleSheet(QStringLiteral("QProgressBar{border:0;background:transparent}"
                                                "QProgressBar::chunk{background:aqua}"));
            g.Gauge[size_t(n)] = gauge;
        }
    }
    g.Message_Button = new QToolButton(panel);
    g.Message_Button->setObjectName(QStringLiteral("SpeedButton_CLB_Message"));
    g.Message_Button->setCheckable(true);
    g.Message_Button->setText(QStringLiteral("i"));
    g.Message = new QLabel(panel);
    g.Message->setObjectName(QStringLiteral("Label_CLB_Message"));
    g.Message->setWordWrap(true);
    g.Message->setAlignment(Qt::AlignCenter);
    g.Message->setAutoFillBackground(true);
    g.Small = new QLabel(panel);
    g.Small->setObjectName(QStringLiteral("Label_CLB_Message_Small"));
    g.Small->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g.Small->setAutoFillBackground(true);
    for (QLabel *l : {g.Message, g.Small}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Message_Colour);
        l->setPalette(p);
        l->hide();
    }
    // Releasing the button also hides the mode line, but pressing it does not bring that line
    // back. The record is fetched anew at each click, as the lambda captures nothing.
    QObject::connect(g.Message_Button, &QToolButton::clicked, g.Message_Button, [](bool down) {
        CLB_Legend_Record &g = CLB_Page.Legend;
        g.Message->setVisible(down);
        g.Small->setVisible(down);
        if (!down && CLB_Diagram_Page().Label_CLB_DIC_On_Off)
            CLB_Diagram_Page().Label_CLB_DIC_On_Off->hide();
    });
    // The texts must be filled before CLB_Legend_Place, which measures them to set the label
    // widths.
    for (int n = 1; n <= 7; ++n)
        if (g.Text[size_t(n)]->text().isEmpty())
            g.Text[size_t(n)]->setText(Initial_Text(n));
    // The order matters: fonts first, because placing measures text in the final font, then the
    // saved button states, which decide the texts that CLB_Legend_Show makes visible.
    CLB_Legend_Fonts();
    CLB_Legend_Buttons_Apply();
    CLB_Legend_Place();
    CLB_Legend_Show(true);
}

// Also sets the header's text again, so a language change reaches it here; the item texts are left
// alone. Label widths are not recalculated, so CLB_Legend_Place has to follow when the font or
// header text changes.
void Calibration_Implementation::CLB_Legend_Fonts()
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (!g.Header || !Legend_Current())
        return;
    g.Header->setText(LNG_Text(QStringLiteral("OBD_Factors")));
    QList<QWidget *> all = {g.Header, g.Message_Button, g.Message, g.Small};
    for (int n = 1; n <= 7; ++n)
        all << g.Button[size_t(n)] << g.Text[size_t(n)];
    for (QWidget *w : all)
        Apply_User_Font(w, true, true, true, true, false);
}

// Free form of the member for callers that do not use the class; the similar one-line functions
// below do the same.
void CLB_Legend_Fonts() { Calibration_Implementation::Instance().CLB_Legend_Fonts(); }

// Lays out the legend and the message area from the diagram image's design rectangle. It must run
// again after a change of text, font or diagram kind, as widths and the side used depend on them.
void CLB_Legend_Place()
{
    TForm_Orvix *f = Form_Orvix;
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (!f || !g.Header || !CLB_Diagram_Page().Image_CLB || !Legend_Current())
        return;
    const bool factor = Settings.CLB_Diagram;
    // Design pixels throughout: the layout shows them at the window's scale.
    const QRect image = GEN_Design_Rect(CLB_Diagram_Page().Image_CLB);
    const int panel_w = GEN_Design_Rect(f->Panel_CLB).width();
    const int sx = 34;
    const int h = 16;
    const int header_w = g.Header->fontMetrics().horizontalAdvance(g.Header->text()) + 8;
    // With Settings.CLB_Diagram set the legend is aligned to the panel's right edge, otherwise to
    // the image's left edge, 34 pixels in either way.
    const int x0 = factor ? panel_w - sx - header_w : image.left() + sx;
    const int top = image.top() + 24;
    Place(g.Header, x0, top, header_w, h);
    int y = top + h + 2;
    // Rows go down in this order, not by number: item 7 comes fifth and the OBD items 6 and 5 are
    // last. Each row takes 18 pixels, so with image.top() at 10 the header is at 34, the first row
    // at 52 and the seventh at 160.
    for (int n : {1, 2, 3, 4, 7, 6, 5}) {
        QToolButton *b = g.Button[size_t(n)];
        QLabel *t = g.Text[size_t(n)];
        const int tw = t->fontMetrics().horizontalAdvance(t->text()) + 8;
        if (factor) {
            // Here the button is outermost and the text ends 2 pixels to its left. With panel_w
            // 800 and tw 100, right is 766, the button starts at 750 and the text at 648.
            const int right = panel_w - sx;
            Place(b, right - h, y, h, h);
            Place(t, right - h - 2 - tw, y, tw, h);
        } else {
            Place(b, x0, y, h, h);
            Place(t, x0 + h + 2, y, tw, h);
        }
        if (QProgressBar *gauge = g.Gauge[size_t(n)])
            gauge->setGeometry(0, 0, tw, h);
        y += h + 2;
    }
    const int mb = 32;
    // The message area is anchored to the image's lower right corner. For an image at 0,0 of 600
    // by 400 the button lands at 538,330, the message is 360 wide and starts at 174, and the small
    // label sits at 434,312, just above the message.
    const int mx = image.left() + image.width() - 30 - mb;
    const int my = image.top() + image.height() - 54 - mb / 2;
    Place(g.Message_Button, mx, my, mb, mb);
    const int msg_w = image.width() * 60 / 100;
    Place(g.Message, mx - 4 - msg_w, my, msg_w, mb);
    Place(g.Small, mx - 4 - 100, my - 18, 100, 16);
    if (CLB_Diagram_Page().Button_CLB_DIC)
        Place(CLB_Diagram_Page().Button_CLB_DIC, mx + mb - 50, my - 25, 50, 21);
    DIC_Message_Fit(); // above the message, as wide as its text
    if (CLB_Diagram_Page().Label_CLB_Max_RPM_Data)
        Place(CLB_Diagram_Page().Label_CLB_Max_RPM_Data, image.left() + sx, image.top() + image.height() - 60, 130, 16);
    if (CLB_Diagram_Page().Label_CLB_Min_Petrol_Data)
        Place(CLB_Diagram_Page().Label_CLB_Min_Petrol_Data, image.left() + sx, image.top() + image.height() - 42, 130, 16);
}

// Items 5 and 6 are left out on purpose, since the OBD status governs them; item 7 also needs
// FW_Level_86(). The value is kept in g.Shown so that CLB_Legend_Buttons_Apply can repeat it.
void Calibration_Implementation::CLB_Legend_Show(bool v)
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (!g.Header || !Legend_Current())
        return;
    g.Shown = v;
    g.Header->setVisible(v);
    for (int n : {1, 2, 3, 4})
        CLB_Legend_Item_Show(n, v);
    CLB_Legend_Item_Show(7, v && FW_Level_86());
}

void CLB_Legend_Show(bool v) { Calibration_Implementation::Instance().CLB_Legend_Show(v); }

// Unlike CLB_Legend_Show(false) this covers all seven items and the DIC display too. It leaves
// g.Shown as it was, so the next CLB_Legend_Buttons_Apply returns to the state last given to
// CLB_Legend_Show.
void CLB_Legend_Hide_All()
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (!g.Header || !Legend_Current())
        return;
    g.Header->hide();
    for (int n = 1; n <= 7; ++n)
        CLB_Legend_Item_Show(n, false);
    // Hidden explicitly although the text label already hides them: a gauge hidden itself stays
    // hidden when its label is shown again.
    for (int n : {5, 6})
        if (QProgressBar *gauge = g.Gauge[size_t(n)])
            gauge->hide();
    // The DIC display goes with it: counters, bars, the mode line and the message area.
    CLB_DIC_Counters_Show(false);
    for (QWidget *w : {static_cast<QWidget *>(g.Small), static_cast<QWidget *>(g.Message)})
        if (w)
            w->hide();
    if (CLB_Diagram_Page().Label_CLB_DIC_On_Off)
        CLB_Diagram_Page().Label_CLB_DIC_On_Off->hide();
}

// Only the two counter images follow v; the two gauges are hidden for either value.
void Calibration_Implementation::DIC_Counters_Show(bool v)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    for (QWidget *w : {static_cast<QWidget *>(CLB_Diagram_Page().sGauge_CLB_DIC_Gas_Cnt), static_cast<QWidget *>(CLB_Diagram_Page().sGauge_CLB_DIC_Pet_Cnt)})
        if (w)
            w->hide();
    for (QWidget *w : {static_cast<QWidget *>(CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt), static_cast<QWidget *>(CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt)})
        if (w)
            w->setVisible(v);
}

void CLB_DIC_Counters_Show(bool v) { Calibration_Implementation::Instance().DIC_Counters_Show(v); }

// The button follows v alone, while the text also needs the button checked and Item_Allowed(n). An
// unchecked item therefore still shows its letter, so the user can switch it on again.
void CLB_Legend_Item_Show(int n, bool v)
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (n < 1 || n > 7 || !g.Button[size_t(n)] || !Legend_Current())
        return;
    g.Button[size_t(n)]->setVisible(v);
    g.Text[size_t(n)]->setVisible(v && g.Button[size_t(n)]->isChecked() && Item_Allowed(n));
}

// Enabling leaves the text to whoever writes the live value; disabling puts back a neutral one so
// that no old reading remains.
void Calibration_Implementation::CLB_Legend_Item_Text(int n, bool enabled)
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (n < 1 || n > 7 || !g.Button[size_t(n)] || !Legend_Current())
        return;
    g.Button[size_t(n)]->setEnabled(enabled);
    g.Text[size_t(n)]->setEnabled(enabled);
    // The neutral value follows the display mode: with FAC_Diagram_ON off, item 2 reads "= 0.00%"
    // instead of "= 1.00". Items 5 and 6 ignore it and use Initial_Text.
    const QString value = Config_Object.FAC_Diagram_ON ? QStringLiteral(" = 1.00") : QStringLiteral(" = 0.00%");
    if (!enabled)
        g.Text[size_t(n)]->setText(n == 5 || n == 6 ? Initial_Text(n)
                                                     : QStringLiteral("- ") + LNG_Text(QLatin1String(Item_Key[n])) + value);    // The DIC factor readouts of configuration page 7 follow their legend items.
    const Config_Class &c = Config_Object;
    // The configuration pages may not exist yet, so they are tested before their labels. Item 5
    // needs the firmware's flag as well as its switch, item 6 only its switch.
    if (CFG_Pages() && c.Auto_Corr_MAP) {
        if (n == 6 && c.DIC_Idle_Run_ON && CFG_Pages()->Label_DIC_Idle_Run_Data)
            CFG_Pages()->Label_DIC_Idle_Run_Data->setEnabled(enabled);
        if (n == 5 && c.DIC_Power_ON && FW_Ident.FW_DIC_Power_Flag && CFG_Pages()->Label_DIC_Power_Mode_Data)
            CFG_Pages()->Label_DIC_Power_Mode_Data->setEnabled(enabled);
    }
}

// Opens the page where the item's factor is set: for 5 and 6 configuration page 7 when
// Auto_Corr_MAP is on and the OBD page otherwise, for the rest configuration page 9. The button is
// clicked first to bring up the configuration, then the page is chosen.
void CLB_Legend_Click(int n)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    if (n == 5 || n == 6) {
        if (Config_Object.Auto_Corr_MAP) {
            if (f->Button_CFG)
                f->Button_CFG->click();
            CFG_Page_Show(7);
        } else if (f->Button_OBD) {
            f->Button_OBD->click();
        }
        return;
    }
    if (f->Button_CFG)
        f->Button_CFG->click();
    CFG_Page_Show(9);
}

// Copies the saved switches to the buttons, for use after the settings change.
void Calibration_Implementation::CLB_Legend_Buttons_Apply()
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (!Legend_Current())
        return;
    for (int n = 1; n <= 7; ++n)
        if (g.Button[size_t(n)])
            if (bool *flag = Show_Flag(n))
                g.Button[size_t(n)]->setChecked(*flag);
    if (g.Header)
        CLB_Legend_Show(g.Shown);
}

void CLB_Legend_Buttons_Apply() { Calibration_Implementation::Instance().CLB_Legend_Buttons_Apply(); }
