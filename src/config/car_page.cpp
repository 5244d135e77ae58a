/*
 * Links the car page's controls to Config_Object and Settings. Car_Data_To_Controls shows the
 * stored byte strings as display text, and Car_Page_Event_Handle takes what the user changes back
 * through the reverse conversion. Settings.CFG_File_Name decides whether there is a current car:
 * while it is empty, the car and owner controls are disabled. The search keeps its file list and
 * position in Car_Page, loads candidates one at a time through the shared PRM_ routines, and shows
 * a match by making it the current car. A routine that changes the file name or the car fields
 * therefore has to refill the page afterwards.
 */
#include "config/car_page.h"
#include "config/config_implementation_class.h"

#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "config/car_registry.h"
#include "config/cfg_car_page_controls.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "mainwindow/service_commands_interface.h"
#include "core/settings.h"
#include "core/text_routines.h"
#include "link/config_class.h"
#include "mainwindow/car_file_status.h"
#include "mainwindow/form_orvix.h"
#include "config/cfg_fill.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

// The page's only state of its own: the running search and the Filling flag, shared by the
// routines below.
Car_Page_Class Car_Page;

namespace {

// A field and the edit that shows it, with its caption.
struct Car_Field
{
    // Pointers to members rather than to objects, so the table can be constant and is applied to
    // whatever Form() returns at the time of use.
    QLineEdit *CFG_Car_Page_Controls::*Edit;
    QLabel *CFG_Car_Page_Controls::*Caption;
    QString Config_Class::*Field;
};

// Car and owner edits in the order Enter and Down walk them (the number edit first).
const Car_Field Fields[] = {
    {&CFG_Car_Page_Controls::Edit_Car_Data_Model, &CFG_Car_Page_Controls::Label_Car_Data_Model, &Config_Class::Car_Model},
    {&CFG_Car_Page_Controls::Edit_Car_Data_Engine, &CFG_Car_Page_Controls::Label_Car_Data_Engine, &Config_Class::Car_Engine},
    {&CFG_Car_Page_Controls::Edit_Car_Data_Jets, &CFG_Car_Page_Controls::Label_Car_Data_Jets, &Config_Class::Car_Jet},
    {&CFG_Car_Page_Controls::Edit_Car_Data_Mils, &CFG_Car_Page_Controls::Label_Car_Data_Mils, &Config_Class::Car_Mils},
    {&CFG_Car_Page_Controls::Edit_Car_Owner_Name, &CFG_Car_Page_Controls::Label_Car_Owner_Name, &Config_Class::User_Name},
    {&CFG_Car_Page_Controls::Edit_Car_Owner_Phone, &CFG_Car_Page_Controls::Label_Car_Owner_Phone, &Config_Class::User_Phone},
    {&CFG_Car_Page_Controls::Edit_Car_Owner_Address, &CFG_Car_Page_Controls::Label_Car_Owner_Address, &Config_Class::User_Address},
    {&CFG_Car_Page_Controls::Edit_Car_Owner_eMail, &CFG_Car_Page_Controls::Label_Car_Owner_eMail, &Config_Class::User_eMail},
    {&CFG_Car_Page_Controls::Edit_Car_Date_Install, &CFG_Car_Page_Controls::Label_Car_Date_Install, &Config_Class::Date_Mounting},
    {&CFG_Car_Page_Controls::Edit_Car_Date_Installer, &CFG_Car_Page_Controls::Label_Car_Date_Installer, &Config_Class::Date_Installer},
};

// Can be null while the page has no controls, so callers test the result before using it.
CFG_Car_Page_Controls *Form() { return CFG_Car_Page(); }

// A one-line text (characters 29 and 26 for line breaks) as a memo shows it, and back: Qt's memos
// break lines with a line feed alone, the file form holds carriage return and line feed.
QString Line_To_Memo_Text(const QString &line)
{
    QString memo = Line_To_Memo(LNG_Bytes_To_Display(line));
    // The pair goes first: replacing the lone carriage returns first would turn each "\r\n" into
    // two line feeds and show an empty line.
    memo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return memo;
}

QString Memo_Text_To_Line(const QString &memo)
{
    QString text = memo;
    // The brace goes here for the memos, as Without_Brace does it for the edits, but only in the
    // stored text: the memo itself is not rewritten.
    text.remove(QLatin1Char('{'));
    // Down to bare line feeds first, then up to pairs; otherwise a pair already in the text would
    // become "\r\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return LNG_Display_To_Bytes(Memo_To_Line(text));
}

// "{" ends a value in the parameter files: it never reaches a field.
QString Without_Brace(QLineEdit *edit)
{
    QString text = edit->text();
    // The edit is rewritten only if a brace is present, because setText drops the undo history and
    // moves the cursor to the end.
    if (text.contains(QLatin1Char('{'))) {
        const int cursor = edit->cursorPosition();
        // Counts the braces left of the cursor, so that it stays beside the same character: "ab{c"
        // with the cursor at 3 becomes "abc" with the cursor at 2.
        const int before = int(text.left(cursor).count(QLatin1Char('{')));
        text.remove(QLatin1Char('{'));
        QSignalBlocker block(edit);
        edit->setText(text);
        edit->setCursorPosition(cursor - before);
    }
    return text;
}

void Label_Colour(QLabel *label, const QColor &colour)
{
    // Accepts null, so callers need not test each caption.
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QString Today() { return CFG_Short_Date(Car_Files_Now().date(), QLocale::system()); }

void Status_Show()
{
    if (CFG_Car_Page_Controls *f = Form())
        f->Label_Car_Data_File->setText(CFG_Car_File_Status());
}

// The car and owner fields cleared, no file name, the empty data shown.
void Car_Data_Empty()
{
    // The file name has to be empty before the controls are filled, since the fill enables or
    // disables the edits by it.
    CFG_Car_Owner_Clear();
    Settings.CFG_File_Name.clear();
    Car_Data_To_Controls();
}

void Search_Close()
{
    // Leaves Search_Remembered_Name alone: the search is closed and restarted with each change of
    // the text, and the name is needed until Find goes up.
    Car_Page.Search_Open = false;
    Car_Page.Search_Files.clear();
    Car_Page.Search_Folder.clear();
    Car_Page.Search_Position = -1;
}

// From the position after the last match to the end of the folder: true on a match, shown.
bool Search_Walk(const QString &text)
{
    // With Search_Position at -1 the walk starts at file 0; after a match at 2 it goes on at 3.
    // Without a match the position stays as it was, and the caller decides what follows.
    for (int i = Car_Page.Search_Position + 1; i < Car_Page.Search_Files.size(); ++i) {
        const QString name = Car_Page.Search_Files.at(i);
        if (!Car_File_Matches(Car_Page.Search_Folder, name, text))
            continue;
        Car_Page.Search_Position = i;
        // Only the car and owner data of the found file are read.
        if (PRM_Load(Car_Page.Search_Folder + QLatin1Char('/') + name)) {
            CFG_Car_Owner_Clear();
            CFG_Car_Owner_Keys_Read();
            PRM_Free();
        }
        // Set before the fill, which takes the number edit, the enabled state and the status label
        // from this name.
        Settings.CFG_File_Name = name;
        Car_Data_To_Controls();
        // Captions of the values that begin with the search text in blue.
        Car_Captions_Reset();
        CFG_Car_Page_Controls *f = Form();
        if (!f)
            return true;
        const Config_Class &c = Config_Object;
        // Compares display text with display text, ignoring case: "ab" turns the caption blue for
        // "Abarth". This list also holds mils, installer and mail, which CFG_Car_Owner_Match does
        // not look at, so these captions can turn blue but do not find a file by themselves.
        const auto begins = [&text](const QString &bytes) {
            return LNG_Bytes_To_Display(bytes).startsWith(text, Qt::CaseInsensitive);
        };
        if (File_Base_Name(name) == text.toUpper())
            Label_Colour(f->Label_Car_Data_Number, Qt::blue);
        const std::pair<QLabel *, const QString *> captions[] = {
            {f->Label_Car_Data_Model, &c.Car_Model},        {f->Label_Car_Data_Engine, &c.Car_Engine},
            {f->Label_Car_Data_Jets, &c.Car_Jet},           {f->Label_Car_Data_Mils, &c.Car_Mils},
            {f->Label_Car_Date_Save, &c.Date_Save},         {f->Label_Car_Date_Install, &c.Date_Mounting},
            {f->Label_Car_Date_Installer, &c.Date_Installer}, {f->Label_Car_Owner_Name, &c.User_Name},
            {f->Label_Car_Owner_Phone, &c.User_Phone},      {f->Label_Car_Owner_Address, &c.User_Address},
            {f->Label_Car_Owner_eMail, &c.User_eMail},
        };
        for (const auto &[label, value] : captions)
            if (begins(*value))
                Label_Colour(label, Qt::blue);
        return true;
    }
    return false;
}

QString Search_Text()
{
    CFG_Car_Page_Controls *f = Form();
    return f ? f->Edit_Car_Owner_Search->text() : QString();
}

} // namespace

void Config_Editor_Implementation::Car_Data_To_Controls()
{
    CFG_Car_Page_Controls *f = Form();
    if (!f)
        return;
    // Setting memo text raises textChanged, which would store the text just shown. The flag makes
    // Edit_Changed return early, in addition to the signal blockers, and has to be cleared again
    // on the way out.
    Car_Page.Filling = true;
    const Config_Class &c = Config_Object;
    {
        QSignalBlocker block(f->Edit_Car_Data_Number);
        f->Edit_Car_Data_Number->setText(LNG_Bytes_To_Display(File_Base_Name(Settings.CFG_File_Name)));
    }
    for (const Car_Field &field : Fields) {
        QLineEdit *edit = f->*field.Edit;
        QSignalBlocker block(edit);
        edit->setText(LNG_Bytes_To_Display(c.*field.Field));
        // Shows the beginning of a value longer than its edit.
        edit->setCursorPosition(0);
    }
    f->Label_Car_Date_Last->setText(LNG_Bytes_To_Display(c.Date_Save));
    const std::pair<QPlainTextEdit *, const QString *> memos[] = {
        {f->Memo_Car_Remarks, &c.Car_Comments}, {f->Memo_Car_Service, &Settings.GEN_Service},
        {f->Memo_Car_Guarantee, &Settings.GEN_Guarantee}};
    for (const auto &[memo, line] : memos) {
        const QString text = Line_To_Memo_Text(*line);
        // An unchanged memo is not set again, which keeps its cursor, scroll position and undo
        // history.
        if (memo->toPlainText() != text) {
            QSignalBlocker block(memo);
            memo->setPlainText(text);
        }
    }
    Car_Page.Filling = false;
    // Without a file name the car's fields stay locked until a number is typed.
    Car_Data_Enable(!Settings.CFG_File_Name.isEmpty());
    Status_Show();
}

void Car_Data_To_Controls() { Config_Editor_Implementation::Instance().Car_Data_To_Controls(); }

void Car_Data_Enable(bool enable)
{
    CFG_Car_Page_Controls *f = Form();
    if (!f)
        return;
    // The service and guarantee memos are left out: their texts belong to Settings, not to a car,
    // and can be edited without one.
    for (const Car_Field &field : Fields) {
        (f->*field.Edit)->setEnabled(enable);
        (f->*field.Caption)->setEnabled(enable);
    }
    // The list type is spelled out because labels, memo and button share only the base QWidget,
    // which the compiler would not deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{f->Label_Car_Data_Number, f->Label_Car_Date_Save,
                                                       f->Label_Car_Date_Last, f->Memo_Car_Remarks,
                                                       f->Button_Car_Date_Install})
        w->setEnabled(enable);
}

void Car_Number_Changed()
{
    CFG_Car_Page_Controls *f = Form();
    if (!f)
        return;
    QLineEdit *edit = f->Edit_Car_Data_Number;
    const QString text = edit->text().trimmed();
    if (text.size() > 8) {
        // Cut to eight characters; the change repeats with the cut text.
        QSignalBlocker block(edit);
        // "1234567890" becomes "12345678". The call below then finds at most eight characters, so
        // it goes no deeper than one level.
        edit->setText(text.left(8));
        block.unblock();
        Car_Number_Changed();
        return;
    }
    if (text.isEmpty()) {
        // An emptied number means no current car; the car and owner values in Config_Object are
        // kept, only their controls are disabled below.
        Settings.CFG_File_Name.clear();
    } else {
        const QString name = LNG_Display_To_Bytes(text) + QStringLiteral(".cfg");
        // CFG_Car_File_Name_Plain refuses only a double dot, and the name tested already ends in
        // ".cfg". A single dot in the typed text is therefore tested separately, as in "12.3",
        // which File_Base_Name could not give back whole.
        if (!CFG_Car_File_Name_Plain(name) || text.contains(QLatin1Char('.'))) {
            MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_CFG_File_Name"), clRed);
            QSignalBlocker block(edit);
            // A refused number leaves the current file name as it was, and the edit returns to it,
            // so both agree again.
            edit->setText(LNG_Bytes_To_Display(File_Base_Name(Settings.CFG_File_Name)));
            return;
        }
        Settings.CFG_File_Name = name;
    }
    Car_Data_Enable(!Settings.CFG_File_Name.isEmpty());
    Status_Show();
}

void Car_Page_Event_Handle(Car_Page_Event event, QWidget *control)
{
    CFG_Car_Page_Controls *f = Form();
    if (!f)
        return;
    switch (event) {
    case Car_Page_Event::Edit_Changed: {
        // Changes made by Car_Data_To_Controls come from the stored values and must not be stored
        // again.
        if (Car_Page.Filling)
            return;
        // Finds the field by the address of its edit. Without_Brace cleans the edit as well, so
        // page and field hold the same text.
        for (const Car_Field &field : Fields)
            if (control == f->*field.Edit)
                Config_Object.*field.Field = LNG_Display_To_Bytes(Without_Brace(f->*field.Edit));
        if (control == f->Memo_Car_Remarks)
            Config_Object.Car_Comments = Memo_Text_To_Line(f->Memo_Car_Remarks->toPlainText());
        else if (control == f->Memo_Car_Service)
            Settings.GEN_Service = Memo_Text_To_Line(f->Memo_Car_Service->toPlainText());
        else if (control == f->Memo_Car_Guarantee)
            Settings.GEN_Guarantee = Memo_Text_To_Line(f->Memo_Car_Guarantee->toPlainText());
        return;
    }
    case Car_Page_Event::Number_Changed: Car_Number_Changed(); return;
    case Car_Page_Event::Search_Changed: Car_Search_Text_Changed(); return;
    // The button has already changed its state when the click is reported, so isChecked gives the
    // new one.
    case Car_Page_Event::Search_Toggled: Car_Search_Toggled(f->Button_Car_Owner_Search->isChecked()); return;
    case Car_Page_Event::Again:
        if (!Search_Text().isEmpty())
            Car_Search_Next();
        return;
    case Car_Page_Event::New: Car_Owner_New(); return;
    case Car_Page_Event::Print: Service_Commands().PRN_Show(); return;
    case Car_Page_Event::Date_Today:
        f->Edit_Car_Date_Install->setText(Today());
        // setText does not raise textEdited, so the field is stored here by hand.
        Config_Object.Date_Mounting = LNG_Display_To_Bytes(f->Edit_Car_Date_Install->text());
        return;
    }
}

bool Car_Page_Key(QWidget *edit, int key)
{
    CFG_Car_Page_Controls *f = Form();
    if (!f || !edit)
        return false;
    QList<QLineEdit *> order{f->Edit_Car_Data_Number};
    for (const Car_Field &field : Fields)
        order << f->*field.Edit;
    // The cast only supplies a pointer to compare, so an edit outside the list gives -1 and its
    // key is left to the edit itself. The number edit is 0 and the entries of Fields follow from
    // 1.
    const int at = int(order.indexOf(static_cast<QLineEdit *>(edit)));
    if (at < 0)
        return false;
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    const int next = forward ? at + 1 : at - 1;
    if (next < 0 || next >= order.size())
        return true; // nothing before the number edit, nothing after the installer
    order.at(next)->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- Search -------------------------------------------------------------------------------------------
bool CFG_Car_Owner_Match(const QString &text)
{
    // Works on the file the caller has loaded. Each value is cut to the length of the text and
    // compared in upper case: "fo" finds "Ford", but "or" does not. An empty text would match the
    // first key present, which Car_File_Matches rules out.
    const QString s = text.toUpper();
    const int n = int(text.size());
    for (const char *key : {"Car_Model", "Car_Engine", "Car_Jet", "Date_Save", "Date_Mounting", "User_Name",
                            "User_Phone", "User_Address"}) {
        const std::optional<QString> value = PRM_Get_Text(QLatin1String(key));
        if (value && LNG_Bytes_To_Display(*value).left(n).toUpper() == s)
            return true;
    }
    return false;
}

bool Car_File_Matches(const QString &folder, const QString &file_name, const QString &text)
{
    if (text.isEmpty())
        return false;
    // A file whose name equals the text matches without being opened; this comparison does respect
    // case.
    if (LNG_Bytes_To_Display(File_Base_Name(file_name)) == text)
        return true;
    if (!PRM_Load_Cut(folder + QLatin1Char('/') + file_name, int(text.size())))
        return false;
    const QString bytes = LNG_Display_To_Bytes(text);
    // Both tests must hold: the text has to occur among the loaded values, and then in one of the
    // keys of car and owner, so that a hit in some other setting does not count. The result is
    // kept in a variable because the data are freed before returning.
    const bool found = PRM_Has_Value(bytes).has_value() && CFG_Car_Owner_Match(text);
    PRM_Free();
    return found;
}

void Car_Search_First()
{
    Search_Close();
    Car_Page.Search_Folder = Car_File_Dir();
    // The list is taken once per search; a file saved later is not visited until the search starts
    // over.
    Car_Page.Search_Files = QDir(Car_Page.Search_Folder).entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name);
    Car_Page.Search_Open = true;
    // No match in the whole folder: the page goes empty, and the empty number edit later tells
    // Car_Search_Toggled to bring the earlier car back.
    if (!Search_Walk(Search_Text())) {
        Car_Data_Empty();
        Car_Captions_Reset();
        Search_Close();
    }
}

void Car_Search_Next()
{
    if (!Car_Page.Search_Open) {
        Car_Search_First();
        return;
    }
    // With matches at positions 0 and 2 and the last one at 2, the walk finds nothing more and the
    // new search shows 0 again. A single matching file is simply shown again.
    if (!Search_Walk(Search_Text()))
        Car_Search_First(); // wraps round to the first file of the folder
}

void Car_Search_Toggled(bool down)
{
    CFG_Car_Page_Controls *f = Form();
    if (!f)
        return;
    QLineEdit *search = f->Edit_Car_Owner_Search;
    if (down) {
        {
            QSignalBlocker block(search);
            search->clear();
        }
        search->show();
        search->setFocus(Qt::OtherFocusReason);
        f->Button_Car_Owner_Again->setEnabled(true);
        f->Button_Car_Owner_New->setEnabled(false);
        // Kept before anything is typed, since each match and each empty result replaces
        // CFG_File_Name.
        Car_Page.Search_Remembered_Name = Settings.CFG_File_Name;
        return;
    }
    search->hide();
    f->Button_Car_Owner_Again->setEnabled(false);
    f->Button_Car_Owner_New->setEnabled(true);
    Search_Close();
    // A found car fills the number edit and stays the current one when Find goes up.
    if (f->Edit_Car_Data_Number->text().isEmpty()) {
        // Nothing found: the car shown before the search comes back.
        Settings.CFG_File_Name = Car_Page.Search_Remembered_Name;
        // Search results have overwritten the car and owner fields, so the name alone is not
        // enough: the data are read again and both groups of controls refilled.
        CFG_Car_Owner_Read(Settings.CFG_File_Name);
        CFG_To_Controls();
        Car_Data_To_Controls();
    }
    {
        QSignalBlocker block(search);
        search->clear();
    }
    Car_Captions_Reset();
}

void Car_Search_Text_Changed()
{
    if (!Search_Text().isEmpty()) {
        // Each change of the text searches from the first file again, not from the last match.
        Car_Search_First();
        return;
    }
    Car_Data_Empty();
    Car_Captions_Reset();
    Search_Close();
}

void Car_Captions_Reset()
{
    CFG_Car_Page_Controls *f = Form();
    if (!f)
        return;
    // Red is the resting colour of the number's caption, black that of the others.
    Label_Colour(f->Label_Car_Data_Number, Qt::red);
    for (const Car_Field &field : Fields)
        Label_Colour(f->*field.Caption, Qt::black);
    // The saving date has a label instead of an edit, so it is not in Fields and is reset
    // separately.
    Label_Colour(f->Label_Car_Date_Save, Qt::black);
}

void Car_Owner_New()
{
    CFG_Car_Owner_Clear();
    Settings.CFG_File_Name.clear();
    Car_Data_To_Controls();
    // Focus goes to the number edit because the fill has just disabled the car and owner edits for
    // want of a file name.
    if (CFG_Car_Page_Controls *f = Form())
        f->Edit_Car_Data_Number->setFocus(Qt::OtherFocusReason);
}
