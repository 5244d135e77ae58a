// Page 10's builder: makes the page's controls on the window's panel, hands their events to the
// page's routines (config/car_page.h), lets View open the clients database window and places them.

#include "config/car_page_builder.h"

#include "config/car_page.h"
#include "config/cfg_car_page_controls.h"
#include "config/form_dtb.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Enter, Down and Up in the page's edits go to the editor, which moves the focus.
class Car_Page_Keys : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true stops the key from reaching the edit; with false the edit handles it as
    // usual. Other events and other keys pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down && key != Qt::Key_Up)
            return false;
        return Car_Page_Key(qobject_cast<QWidget *>(watched), key);
    }
};

// Every handler of the page's controls hands its event to the page's routines.
void Events_Connect(CFG_Car_Page_Controls &f, QWidget *page)
{
    // Captures nothing, so each connection can hold its own copy after this function has returned.
    // Buttons pass no control, as their events need none.
    const auto event = [](Car_Page_Event e, QWidget *control = nullptr) { Car_Page_Event_Handle(e, control); };
    // textEdited is raised by typing but not by setText, so filling the page does not come back as
    // a user's change.
    for (QLineEdit *edit : {f.Edit_Car_Data_Model, f.Edit_Car_Data_Engine, f.Edit_Car_Data_Jets, f.Edit_Car_Data_Mils,
                            f.Edit_Car_Owner_Name, f.Edit_Car_Owner_Phone, f.Edit_Car_Owner_Address,
                            f.Edit_Car_Owner_eMail, f.Edit_Car_Date_Install, f.Edit_Car_Date_Installer})
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, event] { event(Car_Page_Event::Edit_Changed, edit); });
    // A plain text memo has no signal for typing alone: textChanged also fires when the program
    // sets the text, which is why the page uses Filling and signal blockers.
    for (QPlainTextEdit *memo : {f.Memo_Car_Remarks, f.Memo_Car_Service, f.Memo_Car_Guarantee})
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, event] { event(Car_Page_Event::Edit_Changed, memo); });
    QLineEdit *number = f.Edit_Car_Data_Number, *search = f.Edit_Car_Owner_Search;
    QObject::connect(number, &QLineEdit::textEdited, number, [number, event] { event(Car_Page_Event::Number_Changed, number); });
    QObject::connect(search, &QLineEdit::textEdited, search, [search, event] { event(Car_Page_Event::Search_Changed, search); });
    const struct { QPushButton *button; Car_Page_Event e; } buttons[] = {
        {f.Button_Car_Owner_Search, Car_Page_Event::Search_Toggled}, {f.Button_Car_Owner_Again, Car_Page_Event::Again},
        {f.Button_Car_Owner_New, Car_Page_Event::New},     {f.Button_Car_Owner_Print, Car_Page_Event::Print},
        {f.Button_Car_Date_Install, Car_Page_Event::Date_Today},
    };
    // The event is copied into the handler, because the table is gone by the time a button is
    // clicked.
    for (const auto &b : buttons)
        QObject::connect(b.button, &QPushButton::clicked, b.button, [e = b.e, event] { event(e); });
    // View: the clients database window.
    QObject::connect(f.Button_Car_Owner_View, &QPushButton::clicked, f.Button_Car_Owner_View, [] {
        // The window is looked up at each click, so it may be created after this page; without it
        // the click does nothing.
        if (Form_DTB) {
            Form_DTB->show();
            Form_DTB->raise();
            Form_DTB->activateWindow();
        }
    });

    // The page is its parent and deletes it, so one filter object can serve all the edits.
    auto *keys = new Car_Page_Keys(page);
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        if (edit != search)
            edit->installEventFilter(keys);
}

// Design geometry in short: every value here is in design pixels.
using namespace Design_Geometry;

// Build makes the controls and connects them once; Layout only computes positions from the present
// sizes and can run again after a resize.
class Car_Page_Builder final : public Page_Builder
{
public:
    void Build(TForm_Orvix &f) override
    {
        // Without the car panel there is nothing to put controls on, and no events are connected.
        if (f.Panel_CFG_Car)
            Events_Connect(*new CFG_Car_Page_Controls(f), f.Panel_CFG_Car);
    }
    // The three boxes of the car on the left, the workshop's on the right, the whole centred on
    // the page; the buttons over the bottom right.
    void Layout(TForm_Orvix &) override
    {
        CFG_Car_Page_Controls *p = CFG_Car_Page();
        if (!p)
            return;
        QWidget *panel = p->GroupBox_CFG_Car_Data->parentWidget();
        const int sw = W(panel), sh = H(panel);
        QWidget *data = p->GroupBox_CFG_Car_Data, *owner = p->GroupBox_CFG_Car_Owner, *date = p->GroupBox_CFG_Car_Date;
        QWidget *service = p->GroupBox_CFG_Car_Service, *guarantee = p->GroupBox_CFG_Car_Guarantee;
        QWidget *comments = p->GroupBox_CFG_Car_Comments;
        // Centres the left column, gaps included: for a height of 600 and boxes of 200, 220 and
        // 100 the column takes 524 and starts at 38.
        const int top = (sh - (H(data) + 2 + H(owner) + 2 + H(date))) / 2;
        const int left = (sw - (W(data) + 4 + W(service))) / 2;
        // Each box takes its place from the edges of boxes set before it, so the order of these
        // calls matters.
        Set(data, left, top, W(data), H(data));
        Set(owner, left, B(data) + 2, W(owner), H(owner));
        Set(date, left, B(owner) + 2, W(date), H(date));
        Set(service, R(data) + 4, top, W(service), H(service));
        Set(guarantee, L(service), B(service) + 4, W(guarantee), H(guarantee));
        Set(comments, L(service), B(guarantee) + 4, W(comments), H(comments));
        QWidget *view = p->Button_Car_Owner_View, *search = p->Button_Car_Owner_Search;
        QWidget *fresh = p->Button_Car_Owner_New, *again = p->Button_Car_Owner_Again;
        QWidget *edit = p->Edit_Car_Owner_Search, *print = p->Button_Car_Owner_Print;
        // The buttons grow from the bottom right corner: View ends level with the date box, Find
        // stands to its left, and the others are stacked upwards on these two.
        Set(view, R(comments) - W(view), B(date) - H(view), W(view), H(view));
        Set(search, L(view) - 4 - W(search), T(view), W(search), H(search));
        Set(fresh, L(search), T(search) - 4 - H(fresh), W(fresh), H(fresh));
        Set(again, L(view), T(view) - 4 - H(again), W(again), H(again));
        // Takes the width of the button below it instead of its own, so the two line up.
        Set(edit, L(again), T(again) - 4 - H(edit), W(again), H(edit));
        Set(print, L(fresh), T(fresh) - 4 - H(print), W(print), H(print));
    }
};

} // namespace

void CFG_Car_Page_Register()
{
    // Static, so the pointer stored in Page_Builders stays valid until the program ends.
    static Car_Page_Builder builder;
    Page_Builders.CFG_Car = &builder;
}
