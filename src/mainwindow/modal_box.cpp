#include "mainwindow/modal_box.h"

#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QLayout>
#include <QShowEvent>
#include <QMetaObject>

#include <optional>
#include <vector>

namespace {

class Modal_Box final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // The window the box stands centred on, when that is not its owner.
    QPointer<QWidget> centred_on;
    // A message that nothing waits for (Modal_Tell_Later): Return answers it from any window.
    bool answers_return = false;

    void setVisible(bool visible) override
    {
        // Asked before the dialog places itself (which counts as a move too).
        if (visible && !isVisible())
            placed_by_caller_ = testAttribute(Qt::WA_Moved) && !placed_;
        QMessageBox::setVisible(visible);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // Sized first (the message box fits itself to its text here), then placed: all before the
        // window is mapped, so a window manager frames it where it belongs.
        QMessageBox::showEvent(event);
        Fit_Text();
        if (!placed_by_caller_)
            if (const QWidget *over = centred_on ? centred_on->window()
                                                 : parentWidget() ? parentWidget()->window() : Form_Orvix)
                move(Centred_Place(this, over->frameGeometry(), Screen_Work_Area(over)));
        placed_ = true;
        raise();
        activateWindow();
    }

private:
    // What the text and the buttons need, as laid out with the box's own fonts: never less.
    void Fit_Text()
    {
        if (!layout())
            return;
        layout()->activate();
        const QSize needed = layout()->totalMinimumSize().expandedTo(layout()->totalSizeHint());
        if (needed.width() > width() || needed.height() > height())
            setFixedSize(size().expandedTo(needed));
    }

    bool placed_ = false;
    bool placed_by_caller_ = false;
};

bool Stays_On_Top(const QWidget *w)
{
    if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized())
        return false;
    const Qt::WindowFlags flags = w->windowFlags();
    const Qt::WindowType type = w->windowType();
    // Pop-ups, tips, the splash and frameless notes come and go by themselves: never an owner.
    return (flags & Qt::WindowStaysOnTopHint) && !(flags & Qt::FramelessWindowHint) && type != Qt::Popup &&
           type != Qt::ToolTip && type != Qt::SplashScreen;
}

// Whether a window lasts while a box belongs to it: a message box goes with its answer (and a box
// that nothing waits for deletes itself), and a window deleted on closing goes when it closes, each
// taking the windows that belong to it along. Nor does a window inside such one last.
bool Lasting(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QMessageBox *>(w) || w->testAttribute(Qt::WA_DeleteOnClose))
            return false;
    return true;
}

// The program's windows in the order in which they last showed, came to the front or took the
// keyboard, the latest last: the order in which a window manager stacks them within their layer.
// Followed for every window of the program from the application's start.
class Window_Order final : public QObject
{
public:
    static void Install()
    {
        // Also made under a core application without widgets (the file tools): it then sees no window.
        QCoreApplication *app = QCoreApplication::instance();
        if (!Instance && app) {
            Instance = new Window_Order(app);
            app->installEventFilter(Instance);
        }
    }

    // The open stay-on-top window that came last and lasts (a window of the chat, the password,
    // the tools), null without one.
    static QWidget *Latest_On_Top()
    {
        if (!Instance)
            return nullptr;
        for (auto it = Instance->order_.rbegin(); it != Instance->order_.rend(); ++it)
            if (Stays_On_Top(*it) && Lasting(*it))
                return *it;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress)
            return Return_Answers(watched, static_cast<QKeyEvent *>(event));
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::ZOrderChange)
            return false;
        if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        std::erase_if(order_, [w](const QPointer<QWidget> &p) { return !p || p == w; });
        order_.emplace_back(w);
        // A window that a question holds back came to the front (a window manager activates and
        // raises it, whoever asked): the question goes back above it with the keyboard. The user
        // cannot bring such a window forward to work in it; a window beside a message that nothing
        // waits for stays where the user put it.
        if (type == QEvent::WindowActivate && Blocked_By_Box(w)) {
            QMetaObject::invokeMethod(this, [this, later = QPointer<QWidget>(w)] { Question_Back(later); },
                                      Qt::QueuedConnection);
            return false;
        }
        // A window that shows or is raised by the program after a box: once it is mapped (its
        // show has sent it to the window manager by then), the boxes go back above it.
        if (type != QEvent::WindowActivate && !qobject_cast<QMessageBox *>(w))
            QMetaObject::invokeMethod(this, [this, later = QPointer<QWidget>(w)] { Boxes_Above(later); },
                                      Qt::QueuedConnection);
        return false;
    }

private:
    using QObject::QObject;

    // A message that nothing waits for is not modal, and another window of the program may hold the
    // keyboard while it shows (a tool window that opens at the first start takes it): Return or Enter
    // pressed there answers the message, the latest first, as it would in the message itself. A
    // modal window, a dialog with buttons of its own (the message window), a box and a pop-up (a
    // menu, a list) keep their keys.
    bool Return_Answers(QObject *watched, const QKeyEvent *key)
    {
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || !watched->isWidgetType())
            return false;
        if (QApplication::activeModalWidget())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (qobject_cast<const QMessageBox *>(window) || window->windowType() == Qt::Popup
            || window->windowType() == Qt::Dialog)
            return false;
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            auto *box = dynamic_cast<Modal_Box *>(it->data());
            if (!box || !box->answers_return || !box->isVisible())
                continue;
            QAbstractButton *answer = box->defaultButton();
            if (!answer)
                answer = box->button(QMessageBox::Ok);
            if (!answer)
                continue;
            answer->click();
            return true;
        }
        return false;
    }

    // A message stands to be read above the windows that open after it: a window manager puts a
    // window that stays on top and opens (or is raised by the program) at the top of the layer the
    // boxes stand in, and a box would stand under it, its text hidden (the port search at a first
    // start over the data folder's message). The boxes open, oldest first, so the latest stays
    // uppermost. A window the user brings to the front stays there until it opens or is raised again.
    void Boxes_Above(const QPointer<QWidget> &later)
    {
        if (!later || !Stays_On_Top(later))
            return;
        std::vector<QPointer<QWidget>> boxes;
        for (const QPointer<QWidget> &w : order_)
            if (w && w->isVisible() && dynamic_cast<Modal_Box *>(w.data()))
                boxes.push_back(w);
        for (const QPointer<QWidget> &box : boxes)
            if (box)
                box->raise();
    }
    // The open question of the program that holds `w` back, null when none does.
    static QWidget *Blocked_By_Box(const QWidget *w)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !dynamic_cast<Modal_Box *>(modal) || !modal->isVisible() || w == modal || modal->isAncestorOf(w))
            return nullptr;
        return modal;
    }

    void Question_Back(const QPointer<QWidget> &later)
    {
        if (!later || !later->isActiveWindow())
            return;
        QWidget *question = Blocked_By_Box(later);
        if (!question)
            return;
        Boxes_Above(later);
        question->raise();
        question->activateWindow();
    }

    static inline Window_Order *Instance = nullptr;
    std::vector<QPointer<QWidget>> order_;
};

void Window_Order_Install() { Window_Order::Install(); }
Q_COREAPP_STARTUP_FUNCTION(Window_Order_Install)

// Shows a box once the main window shows (its first showing at start), and keeps it centred on the
// main window while that settles (a window manager maximises or places it after it maps), until the
// box is moved by other hands.
class Show_With_Main final : public QObject
{
public:
    Show_With_Main(QWidget *main, QMessageBox *box) : QObject(box), main_(main), box_(box)
    {
        main->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != main_)
            return false;
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            // After the main window's own showing, so that the box stands over it.
            QMetaObject::invokeMethod(box_, [box = box_] { box->show(); }, Qt::QueuedConnection);
        } else if (shown_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
            QMetaObject::invokeMethod(this, [this] { Centre(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Centre()
    {
        if (!main_ || !box_->isVisible())
            return;
        if (placed_ && box_->pos() != *placed_) { // moved by the user (or kept elsewhere): left there
            main_->removeEventFilter(this);
            return;
        }
        const QPoint place = Centred_Place(box_, main_->frameGeometry(), Screen_Work_Area(main_));
        if (place != box_->pos())
            box_->move(place);
        placed_ = place;
    }

    QPointer<QWidget> main_;
    QMessageBox *box_;
    bool shown_ = false;
    std::optional<QPoint> placed_;
};

} // namespace

void Window_Forward(QWidget *window)
{
    if (!window)
        return;
    window->raise();
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == window)
        window->activateWindow();
}

QWidget *Modal_Layer_Owner(QWidget *over)
{
    // A box or a window that goes when it closes stands for the window it belongs to.
    while (over && !Lasting(over))
        over = over->parentWidget() ? over->parentWidget()->window() : over != Form_Orvix ? Form_Orvix : nullptr;
    if (!over || Stays_On_Top(over))
        return over;
    if (QWidget *on_top = Window_Order::Latest_On_Top())
        return on_top;
    return over;
}

QWidget *Modal_Owner()
{
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (!w || !w->isVisible())
            continue;
        const Qt::WindowType type = w->window()->windowType();
        if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen)
            return w->window();
    }
    return Form_Orvix;
}

QMessageBox *Modal_Box_Make(QMessageBox::Icon icon, const QString &title, const QString &text,
                            QMessageBox::StandardButtons buttons, const QString &name,
                            QMessageBox::StandardButton default_button, QWidget *over)
{
    if (!over)
        over = Modal_Owner();
    auto *box = new Modal_Box(icon, title, text, buttons, Modal_Layer_Owner(over));
    box->centred_on = over;
    box->setObjectName(name);
    // The chat, password and tool windows stay on top: a box that did not would open under them.
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (default_button != QMessageBox::NoButton)
        box->setDefaultButton(default_button);
    return box;
}

bool Modal_Ask(const QString &title, const QString &text, const QString &name,
               QMessageBox::StandardButton default_button, QMessageBox::Icon icon)
{
    // Deleted with its owner when that goes while the box waits.
    const QPointer<QMessageBox> box =
        Modal_Box_Make(icon, title, text, QMessageBox::Yes | QMessageBox::No, name, default_button);
    const bool yes = box->exec() == QMessageBox::Yes;
    delete box.data();
    return yes;
}

void Modal_Tell_Later(const QString &title, const QString &text, const QString &name, QMessageBox::Icon icon)
{
    QWidget *over = Modal_Owner();
    QMessageBox *box = Modal_Box_Make(icon, title, text, QMessageBox::Ok, name, QMessageBox::NoButton, over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    static_cast<Modal_Box *>(box)->answers_return = true;
    if (Form_Orvix && !Form_Orvix->isVisible() && over == Form_Orvix)
        new Show_With_Main(Form_Orvix, box);
    else
        box->show();
}

void Modal_Tell(const QString &title, const QString &text, const QString &name, QMessageBox::Icon icon)
{
    const QPointer<QMessageBox> box = Modal_Box_Make(icon, title, text, QMessageBox::Ok, name);
    box->exec();
    delete box.data();
}
