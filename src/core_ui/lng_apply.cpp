#include "core_ui/lng_apply.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/main_window_interface.h"
#include "core/settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace {

QWidget *Main()
{
    return Main_Window().Main_Window_Widget();
}

QString T(const char *key)
{
    return LNG_Text_Or_Key(QLatin1String(key));
}

// The caption of a label or button of the main window.
void Caption(const char *name, const QString &text)
{
    QWidget *main = Main();
    if (!main)
        return;
    QObject *control = main->findChild<QObject *>(QLatin1String(name));
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
}

// The caption of a menu (its title) or of a menu item.
void Menu_Caption(const char *name, const QString &text)
{
    QWidget *main = Main();
    if (!main)
        return;
    if (auto *menu = main->findChild<QMenu *>(QLatin1String(name)))
        menu->setTitle(text);
    else if (auto *action = main->findChild<QAction *>(QLatin1String(name)))
        action->setText(text);
}

const QString Degrees = QStringLiteral(", ") + QChar(0xB0) + QLatin1Char('C');   // not translated

// Every menu caption, by the key each item shows (a fixed text where the item has no key).
void Menu_Captions()
{
    static const struct {
        const char *item;
        const char *key;
    } keyed[] = {
        {"Menu_File", "Menu_File"}, {"Menu_Port", "Menu_Connect"}, {"Menu_View", "Menu_View"},
        {"Menu_Default", "Menu_Default"}, {"Menu_Language", "Menu_Language"}, {"Menu_Tools", "Menu_Tools"},
        {"Menu_Help", "Menu_Help"}, {"Menu_Internet", "Menu_Internet"}, {"Menu_About", "Menu_About"},
        {"Menu_Manager", "Menu_Manager"}, {"Menu_Number", "Menu_Number"},
        {"Menu_File_Transmit_CFG", "Button_CFG_Transmitt"}, {"Menu_File_Receive_CFG", "Button_CFG_Receiv"},
        {"Menu_File_Load_CFG", "Button_CFG_Load"}, {"Menu_File_Save_CFG", "Button_CFG_Save"},
        {"Menu_File_Prn_Service", "Menu_File_Print_Service"}, {"Menu_File_Prn_Manual", "Menu_File_Print_Manual"},
        {"Menu_File_Exit", "Menu_File_Exit"},
        {"Menu_View_Interactive", "Menu_View_Interactive"}, {"Menu_View_Extended", "Menu_View_Extended"},
        {"Menu_View_CFG", "Label_About_F2"}, {"Menu_View_OSC", "Label_About_F4"}, {"Menu_View_ERR", "TabSheet_Errors"},
        {"Menu_Default_CLB", "Graph"}, {"Menu_Default_CFG", "Label_About_F2"},
        {"Menu_Default_ADJ", "TabSheet_ACB_Adjustment"}, {"Menu_Default_All", "Button_ACB_SCR_Clear_All"},
        {"Menu_Tools_Loader", "Button_HEX_Loader"}, {"Menu_Tools_TS", "GroupBox_CFG_Service_Time"},
        {"Menu_Tools_Stroke", "Label_GEN_Inject_Set"}, {"Menu_Tools_Font", "Font"}, {"Menu_Tools_Color", "Color"},
        {"Menu_Tools_Sound", "Button_INI_Sound"}, {"Menu_Tools_Test", "Button_OSC_Test_Drive"},
        {"Menu_Tools_ADJ", "TabSheet_ACB_Adjustment"}, {"Menu_Tools_Password", "Button_CFG_User_Password"},
        {"Menu_Tools_Valve", "Menu_Tools_Valve"}, {"Menu_Tools_Options", "Settings"},
        {"Menu_Help_Manual", "Button_About_Help"}, {"Menu_Help_Scheme", "Button_About_Diagram"},
        {"Menu_Help_News", "FTP_News"}, {"Menu_Help_Hot_Key", "GroupBox_About_HotKey"},
        {"Menu_Internet_Website", "Menu_Internet_Website"}, {"Menu_Internet_Forum", "Menu_Internet_Forum"},
        {"Menu_Internet_Blog", "Menu_Internet_Blog"}, {"Menu_Internet_Shop", "Menu_Internet_Shop"},
        {"Menu_Internet_Download", "Menu_Internet_Download"}, {"Menu_Internet_Email", "Menu_Internet_Mail"},
        {"Menu_About_Firm", "Menu_About_Firm"}, {"Menu_About_Support", "Menu_About_Support"},
        {"Menu_About_FirmWare", "Menu_About_Firmware"}, {"Menu_About_About", "Menu_About_Software"},
        {"Menu_About_History", "Menu_About_History"},
    };
    for (const auto &k : keyed)
        Menu_Caption(k.item, T(k.key));
    Menu_Caption("Menu_View_CLB", Settings.F1_Design ? T("Label_About_F1") + QLatin1Char('/') + T("Label_About_F3")
                                                     : T("Label_About_F3"));
    Menu_Caption("Menu_View_TAB", QStringLiteral("MAP (rpm)"));
    Menu_Caption("Menu_View_OBD", QStringLiteral("OBD"));
    Menu_Caption("Menu_Default_RPM", QStringLiteral("MAP (rpm)"));
    Menu_Caption("Menu_About_RxTx", QStringLiteral("Rx Tx data"));
    Menu_Caption("Menu_Messenger", Master_Mode ? QStringLiteral("Master") : T("Menu_Messenger"));
    // The automatic-search item of the Connection submenu, when the port search has built it.
    if (QWidget *main = Main())
        if (auto *port = main->findChild<QMenu *>(QStringLiteral("Menu_Port")))
            if (!port->actions().isEmpty())
                port->actions().first()->setText(T("Menu_Connect_Auto"));
}

} // namespace

void LNG_Apply_Main()
{
    // Info line: without a controller "Disconnect"; with one the link rewrites the line.
    const bool connected = Link_Is_Connected();
    if (!connected)
        Caption("Label_INF_Error", T("Panel_ConnectStatus_Not_Connect"));
    else
        Main_Window().Info_Line_Update();

    // Work-mode button and label.
    Caption("Button_GEN_Status", T("Button_WorkMode"));
    switch (Main_Window().Work_Mode()) {
    case 1: Caption("Label_GEN_Status", T("Panel_WorkMode_Petrol")); break;
    case 2: Caption("Label_GEN_Status", T("Panel_WorkMode_Automat")); break;
    case 4: Caption("Label_GEN_Status", T("Panel_WorkMode_Gas")); break;
    default: break;   // keeps its caption
    }

    // Indicator column.
    Caption("Button_GEN", T("Label_About_F1"));
    Caption("Label_GEN_RPM", T("Label_GEN_RPM"));
    Caption("Label_GEN_Range", T("Instability_IR"));
    Caption("Label_GEN_Load", T("Value_Injectors"));
    const QString ms = T("Dim_MS_Short");
    Caption("Label_GEN_GI", T("Gas") + QStringLiteral(", ") + ms);
    Caption("Label_GEN_PI", T("Petrol") + QStringLiteral(", ") + ms);
    Caption("Label_GEN_TVap", T("Label_GEN_TempVap") + Degrees);
    Caption("Label_GEN_TGas", T("Label_GEN_TempGas") + Degrees);
    Caption("Label_GEN_TIn", T("Label_GEN_TempInside") + Degrees);
    const QString bar = QStringLiteral(", ") + T("Dim_Bar_Long");
    Caption("Label_GEN_PVap", T("Label_GEN_PressureVap") + bar);
    Caption("Label_GEN_PColl", T("Label_GEN_PressureCollector") + bar);
    Caption("Label_GEN_PDiff", T("Label_GEN_PressureDifferent") + bar);
    const QString volt = QStringLiteral(", ") + T("Dim_Volt_Short");
    Caption("Label_GEN_Power", T("Label_GEN_Power") + volt);
    Caption("Label_GEN_LS", T("Label_GEN_Liambda") + volt);
    Caption("Label_GEN_JET", QStringLiteral(">0< / ") + T("Label_GEN_Jets") + QStringLiteral(" / <0>"));

    // Page bar.
    Caption("Button_CLB", T("Label_About_F3"));
    Caption("Button_CFG", T("Label_About_F2"));
    Caption("Button_TAB", QStringLiteral("MAP (rpm)"));
    Caption("Button_OSC", T("Label_About_F4"));
    Caption("Button_ERR", T("TabSheet_Errors"));
    Caption("Button_OBD", QStringLiteral("OBD"));

    Menu_Captions();
}

void LNG_Apply_All()
{
    LNG_Load();
    LNG_Apply_Main();
    LNG_Free();
}

void LNG_Apply_Menus()
{
    const QString language = Settings.Language;
    if (Settings.English_Menu)
        Settings.Language = QStringLiteral("English");
    LNG_Load();
    Menu_Captions();
    LNG_Free();
    Settings.Language = language;
}

void LNG_Apply_Pages()
{
    Settings_Font_Reload();
}
