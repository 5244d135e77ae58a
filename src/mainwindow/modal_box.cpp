#include "mainwindow/modal_box.h"

#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QLayout>
#include <QShowEvent>
#include <QMetaObject>

#include <optional>

namespace {

class Modal_Box final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // The window the box stands centred on, when that is not its owner.
    QPointer<QWidget> centred_on;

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

QWidget *Modal_Layer_Owner(QWidget *over)
{
    if (!over || Stays_On_Top(over))
        return over;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (Stays_On_Top(w))
            return w;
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
                            QMessageBox::StandardButton default_button, QWidget *owner)
{
    Modal_Box *box = nullptr;
    if (owner) {
        box = new Modal_Box(icon, title, text, buttons, owner);
    } else {
        QWidget *over = Modal_Owner();
        box = new Modal_Box(icon, title, text, buttons, Modal_Layer_Owner(over));
        box->centred_on = over;
    }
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
    QMessageBox *box = Modal_Box_Make(icon, title, text, QMessageBox::Ok, name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    if (Form_Orvix && !Form_Orvix->isVisible() && box->parentWidget() == Form_Orvix)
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
