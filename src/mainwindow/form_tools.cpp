#include "mainwindow/form_tools.h"
#include "mainwindow/f1_view.h"

#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/cfg_transfer.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/psw_state.h"
#include "mainwindow/layout.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/small_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRect>

#include <algorithm>

bool Tools_Window_Open = false;
TForm_Tools *Form_Tools = nullptr;

namespace {

// The caption of a tool button: the menu item's short-cut in double quotes, " - ", the text.
QString Short_Cut_Caption(const QAction *item, const char *key)
{
    const QString short_cut = item ? item->shortcut().toString(QKeySequence::NativeText) : QString();
    return QLatin1Char('"') + short_cut + QLatin1Char('"') + QStringLiteral(" - ")
           + LNG_Text_Or_Key(QString::fromLatin1(key));
}

QAction *View_Item(int j)
{
    if (!Form_Orvix)
        return nullptr;
    return j == 0 ? Form_Orvix->Menu_View_Interactive : Form_Orvix->Menu_View_Extended;
}

QAction *File_Item(int j)
{
    if (!Form_Orvix)
        return nullptr;
    return j == 0 ? Form_Orvix->Menu_File_Transmit_CFG : Form_Orvix->Menu_File_Receive_CFG;
}

} // namespace

TForm_Tools::TForm_Tools(QWidget *parent) : TForm_Base(QStringLiteral("Form_Tools"), QString(), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(133, 117);

    Panel_Tools = new QFrame(this);
    Panel_Tools->setObjectName(QStringLiteral("Panel_Tools"));
    Panel_Tools->setFrameStyle(QFrame::NoFrame);
    Panel_Tools->setGeometry(0, 0, 133, 117);

    CheckBox_TLS_Interactive = new QCheckBox(Panel_Tools);
    CheckBox_TLS_Interactive->setObjectName(QStringLiteral("CheckBox_TLS_Interactive"));
    Label_TLS_Interactive = new QLabel(Panel_Tools);
    Label_TLS_Interactive->setObjectName(QStringLiteral("Label_TLS_Interactive"));
    Label_TLS_Interactive->installEventFilter(this);
    Button_TLS_Full_Screen = new QPushButton(Panel_Tools);
    Button_TLS_Full_Screen->setObjectName(QStringLiteral("Button_TLS_Full_Screen"));
    Button_TLS_Full_Screen->setCheckable(true);
    Button_TLS_Transmit = new QPushButton(Panel_Tools);
    Button_TLS_Transmit->setObjectName(QStringLiteral("Button_TLS_Transmit"));
    Button_TLS_Receive = new QPushButton(Panel_Tools);
    Button_TLS_Receive->setObjectName(QStringLiteral("Button_TLS_Receive"));
    for (QPushButton *button : {Button_TLS_Full_Screen, Button_TLS_Transmit, Button_TLS_Receive})
        button->setFocusPolicy(Qt::TabFocus);

    connect(CheckBox_TLS_Interactive, &QCheckBox::clicked, this, [this] { CheckBox_TLS_InteractiveClick(); });
    connect(Button_TLS_Full_Screen, &QPushButton::clicked, this, [this] { Button_TLS_Full_ScreenClick(); });
    connect(Button_TLS_Transmit, &QPushButton::clicked, this, [this] { Button_TLS_TransmitClick(); });
    connect(Button_TLS_Receive, &QPushButton::clicked, this, [this] { Button_TLS_ReceiveClick(); });
}

void TForm_Tools::FormShow()
{
    Tools_Window_Open = true;
    TLS_Interactive_Sync();
    TLS_Extended_Caption();
    TLS_Arrange();
    // Placed once its size is known (the docked place takes its width from the right edge).
    move(Tools_Window_Place());
}

void TForm_Tools::FormActivate()
{
    Apply_User_Font(this, UF_All);
    setWindowTitle(QString());
    Label_TLS_Interactive->setText(Short_Cut_Caption(View_Item(0), "Menu_View_Interactive"));
    TLS_Extended_Caption();
    Button_TLS_Transmit->setText(Short_Cut_Caption(File_Item(0), "Button_CFG_Transmitt"));
    Button_TLS_Receive->setText(Short_Cut_Caption(File_Item(1), "Button_CFG_Receiv"));
}

void TForm_Tools::FormClose()
{
    Settings.GEN_Tools_Pos_X = x();
    Settings.GEN_Tools_Pos_Y = y();
    Tools_Window_Open = false;
}

void TForm_Tools::CheckBox_TLS_InteractiveClick()
{
    Settings.F1_Design = CheckBox_TLS_Interactive->isChecked();
    F1_Design_Before_Show();
    if (Form_Orvix) {
        if (Form_Orvix->Panel_GEN)
            Form_Orvix->Panel_GEN->setVisible(Settings.F1_Design);
        if (Form_Orvix->Menu_View_Interactive)
            Form_Orvix->Menu_View_Interactive->setChecked(Settings.F1_Design);
    }
}

void TForm_Tools::Label_TLS_InteractiveClick()
{
    CheckBox_TLS_Interactive->click();
}

void TForm_Tools::Button_TLS_Full_ScreenClick()
{
    Settings.GEN_Extended = Button_TLS_Full_Screen->isChecked();
    if (Form_Orvix && Form_Orvix->Menu_View_Extended)
        Form_Orvix->Menu_View_Extended->setChecked(Settings.GEN_Extended);
    TLS_Extended_Caption();
    GEN_Relayout();
}

void TForm_Tools::Button_TLS_TransmitClick()
{
    CFG_Transmit(5);
}

void TForm_Tools::Button_TLS_ReceiveClick()
{
    Controller_Command_Request(6);
}

void TForm_Tools::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
    // Showing the window makes it the active one; its captions follow at once, also where the
    // platform does not activate it.
    FormActivate();
}

void TForm_Tools::closeEvent(QCloseEvent *event)
{
    FormClose();
    TForm_Base::closeEvent(event);
}

void TForm_Tools::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    TForm_Base::changeEvent(event);
}

bool TForm_Tools::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label_TLS_Interactive && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isEnabled()) {
        Label_TLS_InteractiveClick();
        return true;
    }
    return TForm_Base::eventFilter(watched, event);
}

void TLS_Interactive_Sync()
{
    TLS_Interactive_Show(Settings.F1_Design);
}

void TLS_Interactive_Show(bool f1_design)
{
    if (Tools_Window_Open && Form_Tools)
        Form_Tools->CheckBox_TLS_Interactive->setChecked(f1_design);
}

void TLS_Extended_Caption()
{
    if (!Tools_Window_Open || !Form_Tools)
        return;
    QPushButton *button = Form_Tools->Button_TLS_Full_Screen;
    button->setChecked(Settings.GEN_Extended);
    // The caption names the view the button switches to.
    button->setText(Short_Cut_Caption(View_Item(1), Settings.GEN_Extended ? "Menu_View_Normal" : "Menu_View_Extended"));
}

void TLS_Arrange()
{
    if (!Tools_Window_Open || !Form_Tools)
        return;
    TForm_Tools &f = *Form_Tools;
    f.CheckBox_TLS_Interactive->setGeometry(4, 4, 18, 16);
    f.Label_TLS_Interactive->setGeometry(f.CheckBox_TLS_Interactive->geometry().right() + 1, 4, 120, 16);
    const int panel_width = f.Label_TLS_Interactive->geometry().right() + 1 + 4;
    const int wide = panel_width - 8;
    f.Button_TLS_Full_Screen->setGeometry(4, f.CheckBox_TLS_Interactive->geometry().bottom() + 1 + 2, wide, 20);
    int bottom = f.Button_TLS_Full_Screen->geometry().bottom() + 1;
    const bool by_hand = !Settings.Send_Immediately;
    if (by_hand) {
        f.Button_TLS_Transmit->setGeometry(4, bottom + 2, wide, 20);
        f.Button_TLS_Receive->setGeometry(4, f.Button_TLS_Transmit->geometry().bottom() + 1 + 2, wide, 20);
        bottom = f.Button_TLS_Receive->geometry().bottom() + 1;
    }
    f.Button_TLS_Transmit->setVisible(by_hand);
    f.Button_TLS_Receive->setVisible(by_hand);
    f.Panel_Tools->setGeometry(0, 0, panel_width, bottom + 4);
    f.setFixedSize(f.Panel_Tools->size());
}

void Tools_Window_Show()
{
    if (!Form_Tools)
        return;
    Form_Tools->setEnabled(PSW.PSW_Unlocked);
    Form_Tools->show();
    Form_Tools->raise();
}

namespace {

bool Main_Window_Maximised()
{
    return Form_Orvix && (Form_Orvix->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

QPoint Tools_Window_Place()
{
    if (!Form_Tools)
        return QPoint();
    // The stored place is the frame's (as the window was left), also at its first showing.
    const QPoint stored(Settings.GEN_Tools_Pos_X, Settings.GEN_Tools_Pos_Y);
    if (!Form_Orvix)
        return Move_Point_Of_Frame(Form_Tools, stored);
    // The main window's state decides, whichever of the two shows or scales first: maximised, the
    // window stands at the right edge under the main window's caption and menu bar, as every scaling
    // of a maximised window puts it (Tools_Window_Dock); otherwise where it was left.
    const bool maximised = Main_Window_Maximised();
    const QRect frame = Form_Orvix->frameGeometry();
    int bar = Form_Orvix->Frame_Extra().height();
    if (!maximised) {
        // The caption and the menu bar: from the frame's top to the client's top, and the menu bar
        // (what the frame adds below the client, a normal window's lower edge, is no part of it).
        const int menu = bar - (frame.height() - Form_Orvix->height());
        bar = Form_Orvix->geometry().top() - frame.top() + menu;
    }
    // A window not framed yet (its first showing) is placed as the manager will frame it.
    return Move_Point_Of_Frame(Form_Tools,
                               Tools_Frame_Place(stored, Frame_Size_Of(Form_Tools), frame, bar, Main_Work_Area(), maximised));
}

QPoint Tools_Frame_Place(QPoint stored, QSize frame, const QRect &main_frame, int bar, const QRect &work_area,
                         bool maximised)
{
    const int area_right = work_area.left() + work_area.width();
    // Maximised: docked at the right edge of the work area, under the caption and menu bar.
    if (maximised)
        return QPoint(area_right - frame.width(), work_area.top() + bar);
    // (0, 0) is what every settings file holds until the window has been closed somewhere else.
    const bool none_stored = stored.isNull();
    QRect place(stored, frame);
    if (none_stored) {
        // Just outside the main window's right edge, under its menu bar, so it covers nothing of
        // the window; where the work area has no room there, at the work area's right edge.
        const int beside = main_frame.left() + main_frame.width();
        place.moveTopLeft(QPoint(beside, main_frame.top() + bar));
        if (!work_area.isEmpty()) {
            if (beside + frame.width() > area_right)
                place.moveLeft(area_right - frame.width());
            place.moveLeft(std::max(work_area.left(), place.left()));
            place.moveTop(std::max(work_area.top(), std::min(place.top(), work_area.top() + work_area.height() - frame.height())));
        }
    }
    // The main window's caption and menu bar stay free: the menus must be reachable.
    const QRect caption_and_menu(main_frame.left(), main_frame.top(), main_frame.width(), bar);
    if (place.intersects(caption_and_menu))
        place.moveTop(caption_and_menu.top() + caption_and_menu.height());
    return place.topLeft();
}

void Tools_Window_Dock(const QRect &work_area, int top)
{
    if (!Settings.GEN_Tools_Show || !Form_Tools)
        return;
    Form_Tools->move(Move_Point_Of_Frame(
        Form_Tools, Tools_Frame_Place(QPoint(), Frame_Size_Of(Form_Tools), work_area, top, work_area, true)));
}
