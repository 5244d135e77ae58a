/*
 * Checks file names and links, places windows over the main one, and builds six small windows:
 * valve test, installer card, support card, firmware card, ReadMe viewer and hot-key help. Each
 * constructor creates the controls at their design places, and FormActivate puts in font and
 * texts. It runs from showEvent and again from changeEvent when the window becomes active, so it
 * has to be repeatable. Clicks on link labels go through Link_Open, and the valve buttons go
 * through Valve_Command to the action queue.
 */
#include "mainwindow/small_dialogs.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/desktop_open.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

// ---- Guards ---------------------------------------------------------------------------------------

bool File_Name_Is_Plain(const QString &name, bool allow_blanks)
{
    // One path component is checked against a list of allowed characters. "." and names holding
    // ".." are refused ahead of the loop, because dots pass it: "a..b" is refused, "a.b" is not.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    if (allow_blanks && (name.startsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(' '))))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Slash, backslash and colon are not in the set, so a name cannot bring in a folder or a
        // drive letter.
        const bool plain = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
                           || u == u'_' || u == u'.' || u == u'-' || (allow_blanks && u == u' ');
        if (!plain)
            return false;
    }
    return true;
}

QString Program_File_Path(const QString &folder, const QString &name, bool allow_blanks)
{
    // An empty result means refused, and callers must test for it. The file need not exist, since
    // just the name and the path are looked at.
    if (folder.isEmpty() || !File_Name_Is_Plain(name, allow_blanks))
        return QString();
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // Both sides are cleaned first, so the prefix test compares like with like. The added slash
    // keeps "/data/HEX2/a" from passing as inside "/data/HEX".
    if (!path.startsWith(base + QLatin1Char('/')))
        return QString();
    return path;
}

// Turns a text into a web or mail link, or returns an empty string when it is neither. The text is
// sorted by what stands before its first colon; the finished link is then parsed strictly, and its
// host or mail address is checked.
QString Link_Url(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // A blank or control character inside the text ends the attempt; the outer blanks are already
    // trimmed.
    for (const QChar c : t)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return QString();
    QString link = t;
    // With no colon or a leading one the scheme stays empty. The later test on colon >= 0 tells
    // the two apart: a leading colon is refused, a text without one goes on.
    const int colon = t.indexOf(QLatin1Char(':'));
    const QString scheme = colon > 0 ? t.left(colon).toLower() : QString();
    if (t.contains(QLatin1String("://"))) {
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return QString();
    } else if (scheme == QLatin1String("mailto")) {
        // as it is
    } else if (colon >= 0) {
        // A bare host with a port ends here too, because the host then stands where a scheme
        // would; with http in front it is accepted.
        return QString(); // another scheme ("file:", "javascript:", ...)
    } else if (t.contains(QLatin1Char('@')) && !t.contains(QLatin1Char('/'))) {
        // An at sign without a slash reads as a mail address. With a slash the text goes to the
        // web branch, where the at sign may belong to a path.
        link = QStringLiteral("mailto:") + t;
    } else {
        link = QStringLiteral("http://") + t;
    }
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return QString();
    const QString s = url.scheme().toLower();
    if (s == QLatin1String("mailto")) {
        const QString address = url.path();
        // At least one character must stand on each side of the at sign: index -1 or 0 fails on
        // the left, the last index on the right.
        const int at = address.indexOf(QLatin1Char('@'));
        if (at <= 0 || at == address.size() - 1)
            return QString();
    } else if (url.host().isEmpty()) {
        return QString();
    }
    return link;
}

bool Link_Open(const QString &text)
{
    const QString link = Link_Url(text);
    if (link.isEmpty())
        return false;
    // Parsed in the same strict mode that Link_Url accepted it in. The result true says that the
    // link was handed on; how the opening went is not looked at.
    Desktop_Open_Url(QUrl(link, QUrl::StrictMode));
    return true;
}

namespace {

// A window shown before knows its frame; one without a frame never gets one.
bool Frame_Known(const QWidget *window)
{
    // Frame and client sizes differ once a window manager has framed the window; a frameless
    // window counts as known because its equal sizes are final. Without a main window the answer
    // is true as well, which keeps both callers from reading Form_Orvix while it is null.
    return window->frameGeometry().size() != window->size() || window->windowFlags().testFlag(Qt::FramelessWindowHint)
           || !Form_Orvix;
}

} // namespace

QSize Frame_Size_Of(const QWidget *window)
{
    // One not framed yet is taken to get the main window's (the same manager decorates both).
    if (Frame_Known(window))
        return window->frameGeometry().size();
    // Borrows the main window's borders: with a client of 800 x 540 in a frame of 810 x 575, a
    // window of 133 x 69 counts as 143 x 104.
    return window->size() + (Form_Orvix->frameGeometry().size() - Form_Orvix->size());
}

QPoint Move_Point_Of_Frame(const QWidget *window, QPoint frame_corner)
{
    // A window the toolkit has not made yet is placed by its frame's corner when it is made.
    if (!window->testAttribute(Qt::WA_WState_Created))
        return frame_corner;
    // move() places the frame's corner of a framed window; one not framed yet is placed by its
    // client area, which the manager then frames: the client goes as far inside the frame's place
    // as the main window's client lies inside its frame.
    if (Frame_Known(window))
        return frame_corner;
    // With the main window's client 5 to the right of and 30 below its frame's corner, a wanted
    // corner of (200, 100) becomes (205, 130).
    return frame_corner + (Form_Orvix->geometry().topLeft() - Form_Orvix->frameGeometry().topLeft());
}

// Reckons in frame sizes throughout and turns the corner into a point for move() as the last step,
// so that centring and clamping both see the window with its borders.
QPoint Centred_Place(const QWidget *window, const QRect &over, const QRect &area)
{
    // Frame on frame, as a window manager draws them.
    const QSize outer = Frame_Size_Of(window);
    // Truncated toward zero, as the window has always been placed.
    int top = over.top() + (over.height() - outer.height()) / 2;
    // A frame 400 wide over one 800 wide at x = 100 gives 100 + 400 / 2 = 300. A window wider than
    // the other gets a negative offset and overhangs it on both sides.
    int left = over.left() + (over.width() - outer.width()) / 2;
    // Its caption stays on the work area: never above or left of it, nor off its other edges while
    // the window fits.
    if (!area.isEmpty()) {
        // The inner minimum pulls the right edge in, and the outer maximum has the last word, so a
        // window wider than the area starts at its left edge. With an area 1920 wide from 0 and a
        // frame of 400, a left of 1700 becomes 1520.
        left = std::max(area.left(), std::min(left, area.left() + area.width() - outer.width()));
        top = std::max(area.top(), std::min(top, area.top() + area.height() - outer.height()));
    }
    return Move_Point_Of_Frame(window, QPoint(left, top));
}

void Centre_On_Main_Window(QWidget *window)
{
    // Passing the main window itself is allowed and does nothing, and so does a call before it
    // exists.
    if (!window || !Form_Orvix || window == Form_Orvix)
        return;
    // move() places the frame's corner; a window manager keeps it there (the place is the program's).
    window->move(Centred_Place(window, Form_Orvix->frameGeometry(), Main_Work_Area()));
}

// Places the window before showing it, so that it does not appear elsewhere first. raise() and
// activateWindow() matter for a window that is already open behind others.
void Show_Centred(QWidget *window)
{
    if (!window)
        return;
    Centre_On_Main_Window(window);
    window->show();
    window->raise();
    window->activateWindow();
}

// Makes CR LF, LF CR and a lone CR one LF each. The pairs go first: were the lone CR replaced
// before them, "a\r\nb" would get an empty line in the middle.
QString Text_Line_Breaks(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

namespace {

// A window of this unit: stays on top, fixed border.
void Dialog_Frame(QWidget *form, int width, int height, bool minimise)
{
    // CustomizeWindowHint drops the default decorations, so just the listed ones are asked for and
    // there is no maximise button. The constructors call this before the first show, because
    // setting window flags hides a visible window.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    form->setWindowFlags(flags);
    // A later setFixedSize replaces this one; the installer card and the hot-key help do that in
    // their layout.
    form->setFixedSize(width, height);
}

QFrame *New_Panel(QWidget *parent, const char *name, int width, int height)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(0, 0, width, height);
    return panel;
}

QLabel *New_Label(QWidget *parent, const char *name, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Markup characters in settings or language texts are displayed as they are, not taken as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, height);
    label->setAlignment(align);
    return label;
}

QGroupBox *New_Group(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(left, top, width, height);
    return group;
}

// Settings texts are stored bytes; they are shown in the language's code page.
QString Stored_Text(const QString &stored)
{
    return LNG_Bytes_To_Display(stored);
}

// Opens the link a label shows when it is clicked.
class Link_Click_Filter final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The label's text is itself the link, read at the moment of the click, so a changed
        // setting needs no new connection. Link_Open does nothing with a text that Link_Url
        // refuses.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            if (auto *label = qobject_cast<QLabel *>(watched))
                Link_Open(label->text());
        // The base returns false, so the click is not used up and still reaches the label.
        return QObject::eventFilter(watched, event);
    }
};

// QLabel has no clicked signal, hence the event filter. One filter object can serve several
// labels, as it takes the text from the label that was clicked.
void Make_Link_Label(QLabel *label, QObject *filter)
{
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(filter);
}

// ActivationChange comes both when a window gains and when it loses activation; the second test
// lets just the gain through.
bool Activated(QWidget *form, QEvent *event)
{
    return event->type() == QEvent::ActivationChange && form->isActiveWindow();
}

// A key's text that names the key itself ("F12 - next page") without that name: the help line
// names the key in front of it already.
QString Without_Key_Name(const QString &text, const QString &key)
{
    // With the key "F12", the text "F12 - next page" is cut to "- next page" and then to "next
    // page". A text that does not begin with the key, has no dash or colon after it, or has
    // nothing behind that mark comes back unchanged.
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(key, Qt::CaseInsensitive))
        return text;
    QString rest = trimmed.mid(key.size()).trimmed();
    // This also tells apart keys that begin alike: "F12 - x" tested with "F1" leaves "2 - x",
    // which is turned away here.
    if (!rest.startsWith(QLatin1Char('-')) && !rest.startsWith(QLatin1Char(':')))
        return text;
    rest = rest.mid(1).trimmed();
    return rest.isEmpty() ? text : rest;
}

} // namespace

// ---- Gas-valve test ---------------------------------------------------------------------------------

TForm_Tools_Valve *Form_Tools_Valve = nullptr;

// Asks the controller for a valve action through the action queue. False means refused, with
// nothing changed, because there is no link or FW_Level_73() does not hold; true means queued, not
// carried out.
bool Valve_Command(int control_word)
{
    if (!Link_Connected || !FW_Level_73())
        return false;
    // Stored ahead of the queue entry, so that the word is in place when the action's turn comes.
    // It is one shared field: a later command overwrites the word of an earlier one.
    Link_Frames.Link_Control_Word = control_word;
    Action_Queue_Add(Valve_Action_Code);
    return true;
}

TForm_Tools_Valve::TForm_Tools_Valve(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Tools_Valve"), QString(), QString(), parent)
{
    Dialog_Frame(this, 133, 69, false);
    Panel_Tools_Valve = New_Panel(this, "Panel_Tools_Valve", 133, 69);
    Button_Valve_ON = new QPushButton(Panel_Tools_Valve);
    Button_Valve_ON->setObjectName(QStringLiteral("Button_Valve_ON"));
    Button_Valve_ON->setGeometry(6, 4, 119, 25);
    Button_Valve_OFF = new QPushButton(Panel_Tools_Valve);
    Button_Valve_OFF->setObjectName(QStringLiteral("Button_Valve_OFF"));
    Button_Valve_OFF->setGeometry(6, 36, 119, 25);
    QObject::connect(Button_Valve_ON, &QPushButton::clicked, this, [this] { Button_Valve_ONClick(); });
    QObject::connect(Button_Valve_OFF, &QPushButton::clicked, this, [this] { Button_Valve_OFFClick(); });
    FormActivate();
}

// Runs from the constructor, on show and on each activation, so a changed font or language appears
// when the user returns to the window. The LNG_Text_Or_Key lookups have to stay between LNG_Load
// and LNG_Free.
void TForm_Tools_Valve::FormActivate()
{
    Apply_User_Font(this, UF_All);
    LNG_Load();
    setWindowTitle(LNG_Text_Or_Key(QStringLiteral("Menu_Tools_Valve")));
    Button_Valve_ON->setText(LNG_Text_Or_Key(QStringLiteral("Turn_On")));
    Button_Valve_OFF->setText(LNG_Text_Or_Key(QStringLiteral("Turn_Off")));
    LNG_Free();
}

void TForm_Tools_Valve::Button_Valve_ONClick()
{
    Valve_Command(Valve_Control_On);
}

void TForm_Tools_Valve::Button_Valve_OFFClick()
{
    Valve_Command(Valve_Control_Off);
}

void TForm_Tools_Valve::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
}

// The base class gets the event first. The texts are refreshed here as well as in showEvent, since
// a window already on the screen gets no new show event when the user comes back to it.
void TForm_Tools_Valve::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (Activated(this, event))
        FormActivate();
}

// ---- Installer card -------------------------------------------------------------------------------

TForm_Firm *Form_Firm = nullptr;

TForm_Firm::TForm_Firm(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Firm"), QString(), QString(), parent)
{
    Dialog_Frame(this, 405, 89, true);
    Panel_Firm = New_Panel(this, "Panel_Firm", 405, 89);
    GroupBox_About_Address = New_Group(Panel_Firm, "GroupBox_About_Address", 8, 4, 389, 81);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Label_About_Address = New_Label(GroupBox_About_Address, "Label_About_Address", 8, 18, 373, 15, right);
    Label_About_Phone = New_Label(GroupBox_About_Address, "Label_About_Phone", 8, 33, 373, 15, right);
    Label_About_eMail = New_Label(GroupBox_About_Address, "Label_About_eMail", 8, 48, 373, 15, right);
    Label_About_Site = New_Label(GroupBox_About_Address, "Label_About_Site", 8, 63, 373, 15, right);
    // The form is the parent and so owns the filter; both link labels share it.
    auto *links = new Link_Click_Filter(this);
    Make_Link_Label(Label_About_eMail, links);
    Make_Link_Label(Label_About_Site, links);
}

void TForm_Firm::FormActivate()
{
    // The font comes first, because the text widths and the line height below are measured with
    // it.
    Apply_User_Font(this, UF_All);
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Form_Firm")));
    GroupBox_About_Address->setTitle(Stored_Text(Settings.Firm_Box_Name));
    Label_About_Address->setText(Stored_Text(Settings.Firm_Address));
    Label_About_Phone->setText(Stored_Text(Settings.Firm_Phone));
    Label_About_eMail->setText(Stored_Text(Settings.Firm_eMail));
    Label_About_Site->setText(Stored_Text(Settings.Firm_Site));

    // The window grows with its texts: a line under the group's caption for each one given (an
    // empty one leaves no blank row).
    const QFontMetrics metrics(Label_About_Address->font());
    // The caption gets 24 extra for the group's frame beside it; the label texts get their margin
    // of 4 further down.
    int text_width = metrics.horizontalAdvance(GroupBox_About_Address->title()) + 24;
    for (const QLabel *label : {Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site})
        text_width = std::max(text_width, metrics.horizontalAdvance(label->text()));
    const int line = std::max(15, metrics.height());
    // 373 is the design width and the lower limit. A widest text of 300 keeps it; one of 500 gives
    // labels of 504, a group of 520 and a window of 536.
    const int label_width = std::max(373, text_width + 4);
    int top = 18;
    for (QLabel *label : {Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site}) {
        const bool given = !label->text().trimmed().isEmpty();
        // Set both ways, so that a text emptied or filled in the settings since the last run hides
        // its label or brings it back.
        label->setVisible(given);
        if (!given)
            continue;
        label->setGeometry(8, top, label_width, line);
        top += line;
    }
    // At 15 a line, four texts take top from 18 to 78, which gives a group 81 high and a window 89
    // high, the constructor's sizes. Two texts end at 48 and give 51 and 59.
    GroupBox_About_Address->setGeometry(8, 4, label_width + 16, top + 3);
    Panel_Firm->setGeometry(0, 0, label_width + 32, top + 11);
    setFixedSize(Panel_Firm->size());
}

void TForm_Firm::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
}

void TForm_Firm::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (Activated(this, event))
        FormActivate();
}

// ---- Support card ---------------------------------------------------------------------------------

TForm_Support *Form_Support = nullptr;

TForm_Support::TForm_Support(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Support"), QString(), QString(), parent)
{
    Dialog_Frame(this, 441, 149, true);
    Panel_Support = New_Panel(this, "Panel_Support", 441, 149);
    GroupBox_About_Technic = New_Group(Panel_Support, "GroupBox_About_Technic", 8, 4, 425, 141);
    Label_About_Technic = New_Label(GroupBox_About_Technic, "Label_About_Technic", 8, 18, 409, 81, Qt::AlignCenter);
    // Wraps within 409 x 81. This window does not grow with its texts as the installer card does,
    // so a longer language text would be cut.
    Label_About_Technic->setWordWrap(true);
    Label_About_Technic_Email = New_Label(GroupBox_About_Technic, "Label_About_Technic_Email", 8, 100, 409, 36,
                                          Qt::AlignRight | Qt::AlignVCenter);
}

void TForm_Support::FormActivate()
{
    Apply_User_Font(this, UF_All);
    LNG_Load();
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Form_Support")));
    GroupBox_About_Technic->setTitle(LNG_Text_Or_Key(QStringLiteral("GroupBox_About_Technic")));
    Label_About_Technic->setText(LNG_Text_Or_Key(QStringLiteral("Label_Abou_Technic")));
    LNG_Free();
    // A settings text, not a language key, hence outside the LNG_Load and LNG_Free pair. It may
    // hold several lines, and their endings are made the LF at which a plain-text label breaks.
    Label_About_Technic_Email->setText(Text_Line_Breaks(Stored_Text(Settings.Tech_Box_Name)));
}

void TForm_Support::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
}

void TForm_Support::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (Activated(this, event))
        FormActivate();
}

// ---- Firmware card --------------------------------------------------------------------------------

TForm_Firmware *Form_Firmware = nullptr;

TForm_Firmware::TForm_Firmware(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Firmware"), QString(), QString(), parent)
{
    Dialog_Frame(this, 349, 109, true);
    Panel_Firmware = New_Panel(this, "Panel_Firmware", 349, 109);
    GroupBox_About_Program = New_Group(Panel_Firmware, "GroupBox_About_Program", 8, 4, 333, 97);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Label_About_Ver = New_Label(GroupBox_About_Program, "Label_About_Ver", 8, 28, 110, 22, right);
    Label_About_Date = New_Label(GroupBox_About_Program, "Label_About_Date", 8, 60, 110, 22, right);
    // Makes one read-only field; its value can still be selected and copied, which a plain label
    // does not offer by default.
    const auto edit = [this](const char *name, int top) {
        auto *e = new QLineEdit(GroupBox_About_Program);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(126, top, 195, 22);
        e->setReadOnly(true);
        e->setCursor(Qt::ForbiddenCursor);
        return e;
    };
    Edit_About_Ver = edit("Edit_About_Ver", 28);
    Edit_About_Date = edit("Edit_About_Date", 60);
}

// Version and date are taken over when the window is shown and then stay. The program name in the
// group's title is read again by FormActivate on each activation.
void TForm_Firmware::FormShow()
{
    Edit_About_Ver->setText(Stored_Text(Config_Object.Program_Version));
    Edit_About_Date->setText(Stored_Text(Config_Object.Program_Date));
}

void TForm_Firmware::FormActivate()
{
    Apply_User_Font(this, UF_All);
    LNG_Load();
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Form_Firmware")));
    GroupBox_About_Program->setTitle(LNG_Text_Or_Key(QStringLiteral("GroupBox_About_Program")) + QStringLiteral("  ")
                                     + Stored_Text(Config_Object.Program_Name));
    Label_About_Ver->setText(LNG_Text_Or_Key(QStringLiteral("Label_About_Ver")));
    Label_About_Date->setText(LNG_Text_Or_Key(QStringLiteral("Label_About_Date")));
    LNG_Free();
}

void TForm_Firmware::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
    FormActivate();
}

void TForm_Firmware::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (Activated(this, event))
        FormActivate();
}

// ---- ReadMe viewer --------------------------------------------------------------------------------

TForm_History *Form_History = nullptr;

// Picks the Russian text when that language is set, in upper or lower case, and its file exists;
// in the other cases the English one. The result is empty when the chosen file is not there, which
// History_Show and FormActivate both test.
QString History_File_Path()
{
    const QString hex = Program_Dir + QStringLiteral("/HEX");
    // Gives the path of an existing file, or an empty string when the name is refused, nothing is
    // there, or a folder bears that name.
    const auto existing = [&hex](const char *name) {
        const QString path = Program_File_Path(hex, QString::fromLatin1(name));
        return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
    };
    if (Settings.Language.compare(QLatin1String("Russian"), Qt::CaseInsensitive) == 0) {
        const QString russian = existing("ReadMe_Rus.txt");
        if (!russian.isEmpty())
            return russian;
    }
    return existing("ReadMe_Eng.txt");
}

void History_Show()
{
    // With no text to display the window is not opened at all.
    if (History_File_Path().isEmpty() || !Form_History)
        return;
    Show_Centred(Form_History);
}

TForm_History::TForm_History(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_History"), QString(), QString(), parent)
{
    Dialog_Frame(this, 750, 450, false);
    Panel_History = New_Panel(this, "Panel_History", 750, 450);
    Memo_History = new QPlainTextEdit(Panel_History);
    Memo_History->setObjectName(QStringLiteral("Memo_History"));
    Memo_History->setGeometry(4, 4, 741, 441);
    Memo_History->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_History->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TForm_History::FormActivate()
{
    Apply_User_Font(this, UF_All);
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Menu_About_History")));
    // Cleared before the file is looked for, so one that has vanished or cannot be read leaves an
    // empty box and not the former text.
    Memo_History->clear();
    const QString path = History_File_Path();
    if (path.isEmpty())
        return;
    QFile file;
    if (File_Open_Regular(path, file) != File_Read_Result::Read)
        return;
    // Plain 8-bit text in the code page of the language.
    const QByteArray bytes = file.read(History_Max_Bytes);
    // fromLatin1 turns each byte into the character of the same number, so no byte is lost before
    // LNG_Bytes_To_Display decodes them. What lies beyond History_Max_Bytes was not read and is
    // not displayed.
    Memo_History->setPlainText(Text_Line_Breaks(LNG_Bytes_To_Display(QString::fromLatin1(bytes))));
    Memo_History->moveCursor(QTextCursor::Start);
}

void TForm_History::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
}

void TForm_History::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (Activated(this, event))
        FormActivate();
}

// ---- Hot-key help ---------------------------------------------------------------------------------

TForm_HOT_Key *Form_HOT_Key = nullptr;

// Builds a help line from the menu entry itself, so a changed shortcut or caption needs no second
// edit here. Without the main window or the entry the line still comes, with empty quotes and no
// caption.
QString HK_Menu_Line(int menu, int item)
{
    QString shortcut, caption;
    if (Form_Orvix)
        if (QAction *action = Form_Orvix->Menu_Sub_Item(menu, item)) {
            // PortableText keeps the key names independent of the system's language, in line with
            // the fixed names such as "F11" in HK_Texts.
            shortcut = action->shortcut().toString(QKeySequence::PortableText);
            caption = action->text();
            // A single & marks the access key and && stands for a real ampersand. The pair is
            // parked as character 1 while the single ones are removed: "&Load && save" becomes
            // "Load & save".
            caption.replace(QLatin1String("&&"), QString(QChar(1)));
            caption.remove(QLatin1Char('&'));
            caption.replace(QChar(1), QLatin1Char('&'));
        }
    return QLatin1Char('"') + shortcut + QStringLiteral("\" - ") + caption;
}

TForm_HOT_Key::TForm_HOT_Key(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_HOT_Key"), QString(), QString(), parent)
{
    Dialog_Frame(this, 616, 488, true);
    Panel_HOT_Key = New_Panel(this, "Panel_HOT_Key", 616, 488);
    GroupBox_HK_General = New_Group(Panel_HOT_Key, "GroupBox_HK_General", 4, 4, 608, 320);
    const Qt::Alignment top_left = Qt::AlignLeft | Qt::AlignTop;
    Label_HK_GEN_Fn = New_Label(GroupBox_HK_General, "Label_HK_GEN_Fn", 4, 20, 350, 160, top_left);
    Label_HK_Letter = New_Label(GroupBox_HK_General, "Label_HK_Letter", 4, 184, 250, 128, top_left);
    Label_HK_Injectors = New_Label(GroupBox_HK_General, "Label_HK_Injectors", 354, 20, 250, 112, top_left);
    GroupBox_HK_Diagram = New_Group(Panel_HOT_Key, "GroupBox_HK_Diagram", 4, 328, 608, 156);
    Label_HK_Diagram = New_Label(GroupBox_HK_Diagram, "Label_HK_Diagram", 4, 20, 600, 128, top_left);
}

// Works the layout out from its parts: the general group is 350 + 250 + 8 = 608 wide and 20 + 160
// + 128 + 12 = 320 high, the diagram group is 156 high at y = 4 + 320 + 4 = 328, and the window is
// 616 x 488. The constructor has the same group and window sizes as plain numbers, so change both
// together.
void TForm_HOT_Key::HK_Arrange()
{
    Label_HK_GEN_Fn->setGeometry(4, 20, 350, 160);
    const QRect fn = Label_HK_GEN_Fn->geometry();
    const int general_width = 350 + 250 + 8;
    // The letter keys have the group's whole width below the function keys (nothing stands beside
    // them there), so their longer texts are not cut.
    Label_HK_Letter->setGeometry(4, fn.top() + fn.height() + 4, general_width - 8, 128);
    // left() + width() is 4 + 350 = 354, the first free column; QRect::right() would be one less.
    Label_HK_Injectors->setGeometry(fn.left() + fn.width(), fn.top(), 250, 112);
    const int general_height = 20 + 160 + 128 + 12;
    GroupBox_HK_General->setGeometry(4, 4, general_width, general_height);
    Label_HK_Diagram->setGeometry(4, 20, general_width - 8, 128);
    const int diagram_height = 20 + 128 + 8;
    GroupBox_HK_Diagram->setGeometry(4, 4 + general_height + 4, general_width, diagram_height);
    Panel_HOT_Key->setGeometry(0, 0, general_width + 8, general_height + diagram_height + 12);
    setFixedSize(Panel_HOT_Key->size());
    // Comes last, because the centred place depends on the final size.
    Centre_On_Main_Window(this);
}

void TForm_HOT_Key::HK_Texts()
{
    LNG_Load();
    // Looks up one language text; it is meant for use between the LNG_Load above and the LNG_Free
    // at the end.
    const auto T = [](const char *key) { return LNG_Text_Or_Key(QString::fromLatin1(key)); };
    const QString q = QStringLiteral("\"");
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("GroupBox_About_HotKey")));
    GroupBox_HK_General->setTitle(T("GroupBox_About_HotKey"));
    GroupBox_HK_Diagram->setTitle(T("GroupBox_About_Select_CLB_Point"));

    // Ten lines for a label 160 high, 16 for each. HK_Arrange does not look at the texts, so an
    // added line needs a greater height there.
    QStringList fn;
    fn << q + "F1" + q + " - " + T("Menu_View_Interactive") + " " + T("Menu_View") + " : " + T("Label_About_F1") + " / "
              + T("Label_About_F3");
    fn << q + "F1" + q + " - " + T("Menu_View_Classic") + " " + T("Menu_View") + " : " + T("Label_About_F3");
    // Entries are picked by number: items 3 to 7 of menu 2, then item 6 of menu 0. The numbers
    // must agree with the main window's menus, or the help describes other commands.
    for (int item = 3; item <= 7; ++item)
        fn << HK_Menu_Line(2, item);
    fn << HK_Menu_Line(0, 6);
    fn << q + "F11" + q + " - " + T("GroupBox_IND") + " : " + T("Label_IND_Left") + " / " + T("Label_IND_Right");
    fn << q + "F12" + q + " - " + Without_Key_Name(T("Hot_Key_F12"), QStringLiteral("F12")) + " (F1 .. F6)";
    Label_HK_GEN_Fn->setText(fn.join(Dialog_Line_Break));

    QStringList letter;
    letter << q + "F" + q + " - " + T("Label_About_Letter_F");
    letter << q + "M" + q + " - " + T("Label_About_Letter_M");
    letter << q + "I" + q + " - " + T("Menu_View") + " : " + T("Menu_View_Interactive");
    letter << q + "E" + q + " - " + T("Menu_View") + " : " + T("Menu_View_Extended");
    letter << q + "T" + q + " - " + T("Label_About_Letter_T") + " ECU";
    letter << q + "R" + q + " - " + T("Label_About_Letter_R") + " ECU";
    letter << q + "L" + q + " - " + T("Label_About_Letter_L");
    letter << q + "S" + q + " - " + T("Label_About_Letter_S");
    Label_HK_Letter->setText(letter.join(Dialog_Line_Break));

    QStringList injectors;
    // Each row pairs a key with the name of its language text. The six rows and the line added
    // after the loop make seven, which fill the 112 high label at 16 each.
    const char *const letters[][2] = {{"Z", "Label_About_Letter_Z"}, {"X", "Label_About_Letter_X"},
                                      {"C", "Label_About_Letter_C"}, {"V", "Label_About_Letter_V"},
                                      {"B", "Label_About_Letter_B"}, {"N", "Label_About_Letter_N"}};
    for (const auto &l : letters)
        injectors << q + QLatin1String(l[0]) + q + " - " + T(l[1]);
    injectors << QStringLiteral("\"A\" or \"*\" - ") + T("Label_About_Letter_A");
    Label_HK_Injectors->setText(injectors.join(Dialog_Line_Break));

    // Seven lines in a label 128 high, so at 16 each there is room for one more.
    QStringList diagram;
    diagram << QStringLiteral("\"0\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\" - ")
                   + T("Label_About_Letter_012345");
    diagram << QStringLiteral("\"P\" + \"point\" - ") + T("Label_About_Letter_P_1234");
    diagram << QStringLiteral("\"O\" + \"point\" - ") + T("Label_About_Letter_O_1234");
    diagram << QStringLiteral("\"Esc\" - ") + T("Label_About_Letter_Esc");
    diagram << QStringLiteral("\"Arrow key\" - ") + T("Label_About_Arrow_Key");
    diagram << QStringLiteral("\"Mouse left button\" - ") + T("Label_About_Mouse_Left");
    diagram << QStringLiteral("\"Mouse right button\" - ") + T("Label_About_Mouse_Right");
    Label_HK_Diagram->setText(diagram.join(Dialog_Line_Break));
    LNG_Free();
}

// The layout uses fixed sizes, unlike the installer card's, so it can run before the texts are
// set.
void TForm_HOT_Key::FormActivate()
{
    Apply_User_Font(this, UF_All);
    HK_Arrange();
    HK_Texts();
}

void TForm_HOT_Key::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
}

void TForm_HOT_Key::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (Activated(this, event))
        FormActivate();
}
