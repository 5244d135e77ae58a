// The interactive view's designer: selecting and dragging boxes and standard widgets on Panel_GEN,
// the edit panel beside the selected object (width, height, frame, delete, copy, box editor), the
// panel colour and the save button. Everything here acts only in the designer's mode
// (Settings.F1_Designer_On).
#include "mainwindow/f1_designer.h"
#include "mainwindow/f1_view.h"

#include "mainwindow/interactive_view_config_interface.h"
#include "core/lng.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "mainwindow/control_colors.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/design_geometry.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// ---- The horizontal up-down ---------------------------------------------------------------------

F1_UpDown::F1_UpDown(QWidget *parent, const QString &name, Handler handler)
    : QFrame(parent), handler_(handler)
{
    setObjectName(name);
    auto arrow = [this, &name](const char *suffix, const char *text) {
        // The lambda uses name by reference, which holds only because it runs inside this
        // constructor. The arrows get the up-down's name plus a suffix.
        auto *button = new QToolButton(this);
        button->setObjectName(name + QLatin1String(suffix));
        button->setText(QString::fromLatin1(text));
        // A held arrow repeats its click, so the handler runs again and again without new presses.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    Left_Button = arrow("_Left", "<");
    Right_Button = arrow("_Right", ">");
    QObject::connect(Left_Button, &QToolButton::clicked, this, [this] { Click(false); });
    QObject::connect(Right_Button, &QToolButton::clicked, this, [this] { Click(true); });
}

void F1_UpDown::Click(bool right)
{
    // Position is only a bounded counter. The handler gets the direction, not the value, and is
    // called even when Position already stands at Min or Max.
    Position = std::clamp(Position + (right ? 1 : -1), Min, Max);
    if (handler_)
        handler_(right);
}

namespace {

// Edit panel design size and its rows.
constexpr int Edit_Width = 124;
// The three rows of 20 start at 3, 23 and 43, and the buttons at 64 are 22 high and end at 86,
// inside these 88. A further row needs a larger height.
constexpr int Edit_Height = 88;
constexpr int Save_Width = 100;
constexpr int Save_Height = 24;
// The value that the width up-down's Position goes back to when the edit panel is hidden.
constexpr int Up_Down_Centre = 16000;

QWidget *View_Panel()
{
    // Null as long as there is no main form, so callers have to test the result.
    return Form_Orvix ? Form_Orvix->Panel_GEN : nullptr;
}

template <class T>
T *View_Child(const char *name)
{
    // The control is looked up by its object name on each call and no pointer is kept. The search
    // goes through nested children, so it also reaches the controls inside the edit panel.
    QWidget *view = View_Panel();
    return view ? view->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// The selection mark of a panel: a raised outer and a lowered inner bevel drawn above the panel's
// own picture, which otherwise covers the panel's frame.
class Select_Mark : public QWidget
{
public:
    // The mark is a child of the panel and is deleted with it. It lets mouse events through, so a
    // press on a selected object still reaches the panel and can start a drag.
    explicit Select_Mark(QWidget *panel) : QWidget(panel)
    {
        setObjectName(QStringLiteral("F1_Select_Mark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor light(0xFF, 0xFF, 0xFF), dark(0x37, 0x47, 0x4F), accent(0x26, 0xA6, 0x9A);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        // Light on the upper left edges and dark on the lower right ones looks raised; the swapped
        // colours look lowered.
        auto bevel = [&p](const QRect &box, const QColor &top_left, const QColor &bottom_right) {
            p.setPen(top_left);
            p.drawLine(box.topLeft(), box.topRight());
            p.drawLine(box.topLeft(), box.bottomLeft());
            p.setPen(bottom_right);
            p.drawLine(box.bottomLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomRight());
        };
        bevel(r, light, dark);                             // outer, raised
        bevel(r.adjusted(1, 1, -1, -1), dark, light);      // inner, lowered
        p.setPen(QPen(accent, 1, Qt::DashLine));
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
};

// The one panel that shows the selection bevels.
QPointer<QWidget> Bevelled;

// Turns the selection look of a panel on or off and keeps Bevelled pointing at the one panel that
// has it. Turning a panel on first turns the former one off through a call to itself, which goes
// only one level deep because the off branch makes no further call. A null panel is accepted and
// ignored.
void Panel_Bevel(QWidget *panel, bool on)
{
    if (!panel)
        return;
    if (auto *frame = qobject_cast<QFrame *>(panel))
        frame->setFrameStyle(on ? (QFrame::Box | QFrame::Raised) : QFrame::NoFrame);
    panel->setProperty("F1_Bevel", on);
    Select_Mark *mark = nullptr;
    // Select_Mark has no Q_OBJECT macro, so qobject_cast cannot recognise it. The object name
    // identifies the mark, and no other child of a panel may use that name.
    for (QObject *child : panel->children())
        if (child->objectName() == QLatin1String("F1_Select_Mark"))
            mark = static_cast<Select_Mark *>(child);
    if (on) {
        if (Bevelled && Bevelled != panel)
            Panel_Bevel(Bevelled, false);
        Bevelled = panel;
        if (!mark)
            mark = new Select_Mark(panel);
        // The geometry is set again on every call because the panel may have been resized since
        // the mark was made. F1_Refit_Selected comes through here after each resize.
        mark->setGeometry(panel->rect());
        mark->show();
        mark->raise();
    } else {
        if (mark)
            mark->hide();
        if (Bevelled == panel)
            Bevelled = nullptr;
    }
}

// ---- Dragging -------------------------------------------------------------------------------------
// A drag starts at the left button's press on a box or widget and follows the pointer until the
// button is released; then the place is snapped to the grid and the object selected.
struct Drag_State
{
    // A design load may delete the panel in the middle of a drag; the QPointer then turns null,
    // and both the filter and F1_Drag_Finish test it.
    QPointer<QWidget> Panel;
    QPoint Start_Pos;
    // The pointer is tracked in screen coordinates, since positions relative to the panel would
    // shift as the panel moves under it.
    QPointF Start_Global;
    bool Active = false;
    bool Press_Pending = false;   // a left press was seen and no drag took it yet
    QPointF Press_Global;
};
Drag_State Drag;

// Installed on the application, and only while a drag runs, so it sees mouse events before any
// widget does. Returning true keeps an event from its target; returning false lets it go on.
class Drag_Filter : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!Drag.Active)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A move without the left button held means that its release was missed, so the drag
            // ends here instead of sticking to the pointer.
            if (!(mouse->buttons() & Qt::LeftButton)) {
                F1_Drag_Finish();
                return true;
            }
            if (Drag.Panel) {
                const QPointF delta = mouse->globalPosition() - Drag.Start_Global;
                // The place is worked out from the start and the whole distance, so rounding does
                // not add up over many moves. Started at (40, 30) with the press at (500, 300), a
                // pointer at (530, 290) gives (70, 20).
                QPoint place = Drag.Start_Pos + delta.toPoint();
                // The object stays within the view, where it can be grasped again.
                if (QWidget *view = Drag.Panel->parentWidget()) {
                    // The inner max keeps the upper limit at 0 or above when the object is larger
                    // than the view; std::clamp requires its limits in order.
                    place.setX(std::clamp(place.x(), 0, std::max(0, view->width() - Drag.Panel->width())));
                    place.setY(std::clamp(place.y(), 0, std::max(0, view->height() - Drag.Panel->height())));
                }
                Drag.Panel->move(place);
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                F1_Drag_Finish();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A new press means the button was let go unseen (outside the window, a lost grab):
            // the drag ends where the object is, and the press goes on as usual.
            F1_Drag_Finish();
            return false;
        default:
            return false;
        }
    }
};

Drag_Filter *The_Drag_Filter()
{
    // One filter is made at first use and kept until the program ends, so it can be installed and
    // removed for each drag.
    static Drag_Filter *filter = new Drag_Filter;
    return filter;
}

// Records a left press, so that the drag that follows it starts from the pointer's place.
void Press_Record(QMouseEvent *event)
{
    // A press of another button, or a null event, clears an earlier pending press, so no drag can
    // start from a stale place.
    Drag.Press_Pending = event && event->button() == Qt::LeftButton;
    if (Drag.Press_Pending)
        Drag.Press_Global = event->globalPosition();
}

// The save button and a showing edit panel above every box of the view.
void Designer_Controls_Raise()
{
    const F1_Designer_Controls parts = F1_Designer_Parts();
    // isHidden tells whether the panel itself was hidden, even when the view around it is not on
    // screen at the moment; isVisible would be false in that case. The save button is raised last
    // and so ends on top.
    if (parts.Panel_Gen_F1_Edit && !parts.Panel_Gen_F1_Edit->isHidden())
        parts.Panel_Gen_F1_Edit->raise();
    if (parts.Button_F1_Save)
        parts.Button_F1_Save->raise();
}

// ---- Panel_GEN's own mouse --------------------------------------------------------------------------

class View_Filter : public QObject
{
public:
    explicit View_Filter(QWidget *view) : QObject(view), view_(view)
    {
        // F1_Designer_Create finds the filter again by this name to install it on the save button
        // too.
        setObjectName(QStringLiteral("F1_Designer_Filter"));
    }

protected:
    // Serves two objects: the save button, for its Show event only, and the view. Raising the
    // controls works outside the designer's mode as well, because it comes before the test of the
    // setting; the mouse handling comes after it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched != view_) {
            static_cast<QWidget *>(watched)->raise();   // the save button, shown by the Options dialog
            return false;
        }
        if (watched == view_ && event->type() == QEvent::ChildAdded && !raise_pending_) {
            // Boxes made later (a design load, a copy) stack above the designer's controls: they
            // come back on top once the view is built.
            raise_pending_ = true;
            // When ChildAdded arrives the child may still be under construction and unplaced, so
            // the raise waits for the event loop. The flag joins many additions into one raise,
            // and passing this as the context drops the call if the filter is deleted first.
            QTimer::singleShot(0, this, [this] {
                raise_pending_ = false;
                Designer_Controls_Raise();
            });
        }
        if (watched != view_ || !Settings.F1_Designer_On)
            return false;
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // Presses that a box or widget left unhandled come up to the view too: only the empty view counts.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (view_->childAt(mouse->position().toPoint()))
            return false;
        // Qt sends a press before a double click, so the first click has already ended the
        // selection by the time the colour dialog opens.
        if (event->type() == QEvent::MouseButtonPress)
            Panel_GENMouseDown();
        else
            Panel_GENDblClick();
        return true;
    }

private:
    QWidget *view_;
    bool raise_pending_ = false;
};

QPushButton *Edit_Button(QWidget *parent, const char *name, const char *text, int left, int top)
{
    auto *button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    GEN_Set_Design_Rect(button, left, top, 38, 22);
    // Without focus the button does not take the keyboard from the control that has it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

F1_UpDown *Edit_Row(QWidget *parent, const char *label_name, const char *caption, const char *name,
                    F1_UpDown::Handler handler, int top)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(label_name));
    GEN_Set_Design_Rect(label, 5, top, 56, 20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *up_down = new F1_UpDown(parent, QString::fromLatin1(name), handler);
    GEN_Set_Design_Rect(up_down, 62, top, 58, 20);
    // The two arrows split the up-down's width of 58 into halves of 29, so all three widths have
    // to change together.
    GEN_Set_Design_Rect(up_down->Left_Button, 0, 0, 29, 20);
    GEN_Set_Design_Rect(up_down->Right_Button, 29, 0, 29, 20);
    return up_down;
}

// The box of kind 1..4 with number n, when it exists.
QFrame *Box_Panel(int kind, int n)
{
    if (kind < 1 || kind > 4)
        return nullptr;
    const F1_Box_Kind box_kind = F1_Box_Kind_Of(kind);
    // Box numbers start at 1 and the controls array at 0. Number 0 means that nothing is selected,
    // so callers may pass F1_Selected_Index as it is and get null.
    if (n < 1 || n > F1_View.Design.Table(box_kind).Count)
        return nullptr;
    return F1_View.Controls[F1_Kind_Index(box_kind)][n - 1].Panel;
}

} // namespace

// ---- Creation ---------------------------------------------------------------------------------------

void F1_Designer_Create()
{
    QWidget *view = View_Panel();
    // The edit panel's presence shows that the controls were already made, so a second call adds
    // neither another filter nor another set of buttons.
    if (!view || view->findChild<QWidget *>(QStringLiteral("Panel_Gen_F1_Edit")))
        return;
    view->installEventFilter(new View_Filter(view));

    auto *save = new QPushButton(QStringLiteral("Save design"), view);
    save->setObjectName(QStringLiteral("Button_F1_Save"));
    const QRect design = GEN_Design_Rect(view);
    // The button is centred and ends 3 above the bottom, in design units. A design of 600 x 400
    // puts it at left 250 and top 373.
    GEN_Set_Design_Rect(save, (design.width() - Save_Width) / 2, design.height() - Save_Height - 3, Save_Width,
                        Save_Height);
    save->setVisible(Settings.F1_Designer_On);
    save->setEnabled(!Settings.Full_Screen);
    save->raise();
    QObject::connect(save, &QPushButton::clicked, save, [] { Button_F1_SaveClick(); });
    // The filter raises the button whenever it is shown, for it may have been hidden while boxes
    // were added above it.
    save->installEventFilter(view->findChild<View_Filter *>(QStringLiteral("F1_Designer_Filter")));

    auto *edit = new QFrame(view);
    edit->setObjectName(QStringLiteral("Panel_Gen_F1_Edit"));
    edit->setFrameStyle(QFrame::Panel | QFrame::Raised);
    edit->setLineWidth(1);
    // Filled with its own background, the panel keeps the boxes beneath it from showing through.
    edit->setAutoFillBackground(true);
    GEN_Set_Design_Rect(edit, 0, 0, Edit_Width, Edit_Height);
    Edit_Row(edit, "Label11", "Width", "UpDown_Gen_F1_Edit_Width", UpDown_Gen_F1_Edit_WidthClick, 3);
    Edit_Row(edit, "Label12", "Hight", "UpDown_Gen_F1_Edit_Height", UpDown_Gen_F1_Edit_HeightClick, 23);
    Edit_Row(edit, "Label13", "Frame", "UpDown1", UpDown1Click, 43);
    auto *del = Edit_Button(edit, "Button_Gen_F1_Delete", "Del", 3, 64);
    auto *copy = Edit_Button(edit, "Button_Gen_F1_Copy", "Copy", 43, 64);
    auto *open = Edit_Button(edit, "Button_Gen_F1_Edit", "Edit", 83, 64);
    QObject::connect(del, &QPushButton::clicked, edit, [] { Button_Gen_F1_DeleteClick(); });
    QObject::connect(copy, &QPushButton::clicked, edit, [] { Button_Gen_F1_CopyClick(); });
    QObject::connect(open, &QPushButton::clicked, edit, [] { Button_Gen_F1_EditClick(); });
    // The panel stays hidden until F1_Edit_Panel_Show places it beside a selected object.
    edit->hide();
}

F1_Designer_Controls F1_Designer_Parts()
{
    // Collects the controls by name at the moment of the call. Any of them can be null, for
    // example before F1_Designer_Create has run, so test each one before use.
    F1_Designer_Controls c;
    c.Button_F1_Save = View_Child<QPushButton>("Button_F1_Save");
    c.Panel_Gen_F1_Edit = View_Child<QFrame>("Panel_Gen_F1_Edit");
    c.UpDown_Gen_F1_Edit_Width = View_Child<F1_UpDown>("UpDown_Gen_F1_Edit_Width");
    c.UpDown_Gen_F1_Edit_Height = View_Child<F1_UpDown>("UpDown_Gen_F1_Edit_Height");
    c.UpDown1 = View_Child<F1_UpDown>("UpDown1");
    c.Button_Gen_F1_Delete = View_Child<QPushButton>("Button_Gen_F1_Delete");
    c.Button_Gen_F1_Copy = View_Child<QPushButton>("Button_Gen_F1_Copy");
    c.Button_Gen_F1_Edit = View_Child<QPushButton>("Button_Gen_F1_Edit");
    return c;
}

// ---- Grid and selection -------------------------------------------------------------------------------

bool F1_Grid_Active()
{
    // The test for a step of at least 1 also protects F1_Snap from dividing by zero.
    return F1_View.Design.Creator.Grid_On && F1_View.Design.Creator.Grid_Step >= 1;
}

int F1_Snap(int x)
{
    if (!F1_Grid_Active())
        return x;
    const int step = F1_View.Design.Creator.Grid_Step;
    if (x % step == 0)
        return x;
    // A place between two grid lines goes up to the next one and not to the nearest: with a step
    // of 5, 13 gives 5 * (18 / 5) = 15, and 11 gives 15 too. Exact multiples were returned above,
    // as they would move a whole step.
    return step * ((x + step) / step);
}

QWidget *F1_Selected_Panel()
{
    // Kinds 1 to 4 are boxes and need F1_Selected_Index as well, while kinds 5 to 12 are standard
    // widgets and are found by the kind alone. Anything else, such as 0, means no selection and
    // gives null.
    const int kind = F1_View.F1_Selected_Kind;
    if (kind >= 1 && kind <= 4)
        return Box_Panel(kind, F1_View.F1_Selected_Index);
    if (kind >= 5 && kind <= 12)
        return F1_Widget_Panel(F1_Widget_Of_Kind(kind));
    return nullptr;
}

// Begins moving the object, or selects it in place if no left press is waiting. Press_Record must
// have run before, because the press it stored is both the sign that the button is down and the
// point the movement is measured from.
void F1_Drag_Start(QWidget *panel, int kind)
{
    F1_View.F1_Selected_Kind = kind;
    if (Drag.Active)
        F1_Drag_Finish();
    if (panel && Drag.Press_Pending) {
        // The press is used up here, so that one press cannot start a second drag.
        Drag.Press_Pending = false;
        Drag.Panel = panel;
        Drag.Start_Pos = panel->pos();
        Drag.Start_Global = Drag.Press_Global;
        Drag.Active = true;
        qApp->installEventFilter(The_Drag_Filter());
        // The grab keeps mouse events coming while the pointer is outside the panel or the window.
        // F1_Drag_Finish gives it back.
        panel->grabMouse();
        return;
    }
    // No button held: the object is dropped where it is.
    Drag.Panel = panel;
    // Marked active only so that F1_Drag_Finish does its work: it snaps the object to the grid and
    // shows the selection.
    Drag.Active = true;
    F1_Drag_Finish();
}

bool F1_Drag_Active()
{
    return Drag.Active;
}

void F1_Drag_Finish()
{
    if (!Drag.Active)
        return;
    // The state is cleared before the panel is touched, so a call that comes in again during the
    // steps below returns at once.
    Drag.Active = false;
    Drag.Press_Pending = false;
    qApp->removeEventFilter(The_Drag_Filter());
    QWidget *panel = Drag.Panel;
    Drag.Panel = nullptr;
    if (!panel)
        return;   // the object went away meanwhile (a design load)
    // Another widget may have taken the grab meanwhile, and then it is not this panel's to
    // release.
    if (QWidget::mouseGrabber() == panel)
        panel->releaseMouse();
    panel->move(F1_Snap(panel->x()), F1_Snap(panel->y()));
    F1_Select_Show(true);
}

void F1_Select_Show(bool show)
{
    // Kind 0 means that nothing has been selected yet, and there is no edit panel to show or hide.
    // The stacking order is renewed in either case, with the designer's controls raised last.
    if (F1_View.F1_Selected_Kind != 0)
        F1_Edit_Panel_Show(F1_Selected_Panel(), show);
    F1_Front_Pass();
    Designer_Controls_Raise();
}

// Shows the edit panel next to the object with the selection bevels, or hides it and ends the
// selection. Asking to show it without a panel counts as hiding. The hiding branch sets
// F1_Selected_Index to 0 but keeps F1_Selected_Kind, so afterwards a box kind finds no panel while
// a widget kind still finds its own.
void F1_Edit_Panel_Show(QWidget *panel, bool show)
{
    QFrame *edit = F1_Designer_Parts().Panel_Gen_F1_Edit;
    QWidget *view = View_Panel();
    if (show && !panel)
        show = false;
    if (edit)
        edit->setVisible(show);
    if (!show) {
        Panel_Bevel(panel, false);
        // The bevelled panel may differ from the one passed in, or the latter may be null, so both
        // are cleared.
        Panel_Bevel(Bevelled, false);
        F1_View.F1_Selected_Index = 0;
        F1_Editor_Close();
        if (F1_UpDown *width = F1_Designer_Parts().UpDown_Gen_F1_Edit_Width)
            width->Position = Up_Down_Centre;
        return;
    }
    Panel_Bevel(panel, true);
    if (!edit || !view)
        return;
    edit->raise();
    const QRect o = panel->geometry();
    const int ew = edit->width(), eh = edit->height();
    int left, top;
    // After a width step the edit panel lies below the object and after a height step to its
    // right, so the arrows stay under the pointer while the object grows. It flips to the other
    // side where the view ends. In a 600 x 400 view, an object at (500, 100) of 80 x 50 has its
    // right end at 580; 580 + 124 passes 600, so left becomes 500 - 124 = 376.
    if (F1_View.F1_Resize_Width) {
        left = o.left();
        top = o.top() + o.height();
        if (o.top() + o.height() + eh >= view->height())
            top = o.top() - eh;
        if (view->width() < o.left() + o.width() + ew)
            left = o.left() - ew;
    } else {
        top = o.top();
        left = o.left() + o.width();
        if (o.left() + o.width() + ew >= view->width())
            left = o.left() - ew;
        if (view->height() < o.top() + o.height() + eh)
            top = o.top() - eh;
    }
    edit->move(left, top);
}

// ---- Size and frame -------------------------------------------------------------------------------------

void F1_Resize_Selected(bool width, int step)
{
    // Without an active grid the given step counts only for its direction and the size changes by
    // 1 pixel.
    if (!F1_Grid_Active())
        step = step < 1 ? -1 : 1;
    // F1_Edit_Panel_Show reads this flag to choose the side for the edit panel, so it is set
    // before the refit at the end.
    F1_View.F1_Resize_Width = width;
    QWidget *panel = F1_Selected_Panel();
    if (!panel)
        return;
    // If either side is already down to 2 pixels, shrinking is refused for both directions and the
    // selection is only shown again.
    if ((panel->width() <= 2 || panel->height() <= 2) && step <= 0) {
        F1_Refit_Selected();
        return;
    }
    // A shrinking step stops at 2 pixels, so the object never vanishes from the view.
    if (width)
        panel->resize(std::max(2, panel->width() + step), panel->height());
    else
        panel->resize(panel->width(), std::max(2, panel->height() + step));

    const int kind = F1_View.F1_Selected_Kind;
    auto picture = [panel](const char *name) { return panel->findChild<QWidget *>(QString::fromLatin1(name)); };
    switch (kind) {
    case 1: case 2: case 3: case 4: {
        // The index is valid because F1_Selected_Panel returned a panel, which for boxes includes
        // the check of the number against the table's count.
        const F1_Box_Controls &box = F1_View.Controls[F1_Kind_Index(F1_Box_Kind_Of(kind))][F1_View.F1_Selected_Index - 1];
        if (box.Image)
            F1_Fit_Image(box.Image, panel, -2);
        break;
    }
    case 5:
        if (QWidget *image = picture("Image_Gen_F1_Lambda_OSC")) {
            F1_Fit_Image(image, panel, -2);
            F1_Fit_Image(image, panel, 4);
        }
        break;
    case 6:
        if (QWidget *image = picture("Image_Gen_F1_Injector_Gas"))
            F1_Fit_Image(image, panel, -2);
        // The injectors are freed and built again after the panel has its new size; petrol does
        // the same below.
        Interactive_View_Config().F1_Gas_Injectors_Free();
        Interactive_View_Config().F1_Gas_Injectors_Build();
        break;
    case 7:
        if (QWidget *image = picture("Image_Gen_F1_Injector_Pet"))
            F1_Fit_Image(image, panel, -2);
        Interactive_View_Config().F1_Petrol_Injectors_Free();
        Interactive_View_Config().F1_Petrol_Injectors_Build();
        break;
    case 8: F1_Pult_Layout(); break;
    case 9: F1_Buttons_Layout(); break;
    case 10: F1_Jets_Layout(); break;
    case 11: F1_Din1_Layout(); break;
    case 12:
        // The dial and the needle's picture get the same fit, so that they keep lying over each
        // other.
        for (const char *name : {"Image_Gen_F1_Tachometer", "Image_Gen_F1_Tachometer_Arrow"})
            if (QWidget *image = picture(name))
                F1_Fit_Image(image, panel, 0);
        break;
    default: break;
    }
    // Ends in F1_Select_Show, which resizes the selection mark and moves the edit panel along with
    // the new size.
    F1_Refit_Selected();
}

void F1_Frame_Step(int delta)
{
    const int kind = F1_View.F1_Selected_Kind;
    const int n = F1_View.F1_Selected_Index;
    // Only boxes of kinds 1 and 2 have a label with a frame. For other kinds the step changes
    // nothing and the selection is just refreshed.
    if ((kind == 1 || kind == 2) && Box_Panel(kind, n)) {
        const F1_Box_Kind box_kind = F1_Box_Kind_Of(kind);
        const F1_Box_Controls &box = F1_View.Controls[F1_Kind_Index(box_kind)][n - 1];
        QWidget *panel = box.Panel;
        QLabel *label = box.Label;
        // No step is taken when the label is missing or already pushed out of the panel, or when
        // the frame should shrink although the label touches the left or top edge.
        if (!label || label->x() >= panel->width() || label->y() >= panel->height()
            || (delta < 0 && (label->x() == 0 || label->y() == 0))) {
            F1_Refit_Selected();
            return;
        }
        const float scale = F1_Scale_Factors.X > 0 ? F1_Scale_Factors.X : 1.0f;
        // The frame is half the free width after the change, divided by the scale because the
        // record holds unscaled units. A scale of 0 or less was replaced by 1 to keep the division
        // valid.
        auto frame_of = [&](int d) { return int(float((panel->width() - label->width() + d) / 2) / scale); };
        int f = frame_of(delta);
        // Each step must move the label; a step that would leave it in place is taken further.
        for (int guard = 0; f == label->x() && guard < 10000; ++guard) {
            delta += delta > 0 ? 1 : -1;
            f = frame_of(delta);
        }
        // Only the record changes here; the refit below moves the label by it.
        F1_View.Design.Table(box_kind).Records[n - 1].Frame = qint16(std::max(0, f));
    }
    F1_Refit_Selected();
}

void F1_Refit_Selected()
{
    const int kind = F1_View.F1_Selected_Kind;
    const int n = F1_View.F1_Selected_Index;
    if ((kind == 1 || kind == 2) && Box_Panel(kind, n)) {
        const F1_Box_Kind box_kind = F1_Box_Kind_Of(kind);
        const F1_Box_Record &record = F1_View.Design.Table(box_kind).Records[n - 1];
        const F1_Box_Controls &box = F1_View.Controls[F1_Kind_Index(box_kind)][n - 1];
        if (box.Label) {
            F1_Fit_Label(box.Label, box.Panel, record.Frame);
            QString text;
            // Kind 1 is fitted by the text it shows, kind 2 by a sample of its data. The unit is
            // added to both, so the font leaves room for the whole line.
            if (kind == 1)
                text = box.Label->text();
            else
                F1_Sample_Text(record.Data_GEN, text);
            Label_Font_Fit(6, text + F1_Unit_Text(record.Dimension), box.Label);
        }
    }
    F1_Select_Show(true);
}

// ---- Delete and copy ------------------------------------------------------------------------------------

void F1_Delete_Box()
{
    const int kind = F1_View.F1_Selected_Kind;
    // The bevel is taken off while the panel can still be found, since removing a box ends its
    // entry in the table.
    if (QWidget *panel = F1_Selected_Panel())
        Panel_Bevel(panel, false);
    if (kind >= 1 && kind <= 4) {
        if (Box_Panel(kind, F1_View.F1_Selected_Index))
            F1_Remove_Box(F1_Box_Kind_Of(kind), F1_View.F1_Selected_Index);
    } else if (kind >= 5 && kind <= 12) {
        const int widget = F1_Widget_Of_Kind(kind);
        if (widget >= 1 && widget <= F1_Widget_Count) {
            // A standard widget is not taken out of a table like a box: it is marked as absent and
            // F1_Place_Widget is run for it. The range test above protects the array index.
            F1_View.Design.F1_Widget_Present[widget - 1] = false;
            F1_Place_Widget(widget);
        }
    }
    F1_View.F1_Selected_Index = 0;
    if (QFrame *edit = F1_Designer_Parts().Panel_Gen_F1_Edit)
        edit->hide();
}

bool F1_Box_Room(F1_Box_Kind kind)
{
    // Call this before raising a table's Count. At the limit it shows the message itself, so the
    // caller only has to stop.
    if (F1_View.Design.Table(kind).Count < F1_Box_Max)
        return true;
    MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("F1_MSG_Box_Limit"), clRed);
    return false;
}

void F1_Copy_Box()
{
    const int kind = F1_View.F1_Selected_Kind;
    const int n = F1_View.F1_Selected_Index;
    if (Box_Panel(kind, n)) {
        const F1_Box_Kind box_kind = F1_Box_Kind_Of(kind);
        if (F1_Box_Room(box_kind)) {
            // The source box is read before the count grows, then the new box gets the last
            // number: with 3 boxes the copy becomes number 4. LNG_Load and LNG_Free enclose
            // F1_New_Box and have to stay a pair.
            F1_Get_Box(box_kind, n);
            F1_Box_Table &table = F1_View.Design.Table(box_kind);
            ++table.Count;
            LNG_Load();
            F1_New_Box(box_kind, table.Count);
            LNG_Free();
        }
    }
    // The selection ends whether or not a copy was made, also for standard widgets, for which
    // Box_Panel returns null.
    if (QWidget *panel = F1_Selected_Panel())
        Panel_Bevel(panel, false);
    F1_View.F1_Selected_Index = 0;
    if (QFrame *edit = F1_Designer_Parts().Panel_Gen_F1_Edit)
        edit->hide();
}

// ---- Handlers --------------------------------------------------------------------------------------------

void Panel_GENDblClick()
{
    if (!Settings.F1_Designer_On || !Form_Orvix || !Form_Orvix->ColorDialog_GEN)
        return;
    QWidget *view = View_Panel();
    TColorDialog *dialog = Form_Orvix->ColorDialog_GEN;
    dialog->Color = TColor_To_QColor(F1_View.Design.Creator.Panel_Color);
    if (!dialog->Execute(Form_Orvix))
        return;
    // The colour goes into the design in memory and at once onto the view; a cancelled dialog has
    // returned before this. Writing the design is left to the save button.
    F1_View.Design.Creator.Panel_Color = Color_From_QColor(dialog->Color);
    if (view) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, dialog->Color);
        view->setPalette(palette);
        // Without this a plain widget would not paint the palette's new window colour.
        view->setAutoFillBackground(true);
    }
}

void Panel_GENMouseDown()
{
    if (!Settings.F1_Designer_On)
        return;
    // A click on the empty view ends the selection before the editor opens for a new object.
    F1_Edit_Panel_Show(F1_Selected_Panel(), false);
    F1_Editor_Show(false);
}

void F1_Box_Designer_Mouse_Down(F1_Box_Kind kind, int n, QMouseEvent *event)
{
    if (!Settings.F1_Designer_On)
        return;
    Press_Record(event);
    // The old selection is closed first, while F1_Selected_Kind and F1_Selected_Index still name
    // it; hiding also zeroes the index, so the new values must be stored afterwards.
    if (F1_View.F1_Selected_Index != 0)
        F1_Select_Show(false);
    // Another button only ends the selection. A null event goes on, and as Press_Record noted no
    // press for it, the box is selected where it stands.
    if (event && event->button() != Qt::LeftButton)
        return;
    const int object_kind = F1_Kind_Index(kind) + 1;
    F1_View.F1_Selected_Index = n;
    F1_View.F1_Selected_Kind = object_kind;
    F1_Drag_Start(Box_Panel(object_kind, n), object_kind);
}

void F1_Widget_Designer_Mouse_Down(int kind, QMouseEvent *event)
{
    if (!Settings.F1_Designer_On)
        return;
    Press_Record(event);
    F1_View.F1_Selected_Kind = kind;
    // A null event is handled like a left press but leaves no press pending, so F1_Drag_Start
    // selects the widget without moving it by hand. Other buttons hide the edit panel.
    if (!event || event->button() == Qt::LeftButton)
        F1_Drag_Start(F1_Widget_Panel(F1_Widget_Of_Kind(kind)), kind);
    else
        F1_Select_Show(false);
}

void Button_Gen_F1_EditClick()
{
    F1_Editor_Show(true);
}

void Button_Gen_F1_DeleteClick()
{
    F1_Delete_Box();
}

void Button_Gen_F1_CopyClick()
{
    F1_Copy_Box();
}

void UpDown_Gen_F1_Edit_WidthClick(bool right)
{
    // The floor of 1 keeps a grid step of 0 from giving a step without direction; the arrow then
    // sets the sign.
    const int step = std::max(1, int(F1_View.Design.Creator.Grid_Step));
    F1_Resize_Selected(true, right ? step : -step);
}

void UpDown_Gen_F1_Edit_HeightClick(bool right)
{
    const int step = std::max(1, int(F1_View.Design.Creator.Grid_Step));
    F1_Resize_Selected(false, right ? step : -step);
}

void UpDown1Click(bool right)
{
    F1_Frame_Step(right ? 1 : -1);
}

void Button_F1_SaveClick()
{
    // A window in another state is brought back to normal before the design is saved, so keep this
    // ahead of F1_Design_Save.
    if (Main_Window_State() != UI_Window_Normal)
        Main_Window_State_Set(UI_Window_Normal);
    QString error;
    if (F1_Design_Save(&error))
        return;
    // Only a failure is reported, as the message, a space and the design's path, followed by a
    // colon and the error text if there is one.
    QString text = LNG_Text_Or_Key(QStringLiteral("F1_MSG_Design_Not_Saved")) + QLatin1Char(' ') + F1_Design_Path();
    if (!error.isEmpty())
        text += QStringLiteral(": ") + error;
    MSG_Show(MSG_Kinds::Text, text, clRed);
}
