// Building the main window: its controls, menus, dialogs and timers, the pages' builders run on
// their panels, and every control and timer connected to the unit that handles it. The window's
// class and its state are declared in form_orvix.h; this unit sits above the units it connects, and
// none of them includes it.

#include "mainwindow/form_orvix.h"
#include "mainwindow/viewer_window_capture_interface.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/averaging_switch.h"
#include "mainwindow/column_handlers.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_about.h"
#include "mainwindow/form_color.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_sound.h"
#include "mainwindow/gauges.h"
#include "mainwindow/hot_keys.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/menu_handlers.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/startup_deferral.h"
#include "mainwindow/skin_manager.h"
#include "mainwindow/small_dialogs.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/diagnostics_window_interface.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

// The design font of the window and the fonts the program names, with DejaVu Sans standing in
// for the Windows fonts, so every machine renders the window alike.
void Font_Substitutions_Install()
{
    // The substitution table belongs to QFont as a whole, not to a window, so filling it once per
    // process is enough. The constructor calls this before it sets the first font, so "MS Sans
    // Serif" can already be resolved through the table.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString dejavu = QStringLiteral("DejaVu Sans");
    for (const char *family : {"MS Sans Serif", "Tahoma", "MS Shell Dlg", "MS Shell Dlg 2"})
        QFont::insertSubstitution(QString::fromLatin1(family), dejavu);
}

// Makes a repeating timer that the owner deletes with its other children. The interval given here
// is only a starting value: start() without an argument uses it, while start(ms) replaces it for
// good. It keeps firing until it is stopped, so a handler that should run once has to stop it.
QTimer *New_Timer(QObject *owner, const char *name, int interval_ms, bool running)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval_ms);
    if (running)
        timer->start();
    return timer;
}

using Design_Controls::Make;
using Design_Controls::Label;
using Design_Controls::Image;
using Design_Controls::Panel;
using Design_Controls::Plain_Panel;
using Design_Controls::Button;
using Design_Controls::Check;

using Design_Controls::Track;

using Design_Controls::Gauge;

// Adds an entry whose visible text is at first its own object name; the same name stays as the key
// to find it by. The new entry goes to the end of the menu, so the order of the calls fixes the
// position that Menu_Sub_Item counts.
QAction *Item(QMenu *menu, const char *name, const QKeySequence &shortcut = QKeySequence())
{
    QAction *action = menu->addAction(QString::fromLatin1(name));
    action->setObjectName(QString::fromLatin1(name));
    // An empty sequence, the default argument, means no short-cut. With the window context the key
    // works whenever this window is active, whichever of its controls has the focus.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    return action;
}

} // namespace

// The steps depend on each other. Create_Page_Bar connects Button_GEN, which the indicator column
// makes; the calibration's builder gets the window only when the panels of pages 0, 2 and 9 and
// the auto-calibration bar exist; the layout comes last, when there is something to place. A step
// moved forward would work with members that are still null.
TForm_Orvix::TForm_Orvix(QWidget *parent) : QMainWindow(parent)
{
    Font_Substitutions_Install();
    // Set before any control is made, so code called from here on can use the pointer, though the
    // members not yet built are still null. The destructor clears it only when it still points to
    // this window.
    Form_Orvix = this; // the layout engine reaches the controls through the one instance
    setObjectName("Form_Orvix");
    setWindowTitle(QStringLiteral("ORVIX"));
    // Half of the 800 x 540 design in each direction. The limit applies to the whole client area,
    // so the menu bar takes its share of the 270.
    setMinimumSize(400, 270);

    Panel_Orvix = new QWidget(this);
    Panel_Orvix->setObjectName("Panel_Orvix");
    // A plain child widget does not paint a background of its own unless this is on; without it
    // the palette colour set below would not show.
    Panel_Orvix->setAutoFillBackground(true);
    {
        // The palette is copied, changed and set back, because palette() gives read-only access.
        // Controls on the panel inherit this palette and the font below unless they set their own.
        QPalette palette = Panel_Orvix->palette();
        palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0)); // button face
        Panel_Orvix->setPalette(palette);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setBold(true);
        // A size in pixels does not depend on the screen's DPI, so text keeps its proportion to
        // the pixel geometry. The same 13 is given below as the design font size and the two have
        // to agree.
        font.setPixelSize(13);
        Panel_Orvix->setFont(font);
    }
    // The main window takes ownership of the panel and from now on fits it into the area below the
    // menu bar.
    setCentralWidget(Panel_Orvix);
    // The design area adds up from its parts: 168 for the indicator column and 632 for the pages
    // make 800 across; 496 for a page, 24 for the page bar and 20 for the info bar make 540 down.
    GEN_Set_Design_Rect(Panel_Orvix, 0, 0, 800, 540);
    GEN_Set_Design_Font_Size(Panel_Orvix, 13);
    Panel_Orvix->setMinimumSize(0, 0);

    Create_Indicator_Column();
    Create_Info_Bar();
    // Spans the column and the pages, 800 wide, but ends at 496, where the page bar starts. It
    // stays hidden until Button_CLBClick or other code shows it, and Button_GENClick acts only
    // while it is hidden.
    Panel_GEN = Panel(Panel_Orvix, "Panel_GEN", 0, 0, 800, 496);
    Panel_GEN->hide();
    Create_CLB_Page();
    Create_Page_Bar();
    Create_CFG_Page();
    Create_OSC_Page();
    Create_ERR_Page();
    Create_OBD_Page();
    Create_TAB_Page();
    Create_ACB_Bar();
    // The calibration's pages: page 0, the RPM table, page 9's diagram view, the auto-calibration bar.
    if (Page_Builders.CLB_Pages)
        Page_Builders.CLB_Pages->Build(*this);
    // The order of these five calls matters: Connect_Column_Handlers connects three buttons of the
    // column, one of the info bar and four timers, so it must follow Create_Timers, and
    // Menu_Handlers_Connect gets a window whose menu, dialogs and timers all exist.
    Create_Menu();
    Create_Dialogs();
    Create_Timers();
    Connect_Column_Handlers();
    Menu_Handlers_Connect(*this);

    // The design placement; the creation step lays the window out again from the settings.
    GEN_Layout_Main_Window(Settings.IND_Location);
    // The client area holds the root panel at design size; the menu bar lies above it.
    resize(800, 540 + menuBar()->sizeHint().height());
}

// The thirteen rows are stacked without gaps: the top of each is the top plus the height of the
// one before, for example 20 + 52 = 72 for the temperature row and 520 + 20 = 540 for the end of
// the last. Changing one height means moving all rows below it and keeping the sum at 540.
void TForm_Orvix::Create_Indicator_Column()
{
    Panel_GEN_Ind = Panel(Panel_Orvix, "Panel_GEN_Ind", 0, 0, 168, 540);
    QWidget *column = Panel_GEN_Ind;

    // Label and value pairs; the layout gives their places.
    const auto pair = [](QWidget *row, const char *label, const char *data, QLabel *&l, QLabel *&d, int top) {
        // The member pointers come in by reference, so the lambda fills the window's own fields.
        // The caption covers 4 to 129 and the value 129 to 164 of the 168 wide row; values are
        // aligned right, so their last digits stand in one line.
        l = Label(row, label, 4, top, 125, 16);
        d = Label(row, data, 129, top, 35, 16, Qt::AlignRight | Qt::AlignVCenter);
    };

    Panel_GEN_RPM = Panel(column, "Panel_GEN_RPM", 0, 0, 168, 20);
    pair(Panel_GEN_RPM, "Label_GEN_RPM", "Data_GEN_RPM", Label_GEN_RPM, Data_GEN_RPM, 2);

    // Three lines of 16 start at 2, 18 and 34 and end at 50 inside the height of 52. The title has
    // the same place as the first line, which is why it is hidden while the three captions are
    // used.
    Panel_GEN_Press = Panel(column, "Panel_GEN_Press", 0, 20, 168, 52);
    Label_GEN_Press = Label(Panel_GEN_Press, "Label_GEN_Press", 4, 2, 125, 16);
    Label_GEN_Press->hide();
    pair(Panel_GEN_Press, "Label_GEN_PVap", "Data_GEN_PVap", Label_GEN_PVap, Data_GEN_PVap, 2);
    pair(Panel_GEN_Press, "Label_GEN_PColl", "Data_GEN_PColl", Label_GEN_PColl, Data_GEN_PColl, 18);
    pair(Panel_GEN_Press, "Label_GEN_PDiff", "Data_GEN_PDiff", Label_GEN_PDiff, Data_GEN_PDiff, 34);

    Panel_GEN_Temp = Panel(column, "Panel_GEN_Temp", 0, 72, 168, 52);
    Label_GEN_Temp = Label(Panel_GEN_Temp, "Label_GEN_Temp", 4, 2, 125, 16);
    Label_GEN_Temp->hide();
    // Lies over the right end of the first value (146 to 166 against 129 to 164), so it is hidden
    // at first. The click is connected all the same and works as soon as other code shows the
    // button.
    Button_GEN_MT = Button(Panel_GEN_Temp, "Button_GEN_MT", 146, 2, 20, 16);
    Button_GEN_MT->hide();
    // Diagnostics_Windows() is called at the click and not while connecting, so the column can be
    // built without using the diagnostics windows.
    connect(Button_GEN_MT, &QPushButton::clicked, this, [] { Diagnostics_Windows().MAP_Temper_Show(); });
    pair(Panel_GEN_Temp, "Label_GEN_TVap", "Data_GEN_TVap", Label_GEN_TVap, Data_GEN_TVap, 2);
    pair(Panel_GEN_Temp, "Label_GEN_TGas", "Data_GEN_TGas", Label_GEN_TGas, Data_GEN_TGas, 18);
    pair(Panel_GEN_Temp, "Label_GEN_TIn", "Data_GEN_TIn", Label_GEN_TIn, Data_GEN_TIn, 34);

    Panel_GEN_Power = Panel(column, "Panel_GEN_Power", 0, 124, 168, 20);
    pair(Panel_GEN_Power, "Label_GEN_Power", "Data_GEN_Power", Label_GEN_Power, Data_GEN_Power, 2);

    Panel_GEN_LS = Panel(column, "Panel_GEN_LS", 0, 144, 168, 32);
    pair(Panel_GEN_LS, "Label_GEN_LS", "Data_GEN_LS", Label_GEN_LS, Data_GEN_LS, 2);
    Image_GEN_LS = Image(Panel_GEN_LS, "Image_GEN_LS", 4, 16, 160, 14);
    SpeedButton_GEN_LS_Fac = Make<QToolButton>(Panel_GEN_LS, "SpeedButton_GEN_LS_Fac", 146, 2, 20, 14);
    SpeedButton_GEN_LS_Fac->hide();
    connect(SpeedButton_GEN_LS_Fac, &QToolButton::clicked, this, [] { Diagnostics_Windows().PV_Show(); });

    Panel_GEN_PB = Panel(column, "Panel_GEN_PB", 0, 176, 168, 24);
    Button_GEN_IRC = Button(Panel_GEN_PB, "Button_GEN_IRC", 2, 2, 20, 20, "=");
    // A disabled button sends no clicked signal, so Button_GEN_IRCClick cannot be reached by the
    // mouse until other code enables it.
    Button_GEN_IRC->setEnabled(false);
    Button_GEN_ID = Button(Panel_GEN_PB, "Button_GEN_ID", 22, 2, 20, 20, "D", true);
    Label_GEN_PI = Label(Panel_GEN_PB, "Label_GEN_PI", 44, 2, 85, 20);
    Data_GEN_PI = Label(Panel_GEN_PB, "Data_GEN_PI", 129, 2, 35, 20, Qt::AlignRight | Qt::AlignVCenter);

    Panel_GEN_PI = Panel(column, "Panel_GEN_PI", 0, 200, 168, 110);

    Panel_GEN_GB = Panel(column, "Panel_GEN_GB", 0, 310, 168, 24);
    Button_GEN_GI = Button(Panel_GEN_GB, "Button_GEN_GI", 2, 2, 20, 20, "*", true);
    Button_GEN_AVR = Button(Panel_GEN_GB, "Button_GEN_AVR", 22, 2, 20, 20, "A", true);
    Label_GEN_GI = Label(Panel_GEN_GB, "Label_GEN_GI", 44, 2, 85, 20);
    Data_GEN_GI = Label(Panel_GEN_GB, "Data_GEN_GI", 129, 2, 35, 20, Qt::AlignRight | Qt::AlignVCenter);

    Panel_GEN_GI = Panel(column, "Panel_GEN_GI", 0, 334, 168, 110);

    Panel_GEN_JET = Panel(column, "Panel_GEN_JET", 0, 444, 168, 24);
    Label_GEN_JET = Label(Panel_GEN_JET, "Label_GEN_JET", 2, 2, 164, 16);
    Image_GEN_JET = Image(Panel_GEN_JET, "Image_GEN_JET", 2, 18, 164, 4);
    // Fills the row over both the caption and the bar below it, so it starts hidden. Its click is
    // connected in Create_Page_Bar, together with the page buttons.
    Button_GEN = Button(Panel_GEN_JET, "Button_GEN", 2, 2, 164, 20, "GEN");
    Button_GEN->hide();

    Panel_GEN_Range = Panel(column, "Panel_GEN_Range", 0, 468, 168, 26);
    Label_GEN_Range = Label(Panel_GEN_Range, "Label_GEN_Range", 2, 2, 125, 16);
    Data_GEN_Range = Label(Panel_GEN_Range, "Data_GEN_Range", 131, 2, 35, 16, Qt::AlignRight | Qt::AlignVCenter);
    Image_GEN_Range = Image(Panel_GEN_Range, "Image_GEN_Range", 2, 18, 164, 6);

    Panel_GEN_Load = Panel(column, "Panel_GEN_Load", 0, 494, 168, 26);
    Label_GEN_Load = Label(Panel_GEN_Load, "Label_GEN_Load", 2, 2, 125, 16);
    Data_GEN_Load = Label(Panel_GEN_Load, "Data_GEN_Load", 131, 2, 35, 16, Qt::AlignRight | Qt::AlignVCenter);
    Image_GEN_Load = Image(Panel_GEN_Load, "Image_GEN_Load", 2, 18, 164, 6);

    Panel_GEN_Status = Panel(column, "Panel_GEN_Status", 0, 520, 168, 20);
    Button_GEN_Status = Button(Panel_GEN_Status, "Button_GEN_Status", 2, 2, 81, 16, "&Mode");
    Label_GEN_Status = Label(Panel_GEN_Status, "Label_GEN_Status", 85, 2, 81, 16, Qt::AlignCenter);
}

// Each lambda drops the checked flag of the signal and calls a free function that needs no window
// argument. Passing this as the context ends the connection when the window goes. The senders must
// exist by now: with a null sender connect makes no connection and only prints a warning.
void TForm_Orvix::Connect_Column_Handlers()
{
    connect(Button_GEN_Status, &QPushButton::clicked, this, [] { Button_GEN_StatusClick(); });
    connect(Button_GEN_GI, &QPushButton::clicked, this, [] { Button_GEN_GIClick(); });
    connect(Button_GEN_AVR, &QPushButton::clicked, this, [] { Button_GEN_AVRClick(); });
    connect(Button_GEN_IRC, &QPushButton::clicked, this, [] { Button_GEN_IRCClick(); });
    connect(Button_INF_SelectPort, &QPushButton::clicked, this, [] { Button_INF_SelectPortClick(); });
    connect(Timer_AVR, &QTimer::timeout, this, [] { Timer_AVRTimer(); });
    connect(Timer_BlinkLedAuto, &QTimer::timeout, this, [] { Timer_BlinkLedAutoTimer(); });
    connect(Timer_TailRPM, &QTimer::timeout, this, [] { Timer_TailRPMTimer(); });
    connect(Timer_Injection_Diagram, &QTimer::timeout, this, [] { Calibration_Main_Window().Timer_Injection_DiagramTimer(); });
    // Key preview: the keys of every control of the window pass the window first.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

// The filter sits on the application, so it sees the events of every object on this thread, those
// of other windows included; the tests below pick out what belongs to this window. It watches and
// passes on: only a handled F10 is stopped, and everything else still reaches its control.
bool TForm_Orvix::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride before it looks for a matching short-cut. A key that belongs to a
    // menu item, such as F1 to F6, does not arrive as an ordinary key press, so a press is read
    // here instead.
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
        // Each key reaches the focused control first (then its parents): that first delivery is the
        // one the window previews.
        QWidget *focus = focusWidget();
        // An override that nobody accepts is offered to the parents in turn, and each offer passes
        // this filter; comparing with the one first receiver counts a press once. With no focused
        // control the window itself is that receiver. Keys typed in another window fail the
        // comparison.
        if (watched == (focus ? static_cast<QObject *>(focus) : static_cast<QObject *>(this))) {
            auto *key = static_cast<QKeyEvent *>(event);
            const std::uint16_t code = Hot_Key_Code(*key);
            // In the press branch FormKeyDown stands before the comparison with 121 so that it
            // runs for every key; turned round, it would be called for F10 only.
            if (type == QEvent::KeyRelease) {
                // A key held down can produce a chain of automatic releases; only the real one at
                // the end is reported. Presses are not filtered this way, so FormKeyDown is called
                // again on each repeat.
                if (!key->isAutoRepeat())
                    FormKeyUp(code);
            } else if (FormKeyDown(code, key->modifiers()) && code == 121) {
                // F10 is also the Exit item's short-cut: one press closes the window once.
                event->accept();
                // Accepting an override tells Qt that the key is wanted as plain input, so it does
                // not trigger the menu item; returning true keeps the event from the control.
                // Other keys that FormKeyDown handles fall through, and their short-cuts still
                // fire.
                return true;
            }
        }
    } else if (type == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // Controls are found by object name, and another window may use the same names, so the
        // top-level window is compared first. A disabled control is skipped here because the
        // filter sees a press before the control can ignore it. The press is not consumed, so a
        // button still gets its normal click.
        auto *control = static_cast<QWidget *>(watched);
        if (control->window() == this && control->isEnabled())
            if (const Column_Click_Route *route = Column_Click_Route_Of(control->objectName()))
                Column_Mouse_Down(*route, static_cast<QMouseEvent *>(event)->button());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Orvix::Create_Info_Bar()
{
    Panel_GEN_Info = Panel(Panel_Orvix, "Panel_GEN_Info", 168, 520, 632, 20);
    Button_INF_SelectPort = Button(Panel_GEN_Info, "Button_INF_SelectPort", 2, 2, 10, 16);
    Label_INF_Status = Label(Panel_GEN_Info, "Label_INF_Status", 2, 2, 10, 16, Qt::AlignCenter);
    Label_INF_Connect = Label(Panel_GEN_Info, "Label_INF_Connect", 12, 2, 20, 16, Qt::AlignCenter);
    Label_INF_Error = Label(Panel_GEN_Info, "Label_INF_Error", 32, 2, 598, 16);
}

void TForm_Orvix::Create_Page_Bar()
{
    // Starts at 496, right under the pages, and ends at 520, where the info bar starts.
    Panel_GEN_Pages = Panel(Panel_Orvix, "Panel_GEN_Pages", 168, 496, 632, 24);
    const char *names[6] = {"Button_CLB", "Button_CFG", "Button_TAB", "Button_OSC", "Button_ERR", "Button_OBD"};
    // Addresses of the members, as the members themselves are null until the loop fills them. Both
    // arrays are in page order, so index k is the page number: 0 for Button_CLB, 5 for Button_OBD.
    QPushButton **buttons[6] = {&Button_CLB, &Button_CFG, &Button_TAB, &Button_OSC, &Button_ERR, &Button_OBD};
    // A step of 105 with a width of 103 leaves gaps of 2; the last button runs from 525 to 628 in
    // the bar of 632.
    for (int k = 0; k < 6; ++k)
        *buttons[k] = Button(Panel_GEN_Pages, names[k], 105 * k, 2, 103, 20);

    connect(Button_GEN, &QPushButton::clicked, this, [this] { Button_GENClick(); });
    // Page 0 has its own handler because its button also brings up Panel_GEN. The other five share
    // Page_Button_Click, each lambda holding its own copy of k.
    connect(Button_CLB, &QPushButton::clicked, this, [this] { Button_CLBClick(); });
    for (int k = 1; k < 6; ++k)
        connect(*buttons[k], &QPushButton::clicked, this, [this, k] { Page_Button_Click(k); });
}

void TForm_Orvix::Create_CLB_Page()
{
    // This page is 430 high and not 496 like the others: the 66 left over is the place of the
    // auto-calibration bar. Its controls come from the calibration's builder at the end of the
    // constructor.
    Panel_CLB = Panel(Panel_Orvix, "Panel_CLB", 168, 0, 632, 430);
}

// The sub-page panels are made in every case, so their pointers can be used even while the
// controls wait. CFG_Controls_Later becomes true only when the program is starting and a CFG_Pages
// builder is registered; then Create_CFG_Page_Controls later runs the three builders in the same
// order as here. Without that builder the flag stays false, and pages 9 and 10 are built at once.
void TForm_Orvix::Create_CFG_Page()
{
    Panel_CFG = Panel(Panel_Orvix, "Panel_CFG", 168, 0, 632, 496);

    // The ten sub-pages first (hidden: the editor shows one at a time), then the controls of pages
    // 1..8 with the level-sensor group and the page frame over them.
    struct Subpage { QFrame **panel; const char *name; };
    // Each entry pairs the address of a member with its object name, so the loop can store the new
    // panel in the member. The order is the navigator order 1 to 10.
    const Subpage subpages[] = {{&Panel_CFG_RPM, "Panel_CFG_RPM"}, {&Panel_CFG_PG, "Panel_CFG_PG"},
                                {&Panel_CFG_GP, "Panel_CFG_GP"},   {&Panel_CFG_GPG, "Panel_CFG_GPG"},
                                {&Panel_CFG_GI, "Panel_CFG_GI"},   {&Panel_CFG_PI, "Panel_CFG_PI"},
                                {&Panel_CFG_Map, "Panel_CFG_Map"}, {&Panel_CFG_Sensor, "Panel_CFG_Sensor"},
                                {&Panel_CFG_Fac, "Panel_CFG_Fac"}, {&Panel_CFG_Car, "Panel_CFG_Car"}};
    for (const Subpage &p : subpages) {
        *p.panel = Plain_Panel(Panel_CFG, p.name, 2, 2, 628, 381);
        (*p.panel)->hide();
    }
    // While the program starts, the controls wait for the window's first paint.
    if (Startup_Waiting())
        CFG_Controls_Later = Page_Builders.CFG_Pages != nullptr;
    else if (Page_Builders.CFG_Pages)
        Page_Builders.CFG_Pages->Build(*this);

    // Page 9: the correction-factor view (it waits with the controls of pages 1..8); its diagram
    // view comes with the calibration's pages.
    if (Page_Builders.FAC_Numeric && !CFG_Controls_Later)
        Page_Builders.FAC_Numeric->Build(*this);

    // Page 10: car and owner (it waits with the controls of pages 1..8).
    if (Page_Builders.CFG_Car && !CFG_Controls_Later)
        Page_Builders.CFG_Car->Build(*this);
}

void TForm_Orvix::Create_TAB_Page()
{
    Panel_TAB = Panel(Panel_Orvix, "Panel_TAB", 168, 0, 632, 496);
}

void TForm_Orvix::Create_OSC_Page()
{
    // The builder is optional: with none registered the page stays an empty panel. It runs in the
    // middle of the constructor, when the menu, the dialogs and the timers are still null, so it
    // must not use them yet.
    Panel_OSC = Panel(Panel_Orvix, "Panel_OSC", 168, 0, 632, 496);
    if (Page_Builders.OSC)
        Page_Builders.OSC->Build(*this);
}

void TForm_Orvix::Create_ERR_Page()
{
    // The page has two columns, 4 to 504 for the status and the fault list and 508 to 628 for the
    // clock and the buttons, with the range check across both below. The list ends at 20 + 210 =
    // 230 and the check starts at 234, so a larger ERR_Details_Height would run into it.
    Panel_ERR = Panel(Panel_Orvix, "Panel_ERR", 168, 0, 632, 496);
    QWidget *page = Panel_ERR;
    Label_ERR_Status = Label(page, "Label_ERR_Status", 4, 4, 500, 16);
    // While the program starts, the fault list waits with the page's range rows.
    if (!Startup_Waiting())
        Create_ERR_Details();
    // The clock caption takes two lines ("Unit clock frequency" is wider than the column).
    Label_ERR_FrequencyCPU = Label(page, "Label_ERR_FrequencyCPU", 508, 20, 120, 32, Qt::AlignLeft | Qt::AlignTop);
    Label_ERR_FrequencyCPU->setWordWrap(true);
    // Value and unit share the right column: 508 + 60 = 568, and 568 + 60 = 628.
    Label_ERR_FrequencyCPU_Data = Label(page, "Label_ERR_FrequencyCPU_Data", 508, 54, 60, 16);
    Label_ERR_FrequencyCPU_Name = Label(page, "Label_ERR_FrequencyCPU_Name", 568, 54, 60, 16);
    // The quartz notice takes two lines as well ("Quartz frequency error").
    Label_ERR_FrequencyCPU_Err = Label(page, "Label_ERR_FrequencyCPU_Err", 508, 72, 120, 32, Qt::AlignLeft | Qt::AlignTop);
    Label_ERR_FrequencyCPU_Err->setWordWrap(true);
    // The switch's caption takes up to four lines ("Show unit errors in the indicator column" is
    // far wider than the column), the box beside its first line.
    CheckBox_ERR_Indic_GEN = Check(page, "CheckBox_ERR_Indic_GEN", 508, 109, 15, 15);
    Label_ERR_Indic_GEN = Label(page, "Label_ERR_Indic_GEN", 525, 108, 103, 64, Qt::AlignLeft | Qt::AlignTop);
    Label_ERR_Indic_GEN->setWordWrap(true);
    Button_ERR_Erase = Button(page, "Button_ERR_Erase", 508, 176, 120, 25);
    Button_ERR_Default = Button(page, "Button_ERR_Default", 508, 205, 120, 25);
    Panel_ERR_Check = Panel(page, "Panel_ERR_Check", 4, 234, 624, 258);
    Label_ERR_Parameters_Name = Label(Panel_ERR_Check, "Label_ERR_Parameters_Name", 2, 2, 220, 16, Qt::AlignCenter);
    Label_ERR_Parameters_Control = Label(Panel_ERR_Check, "Label_ERR_Parameters_Control", 224, 2, 398, 16, Qt::AlignCenter);
}

void TForm_Orvix::Create_ERR_Details()
{
    // Makes repeated calls harmless: a second call keeps the existing list and its text. A call
    // before the page has its panel does nothing, so it has to be made again later.
    if (Memo_ERR_Detals || !Panel_ERR)
        return;
    Memo_ERR_Detals = Make<QPlainTextEdit>(Panel_ERR, "Memo_ERR_Detals", 4, 20, 500, ERR_Details_Height);
    Memo_ERR_Detals->setReadOnly(true);
}

void TForm_Orvix::Create_OBD_Page()
{
    // As with the oscilloscope, the page's builder is optional and runs before the menu, the
    // dialogs and the timers exist.
    Panel_OBD = Panel(Panel_Orvix, "Panel_OBD", 168, 0, 632, 496);
    if (Page_Builders.OBD)
        Page_Builders.OBD->Build(*this);
}

void TForm_Orvix::Create_ACB_Bar()
{
    // Fills the strip that page 0 leaves free: 430 + 66 = 496, the top of the page bar.
    Panel_GEN_ACB = Panel(Panel_Orvix, "Panel_GEN_ACB", 168, 430, 632, 66);
}

// The order of creation is an interface: Menu_Item counts positions from 0, so File is 0, View 2,
// Tools 5, About 8 and the three plain items 9 to 11. An item put in between shifts every later
// index, and the same holds for Menu_Sub_Item inside a menu, where (2, 2) is Menu_View_CLB.
void TForm_Orvix::Create_Menu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName("MainMenu");
    const auto top = [bar](const char *name) {
        QMenu *menu = bar->addMenu(QString::fromLatin1(name));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // Adds an action directly to the bar, without a submenu; for these Menu_Sub gives nullptr and
    // so does Menu_Sub_Item.
    const auto plain = [bar](const char *name) {
        QAction *action = bar->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    Menu_File = top("Menu_File");
    Menu_File_Transmit_CFG = Item(Menu_File, "Menu_File_Transmit_CFG");
    Menu_File_Receive_CFG = Item(Menu_File, "Menu_File_Receive_CFG");
    Menu_File_Load_CFG = Item(Menu_File, "Menu_File_Load_CFG");
    Menu_File_Save_CFG = Item(Menu_File, "Menu_File_Save_CFG");
    Menu_File_Prn_Service = Item(Menu_File, "Menu_File_Prn_Service");
    Menu_File_Prn_Manual = Item(Menu_File, "Menu_File_Prn_Manual");
    // The window's key preview also handles F10 and then keeps this short-cut from firing. If the
    // key is changed here, the test for it in eventFilter has to change too.
    Menu_File_Exit = Item(Menu_File, "Menu_File_Exit", QKeySequence(Qt::Key_F10));

    Menu_Port = top("Menu_Port");

    Menu_View = top("Menu_View");
    Menu_View_Interactive = Item(Menu_View, "Menu_View_Interactive");
    Menu_View_Extended = Item(Menu_View, "Menu_View_Extended");
    // F1 to F6 follow the page numbers 0 to 5.
    Menu_View_CLB = Item(Menu_View, "Menu_View_CLB", QKeySequence(Qt::Key_F1));
    Menu_View_CFG = Item(Menu_View, "Menu_View_CFG", QKeySequence(Qt::Key_F2));
    Menu_View_TAB = Item(Menu_View, "Menu_View_TAB", QKeySequence(Qt::Key_F3));
    Menu_View_OSC = Item(Menu_View, "Menu_View_OSC", QKeySequence(Qt::Key_F4));
    Menu_View_ERR = Item(Menu_View, "Menu_View_ERR", QKeySequence(Qt::Key_F5));
    Menu_View_OBD = Item(Menu_View, "Menu_View_OBD", QKeySequence(Qt::Key_F6));
    // Qt flips the check mark of a checkable item before it sends triggered, so a handler already
    // reads the new state.
    Menu_View_Interactive->setCheckable(true);
    Menu_View_Extended->setCheckable(true);

    Menu_Default = top("Menu_Default");
    Menu_Default_CLB = Item(Menu_Default, "Menu_Default_CLB");
    Menu_Default_CFG = Item(Menu_Default, "Menu_Default_CFG");
    Menu_Default_RPM = Item(Menu_Default, "Menu_Default_RPM");
    Menu_Default_ADJ = Item(Menu_Default, "Menu_Default_ADJ");
    Menu_Default_All = Item(Menu_Default, "Menu_Default_All");

    Menu_Language = top("Menu_Language");

    Menu_Tools = top("Menu_Tools");
    Menu_Tools_Loader = Item(Menu_Tools, "Menu_Tools_Loader");
    Menu_Tools_TS = Item(Menu_Tools, "Menu_Tools_TS");
    Menu_Tools_Stroke = Item(Menu_Tools, "Menu_Tools_Stroke");
    Menu_Tools_Stroke->setCheckable(true);
    Menu_Tools_Font = Item(Menu_Tools, "Menu_Tools_Font");
    Menu_Tools_Color = Item(Menu_Tools, "Menu_Tools_Color");
    Menu_Tools_Sound = Item(Menu_Tools, "Menu_Tools_Sound");
    Menu_Tools_Test = Item(Menu_Tools, "Menu_Tools_Test");
    Menu_Tools_ADJ = Item(Menu_Tools, "Menu_Tools_ADJ");
    Menu_Tools_Password = Item(Menu_Tools, "Menu_Tools_Password");
    Menu_Tools_Valve = Item(Menu_Tools, "Menu_Tools_Valve");
    Menu_Tools_Options = Item(Menu_Tools, "Menu_Tools_Options");

    Menu_Help = top("Menu_Help");
    Menu_Help_Manual = Item(Menu_Help, "Menu_Help_Manual");
    Menu_Help_Scheme = Item(Menu_Help, "Menu_Help_Scheme");
    Menu_Help_News = Item(Menu_Help, "Menu_Help_News");
    Menu_Help_Hot_Key = Item(Menu_Help, "Menu_Help_Hot_Key");

    Menu_Internet = top("Menu_Internet");
    Menu_Internet_Website = Item(Menu_Internet, "Menu_Internet_Website");
    Menu_Internet_Forum = Item(Menu_Internet, "Menu_Internet_Forum");
    Menu_Internet_Blog = Item(Menu_Internet, "Menu_Internet_Blog");
    Menu_Internet_Shop = Item(Menu_Internet, "Menu_Internet_Shop");
    Menu_Internet_Download = Item(Menu_Internet, "Menu_Internet_Download");
    Menu_Internet_Email = Item(Menu_Internet, "Menu_Internet_Email");

    Menu_About = top("Menu_About");
    Menu_About_Firm = Item(Menu_About, "Menu_About_Firm");
    Menu_About_Support = Item(Menu_About, "Menu_About_Support");
    Menu_About_FirmWare = Item(Menu_About, "Menu_About_FirmWare");
    Menu_About_About = Item(Menu_About, "Menu_About_About");
    Menu_About_History = Item(Menu_About, "Menu_About_History");
    Menu_About_RxTx = Item(Menu_About, "Menu_About_RxTx");

    Menu_Manager = plain("Menu_Manager");
    Menu_Messenger = plain("Menu_Messenger");
    Menu_Number = plain("Menu_Number");

    connect(Menu_View_CLB, &QAction::triggered, this, [this] { Menu_View_CLBClick(); });
    // The empty first place keeps the index equal to the page number. The loop starts at 1,
    // because page 0 is connected on its own above and the null entry must never be a sender.
    QAction *pages[6] = {nullptr, Menu_View_CFG, Menu_View_TAB, Menu_View_OSC, Menu_View_ERR, Menu_View_OBD};
    for (int k = 1; k < 6; ++k)
        connect(pages[k], &QAction::triggered, this, [this, k] { Page_Button_Click(k); });
    connect(Menu_Tools_Color, &QAction::triggered, this, [] { Color_Editor_Show(); });
    connect(Menu_Tools_Sound, &QAction::triggered, this, [] {
        // Form_Sound is read at the click, and nothing happens while it is null. show() does not
        // bring forward a window that is already open behind others, hence raise() and
        // activateWindow().
        if (Form_Sound) {
            Form_Sound->show();
            Form_Sound->raise();
            Form_Sound->activateWindow();
        }
    });

    // The information windows and the Options dialog.
    connect(Menu_Tools_Valve, &QAction::triggered, this, [] { Show_Centred(Form_Tools_Valve); });
    // These lambdas capture nothing and read the global window pointers when the item is chosen,
    // so the windows may be created after this menu.
    connect(Menu_Tools_Options, &QAction::triggered, this, [] { Show_Centred(Form_SET); });
    connect(Menu_Help_Hot_Key, &QAction::triggered, this, [] { Show_Centred(Form_HOT_Key); });
    connect(Menu_About_Firm, &QAction::triggered, this, [] { Show_Centred(Form_Firm); });
    connect(Menu_About_Support, &QAction::triggered, this, [] { Show_Centred(Form_Support); });
    connect(Menu_About_FirmWare, &QAction::triggered, this, [] { Show_Centred(Form_Firmware); });
    connect(Menu_About_About, &QAction::triggered, this, [] { Show_Centred(Form_Software); });
    connect(Menu_About_History, &QAction::triggered, this, [] { History_Show(); });
}

void TForm_Orvix::Create_Dialogs()
{
    // Each filter is a description and a pattern separated by a bar, and further pairs follow in
    // the same string. The last argument of each dialog is its file extension without the dot.
    const QString cfg = QStringLiteral("configuration files (*.cfg)|*.cfg");
    const QString osc = QStringLiteral("oscilloscope files (*.osc)|*.osc");
    const QString obd = QStringLiteral("OBD oscilloscope files (*.obd)|*.obd");
    OpenDialog_CFG = new TFileDialog(this, QStringLiteral("OpenDialog_CFG"), TFileDialog::Open, cfg, QStringLiteral("cfg"));
    SaveDialog_CFG = new TFileDialog(this, QStringLiteral("SaveDialog_CFG"), TFileDialog::Save, cfg, QStringLiteral("cfg"));
    SaveDialog_CFG->OverwritePrompt = true;
    SaveDialog_CFG->CreatePrompt = true;
    SaveDialog_CFG->PathMustExist = true;
    SaveDialog_CFG->NoNetworkButton = true;
    OpenDialog_OSC = new TFileDialog(this, QStringLiteral("OpenDialog_OSC"), TFileDialog::Open, osc, QStringLiteral("osc"));
    SaveDialog_OSC = new TFileDialog(this, QStringLiteral("SaveDialog_OSC"), TFileDialog::Save, osc, QStringLiteral("osc"));
    SaveDialog_OSC->OverwritePrompt = true;
    OpenDialog_OBD = new TFileDialog(this, QStringLiteral("OpenDialog_OBD"), TFileDialog::Open, obd, QStringLiteral("obd"));
    SaveDialog_OBD = new TFileDialog(this, QStringLiteral("SaveDialog_OBD"), TFileDialog::Save, obd, QStringLiteral("obd"));
    OpenDialog_HLP = new TFileDialog(this, QStringLiteral("OpenDialog_HLP"), TFileDialog::Open,
                                     QStringLiteral("Help (Documentation) files (*.pdf)|*.pdf|All files (*.*)|*.*"),
                                     QStringLiteral("pdf"));
    OpenDialog_SCH = new TFileDialog(this, QStringLiteral("OpenDialog_SCH"), TFileDialog::Open,
                                     QStringLiteral("Scheme (Diagram) files (*.ipg)|*.jpg|All files (*.*)|*.*"),
                                     QStringLiteral("jpg"));
    FontDialog_Orvix = new TFontDialog(this, QStringLiteral("FontDialog_Orvix"));
    ColorDialog_GEN = new TColorDialog(this, QStringLiteral("ColorDialog_GEN"));

    sSkinManager = new TSkinManager(this, QStringLiteral("sSkinManager"));
    // A plain QObject that serves as the parent of ActionSkinned, so the window deletes both with
    // its other children.
    MainActionList = new QObject(this);
    MainActionList->setObjectName(QStringLiteral("MainActionList"));
    ActionSkinned = new QAction(MainActionList);
    ActionSkinned->setObjectName(QStringLiteral("ActionSkinned"));
    ActionSkinned->setCheckable(true);
    // Set last, because the manager needs the finished, checkable action to reflect its state in.
    sSkinManager->Mirror = ActionSkinned;
}

// Every timer is made with running set to false, so nothing fires while the window is being built
// or before its owner starts it.
void TForm_Orvix::Create_Timers()
{
    Timer_ViewMSG = New_Timer(this, "Timer_ViewMSG", 2000, false);
    Timer_RightBtn = New_Timer(this, "Timer_RightBtn", 200, false);
    // FormResize uses this pointer without a test, so it must exist before the first resize event
    // is delivered; the constructor's own resize() comes after this step. The first resize also
    // replaces the 500 ms by 100 ms.
    Timer_Scale = New_Timer(this, "Timer_Scale", 500, false);
    Timer_ExtraInj = New_Timer(this, "Timer_ExtraInj", 10000, false);
    Timer_BlinkLedAuto = New_Timer(this, "Timer_BlinkLedAuto", 500, false);
    Timer_TailRPM = New_Timer(this, "Timer_TailRPM", 500, false);
    Timer_Sound = New_Timer(this, "Timer_Sound", 10000, false);
    Timer_Event = New_Timer(this, "Timer_Event", 1000, false);
    Timer_AVR = New_Timer(this, "Timer_AVR", 250, false);
    Timer_SoftWare = New_Timer(this, "Timer_SoftWare", 1000, false);
    Timer_Countner = New_Timer(this, "Timer_Countner", 100, false);
    Timer_OBD_Composite = New_Timer(this, "Timer_OBD_Composite", 5000, false);
    Timer_Injection_Diagram = New_Timer(this, "Timer_Injection_Diagram", 6000, false);
    Timer_Log_FTP = New_Timer(this, "Timer_Log_FTP", 30000, false);
    Timer_MSG_FTP = New_Timer(this, "Timer_MSG_FTP", 1000, false);
    Timer_Close = New_Timer(this, "Timer_Close", 100, false);
    Timer_View_FTP = New_Timer(this, "Timer_View_FTP", 200, false);
    Timer_MAP_Wait = New_Timer(this, "Timer_MAP_Wait", 100, false);
    Timer_EB = New_Timer(this, "Timer_EB", 10000, false);
    Timer_INJ_Load = New_Timer(this, "Timer_INJ_Load", 5000, false);

    // Only the timers handled by the window or its gauges and sounds are connected here. Four more
    // are connected in Connect_Column_Handlers.
    connect(Timer_Scale, &QTimer::timeout, this, [this] { Timer_ScaleTimer(); });
    connect(Timer_INJ_Load, &QTimer::timeout, this, [] { Load_Gauge_Tick(); });
    // The quiet time after connecting, before queued sounds may play.
    Sound_Quiet_Timer_Attach(Timer_Sound);
    connect(Timer_Sound, &QTimer::timeout, this, [] { Sound_Quiet_Timer_Tick(); });
}

// Called after the page has been selected, never before, so that what is written is the new state.
// Outside master mode it does nothing.
static void Master_Mode_Note()
{
    if (Master_Mode)
        Viewer_Window_Capture().Viewer_Windows_Write();
}

// Receives 1 to 5 from the page buttons and the View items, so the cast to one byte loses nothing.
// Page 0 has handlers of its own.
void TForm_Orvix::Page_Button_Click(int page)
{
    GEN_Select_Page(std::uint8_t(page));
    Master_Mode_Note();
}

void TForm_Orvix::Button_GENClick()
{
    // isHidden() reads the panel's own hidden state, so the answer does not depend on whether the
    // main window is on the screen. While the panel is not hidden a click changes no page and
    // writes nothing.
    if (Panel_GEN->isHidden()) {
        GEN_Select_Page(0);
        Master_Mode_Note();
    }
}

void TForm_Orvix::Button_CLBClick()
{
    // Shown before the selection, so GEN_Select_Page and the state written after it already find
    // the panel on. This is the difference from Menu_View_CLBClick, which selects page 0 without
    // touching the panel itself.
    Panel_GEN->setVisible(true);
    GEN_Select_Page(0);
    Master_Mode_Note();
}

void TForm_Orvix::Menu_View_CLBClick()
{
    GEN_Select_Page(0);
    Master_Mode_Note();
}
