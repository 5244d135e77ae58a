/*
 * Turns clicks on the main menu into calls on the subsystems, and works out here what has to be
 * checked before the desktop gets it. Menu_Handlers_Connect ties each item to a plain function,
 * which reads the global settings and, where it touches the main window, first tests Form_Orvix.
 * Links, mail addresses and diagram names come from settings or controller data, so they pass
 * through functions that answer an empty value for anything unsuitable, and the handlers then open
 * nothing or offer a file dialog. What is left goes out through Menu_Shell, whose target is held
 * in one file-wide pointer, so a replacement must be set before the click it is to catch.
 */
#include "mainwindow/menu_handlers.h"
#include "mainwindow/f1_view.h"

#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/diagnostics_window_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "core/globals.h"
#include "core/child_process.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/number_routines.h"
#include "link/connection_services_interface.h"
#include "link/loader_link_interface.h"
#include "mainwindow/service_commands_interface.h"
#include "mainwindow/viewer_window_capture_interface.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/desktop_open.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/menus.h"
#include "mainwindow/small_dialogs.h"
#include "link/service_functions_data.h"
#include "mainwindow/link_forms_interface.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QUrlQuery>

#include <unistd.h>

#include <utility>

namespace {

// ---- The desktop -----------------------------------------------------------------------------------
class Desktop_Shell final : public Menu_Shell_Interface
{
public:
    void Open_Url(const QUrl &url) override { Desktop_Open_Url(url); }
    bool Start_Program(const QString &program, const QStringList &arguments, const QString &folder) override
    {
        return Child_Start_Detached(program, arguments, folder);
    }
    // The folder is a parameter of Program_Running_Exact so that the same search can run over a
    // made-up process tree; the desktop shell uses the real one.
    bool Program_Running(const QString &name) override { return Program_Running_Exact(QStringLiteral("/proc"), name); }
    // A missing dialog counts as cancelled, here and for the font dialog, so callers need only the
    // one test.
    bool Choose_File(TFileDialog *dialog) override { return dialog && dialog->Execute(Form_Orvix); }
    bool Choose_Font(TFontDialog *dialog) override { return dialog && dialog->Execute(Form_Orvix); }
};

// Not owned: whoever sets a shell keeps it alive until it is replaced. Null stands for the desktop
// shell.
Menu_Shell_Interface *Shell_In_Use = nullptr;

// The kernel keeps the first 15 bytes of a command name.
constexpr int Command_Name_Length = 15;

// Tries three sources in turn, since each can fail on its own. An unreadable or vanished process
// gives an empty link and files that do not open, which simply means no match.
bool Process_Named(const QString &pid_dir, const QString &name)
{
    // The link target is empty when the process may not be inspected, and Linux adds " (deleted)"
    // to it once the executable has been removed or replaced; the first argument below can still
    // match then.
    const QString exe = QFileInfo(pid_dir + QStringLiteral("/exe")).symLinkTarget();
    if (!exe.isEmpty() && QFileInfo(exe).fileName() == name)
        return true;
    QFile cmdline(pid_dir + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        // The arguments are separated by zero bytes, so the first piece is the program as it was
        // started, with or without a path. Kernel threads have an empty command line, hence the
        // test for empty.
        const QByteArray arg0 = cmdline.readAll().split('\0').value(0);
        if (!arg0.isEmpty() && QFileInfo(QString::fromLocal8Bit(arg0)).fileName() == name)
            return true;
    }
    // A longer name can never equal the shortened one the kernel keeps, so the file is not even
    // read for it.
    if (name.size() <= Command_Name_Length) {
        QFile comm(pid_dir + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(comm.readAll()).trimmed() == name)
            return true;
    }
    return false;
}

bool Has_Blank_Or_Control(const QString &text)
{
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    return false;
}

// In master mode every page or view change by hand is written for the remote side.
void Master_Mode_Note()
{
    if (Master_Mode)
        Viewer_Window_Capture().Viewer_Windows_Write();
}

// An empty link is how Web_Link and Website_Link report an unsuitable setting; nothing is opened
// then. The strict parsing is the same as in Web_Link, so a link that passed there is read the
// same way here.
void Open_Link(const QString &link)
{
    if (!link.isEmpty())
        Menu_Shell().Open_Url(QUrl(link, QUrl::StrictMode));
}

void Open_Chosen_File(TFileDialog *dialog, const QString &folder)
{
    if (!dialog)
        return;
    dialog->InitialDir = folder;
    if (Menu_Shell().Choose_File(dialog) && !dialog->FileName.isEmpty())
        Menu_Shell().Open_Url(QUrl::fromLocalFile(dialog->FileName));
}

// A QColor as a colour value 0x00BBGGRR.
TColor Color_Value_Of(const QColor &colour)
{
    // Red goes into the lowest byte, the reverse of the usual RRGGBB order: red 255, green 128,
    // blue 0 gives 0x000080FF. Alpha is dropped.
    return TColor(colour.blue()) << 16 | TColor(colour.green()) << 8 | TColor(colour.red());
}

Font_Styles Font_Styles_Of(const QFont &font)
{
    Font_Styles styles = 0;
    if (font.bold())
        styles |= fsBold;
    if (font.italic())
        styles |= fsItalic;
    if (font.underline())
        styles |= fsUnderline;
    if (font.strikeOut())
        styles |= fsStrikeOut;
    return styles;
}

// A maximised or minimised window goes back to the normal state before the deferred actions
// re-apply what changed and maximise it again.
bool Window_Out_Of_Normal_State(TForm_Orvix &f)
{
    return f.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
}

} // namespace

Menu_Shell_Interface &Menu_Shell()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers.
    static Desktop_Shell desktop;
    return Shell_In_Use ? *Shell_In_Use : desktop;
}

Menu_Shell_Interface *Menu_Shell_Set(Menu_Shell_Interface *shell)
{
    // Handing back the previous pointer lets a caller put it back afterwards, which also makes
    // nested replacements work.
    return std::exchange(Shell_In_Use, shell);
}

bool Program_Running_Exact(const QString &proc_dir, const QString &name)
{
    // The name is checked before any process is looked at, so an unsuitable one costs no scan.
    if (!File_Name_Is_Plain(name, true))
        return false;
    const QDir proc(proc_dir);
    const QString own = QString::number(::getpid());
    // The own process is left out only in the real process list. In another folder a number equal
    // to this process's id is just an entry like the others and must still be found.
    const bool system_list = QDir::cleanPath(proc.absolutePath()) == QLatin1String("/proc");
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Process folders are named by their number alone; the other folders in the list hold no
        // process.
        if (!Is_Digits(entry) || (system_list && entry == own))
            continue;
        if (Process_Named(proc.filePath(entry), name))
            return true;
    }
    return false;
}

// ---- Links ---------------------------------------------------------------------------------------

QString Web_Link(const QString &setting, const QString &scheme)
{
    // Only blanks at the ends are forgiven; one inside the text makes the whole setting unusable.
    const QString t = setting.trimmed();
    if (t.isEmpty() || Has_Blank_Or_Control(t))
        return QString();
    QString link;
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        link = t;
    else if (t.contains(QLatin1String("://")))
        return QString();
    else
        link = scheme + QStringLiteral("://") + t;
    // A user part is refused along with a missing host: "name@host/page" would parse with "host"
    // as its host and "name" as the user.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QString();
    return link;
}

QString Website_Link(const QString &setting, bool private_label, int language_row, const QString &language_code)
{
    QString link = Web_Link(setting, QStringLiteral("http"));
    if (link.isEmpty() || private_label)
        return link;
    while (link.endsWith(QLatin1Char('/')))
        link.chop(1);
    // The code becomes a path segment, so one that is not a plain name falls back to "en" even
    // when the row is in range.
    const QString code = language_row >= 1 && language_row <= 3 && File_Name_Is_Plain(language_code)
                             ? language_code
                             : QStringLiteral("en");
    return link + QLatin1Char('/') + code + QLatin1Char('/');
}

QUrl Mail_Link(const QString &setting, const QString &program_name)
{
    QString address = setting.trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    // The query is cut before decoding, so only a literal "?" starts one. An encoded "%3F" turns
    // into "?" afterwards and is refused below. "mailto:a@b?subject=x" leaves "a@b".
    const int query = address.indexOf(QLatin1Char('?'));
    if (query >= 0)
        address.truncate(query);
    // Decoding comes before the checks so that they see the real characters; an encoded line
    // break, for example, is caught as a control character.
    address = QUrl::fromPercentEncoding(address.toUtf8());
    // Exactly one "@" is required, with text on both sides.
    const int at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1
        || Has_Blank_Or_Control(address))
        return QUrl();
    // These characters would separate addresses or start another part of the link. "%" is among
    // them because one that survives decoding means the text was encoded twice: "%2540" decodes to
    // "%40" and is refused.
    for (const QChar c : address)
        if (QStringLiteral("/\\&?#,;:<>\"'%").contains(c))
            return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery subject;
    subject.addQueryItem(QStringLiteral("subject"), QStringLiteral("Support ") + program_name.trimmed());
    url.setQuery(subject);
    return url.isValid() ? url : QUrl();
}

// ---- Wiring diagram -------------------------------------------------------------------------------

QString Scheme_File_Path(const QString &folder, const QString &firmware, const QString &language)
{
    // Empty when the folder does not exist. The resolved path is needed for the comparison below,
    // since the folder may itself be reached through a link.
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty())
        return QString();
    const QString name = firmware.trimmed();
    // The chosen language is tried before English: firmware "X1" with "German" looks for
    // "X1_Ger.jpg", then "X1_Eng.jpg". An unusable name or missing file only moves on to the next
    // suffix.
    for (const QString &suffix : {language.left(3), QStringLiteral("Eng")}) {
        const QString path = Program_File_Path(folder, name + QLatin1Char('_') + suffix + QStringLiteral(".jpg"));
        if (path.isEmpty())
            continue;
        // The slash added to the base keeps a neighbouring folder whose name merely begins the
        // same, such as "Lang2" beside "Lang", from counting as inside.
        const QFileInfo file(path);
        // A link that leads out of the folder does not count.
        if (file.isFile() && file.canonicalFilePath().startsWith(base + QLatin1Char('/')))
            return path;
    }
    return QString();
}

// ---- Handlers --------------------------------------------------------------------------------------

void Menu_File_Transmit_CFGClick()
{
    CFG_Transmit(5);
}

void Menu_File_Receive_CFGClick()
{
    Controller_Command_Request(6);
}

void Menu_File_Load_CFGClick()
{
    Config_Commands().CFG_Open_Dialog();
}

void Menu_File_Save_CFGClick()
{
    Config_Commands().CFG_Save_Dialog();
}

void Menu_File_Prn_ServiceClick()
{
    Service_Commands().PRN_Show();
}

void Menu_File_Prn_ManualClick()
{
    Config_Commands().Menu_File_Prn_ManualClick();
}

void Menu_File_ExitClick()
{
    // close() sends the window a close event, which the window may refuse, so the program need not
    // end here.
    if (Form_Orvix)
        Form_Orvix->close();
}

void Menu_View_InteractiveClick()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    // Qt has already turned the check mark over when the handler runs, so it is the new state. It
    // is stored before the steps below because the caption is chosen from it: both texts joined by
    // "/" with the view on, the second alone with it off.
    Settings.F1_Design = f->Menu_View_Interactive->isChecked();
    F1_Design_Before_Show();
    if (f->Menu_Tools_Stroke->isChecked())
        Config_Commands().Inject_Set_Panel_Build();
    f->Menu_View_CLB->setText(Settings.F1_Design
                                  ? LNG_Text(QStringLiteral("Label_About_F1")) + QLatin1Char('/')
                                        + LNG_Text(QStringLiteral("Label_About_F3"))
                                  : LNG_Text(QStringLiteral("Label_About_F3")));
    f->Panel_GEN->setVisible(false);
    GEN_Select_Page(0);
    Master_Mode_Note();
}

void Menu_View_ExtendedClick()
{
    Menu_Toggle_Extended();
    Master_Mode_Note();
}

void Menu_Default_Ask(int kind)
{
    // The kind is stored before the question is shown because the answer comes later and carries
    // no kind of its own.
    Default_Kind = std::uint8_t(kind);
    MSG_Show(MSG_Kinds::Restore_Defaults, QStringLiteral("Error_Sure"), clGreen);
}

void Menu_Tools_LoaderClick()
{
    // Results of an earlier update check are cleared so that the loader starts without them.
    Service_Functions_State &ldr = Service_Functions_Data;
    ldr.LDR_Update_Flag = 0;
    ldr.LDR_Newer_Version = 0;
    if (TForm_Orvix *f = Form_Orvix; f && (f->windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing a window flag makes Qt hide the window, so it is shown again, but only if it
        // was visible before. The flag is not set back here.
        const bool shown = f->isVisible();
        f->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (shown)
            f->show();
    }
    if (Link_Connected) {
        Service_Commands().LDR_Open();
    } else {
        // Without a link there is no current firmware version, so a number left from an earlier
        // connection is cleared before the loader opens.
        FW_Ident.FW_Version_Number = 0;
        Loader_Link().Loader_Show();
    }
}

void Menu_Tools_TSClick()
{
    Config_Commands().TS_Show();
}

void Menu_Tools_StrokeClick()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    QAction *item = f->Menu_Tools_Stroke;
    // Reverses Qt's own toggle. With the mark off before the click, Qt turns it on, marked becomes
    // false, the mark goes off again and Stroke_Flag becomes true, asking for the mode. setChecked
    // does not emit triggered, so this handler is not entered again.
    const bool marked = !item->isChecked(); // the click turned it over
    item->setChecked(marked);
    Live.Stroke_Flag = !marked;
    Config_Commands().Inject_Set_Panel_Build();
    Action_Queue_Add(3);
}

void Menu_Tools_FontClick()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->FontDialog_Orvix)
        return;
    TFontDialog *dialog = f->FontDialog_Orvix;
    // The dialog opens on the font and colour in use; cancelling it leaves the settings untouched.
    dialog->Font = User_Font();
    dialog->Color = User_Font_Color();
    if (!Menu_Shell().Choose_Font(dialog))
        return;
    // The character set stays: it chooses the code page of the language texts, which a Qt font
    // does not carry.
    Settings.Font_Name = dialog->Font.family();
    // Qt answers -1 for a font sized in pixels; the former size is kept then.
    if (dialog->Font.pointSize() > 0)
        Settings.Font_Size = dialog->Font.pointSize();
    Settings.Font_Style = Font_Styles_Of(dialog->Font);
    Settings.Font_Color = Color_Value_Of(dialog->Color);
    // The fonts are refreshed at once only in the normal state. Otherwise the window is first
    // brought back to it and the rest is left to the two posted actions.
    if (Window_Out_Of_Normal_State(*f)) {
        f->setWindowState(Qt::WindowNoState);
        UI_Action_Post(5, 500);
        UI_Action_Post(6, 500);
    } else {
        Main_Fonts_Refresh();
    }
}

void Menu_Tools_TestClick()
{
    Diagnostics_Windows().Drive_Test_Show();
}

void Menu_Tools_ADJClick()
{
    Calibration_Main_Window().ADJ_Show();
}

void Menu_Help_ManualClick()
{
    if (Form_Orvix)
        Open_Chosen_File(Form_Orvix->OpenDialog_HLP, Help_Dir);
}

void Menu_Help_SchemeClick()
{
    // The diagram for the connected firmware name opens directly; only when none is found does the
    // technician pick one from the language folder.
    const QString path = Scheme_File_Path(Language_Dir, Config_Object.Program_Name, Settings.Language);
    if (!path.isEmpty())
        Menu_Shell().Open_Url(QUrl::fromLocalFile(path));
    else if (Form_Orvix)
        Open_Chosen_File(Form_Orvix->OpenDialog_SCH, Language_Dir);
}

void Menu_Help_NewsClick()
{
    // True means a newsletter is already on show, so the file dialog is only the fallback.
    if (Service_Commands().FTP_News_Show_Newest())
        return;
    if (Form_Orvix)
        Open_Chosen_File(Form_Orvix->OpenDialog_HLP, Program_Dir + QStringLiteral("/Newsletter"));
}

void Menu_Internet_Click(Menu_Link link)
{
    const Service_Functions_State &state = Service_Functions_Data;
    // Each case must set the word, as it is what the log entry carries; a new Menu_Link value
    // needs a case here and a row in the table of Menu_Handlers_Connect.
    QString word;
    switch (link) {
    case Menu_Link::Website:
        Open_Link(Website_Link(Settings.Internet_Website, Private_Label_Build(), state.Language_Row,
                               state.Language_Code));
        word = QStringLiteral("Website");
        break;
    case Menu_Link::Forum:
        Open_Link(Web_Link(Settings.Internet_Forum, QStringLiteral("http")));
        word = QStringLiteral("Forum");
        break;
    case Menu_Link::Blog:
        Open_Link(Web_Link(Settings.Internet_Blog, QStringLiteral("http")));
        word = QStringLiteral("Blog");
        break;
    case Menu_Link::Shop:
        Open_Link(Web_Link(Settings.Internet_Shop, QStringLiteral("https")));
        word = QStringLiteral("Shop");
        break;
    case Menu_Link::Download:
        Open_Link(Web_Link(Settings.Internet_Download, QStringLiteral("http")));
        word = QStringLiteral("Download");
        break;
    case Menu_Link::Mail:
        // Mail_Link reports an unusable address as an invalid QUrl, not as an empty string, so
        // this case does not go through Open_Link.
        if (const QUrl mail = Mail_Link(Settings.Internet_Mail, Program_Name); mail.isValid())
            Menu_Shell().Open_Url(mail);
        word = QStringLiteral("Mail");
        break;
    }
    // Recorded whether or not the desktop could open the link.
    Connection_Services().Log_Event(Menu_Link_Log_Event, word);
}

void Menu_About_RxTxClick()
{
    Diagnostics_Windows().RxTx_Data_Show();
}

void Menu_NumberClick()
{
    Serial_Number_Window().NUM_Show();
}

void Menu_ManagerClick()
{
    TForm_Orvix *f = Form_Orvix;
    const QString name = Settings.Manager_Name;
    // An unsuitable name never becomes a path. The empty path then makes the program count as
    // absent, which hides the item and ends the handler.
    const QString program = File_Name_Is_Plain(name, true) ? Manager_Program_Path() : QString();
    const QFileInfo file(program);
    const bool there = !program.isEmpty() && file.isFile() && file.isExecutable();
    // Done before the early return so that the item's visibility is brought up to date even when
    // the manager is missing or already running.
    if (f && f->Menu_Manager)
        f->Menu_Manager->setVisible(there);
    if (!there || Menu_Shell().Program_Running(name))
        return;
    Menu_Shell().Start_Program(program, {QStringLiteral("1"), Program_Dir}, Manager_Dir);
    Connection_Services().Log_Event(Menu_Manager_Log_Event, QStringLiteral("Manager"));
}

void Button_CFG_GLS_SetClick()
{
    Config_Commands().GLS_Show();
}

void Menu_Handlers_Connect(TForm_Orvix &f)
{
    // The window is the context object, so the connections end with it. The inner lambda copies
    // the function pointer, because it outlives this call, and drops the checked state that
    // triggered passes. Call this once per window: a second call would connect everything again
    // and run each handler twice per click.
    const auto on = [&f](QAction *item, void (*handler)()) {
        QObject::connect(item, &QAction::triggered, &f, [handler] { handler(); });
    };
    on(f.Menu_File_Transmit_CFG, Menu_File_Transmit_CFGClick);
    on(f.Menu_File_Receive_CFG, Menu_File_Receive_CFGClick);
    on(f.Menu_File_Load_CFG, Menu_File_Load_CFGClick);
    on(f.Menu_File_Save_CFG, Menu_File_Save_CFGClick);
    on(f.Menu_File_Prn_Service, Menu_File_Prn_ServiceClick);
    on(f.Menu_File_Prn_Manual, Menu_File_Prn_ManualClick);
    on(f.Menu_File_Exit, Menu_File_ExitClick);
    on(f.Menu_View_Interactive, Menu_View_InteractiveClick);
    on(f.Menu_View_Extended, Menu_View_ExtendedClick);

    const std::pair<QAction *, int> defaults[] = {{f.Menu_Default_CLB, 3}, {f.Menu_Default_CFG, 1},
                                                  {f.Menu_Default_RPM, 2}, {f.Menu_Default_ADJ, 4},
                                                  {f.Menu_Default_All, 0}};
    // The kind is copied under its own name because C++17 lambdas cannot capture a structured
    // binding directly, and because the table is gone when the click comes. The links below do the
    // same.
    for (const auto &[item, kind] : defaults)
        QObject::connect(item, &QAction::triggered, &f, [kind = kind] { Menu_Default_Ask(kind); });

    on(f.Menu_Tools_Loader, Menu_Tools_LoaderClick);
    on(f.Menu_Tools_TS, Menu_Tools_TSClick);
    on(f.Menu_Tools_Stroke, Menu_Tools_StrokeClick);
    on(f.Menu_Tools_Font, Menu_Tools_FontClick);
    on(f.Menu_Tools_Test, Menu_Tools_TestClick);
    on(f.Menu_Tools_ADJ, Menu_Tools_ADJClick);
    on(f.Menu_Help_Manual, Menu_Help_ManualClick);
    on(f.Menu_Help_Scheme, Menu_Help_SchemeClick);
    on(f.Menu_Help_News, Menu_Help_NewsClick);

    const std::pair<QAction *, Menu_Link> links[] = {
        {f.Menu_Internet_Website, Menu_Link::Website}, {f.Menu_Internet_Forum, Menu_Link::Forum},
        {f.Menu_Internet_Blog, Menu_Link::Blog},       {f.Menu_Internet_Shop, Menu_Link::Shop},
        {f.Menu_Internet_Download, Menu_Link::Download}, {f.Menu_Internet_Email, Menu_Link::Mail}};
    for (const auto &[item, link] : links)
        QObject::connect(item, &QAction::triggered, &f, [link = link] { Menu_Internet_Click(link); });

    on(f.Menu_About_RxTx, Menu_About_RxTxClick);
    on(f.Menu_Number, Menu_NumberClick);
    on(f.Menu_Manager, Menu_ManagerClick);
}
