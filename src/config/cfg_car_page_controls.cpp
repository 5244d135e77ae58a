/*
 * Builds the widgets of the car page inside the form's car panel and gives access to them
 * afterwards. The constructor first makes the group boxes, then fills them row by row through
 * small helpers that fix the common sizes and behaviour, and last makes the buttons and the search
 * edit directly on the page. The pointers are kept as members, while Qt's parent chain owns the
 * widgets: panel, box, control. Other code reaches the finished object through the lookup at the
 * end, which can return null.
 */
#include "config/cfg_car_page_controls.h"

#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using Design_Controls::Make;

// Ends at x = 118, two pixels before the edits' default left of 120. Rows are 23 pixels apart (18,
// 41, 64, 87, 110) for controls 21 high.
QLabel *Caption(QWidget *parent, const char *name, int top)
{
    auto *label = Make<QLabel>(parent, name, 8, top, 110, 21);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The default left and width end at 292, leaving 8 pixels free in a box 300 wide; a row that holds
// a further control passes a smaller width.
QLineEdit *Edit(QWidget *parent, const char *name, int top, int left = 120, int width = 172)
{
    return Make<QLineEdit>(parent, name, left, top, width, 21);
}

QPushButton *Button(QWidget *parent, const char *name, int width, bool toggle = false)
{
    auto *button = Make<QPushButton>(parent, name, 0, 0, width, 25);
    button->setCheckable(toggle);
    // Focus comes by the Tab key only: a click leaves it in the edit being typed in, so that edit
    // does not report editingFinished because of the click.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPlainTextEdit *Memo(QGroupBox *box, const char *name)
{
    auto *memo = Make<QPlainTextEdit>(box, name, 8, 18, 284, 54);
    // Without this, Tab would insert a tab character and the keyboard could not leave the memo
    // with it.
    memo->setTabChangesFocus(true);
    return memo;
}

} // namespace

CFG_Car_Page_Controls::CFG_Car_Page_Controls(TForm_Orvix &form)
{
    // Taken from the form passed in, not from Form_Orvix, so the constructor does not depend on
    // that global being set. The panel must exist by now.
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
    // Writes each new box through the address of its member. This has to run before the rows
    // below, which use those members as parents.
    for (const auto &b : boxes)
        *b.box = Make<QGroupBox>(page, b.name, 0, 0, 300, b.height);

    QGroupBox *data = f.GroupBox_CFG_Car_Data;
    f.Label_Car_Data_Number = Caption(data, "Label_Car_Data_Number", 18);
    // Shortened to end at 204, which leaves room for the file label at 208 on the same row.
    f.Edit_Car_Data_Number = Edit(data, "Edit_Car_Data_Number", 18, 120, 84);
    f.Label_Car_Data_File = Make<QLabel>(data, "Label_Car_Data_File", 208, 18, 86, 21);
    f.Label_Car_Data_File->setAlignment(Qt::AlignCenter);
    // An explicit hide outlasts the showing of the page; the label appears only after its own show
    // call.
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
    // Made without the Button helper, which fixes a height of 25 and position 0, 0; this one sits
    // in a 21-pixel row, so the focus policy is repeated.
    f.Button_Car_Date_Install = Make<QPushButton>(date, "Button_Car_Date_Install", 224, 41, 68, 21);
    f.Button_Car_Date_Install->setFocusPolicy(Qt::TabFocus);
    f.Label_Car_Date_Installer = Caption(date, "Label_Car_Date_Installer", 64);
    f.Edit_Car_Date_Installer = Edit(date, "Edit_Car_Date_Installer", 64);

    f.Memo_Car_Service = Memo(f.GroupBox_CFG_Car_Service, "Memo_Car_Service");
    f.Memo_Car_Guarantee = Memo(f.GroupBox_CFG_Car_Guarantee, "Memo_Car_Guarantee");
    f.Memo_Car_Remarks = Memo(f.GroupBox_CFG_Car_Comments, "Memo_Car_Remarks");

    f.Button_Car_Owner_View = Button(page, "Button_Car_Owner_View", 90);
    // Checkable, so it stays down after a click and its state can be read.
    f.Button_Car_Owner_Search = Button(page, "Button_Car_Owner_Search", 90, true);
    f.Button_Car_Owner_New = Button(page, "Button_Car_Owner_New", 90);
    f.Button_Car_Owner_Again = Button(page, "Button_Car_Owner_Again", 90);
    f.Button_Car_Owner_Again->setEnabled(false);
    f.Edit_Car_Owner_Search = Make<QLineEdit>(page, "Edit_Car_Owner_Search", 0, 0, 90, 21);
    f.Edit_Car_Owner_Search->hide();
    f.Button_Car_Owner_Print = Button(page, "Button_Car_Owner_Print", 90);
}

CFG_Car_Page_Controls *CFG_Car_Page()
{
    return Form_Orvix ? Page_Object<CFG_Car_Page_Controls>(Form_Orvix->Panel_CFG_Car) : nullptr;
}
