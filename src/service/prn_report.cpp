/*
 * Ties one shared report page to the main window's fields, the layout file and the car file. A
 * reload builds the page from its layout, then adds the service-time cells, the live values and
 * program line, and last the main window's fields. A save hands a copy of the page to the car-file
 * writer, because that write may come later, and the writer empties the copy as it takes it. The
 * print window learns of all this through two signals, one for a changed page and one for changed
 * texts.
 */
#include "service/prn_report.h"
#include "service/service_implementation_class.h"

#include "config/car_files_ui.h"
#include "config/cfg_car_page_controls.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/scripts.h"
#include "link/service_functions_data.h"
#include "mainwindow/form_about.h"
#include "mainwindow/form_orvix.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <utility>

PRN_Report_State PRN_Report;

// Built on the first call, so a caller that connects early needs no start-up order.
PRN_Report_Events &PRN_Report_Notifier()
{
    static PRN_Report_Events events;
    return events;
}

namespace {

// The one mapping from item number to widget, used for reading and for writing. The numbers are
// also the indexes of PRN_Main_Fields::Text; a number outside 4 to 18 gives null.
QWidget *Main_Control(CFG_Car_Page_Controls *c, int item)
{
    switch (item) {
    case 4: return c->Edit_Car_Data_Number;
    case 5: return c->Edit_Car_Data_Model;
    case 6: return c->Edit_Car_Data_Engine;
    case 7: return c->Edit_Car_Data_Jets;
    case 8: return c->Edit_Car_Data_Mils;
    case 9: return c->Edit_Car_Owner_Name;
    case 10: return c->Edit_Car_Owner_Phone;
    case 11: return c->Edit_Car_Owner_Address;
    case 12: return c->Edit_Car_Owner_eMail;
    case 13: return c->Label_Car_Date_Last;
    case 14: return c->Edit_Car_Date_Install;
    case 15: return c->Edit_Car_Date_Installer;
    case 16: return c->Memo_Car_Remarks;
    case 17: return c->Memo_Car_Guarantee;
    case 18: return c->Memo_Car_Service;
    default: return nullptr;
    }
}

// The widget's type decides how it is read. A null widget fails all three casts and gives an empty
// string, so Main_Control's null needs no test.
QString Text_Of(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    // Qt returns memo line breaks as a bare line feed, while PRN_Memo_To_Line is given CR LF
    // pairs; PRN_Main_Field_Write converts the other way.
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return PRN_Memo_To_Line(m->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    return {};
}

QString Label_Text(QLabel *l) { return l ? l->text() : QString(); }

void Changed()
{
    emit PRN_Report_Notifier().Changed();
}

void Texts_Changed()
{
    emit PRN_Report_Notifier().Texts_Changed();
}

} // namespace

PRN_Main_Fields PRN_Main_Fields_Read()
{
    PRN_Main_Fields main;
    if (CFG_Car_Page_Controls *c = CFG_Car_Page())
        for (int item = 4; item <= 18; ++item)
            main.Text[item] = Text_Of(Main_Control(c, item));
    return main;
}

void PRN_Main_Field_Write(int item, const QString &text)
{
    CFG_Car_Page_Controls *c = CFG_Car_Page();
    // Item 13 is a label: its text is read into the page but not written back.
    if (!c || item == 13)
        return;
    QWidget *w = Main_Control(c, item);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // Equal text is left alone, since setText would drop the selection and undo history and
        // move the cursor to the end while the user may be typing.
        if (e->text() != text)
            e->setText(text);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        // The breaks must be bare line feeds before the comparison: with CR LF a memo of two lines
        // would differ from toPlainText each time and be set again.
        const QString plain = PRN_Line_To_Memo(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (m->toPlainText() != plain)
            m->setPlainText(plain);
    }
}

PRN_Live_Source PRN_Live_Source_Read()
{
    PRN_Live_Source s;
    s.Program_Name = Program_Name;
    s.Firmware_Name = LNG_Bytes_To_Display(Config_Object.Program_Name);
    s.Firmware_Version = LNG_Bytes_To_Display(Config_Object.Program_Version);
    s.Firmware_Date = LNG_Bytes_To_Display(Config_Object.Program_Date);
    s.Work_Gas = Config_Object.Work_Gas;
    s.Work_Petrol = Config_Object.Work_Petrol;
    if (TForm_Orvix *f = Form_Orvix) {
        // The position in this array is the index in Indicators, so Data_GEN_PColl goes to
        // Indicators[2]. Reordering it would put readings under the wrong index.
        QLabel *labels[10] = {f->Data_GEN_RPM,  f->Data_GEN_PVap, f->Data_GEN_PColl, f->Data_GEN_PDiff,
                              f->Data_GEN_TVap, f->Data_GEN_TGas, f->Data_GEN_TIn,   f->Data_GEN_GI,
                              f->Data_GEN_PI,   f->Data_GEN_Power};
        for (int i = 0; i < 10; ++i)
            s.Indicators[i] = Label_Text(labels[i]);
    }
    return s;
}

PRN_Printed_Values PRN_Printed_Values_Read()
{
    PRN_Printed_Values v;
    if (TForm_Orvix *f = Form_Orvix) {
        v.Press_Coll = Label_Text(f->Data_GEN_PColl);
        v.Press_Diff = Label_Text(f->Data_GEN_PDiff);
        v.Gas_Inject = Label_Text(f->Data_GEN_GI);
        v.Pet_Inject = Label_Text(f->Data_GEN_PI);
    }
    return v;
}

PRN_Pictures PRN_Pictures_Read()
{
    PRN_Pictures p;
    if (Form_Software && Form_Software->Image_Firm) {
        const QPixmap pixmap = Form_Software->Image_Firm->pixmap();
        if (!pixmap.isNull())
            p.Logo = pixmap.toImage();
    }
    const QString logo = Settings.GEN_Service_Logo;
    // With no format given, Qt detects it from the content. A file that cannot be opened or
    // decoded leaves the picture null.
    if (QFile file; File_Open_Regular(logo, file) == File_Read_Result::Read)
        p.Service_Logo.load(&file, nullptr);
    return p;
}

QString PRN_Layout_Name() { return PRN_Layout_Name_Or_Default(Settings.PRN_Config); }

void PRN_Layout_Name_Set(const QString &name)
{
    Settings.PRN_Config = PRN_Layout_Name_Or_Default(name);
    // The key goes only into a settings file that already exists; otherwise just the setting in
    // memory changes.
    if (!Settings_File.isEmpty() && QFileInfo(Settings_File).isFile())
        PRM_Write_Key(Settings_File, QStringLiteral("PRN_Config"), Settings.PRN_Config);
}

bool PRN_Car_File_Current() { return !Settings.CFG_File_Name.isEmpty(); }

namespace {

// The page from its layout file, or rebuilt in place when that file is left as it is.
void Layout_Take(bool rebuild)
{
    QDir().mkpath(Print_Dir);
    PRN_Page &page = PRN_Report.Page;
    const PRN_Main_Fields main = PRN_Main_Fields_Read();
    const QString path = PRN_Layout_File(PRN_Layout_Name());
    if (rebuild) {
        PRN_Page_Rebuild(page, main);
    } else if (PRN_Layout_Load(page, path, main) == PRN_Layout_Result::Not_Understood &&
               !PRN_Report.Not_Understood_Told.contains(path)) {
        // Once a run for each file: the page is built anew from it at every change.
        PRN_Report.Not_Understood_Told.append(path);
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_Layout_Not_Understood"), clRed);
    }
    if (page.Service_Logo_Cleared)
        page.Service_Logo_Cleared = false;
    // The service-time cells of the current car file; while the page's save waits, as that save
    // will write them.
    if (PRN_Car_File_Current()) {
        const QString car = Car_File_Dir() + QLatin1Char('/') + Settings.CFG_File_Name;
        // The car file on disk does not hold the waiting cells yet, so reading it alone would
        // bring back old ones. They are written into the loaded store, read back from there, and
        // the store is freed without a save.
        if (PRN_Report.Save_Page) {
            // With no readable car file the store is emptied, so that nothing left in it reaches
            // the page.
            if (!QFileInfo(car).isFile() || !PRM_Load(car))
                PRM_Free();
            PRN_Service_Time_Write(*PRN_Report.Save_Page, nullptr);
            PRN_Service_Time_Read(page);
            PRM_Free();
        } else if (QFileInfo(car).isFile() && PRM_Load(car)) {
            PRN_Service_Time_Read(page);
            PRM_Free();
        }
    }
    // These two calls signal changed texts themselves; Changed follows when the page is whole,
    // since its boxes may differ as well.
    PRN_Program_Fill();
    PRN_Page_From_Main();
    Changed();
}

} // namespace

void PRN_Layout_Load()
{
    Layout_Take(false);
}

void PRN_Page_Save()
{
    if (!Service_Functions_Data.PRN_Window_Open)
        return;
    // A controller connected, or being read, is a car: its file is saved as S saves it, under a new
    // number when it has none yet. Offline only a current car file is.
    if (PRN_Car_File_Current() || Link_Connected || Scripts_State.Config_Read_Running) {
        // The save may wait for a read of the configuration: what it writes of the page is taken now.
        PRN_Report.Save_Page = PRN_Report.Page;
        // The indicators can move on while the save waits, so after a Print their texts are kept
        // together with the page.
        if (PRN_Report.Printed)
            PRN_Report.Save_Printed = PRN_Printed_Values_Read();
        // The callback drops both copies, so that no later write to another car file finds them.
        // Once PRN_Cells_Car_File_Write has taken them, it has nothing left to drop.
        CFG_Save([] {
            PRN_Report.Save_Page.reset();
            PRN_Report.Save_Printed.reset();
        });
    }
    QDir().mkpath(Print_Dir);
    // The layout does not wait for the car file and is written even when no car is current;
    // PRN_Page_Refresh reads it back right after.
    PRN_Layout_Save(PRN_Report.Page, PRN_Layout_File(PRN_Layout_Name()));
    ++PRN_Report.Layout_Writes;
}

void PRN_Page_Refresh()
{
    // The reload replaces the page and its selection with it, so the number is remembered first.
    const int selected = PRN_Report.Page.Selected_Group;
    // A layout file left as it is takes no write: the page is rebuilt as the write and read would.
    const bool kept = PRM_File_Kept(PRN_Layout_File(PRN_Layout_Name()));
    PRN_Page_Save();
    Layout_Take(kept);
    // A selection returns only in the layout window, and only if a group or image of that number
    // still exists after the reload. Layout_Take has signalled before this, hence the second
    // Changed.
    if (PRN_Report.Design && (PRN_Group_Box_Find(PRN_Report.Page, selected) || PRN_Image_Find(PRN_Report.Page, selected)))
        PRN_Report.Page.Selected_Group = selected;
    Changed();
}

void PRN_Layout_Default()
{
    // Saving comes before the name changes: the other way round, the edits of the old layout would
    // go into the default layout's file.
    PRN_Page_Save();
    PRN_Layout_Name_Set(QString());
    PRN_Page_Default(PRN_Report.Page, PRN_Main_Fields_Read());
    PRN_Live_Values_Fill();
    Changed();
}

void PRN_Page_From_Main()
{
    PRN_Page_From_Main(PRN_Report.Page, PRN_Main_Fields_Read());
    Texts_Changed();
}

void Service_Implementation::PRN_Live_Values_Fill()
{
    ::PRN_Live_Values_Fill(PRN_Report.Page, PRN_Live_Source_Read());
    Texts_Changed();
}

// Both entry points, this one and the interface's, share the member's body.
void PRN_Live_Values_Fill() { Service_Implementation::Instance().PRN_Live_Values_Fill(); }

void PRN_Program_Fill()
{
    PRN_Live_Values_Fill();
    // Until an application name has been read, the program line stays as it is.
    if (!Config_Object.APP_Name.isEmpty())
        PRN_Program_Line_Set(PRN_Report.Page, LNG_Bytes_To_Display(Config_Object.APP_Name),
                             LNG_Bytes_To_Display(Config_Object.APP_Version),
                             LNG_Bytes_To_Display(Config_Object.APP_Date));
    Texts_Changed();
}

// The car-file writer's and reader's points (the car file held by the store).
// The open window's page, else the page a waiting save took; the indicators a Print took, else
// those shown now.
void Service_Implementation::PRN_Cells_Car_File_Write()
{
    // Both copies are taken and cleared in one step, before the early return, so that they serve
    // one write at most.
    const std::optional<PRN_Page> taken = std::exchange(PRN_Report.Save_Page, std::nullopt);
    const std::optional<PRN_Printed_Values> printed_taken = std::exchange(PRN_Report.Save_Printed, std::nullopt);
    const bool open = Service_Functions_Data.PRN_Window_Open;
    if (!open && !taken)
        return;
    const PRN_Printed_Values printed = printed_taken ? *printed_taken : PRN_Printed_Values_Read();
    // An open window's page wins over the copy, so edits made while the save waited are written
    // too. The indicators are passed only after a Print; null means there are none to record.
    PRN_Service_Time_Write(open ? PRN_Report.Page : *taken, PRN_Report.Printed ? &printed : nullptr);
    // One Print counts for one car-file write.
    PRN_Report.Printed = false;
}

void Service_Implementation::PRN_Cells_Car_File_Read()
{
    // Another car file read: a waiting save writes nothing of the page into it.
    PRN_Report.Save_Page.reset();
    PRN_Report.Save_Printed.reset();
    if (!Service_Functions_Data.PRN_Window_Open)
        return;
    PRN_Program_Fill();
    // The read may change the number of rows. If 5 become 7, the window must show the whole page
    // again; if 5 stay 5, refreshing the texts is enough.
    const std::size_t rows = PRN_Report.Page.Rows.size();
    PRN_Service_Time_Read(PRN_Report.Page);
    if (rows != PRN_Report.Page.Rows.size())
        Changed();
    else
        Texts_Changed();
}

void PRN_Second_Date_Run()
{
    const PRN_Main_Fields main = PRN_Main_Fields_Read();
    // Text 14 is the installation date edit, read afresh from the main window. Results other than
    // Date_Error pass without a message.
    if (PRN_ST_Second_Date(PRN_Report.Page, main.Text[14], PRN_Report.Day_Always) == PRN_Date_Result::Date_Error)
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("MSG_PRN_Date_Error"), clRed);
    Texts_Changed();
}
