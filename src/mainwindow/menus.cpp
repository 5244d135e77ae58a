/*
 * Writes the captions of the main menu and fills its Connection and Language submenus from data
 * known only at run time. The items of these two lists carry no data but their caption and place:
 * item 0 of the Connection list is the automatic search, and a click reads the port or language
 * back from the text. A port or language click stores its choice in Settings before it starts the
 * work that depends on it. The items listen to triggered, which QAction::setChecked does not emit,
 * so building and marking a list opens no port and changes no language.
 */
#include "mainwindow/menus.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core_ui/lng_apply.h"
#include "mainwindow/main_window_state.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/comport.h"
#include "link/ident.h"
#include "link/port_search.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/layout.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QStringList>

namespace {

// Both the caption of the first Language item and the value stored in Settings.Language. It is the
// one name the click handler accepts without asking LNG_Language_Name_Valid.
const QString English_Language = QStringLiteral("English");

// The result is still null when neither the argument nor Form_Orvix is set, so callers test it
// before use.
TForm_Orvix *Window(TForm_Orvix *form)
{
    return form ? form : Form_Orvix;
}

// QMenu and QAction share no text setter, so the kind is found at run time and one table can hold
// both. A null control fails both casts and is passed over.
void Caption(QObject *control, const QString &text)
{
    if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setText(text);
}

void Show(QAction *item, bool visible)
{
    if (item)
        item->setVisible(visible);
}

// Takes every item out of a run-time submenu. The items and their radio group are deleted once
// control is back in the event loop: a list may be rebuilt from the click of one of its own items.
void Menu_Clear(QMenu *menu)
{
    // The group is a child of the menu, not of its items. Left alone, each rebuild would add
    // another group that lives as long as the menu. One group per menu is assumed: the last one
    // found is deleted.
    QActionGroup *group = nullptr;
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (item->actionGroup())
            group = item->actionGroup();
        // Removed at once although deleted later: the menu must be empty when the caller adds new
        // items, or the automatic search would not land at position 0.
        menu->removeAction(item);
        item->deleteLater();
    }
    if (group)
        group->deleteLater();
}

// Returns the item unticked and unconnected. In an exclusive group, ticking one item clears the
// tick of the others.
QAction *Radio_Item(QMenu *menu, QActionGroup *group, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

// The captions of the port items as the port search shows the ports. Telling a Bluetooth port by
// its device selects that device in the port search; the selection it had is kept.
QStringList Port_Captions()
{
    const qint32 radio = Port_Search.BT_Selected_Radio;
    const qint32 device = Port_Search.BT_Selected_Device;
    QStringList captions;
    // Port_List is read from index 1. A count of 3 reads entries 1 to 3 into captions 0 to 2; a
    // negative count gives an empty list, and one above Port_List_Max is cut to it.
    const int count = qBound(0, int(Port_Search.Port_Count), Port_List_Max);
    for (int i = 1; i <= count; ++i)
        captions << Port_Display_Name(Port_Search.Port_List[i]);
    Port_Search.BT_Selected_Radio = radio;
    Port_Search.BT_Selected_Device = device;
    return captions;
}

bool Port_Items_Show(const QMenu *menu, const QStringList &captions)
{
    const QList<QAction *> items = menu->actions();
    // The extra one is the automatic-search item. With no ports, a built menu holds 1 item and
    // matches 0 + 1, while a menu not yet built holds 0 and does not, so the first build goes
    // ahead even without ports.
    if (items.size() != captions.size() + 1)
        return false;
    // Caption i belongs to item i + 1. The text of item 0 is not compared, since Menu_Translate
    // renews it in place and a new language alone needs no rebuild.
    for (int i = 0; i < captions.size(); ++i)
        if (items[i + 1]->text() != captions[i])
            return false;
    return true;
}

} // namespace

// ---- Texts and states -------------------------------------------------------------------------------

void Menu_Translate(TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    if (!f)
        return;
    // Filled anew on each call because it holds the pointers of the window being translated.
    // Several items may share one key, as both CFG items do with "Label_About_F2".
    const struct
    {
        QObject *control;
        const char *key;
    } keyed[] = {
        {f->Menu_File, "Menu_File"}, {f->Menu_Port, "Menu_Connect"}, {f->Menu_View, "Menu_View"},
        {f->Menu_Default, "Menu_Default"}, {f->Menu_Language, "Menu_Language"}, {f->Menu_Tools, "Menu_Tools"},
        {f->Menu_Help, "Menu_Help"}, {f->Menu_Internet, "Menu_Internet"}, {f->Menu_About, "Menu_About"},
        {f->Menu_Manager, "Menu_Manager"}, {f->Menu_Number, "Menu_Number"},
        {f->Menu_File_Transmit_CFG, "Button_CFG_Transmitt"}, {f->Menu_File_Receive_CFG, "Button_CFG_Receiv"},
        {f->Menu_File_Load_CFG, "Button_CFG_Load"}, {f->Menu_File_Save_CFG, "Button_CFG_Save"},
        {f->Menu_File_Prn_Service, "Menu_File_Print_Service"}, {f->Menu_File_Prn_Manual, "Menu_File_Print_Manual"},
        {f->Menu_File_Exit, "Menu_File_Exit"},
        {f->Menu_View_Interactive, "Menu_View_Interactive"}, {f->Menu_View_Extended, "Menu_View_Extended"},
        {f->Menu_View_CFG, "Label_About_F2"}, {f->Menu_View_OSC, "Label_About_F4"},
        {f->Menu_View_ERR, "TabSheet_Errors"},
        {f->Menu_Default_CLB, "Graph"}, {f->Menu_Default_CFG, "Label_About_F2"},
        {f->Menu_Default_ADJ, "TabSheet_ACB_Adjustment"}, {f->Menu_Default_All, "Button_ACB_SCR_Clear_All"},
        {f->Menu_Tools_Loader, "Button_HEX_Loader"}, {f->Menu_Tools_TS, "GroupBox_CFG_Service_Time"},
        {f->Menu_Tools_Stroke, "Label_GEN_Inject_Set"}, {f->Menu_Tools_Font, "Font"},
        {f->Menu_Tools_Color, "Color"}, {f->Menu_Tools_Sound, "Button_INI_Sound"},
        {f->Menu_Tools_Test, "Button_OSC_Test_Drive"}, {f->Menu_Tools_ADJ, "TabSheet_ACB_Adjustment"},
        {f->Menu_Tools_Password, "Button_CFG_User_Password"}, {f->Menu_Tools_Valve, "Menu_Tools_Valve"},
        {f->Menu_Tools_Options, "Settings"},
        {f->Menu_Help_Manual, "Button_About_Help"}, {f->Menu_Help_Scheme, "Button_About_Diagram"},
        {f->Menu_Help_News, "FTP_News"}, {f->Menu_Help_Hot_Key, "GroupBox_About_HotKey"},
        {f->Menu_Internet_Website, "Menu_Internet_Website"}, {f->Menu_Internet_Forum, "Menu_Internet_Forum"},
        {f->Menu_Internet_Blog, "Menu_Internet_Blog"}, {f->Menu_Internet_Shop, "Menu_Internet_Shop"},
        {f->Menu_Internet_Download, "Menu_Internet_Download"}, {f->Menu_Internet_Email, "Menu_Internet_Mail"},
        {f->Menu_About_Firm, "Menu_About_Firm"}, {f->Menu_About_Support, "Menu_About_Support"},
        {f->Menu_About_FirmWare, "Menu_About_Firmware"}, {f->Menu_About_About, "Menu_About_Software"},
        {f->Menu_About_History, "Menu_About_History"},
    };
    for (const auto &k : keyed)
        Caption(k.control, LNG_Text_Or_Key(k.key));
    // Kept out of the table because its text depends on a setting: with F1_Design on, the F1 and
    // F3 texts are joined by "/", otherwise the F3 text stands alone.
    Caption(f->Menu_View_CLB, Settings.F1_Design ? LNG_Text_Or_Key("Label_About_F1") + QLatin1Char('/') + LNG_Text_Or_Key("Label_About_F3")
                                                 : LNG_Text_Or_Key("Label_About_F3"));
    Caption(f->Menu_View_TAB, QStringLiteral("MAP (rpm)"));
    Caption(f->Menu_View_OBD, QStringLiteral("OBD"));
    Caption(f->Menu_Default_RPM, QStringLiteral("MAP (rpm)"));
    Caption(f->Menu_About_RxTx, QStringLiteral("Rx Tx data"));

    Show(f->Menu_File_Prn_Service, true);
    Show(f->Menu_File_Prn_Manual, true);
    // The automatic-search item, once the port search has built the Connection list.
    if (f->Menu_Port && !f->Menu_Port->actions().isEmpty())
        f->Menu_Port->actions().first()->setText(LNG_Menu_Text_Or_Key(QStringLiteral("Menu_Connect_Auto")));
    for (QAction *item : {f->Menu_View_CLB, f->Menu_View_CFG, f->Menu_View_TAB, f->Menu_View_OSC, f->Menu_View_ERR,
                          f->Menu_View_OBD, f->Menu_Default_RPM, f->Menu_Default_ADJ})
        Show(item, true);
    if (f->Menu_Tools_Valve)
        f->Menu_Tools_Valve->setEnabled(FW_Level_73());
    if (f->Menu_Messenger) {
        f->Menu_Messenger->setVisible(true);
        f->Menu_Messenger->setEnabled(true);
        f->Menu_Messenger->setText(Master_Mode ? QStringLiteral("Master") : LNG_Text_Or_Key("Menu_Messenger"));
    }
    // Read at the time of the call: a later change of these switches reaches the two items here
    // only when this routine runs again.
    const bool diagnostic = Settings.Service_Mode || Settings.Fault_Trace;
    Show(f->Menu_About_RxTx, diagnostic);
    Show(f->Menu_Number, diagnostic || Master_Mode);
}

// The leading :: selects the free function. Without it the name would find this member, which
// would call itself without end.
void Main_Window_Implementation::Menu_Translate() { ::Menu_Translate(); }

void Menu_Enable_Items(bool on, TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    if (!f)
        return;
    // A position for which Menu_Item gives null is skipped.
    for (int i = 1; i <= 10; ++i)
        if (QAction *item = f->Menu_Item(i))
            item->setEnabled(on);
}

// ---- Connection ---------------------------------------------------------------------------------------

void Menu_Connect_Build(TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    if (!f || !f->Menu_Port)
        return;
    QMenu *menu = f->Menu_Port;
    // When these captions match the menu, the routine returns without touching the marks either.
    // Menu_Connect_Check and Menu_Connect_Auto_Check move those without a rebuild.
    const QStringList captions = Port_Captions();
    // The same ports under the same names: the list stands. Other ports under the same count
    // rebuild it as well, so no item offers a port that is gone.
    if (Port_Items_Show(menu, captions))
        return;
    Menu_Clear(menu);

    QAction *automatic = menu->addAction(LNG_Menu_Text_Or_Key(QStringLiteral("Menu_Connect_Auto")));
    automatic->setCheckable(true);
    automatic->setChecked(Port_Search.Port_Auto_Search);
    // The item is also the context object of the connection, so the connection ends with the item
    // and the lambda cannot run on a deleted one.
    QObject::connect(automatic, &QAction::triggered, automatic, [automatic, f] { Menu_Port_Item_Click(automatic, f); });

    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QString &caption : captions) {
        QAction *item = Radio_Item(menu, group, caption);
        QObject::connect(item, &QAction::triggered, item, [item, f] { Menu_Port_Item_Click(item, f); });
    }
    Menu_Connect_Check(f);
}

void Menu_Connect_Check(TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    if (!f || !f->Menu_Port)
        return;
    const QList<QAction *> items = f->Menu_Port->actions();
    // Starts at 1 to leave out the automatic search, which is no port and keeps its own tick. A
    // caption "COM5 Bluetooth" is cut to "COM5" and so matches a stored "com5".
    for (int i = 1; i < items.size(); ++i)
        if (Menu_Port_From_Caption(items[i]->text()).compare(Settings.Port_Name, Qt::CaseInsensitive) == 0)
            items[i]->setChecked(true);
}

void Menu_Connect_Auto_Check(bool on, TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    if (f && f->Menu_Port && !f->Menu_Port->actions().isEmpty())
        f->Menu_Port->actions().first()->setChecked(on);
}

void Menu_Port_Item_Click(QAction *item, TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    if (!f || !f->Menu_Port || !item)
        return;
    const int index = f->Menu_Port->actions().indexOf(item);
    if (index < 0)
        return; // an item of a list that has been rebuilt since
    if (index == 0) {
        // The new state is the opposite of the setting, not of the tick, which the click has
        // already flipped. The tick is then overwritten with the state that Port_Search really
        // holds after the call.
        Port_Auto_Search_Set(!Settings.Search_Port);
        item->setChecked(Port_Search.Port_Auto_Search);
        return;
    }
    // Port_Open_Selected is given no port, so the name, the search state and the cleared error
    // flag have to be in place before it is called.
    Settings.Port_Name = Menu_Port_From_Caption(item->text());
    Port_Search.Port_Auto_Search = Settings.Search_Port;
    Com_Port_State.Com_Error_Flag = 0;
    item->setChecked(true);
    Port_Open_Selected();
}

// ---- Language -----------------------------------------------------------------------------------------

void Menu_Language_Build(TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    if (!f || !f->Menu_Language)
        return;
    QMenu *menu = f->Menu_Language;
    // Unlike the Connection list, this one is rebuilt on every call, without comparing it with
    // what it holds.
    Menu_Clear(menu);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    const auto add = [&](const QString &caption) {
        QAction *item = Radio_Item(menu, group, caption);
        QObject::connect(item, &QAction::triggered, item, [item] { Menu_Language_Item_Click(item); });
        // When no caption equals the stored language, no item is ticked.
        if (caption.compare(Settings.Language, Qt::CaseInsensitive) == 0)
            item->setChecked(true);
    };
    // Added before the folder is read, so it is offered even when the folder is missing or holds
    // no language file.
    add(English_Language);

    const QDir folder(LNG_Language_Folder());
    const QStringList files =
        folder.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // Counts accepted files only: a refused name uses up no place, and neither does "English". The
    // submenu therefore holds at most 255 + 1 = 256 items.
    int listed = 0;
    for (const QString &file : files) {
        if (listed >= Menu_Language_Max)
            break;
        // A "\" in the name would be taken for a folder separator: such a file, like ".lng",
        // names no language the lookup could read.
        const QString language = File_Base_Name(file);
        if (file.contains(QLatin1Char('\\')) || !LNG_Language_Name_Valid(language))
            continue;
        add(language);
        ++listed;
    }
}

void Main_Window_Implementation::Menu_Language_Build() { ::Menu_Language_Build(); }

void Menu_Language_Item_Click(QAction *item)
{
    if (!item)
        return;
    const QString language = item->text();
    // Checked again although the list holds only valid names, because this routine takes its
    // language from whatever action it is given.
    if (language.compare(English_Language, Qt::CaseInsensitive) != 0 && !LNG_Language_Name_Valid(language))
        return;
    Settings.Language = language;
    item->setChecked(true);
    // Taken for a minimised window as well as a maximised one. LNG_Apply_Pages is not called on
    // this path; the work is left to the two posted actions.
    if (Main_Window_State() != UI_Window_Normal) {
        // The texts change the window's layout: they are applied to the restored window, which is
        // then maximised again.
        Main_Window_State_Set(UI_Window_Normal);
        UI_Action_Post(11, 500);
        UI_Action_Post(6, 500);
    } else {
        LNG_Apply_Pages();
    }
}

// ---- View -------------------------------------------------------------------------------------------------

void Menu_Toggle_Extended(TForm_Orvix *form)
{
    TForm_Orvix *f = Window(form);
    // From the setting, not from the tick: the View item has already ticked itself when its own
    // click calls this.
    const bool on = !Settings.GEN_Extended;
    // Only the tick needs a window. Without one the setting still flips and the two calls below
    // still run.
    if (f && f->Menu_View_Extended)
        f->Menu_View_Extended->setChecked(on);
    // Stored before the calls below, which are passed no value and so depend on the setting
    // already being the new one.
    Settings.GEN_Extended = on;
    TLS_Extended_Caption();
    GEN_Relayout();
}
