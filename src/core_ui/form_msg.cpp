#include "core_ui/form_msg.h"

#include "core_ui/message_spinner_interface.h"
#include "core_ui/port_window_frame_interface.h"
#include "core/message_window_interface.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core_ui/user_font.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TForm_MSG *Form_MSG = nullptr;

namespace {

TForm_MSG *Current_Window = nullptr; // the newest message window

class Message_Window_Standin : public Message_Window_Interface
{
public:
    void Window_Show() override
    {
        if (Current_Window)
            Current_Window->Message_Show();
    }
    void Window_Hide() override
    {
        if (Current_Window)
            Current_Window->Message_Hide();
    }
    void Window_Countdown(const QString &countdown_text) override
    {
        if (Current_Window)
            Current_Window->Countdown_Tick(countdown_text);
    }
    void Window_Button_Pressed() override
    {
        if (Current_Window)
            Current_Window->Image_MSG->setEnabled(false);
    }
};

constexpr int Client_Width = 405;
constexpr int Text_Height = 157;
constexpr int Button_Panel_Height = 49;
constexpr TColor Countdown_Colour = 0xFFF75B;   // light blue
constexpr TColor Spoke_Colour = 0xFFF65B;

QWidget *Panel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// Lines of a message are joined by LF CR; a label breaks at LF alone.
QString Display_Text(QString text)
{
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\r'));
    return text;
}

// Room kept between the text and the edges of its panel.
constexpr int Text_Margin = 6;
// Room kept between the window and the edges of the work area (its frame and title bar).
constexpr int Frame_Room_Width = 40;
constexpr int Frame_Room_Height = 80;
constexpr int Smallest_Point_Size = 6;

// The text's size as the label lays it out, word-wrapped at `width`: wider than `width` when a word
// is.
QSize Text_Size(const QFont &font, const QString &text, int width)
{
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignCenter | Qt::TextWordWrap, text)
        .size();
}

// The text with a break allowed after each character of a word wider than `width` (a long path):
// a label breaks lines between words only.
QString Breakable(const QFont &font, const QString &text, int width)
{
    const QFontMetrics metrics(font);
    QString out;
    QString word;
    auto word_end = [&] {
        if (metrics.horizontalAdvance(word) > width) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                out += word[i];
                // Never between the halves of a character outside the basic plane.
                if (i + 1 < word.size() && !(word[i].isHighSurrogate() && word[i + 1].isLowSurrogate()))
                    out += QChar(0x200B); // zero width space: a break, nothing shown
            }
        } else {
            out += word;
        }
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace()) {
            word_end();
            out += c;
        } else {
            word += c;
        }
    }
    word_end();
    return out;
}

// The work area the window stands in: the main window's screen, else the primary screen.
QRect Work_Area(const QWidget *main)
{
    const QScreen *screen = main && main->isVisible() ? main->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TForm_MSG::TForm_MSG(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form_MSG"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Panel_MSG = Panel(this, "Panel_MSG");
    Panel_MSG_Txt = Panel(Panel_MSG, "Panel_MSG_Txt");
    Panel_MSG_Btn = Panel(Panel_MSG, "Panel_MSG_Btn");
    Image_MSG = new QLabel(Panel_MSG_Btn);
    Image_MSG->setObjectName(QStringLiteral("Image_MSG"));
    Image_MSG->setScaledContents(true);
    Image_MSG->hide();
    CheckBox_MSG_Not_Show = new QCheckBox(Panel_MSG_Btn);
    CheckBox_MSG_Not_Show->setObjectName(QStringLiteral("CheckBox_MSG_Not_Show"));
    CheckBox_MSG_Not_Show->hide();
    Label_MSG_Not_Show = new QLabel(Panel_MSG_Btn);
    Label_MSG_Not_Show->setObjectName(QStringLiteral("Label_MSG_Not_Show"));
    Label_MSG_Not_Show->hide();
    Panel_MSG->setGeometry(0, 0, Client_Width, Text_Height + Button_Panel_Height);
    Panel_MSG_Txt->setGeometry(0, 0, Client_Width, Text_Height);
    Panel_MSG_Btn->setGeometry(0, Text_Height, Client_Width, Button_Panel_Height);
    setFixedSize(Client_Width, 205);
    Current_Window = this;
}

TForm_MSG::~TForm_MSG()
{
    if (Current_Window == this)
        Current_Window = nullptr;
    if (Form_MSG == this)
        Form_MSG = nullptr;
}

bool TForm_MSG::Skinned() const
{
    return Settings.Skin_On;
}

void TForm_MSG::Message_Show()
{
    MSG_Kind_Form form;
    if (!MSG_Kind_Form_Of(MSG_Kind, form))
        return;
    setWindowTitle(MSG_Texts.Caption);
    Label_MSG_Not_Show->setText(MSG_Texts.Not_Show);
    CheckBox_MSG_Not_Show->hide();
    Label_MSG_Not_Show->hide();

    Lay_Out(form, Client_Width);
    if (form.Layout != MSG_Layout::Strip)
        Text_Fit(form);

    setFixedSize(Panel_MSG->size());
    Place_Window();
    show();
    raise();
    // The first button has the keyboard, in every message: the buttons are made afresh for each, and
    // the one that had it before has gone with its message.
    for (QPushButton *button : Buttons)
        if (button) {
            button->setFocus(Qt::OtherFocusReason);
            break;
        }
}

void TForm_MSG::Lay_Out(const MSG_Kind_Form &form, int width)
{
    Free_Message_Controls();
    // Normal layout first.
    Panel_MSG_Btn->show();
    Panel_MSG->setGeometry(0, 0, width, Text_Height + Button_Panel_Height);
    Panel_MSG_Txt->setGeometry(0, 0, width, Text_Height);
    Panel_MSG_Btn->setGeometry(0, Text_Height, width, Button_Panel_Height);

    Buttons_Build(form.B1, form.B2, form.B3, form.Percent, form.Auto_Ms);

    if (form.Layout == MSG_Layout::Large) {
        Panel_MSG_Btn->hide();
        Panel_MSG_Btn->move(Panel_MSG_Btn->x(), 0);
        Panel_MSG->resize(Panel_MSG->width(), Panel_MSG_Txt->height());
    } else if (form.Layout == MSG_Layout::Strip) {
        Panel_MSG_Btn->hide();
        const QRect port = Port_Window_Frame().Port_Window_Geometry();
        const int strip = port.isValid() ? port.width() : width;
        Panel_MSG->setGeometry(0, 0, strip, Panel_MSG_Btn->height());
        Panel_MSG_Txt->setGeometry(0, 0, strip, Panel_MSG->height());
    }
    if (Label_MSG_Text)
        Label_MSG_Text->setGeometry(0, 0, Panel_MSG_Txt->width(), Panel_MSG_Txt->height());
}

void TForm_MSG::Text_Fit(const MSG_Kind_Form &form)
{
    if (!Label_MSG_Text)
        return;
    const QString text = Label_MSG_Text->text();
    QFont font = Label_MSG_Text->font();
    const QRect area = Work_Area(Main_Window);
    const int below = Panel_MSG->height() - Panel_MSG_Txt->height(); // the button row, when shown
    const int widest = std::max(Panel_MSG_Txt->width(), area.isValid() ? area.width() - Frame_Room_Width : 0);
    const int highest = std::max(Panel_MSG_Txt->height(), area.isValid() ? area.height() - Frame_Room_Height - below : 0);
    int width = Panel_MSG_Txt->width();
    QString shown = text;
    QSize need;
    // Wider for a word that does not fit a line, up to the work area; a word wider still breaks
    // anywhere; higher for the lines, up to the work area; a smaller font when even that is not room.
    for (;;) {
        need = Text_Size(font, shown, width - 2 * Text_Margin);
        if (need.width() > width - 2 * Text_Margin) {
            if (width < widest) {
                width = std::min(widest, need.width() + 2 * Text_Margin);
                continue;
            }
            if (shown == text) {
                shown = Breakable(font, text, width - 2 * Text_Margin);
                continue;
            }
        }
        if (need.height() + 2 * Text_Margin <= highest || font.pointSize() <= Smallest_Point_Size)
            break;
        if (width < widest) {
            width = widest;
            continue;
        }
        font.setPointSize(font.pointSize() - 1);
        shown = text;
    }
    if (width != Panel_MSG_Txt->width())
        Lay_Out(form, width); // the buttons centred in the wider row
    Label_MSG_Text->setFont(font);
    Label_MSG_Text->setText(shown);
    // Never beyond the work area: a text that even the smallest font does not fit is cut there.
    const int height = std::max(Panel_MSG_Txt->height(), std::min(highest, need.height() + 2 * Text_Margin));
    if (height == Panel_MSG_Txt->height())
        return;
    const int grown = height - Panel_MSG_Txt->height();
    Panel_MSG_Txt->resize(Panel_MSG_Txt->width(), height);
    Panel_MSG->resize(Panel_MSG->width(), Panel_MSG->height() + grown);
    if (form.Layout != MSG_Layout::Large)
        Panel_MSG_Btn->move(Panel_MSG_Btn->x(), Panel_MSG_Txt->y() + height);
    Label_MSG_Text->setGeometry(0, 0, Panel_MSG_Txt->width(), height);
}

void TForm_MSG::Buttons_Build(int b1, int b2, int b3, int percent, int auto_ms)
{
    const int types[3] = {b1, b2, b3};
    Panel_MSG_Btn->setGeometry(Panel_MSG_Txt->x(), Panel_MSG_Btn->y(), Panel_MSG_Txt->width(), Panel_MSG_Btn->height());
    const int panel_width = Panel_MSG_Btn->width();
    const int n = (b1 != 0) + (b2 != 0) + (b3 != 0);
    // The text panel takes the rest of the root panel whenever the button panel's height changes.
    auto button_panel_height = [this](int h) {
        Panel_MSG_Btn->resize(Panel_MSG_Btn->width(), h);
        Panel_MSG_Txt->resize(Panel_MSG_Txt->width(), Panel_MSG->height() - h);
    };
    int w = 0, first_left = 0;
    if (n > 0) {
        if (auto_ms != 0) {
            button_panel_height(61);
            const int side = Panel_MSG_Btn->height() - 4;
            Image_MSG->setGeometry(2, 2, side, side);
            Image_MSG->show();
            Label_MSG_Countdown = new QLabel(Panel_MSG_Btn);
            Label_MSG_Countdown->setObjectName(QStringLiteral("Label_MSG_Countdown"));
            Label_MSG_Countdown->setAlignment(Qt::AlignCenter);
            Label_MSG_Countdown->setAttribute(Qt::WA_TranslucentBackground);
            Label_MSG_Countdown->setText(MSG_Texts.Countdown_Prefix);
            const int picture = Image_MSG->width();
            w = percent * (panel_width - n * 5 - picture - 5) / 100;
            const int row = n * (w + 5) - 5;
            first_left = picture + (panel_width - row - picture) / 2;
            Label_MSG_Countdown->setGeometry(picture + 4, 40, panel_width - picture - 8, 16);
            Label_MSG_Countdown->show();
        } else {
            Image_MSG->hide();
            button_panel_height(40);
            w = percent * (panel_width - n * 5 - 5) / 100;
            const int row = n * (w + 5) - 5;
            first_left = (panel_width - row) / 2;
        }
        for (int i = 0; i < 3; ++i)
            if (types[i] != 0)
                Button_Create(i + 1, types[i], i * (w + 5) + first_left, w);
    } else if (auto_ms != 0) {
        button_panel_height(54);
        Image_MSG->setGeometry(2, 2, 50, 50);
        Label_MSG_Countdown = new QLabel(Panel_MSG_Btn);
        Label_MSG_Countdown->setObjectName(QStringLiteral("Label_MSG_Countdown"));
        Label_MSG_Countdown->setAlignment(Qt::AlignCenter);
        Label_MSG_Countdown->setGeometry(56, 0, panel_width - 60, 50);
        Label_MSG_Countdown->show();
    }

    if (MSG_Kind != MSG_Kinds::None) {
        Label_MSG_Text = new QLabel(Panel_MSG_Txt);
        Label_MSG_Text->setObjectName(QStringLiteral("Label_MSG_Text"));
        Label_MSG_Text->setGeometry(0, 0, Panel_MSG_Txt->width(), Panel_MSG_Txt->height());
        Label_MSG_Text->setAlignment(Qt::AlignCenter);
        Label_MSG_Text->setWordWrap(true);
        Label_MSG_Text->setAttribute(Qt::WA_TranslucentBackground);
        Apply_User_Font(Label_MSG_Text, UF_Face_Style);
        MSG_Kind_Form form;
        MSG_Kind_Form_Of(MSG_Kind, form);
        QFont font = Label_MSG_Text->font();
        font.setPointSize(form.Font_Size);
        Label_MSG_Text->setFont(font);
        Label_MSG_Text->setText(Display_Text(MSG_Text_Fill()));
        QPalette palette = Label_MSG_Text->palette();
        palette.setColor(QPalette::WindowText, TColor_To_QColor(MSG_Colour));
        Label_MSG_Text->setPalette(palette);
        Label_MSG_Text->show();
        if (Label_MSG_Countdown && !Skinned()) {
            QPalette p = Label_MSG_Countdown->palette();
            p.setColor(QPalette::WindowText, TColor_To_QColor(Countdown_Colour));
            Label_MSG_Countdown->setPalette(p);
        }
    }
    if (auto_ms != 0) {
        Image_MSG->setEnabled(true);
        Image_MSG->show();
        Spinner_Index = 0;
        Image_MSG->setPixmap(QPixmap());
    } else {
        Image_MSG->hide();
    }
    Panel_MSG_Btn->move(Panel_MSG_Btn->x(), Panel_MSG_Txt->y() + Panel_MSG_Txt->height());
}

void TForm_MSG::Button_Create(int slot, int type, int left, int width)
{
    auto *button = new QPushButton(Panel_MSG_Btn);
    button->setObjectName(QStringLiteral("Button_MSG_%1").arg(slot));
    button->setProperty("Tag", type);
    button->setGeometry(left, 5, width, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // Return and Enter press the button that has the keyboard, as Space does: the window is no
    // dialog, where a button takes them by itself.
    button->setAutoDefault(true);
    Apply_User_Font(button, UF_Face_Style | UF_Colour);
    button->setText(MSG_Button_Caption(type));
    connect(button, &QPushButton::clicked, this, [type] { MSG_Button_Click(type); });
    button->show();
    Buttons[slot - 1] = button;
}

void TForm_MSG::Countdown_Tick(const QString &text)
{
    if (Label_MSG_Countdown)
        Label_MSG_Countdown->setText(text);
    if (Image_MSG->isVisible()) {
        const bool skinned = Skinned();
        const QImage frame = Message_Spinner().Spinner_Draw(Spinner_Index, Image_MSG->width(), Image_MSG->height(),
                                          skinned ? QColor(Qt::white) : QColor(Qt::red),
                                          skinned ? QColor(Qt::black) : TColor_To_QColor(Spoke_Colour));
        Image_MSG->setPixmap(QPixmap::fromImage(frame));
    }
}

void TForm_MSG::Message_Hide()
{
    Free_Message_Controls();
    CheckBox_MSG_Not_Show->hide();
    Label_MSG_Not_Show->hide();
    hide();
}

void TForm_MSG::Free_Message_Controls()
{
    for (QPushButton *&button : Buttons) {
        delete button;
        button = nullptr;
    }
    delete Label_MSG_Text;
    Label_MSG_Text = nullptr;
    delete Label_MSG_Countdown;
    Label_MSG_Countdown = nullptr;
}

void TForm_MSG::Place_Window()
{
    MSG_Kind_Form form;
    MSG_Kind_Form_Of(MSG_Kind, form);
    if (form.Layout == MSG_Layout::Strip) {
        const QRect port = Port_Window_Frame().Port_Window_Geometry();
        if (port.isValid()) {
            move(port.left(), port.bottom() + 1);
            return;
        }
    }
    QRect over;
    if (Main_Window && Main_Window->isVisible())
        over = Main_Window->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (!over.isValid())
        return;
    QPoint place(over.left() + (over.width() - width()) / 2, over.top() + (over.height() - height()) / 2);
    // A window grown for its text stays on the work area, its title bar in reach.
    const QRect area = Work_Area(Main_Window);
    if (area.isValid()) {
        place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - width())));
        place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - height())));
    }
    move(place);
}

void TForm_MSG::closeEvent(QCloseEvent *event)
{
    // The title-bar button: the message closes with its close rules.
    if (MSG_Open)
        MSG_Close();
    Free_Message_Controls();
    event->accept();
}

Message_Window_Interface &Message_Window_Implementation()
{
    static Message_Window_Standin implementation;
    return implementation;
}
