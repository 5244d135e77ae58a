/*
 * Runs a pop-up in the lower right corner of the screen that looks for program updates or
 * newsletters on an FTP server, downloads them and offers them. FTP_Popup_Type drives it:
 * FTP_Popup_Show sets the type and slides the panel, and the end of the slide or of the close
 * delay starts that type's next step. On the network side step_ names the request in flight;
 * On_Result clears it and chooses what follows. Checks, downloads and offers hand over to each
 * other through the local index file, which is saved before the next stage loads it again.
 */
#include "service/form_ftp.h"

#include "core/child_process.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "core_ui/desktop_open.h"
#include "core_ui/general_ui.h"
#include "core_ui/picture_file.h"
#include "core_ui/user_font.h"
#include "link/service_functions_data.h"
#include "mainwindow/form_orvix.h"
#include "service/ftp_services.h"
#include "service/usage_log.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

TForm_FTP *Form_FTP = nullptr;

namespace {

// The message's 250 pixels and a margin of 4 on either side make the 258: a change to
// Message_Width needs this one changed too.
constexpr int Panel_Width = 258;
constexpr int Caption_Height = 53;
constexpr int Message_Width = 250;
constexpr int Update_Timeout_ms = 4000;
constexpr int Close_Tick_Ms = 100; // a tick of the close delay

QRect Work_Area()
{
    // There may be no screen at all; the fixed area then still gives the placement something to
    // reckon with.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A message followed by the seconds left ("... 29.9 sec.").
QString Countdown_Text(const QString &text, int tenths_left)
{
    return text + QStringLiteral(" ") + QString::number(tenths_left / 10.0, 'f', 1) + QStringLiteral(" sec.");
}

QTimer *Timer(QObject *owner, const char *name, int ms)
{
    auto *t = new QTimer(owner);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    // A coarse timer may be off by about 5 percent, which would show in the countdown's tenths of
    // a second.
    t->setTimerType(Qt::PreciseTimer);
    return t;
}

} // namespace

TForm_FTP::TForm_FTP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_FTP"), QString(), QString(), parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The pop-up rises without taking the keyboard from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    Panel_FTP = new QWidget(this);
    Panel_FTP->setObjectName(QStringLiteral("Panel_FTP"));
    Panel_FTP->setAutoFillBackground(true);
    QPalette dark = Panel_FTP->palette();
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x38));
    Panel_FTP->setPalette(dark);
    Image_FTP_Caption_BG = new QLabel(Panel_FTP);
    Image_FTP_Caption_BG->setObjectName(QStringLiteral("Image_FTP_Caption_BG"));
    Image_FTP_Caption_BG->setScaledContents(true);
    Image_FTP_Caption = new QLabel(Panel_FTP);
    Image_FTP_Caption->setObjectName(QStringLiteral("Image_FTP_Caption"));
    Image_FTP_Caption->setScaledContents(true);
    Image_FTP_Caption->setAutoFillBackground(true);
    QPalette caption = Image_FTP_Caption->palette();
    caption.setColor(QPalette::Window, QColor(0x1c, 0x4f, 0x8c));
    Image_FTP_Caption->setPalette(caption);
    Label_FTP_Caption = new QLabel(Panel_FTP);
    Label_FTP_Caption->setObjectName(QStringLiteral("Label_FTP_Caption"));
    Label_FTP_Caption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    Label_FTP_MSG = new QLabel(Panel_FTP);
    Label_FTP_MSG->setObjectName(QStringLiteral("Label_FTP_MSG"));
    Label_FTP_MSG->setWordWrap(true);
    Label_FTP_MSG->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Gauge_FTP_Download = new QProgressBar(Panel_FTP);
    Gauge_FTP_Download->setObjectName(QStringLiteral("Gauge_FTP_Download"));
    Gauge_FTP_Download->setTextVisible(false);
    Button_FTP_Yes = new QPushButton(Panel_FTP);
    Button_FTP_Yes->setObjectName(QStringLiteral("Button_FTP_Yes"));
    Button_FTP_No = new QPushButton(Panel_FTP);
    Button_FTP_No->setObjectName(QStringLiteral("Button_FTP_No"));
    Timer_FTP_Show = Timer(this, "Timer_FTP_Show", 1);
    Timer_FTP_Close = Timer(this, "Timer_FTP_Close", 100);
    Timer_FTP_Error = Timer(this, "Timer_FTP_Error", 1000);
    connect(Timer_FTP_Show, &QTimer::timeout, this, &TForm_FTP::Timer_FTP_ShowTimer);
    connect(Timer_FTP_Close, &QTimer::timeout, this, &TForm_FTP::Close_Delay_Due);
    connect(Timer_FTP_Error, &QTimer::timeout, this, [this] {
        // No progress for a second: the transfer is aborted and counts as failed.
        Timer_FTP_Error->stop();
        if (session_)
            session_->Cancel();
    });
    connect(Button_FTP_No, &QPushButton::clicked, this, &TForm_FTP::FTP_Later);
    connect(Button_FTP_Yes, &QPushButton::clicked, this, &TForm_FTP::FTP_Offer_Open);

    FTP_Texts_Load();
    // Updates come first when they are wanted, otherwise the pop-up starts with the newsletters;
    // FTP_Later moves on from the one to the other.
    FTP_Mode_Set(!Settings.Receive_UpDate);
    FTP_Layout_Init();
    // Built after the main window's first paint, the pop-up finds the start-up's first check asked
    // for while it did not exist yet: its wait begins now.
    if (Service_Functions_Data.FTP_Step == 1 && (Settings.Receive_UpDate || Settings.Receive_News)) {
        // The request is taken over here. Type 1 then waits unseen for 51 ticks of 100 ms, 5.1
        // seconds, before the check.
        Service_Functions_Data.FTP_Step = 0;
        FTP_Popup_Type = 1;
        FTP_Close_Timer_Start();
    }
}

TForm_FTP::~TForm_FTP() = default;

void TForm_FTP::FTP_Texts_Load()
{
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Label_FTP_Caption),
                       static_cast<QWidget *>(Label_FTP_MSG)})
        Apply_User_Font(w, true, true, false, true, false);
    QPalette p = Label_FTP_Caption->palette();
    p.setColor(QPalette::WindowText, TColor_To_QColor(Settings.UpDate_Cap_Color));
    Label_FTP_Caption->setPalette(p);
    p = Label_FTP_MSG->palette();
    p.setColor(QPalette::WindowText, TColor_To_QColor(Settings.UpDate_Msg_Color));
    Label_FTP_MSG->setPalette(p);
    Gauge_FTP_Download->setStyleSheet(QStringLiteral("QProgressBar{border:1px solid #808080;background:#202020;}"
                                                     "QProgressBar::chunk{background:%1;}")
                                          .arg(TColor_To_QColor(Settings.UpDate_Pgs_Color).name()));
    // The caption and the Yes button read differently by mode, so FTP_Mode_Set labels those.
    Button_FTP_No->setText(LNG_Text_Or_Key(QStringLiteral("FTP_Later")));
    // Three sources, the later one winning: EN, the system's language, the language set in the
    // program. A source without a row in the table leaves the earlier choice standing.
    FTP_Language_Code = QStringLiteral("EN");
    FTP_Language_From_System();
    FTP_Language_By_Name(Settings.Language);
}

bool TForm_FTP::FTP_Language_From_System()
{
    // Rows count from 1 so that 0 can mean no match, hence row - 1 as the index below.
    const int row = FTP_Language_Row_From_System();
    if (!row)
        return false;
    FTP_Language_Row = row;
    FTP_Language_Code = QString::fromLatin1(FTP_Languages[row - 1].Code).toUpper();
    return true;
}

bool TForm_FTP::FTP_Language_By_Name(const QString &name)
{
    const int row = FTP_Language_Row_By_Name(name);
    if (!row)
        return false;
    FTP_Language_Row = row;
    FTP_Language_Code = QString::fromLatin1(FTP_Languages[row - 1].Code);
    return true;
}

// Switches all that differs between updates and newsletters. Mode and FTP_Local_Dir change
// together because the index paths are built from both. An answer still under way would be filed
// under the new mode, so a switch belongs between two checks.
void TForm_FTP::FTP_Mode_Set(bool news)
{
    FTP_News_Mode = news;
    Mode = FTP_Mode_Of(news);
    Label_FTP_Caption->setText(LNG_Text_Or_Key(Mode.Caption_Key));
    Button_FTP_Yes->setText(LNG_Text_Or_Key(Mode.Yes_Key));
    Image_FTP_Caption->setFixedWidth(Panel_Width);
    Label_FTP_Caption->setGeometry(4, 0, Panel_Width - 8, Caption_Height - 2);
    FTP_Local_Dir = Program_Dir + QLatin1Char('/') + QString::fromLatin1(Mode.Folder);
    const QString folder = Program_Dir + QLatin1Char('/') + QString::fromLatin1(Mode.Folder);
    // Without a picture the label keeps what it has: its plain blue ground at first, the other
    // mode's picture after a switch.
    if (QFileInfo::exists(folder + QLatin1String(".jpg")))
        Image_FTP_Caption->setPixmap(Picture_File_Pixmap(folder + QLatin1String(".jpg")));
    if (QFileInfo::exists(folder + QLatin1String("_BG.jpg")))
        Image_FTP_Caption_BG->setPixmap(Picture_File_Pixmap(folder + QLatin1String("_BG.jpg")));
}

void TForm_FTP::FTP_Layout_Init()
{
    Image_FTP_Caption->setGeometry(0, 0, Panel_Width, Caption_Height);
    Label_FTP_Caption->setGeometry(4, 0, Panel_Width - 8, Caption_Height - 2);
    Label_FTP_MSG->setGeometry(4, Caption_Height + 4, Message_Width, 16);
    Gauge_FTP_Download->setGeometry(4, 0, Message_Width, 8);
    // (250 - 6) / 2 gives two buttons of 122 pixels. Yes covers x 4 to 125 and No starts at 4 +
    // 250 - 122 = 132, which leaves 6 between them.
    const int button_width = (Message_Width - 6) / 2;
    Button_FTP_Yes->setGeometry(4, 0, button_width, 22);
    Button_FTP_No->setGeometry(4 + Message_Width - button_width, 0, button_width, 22);
    Panel_FTP->setGeometry(0, 0, Panel_Width, 1);
    Image_FTP_Caption_BG->setGeometry(0, Caption_Height, Panel_Width, 1);
    setGeometry(FTP_Popup_Place(Work_Area(), QMargins(), 0));
}

// Stacks the message, the gauge and the buttons from the top down and leaves the full height in
// FTP_Popup_Target_Height, where the slide is to end. An offer with a message 16 high comes to 57
// + 16 + 4 + 22 + 4 = 103.
void TForm_FTP::FTP_Popup_Layout(int type)
{
    int y = Caption_Height + 4;
    QString text = FTP_Popup_Text;
    text.remove(QLatin1Char('\r'));
    // The height is measured with the countdown at its longest, 30.0 sec., so the text still fits
    // while the number goes down.
    if (type == 6)
        text += QStringLiteral(" ") + QString::number(30.0, 'f', 1) + QStringLiteral(" sec.");
    const int h = std::max(16, Wrapped_Text_Height(text, Message_Width, Label_FTP_MSG));
    Label_FTP_MSG->setGeometry(4, y, Message_Width, h);
    y += h + 4;
    Gauge_FTP_Download->setVisible(type == 4);
    if (type == 4) {
        Gauge_FTP_Download->move(4, y);
        y += Gauge_FTP_Download->height() + 4;
    }
    Button_FTP_Yes->setVisible(type == 5);
    Button_FTP_No->setVisible(type == 5);
    if (type == 5) {
        Button_FTP_Yes->move(4, y);
        Button_FTP_No->move(Button_FTP_No->x(), y);
        y += 22 + 4;
    }
    FTP_Popup_Target_Height = y;
    Image_FTP_Caption_BG->setGeometry(0, Caption_Height, Panel_Width, y - Caption_Height);
}

// With `show` the type's next step waits for the end of the slide in Timer_FTP_ShowTimer. Without
// it the step runs inside this call, so the type may have changed again when the call returns.
void TForm_FTP::FTP_Popup_Show(int type, const QString &text, bool show)
{
    // A delay counting in one go takes up its ticks from the time left, should the count show now.
    if (close_burst_ && Timer_FTP_Close->isActive() && (type == 6 || (type == 0 && !show))) {
        // The time left is rounded up to whole ticks, less the one that ends the delay at 0: 1234
        // ms are 13 ticks, so the count becomes 12.
        FTP_Close_Count = std::max(0, (Timer_FTP_Close->remainingTime() + Close_Tick_Ms - 1) / Close_Tick_Ms - 1);
        // Close_Delay_Plan ticks one by one for type 6 alone, so the type is set for that call
        // before the real one follows.
        FTP_Popup_Type = 6;
        Close_Delay_Plan();
    }
    FTP_Popup_Type = type;
    FTP_Popup_Text = text;
    // The offer's line break is written LF CR; the label shows one break.
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    if (type == 6)
        shown = Countdown_Text(shown, 300);
    Label_FTP_MSG->setText(shown);
    if (!show) {
        // Shown at once: the step that follows the slide comes now. An offer (0) waits as type 6;
        // type 5 shown this way has no next step.
        Timer_FTP_Show->stop();
        if (type == 0)
            FTP_Popup_Type = 6;
        else if (type != 5)
            Next_Step_Of_Type();
        return;
    }
    FTP_Popup_Layout(type);
    // Type 0 slides the panel away: its target is the bottom edge, whatever height the layout came
    // to.
    if (type == 0)
        FTP_Popup_Target_Height = 0;
    // Shown already, the offer slides from the height it has risen to; else from the bottom edge.
    if (!(FTP_Popup_Shown && isVisible())) {
        slide_height_ = 1;
        FTP_Popup_Shown = true;
    }
    // Forgotten while the panel slides, or event would take the pop-up's own moves for a
    // displacement and put it back.
    kept_place_ = QRect();
    Popup_Place(slide_height_);
    if (!isVisible())
        QWidget::show();
    Timer_FTP_Show->start();
}

// The height changes by one pixel a tick, up or down, so it cannot jump over the target, even when
// a new type sets another target in the middle of a slide.
void TForm_FTP::Timer_FTP_ShowTimer()
{
    if (slide_height_ == FTP_Popup_Target_Height) {
        // Stopped before the next step, since that step may call FTP_Popup_Show and start the
        // timer again.
        Timer_FTP_Show->stop();
        Popup_Place_Keep();
        Next_Step_Of_Type();
        return;
    }
    slide_height_ += slide_height_ < FTP_Popup_Target_Height ? 1 : -1;
    Popup_Place(slide_height_);
}

namespace {

// The window manager's border around a window (none before it is framed, or without one).
QMargins Frame_Margins(const QWidget *w)
{
    const QRect inner = w->geometry(), outer = w->frameGeometry();
    return QMargins(std::max(0, inner.left() - outer.left()), std::max(0, inner.top() - outer.top()),
                    std::max(0, outer.right() - inner.right()), std::max(0, outer.bottom() - inner.bottom()));
}

} // namespace

// QRect's right() and bottom() lie one pixel inside the far edges, hence the + 1. In an area of
// 1920 x 1040 at the origin without a frame, 100 shown gives x 1662, y 940 and height 100. With 0
// shown, y is 1040 and the height stays 1, so the one row left lies just below the area.
QRect FTP_Popup_Place(const QRect &area, const QMargins &frame, int shown)
{
    shown = std::max(0, shown);
    return QRect(area.right() + 1 - frame.right() - Panel_Width, area.bottom() + 1 - frame.bottom() - shown,
                 Panel_Width, std::max(1, shown));
}

void TForm_FTP::Popup_Place(int shown)
{
    Panel_FTP->resize(Panel_Width, std::max(1, shown));
    // The frame is measured at every step, because the window manager may add it only after the
    // window has been shown.
    setGeometry(FTP_Popup_Place(Work_Area(), Frame_Margins(this), shown));
}

// Ends a slide. The geometry reached is what event compares later ones with, and each new resting
// place starts with three repairs to spend.
void TForm_FTP::Popup_Place_Keep()
{
    place_repairs_ = 0;
    slide_height_ = FTP_Popup_Target_Height;
    Popup_Place(slide_height_);
    kept_place_ = geometry();
}

// Brings a resting pop-up back when something else has moved or resized it. repair_due_ lets one
// repair wait at a time, and the limit of three ends the contest with a window manager that
// insists on its own place.
bool TForm_FTP::event(QEvent *e)
{
    const bool done = TForm_Base::event(e);
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !kept_place_.isNull() && !repair_due_ &&
        isVisible() && geometry() != kept_place_ && place_repairs_ < 3) {
        // Put back after the window manager's answers in the queue have come in.
        repair_due_ = true;
        QTimer::singleShot(0, this, [this] {
            repair_due_ = false;
            // The pop-up may have closed or begun another slide before this queued call runs.
            if (kept_place_.isNull() || !isVisible() || Timer_FTP_Show->isActive())
                return;
            // Worked out anew instead of taken from kept_place_, since the work area or the frame
            // may have changed in the meantime.
            const QRect place = FTP_Popup_Place(Work_Area(), Frame_Margins(this), FTP_Popup_Target_Height);
            if (geometry() == place && Panel_FTP->height() == std::max(1, FTP_Popup_Target_Height))
                return;
            ++place_repairs_;
            Popup_Place(FTP_Popup_Target_Height);
            kept_place_ = geometry();
        });
    }
    return done;
}

// Runs what follows once a type's panel stands. Type 0 has no step here: its panel has slid away
// and the close delay already running carries on.
void TForm_FTP::Next_Step_Of_Type()
{
    switch (FTP_Popup_Type) {
    case 2:
        FTP_Check_Start();
        break;
    case 3:
    case 5:
    case 6:
    case 7:
        FTP_Close_Timer_Start();
        break;
    case 4:
        FTP_Download_Current();
        break;
    default:
        break;
    }
}

// Counts are ticks of 100 ms and one more tick ends the delay: 50 gives 5.1 seconds, 20 gives 2.1,
// 30 gives 3.1. Types 0 and 4 keep the count they find.
void TForm_FTP::FTP_Close_Timer_Start()
{
    Timer_FTP_Close->stop();
    switch (FTP_Popup_Type) {
    case 1:
        FTP_Close_Count = 50;
        break;
    case 2:
    case 3:
        FTP_Close_Count = 20;
        break;
    // FTP_Close_Timer_Expired does nothing for type 5, so an offer does not close by itself when
    // this delay ends.
    case 5:
        FTP_Close_Count = 10;
        break;
    case 6:
        FTP_Close_Count = 300;
        break;
    case 7:
        FTP_Close_Count = 30;
        break;
    default:
        break;
    }
    Close_Delay_Plan();
}

// Only type 6 shows a running number and needs a repeating tick. The other types wait in one
// single shot, 5100 ms for a count of 50.
void TForm_FTP::Close_Delay_Plan()
{
    close_burst_ = FTP_Popup_Type != 6;
    Timer_FTP_Close->setSingleShot(close_burst_);
    // The tick that finds the count at 0 ends the delay: count + 1 ticks in all.
    Timer_FTP_Close->start(close_burst_ ? (FTP_Close_Count + 1) * Close_Tick_Ms : Close_Tick_Ms);
}

// Takes the timeout of both forms of the delay. After a single shot the count is set to 0, which
// sends Timer_FTP_CloseTimer straight to the expiry.
void TForm_FTP::Close_Delay_Due()
{
    if (close_burst_) {
        // Every tick has passed: the count is down, and this tick ends the delay.
        close_burst_ = false;
        FTP_Close_Count = 0;
        Timer_FTP_CloseTimer();
        return;
    }
    Timer_FTP_CloseTimer();
    // The count no longer shows (the offer slid out as type 0): the rest in one go.
    if (Timer_FTP_Close->isActive() && !close_burst_ && FTP_Popup_Type != 6)
        Close_Delay_Plan();
}

// One tick of the delay. A failure message counts from 30.0 down to 25.0; at count 250 its panel
// slides away as type 0 and the remaining 25.1 seconds pass out of sight.
void TForm_FTP::Timer_FTP_CloseTimer()
{
    if (FTP_Close_Count > 0) {
        --FTP_Close_Count;
        if (FTP_Popup_Type == 6) {
            const QString text = Countdown_Text(FTP_Popup_Text, FTP_Close_Count);
            Label_FTP_MSG->setText(text);
            if (FTP_Close_Count <= 250) {
                const QString message = FTP_Popup_Text;
                FTP_Popup_Show(0, message, true);
                // FTP_Popup_Show has just set the bare message; the number is put back so that the
                // text does not change while the panel goes down.
                Label_FTP_MSG->setText(text);
            }
        }
        return;
    }
    FTP_Close_Timer_Expired();
}

void TForm_FTP::FTP_Close_Timer_Expired()
{
    // The repeating form would go on firing; a step below that needs another delay starts it
    // itself.
    Timer_FTP_Close->stop();
    switch (FTP_Popup_Type) {
    case 0:
    case 6:
        // The wait after a failure is over: the checking message slides in, and the end of its
        // slide starts the new check.
        FTP_Popup_Show(2, LNG_Text_Or_Key(Mode.Checking_Key), true);
        break;
    case 1:
        // The hidden wait goes into the check without a message, so nothing appears until there is
        // something to say.
        FTP_Check_Start();
        break;
    case 2:
        FTP_Popup_Show(3, LNG_Text_Or_Key(QStringLiteral("FTP_NoNews")), false);
        break;
    case 3:
    case 7:
        Form_Close();
        break;
    default:
        break;
    }
}

// The window is hidden, not destroyed, so the mode, the offer number and the failure count outlive
// it. A session is not ended here; that is left to Drop_Session and FTP_Close.
void TForm_FTP::Form_Close()
{
    Timer_FTP_Show->stop();
    Timer_FTP_Close->stop();
    FTP_Popup_Shown = false;
    kept_place_ = QRect();
    hide();
}

// ---- The connection --------------------------------------------------------------------------------

void TForm_FTP::Drop_Session()
{
    step_ = Step::None;
    // Often reached from On_Result, a handler of the session's own signal. Deleting the sender
    // there would pull it away beneath its caller, so the pointer is given up and the deletion
    // waits for the event loop.
    if (session_)
        session_.release()->deleteLater();
}

// Ends the network side altogether, including a check that still waits for the server's address,
// which Drop_Session alone would leave waiting.
void TForm_FTP::FTP_Close()
{
    QObject::disconnect(address_wait_);
    Timer_FTP_Error->stop();
    FTP_Download_Active = false;
    Drop_Session();
}

void TForm_FTP::FTP_Check_Start()
{
    FTP_Popup_Type = 2;
    FTP_Close_Timer_Start();
    FTP_Connect(Purpose::Check);
}

// Each call starts from nothing: an earlier session goes, a new one logs in and walks to the
// mode's folder, and there Connected looks at purpose_. Without an endpoint it waits for one or
// gives up quietly; a failed internet check counts as a failure.
void TForm_FTP::FTP_Connect(Purpose purpose)
{
    Timer_FTP_Close->stop();
    Drop_Session();
    purpose_ = purpose;
    Ftp_Endpoint endpoint;
    if (!FTP_Services.FTP_Services_Enabled ||
        !FTP_Server_Endpoint(FTP_Server_User(), Update_Timeout_ms, endpoint)) {
        if (!Address_Wait(purpose))
            Connect_Quiet_Failure();
        return;
    }
    if (!FTP_Internet_Check()) {
        FTP_Failure(FTP_Popup_Shown);
        return;
    }
    session_ = std::make_unique<Ftp_Session>(endpoint);
    connect(session_.get(), &Ftp_Session::Finished, this, &TForm_FTP::On_Result);
    connect(session_.get(), &Ftp_Session::Progress, this, [this](qint64 done, qint64) {
        // Every download, the server's index as a data file, is aborted after a second without
        // progress; the gauge shows a data file's.
        if (step_ != Step::Merge_Get && step_ != Step::Current_Get)
            return;
        // Starting a running QTimer gives it its full second again, so only a pause in the
        // transfer lets it fire.
        Timer_FTP_Error->start();
        if (FTP_Download_Active)
            Gauge_FTP_Download->setValue(static_cast<int>(std::min<qint64>(done, Gauge_FTP_Download->maximum())));
    });
    walk_ = FTP_Dir_Walk(FTP_News_Mode, Program_Name, QString::fromLatin1(Program_Version_Text), FTP_Language_Code);
    // Set before the request goes out, because On_Result knows only from step_ what an answer
    // belongs to. Every request keeps this order.
    step_ = Step::Walk;
    session_->Login();
}

// No address yet, while the usage log's first contact that looks it up runs or is due: the check
// goes on when that contact has ended (the address found or not), instead of going without it for
// the whole run because it came a moment too early.
bool TForm_FTP::Address_Wait(Purpose purpose)
{
    Usage_Log &log = Usage_Log::Instance();
    const bool lookup_coming = FTP_Services.Client_IP.isEmpty() && Settings.Internet_On &&
                               (log.Log_FTP_Exists() || (log.Timer() && log.Timer()->isActive()));
    if (!lookup_coming)
        return false;
    // A second check takes the place of a waiting one; with both connected, the signal would start
    // two connections.
    QObject::disconnect(address_wait_);
    address_wait_ = connect(&log, &Usage_Log::Upload_Done, this, [this, purpose] {
        // The usage log may give the same signal again later, so the wait ends with the first one.
        QObject::disconnect(address_wait_);
        if (FTP_Services.FTP_Services_Enabled)
            FTP_Connect(purpose);
        else
            Connect_Quiet_Failure();
    });
    return true;
}

// No message is shown and no failure counted. Files fetched earlier may still wait in the local
// index, so it is asked for an offer all the same.
void TForm_FTP::Connect_Quiet_Failure()
{
    Drop_Session();
    FTP_Offer_Next();
}

// The session answered a step of the way to the mode's folder: the walk says what comes next.
void TForm_FTP::Walk_On(const Ftp_Session::Result &r)
{
    const FTP_Walk_Step next = walk_.Next(r.Ok, r.Data);
    // Taken back from the walk after each answer, so that the next session's walk starts from the
    // language this one has settled on.
    FTP_Language_Code = walk_.Language();
    switch (next.What) {
    case FTP_Walk_Step::Kind::Change_Dir:
    case FTP_Walk_Step::Kind::List:
        step_ = Step::Walk;
        if (!(next.What == FTP_Walk_Step::Kind::List ? session_->List() : session_->Change_Dir(next.Folder)))
            Connect_Quiet_Failure();
        return;
    case FTP_Walk_Step::Kind::Arrived:
        Connected();
        return;
    case FTP_Walk_Step::Kind::Login_Failed:
        // An error during connect closes the services until an address is found again.
        FTP_Services.FTP_Services_Enabled = false;
        FTP_Failure(FTP_Popup_Shown);
        return;
    case FTP_Walk_Step::Kind::Failed:
        Connect_Quiet_Failure();
        return;
    }
}

void TForm_FTP::Connected()
{
    // The folder was reached, so a failure from here on is a first one again and gets its retry.
    FTP_Failure_Count = 0;
    if (purpose_ == Purpose::Check) {
        FTP_Index_Merge_Start();
        return;
    }
    // The next download: an old local file of that name goes, then the server's size decides.
    const QString file = FTP_Local_Dir + QLatin1Char('/') + QString::fromUtf8(current_entry_.Name);
    if (QFileInfo(file).isFile())
        File_Remove_Regular(file);
    step_ = Step::Next_Size;
    if (!session_->Size(QString::fromUtf8(current_entry_.Name)))
        FTP_Failure(true);
}

QString TForm_FTP::Index_Path() const
{
    return FTP_Local_Dir + QLatin1Char('/') + Mode.Index_File;
}

// A missing file counts as an empty index and gives true; false means that a file is there but
// could not be loaded. The index is emptied first so that nothing from an earlier use stays in it.
bool TForm_FTP::Index_Load(Ini_File &index) const
{
    index = Ini_File();
    return !QFileInfo::exists(Index_Path()) || index.Load(Index_Path());
}

bool TForm_FTP::Index_Save(const Ini_File &index) const
{
    return index.Save(Index_Path());
}

void TForm_FTP::FTP_Index_Merge_Start()
{
    QDir().mkpath(FTP_Local_Dir);
    // A copy left by an interrupted check goes now, or FTP_Index_Merge_Finish could load it in
    // place of a new one.
    File_Remove_Regular(FTP_Local_Dir + QLatin1Char('/') + Mode.Copy_File);
    step_ = Step::Merge_Size;
    if (!session_->Size(Mode.Index_File))
        FTP_Failure(FTP_Popup_Shown);
}

// The merge happens in memory and is saved once at its end, so when either file fails to load the
// local index on disk stays as it was.
void TForm_FTP::FTP_Index_Merge_Finish()
{
    const QString copy_path = FTP_Local_Dir + QLatin1Char('/') + Mode.Copy_File;
    Ini_File local, copy;
    const bool ok = Index_Load(local) && copy.Load(copy_path);
    // Removed ahead of the failure exit, so the copy goes in both cases.
    File_Remove_Regular(copy_path);
    if (!ok) {
        FTP_Failure(FTP_Popup_Shown);
        return;
    }
    FTP_Failure_Count = 0;
    FTP_Index_Merge(local, copy, Mode, FTP_Local_Dir, Program_Dir);
    if (!Index_Save(local)) {
        FTP_Failure(FTP_Popup_Shown);
        return;
    }
    FTP_Download_Next();
}

// One turn of the download loop: pick an entry, connect, ask its size, slide the panel in,
// transfer, and come back. The choice rests on the index file, so a turn has to leave its mark
// there, a flag or an erased section, before it returns here.
void TForm_FTP::FTP_Download_Next()
{
    Button_FTP_Yes->hide();
    Ini_File local;
    Index_Load(local);
    current_ = FTP_Download_Next_Entry(local, Mode);
    if (!current_) {
        FTP_Offer_Next();
        return;
    }
    current_entry_ = FTP_Entry_Read(local, Mode, current_);
    FTP_Connect(Purpose::Download);
}

// Runs when the type 4 panel has finished its slide. The session from the size request must still
// be there and idle, with step_ at None; if it was dropped during the slide, this counts as a
// failure.
void TForm_FTP::FTP_Download_Current()
{
    if (!session_ || step_ != Step::None) {
        FTP_Failure(true);
        return;
    }
    FTP_Download_Active = true;
    step_ = Step::Current_Size;
    if (!session_->Size(QString::fromUtf8(current_entry_.Name)))
        FTP_Failure(true);
}

void TForm_FTP::On_Result(const Ftp_Session::Result &r)
{
    // Taken and cleared before the answer is handled: the handlers set step_ for the next request,
    // and clearing it afterwards would lose that.
    const Step step = step_;
    step_ = Step::None;
    switch (step) {
    case Step::Walk:
        Walk_On(r);
        return;
    case Step::Merge_Size:
        if (!r.Ok)
            return FTP_Failure(FTP_Popup_Shown);
        if (r.Size > 0) {
            step_ = Step::Merge_Get;
            Timer_FTP_Error->start();
            if (!session_->Get(Mode.Index_File, FTP_Local_Dir + QLatin1Char('/') + Mode.Copy_File))
                FTP_Failure(FTP_Popup_Shown);
            return;
        }
        // An empty or absent index on the server is no failure. The entries already in the local
        // index still get their downloads.
        Drop_Session();
        FTP_Download_Next();
        return;
    case Step::Merge_Get:
        Timer_FTP_Error->stop();
        if (!r.Ok)
            return FTP_Failure(FTP_Popup_Shown);
        Drop_Session();
        FTP_Index_Merge_Finish();
        return;
    case Step::Next_Size:
        if (!r.Ok)
            return FTP_Failure(true);
        if (r.Size < 0) {
            // Gone from the server: the entry goes from the local index.
            Ini_File local;
            Index_Load(local);
            local.Erase_Section(FTP_Entry_Section(Mode, current_));
            Index_Save(local);
            Drop_Session();
            FTP_Download_Next();
            return;
        }
        // The session stays logged in while the panel slides, and FTP_Download_Current goes on
        // with it. A size of 0 gets this far and is sorted out at Current_Size.
        FTP_Popup_Show(4, QString::fromUtf8(current_entry_.Name), true);
        return;
    case Step::Current_Size: {
        if (!r.Ok)
            return FTP_Failure(true);
        // Here the entry stays in the index with Check off, while a file found gone at Next_Size
        // loses its section. FTP_Close is called because FTP_Download_Active is already set and
        // must be taken back.
        if (r.Size < 1) {
            FTP_Close();
            Ini_File local;
            Index_Load(local);
            local.Set_Flag(FTP_Entry_Section(Mode, current_), "Check", false);
            Index_Save(local);
            FTP_Download_Next();
            return;
        }
        // A QProgressBar with the range 0 to 0 turns into a busy display, hence at least 1 for an
        // entry without a size.
        Gauge_FTP_Download->setMaximum(std::max(1, current_entry_.Size));
        Gauge_FTP_Download->setValue(0);
        Gauge_FTP_Download->show();
        Timer_FTP_Error->start();
        step_ = Step::Current_Get;
        if (!session_->Get(QString::fromUtf8(current_entry_.Name),
                           FTP_Local_Dir + QLatin1Char('/') + QString::fromUtf8(current_entry_.Name)))
            FTP_Failure(true);
        return;
    }
    case Step::Current_Get:
        FTP_Download_Finished(r);
        return;
    case Step::None:
        return;
    }
}

void TForm_FTP::FTP_Download_Finished(const Ftp_Session::Result &r)
{
    Timer_FTP_Error->stop();
    FTP_Download_Active = false;
    Gauge_FTP_Download->setValue(0);
    Gauge_FTP_Download->hide();
    // A broken transfer leaves the index untouched, so the entry is not marked as downloaded and a
    // later check can take it up again.
    if (!r.Ok) {
        FTP_Failure(true);
        return;
    }
    Drop_Session();
    const QString file = FTP_Local_Dir + QLatin1Char('/') + QString::fromUtf8(current_entry_.Name);
    Ini_File local;
    Index_Load(local);
    const QByteArray section = FTP_Entry_Section(Mode, current_);
    // Set for a file that fails its verification too; Check going off tells the two cases apart.
    local.Set_Flag(section, "Download", true);
    if (!FTP_Download_Verify(file, current_entry_)) {
        local.Set_Flag(section, "Check", false);
        File_Remove_Regular(file);
    }
    Index_Save(local);
    FTP_Download_Next();
}

// Offers the entry that FTP_Offer_Entry picks from the local index. With none left, updates pass
// on to the newsletters through FTP_Later, and newsletters end the round.
void TForm_FTP::FTP_Offer_Next()
{
    // Cleared first, because FTP_Offer_Open and FTP_News_Show_Newest read a 0 after this call as
    // nothing left to offer.
    FTP_Offer_Number = 0;
    Ini_File local;
    Index_Load(local);
    const int n = FTP_Offer_Entry(local, Mode, FTP_Local_Dir);
    if (n) {
        FTP_Offer_Number = n;
        QString text = LNG_Text_Or_Key(Mode.Offer_Key);
        if (FTP_News_Mode)
            text += QStringLiteral("\n\r") + QString::fromUtf8(FTP_Entry_Read(local, Mode, n).Name);
        Button_FTP_Yes->show();
        Button_FTP_No->show();
        FTP_Popup_Show(5, text, true);
        return;
    }
    if (!FTP_News_Mode)
        FTP_Later();
    else if (FTP_Popup_Shown)
        Form_Close();
}

// Serves the No button and an update check that found nothing. Coming from updates it goes on to
// the newsletters, if wanted, after the same hidden wait of 5.1 seconds. The index is not changed,
// so a refused offer can come again.
void TForm_FTP::FTP_Later()
{
    FTP_Popup_Shown = false;
    if (!FTP_News_Mode && Settings.Receive_News) {
        FTP_Mode_Set(true);
        FTP_Popup_Type = 1;
        FTP_Close_Timer_Start();
        Timer_FTP_Show->stop();
        kept_place_ = QRect();
        hide();
        return;
    }
    Form_Close();
}

namespace {

// Opens a fetched document: newsletters open only as PDF; anything else shows its folder.
void Open_Document(const QString &path)
{
    const QFileInfo info(path);
    // The ending of the name decides, case ignored; the content is not looked at.
    if (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        Desktop_Open_Url(QUrl::fromLocalFile(info.absoluteFilePath()));
    else
        Desktop_Open_Url(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace

void TForm_FTP::FTP_Offer_Open()
{
    if (!FTP_News_Mode) {
        // The updater of the program folder does the update; nothing fetched is ever run here.
        // The program ends only for an updater that runs: without one the fetched files are shown
        // and the session goes on.
        const QString updater = Program_Dir + QLatin1String("/UpDate.exe");
        const bool started = QFileInfo(updater).isFile() && Child_Start_Detached(updater, {Program_Name}, Program_Dir);
        if (!started)
            Desktop_Open_Url(QUrl::fromLocalFile(FTP_Local_Dir));
        Form_Close();
        if (started && Form_Orvix)
            Form_Orvix->close();
        return;
    }
    if (!FTP_Offer_Number) {
        Form_Close();
        return;
    }
    Ini_File local;
    Index_Load(local);
    // Marked and saved before FTP_Offer_Next loads the index from disk again; otherwise the
    // newsletter just opened could be offered once more.
    local.Set_Flag(FTP_Entry_Section(Mode, FTP_Offer_Number), "Show", true);
    Index_Save(local);
    Open_Document(FTP_Local_Dir + QLatin1Char('/') +
                  QString::fromUtf8(FTP_Entry_Read(local, Mode, FTP_Offer_Number).Name));
    FTP_Offer_Next();
    if (!FTP_Offer_Number)
        Form_Close();
}

// Opens the newest newsletter not yet shown, whatever mode the pop-up is in. It therefore uses the
// newsletter values and its own index path, not Mode and FTP_Local_Dir, which may stand for
// updates.
bool TForm_FTP::FTP_News_Show_Newest()
{
    const FTP_Mode_Values news = FTP_Mode_Of(true);
    const QString folder = Program_Dir + QLatin1String("/Newsletter");
    const QString path = folder + QLatin1String("/Newsletter.ini");
    Ini_File index;
    if (!QFileInfo::exists(path) || !index.Load(path))
        return false;
    bool opened = false;
    const int n = FTP_Newest_Unshown(index, news);
    const QByteArray name = n ? FTP_Entry_Read(index, news, n).Name : QByteArray();
    // The name comes out of an index file, so it is tested before it is joined to the folder. The
    // flag is set only when the file is there, so a missing file does not use up its entry.
    if (n && FTP_Name_Safe(name) && QFileInfo(folder + QLatin1Char('/') + QString::fromUtf8(name)).isFile()) {
        index.Set_Flag(FTP_Entry_Section(news, n), "Show", true);
        index.Save(path);
        Open_Document(folder + QLatin1Char('/') + QString::fromUtf8(name));
        opened = true;
    }
    // In newsletter mode the pop-up may be offering the very file just opened, so the offer is
    // worked out again. In update mode it is left as it is.
    if (FTP_News_Mode) {
        if (opened) {
            FTP_Offer_Next();
            if (!FTP_Offer_Number)
                Form_Close();
        } else if (FTP_Popup_Shown) {
            Form_Close();
        }
    }
    return opened;
}

// The first failure in a row gives type 6, which checks again after about 30 seconds; the next
// gives type 7, whose message closes after 3.1 seconds. With `show` false the same steps run
// without sliding the panel in.
void TForm_FTP::FTP_Failure(bool show)
{
    FTP_Close();
    const quint8 count = FTP_Failure_Count;
    FTP_Failure_Count = static_cast<quint8>(count + 1);
    // The count is a byte and wraps: at 255 the value stored is 0, and this failure is treated as
    // a first one as well.
    if (count == 0 || count == 255)
        FTP_Popup_Show(6, LNG_Text_Or_Key(QStringLiteral("FTP_Error")), show);
    else
        FTP_Popup_Show(7, LNG_Text_Or_Key(QStringLiteral("FTP_Faild")), show);
}
