/*
 * Runs the window that asks for, sets, clears and remembers the controller's password, and locks
 * or frees the main window to match. A decoded reply goes through PSW_Reply_Fields into the shared
 * PSW state and the window's fields, FormShow picks a panel from that state, and PSW_Apply_Lock
 * carries PSW_Unlocked over to the main window. The buttons change PSW first and then queue action
 * code 20 or 21, whose scripts are built further down. The link can work without the window, so
 * the free functions test Form_PSW before they use it. The main window's caption is made here too,
 * because it shows the owner's name from this window.
 */
#include "mainwindow/form_psw.h"
#include "link/config_defaults.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/calibration_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "link/config_hooks_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/link_engine.h"
#include "link/password.h"
#include "link/sequencer.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/modal_box.h"
#include "mainwindow/small_dialogs.h"
#include "mainwindow/main_window_state.h"
#include "mainwindow/page_switch.h"
#include "link/calibration_link_interface.h"
#include "mainwindow/calibration_window_interface.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TForm_PSW *Form_PSW = nullptr;

namespace {

// Returns the same pointer with its concrete type kept, so a control can be created, named and
// assigned in one expression.
template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QFrame *New_Panel(QWidget *parent, const char *name)
{
    auto *panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QLabel *New_Label(QWidget *parent, const char *name)
{
    return Named(new QLabel(parent), name);
}

QLineEdit *New_Edit(QWidget *parent, const char *name)
{
    return Named(new QLineEdit(parent), name);
}

QPushButton *New_Button(QWidget *parent, const char *name)
{
    auto *button = Named(new QPushButton(parent), name);
    // An auto-default button in a dialog is pressed by Enter in a field. Here Enter moves between
    // the fields or checks the password, which eventFilter does.
    button->setAutoDefault(false);
    return button;
}

void Label_Colour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    // Without a colour group, setColor changes the role in the active, inactive and disabled
    // groups alike, so the colour stays when the window loses the focus.
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The Options window's controls that mirror CheckPassword, found by name (the window may not
// have them).
template <class W>
W *Options_Control(const char *name)
{
    // Looked up anew on each call and not kept, so no pointer to a closed window can be left over.
    // The result is null without the window, or when it has no child with that name and type W,
    // and callers have to test it.
    QWidget *options = Window_By_Name(QStringLiteral("Form_SET"));
    return options ? options->findChild<W *>(QLatin1String(name)) : nullptr;
}

void Options_Check_Password_Show()
{
    if (auto *box = Options_Control<QCheckBox>("CheckBox_CheckPassword")) {
        // setChecked would emit the box's signals and run whatever listens to them. The box only
        // has to follow the setting here, so its signals are held until the end of this block.
        const QSignalBlocker hold(box);
        box->setChecked(Settings.CheckPassword);
    }
}

// The owner's name as the window shows it; empty without the window.
QString Owner_Name()
{
    return Form_PSW ? Form_PSW->Edit_PSW_Name->text() : QString();
}

// The prompt of a field: its caption, a line break and the free-symbols text.
void Prompt_Set(const QString &caption)
{
    // Kept in PSW so that Counter_Show can put a new number behind the same words while the user
    // types. A caption "Name" gives "Name.", a line break, the free-symbols text and " : ".
    PSW.PSW_Prompt = caption + QStringLiteral(".\n") + LNG_Text_Or_Key("Label_PSW_Prompt") + QStringLiteral(" : ");
}

// The room is worked out from name, phone and comments together, so the number shown in one of
// these fields also depends on the text in the other two.
int Room_Of(const TForm_PSW &f)
{
    return PSW_Room(f.Edit_PSW_Name->text(), f.Edit_PSW_Phone->text(), f.Memo_PSW_Comm->toPlainText());
}

void Counter_Show(const TForm_PSW &f, int value)
{
    f.Label_PSW_Cnt->setText(PSW.PSW_Prompt + QString::number(value));
}

// The owner's fields of the window as bytes for the record.
QString Record_From_Window(bool one_line)
{
    if (!Form_PSW)
        return PSW_Owner_Record_Build(QString(), QString(), QString(), QString(), one_line);
    const TForm_PSW &f = *Form_PSW;
    // The date comes from a label and not from an edit: it is either the decoded date or the one
    // set by the Clear and Setting buttons. one_line is passed through, false for the write to the
    // controller and true for remembering.
    return PSW_Owner_Record_Build(PSW_Bytes(f.Label_PSW_Date_Set->text()), PSW_Bytes(f.Edit_PSW_Name->text()),
                                  PSW_Bytes(f.Edit_PSW_Phone->text()),
                                  PSW_Bytes(f.Memo_PSW_Comm->toPlainText(), true), one_line);
}

// Set while a password reply's fields stand in the window and its summary is still to come.
bool Reply_Filled = false;
// The warning panel shows its "do not show again" box (the password reply) or not (the menu).
bool Not_Show_Visible = false;

} // namespace

// ---- The window ----------------------------------------------------------------------------------

TForm_PSW::TForm_PSW(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PSW"), QStringLiteral("Form_PSW"), QString(), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The caption and the link read the window through Form_PSW: it never outlives the window.
    connect(this, &QObject::destroyed, [self = this] {
        // destroyed comes from the QObject destructor, when the TForm_PSW part is already gone, so
        // the lambda compares the address and touches no member. The comparison keeps a newer
        // window's pointer from being cleared by the end of an older one.
        if (Form_PSW == self)
            Form_PSW = nullptr;
    });
    auto *outer = new QGridLayout(this);
    // The window takes the size its layout asks for and cannot be resized by hand. As the four
    // panels share one grid cell and one is shown at a time, the window shrinks and grows with the
    // visible panel.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(10, 10, 10, 10);

    // Set panel.
    Panel_PSW_Set = New_Panel(this, "Panel_PSW_Set");
    {
        auto *g = new QGridLayout(Panel_PSW_Set);
        g->setContentsMargins(0, 0, 0, 0);
        Label_PSW_pass1 = New_Label(Panel_PSW_Set, "Label_PSW_pass1");
        Edit_PSW_pass1 = New_Edit(Panel_PSW_Set, "Edit_PSW_pass1");
        Label_PSW_pass2 = New_Label(Panel_PSW_Set, "Label_PSW_pass2");
        Edit_PSW_pass2 = New_Edit(Panel_PSW_Set, "Edit_PSW_pass2");
        for (QLineEdit *e : {Edit_PSW_pass1, Edit_PSW_pass2}) {
            e->setEchoMode(QLineEdit::Password);
            e->setMaxLength(PSW_Password_Max);
        }
        Label_PSW_Date = New_Label(Panel_PSW_Set, "Label_PSW_Date");
        Label_PSW_Date_Set = New_Label(Panel_PSW_Set, "Label_PSW_Date_Set");
        Label_PSW_Name = New_Label(Panel_PSW_Set, "Label_PSW_Name");
        Edit_PSW_Name = New_Edit(Panel_PSW_Set, "Edit_PSW_Name");
        Label_PSW_Phone = New_Label(Panel_PSW_Set, "Label_PSW_Phone");
        Edit_PSW_Phone = New_Edit(Panel_PSW_Set, "Edit_PSW_Phone");
        Label_PSW_Comm = New_Label(Panel_PSW_Set, "Label_PSW_Comm");
        Memo_PSW_Comm = Named(new QPlainTextEdit(Panel_PSW_Set), "Memo_PSW_Comm");
        Memo_PSW_Comm->setFixedHeight(64);
        Memo_PSW_Comm->setTabChangesFocus(true);
        Label_PSW_Cnt = New_Label(Panel_PSW_Set, "Label_PSW_Cnt");
        // Room for two lines, because the prompt has a line break between the field's caption and
        // the counter.
        Label_PSW_Cnt->setMinimumHeight(2 * fontMetrics().height() + 4);
        Label_PSW_Cnt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Button_PSW_Clr = New_Button(Panel_PSW_Set, "Button_PSW_Clr");
        Button_PSW_Set = New_Button(Panel_PSW_Set, "Button_PSW_Set");
        int row = 0;
        const std::pair<QLabel *, QWidget *> rows[] = {
            {Label_PSW_pass1, Edit_PSW_pass1}, {Label_PSW_pass2, Edit_PSW_pass2}, {Label_PSW_Date, Label_PSW_Date_Set},
            {Label_PSW_Name, Edit_PSW_Name},   {Label_PSW_Phone, Edit_PSW_Phone}, {Label_PSW_Comm, Memo_PSW_Comm}};
        // The label uses row as it is and the field raises it afterwards, so both land in the same
        // row. Six pairs fill rows 0 to 5, the counter takes row 6 and the buttons row 7, both
        // across the two columns.
        for (const auto &[label, field] : rows) {
            g->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
            g->addWidget(field, row++, 1);
        }
        g->addWidget(Label_PSW_Cnt, row++, 0, 1, 2);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(Button_PSW_Clr);
        buttons->addStretch(1);
        buttons->addWidget(Button_PSW_Set);
        g->addLayout(buttons, row, 0, 1, 2);
        g->setColumnMinimumWidth(1, 240);
    }

    // Check panel.
    Panel_PSW_Check = New_Panel(this, "Panel_PSW_Check");
    {
        auto *v = new QVBoxLayout(Panel_PSW_Check);
        v->setContentsMargins(0, 0, 0, 0);
        Label_PSW_Input = New_Label(Panel_PSW_Check, "Label_PSW_Input");
        Label_PSW_Input->setWordWrap(true);
        Label_PSW_Input->setMinimumHeight(2 * fontMetrics().height() + 4);
        Edit_PSW_Input = New_Edit(Panel_PSW_Check, "Edit_PSW_Input");
        Edit_PSW_Input->setMaxLength(PSW_Password_Max);
        Button_PSW_Check = New_Button(Panel_PSW_Check, "Button_PSW_Check");
        CheckBox_PSW_Save = Named(new QCheckBox(Panel_PSW_Check), "CheckBox_PSW_Save");
        CheckBox_PSW_Save->setChecked(true);
        Label_PSW_Save = New_Label(Panel_PSW_Check, "Label_PSW_Save");
        Memo_PSW = Named(new QPlainTextEdit(Panel_PSW_Check), "Memo_PSW");
        Memo_PSW->setReadOnly(true);
        Memo_PSW->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        Memo_PSW->setFont(mono);
        const QFontMetrics fm(mono);
        // Wide enough for PSW_Summary_Width characters and two more in the fixed-width font, and
        // six lines high; the 12 pixels leave room for the frame and margins. Translate later uses
        // this width as the limit for the reset button's text.
        Memo_PSW->setFixedSize(fm.horizontalAdvance(QString(PSW_Summary_Width + 2, QLatin1Char('M'))) + 12,
                               6 * fm.lineSpacing() + 12);
        Button_PSW_Default = New_Button(Panel_PSW_Check, "Button_PSW_Default");
        auto *input = new QHBoxLayout;
        input->addWidget(Edit_PSW_Input, 1);
        input->addWidget(Button_PSW_Check);
        auto *save = new QHBoxLayout;
        save->addWidget(CheckBox_PSW_Save);
        save->addWidget(Label_PSW_Save, 1);
        v->addWidget(Label_PSW_Input);
        v->addLayout(input);
        v->addLayout(save);
        v->addWidget(Memo_PSW);
        v->addWidget(Button_PSW_Default);
    }

    // Warning panel.
    Panel_PSW_Warning = New_Panel(this, "Panel_PSW_Warning");
    {
        auto *v = new QVBoxLayout(Panel_PSW_Warning);
        v->setContentsMargins(0, 0, 0, 0);
        Label_PSW_Warning = New_Label(Panel_PSW_Warning, "Label_PSW_Warning");
        Label_PSW_Warning->setWordWrap(true);
        Label_PSW_Warning->setAlignment(Qt::AlignCenter);
        Label_PSW_Warning->setMinimumSize(320, 3 * fontMetrics().height());
        QFont bold = Label_PSW_Warning->font();
        bold.setBold(true);
        Label_PSW_Warning->setFont(bold);
        CheckBox_PSW_Not_Show = Named(new QCheckBox(Panel_PSW_Warning), "CheckBox_PSW_Not_Show");
        Label_PSW_Not_Show = New_Label(Panel_PSW_Warning, "Label_PSW_Not_Show");
        Button_PSW_Setting = New_Button(Panel_PSW_Warning, "Button_PSW_Setting");
        Button_PSW_Cancel = New_Button(Panel_PSW_Warning, "Button_PSW_Cancel");
        auto *not_show = new QHBoxLayout;
        not_show->addWidget(CheckBox_PSW_Not_Show);
        not_show->addWidget(Label_PSW_Not_Show, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(Button_PSW_Setting);
        buttons->addWidget(Button_PSW_Cancel);
        buttons->addStretch(1);
        v->addWidget(Label_PSW_Warning);
        v->addLayout(not_show);
        v->addLayout(buttons);
    }

    // Result panel.
    Panel_PSW_Ok = New_Panel(this, "Panel_PSW_Ok");
    {
        auto *v = new QVBoxLayout(Panel_PSW_Ok);
        Label_PSW_Ok = New_Label(Panel_PSW_Ok, "Label_PSW_Ok");
        Label_PSW_Ok->setAlignment(Qt::AlignCenter);
        Label_PSW_Ok->setWordWrap(true);
        Label_PSW_Ok->setMinimumSize(320, 80);
        QFont big = Label_PSW_Ok->font();
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.3);
        Label_PSW_Ok->setFont(big);
        v->addWidget(Label_PSW_Ok);
    }
    Timer_PSW_OK = new QTimer(this);
    Timer_PSW_OK->setObjectName(QStringLiteral("Timer_PSW_OK"));
    // One shot of two seconds, started by PSW_Result_Show. Its timeout closes the window unless
    // FormShow has stopped it first.
    Timer_PSW_OK->setSingleShot(true);
    Timer_PSW_OK->setInterval(2000);

    for (QFrame *panel : {Panel_PSW_Set, Panel_PSW_Check, Panel_PSW_Warning, Panel_PSW_Ok})
        outer->addWidget(panel, 0, 0);
    Panel_Show(Panel_PSW_Warning);

    // Handlers.
    connect(Button_PSW_Check, &QPushButton::clicked, this, [this] { Button_PSW_CheckClick(); });
    connect(Button_PSW_Set, &QPushButton::clicked, this, [this] { Button_PSW_SetClick(); });
    connect(Button_PSW_Clr, &QPushButton::clicked, this, [this] { Button_PSW_ClrClick(); });
    connect(Button_PSW_Default, &QPushButton::clicked, this, [this] { Button_PSW_DefaultClick(); });
    connect(Button_PSW_Setting, &QPushButton::clicked, this, [this] { Button_PSW_SettingClick(); });
    connect(Button_PSW_Cancel, &QPushButton::clicked, this, [this] { Button_PSW_CancelClick(); });
    // clicked comes from the user and not from toggle() or setChecked(), so the label's click in
    // eventFilter has to call this handler itself.
    connect(CheckBox_PSW_Not_Show, &QCheckBox::clicked, this, [this] { CheckBox_PSW_Not_ShowClick(); });
    // textChanged also comes when the program fills or clears a field, so the Set button and the
    // counter follow a decoded reply as well as typing.
    connect(Edit_PSW_pass1, &QLineEdit::textChanged, this, [this] { Edit_PSW_PassChange(); });
    connect(Edit_PSW_pass2, &QLineEdit::textChanged, this, [this] { Edit_PSW_PassChange(); });
    connect(Edit_PSW_Name, &QLineEdit::textChanged, this, [this] { Owner_Field_Change(Edit_PSW_Name); });
    connect(Edit_PSW_Phone, &QLineEdit::textChanged, this, [this] { Owner_Field_Change(Edit_PSW_Phone); });
    connect(Memo_PSW_Comm, &QPlainTextEdit::textChanged, this, [this] { Owner_Field_Change(Memo_PSW_Comm); });
    connect(Timer_PSW_OK, &QTimer::timeout, this, [this] { Timer_PSW_OKTimer(); });
    // Labels have no click signal, and the fields need their focus and key events seen before they
    // handle them, so all of these pass through eventFilter.
    for (QObject *o : std::initializer_list<QObject *>{Edit_PSW_pass1, Edit_PSW_pass2, Edit_PSW_Name, Edit_PSW_Phone,
                                                       Memo_PSW_Comm, Edit_PSW_Input, Label_PSW_Save,
                                                       Label_PSW_Not_Show})
        o->installEventFilter(this);
    for (QLabel *l : {Label_PSW_Save, Label_PSW_Not_Show})
        l->setCursor(Qt::PointingHandCursor);

    // Needs all the controls to exist and Memo_PSW to have its fixed width, since the reset
    // button's text is broken to that width.
    Translate();
    PSW_Register_Actions();
    // The tools menu's item, and the caption when the link goes.
    if (Form_Orvix) {
        if (Form_Orvix->Menu_Tools_Password)
            connect(Form_Orvix->Menu_Tools_Password, &QAction::triggered, this, [] { PSW_Menu_Show(); });
        // this is the context object of both connections, so they end with the window although the
        // lambdas capture nothing.
        connect(&Link_Connection(), &Link_Connection_Signals::Disconnected, this, [] { GEN_Update_Caption(); });
    }
}

// Runs in the constructor and again in FormShow, so a changed language is taken up the next time
// the window is shown.
void TForm_PSW::Translate()
{
    Apply_Caption();
    Label_PSW_pass1->setText(LNG_Text_Or_Key("Label_PSW_Input"));
    Label_PSW_pass2->setText(LNG_Text_Or_Key("Label_PSW_pass2"));
    Label_PSW_Date->setText(LNG_Text_Or_Key("Label_PSW_Date"));
    Label_PSW_Name->setText(LNG_Text_Or_Key("Label_PSW_Name"));
    Label_PSW_Phone->setText(LNG_Text_Or_Key("Label_PSW_Phone"));
    Label_PSW_Comm->setText(LNG_Text_Or_Key("Label_PSW_Comm"));
    Button_PSW_Clr->setText(LNG_Text_Or_Key("Button_PSW_Clr"));
    Button_PSW_Set->setText(LNG_Text_Or_Key("Button_PSW_Set"));
    Label_PSW_Input->setText(LNG_Text_Or_Key("Label_PSW_Input") + QLatin1Char(' ') + LNG_Text_Or_Key("Label_PSW_Recom2"));
    Label_PSW_Save->setText(LNG_Text_Or_Key("Label_PSW_Save"));
    Button_PSW_Check->setText(LNG_Text_Or_Key("Button_PSW_Check"));
    // The long text of the reset button goes on as many lines as its width needs.
    Button_PSW_Default->setText(LNG_Text_Or_Key("Button_PSW_Default"));
    // Words are added to a line until the next one would make it wider than wide - 20. With wide
    // 300 the limit is 280: a line of 180 pixels that would reach 290 with the next word ends
    // there, and that word starts a new line. A single word over the limit stays whole on its own
    // line. The unbroken text was set just before, so repeated calls do not add breaks to broken
    // text.
    const int wide = Memo_PSW->width();
    if (Button_PSW_Default->sizeHint().width() > wide) {
        const QStringList words = Button_PSW_Default->text().split(QLatin1Char(' '));
        QString text, line;
        for (const QString &word : words) {
            const QString tried = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && Button_PSW_Default->fontMetrics().horizontalAdvance(tried) > wide - 20) {
                text += line + QLatin1Char('\n');
                line = word;
            } else {
                line = tried;
            }
        }
        Button_PSW_Default->setText(text + line);
    }
    Label_PSW_Warning->setText(LNG_Text_Or_Key("Label_PSW_Warning"));
    Button_PSW_Setting->setText(LNG_Text_Or_Key("Button_PSW_Setting"));
    Button_PSW_Cancel->setText(LNG_Text_Or_Key("Button_PSW_Cancel"));
    Label_PSW_Not_Show->setText(LNG_Text_Or_Key("Error_Not_Show_Message"));
    // Filled just when it is empty, so that translating again does not wipe a prompt and counter
    // already standing there.
    if (Label_PSW_Cnt->text().isEmpty())
        Label_PSW_Cnt->setText(LNG_Text_Or_Key("Label_PSW_Input"));
}

void TForm_PSW::Panel_Show(QFrame *panel)
{
    // The other panels are hidden before the wanted one is shown; the other way round two panels
    // would share the cell for a moment and the window could jump in size.
    for (QFrame *p : {Panel_PSW_Set, Panel_PSW_Check, Panel_PSW_Warning, Panel_PSW_Ok})
        if (p != panel)
            p->hide();
    panel->show();
    adjustSize();
}

void TForm_PSW::Show_Anew()
{
    // show() on a visible window sends no show event, so FormShow is called directly then. A
    // hidden window reaches it through showEvent.
    if (isVisible())
        FormShow();
    else
        show();
}

void TForm_PSW::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
}

// Chooses the panel from PSW, which callers must have set before. Locked gives the check panel;
// unlocked with an empty password gives the warning panel; unlocked with a password gives the set
// panel, where it can be changed.
void TForm_PSW::FormShow()
{
    // A result still on its way out must not close what is shown now.
    Timer_PSW_OK->stop();
    Translate();
    Button_PSW_Set->setEnabled(!Edit_PSW_pass1->text().isEmpty() && Edit_PSW_pass1->text() == Edit_PSW_pass2->text());
    CheckBox_PSW_Not_Show->setVisible(Not_Show_Visible);
    Label_PSW_Not_Show->setVisible(Not_Show_Visible);
    if (PSW.PSW_Unlocked) {
        Label_PSW_Cnt->setText(LNG_Text_Or_Key("Label_PSW_Input"));
        Panel_Show(PSW.PSW_Password.isEmpty() ? Panel_PSW_Warning : Panel_PSW_Set);
        if (PSW.PSW_Password.isEmpty())
            Button_PSW_Setting->setFocus();
    } else {
        Edit_PSW_Input->clear();
        // Readable while it is empty. The first key other than Enter switches it to hidden
        // characters in eventFilter, before that character is put in.
        Edit_PSW_Input->setEchoMode(QLineEdit::Normal);
        Label_Colour(Label_PSW_Input, Qt::blue);
        Label_PSW_Input->setText(LNG_Text_Or_Key("Label_PSW_Input") + QLatin1Char(' ') + LNG_Text_Or_Key("Label_PSW_Recom2"));
        Panel_Show(Panel_PSW_Check);
        Edit_PSW_Input->setFocus();
    }
    // Centred on the main window.
    if (Form_Orvix && Form_Orvix->isVisible())
        Centre_On_Main_Window(this);
    // A reply shows the window while a question of the program may be open: it keeps the keyboard.
    Window_Forward(this);
}

void TForm_PSW::Button_PSW_CheckClick()
{
    // The typed text is turned into bytes first, since PSW_Password holds the password in the
    // controller's form and not as display text.
    if (PSW_Bytes(Edit_PSW_Input->text()) == PSW.PSW_Password) {
        PSW.PSW_Unlocked = true;
        // Both fields get the password so that they match, and the set panel opens with its Set
        // button enabled the next time the window is shown.
        Edit_PSW_pass1->setText(PSW_Display(PSW.PSW_Password));
        Edit_PSW_pass2->setText(PSW_Display(PSW.PSW_Password));
        GEN_Update_Caption();
        if (CheckBox_PSW_Save->isChecked())
            PSW_Remember();
        PSW_Result_Show(LNG_Text_Or_Key("Label_PSW_Ok"));
    } else {
        // The window stays open for another try, with the message in red. FormShow brings back the
        // blue prompt when the window is shown anew.
        PSW.PSW_Unlocked = false;
        Edit_PSW_Input->clear();
        Label_Colour(Label_PSW_Input, Qt::red);
        Label_PSW_Input->setText(LNG_Text_Or_Key("Label_PSW_Incorrect") + QLatin1Char(' ') + LNG_Text_Or_Key("Label_PSW_Recom1"));
    }
    // Runs after either outcome, so the main window's page and controls always follow the
    // PSW_Unlocked just set.
    PSW_Apply_Lock();
}

void TForm_PSW::Button_PSW_SetClick()
{
    if (!PSW_Confirm())
        return;
    PSW.PSW_Unlocked = true;
    PSW_Apply_Lock();
    // The fields limit characters and the controller's password is limited in its converted form,
    // so the length is cut once more after the conversion.
    PSW.PSW_Password = PSW_Bytes(Edit_PSW_pass1->text()).left(PSW_Password_Max);
    PSW.PSW_Owner_Record = Record_From_Window(false);
    Settings.CheckPassword = true;
    Options_Check_Password_Show();
    PSW_Result_Show(LNG_Text_Or_Key("Label_PSW_Set"));
    GEN_Update_Caption();
    // Queued last, when the password and the owner's record already stand in PSW. The code leads
    // to PSW_Write_Request.
    Action_Queue_Add(20);
}

void TForm_PSW::Button_PSW_ClrClick()
{
    if (!PSW_Confirm())
        return;
    PSW_Clear_Fields();
    // Must follow PSW_Clear_Fields, which empties the date label too. The password is empty by
    // now, so the same code 20 that sets a password is queued here with an empty one.
    Label_PSW_Date_Set->setText(PSW_Today());
    PSW_Result_Show(LNG_Text_Or_Key("Label_PSW_Clr"));
    Action_Queue_Add(20);
    GEN_Update_Caption();
}

void TForm_PSW::Button_PSW_DefaultClick()
{
    if (!PSW_Confirm())
        return;
    // The defaults are set first and the controls and calibration views are brought up after them.
    // The password fields are cleared before code 21 is queued, because its script starts with the
    // same password words as code 20.
    CFG_Defaults();
    Config_Hooks().CFG_To_Controls();
    Calibration_Main_Window().CLB_Default_Points();
    Calibration_Reply_Views().CLB_Diagram_Draw();
    Calibration_Prompt_Answers().TAB_Default();
    PSW_Clear_Fields();
    PSW_Result_Show(LNG_Text_Or_Key("Label_PSW_Def"));
    Action_Queue_Add(21);
    GEN_Update_Caption();
}

void TForm_PSW::Button_PSW_SettingClick()
{
    Panel_Show(Panel_PSW_Set);
    // Clears the password in PSW as well as the fields, and so frees the main window. Nothing is
    // queued for the controller until the Set button is pressed.
    PSW_Clear_Fields();
    Label_PSW_Date_Set->setText(PSW_Today());
    Edit_PSW_pass1->setFocus();
    // Clearing the fields ran their change handlers, and setFocus brings a focus event only if the
    // focus really moves in an active window. Prompt, counter and button are therefore set
    // outright.
    Prompt_Set(Label_PSW_pass1->text());
    Counter_Show(*this, PSW_Password_Max);
    Button_PSW_Set->setEnabled(false);
}

void TForm_PSW::Button_PSW_CancelClick()
{
    close();
}

void TForm_PSW::CheckBox_PSW_Not_ShowClick()
{
    // The box says "do not show", the setting says "check", so the value is turned round: a ticked
    // box stores false.
    Settings.CheckPassword = !CheckBox_PSW_Not_Show->isChecked();
    Options_Check_Password_Show();
}

void TForm_PSW::Edit_PSW_PassChange()
{
    const QString a = Edit_PSW_pass1->text(), b = Edit_PSW_pass2->text();
    Button_PSW_Set->setEnabled(!a.isEmpty() && a == b);
    // The counter belongs to the second field while that has the focus and to the first otherwise,
    // also when the program fills them. With three characters typed it shows PSW_Password_Max - 3.
    QLineEdit *edit = Edit_PSW_pass2->hasFocus() ? Edit_PSW_pass2 : Edit_PSW_pass1;
    Counter_Show(*this, PSW_Password_Max - int(edit->text().size()));
}

void TForm_PSW::Owner_Field_Change(QWidget *field)
{
    // QPlainTextEdit has no maximum length, so the text is cut afterwards: with memo_max_ 40, a
    // paste that makes 45 characters leaves the first 40. A negative memo_max_ means no limit.
    // setPlainText emits textChanged again, and memo_cutting_ keeps that inner call from cutting a
    // second time.
    if (field == Memo_PSW_Comm && memo_max_ >= 0 && !memo_cutting_
        && Memo_PSW_Comm->toPlainText().size() > memo_max_) {
        // The comments keep to the room they were given when they were entered.
        memo_cutting_ = true;
        Memo_PSW_Comm->setPlainText(Memo_PSW_Comm->toPlainText().left(memo_max_));
        // setPlainText puts the cursor at the start; without this, further typing would go in
        // front of the text.
        Memo_PSW_Comm->moveCursor(QTextCursor::End);
        memo_cutting_ = false;
    }
    Counter_Show(*this, Room_Of(*this));
}

// Runs when a field gets the focus, because the room left for it may have changed while another
// field was edited. The limit then holds until the field is entered again.
void TForm_PSW::Owner_Field_Enter(QWidget *field)
{
    const int room = Room_Of(*this);
    QLabel *caption = field == Edit_PSW_Name ? Label_PSW_Name : field == Edit_PSW_Phone ? Label_PSW_Phone : Label_PSW_Comm;
    Prompt_Set(caption->text());
    const int separator = field == Edit_PSW_Name ? 1 : field == Edit_PSW_Phone ? 2 : 3;
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        const int max = PSW_Field_Room(room, int(edit->text().size()), separator);
        // With max 5 the field takes five characters. With max 0 the length is held at 1, as a
        // length of 0 would allow no text at all, and the field is made read-only, so nothing can
        // be typed.
        edit->setMaxLength(std::max(1, max));
        edit->setReadOnly(max == 0);
    } else {
        memo_max_ = PSW_Field_Room(room, int(Memo_PSW_Comm->toPlainText().size()), separator);
        Memo_PSW_Comm->setReadOnly(memo_max_ == 0);
    }
    Counter_Show(*this, room);
}

void TForm_PSW::Timer_PSW_OKTimer()
{
    close();
}

// Returning true takes the event away from the control. Focus events are just looked at and still
// go on to the base class, so the controls keep their normal focus handling.
bool TForm_PSW::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label_PSW_Save) {
            CheckBox_PSW_Save->toggle();
            return true;
        }
        if (watched == Label_PSW_Not_Show) {
            CheckBox_PSW_Not_Show->toggle();
            // toggle() emits toggled but not clicked, so the setting would stay as it was without
            // this call. The save box needs no such call: its state is read when the password is
            // checked.
            CheckBox_PSW_Not_ShowClick();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == Edit_PSW_pass1 || watched == Edit_PSW_pass2) {
            auto *edit = static_cast<QLineEdit *>(watched);
            Prompt_Set((watched == Edit_PSW_pass1 ? Label_PSW_pass1 : Label_PSW_pass2)->text());
            Counter_Show(*this, PSW_Password_Max - int(edit->text().size()));
        } else if (watched == Edit_PSW_Name || watched == Edit_PSW_Phone || watched == Memo_PSW_Comm) {
            Owner_Field_Enter(static_cast<QWidget *>(watched));
        }
    }
    if (event->type() != QEvent::KeyPress)
        return TForm_Base::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool next = enter || key == Qt::Key_Down;
    if (watched == Edit_PSW_Input) {
        if (enter) {
            Button_PSW_CheckClick();
            return true;
        }
        // Key presses arrive here before the line edit, so the field is masked by the time the
        // character appears. Returning false lets the edit handle the key.
        Edit_PSW_Input->setEchoMode(QLineEdit::Password);
        return false;
    }
    QWidget *to = nullptr;
    if (watched == Edit_PSW_pass1) {
        if (next)
            to = Edit_PSW_pass2;
    } else if (watched == Edit_PSW_pass2) {
        if (next)
            to = Edit_PSW_pass1->text() == Edit_PSW_pass2->text() ? static_cast<QWidget *>(Edit_PSW_Name) : Edit_PSW_pass1;
        else if (key == Qt::Key_Up)
            to = Edit_PSW_pass1;
    } else if (watched == Edit_PSW_Name) {
        to = next ? static_cast<QWidget *>(Edit_PSW_Phone) : key == Qt::Key_Up ? Edit_PSW_pass2 : nullptr;
    } else if (watched == Edit_PSW_Phone) {
        // The comments field has no branch of its own: Enter and the arrow keys edit its text, and
        // Tab leaves it.
        to = next ? static_cast<QWidget *>(Memo_PSW_Comm) : key == Qt::Key_Up ? Edit_PSW_Name : nullptr;
    }
    if (to) {
        to->setFocus();
        return true;
    }
    return TForm_Base::eventFilter(watched, event);
}

// ---- Scripts of the action codes -----------------------------------------------------------------

namespace {

void Words(std::initializer_list<int32_t> words)
{
    for (int32_t w : words)
        Script_Emit(w);
}

// Work-mode frame, the length of the password write, its announcement, the write, remembering.
void Password_Write_Words()
{
    // The script starts from 0 here, so these words have to come before any others of a request.
    // The caller adds its own words behind them and the end of the script.
    Script_State.Script_PC = 0;
    Words({26, 47, 23, 48, 51});
}

} // namespace

// Serves both setting and clearing the password. The script's words are the same for the two; what
// differs is the PSW state the buttons leave behind.
void PSW_Write_Request()
{
    Password_Write_Words();
    Script_End_Poll();
}

void PSW_Default_Request()
{
    Password_Write_Words();
    // The parameter block, the fifth injector table, the RPM table and the injector and cylinder
    // tables, with their conditions.
    Words({35, 23, 36, 221, 4, 60, 23, 61, 209, 7, 52, 55, 23, 56, 208, -4, 39, 23, 40, 43, 23, 44});
    // A configuration write like any other: its end (word 20) takes "Data transmission" away.
    Script_End_Status();
}

void PSW_Register_Actions()
{
    // The codes have to be the ones the buttons queue: 20 for Set and Clear, 21 for the reset.
    Action_Code_Set(20, PSW_Write_Request, true);
    Action_Code_Set(21, PSW_Default_Request, true);
}

// ---- The password reply, the summary and the lock -------------------------------------------------

void PSW_Reply_Fields()
{
    Reply_Filled = true;
    PSW.PSW_Password = Decoders.PSW_Password;
    // A password that is not among the remembered ones locks the main window, whether or not the
    // password window is there to ask for it.
    PSW.PSW_Unlocked = !Decoders.PSW_Found_Password.isEmpty() || PSW.PSW_Password.isEmpty();
    Not_Show_Visible = Decoders.PSW_Not_Show_Visible;
    // The password, the lock state and the flag above are set before this test, so a reply counts
    // even when there is no window to show it.
    if (!Form_PSW)
        return;
    TForm_PSW &f = *Form_PSW;
    f.Edit_PSW_Name->clear();
    f.Edit_PSW_Phone->clear();
    f.Memo_PSW_Comm->clear();
    if (!PSW.PSW_Password.isEmpty()) {
        const PSW_Owner_Class &o = Decoders.PSW_Owner;
        f.Label_PSW_Date_Set->setText(PSW_Display(o.Date));
        f.Edit_PSW_Name->setText(PSW_Display(o.Name));
        f.Edit_PSW_Phone->setText(PSW_Display(o.Phone));
        for (const QString &line : o.Comments) {
            QString shown = PSW_Display(line, true);
            shown.remove(QLatin1Char('\r'));
            // Each comment becomes a paragraph of its own. Carriage returns are taken out first,
            // as the line break comes from the append.
            f.Memo_PSW_Comm->appendPlainText(shown);
        }
    }
    // Left out for a password that was not found, so it is not put into the set panel's fields
    // before the user has entered it.
    if (!Decoders.PSW_Found_Password.isEmpty()) {
        f.Edit_PSW_pass1->setText(PSW_Display(PSW.PSW_Password));
        f.Edit_PSW_pass2->setText(PSW_Display(PSW.PSW_Password));
    }
}

void PSW_Reply_Show()
{
    // Must come before Show_Anew: FormShow chooses the panel from the password and the lock state
    // set here, and reads Not_Show_Visible for the box.
    PSW_Reply_Fields();
    if (!Form_PSW)
        return;
    // The panel follows the reply even when the window is open.
    Form_PSW->Show_Anew();
}

void PSW_Show_Owner()
{
    // If PSW_Reply_Show has already filled the fields for this reply they are used as they stand;
    // otherwise they are filled now. Clearing the flag afterwards makes the next reply fill them
    // afresh.
    if (!Reply_Filled)
        PSW_Reply_Fields();
    Reply_Filled = false;
    if (Form_PSW) {
        const TForm_PSW &f = *Form_PSW;
        PSW_Summary_Input in;
        in.Caption_Name = f.Label_PSW_Name->text();
        in.Caption_Phone = f.Label_PSW_Phone->text();
        in.Caption_Date = f.Label_PSW_Date->text();
        in.Caption_Comm = f.Label_PSW_Comm->text();
        in.Name = f.Edit_PSW_Name->text();
        in.Phone = f.Edit_PSW_Phone->text();
        in.Date = f.Label_PSW_Date_Set->text();
        in.Comments = f.Memo_PSW_Comm->toPlainText();
        f.Memo_PSW->setPlainText(PSW_Owner_Summary(in).join(QLatin1Char('\n')));
    }
    // Outside the window's block, so the main window is locked or freed even when there is no
    // password window.
    PSW_Apply_Lock();
}

void PSW_Apply_Lock()
{
    if (TForm_Orvix *f = Form_Orvix) {
        if (Settings.F1_Design && Settings.Page_Number == 0 && f->Panel_GEN)
            f->Panel_GEN->hide();
        // A locked main window is sent to page 0 whatever the settings say. With Page_Number 3,
        // unlocked selects page 3 and locked selects page 0.
        GEN_Select_Page(std::uint8_t(PSW.PSW_Unlocked ? Settings.Page_Number : 0));
    }
    PSW_Lock_Controls();
}

void PSW_Lock_Controls()
{
    if (TForm_Orvix *f = Form_Orvix) {
        const bool on = PSW.PSW_Unlocked;
        for (QWidget *w : {static_cast<QWidget *>(f->Panel_GEN_Ind), static_cast<QWidget *>(f->Panel_GEN_Pages),
                           static_cast<QWidget *>(f->Panel_CLB), static_cast<QWidget *>(f->Panel_GEN_ACB)})
            if (w)
                w->setEnabled(on);
        // Starts at 1, so item 0 is not switched here; of its sub-items, 0 to 3 are. Items and
        // panels the main window does not have are skipped.
        for (int i = 1; i <= 10; ++i)
            if (QAction *item = f->Menu_Item(i))
                item->setEnabled(on);
        for (int j = 0; j < 4; ++j)
            if (QAction *item = f->Menu_Sub_Item(0, j))
                item->setEnabled(on);
    }
    if (QWidget *tools = Window_By_Name(QStringLiteral("Form_Tools")); tools && tools->isVisible())
        tools->setEnabled(PSW.PSW_Unlocked);
    GEN_Update_Caption();
}

void PSW_Clear_Fields()
{
    PSW.PSW_Password.clear();
    // An empty password means there is nothing to ask for, so the state is set to unlocked and the
    // lock applied at the end frees the main window.
    PSW.PSW_Unlocked = true;
    if (TForm_PSW *f = Form_PSW) {
        f->Edit_PSW_pass1->clear();
        f->Edit_PSW_pass2->clear();
        f->Label_PSW_Date_Set->clear();
        f->Edit_PSW_Name->clear();
        f->Edit_PSW_Phone->clear();
        f->Memo_PSW_Comm->clear();
    }
    PSW_Apply_Lock();
}

void PSW_Remember()
{
    // An empty password is not stored, since a controller without one is unlocked anyway.
    if (PSW.PSW_Password.isEmpty())
        return;
    PSW.PSW_Owner_Record = Record_From_Window(true);
    // A failed store gives a warning in the log and no more: the password stays accepted for this
    // session, and the car's log is still updated when there is a car number.
    if (!PSW_Password_Store(PSW.PSW_Password, QDateTime::currentDateTime()))
        qWarning("The controller password could not be remembered in %s", qPrintable(PSW_File_Path()));
    if (!Config_Object.Car_Number.isEmpty())
        Config_Commands().CFG_Log_Update();
}

void PSW_Result_Show(const QString &text)
{
    if (!Form_PSW)
        return;
    Form_PSW->Label_PSW_Ok->setText(text);
    Form_PSW->Panel_Show(Form_PSW->Panel_PSW_Ok);
    // Starting a running timer begins its two seconds again, so a second result is shown for its
    // full time.
    Form_PSW->Timer_PSW_OK->start();
}

// The Set, Clear and reset handlers ask this first and return on false, before any field, setting
// or queue entry has changed.
bool PSW_Confirm()
{
    // Over the password window, which asks it.
    return Modal_Ask(QString(), LNG_Text_Or_Key("Error_Sure"), QStringLiteral("PSW_Confirm"));
}

void PSW_Menu_Show()
{
    // Must be set before Show_Anew, because FormShow reads it. The flag may still be on from an
    // earlier password reply.
    Not_Show_Visible = false;
    if (Form_PSW)
        Form_PSW->Show_Anew();
}

// ---- Window caption -----------------------------------------------------------------------------

QString GEN_Caption_Plain_Text()
{
    return PSW_Caption_Plain(Program_Name, LNG_Text_Or_Key(QStringLiteral("Version")),
                             LNG_Text_Or_Key(QStringLiteral("Date")), Master_Mode);
}

QString GEN_Caption_Text()
{
    const QLabel *check_label = Options_Control<QLabel>("Label_checkPassword");
    // A missing Options window or label counts as available; just a label that exists and is
    // disabled keeps the owner out of the caption.
    const bool check_available = !check_label || check_label->isEnabled();
    const QString owner = Owner_Name();
    // The owner is named while the link is up, the main window has been shown and the name field
    // has text. If one of these fails, the plain caption is used, which is why the caption is
    // updated on Disconnected.
    if (Link_Is_Connected() && check_available && Main_Shown && !owner.isEmpty())
        return PSW_Caption_Owner(Program_Name, LNG_Text_Or_Key(QStringLiteral("Version")),
                                 LNG_Text_Or_Key(QStringLiteral("Date")), LNG_Menu_Text_Or_Key(QStringLiteral("Label_PSW_Name")),
                                 owner, Master_Mode);
    return GEN_Caption_Plain_Text();
}

void Main_Window_Implementation::GEN_Update_Caption()
{
    if (Form_Orvix)
        Form_Orvix->setWindowTitle(GEN_Caption_Text());
}

// Forwards to the single implementation object, so callers of the free function and of the class
// reach the same code.
void GEN_Update_Caption() { Main_Window_Implementation::Instance().GEN_Update_Caption(); }
