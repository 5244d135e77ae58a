// The eight standard widgets of the interactive view: their panels and pictures on Panel_GEN,
// placing and inner layouts, the remote control's LEDs and the DIN1 display following the gas
// level, the software level sensor's animation, and what a click on a widget does.
#include "mainwindow/f1_view.h"

#include "mainwindow/config_commands_interface.h"
#include "link/lambda_trace_views_interface.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/on_screen_refresh.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/canvas_draw.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/averaging_switch.h"
#include "mainwindow/column_handlers.h"
#include "mainwindow/f1_artwork.h"
#include "mainwindow/form_orvix.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRadialGradient>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cmath>
#include <functional>

namespace {

// Object kind of each widget 1..8 (the box editor's numbering).
constexpr std::array<int, 8> Widget_Kinds{6, 7, 5, 8, 9, 10, 11, 12};

constexpr const char *Panel_Names[8] = {"Panel_Gen_F1_Injector_Gas", "Panel_Gen_F1_Injector_Pet", "Panel_Gen_F1_Lambda_OSC",
                                        "Panel_Gen_F1_Pult",         "Panel_Gen_F1_Buttons",      "Panel_Gen_F1_Jets",
                                        "Panel_Gen_F1_Din1",         "Panel_Gen_F1_Tachometer"};

// LED n of F1_Led_State: 0 red, 1..5 green G1..G5, 6 yellow.
constexpr const char *Led_Names[7] = {"R", "G1", "G2", "G3", "G4", "G5", "Y"};

constexpr int Work_Mode_Gas = 4;

// A picture of the view that draws itself at the size it is laid out to.
class F1_Art_Picture : public QLabel
{
public:
    F1_Art_Picture(QWidget *parent, const QString &name, std::function<QImage(QSize)> art)
        : QLabel(parent), Art(std::move(art))
    {
        setObjectName(name);
        setScaledContents(true);
    }

    void Render()
    {
        if (width() < 1 || height() < 1)
            return;
        const qreal ratio = devicePixelRatioF();
        QImage image = Art(QSize(qRound(width() * ratio), qRound(height() * ratio)));
        image.setDevicePixelRatio(ratio);
        setPixmap(QPixmap::fromImage(image));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        Render();
    }

private:
    std::function<QImage(QSize)> Art;
};

// The controls of the widgets, created once per main window.
struct F1_Widget_Controls
{
    QPointer<QFrame> Panel[8];
    QPointer<QLabel> Image_Injector_Gas, Image_Injector_Pet, Image_Lambda_OSC;
    QPointer<QLabel> Image_Pult, Pult_Btn_Up, Pult_Btn_Down;
    QPointer<QFrame> Panel_Pult_Btn;
    std::array<QPointer<QLabel>, 7> Led_On, Led_Off;
    QPointer<QLabel> Image_Buttons;
    std::array<QPointer<QFrame>, 3> Btn_Panel;           // E, D, A
    std::array<QPointer<QLabel>, 3> Btn_Up, Btn_Down, Btn_Label;
    QPointer<QLabel> Image_Jets, Label_Jets_Indic, Image_Jets_Indic;
    QPointer<QLabel> Image_Din1, Label_Din1;
    QPointer<F1_Art_Picture> Image_Tachometer;
    QPointer<QLabel> Image_Tachometer_Arrow;
};
F1_Widget_Controls Widgets;

enum Button_Index { Btn_E = 0, Btn_D = 1, Btn_A = 2 };

QFrame *Panel_GEN_Of_Window()
{
    return Form_Orvix ? Form_Orvix->Panel_GEN : nullptr;
}

bool Designer_On()
{
    return Settings.F1_Designer_On;
}

void Set_Shown(QWidget *w, bool shown)
{
    if (w)
        w->setVisible(shown);
}

void Panel_Colour(QWidget *panel)
{
    if (!panel)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, TColor_To_QColor(F1_View.Design.Creator.Panel_Color));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

QFrame *New_Frame(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAttribute(Qt::WA_StaticContents);
    return frame;
}

// Clicks on the widgets' inner controls: each routed control carries the object kind of its widget.
const char *const Kind_Property = "F1_Widget_Kind";

class F1_Widget_Click_Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
QPointer<F1_Widget_Click_Filter> Click_Filter;

void Route(QWidget *control, int kind)
{
    if (!control || !Click_Filter)
        return;
    control->setProperty(Kind_Property, kind);
    control->installEventFilter(Click_Filter);
}

int Button_Of_Label(const QObject *control)
{
    for (int i = 0; i < 3; ++i)
        if (control && control == Widgets.Btn_Label[i].data())
            return i;
    return -1;
}

void Button_Picture_Show(int button, bool pressed)
{
    Set_Shown(Widgets.Btn_Down[button], pressed);
    Set_Shown(Widgets.Btn_Up[button], !pressed);
}

void Pult_Button_Show(bool pressed)
{
    Set_Shown(Widgets.Pult_Btn_Down, pressed);
    Set_Shown(Widgets.Pult_Btn_Up, !pressed);
}

// The buttons widget's labels outside the designer's mode.
void Button_Label_Mouse_Down(int button)
{
    switch (button) {
    case Btn_E:
        Button_Picture_Show(Btn_E, true);
        Button_GEN_IRCClick();
        break;
    case Btn_D:
        if (Form_Orvix && Form_Orvix->Button_GEN_ID)
            Form_Orvix->Button_GEN_ID->setChecked(!Form_Orvix->Button_GEN_ID->isChecked());
        Config_Commands().Button_GEN_IDClick();
        F1_Buttons_Show_State();
        break;
    case Btn_A:
        if (Form_Orvix && Form_Orvix->Button_GEN_AVR)
            Form_Orvix->Button_GEN_AVR->setChecked(!Form_Orvix->Button_GEN_AVR->isChecked());
        Button_GEN_AVRClick();
        F1_Buttons_Show_State();
        break;
    default: break;
    }
}

bool F1_Widget_Click_Filter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const int kind = watched->property(Kind_Property).toInt();
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int button = Button_Of_Label(watched);
    if (type == QEvent::MouseButtonRelease) {
        // The released pictures come back whatever the mode.
        if (kind == 8)
            Pult_Button_Show(false);
        else if (button == Btn_E && !Designer_On())
            Button_Picture_Show(Btn_E, false);
        return false;
    }
    // A double click's second press counts as a press of its own.
    if (button >= 0 && !Designer_On()) {
        Button_Label_Mouse_Down(button);
        return true;
    }
    F1_Widget_Mouse_Down(kind, mouse);
    return true;
}

QLabel *New_Picture(QWidget *parent, const QString &name, std::function<QImage(QSize)> art)
{
    auto *picture = new F1_Art_Picture(parent, name, std::move(art));
    return picture;
}

QLabel *New_Plain_Picture(QWidget *parent, const QString &name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setScaledContents(true);
    return picture;
}

QLabel *New_Text(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

std::function<QImage(QSize)> Art(F1_Art kind)
{
    return [kind](QSize size) { return F1_Art_Draw(kind, size); };
}

F1_Led_Colour Led_Colour(int led)
{
    return led == 0 ? F1_Led_Colour::Red : led == 6 ? F1_Led_Colour::Yellow : F1_Led_Colour::Green;
}

// The tachometer's scale follows the needle: centred on the needle's pivot, out to its tip.
QImage Tachometer_Dial(QSize size)
{
    QLabel *dial = Widgets.Image_Tachometer;
    QLabel *needle = Widgets.Image_Tachometer_Arrow;
    if (!dial || !needle || needle->width() < 2)
        return F1_Art_Draw(F1_Art::Tachometer_Dial, size);
    const double ratio = dial->width() > 0 ? double(size.width()) / dial->width() : 1.0;
    const double t = needle->width() / 2;
    const QPointF pivot = QPointF(needle->pos() - dial->pos()) + QPointF(t - t * 0.04, t + t * 0.04);
    return F1_Art_Tachometer(size, pivot * ratio, (t - t * 0.15) * ratio);
}

// The needle picture with its grey background made clear and a hub over the pivot.
QImage Needle_Picture(const QImage &drawn)
{
    QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    const QRgb grey = qRgb(128, 128, 128);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == grey)
                line[x] = 0;
    }
    const double t = image.width() / 2;
    if (t >= 4) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF pivot(t - t * 0.04, t + t * 0.04);
        const double r = std::max(2.0, t * 0.10);
        QRadialGradient hub(pivot - QPointF(r / 3, r / 3), r * 1.4);
        hub.setColorAt(0, QColor(0x78, 0x90, 0x9C));
        hub.setColorAt(1, QColor(0x37, 0x47, 0x4F));
        p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 1.5));
        p.setBrush(hub);
        p.drawEllipse(pivot, r, r);
    }
    return image;
}

void Place(QWidget *w, int top, int left, int width, int height)
{
    if (w)
        w->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

QTimer *Soft_Timer()
{
    return Form_Orvix ? Form_Orvix->Timer_SoftWare : nullptr;
}

void Din1_Text(const QString &text)
{
    if (Widgets.Label_Din1 && Widgets.Label_Din1->text() != text)
        Widgets.Label_Din1->setText(text);
}

// The level-sensor type box of the configuration pages (built with them), found once: the LEDs
// ask after every status reply.
QComboBox *GLS_Type_Box()
{
    static QPointer<QComboBox> box;
    if (!Form_Orvix)
        return nullptr;
    if (!box || !Form_Orvix->isAncestorOf(box))
        box = Form_Orvix->findChild<QComboBox *>(QStringLiteral("ComboBox_CFG_GLS_Type"));
    return box;
}

// The configured level-sensor type is the software sensor (the controller counts the gas used).
bool Software_Level_Sensor()
{
    QString type = Config_Object.Level_Type;
    if (QComboBox *combo = GLS_Type_Box(); combo && !combo->currentText().isEmpty())
        type = combo->currentText();
    return type == QLatin1String("SOFTWARE");
}

} // namespace

// ---- Creation ---------------------------------------------------------------------------------

void F1_Widgets_Create()
{
    QFrame *gen = Panel_GEN_Of_Window();
    if (!gen)
        return;
    if (Widgets.Panel[0] && Widgets.Panel[0]->parentWidget() == gen)
        return;
    Widgets = F1_Widget_Controls{};
    Click_Filter = new F1_Widget_Click_Filter(gen);

    for (int n = 1; n <= 8; ++n) {
        QFrame *panel = New_Frame(gen, QString::fromLatin1(Panel_Names[n - 1]));
        panel->hide();
        Widgets.Panel[n - 1] = panel;
    }
    F1_Widget_Controls &w = Widgets;

    // 1, 2: injector rails (the per-cylinder controls are built over them by the configuration).
    w.Image_Injector_Gas = New_Picture(w.Panel[0], QStringLiteral("Image_Gen_F1_Injector_Gas"), Art(F1_Art::Rail_Gas));
    w.Image_Injector_Pet = New_Picture(w.Panel[1], QStringLiteral("Image_Gen_F1_Injector_Pet"), Art(F1_Art::Rail_Petrol));
    Route(w.Image_Injector_Gas, 6);
    Route(w.Image_Injector_Pet, 7);

    // 3: lambda scope.
    w.Image_Lambda_OSC = New_Picture(w.Panel[2], QStringLiteral("Image_Gen_F1_Lambda_OSC"), Art(F1_Art::Lambda_Screen));
    Route(w.Image_Lambda_OSC, 5);

    // 4: remote control: housing, LEDs, button.
    QFrame *pult = w.Panel[3];
    w.Image_Pult = New_Picture(pult, QStringLiteral("Image_Gen_F1_Pult"), Art(F1_Art::Pult_Body));
    Route(w.Image_Pult, 8);
    for (int led = 0; led < 7; ++led) {
        const QString stem = QStringLiteral("Image_Gen_F1_Led_") + QLatin1String(Led_Names[led]);
        const F1_Led_Colour colour = Led_Colour(led);
        w.Led_Off[led] = New_Picture(pult, stem + QStringLiteral("_Off"), [colour](QSize s) { return F1_Art_Led(colour, false, s); });
        w.Led_On[led] = New_Picture(pult, stem + QStringLiteral("_On"), [colour](QSize s) { return F1_Art_Led(colour, true, s); });
        // The LEDs take no clicks: a click there reaches the housing below.
        w.Led_Off[led]->setAttribute(Qt::WA_TransparentForMouseEvents);
        w.Led_On[led]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    w.Panel_Pult_Btn = New_Frame(pult, QStringLiteral("Panel_Gen_F1_Pult_Btn"));
    w.Pult_Btn_Up = New_Picture(w.Panel_Pult_Btn, QStringLiteral("Image_Gen_F1_Pult_Btn_Up"), Art(F1_Art::Pult_Button_Up));
    w.Pult_Btn_Down = New_Picture(w.Panel_Pult_Btn, QStringLiteral("Image_Gen_F1_Pult_Btn_Down"), Art(F1_Art::Pult_Button_Down));
    w.Pult_Btn_Down->hide();
    Route(w.Pult_Btn_Up, 8);
    Route(w.Pult_Btn_Down, 8);

    // 5: buttons panel: plate and the keys "=", "D", "A".
    QFrame *buttons = w.Panel[4];
    w.Image_Buttons = New_Picture(buttons, QStringLiteral("Image_Gen_F1_Buttons"), Art(F1_Art::Buttons_Body));
    Route(w.Image_Buttons, 9);
    const char *keys[3] = {"E", "D", "A"};
    const char *captions[3] = {"=", "D", "A"};
    for (int i = 0; i < 3; ++i) {
        const QString key = QLatin1String(keys[i]);
        w.Btn_Panel[i] = New_Frame(buttons, QStringLiteral("Panel_Gen_F1_Btn_") + key);
        w.Btn_Up[i] = New_Picture(w.Btn_Panel[i], QStringLiteral("Image_Gen_F1_Btn_%1_Up").arg(key), Art(F1_Art::Button_Up));
        w.Btn_Down[i] = New_Picture(w.Btn_Panel[i], QStringLiteral("Image_Gen_F1_Btn_%1_Down").arg(key), Art(F1_Art::Button_Down));
        w.Btn_Down[i]->hide();
        w.Btn_Label[i] = New_Text(w.Btn_Panel[i], QStringLiteral("Label_Gen_F1_Btn_") + key, QLatin1String(captions[i]));
        QFont font = w.Btn_Label[i]->font();
        font.setBold(true);
        w.Btn_Label[i]->setFont(font);
        QPalette palette = w.Btn_Label[i]->palette();
        palette.setColor(QPalette::WindowText, QColor(0x37, 0x47, 0x4F));
        w.Btn_Label[i]->setPalette(palette);
        Route(w.Btn_Label[i], 9);
        Route(w.Btn_Down[i], 9);
        if (i != Btn_A)
            Route(w.Btn_Up[i], 9);
    }

    // 6: jets indicator (the bar is drawn by the jets gauge).
    QFrame *jets = w.Panel[5];
    w.Image_Jets = New_Picture(jets, QStringLiteral("Image_Gen_F1_Jets"), Art(F1_Art::Jets_Background));
    w.Label_Jets_Indic = New_Text(jets, QStringLiteral("Label_Gen_F1_Jets_Indic"), QString());
    w.Image_Jets_Indic = New_Plain_Picture(jets, QStringLiteral("Image_Gen_F1_Jets_Indic"));
    Route(w.Image_Jets, 10);
    Route(w.Label_Jets_Indic, 10);
    Route(w.Image_Jets_Indic, 10);

    // 7: DIN1 display: a dark face with bright digits.
    QFrame *din1 = w.Panel[6];
    w.Image_Din1 = New_Picture(din1, QStringLiteral("Image_Gen_F1_Din1"), Art(F1_Art::Din1_Body));
    w.Label_Din1 = New_Text(din1, QStringLiteral("Label_Gen_F1_Din1"), QString());
    {
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        font.setBold(true);
        w.Label_Din1->setFont(font);
        QPalette palette = w.Label_Din1->palette();
        palette.setColor(QPalette::Window, QColor(0x1B, 0x23, 0x27));
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0xC4, 0x00));
        w.Label_Din1->setPalette(palette);
        w.Label_Din1->setAutoFillBackground(true);
    }
    Route(w.Image_Din1, 11);
    Route(w.Label_Din1, 11);

    // 8: tachometer: the dial and the needle over it.
    QFrame *tacho = w.Panel[7];
    auto *dial = new F1_Art_Picture(tacho, QStringLiteral("Image_Gen_F1_Tachometer"), [](QSize s) { return Tachometer_Dial(s); });
    w.Image_Tachometer = dial;
    w.Image_Tachometer_Arrow = New_Plain_Picture(tacho, QStringLiteral("Image_Gen_F1_Tachometer_Arrow"));
    Route(w.Image_Tachometer, 12);
    Route(w.Image_Tachometer_Arrow, 12);

    // The software level sensor's blink clock.
    if (QTimer *timer = Soft_Timer())
        QObject::connect(timer, &QTimer::timeout, w.Panel[3], [] { F1_Pult_Blink_Tick(); });
}

QWidget *F1_Widget_Panel(int n)
{
    if (n < 1 || n > 8)
        return nullptr;
    return Widgets.Panel[n - 1];
}

int F1_Widget_Of_Kind(int kind)
{
    for (int n = 1; n <= 8; ++n)
        if (Widget_Kinds[n - 1] == kind)
            return n;
    return 0;
}

int F1_Kind_Of_Widget(int n)
{
    return n >= 1 && n <= 8 ? Widget_Kinds[n - 1] : 0;
}

// ---- Placing ----------------------------------------------------------------------------------

void F1_Place_Widget(int n)
{
    QFrame *panel = n >= 1 && n <= 8 ? Widgets.Panel[n - 1].data() : nullptr;
    if (!panel)
        return;
    if (!F1_View.Design.F1_Widget_Present[n - 1]) {
        panel->hide();
        return;
    }
    const F1_Design_Page_Class &box = F1_View.Design.Box;
    F1_Place_Panel(panel, box.Top, box.Left, box.Height, box.Width);
    panel->setFrameShape(QFrame::NoFrame);
    Panel_Colour(panel);
    switch (n) {
    case 1:
    case 2: {
        QLabel *picture = n == 1 ? Widgets.Image_Injector_Gas : Widgets.Image_Injector_Pet;
        F1_Set_Hint(picture, QString());
        F1_Fit_Image(picture, panel, -2);
        break;
    }
    case 3:
        F1_Fit_Image(Widgets.Image_Lambda_OSC, panel, 0);
        if (Widgets.Image_Lambda_OSC)
            F1_View.Lambda_Trace_Size = Widgets.Image_Lambda_OSC->size();
        Lambda_Trace_Views().LS_F1_Trace_Reset();
        break;
    case 4: F1_Pult_Layout(); break;
    case 5: F1_Buttons_Layout(); break;
    case 6:
        if (Widgets.Label_Jets_Indic)
            Widgets.Label_Jets_Indic->setText(LNG_Text(QStringLiteral("Label_GEN_Jets")));
        F1_Jets_Layout();
        break;
    case 7: F1_Din1_Layout(); break;
    case 8:
        F1_Fit_Image(Widgets.Image_Tachometer, panel, -2);
        F1_Fit_Image(Widgets.Image_Tachometer_Arrow, panel, 0);
        if (Widgets.Image_Tachometer_Arrow)
            F1_View.Needle_Size = Widgets.Image_Tachometer_Arrow->size();
        if (Widgets.Image_Tachometer)
            Widgets.Image_Tachometer->Render();
        F1_Tachometer_Needle_Draw();
        break;
    default: break;
    }
    panel->show();
}

// ---- Remote control: LEDs and layout ---------------------------------------------------------

void F1_Pult_Init()
{
    F1_Pult_Leds_All(false);
    F1_Pult_Leds_Show();
    // Each off-picture takes the place of its on-picture as the window was built.
    QFrame *gen = Panel_GEN_Of_Window();
    const F1_Scale &s = F1_View.Start_Scale;
    const int gen_top = gen ? gen->y() : 0, gen_left = gen ? gen->x() : 0;
    for (int led = 0; led < 7; ++led) {
        QLabel *on = Widgets.Led_On[led], *off = Widgets.Led_Off[led];
        if (!on || !off)
            continue;
        const QRect r = on->geometry();
        Place(off, int(std::trunc(r.y() * s.Y * s.Y)) + gen_top, int(std::trunc(r.x() * s.X * s.X)) + gen_left,
              int(std::trunc(r.width() * s.X * s.Y)), int(std::trunc(r.height() * s.X * s.Y)));
    }
}

void F1_Pult_Leds_All(bool value)
{
    F1_View.F1_Led_State.fill(value);
}

namespace {

class F1_Pult_Leds_Standard final : public F1_Pult_Leds_Drawing
{
public:
    void Leds_Draw(const std::array<bool, 7> &state, const F1_Led_Pictures &off, const F1_Led_Pictures &on) override
    {
        for (int led = 0; led < 7; ++led) {
            Set_Shown(off[led], !state[led]);
            if (off[led])
                Set_Shown(on[led], off[led]->isHidden());
        }
    }
};
F1_Pult_Leds_Standard F1_Pult_Leds_Standard_Form;

} // namespace

Variant_Slot<F1_Pult_Leds_Drawing> F1_Pult_Leds_Drawer(&F1_Pult_Leds_Standard_Form);

void F1_Pult_Leds_Show()
{
    // The LEDs are drawn while the remote control shows; it shows their last state when it comes up.
    static auto *refresh = new On_Screen_Refresh(&F1_Pult_Leds_Show);
    if (!refresh->Due(Widgets.Panel[3]))
        return;
    F1_Led_Pictures off{}, on{};
    for (int led = 0; led < 7; ++led) {
        off[led] = Widgets.Led_Off[led];
        on[led] = Widgets.Led_On[led];
    }
    F1_Pult_Leds_Drawer().Leds_Draw(F1_View.F1_Led_State, off, on);
}

void F1_Pult_Set_Led(int led, TColor colour)
{
    if (led < 0 || led > 6)
        return;
    const Color_Item_Id item = led == 0 ? Color_CFG_Level_Reserve : led == 6 ? Color_CFG_Level_Led_Pet : Color_CFG_Level_Led_Gas;
    // The colour the level LED was painted in: the colour-mode value, or the plain-mode value when
    // colours are off.
    F1_View.F1_Led_State[led] = colour == Color_Table.ON[item] || colour == Color_Get(item);
    F1_Pult_Leds_Show();
    if (Live.Live_Work_Mode == Work_Mode_Gas && Software_Level_Sensor())
        F1_Pult_Mode_Show();
    else
        F1_Din1_Show_Level(F1_Din1_Class());
}

void F1_Pult_Layout()
{
    QFrame *panel = Widgets.Panel[3];
    if (!panel)
        return;
    const int W = panel->width(), H = panel->height();
    const int a = int(W * 0.04), b = int(H * 0.04), c = int(W * 0.05), d = int(H * 0.05);
    const int w = (W - 2 * d - 4 * a) / 5;
    const int h = (H - 2 * c - 4 * b) / 5;
    Pult_Button_Show(false);
    // G5 at the left, then G4 .. G1 to the right.
    const int top = b;
    int left = (W - (5 * w + 4 * a)) / 2;
    int left_g5 = left, left_g1 = left;
    for (int led = 5; led >= 1; --led) {
        Place(Widgets.Led_On[led], top, left, w, h);
        Place(Widgets.Led_Off[led], top, left, w, h);
        Set_Shown(Widgets.Led_On[led], true);
        Set_Shown(Widgets.Led_Off[led], false);
        left_g1 = left;
        left += w + a;
    }
    const int bottom_top = H - h - int(H * 0.1);
    for (int led : {6, 0}) {
        const int x = led == 6 ? left_g5 : left_g1;
        Place(Widgets.Led_On[led], bottom_top, x, w, h);
        Place(Widgets.Led_Off[led], bottom_top, x, w, h);
        Set_Shown(Widgets.Led_On[led], true);
        Set_Shown(Widgets.Led_Off[led], false);
    }
    const int bw = int(w * 2.5), bh = int(h * 2.5);
    Place(Widgets.Panel_Pult_Btn, int(h * 1.3) + h + top, (W - bw) / 2, bw, bh);
    // The button's panel stays clear: the housing shows around the round button.
    F1_Fit_Image(Widgets.Image_Pult, panel, -2);
    F1_Fit_Image(Widgets.Pult_Btn_Up, Widgets.Panel_Pult_Btn, 0);
    F1_Fit_Image(Widgets.Pult_Btn_Down, Widgets.Panel_Pult_Btn, 0);
}

// ---- DIN1 display -----------------------------------------------------------------------------

void F1_Din1_Show_Level(int level_class)
{
    static const char *const texts[9] = {"15", "30", "45", "60", "80", "99", "P ", "", " G"};
    if (level_class < 0 || level_class > 8)
        return;
    Din1_Text(QLatin1String(texts[level_class]));
}

int F1_Din1_Class()
{
    const auto &led = F1_View.F1_Led_State;
    if (!led[6]) {
        if (led[0])
            return 0;
        int green = 0;
        for (int g = 1; g <= 5; ++g)
            green += led[g] ? 1 : 0;
        return green;
    }
    const bool blinking = Form_Orvix && Form_Orvix->Timer_BlinkLedAuto && Form_Orvix->Timer_BlinkLedAuto->isActive();
    if (!blinking)
        return 6;
    return led[5] ? 8 : 7;
}

QString F1_Din1_Percent_Text(quint32 counter, quint16 etalon)
{
    const qint64 b = qint64(double(counter) * 0.000032);
    const qint64 c = qint64(double(etalon) * 67.10886);
    if (c == 0)
        return QStringLiteral("0");
    const qint64 e = b * 100 / c;
    // More gas counted than the reference holds: the tank is taken as empty.
    if (e > 100)
        return QStringLiteral("0");
    if (e == 0)
        return QStringLiteral("99");
    return QString::number(100 - e);
}

void F1_Din1_Show_Percent(quint32 counter)
{
    Din1_Text(F1_Din1_Percent_Text(counter, Config_Object.Software_ETALON));
}

void F1_Din1_Layout()
{
    QFrame *panel = Widgets.Panel[6];
    if (!panel)
        return;
    F1_Fit_Image(Widgets.Image_Din1, panel, -2);
    const int W = panel->width(), H = panel->height();
    const int lw = int(W * 0.7);
    Place(Widgets.Label_Din1, int(H * 0.02), (W - lw) / 2, lw, int(H * 0.75));
    Label_Font_Fit(6, QStringLiteral("99"), Widgets.Label_Din1);
}

// ---- Software level sensor --------------------------------------------------------------------

void F1_Pult_Mode_Show()
{
    QTimer *timer = Soft_Timer();
    const bool big = FW_Ident.FW_Byte_Order_Flag;
    const bool running = timer && timer->isActive();
    auto &led = F1_View.F1_Led_State;
    switch (Live.Live_Level_Mode) {
    case 1:
        if (running)
            break;
        if (timer)
            timer->setInterval(300);
        if (big) {
            F1_Pult_Leds_All(true);
            led[0] = led[6] = false;
            F1_Pult_Leds_Show();
        } else if (timer) {
            timer->start();
        }
        Din1_Text(QStringLiteral("--"));
        break;
    case 2:
        if (running)
            break;
        if (timer)
            timer->setInterval(400);
        if (big) {
            F1_Pult_Leds_All(true);
            F1_Pult_Leds_Show();
        }
        if (timer)
            timer->start();
        F1_View.Running_Position = 6;
        F1_View.Running_Count = 0;
        Din1_Text(QStringLiteral(" G"));
        break;
    case 4:
        if (running)
            break;
        if (timer) {
            timer->setInterval(200);
            timer->start();
        }
        Din1_Text(QStringLiteral(" G"));
        break;
    case 8:
        if (!running)
            break;
        timer->stop();
        F1_Pult_Leds_All(true);
        led[0] = led[6] = false;
        F1_Pult_Leds_Show();
        Din1_Text(QStringLiteral("99"));
        break;
    default: break;
    }
}

void F1_Pult_Blink_Tick()
{
    F1_View.F1_Blink_Phase = !F1_View.F1_Blink_Phase;
    const bool phase = F1_View.F1_Blink_Phase;
    if (Live.Live_Work_Mode != Work_Mode_Gas) {
        if (QTimer *timer = Soft_Timer())
            timer->stop();
        return;
    }
    const bool big = FW_Ident.FW_Byte_Order_Flag;
    auto &led = F1_View.F1_Led_State;
    switch (Live.Live_Level_Mode) {
    case 1: F1_Pult_Leds_All(phase); break;
    case 2: {
        Din1_Text(phase ? QStringLiteral("[ G") : QStringLiteral("] G"));
        if (big)
            return;
        // A light running from G5 down, then G1..Gn filling up one more each round.
        int &position = F1_View.Running_Position;
        int &count = F1_View.Running_Count;
        --position;
        F1_Pult_Leds_All(false);
        if (count < position && position >= 1 && position <= 5) {
            led[position] = true;
        } else {
            position = 6;
            ++count;
            if (count >= 6)
                count = 0;
        }
        for (int g = 1; g <= std::min(count, 5); ++g)
            led[g] = true;
        break;
    }
    case 4:
        Din1_Text(phase ? QStringLiteral(" G") : QString());
        if (big) {
            F1_Pult_Leds_All(false);
            led[0] = true;
        } else {
            F1_Pult_Leds_All(phase);
            led[0] = led[6] = false;
        }
        break;
    default: break;
    }
    F1_Pult_Leds_Show();
}

// ---- Buttons, jets ----------------------------------------------------------------------------

void F1_Buttons_Layout()
{
    QFrame *panel = Widgets.Panel[4];
    if (!panel)
        return;
    panel->setFrameShape(QFrame::NoFrame);
    const int W = panel->width(), H = panel->height();
    F1_Fit_Image(Widgets.Image_Buttons, panel, -2);
    const int bw = (W - 4) / 3;
    int left = 2;
    for (int i = 0; i < 3; ++i) {
        QFrame *button = Widgets.Btn_Panel[i];
        if (!button)
            continue;
        button->setFrameShape(QFrame::NoFrame);
        Panel_Colour(button);
        Place(button, 2, left, bw, H - 2);
        left += bw;
        Button_Picture_Show(i, false);
        F1_Fit_Image(Widgets.Btn_Up[i], button, 2);
        F1_Fit_Image(Widgets.Btn_Down[i], button, 2);
        if (QLabel *label = Widgets.Btn_Label[i]) {
            // The caption fills its key; its text stands on the key's face, above the key's side.
            label->setGeometry(button->rect());
            label->raise();
            label->setContentsMargins(0, 0, 0, button->height() / 8);
            Label_Font_Fit(6, label->text(), label);
        }
    }
}

void F1_Jets_Layout()
{
    QFrame *panel = Widgets.Panel[5];
    if (!panel)
        return;
    F1_Fit_Image(Widgets.Image_Jets, panel, -2);
    const int W = panel->width(), H = panel->height();
    const int caption_h = int(H * 0.6);
    Place(Widgets.Label_Jets_Indic, 2, 2, W - 4, caption_h);
    if (Widgets.Label_Jets_Indic)
        Label_Font_Fit(6, Widgets.Label_Jets_Indic->text(), Widgets.Label_Jets_Indic);
    Place(Widgets.Image_Jets_Indic, 2 + caption_h, 2, W - 4, H - caption_h);
}

// ---- Tachometer, button states ---------------------------------------------------------------

void F1_Tachometer_Needle_Draw()
{
    QLabel *needle = Widgets.Image_Tachometer_Arrow;
    const QSize size = F1_View.Needle_Size;
    if (!needle || size.width() < 1 || size.height() < 1)
        return;
    // The needle stays as it is while it keeps its pixels (a speed that moves its tip by less than
    // a pixel draws the same needle); a new position repaints only the part of the dial it leaves
    // and the part it comes to.
    static struct
    {
        QPolygon needle;
        QSize size;
        qint64 pixmap_key = 0;
    } drawn;
    const QPolygon now = Gauge_Needle_Polygon(15, 7, size.width(), Live.Live_RPM, 8000, 0, 300, 60, 4, -4);
    if (drawn.pixmap_key != 0 && drawn.pixmap_key == needle->pixmap().cacheKey() && drawn.needle == now
        && drawn.size == size)
        return;
    Gauge_Needle_Draw(15, 7, QColor(0xE5, 0x39, 0x35), size.height(), size.width(), Live.Live_RPM, 8000, 0, 300, 60, 4, -4);
    Label_Picture_Set(needle, Needle_Picture(Needle_Bitmap));
    drawn = {now, size, needle->pixmap().cacheKey()};
}

void F1_Buttons_Show_State()
{
    Button_Picture_Show(Btn_A, Settings.AVR_Inject_On);
    Button_Picture_Show(Btn_D, Form_Orvix && Form_Orvix->Button_GEN_ID && Form_Orvix->Button_GEN_ID->isChecked());
}

// ---- Clicks -----------------------------------------------------------------------------------

void F1_Widget_Mouse_Down(int kind, QMouseEvent *event)
{
    if (Designer_On()) {
        F1_Widget_Designer_Mouse_Down(kind, event);
        return;
    }
    const Qt::MouseButton button = event ? event->button() : Qt::LeftButton;
    switch (kind) {
    case 5:
        if (const Column_Click_Route *route = Column_Click_Route_Of(QStringLiteral("Label_GEN_LS")))
            Column_Mouse_Down(*route, button);
        break;
    case 6: GEN_Gas_Cylinder_MouseDown(button); break;
    case 7: GEN_Petrol_Cylinder_MouseDown(button); break;
    case 8:
        Pult_Button_Show(true);
        Button_GEN_StatusClick();
        break;
    default: break;  // jets, DIN1, tachometer and the buttons' plate do nothing
    }
}
