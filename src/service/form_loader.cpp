/*
 * Drives the firmware loader window, from picking a port and a file to following the transfer.
 * Showing the window cuts the normal link, disables the main window and resets Loader_State; once
 * the bootloader is reported connected, a timer walks the .hex files, one per tick, checking and
 * filtering each into the list. The selected file is checked once more on Load and handed to
 * Loader_Load_Start, and progress comes back through the Loader_View methods, which set prompt,
 * gauge and buttons from Loader_State. Leaving through Window_Close enables the main window again
 * and may start a timer that queues the saved configuration for restoring once the link is back.
 * The update check at the end searches the same folder without needing the window, and leaves the
 * version it offers where the list walk finds it.
 */
#include "service/form_loader.h"
#include "link/frames.h"
#include "service/service_implementation_class.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core_ui/gauge_bar.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/port_search.h"
#include "link/service_functions_data.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "service/loader_restore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Null as long as no loader window has been made; LDR_Update_Check tests it before borrowing the
// window's family limits.
TForm_Loader *Form_Loader = nullptr;
// Overwritten for each file the list walk matches against the filter. Once false it ends the walk
// at that file and makes LDR_Update_Check return without an offer.
bool FW_Loader_Allowed = true;

namespace {

using Fixed_Controls::Label;
using Fixed_Controls::Make;

// Lines of a prompt: the line feed alone (a carriage return would show as a blank in the label).
const QString LF_CR = QStringLiteral("\n");

QString Hex_Dir()
{
    // The trailing slash matters: callers append the bare file name to this to form a path.
    return Program_Dir + QStringLiteral("/HEX/");
}

// The display name of a firmware name, from the settings' model names; "Unknow" for none.
QString Model_Display(const QString &firmware_name)
{
    // Model indexes count from 1, as in the device filter's list, so 0 or less means the name was
    // not recognised.
    const int index = Firmware_Model_Index(firmware_name);
    return index > 0 ? Settings.Program_Names[index] : QStringLiteral("Unknow");
}

// A click on a label does what `action` says (toggles its check box).
class Label_Click : public QObject
{
public:
    // The label becomes the parent, so the filter object needs no owner elsewhere: it is deleted
    // together with the label.
    Label_Click(QLabel *label, std::function<void()> action) : QObject(label), Action(std::move(action))
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            Action();
        // False passes the event on, so the label still handles the release itself.
        return false;
    }

private:
    std::function<void()> Action;
};

void Gauge_Colour_Set(QProgressBar *gauge, const QColor &colour)
{
    // The colour goes in as #rrggbb, for example #0000ff for Qt::blue. Setting the sheet replaces
    // the previous one whole, so the border and text rules have to be repeated with each colour.
    gauge->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; text-align: center; }"
                                        "QProgressBar::chunk { background-color: %1; }")
                             .arg(colour.name()));
}

} // namespace

TForm_Loader::TForm_Loader(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Loader"), QStringLiteral("Form_Loader"), QString(), parent)
{
    // Makes the form a window of its own even when it is given a parent.
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(745, 441);

    QFrame *p = Panel_Bv_Loader = Make<QFrame>(this, "Panel_Bv_Loader", 0, 0, 745, 441);
    Label_Loader_Port = Label(p, "Label_Loader_Port", 8, 10, 70, 22);
    ComboBox_Loader_Ports = Make<QComboBox>(p, "ComboBox_Loader_Ports", 80, 8, 170, 26);
    ComboBox_Loader_Ports->setEditable(true);
    Label_Connect_Loader = Label(p, "Label_Connect_Loader", 262, 10, 100, 22, Qt::AlignRight | Qt::AlignVCenter);
    Panel_Connect_Loader_Status = Make<QFrame>(p, "Panel_Connect_Loader_Status", 368, 6, 120, 30);
    Panel_Connect_Loader_Status->setFrameShape(QFrame::StyledPanel);
    Label_Connect_Loader_Protokol = Label(Panel_Connect_Loader_Status, "Label_Connect_Loader_Protokol", 4, 4, 24, 22, Qt::AlignCenter);
    Label_Connect_Loader_Status = Label(Panel_Connect_Loader_Status, "Label_Connect_Loader_Status", 30, 4, 86, 22);
    Panel_Connect_Loader = Make<QFrame>(p, "Panel_Connect_Loader", 494, 6, 243, 30);
    Panel_Connect_Loader->setFrameShape(QFrame::StyledPanel);
    Panel_Connect_Loader->setAutoFillBackground(true);
    Label_Connect_Loader_Panel = Label(Panel_Connect_Loader, "Label_Connect_Loader_Panel", 2, 2, 239, 26, Qt::AlignCenter);
    Label_Connect_Loader_Panel->setAutoFillBackground(true);

    CheckBox_Loader_File_List = Make<QCheckBox>(p, "CheckBox_Loader_File_List", 8, 42, 16, 18);
    // Checked means the list is filtered. Only service mode shows this box, and FormShow checks it
    // again outside that mode.
    CheckBox_Loader_File_List->setChecked(true);
    Label_Loader_File_List = Label(p, "Label_Loader_File_List", 28, 42, 400, 18);
    ListBox_Loader_File_List = Make<QListWidget>(p, "ListBox_Loader_File_List", 8, 62, 729, 170);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(8);
    ListBox_Loader_File_List->setFont(fixed);
    // Lies on exactly the same rectangle as the file list. While it is visible the list is covered
    // and Button_Loader_LoadClick refuses to start.
    Panel_Loader_BLE = Label(p, "Panel_Loader_BLE", 8, 62, 729, 170, Qt::AlignCenter);
    Panel_Loader_BLE->setStyleSheet(QStringLiteral("QLabel { color: red; font-size: 24pt; background: white; }"));
    Panel_Loader_BLE->hide();
    Panel_Loader_Prompt = Make<QFrame>(p, "Panel_Loader_Prompt", 8, 235, 729, 46);
    Panel_Loader_Prompt->setFrameShape(QFrame::StyledPanel);
    Panel_Loader_Prompt->setAutoFillBackground(true);
    Label_Loader_Prompt = Label(Panel_Loader_Prompt, "Label_Loader_Prompt", 4, 2, 721, 42, Qt::AlignCenter);
    Label_Loader_Prompt->setWordWrap(true);
    Gauge_Loader_Transmit = Make<Gauge_Bar>(p, "Gauge_Loader_Transmit", 8, 286, 729, 20);
    Gauge_Loader_Transmit->setFormat(QStringLiteral("%p%"));
    Gauge_Loader_Transmit->setRange(0, 100);
    Gauge_Loader_Transmit->setValue(0);
    Gauge_Colour_Set(Gauge_Loader_Transmit, Qt::blue);

    QGroupBox *g = GroupBox_Loader = Make<QGroupBox>(p, "GroupBox_Loader", 8, 312, 330, 121);
    Label_Loader_File_Name = Label(g, "Label_Loader_File_Name", 10, 24, 80, 24);
    Edit_Loader_File_Name = Make<QLineEdit>(g, "Edit_Loader_File_Name", 96, 24, 224, 24);
    Label_Loader_File_Data = Label(g, "Label_Loader_File_Data", 10, 56, 80, 24);
    Edit_Loader_File_Data = Make<QLineEdit>(g, "Edit_Loader_File_Data", 96, 56, 224, 24);
    Label_Loader_File_Ver = Label(g, "Label_Loader_File_Ver", 10, 88, 80, 24);
    Edit_Loader_File_Ver = Make<QLineEdit>(g, "Edit_Loader_File_Ver", 96, 88, 224, 24);
    for (QLineEdit *e : {Edit_Loader_File_Name, Edit_Loader_File_Data, Edit_Loader_File_Ver})
        e->setReadOnly(true);

    QGroupBox *f = GroupBox_Loader_Filter = Make<QGroupBox>(p, "GroupBox_Loader_Filter", 346, 312, 250, 88);
    Label_Loader_Filter_Device = Label(f, "Label_Loader_Filter_Device", 10, 24, 80, 24);
    ComboBox_Loader_Filter_Device = Make<QComboBox>(f, "ComboBox_Loader_Filter_Device", 96, 24, 144, 24);
    Label_Loader_Filter_Cylinder = Label(f, "Label_Loader_Filter_Cylinder", 10, 56, 80, 24);
    ComboBox_Loader_Filter_Cylinder = Make<QComboBox>(f, "ComboBox_Loader_Filter_Cylinder", 96, 56, 60, 24);
    ComboBox_Loader_Filter_Cylinder->addItems({"4", "5", "6", "8"});
    CheckBox_Loader_Restore_CFG = Make<QCheckBox>(p, "CheckBox_Loader_Restore_CFG", 350, 410, 16, 18);
    CheckBox_Loader_Restore_CFG->setChecked(true);
    Label_Loader_Restore_CFG = Label(p, "Label_Loader_Restore_CFG", 370, 402, 226, 34);
    Label_Loader_Restore_CFG->setWordWrap(true);
    Button_Loader_Load = Make<QPushButton>(p, "Button_Loader_Load", 606, 318, 131, 48);
    Button_Loader_Exit = Make<QPushButton>(p, "Button_Loader_Exit", 606, 380, 131, 48);

    Timer_Loader_List = new QTimer(this);
    Timer_Loader_List->setObjectName(QStringLiteral("Timer_Loader_List"));
    // One file is checked per tick; Firmware_List_Step slows the interval to 500 ms for its
    // closing tick, and Firmware_List_Refresh puts 100 back.
    Timer_Loader_List->setInterval(100);
    Timer_Restore_CFG = new QTimer(this);
    Timer_Restore_CFG->setObjectName(QStringLiteral("Timer_Restore_CFG"));
    Timer_Restore_CFG->setInterval(500);
    // Taken while the panel still has its normal size, since Loader_Prompt_Layout later moves and
    // stretches it and needs these two values to put it back.
    Prompt_Top_Normal = Panel_Loader_Prompt->y();
    Prompt_Height_Normal = Panel_Loader_Prompt->height();

    connect(Timer_Loader_List, &QTimer::timeout, this, [this] { Firmware_List_Step(); });
    connect(Timer_Restore_CFG, &QTimer::timeout, this, [this] { Timer_Restore_CFGTimer(); });
    connect(Button_Loader_Load, &QPushButton::clicked, this, [this] { Button_Loader_LoadClick(); });
    connect(Button_Loader_Exit, &QPushButton::clicked, this, [this] { Button_Loader_ExitClick(); });
    connect(ListBox_Loader_File_List, &QListWidget::itemClicked, this, [this] { Firmware_Selected_Show(); });
    // The signal is clicked, not toggled: FormShow sets this box itself, and with toggled that
    // would run FormShow again from inside itself.
    connect(CheckBox_Loader_File_List, &QCheckBox::clicked, this, [this] { FormShow(); });
    // The text is a separate label because it wraps over two lines; the click is passed to the box
    // only while the box could be clicked itself.
    new Label_Click(Label_Loader_Restore_CFG, [this] {
        if (CheckBox_Loader_Restore_CFG->isEnabled())
            CheckBox_Loader_Restore_CFG->toggle();
    });
    // The signal activated comes from the user's choice only, so refilling the box in
    // Firmware_Filters_Setup does not start a new walk. Entry 0 is "All" and is held as an empty
    // filter.
    connect(ComboBox_Loader_Filter_Device, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        Firmware_Device_Filter = index <= 0 ? QString() : ComboBox_Loader_Filter_Device->currentText();
        Firmware_Filter_On = true;
        Firmware_List_Refresh();
    });
    connect(ComboBox_Loader_Filter_Cylinder, qOverload<int>(&QComboBox::activated), this, [this](int) {
        Firmware_Cylinder_Filter = ComboBox_Loader_Filter_Cylinder->currentText().toInt();
        Firmware_Filter_On = true;
        Firmware_List_Refresh();
    });
    connect(ComboBox_Loader_Ports, qOverload<int>(&QComboBox::activated), this, [this](int) {
        const QString port = ComboBox_Loader_Ports->currentText().trimmed();
        // Choosing the port already in use must not reopen it.
        if (port.isEmpty() || port == Settings.Port_Name)
            return;
        Settings.Port_Name = port;
        // The covering panel follows the new port before it is opened, so Load is already blocked
        // if the port belongs to a Bluetooth device that the settings do not admit.
        Panel_Loader_BLE->setVisible(!Settings.BLE_All_Ports && BT_Find_Device(port));
        Port_Open_Selected();
    });
    // Registered last, when the controls the view methods write to all exist.
    Loader_View_Set(this);
}

TForm_Loader::~TForm_Loader()
{
    // Another view may have been registered since; only this form's own registration is withdrawn,
    // so no pointer to a destroyed form is left behind.
    if (&Loader_View_Get() == static_cast<Loader_View *>(this))
        Loader_View_Set(nullptr);
}

// ---- Showing and closing --------------------------------------------------------------------------

void TForm_Loader::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
}

void TForm_Loader::closeEvent(QCloseEvent *event)
{
    Loader_Window_Open_Set(false);
    TForm_Base::closeEvent(event);
}

// Prepares the window for a fresh session. It runs on each showing and again when the filter box
// is clicked, so whatever it sets must bear being set twice while the window is open.
void TForm_Loader::FormShow()
{
    CheckBox_Loader_File_List->setVisible(Settings.Service_Mode);
    if (!Settings.Service_Mode)
        CheckBox_Loader_File_List->setChecked(true);
    Label_Loader_File_List->move(CheckBox_Loader_File_List->isVisible() ? CheckBox_Loader_File_List->geometry().right() + 5
                                                                        : ListBox_Loader_File_List->x(),
                                 Label_Loader_File_List->y());
    // The port search rests while the loader is open.
    Port_Auto_Search_Set(false);
    Ports_Fill();
    Panel_Loader_BLE->setVisible(!Settings.BLE_All_Ports && BT_Find_Device(Settings.Port_Name));
    Firmware_Names_Collect();
    Loader_Window_Open_Set(true);
    // Stays off until a file that passed its check is selected with the bootloader connected.
    Button_Loader_Load->setEnabled(false);
    Link_Transmit_Stop();
    RxTx_On_Disconnected();
    Link_Transmit_Stop();
    // The main window is locked while the loader is open; Window_Close unlocks it.
    if (Form_Orvix)
        Form_Orvix->setEnabled(false);
    Label_Connect_Loader->show();
    Panel_Connect_Loader->show();
    // The old session's state has to go before the link is reported lost: Link_Lost_Show picks its
    // layout by Loader_Boot_Version and repeats the failure message while Transfer_Abandoned is
    // set.
    Loader_State.Loader_Boot_Version_Text.clear();
    Loader_State.Loader_Boot_Version = 0;
    Loader_State.Loader_Restart = false;
    Loader_State.Loader_Connected = false;
    Loader_State.Transfer_Complete = false;
    Loader_State.Transfer_Abandoned = false;
    Captions_Translate();
    Loader_Link_Lost();
}

void TForm_Loader::Ports_Fill()
{
    // The serial ports present as the system reports them, and the configured port beside them: a
    // device path the system does not list (a pseudo-terminal, an adapter given by its path) or a
    // port that has gone stays choosable as it was set.
    QStringList ports = BT_System()->Serial_Ports();
    const QString configured = Settings.Port_Name;
    if (!configured.isEmpty() && !ports.contains(configured))
        ports << configured;
    ComboBox_Loader_Ports->clear();
    ComboBox_Loader_Ports->addItems(ports);
    // An index of -1, when no port is configured, leaves nothing selected. Without this line the
    // first port would appear chosen although the settings name none. Setting the index here does
    // not emit activated, so the port is not reopened.
    ComboBox_Loader_Ports->setCurrentIndex(int(ports.indexOf(configured)));
}

// Ends the session: the walk is stopped before its names are cleared, and the controls and prompt
// go back to their normal state for the next showing.
void TForm_Loader::Window_Close()
{
    Timer_Loader_List->stop();
    Firmware_Names.clear();
    Loader_Controls_Busy(false);
    Loader_Prompt_Layout(false);
    if (Form_Orvix)
        Form_Orvix->setEnabled(true);
    // The configuration is restored only after a completed transfer and only if the user left the
    // box checked. The timer belongs to the form, so it goes on running after the window closes as
    // long as the form itself exists.
    if (Loader_State.Transfer_Complete && CheckBox_Loader_Restore_CFG->isChecked())
        Timer_Restore_CFG->start();
    close();
}

// ---- Connection state ----------------------------------------------------------------------------

void TForm_Loader::Link_Lost_Show()
{
    Button_Loader_Load->setEnabled(false);
    Label_Connect_Loader_Panel->setStyleSheet(QStringLiteral("QLabel { background: #C0C0C0; color: maroon; }"));
    Label_Connect_Loader_Panel->setText(LNG_Text("Panel_Desconnect_Loader"));
    // With no boot version known (0), or with version 5 and up, the list and the file details are
    // emptied and the help is shown large. Versions 1 to 4 keep the list and the selection on
    // screen through the lost link.
    const int v = Loader_State.Loader_Boot_Version;
    if (v == 0 || v >= 5) {
        ListBox_Loader_File_List->clear();
        Edit_Loader_File_Name->clear();
        Edit_Loader_File_Data->clear();
        Edit_Loader_File_Ver->clear();
        Loader_Prompt_Layout(true);
    }
    Firmware_Filters_Setup(false);
    // Comes last because the enlarged layout above writes its help text into the same label.
    if (Loader_State.Transfer_Abandoned)
        Prompt_Set(LNG_Text("Error_Loader_Transmitt"), Qt::red);
}

void TForm_Loader::Connected_Show()
{
    Label_Connect_Loader_Panel->setStyleSheet(QStringLiteral("QLabel { background: #008000; color: white; }"));
    Label_Connect_Loader_Panel->setText(LNG_Text("Panel_Connect_Loader") + QStringLiteral(" : ")
                                        + Loader_State.Loader_Boot_Version_Text);
    Button_Loader_Load->setEnabled(false);
    // A reconnection during a restart belongs to the load already under way: the prompt gets its
    // normal size and the update warning, while the list, its walk and the filters are left alone.
    if (Loader_State.Loader_Restart) {
        Loader_Prompt_Layout(false);
        return;
    }
    Firmware_Dir = Hex_Dir();
    // The manual filters are offered only when the controller's firmware version is unknown (0);
    // otherwise the connected model decides which files fit.
    Firmware_Filter_On = FW_Ident.FW_Version_Number == 0;
    Firmware_Filters_Setup(Firmware_Filter_On);
    // Must come before the refresh: shrinking the panel rewrites the prompt and would wipe out the
    // filtering message that the refresh sets.
    Loader_Prompt_Layout(false);
    Firmware_List_Refresh();
}

// ---- Prompt and controls ---------------------------------------------------------------------------

void TForm_Loader::Prompt_Set(const QString &text, const QColor &colour)
{
    Label_Loader_Prompt->setText(text);
    // The colour goes through the palette, so the label needs no style sheet of its own and the
    // text can change colour with each message.
    QPalette palette = Label_Loader_Prompt->palette();
    palette.setColor(QPalette::WindowText, colour);
    Label_Loader_Prompt->setPalette(palette);
}

void TForm_Loader::Prompt_Tell(const QString &text)
{
    // A load that failed stays told until the next load starts: the list walked again after the
    // bootloader answers does not wipe it out.
    if (Loader_State.Transfer_Abandoned)
        Prompt_Set(LNG_Text("Error_Loader_Transmitt") + (text.isEmpty() ? QString() : LF_CR + text), Qt::red);
    else
        Prompt_Set(text, Qt::blue);
}

// Switches the prompt between its normal strip and a large panel with the eight help lines.
// Prompt_Enlarged records which one stands, so repeated calls change the geometry only once, while
// font, style and alignment are set again each time.
void TForm_Loader::Loader_Prompt_Layout(bool enlarge)
{
    QFont font = Label_Loader_Prompt->font();
    font.setBold(true);
    if (Settings.Font_Size > 0)
        font.setPointSize(Settings.Font_Size);
    Label_Loader_Prompt->setFont(font);
    // By the constructor's sizes this is 170 + 20 + 6 = 196, so the panel grows from 46 to 242
    // pixels and starts at the list's top instead of below it.
    const int grow = ListBox_Loader_File_List->height() + Gauge_Loader_Transmit->height() + 6;
    if (enlarge) {
        if (!Prompt_Enlarged) {
            Panel_Loader_Prompt->setGeometry(Panel_Loader_Prompt->x(), ListBox_Loader_File_List->y(), Panel_Loader_Prompt->width(),
                                             Prompt_Height_Normal + grow);
            Label_Loader_Prompt->resize(Panel_Loader_Prompt->width() - 8, Panel_Loader_Prompt->height() - 4);
            Label_Loader_File_List->hide();
            // The panel now overlaps the list and the gauge, so it has to stand above them in the
            // stacking order.
            Panel_Loader_Prompt->raise();
            Prompt_Enlarged = true;
        }
        // The selector names the panel itself, so the white background does not spread to the
        // label inside it.
        Panel_Loader_Prompt->setStyleSheet(QStringLiteral("QFrame#Panel_Loader_Prompt { background: white; }"));
        Label_Loader_Prompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QStringList lines;
        for (int n = 1; n <= 8; ++n)
            lines << QStringLiteral("%1. ").arg(n) + LNG_Text(QStringLiteral("Label_Loader_msg_Help_%1").arg(n));
        Prompt_Set(lines.join(LF_CR), Qt::blue);
        return;
    }
    if (Prompt_Enlarged) {
        Panel_Loader_Prompt->setGeometry(Panel_Loader_Prompt->x(), Prompt_Top_Normal, Panel_Loader_Prompt->width(),
                                         Prompt_Height_Normal);
        Label_Loader_Prompt->resize(Panel_Loader_Prompt->width() - 8, Panel_Loader_Prompt->height() - 4);
        Label_Loader_File_List->show();
        Prompt_Enlarged = false;
        // Takes the help text away: the prompt becomes empty, or shows the failure message if the
        // last load was abandoned.
        Prompt_Tell(QString());
    }
    Panel_Loader_Prompt->setStyleSheet(QString());
    Label_Loader_Prompt->setAlignment(Qt::AlignCenter);
    // Stands after the geometry change so that the two-line update warning wins over whatever
    // Prompt_Tell just wrote.
    if (Loader_State.Loader_Restart)
        Prompt_Set(LNG_Text("Label_Loader_msg_UpDate_1") + LF_CR + LNG_Text("Label_Loader_msg_UpDate_2"), Qt::red);
}

// Locks the list and the device filter during a transfer and frees them afterwards. The cylinder
// filter is switched off either way; the next filtered walk enables it again if the match result
// says so.
void TForm_Loader::Loader_Controls_Busy(bool on)
{
    // Not being busy is not enough: Load also needs a selected file and a connected bootloader.
    Button_Loader_Load->setEnabled(!on && !Firmware_Selected_Name.isEmpty() && Loader_State.Loader_Connected);
    ListBox_Loader_File_List->setEnabled(!on);
    Label_Loader_Filter_Device->setEnabled(false);
    ComboBox_Loader_Filter_Device->setEnabled(!on && Firmware_Filter_On);
    Label_Loader_Filter_Cylinder->setEnabled(false);
    ComboBox_Loader_Filter_Cylinder->setEnabled(false);
}

void TForm_Loader::Gauge_Show()
{
    // At least 1, because a progress bar with the range 0 to 0 shows an endless busy animation
    // instead of an empty gauge.
    const qint64 max = std::max<qint64>(1, Loader_State.Gauge_Max);
    // The gauge counts in file bytes; a progress bar holds int, which a firmware file never passes.
    Gauge_Loader_Transmit->setRange(0, int(max));
    // The clamp keeps a count beyond the maximum at 100 %: a progress bar ignores a value outside
    // its range and would stay at the old one.
    Gauge_Loader_Transmit->setValue(int(std::clamp<qint64>(Loader_State.Gauge_Progress, 0, max)));
    switch (Loader_State.Gauge_Colour) {
    case Loader_Gauge_Colour::Blue:
        Gauge_Colour_Set(Gauge_Loader_Transmit, Qt::blue);
        break;
    case Loader_Gauge_Colour::Lime:
        Gauge_Colour_Set(Gauge_Loader_Transmit, QColor(0, 255, 0));
        break;
    case Loader_Gauge_Colour::Red:
        Gauge_Colour_Set(Gauge_Loader_Transmit, Qt::red);
        break;
    }
}

// ---- The transfer -----------------------------------------------------------------------------------

void TForm_Loader::Button_Loader_LoadClick()
{
    if (Panel_Loader_BLE->isVisible() || Firmware_Selected_Name.isEmpty())
        return;
    const QString path = Firmware_Dir + Firmware_Selected_Name;
    // The file may have been removed or renamed since the list was walked.
    if (!QFileInfo(path).isFile())
        return;
    // The file is checked before anything is saved or sent.
    const Firmware_File_Result check = Loader_File_Verify(path);
    if (!check.Ok) {
        Load_Refused(check.Error);
        return;
    }
    // Version and configuration are put aside before the load begins, because they describe the
    // firmware that is about to be replaced.
    Loader_State.Loader_Saved_Version = FW_Ident.FW_Version_Number;
    Loader_Configuration_Save();
    Loader_Load_Start(path);
}

void TForm_Loader::Transfer_Started()
{
    Prompt_Set(LNG_Text("Label_Loader_msg_UpDate_1") + LF_CR + LNG_Text("Label_Loader_msg_UpDate_2"), Qt::red);
    Loader_Controls_Busy(true);
}

// The controls are left as Transfer_Started set them, so a restart keeps them locked; only the
// warning is written again.
void TForm_Loader::Transfer_Restarting()
{
    Prompt_Set(LNG_Text("Label_Loader_msg_UpDate_1") + LF_CR + LNG_Text("Label_Loader_msg_UpDate_2"), Qt::red);
}

void TForm_Loader::Transfer_Completed()
{
    Prompt_Set(LNG_Text("Label_Loader_msg_Completion"), QColor(0, 128, 0));
    Loader_Controls_Busy(false);
    MSG_Show(MSG_Kinds::Loader_Prompt, QString(), clGreen);
}

void TForm_Loader::Transfer_Abandoned()
{
    Prompt_Set(LNG_Text("Error_Loader_Transmitt"), Qt::red);
    Loader_Controls_Busy(false);
    // Loader_Controls_Busy(false) may just have enabled this button, so the order of these two
    // calls matters.
    Button_Loader_Load->setEnabled(false); // again at the next connect reply
}

void TForm_Loader::Load_Refused(const QString &why)
{
    // Gives, for example, the error text followed by "name.hex": reason; the colon and the reason
    // are dropped when no reason is known.
    Prompt_Set(LNG_Text("Loader_File_Error") + QStringLiteral(" \"") + Firmware_Selected_Name + QStringLiteral("\"")
                   + (why.isEmpty() ? QString() : QStringLiteral(": ") + why),
               Qt::red);
}

void TForm_Loader::Button_Loader_ExitClick()
{
    // While a file is still open a transfer is in progress, so the user gets a message instead of
    // an immediate exit.
    if (Loader_State.Loader_File_Open)
        MSG_Show(MSG_Kinds::Loader_Exit, QString(), clRed);
    else
        Loader_Exit();
}

void TForm_Loader::Timer_Restore_CFGTimer()
{
    // Looks again every 500 ms until the link is up; only then does the timer stop, and the
    // restore is queued once.
    if (!Link_Connected)
        return;
    Timer_Restore_CFG->stop();
    Loader_Restore_Queue();
}

// ---- The list -----------------------------------------------------------------------------------------

void TForm_Loader::Firmware_Names_Collect()
{
    Firmware_Dir = Hex_Dir();
    // With no order given, QDir sorts by name. That order decides the list's rows, and so which
    // file is last and gets selected when no version is on offer.
    Firmware_Names = QDir(Firmware_Dir).entryList({QStringLiteral("*.hex")}, QDir::Files | QDir::Hidden | QDir::System);
}

void TForm_Loader::Firmware_Family_Range_Set()
{
    // With no range for the version, the previous limits stay as they are.
    if (const auto range = Firmware_Family_Range(FW_Ident.FW_Version_Number)) {
        Firmware_Family_Low = range->first;
        Firmware_Family_High = range->second;
    }
}

// Starts the walk from the first file again, also in the middle of a running one, as when a filter
// is changed. The list stays disabled until the last file has been handled.
void TForm_Loader::Firmware_List_Refresh()
{
    Firmware_Family_Range_Set();
    ListBox_Loader_File_List->clear();
    Timer_Loader_List->setInterval(100);
    List_Closing_Tick = false;
    Entry_To_Select = 0;
    // Starts at -1, so the first accepted file makes it 0. A value still below zero at the closing
    // tick means that nothing was accepted.
    Accepted_Count = -1;
    if (Firmware_Names.isEmpty())
        return;
    Loader_State.Gauge_Colour = Loader_Gauge_Colour::Blue;
    // During the walk the gauge counts files, and Gauge_Progress doubles as the position in
    // Firmware_Names.
    Loader_State.Gauge_Max = Firmware_Names.size();
    Loader_State.Gauge_Progress = 0;
    Gauge_Show();
    Prompt_Tell(LNG_Text("Label_Loader_msg_Filtering"));
    ListBox_Loader_File_List->setEnabled(false);
    Timer_Loader_List->start();
}

// Handles one file per timer tick, so the window keeps responding while files are read. With three
// files, ticks one to three take entries 0, 1 and 2; the third also selects a row and sets
// List_Closing_Tick, and a fourth tick half a second later empties the gauge and stops the timer.
void TForm_Loader::Firmware_List_Step()
{
    if (List_Closing_Tick) {
        // The gauge is the transfer's once Load has started: a Load within the half second after
        // the walk keeps its count (the transfer's end is told by it).
        if (!Loader_State.Loader_File_Open) {
            Loader_State.Gauge_Progress = 0;
            Gauge_Show();
        }
        Timer_Loader_List->stop();
        List_Closing_Tick = false;
        if (Accepted_Count < 0) {
            Loader_Exit();
            MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("MSG_Last_Soft"), clGreen);
        }
        return;
    }
    // Catches a tick that finds nothing left, as when Firmware_Names was emptied while the timer
    // was still running.
    if (Loader_State.Gauge_Progress >= Firmware_Names.size()) {
        Timer_Loader_List->stop();
        return;
    }
    // Counted up before the file is read, so the current name stands at Gauge_Progress - 1.
    ++Loader_State.Gauge_Progress;
    Gauge_Show();
    const QString name = Firmware_Names.at(int(Loader_State.Gauge_Progress - 1));
    const Firmware_File_Result file = Loader_File_Verify(Firmware_Dir + name);
    const QString model = file.Info_Found ? Model_Display(file.Info.Name) : QString();
    bool accepted = true;
    // With the box unchecked each file is accepted, even one that fails its check;
    // Firmware_Selected_Show still keeps such a file from being loaded.
    if (CheckBox_Loader_File_List->isChecked()) {
        Firmware_Filter_Input in;
        in.Boot_Letter = Loader_State.Loader_Family_Letter;
        in.Filter_On = Firmware_Filter_On;
        in.Family_Low = Firmware_Family_Low;
        in.Family_High = Firmware_Family_High;
        in.Connected_Model_Quoted = FW_Ident.FW_Model_Quoted;
        in.Device_Filter = Firmware_Device_Filter;
        in.Cylinder_Filter = Firmware_Cylinder_Filter;
        const Firmware_Filter_Result r = Firmware_File_Match(file, model, in);
        // This concerns the loader as a whole, not the one file: false drops the rest of the walk
        // and finishes the loader at once.
        FW_Loader_Allowed = r.Loader_Allowed;
        if (!FW_Loader_Allowed) {
            Timer_Loader_List->stop();
            Loader_Finish();
            return;
        }
        accepted = r.Accepted;
        if (Firmware_Filter_On) {
            Label_Loader_Filter_Cylinder->setEnabled(r.Cylinder_Box_Enabled);
            ComboBox_Loader_Filter_Cylinder->setEnabled(r.Cylinder_Box_Enabled);
            if (r.Cylinder_Shown > 0) {
                // Setting the text from code does not emit activated, so the walk is not restarted
                // from inside itself.
                ComboBox_Loader_Filter_Cylinder->setCurrentText(QString::number(r.Cylinder_Shown));
                // The filter adopts the cylinder count shown only when a device has been chosen;
                // under "All" it keeps the user's own choice.
                if (!Firmware_Device_Filter.isEmpty())
                    Firmware_Cylinder_Filter = r.Cylinder_Shown;
            }
        }
    }
    if (accepted) {
        ++Accepted_Count;
        auto *item = new QListWidgetItem(Firmware_List_Entry(name, LNG_Text("Label_Loader_File_Name"), model,
                                                             LNG_Text("Label_Loader_File_Data"), file.Info.Date,
                                                             LNG_Text("Label_Loader_File_Ver"), file.Info.Version));
        item->setData(Qt::UserRole, name); // the real name, blanks included
        ListBox_Loader_File_List->addItem(item);
        // With a version on offer, only a file whose code equals it moves the selection. With
        // none, each accepted file does, so after three accepted files Entry_To_Select is 2, the
        // last row.
        const int offered = Service_Functions_Data.LDR_Newer_Version;
        if (offered <= 0 || file.Info.Code == offered)
            Entry_To_Select = ListBox_Loader_File_List->count() - 1;
    }
    if (Loader_State.Gauge_Progress < Firmware_Names.size())
        return;
    const bool any = ListBox_Loader_File_List->count() > 0;
    Prompt_Tell(LNG_Text(any ? "Label_Loader_msg_Select" : "Label_Loader_msg_No_Files"));
    ListBox_Loader_File_List->setEnabled(true);
    ListBox_Loader_File_List->setFocus();
    // The longer interval leaves the full gauge visible for half a second before the closing tick
    // clears it.
    Timer_Loader_List->setInterval(500);
    List_Closing_Tick = true;
    if (any) {
        ListBox_Loader_File_List->setCurrentRow(Service_Functions_Data.LDR_Newer_Version > 0 ? Entry_To_Select
                                                                                              : ListBox_Loader_File_List->count() - 1);
        // Called directly because setCurrentRow does not emit itemClicked, the signal that shows a
        // file the user picks.
        Firmware_Selected_Show();
    }
}

void TForm_Loader::Firmware_Selected_Show()
{
    QListWidgetItem *item = ListBox_Loader_File_List->currentItem();
    if (!item)
        return;
    // Taken from the item's data, since the row's text is a formatted line and not a usable file
    // name.
    Firmware_Selected_Name = item->data(Qt::UserRole).toString();
    const Firmware_File_Result file = Loader_File_Verify(Firmware_Dir + Firmware_Selected_Name);
    Edit_Loader_File_Name->setText(file.Info_Found ? Model_Display(file.Info.Name) : QString());
    Edit_Loader_File_Data->setText(file.Info.Date);
    Edit_Loader_File_Ver->setText(file.Info.Version);
    // A file that fails its check cannot be loaded: the prompt says why.
    if (file.Ok)
        Prompt_Tell(Firmware_Selected_Name);
    else
        Load_Refused(file.Error);
    // A file can be looked at without a connection or during a transfer, but Load needs a passed
    // check, a connected bootloader and no file already open.
    Button_Loader_Load->setEnabled(file.Ok && Loader_State.Loader_Connected && !Loader_State.Loader_File_Open);
}

// Turned on, it offers all models and starts from "All" and 4 cylinders; turned off, the boxes
// merely display the connected controller's model and its Inject_Num.
void TForm_Loader::Firmware_Filters_Setup(bool on)
{
    GroupBox_Loader_Filter->setEnabled(on);
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Loader_Filter_Device, ComboBox_Loader_Filter_Device,
                                                      Label_Loader_Filter_Cylinder, ComboBox_Loader_Filter_Cylinder})
        w->setEnabled(on);
    ComboBox_Loader_Filter_Device->clear();
    if (on) {
        ComboBox_Loader_Filter_Device->addItem(QStringLiteral("All"));
        for (int i = 1; i <= Firmware_Model_Count; ++i)
            ComboBox_Loader_Filter_Device->addItem(Settings.Program_Names[i]);
        ComboBox_Loader_Filter_Device->setCurrentIndex(0);
        // The filter variables are set together with the boxes, because changes made from code do
        // not run the activated handlers that would otherwise set them.
        Firmware_Device_Filter.clear();
        Firmware_Cylinder_Filter = 4;
        ComboBox_Loader_Filter_Cylinder->setCurrentText(QStringLiteral("4"));
    } else {
        QString model = FW_Ident.FW_Model_Quoted;
        model.remove(QLatin1Char('"'));
        ComboBox_Loader_Filter_Device->addItem(model);
        // The box is not editable, so a number missing from its list (4, 5, 6, 8) leaves the
        // selection unchanged.
        ComboBox_Loader_Filter_Cylinder->setCurrentText(QString::number(Config_Object.Inject_Num));
    }
}

// ---- Overlay captions -------------------------------------------------------------------------------

void TForm_Loader::Captions_Create()
{
    // Removes earlier labels first, so a second call does not stack new ones on top.
    // Captions_Translate relies on there being one label per box, in this same order.
    Captions_Free();
    for (QGroupBox *box : {GroupBox_Loader, GroupBox_Loader_Filter}) {
        auto *label = new QLabel(box);
        label->move(8, 2);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->show();
        Caption_Labels << label;
    }
    Captions_Translate();
}

void TForm_Loader::Captions_Free()
{
    qDeleteAll(Caption_Labels);
    Caption_Labels.clear();
    // With the label list now empty, this call gives the boxes their own titles back.
    Captions_Translate();
}

// The language key of most controls is their object name, so renaming a control in the constructor
// also changes which text it looks up.
void TForm_Loader::Texts_Apply()
{
    Apply_Caption();
    Label_Loader_Port->setText(LNG_Text("GroupBox_Setup_Ports"));
    for (QLabel *label : {Label_Connect_Loader, Label_Loader_File_List, Label_Loader_File_Name, Label_Loader_File_Data,
                          Label_Loader_File_Ver, Label_Loader_Filter_Device, Label_Loader_Filter_Cylinder,
                          Label_Loader_Restore_CFG, Panel_Loader_BLE})
        label->setText(LNG_Text(label->objectName()));
    for (QPushButton *button : {Button_Loader_Load, Button_Loader_Exit})
        button->setText(LNG_Text(button->objectName()));
}

// With overlay labels the first box shows the firm's name, the second its title and the connected
// controller's quoted model; without them the boxes carry their own titles.
void TForm_Loader::Captions_Translate()
{
    Texts_Apply();
    const int labels = int(Caption_Labels.size());
    int call = 0;
    for (QGroupBox *box : {GroupBox_Loader, GroupBox_Loader_Filter}) {
        ++call;
        // With the two overlay labels, box 1 equals labels - 1 and gets the firm's name, and box 2
        // equals labels and gets the model appended to its title.
        QString text = LNG_Text(box->objectName());
        if (labels > 0 && call == labels - 1)
            text = Settings.Firm_Box_Name;
        if (labels > 0 && call == labels)
            text += QStringLiteral("  ") + FW_Ident.FW_Model_Quoted;
        if (labels > 0) {
            QLabel *label = Caption_Labels.at(call - 1);
            label->setText(text);
            label->adjustSize();
            // Blanks as the box's own title keep room for the overlay label in the frame line; a
            // caption of 10 characters gives 20 blanks.
            box->setTitle(QString(text.size() * 2, QLatin1Char(' ')));
        } else {
            box->setTitle(text);
        }
    }
}

// ---- The update check -----------------------------------------------------------------------------

// The update check after identification: offers (message kind 4) the newest firmware file of the
// connected model in the program's HEX folder.
void Service_Implementation::LDR_Update_Check()
{
    // Cleared first, so that each early return leaves no older offer behind for the list walk to
    // select.
    Service_Functions_Data.LDR_Newer_Version = 0;
    const int number = FW_Ident.FW_Version_Number;
    if (!FW_Loader_Allowed || !(FW_Update_Check_Version(number, FW_Ident.FW_Model_Code) || FW_Is_Level_78(number)))
        return;
    const QString folder = Hex_Dir();
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.hex")}, QDir::Files | QDir::Hidden | QDir::System);
    QList<Firmware_File_Result> files;
    // Only the information is read here; Loader_File_Verify checks the file when the loader lists
    // it, and again before loading.
    for (const QString &name : names)
        files << Firmware_File_Read_Info(folder + name);
    const auto range = Firmware_Family_Range(number);
    int low = 0, high = 0;
    if (range) {
        low = range->first;
        high = range->second;
    }
    // If the window exists, its limits are refreshed and take precedence over the ones worked out
    // here, so the offer and the list filter use the same family range.
    if (Form_Loader) {
        Form_Loader->Firmware_Family_Range_Set();
        low = Form_Loader->Firmware_Family_Low;
        high = Form_Loader->Firmware_Family_High;
    }
    const int best = Firmware_Update_Best(number, FW_Ident.FW_Model_Index, FW_Ident.FW_Model_Code, FW_Loader_Allowed, low,
                                          high, files);
    // An equal or older version is no update; the offer stays 0 and no message is shown.
    if (best <= number)
        return;
    Service_Functions_Data.LDR_Newer_Version = best;
    // The number holds the minor version in its last two digits, padded to two places: 1205 is
    // shown as 12.05.
    MSG_Show(MSG_Kinds::New_Version, QStringLiteral("%1.%2").arg(best / 100).arg(best % 100, 2, 10, QLatin1Char('0')), clBlue);
}
