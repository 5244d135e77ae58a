/*
 * Shows the support chat and sends what the installer types. The poll and the send path change the
 * shared Messenger state and emit Changed; Chat_Refresh answers by rebuilding the list, the state
 * line and the blinking from that state. The Chat_Open signal shows the window, which sets the
 * open flags, loads the history and refreshes. Hiding it clears the flags, so that the poll may
 * ask for it again. Typed text goes from the event filter through Send_Typed to Messenger_Send.
 */
#include "service/messenger_window.h"

#include "core/lng.h"
#include "core/msg.h"
#include "core_ui/user_font.h"
#include "link/service_functions_data.h"
#include "mainwindow/small_dialogs.h"
#include "service/messenger.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TForm_FTP_Messenger *Form_FTP_Messenger = nullptr;

namespace {

const QColor Date_Colour(179, 179, 255);
const QColor Client_Colour(174, 255, 194);
const QColor Consultant_Colour(255, 200, 200);

void Add_Row(QListWidget *list, const QString &text, const QColor &colour, Qt::Alignment align = Qt::AlignLeft)
{
    auto *item = new QListWidgetItem(text, list);
    item->setBackground(colour);
    item->setForeground(Qt::black);
    item->setTextAlignment(align | Qt::AlignVCenter);
    // The same height for every row is what setUniformItemSizes relies on: the list may measure
    // one row and use its size for the rest.
    item->setSizeHint(QSize(0, 16));
}

} // namespace

TForm_FTP_Messenger::TForm_FTP_Messenger(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_FTP_Messenger"), QString(), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(360, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Memo_FTP_Messenger = new QListWidget(this);
    Memo_FTP_Messenger->setObjectName(QStringLiteral("Memo_FTP_Messenger"));
    Memo_FTP_Messenger->setSpacing(0);
    Memo_FTP_Messenger->setUniformItemSizes(true);
    Label_FTP_Messenger = new QLabel(this);
    Label_FTP_Messenger->setObjectName(QStringLiteral("Label_FTP_Messenger"));
    Label_FTP_Messenger->setAutoFillBackground(true);
    Edit_FTP_Messenger = new QPlainTextEdit(this);
    Edit_FTP_Messenger->setObjectName(QStringLiteral("Edit_FTP_Messenger"));
    Edit_FTP_Messenger->setFixedHeight(60);
    Edit_FTP_Messenger->installEventFilter(this);
    Button_FTP_Messenger_Clr = new QPushButton(this);
    Button_FTP_Messenger_Clr->setObjectName(QStringLiteral("Button_FTP_Messenger_Clr"));
    layout->addWidget(Memo_FTP_Messenger, 1);
    layout->addWidget(Label_FTP_Messenger);
    layout->addWidget(Edit_FTP_Messenger);
    layout->addWidget(Button_FTP_Messenger_Clr);
    Timer_NotReceived = new QTimer(this);
    Timer_NotReceived->setObjectName(QStringLiteral("Timer_NotReceived"));
    Timer_NotReceived->setInterval(300);
    connect(Timer_NotReceived, &QTimer::timeout, this, &TForm_FTP_Messenger::Blink_Tick);
    connect(Button_FTP_Messenger_Clr, &QPushButton::clicked, this,
            [] { MSG_Show(MSG_Kinds::Chat_History_Clear, QStringLiteral("Error_Sure"), clBlack); });
    setWindowTitle(LNG_Menu_Text(QStringLiteral("Menu_Messenger")));
    Button_FTP_Messenger_Clr->setText(LNG_Text_Or_Key(QStringLiteral("Button_FTP_Messenger_Clr")));
    connect(&Messenger_Notifier(), &Messenger_Events::Changed, this, &TForm_FTP_Messenger::Chat_Refresh);
    connect(&Messenger_Notifier(), &Messenger_Events::Chat_Open, this, [this] { show(); });
}

TForm_FTP_Messenger::~TForm_FTP_Messenger() = default;

void TForm_FTP_Messenger::Chat_Refresh()
{
    QListWidget *list = Memo_FTP_Messenger;
    list->clear();
    // 26 pixels are held back from the viewport, with a floor of 40 for a very narrow list: 340
    // gives 314, while 50 gives 40 rather than 24.
    const int width = std::max(40, list->viewport()->width() - 26);
    const QFontMetrics metrics(list->font());
    const auto text_width = [&](const QString &s) { return metrics.horizontalAdvance(s); };
    QString last_date;
    for (const Messenger_Message &m : Messenger.Chat) {
        if (m.Date != last_date) {
            QString separator = QStringLiteral("- ") + m.Date + QStringLiteral(" -");
            // One dash goes on each end per turn until the width is reached, so the row may
            // overshoot by a little less than two dashes. With a width of 100, a text of 70 and
            // dashes of 4, it grows through 78, 86 and 94 to 102.
            while (text_width(separator) < width)
                separator = QLatin1Char('-') + separator + QLatin1Char('-');
            Add_Row(list, separator, Date_Colour, Qt::AlignHCenter);
            last_date = m.Date;
        }
        const QColor colour = m.Client ? Client_Colour : Consultant_Colour;
        // Cuts the seconds from a message of this session, "14:05:33" to "14:05"; a time loaded
        // from the history is already that short.
        Add_Row(list, m.Time.left(5), colour, Qt::AlignRight);
        for (const QString &row : Messenger_Wrap(m.Text, width, text_width))
            Add_Row(list, row, colour);
        Add_Row(list, QString(), palette().color(QPalette::Button));
    }
    if (list->count())
        list->setCurrentRow(list->count() - 1);
    // An empty key leaves the label alone, which keeps the text that Label_Set put there.
    if (!Messenger.State_Key.isEmpty())
        Label_Show(LNG_Text_Or_Key(Messenger.State_Key));
    // A refresh during the blinking must not restart it, or frequent changes would hold the label
    // in its normal phase.
    if (Messenger.Message_Pending && !Timer_NotReceived->isActive())
        Blink_Start();
    if (!Messenger.Message_Pending)
        Blink_Stop();
}

void TForm_FTP_Messenger::Label_Set(const QString &text)
{
    // An older state (a message that came in long ago) no longer speaks over it when the window
    // opens.
    Messenger.State_Key.clear();
    Label_Show(text);
}

void TForm_FTP_Messenger::Label_Show(const QString &text)
{
    Label_FTP_Messenger->setText(text);
}

void TForm_FTP_Messenger::Blink_Phase(bool red)
{
    QPalette p = Label_FTP_Messenger->palette();
    p.setColor(QPalette::Window, red ? QColor(Qt::red) : palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, red ? QColor(Qt::white) : QColor(Qt::black));
    Label_FTP_Messenger->setPalette(p);
}

void TForm_FTP_Messenger::Blink_Start()
{
    Blink_Phase(false);
    // The interval has to match the normal colours just painted: from 300 the first tick turns
    // red, while a leftover 301 would make it paint normal again.
    Timer_NotReceived->setInterval(300);
    Timer_NotReceived->start();
}

void TForm_FTP_Messenger::Blink_Stop()
{
    Timer_NotReceived->stop();
    Blink_Phase(false);
}

// The interval records the phase: 300 ms normal, then 301 ms red.
void TForm_FTP_Messenger::Blink_Tick()
{
    Timer_NotReceived->stop();
    const bool to_red = Timer_NotReceived->interval() == 300;
    Blink_Phase(to_red);
    Timer_NotReceived->setInterval(to_red ? 301 : 300);
    Timer_NotReceived->start();
}

void TForm_FTP_Messenger::Send_Typed()
{
    const QString text = Edit_FTP_Messenger->toPlainText();
    if (text.trimmed().isEmpty())
        return;
    if (!Messenger_Send(text)) {
        // Not handed over: the text stays for another try, and the state line says so.
        Messenger.State_Key = QStringLiteral("Error_Data_Transmitt");
        // A failed Messenger_Send emits no Changed, so the new key is shown from here.
        Chat_Refresh();
        return;
    }
    Edit_FTP_Messenger->clear();
    Chat_Refresh();
}

bool TForm_FTP_Messenger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_FTP_Messenger && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Modifiers are not looked at, so Shift+Enter sends too. Line breaks that come in by
        // pasting are turned into spaces by Messenger_Send.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Send_Typed();
            return true; // Enter sends and is swallowed
        }
    }
    return TForm_Base::eventFilter(watched, event);
}

void TForm_FTP_Messenger::showEvent(QShowEvent *event)
{
    // Centred on the main window every time it opens, before it is on the screen, so that a window
    // manager takes the place as given and none of the window opens in the screen's corner.
    Centre_On_Main_Window(this);
    TForm_Base::showEvent(event);
    Messenger.Chat_Open = true;
    Service_Functions_Data.Messenger_Chat_Open = true;
    // Opening the window ends the blinking at the refresh below. If the ".nok" flag still stands
    // and the consultant is online, the next delivery check marks the message pending again.
    Messenger.Message_Pending = false;
    Messenger_History_Load();
    // Needed although loading emits Changed: Messenger_History_Load returns without it when there
    // is no history file or the folder is not the program's own.
    Chat_Refresh();
    Edit_FTP_Messenger->setFocus();
}

void TForm_FTP_Messenger::hideEvent(QHideEvent *event)
{
    TForm_Base::hideEvent(event);
    Messenger.Chat_Open = false;
    Service_Functions_Data.Messenger_Chat_Open = false;
}
