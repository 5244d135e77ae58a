#pragma once

// The handlers of the main menu's designed items and of the few page buttons that only open a
// window: each one sets what it must and hands over to the routine of the subsystem that owns the
// function. The handlers decide only the view switch, the reset-to-defaults question, the links to
// the maker's pages and mail, the start of the manager program, the user font dialog, and the help
// documents and wiring diagrams. User-interface thread only.
//
// What goes to the desktop (links, documents, the manager program, the file and font dialogs)
// passes through Menu_Shell, which the tests replace.

#include <QString>
#include <QStringList>
#include <QUrl>

class TFileDialog;
class TFontDialog;
class TForm_Orvix;

// ---- The desktop as the handlers see it ----------------------------------------------------------
class Menu_Shell_Interface
{
public:
    virtual ~Menu_Shell_Interface() = default;
    // Opens a web or mail link, or a local file, with the desktop's handler.
    virtual void Open_Url(const QUrl &url) = 0;
    // Starts a program with an argument list (never through a shell) in a working folder.
    virtual bool Start_Program(const QString &program, const QStringList &arguments, const QString &folder) = 0;
    // A process whose executable is named exactly `name` is running.
    virtual bool Program_Running(const QString &name) = 0;
    // Runs a file or font dialog; true when the technician chose.
    virtual bool Choose_File(TFileDialog *dialog) = 0;
    virtual bool Choose_Font(TFontDialog *dialog) = 0;
};
// The shell in use: the desktop's, unless another was set (nullptr goes back to the desktop's).
// Setting one answers the one it replaces (nullptr for the desktop's).
Menu_Shell_Interface &Menu_Shell();
Menu_Shell_Interface *Menu_Shell_Set(Menu_Shell_Interface *shell);

// True when a process listed under proc_dir ("/proc") has an executable, first argument or command
// name equal to `name` (letter case counts); this program's own process is never matched. An empty
// or non-plain name finds nothing.
bool Program_Running_Exact(const QString &proc_dir, const QString &name);

// ---- Links ---------------------------------------------------------------------------------------
// A web link from a link setting (host and path): scheme + "://" + setting; a setting that already
// starts with "http://" or "https://" is taken as it is. Empty when the result is no web link with
// a host (blanks or control characters inside, another scheme, no host).
QString Web_Link(const QString &setting, const QString &scheme);
// The maker's website: a private-label build links to the setting as it is; the stock build adds
// the language folder "/" + code + "/" for language rows 1 to 3 and "/en/" for any other row
// (0: none chosen yet).
QString Website_Link(const QString &setting, bool private_label, int language_row, const QString &language_code);
// The support mail link: mailto:<address>?subject=Support <program name>. The setting holds the
// address, or a whole mail link whose address is used (its own query is replaced). An invalid
// QUrl when the setting holds no single plain mail address.
QUrl Mail_Link(const QString &setting, const QString &program_name);

// ---- Wiring diagram -------------------------------------------------------------------------------
// The wiring diagram of a firmware in the language folder: firmware + "_" + the first three
// letters of the language + ".jpg", else firmware + "_Eng.jpg". Only plain names (letters, digits,
// "_", ".", "-", no "..") of files that really lie inside the folder count; empty when neither is
// there.
QString Scheme_File_Path(const QString &folder, const QString &firmware, const QString &language);

// ---- Handlers --------------------------------------------------------------------------------------
void Menu_File_Transmit_CFGClick();
void Menu_File_Receive_CFGClick();
void Menu_File_Load_CFGClick();
void Menu_File_Save_CFGClick();
void Menu_File_Prn_ServiceClick();
void Menu_File_Prn_ManualClick();
void Menu_File_ExitClick();

// The interactive view switched by its item (whose check mark the click has already turned over).
void Menu_View_InteractiveClick();
void Menu_View_ExtendedClick();

// The Default items: Default_Kind := kind (0 all, 1 configuration, 2 RPM table, 3 diagram,
// 4 injector factors), then the "are you sure" question of the message window, which restores on Yes.
void Menu_Default_Ask(int kind);

void Menu_Tools_LoaderClick();
void Menu_Tools_TSClick();
// The injector set mode asked of the controller: the opposite of the item's check mark as it was
// before the click; the mark itself follows the controller's status, so the click does not move it.
void Menu_Tools_StrokeClick();
void Menu_Tools_FontClick();
void Menu_Tools_TestClick();
void Menu_Tools_ADJClick();

void Menu_Help_ManualClick();
void Menu_Help_SchemeClick();
void Menu_Help_NewsClick();

// Usage-log event of the Internet menu's links and its values.
constexpr int Menu_Link_Log_Event = 9;
enum class Menu_Link { Website, Forum, Blog, Shop, Download, Mail };
void Menu_Internet_Click(Menu_Link link);

void Menu_About_RxTxClick();
void Menu_NumberClick();
// Usage-log event of the manager program's start.
constexpr int Menu_Manager_Log_Event = 2;
void Menu_ManagerClick();
void Button_CFG_GLS_SetClick();

// Binds the handlers above to the window's items and buttons.
void Menu_Handlers_Connect(TForm_Orvix &form);
