#include "config/cfg_car_page_controls.h"

#include "config/car_page.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using Design_Controls::Make;

QLabel *Caption(QWidget *parent, const char *name, int top)
{
    auto *label = Make<QLabel>(parent, name, 8, top, 110, 21);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit *Edit(QWidget *parent, const char *name, int top, int left = 120, int width = 172)
{
    return Make<QLineEdit>(parent, name, left, top, width, 21);
}

QPushButton *Button(QWidget *parent, const char *name, int width, bool toggle = false)
{
    auto *button = Make<QPushButton>(parent, name, 0, 0, width, 25);
    button->setCheckable(toggle);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPlainTextEdit *Memo(QGroupBox *box, const char *name)
{
    auto *memo = Make<QPlainTextEdit>(box, name, 8, 18, 284, 54);
    memo->setTabChangesFocus(true);
    return memo;
}

// Enter, Down and Up in the page's edits go to the editor, which moves the focus.
class Car_Page_Keys : public QObject
{
public:
    using QObject::QObject;

protected:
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

// Design geometry in short: every value here is in design pixels.
using namespace Design_Geometry;

class Car_Page_Builder final : public Page_Builder
{
public:
    void Build(TForm_Orvix &f) override
    {
        if (f.Panel_CFG_Car)
            new CFG_Car_Page_Controls(f);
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
        const int top = (sh - (H(data) + 2 + H(owner) + 2 + H(date))) / 2;
        const int left = (sw - (W(data) + 4 + W(service))) / 2;
        Set(data, left, top, W(data), H(data));
        Set(owner, left, B(data) + 2, W(owner), H(owner));
        Set(date, left, B(owner) + 2, W(date), H(date));
        Set(service, R(data) + 4, top, W(service), H(service));
        Set(guarantee, L(service), B(service) + 4, W(guarantee), H(guarantee));
        Set(comments, L(service), B(guarantee) + 4, W(comments), H(comments));
        QWidget *view = p->Button_Car_Owner_View, *search = p->Button_Car_Owner_Search;
        QWidget *fresh = p->Button_Car_Owner_New, *again = p->Button_Car_Owner_Again;
        QWidget *edit = p->Edit_Car_Owner_Search, *print = p->Button_Car_Owner_Print;
        Set(view, R(comments) - W(view), B(date) - H(view), W(view), H(view));
        Set(search, L(view) - 4 - W(search), T(view), W(search), H(search));
        Set(fresh, L(search), T(search) - 4 - H(fresh), W(fresh), H(fresh));
        Set(again, L(view), T(view) - 4 - H(again), W(again), H(again));
        Set(edit, L(again), T(again) - 4 - H(edit), W(again), H(edit));
        Set(print, L(fresh), T(fresh) - 4 - H(print), W(print), H(print));
    }
};

} // namespace

CFG_Car_Page_Controls::CFG_Car_Page_Controls(TForm_Orvix &form)
{
    QWidget *page = form.Panel_CFG_Car;
    // The page goes with its panel.
    setParent(page);
    CFG_Car_Page_Controls &f = *this;
    // The group boxes; the page layout places them.
    const struct { QGroupBox **box; const char *name; int height; } boxes[] = {
        {&f.GroupBox_CFG_Car_Data, "GroupBox_CFG_Car_Data", 140},
        {&f.GroupBox_CFG_Car_Owner, "GroupBox_CFG_Car_Owner", 112},
        {&f.GroupBox_CFG_Car_Date, "GroupBox_CFG_Car_Date", 88},
        {&f.GroupBox_CFG_Car_Service, "GroupBox_CFG_Car_Service", 80},
        {&f.GroupBox_CFG_Car_Guarantee, "GroupBox_CFG_Car_Guarantee", 80},
        {&f.GroupBox_CFG_Car_Comments, "GroupBox_CFG_Car_Comments", 80},
    };
    for (const auto &b : boxes)
        *b.box = Make<QGroupBox>(page, b.name, 0, 0, 300, b.height);

    QGroupBox *data = f.GroupBox_CFG_Car_Data;
    f.Label_Car_Data_Number = Caption(data, "Label_Car_Data_Number", 18);
    f.Edit_Car_Data_Number = Edit(data, "Edit_Car_Data_Number", 18, 120, 84);
    f.Label_Car_Data_File = Make<QLabel>(data, "Label_Car_Data_File", 208, 18, 86, 21);
    f.Label_Car_Data_File->setAlignment(Qt::AlignCenter);
    f.Label_Car_Data_File->hide();
    f.Label_Car_Data_Model = Caption(data, "Label_Car_Data_Model", 41);
    f.Edit_Car_Data_Model = Edit(data, "Edit_Car_Data_Model", 41);
    f.Label_Car_Data_Engine = Caption(data, "Label_Car_Data_Engine", 64);
    f.Edit_Car_Data_Engine = Edit(data, "Edit_Car_Data_Engine", 64);
    f.Label_Car_Data_Jets = Caption(data, "Label_Car_Data_Jets", 87);
    f.Edit_Car_Data_Jets = Edit(data, "Edit_Car_Data_Jets", 87);
    f.Label_Car_Data_Mils = Caption(data, "Label_Car_Data_Mils", 110);
    f.Edit_Car_Data_Mils = Edit(data, "Edit_Car_Data_Mils", 110);

    QGroupBox *owner = f.GroupBox_CFG_Car_Owner;
    f.Label_Car_Owner_Name = Caption(owner, "Label_Car_Owner_Name", 18);
    f.Edit_Car_Owner_Name = Edit(owner, "Edit_Car_Owner_Name", 18);
    f.Label_Car_Owner_Phone = Caption(owner, "Label_Car_Owner_Phone", 41);
    f.Edit_Car_Owner_Phone = Edit(owner, "Edit_Car_Owner_Phone", 41);
    f.Label_Car_Owner_Address = Caption(owner, "Label_Car_Owner_Address", 64);
    f.Edit_Car_Owner_Address = Edit(owner, "Edit_Car_Owner_Address", 64);
    f.Label_Car_Owner_eMail = Caption(owner, "Label_Car_Owner_eMail", 87);
    f.Edit_Car_Owner_eMail = Edit(owner, "Edit_Car_Owner_eMail", 87);

    QGroupBox *date = f.GroupBox_CFG_Car_Date;
    f.Label_Car_Date_Save = Caption(date, "Label_Car_Date_Save", 18);
    f.Label_Car_Date_Last = Make<QLabel>(date, "Label_Car_Date_Last", 120, 18, 100, 21);
    f.Label_Car_Date_Last->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f.Label_Car_Date_Last->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.Label_Car_Date_Install = Caption(date, "Label_Car_Date_Install", 41);
    f.Edit_Car_Date_Install = Edit(date, "Edit_Car_Date_Install", 41, 120, 100);
    f.Button_Car_Date_Install = Make<QPushButton>(date, "Button_Car_Date_Install", 224, 41, 68, 21);
    f.Button_Car_Date_Install->setFocusPolicy(Qt::TabFocus);
    f.Label_Car_Date_Installer = Caption(date, "Label_Car_Date_Installer", 64);
    f.Edit_Car_Date_Installer = Edit(date, "Edit_Car_Date_Installer", 64);

    f.Memo_Car_Service = Memo(f.GroupBox_CFG_Car_Service, "Memo_Car_Service");
    f.Memo_Car_Guarantee = Memo(f.GroupBox_CFG_Car_Guarantee, "Memo_Car_Guarantee");
    f.Memo_Car_Remarks = Memo(f.GroupBox_CFG_Car_Comments, "Memo_Car_Remarks");

    f.Button_Car_Owner_View = Button(page, "Button_Car_Owner_View", 90);
    f.Button_Car_Owner_Search = Button(page, "Button_Car_Owner_Search", 90, true);
    f.Button_Car_Owner_New = Button(page, "Button_Car_Owner_New", 90);
    f.Button_Car_Owner_Again = Button(page, "Button_Car_Owner_Again", 90);
    f.Button_Car_Owner_Again->setEnabled(false);
    f.Edit_Car_Owner_Search = Make<QLineEdit>(page, "Edit_Car_Owner_Search", 0, 0, 90, 21);
    f.Edit_Car_Owner_Search->hide();
    f.Button_Car_Owner_Print = Button(page, "Button_Car_Owner_Print", 90);

    // Events: every handler hands its event to the page's routines.
    const auto event = [](Car_Page_Event e, QWidget *control = nullptr) { Car_Page_Event_Handle(e, control); };
    for (QLineEdit *edit : {f.Edit_Car_Data_Model, f.Edit_Car_Data_Engine, f.Edit_Car_Data_Jets, f.Edit_Car_Data_Mils,
                            f.Edit_Car_Owner_Name, f.Edit_Car_Owner_Phone, f.Edit_Car_Owner_Address,
                            f.Edit_Car_Owner_eMail, f.Edit_Car_Date_Install, f.Edit_Car_Date_Installer})
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, event] { event(Car_Page_Event::Edit_Changed, edit); });
    for (QPlainTextEdit *memo : {f.Memo_Car_Remarks, f.Memo_Car_Service, f.Memo_Car_Guarantee})
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, event] { event(Car_Page_Event::Edit_Changed, memo); });
    QLineEdit *number = f.Edit_Car_Data_Number, *search = f.Edit_Car_Owner_Search;
    QObject::connect(number, &QLineEdit::textEdited, number, [number, event] { event(Car_Page_Event::Number_Changed, number); });
    QObject::connect(search, &QLineEdit::textEdited, search, [search, event] { event(Car_Page_Event::Search_Changed, search); });
    const struct { QPushButton *button; Car_Page_Event e; } buttons[] = {
        {f.Button_Car_Owner_Search, Car_Page_Event::Search_Toggled}, {f.Button_Car_Owner_Again, Car_Page_Event::Again},
        {f.Button_Car_Owner_New, Car_Page_Event::New},               {f.Button_Car_Owner_View, Car_Page_Event::View},
        {f.Button_Car_Owner_Print, Car_Page_Event::Print},           {f.Button_Car_Date_Install, Car_Page_Event::Date_Today},
    };
    for (const auto &b : buttons)
        QObject::connect(b.button, &QPushButton::clicked, b.button, [e = b.e, event] { event(e); });

    auto *keys = new Car_Page_Keys(page);
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        if (edit != search)
            edit->installEventFilter(keys);
}

CFG_Car_Page_Controls *CFG_Car_Page()
{
    return Form_Orvix ? Page_Object<CFG_Car_Page_Controls>(Form_Orvix->Panel_CFG_Car) : nullptr;
}

void CFG_Car_Page_Register()
{
    static Car_Page_Builder builder;
    Page_Builders.CFG_Car = &builder;
}
