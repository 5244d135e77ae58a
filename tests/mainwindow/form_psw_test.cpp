// The controller password window on the main window, on the offscreen platform: the password
// reply's three outcomes, the lock on the main window, checking, setting, deleting and the factory
// reset with their action codes, the owner's fields and the window caption.

#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/decoders.h"
#include "link/password.h"
#include "link/scripts.h"
#include "link/sequencer.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/layout.h"
#include "mainwindow/modal_box.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/secondary_forms.h"
#include "link/link_engine.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

bool Queued(int code)
{
    for (int i = 1; i <= Action_Queue.Count; ++i)
        if (Action_Queue.Slot[i] == code)
            return true;
    return false;
}

// Answers the next "Are you sure" with the button.
void Answer_Confirm(QMessageBox::StandardButton answer)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            box->button(answer)->click();
        }
    });
    poll->start(5);
}

void Key(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

class PasswordWindow : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Settings = Settings_Class{};
        Settings.Full_Screen = false;
        Settings.PSW_Salt = QStringLiteral("test salt");
        saved_dir = Program_Dir;
        saved_file = Settings_File;
        Program_Dir = dir.path();
        Settings_File.clear();
        Page_Available = {1, 1, 1, 1, 1, 1};
        Window_Fakes_Reset();
        Fakes_Reset();
        Action_Queue_Clear();
        Decoders = Decoders_State_Class{};
        PSW = PSW_State_Class{};
        Link_Connected = false;
        Main_Shown = false;
        Master_Mode = false;
        Open_Main_Window();
        psw = std::make_unique<TForm_PSW>();
        Form_PSW = psw.get();
    }
    void TearDown() override
    {
        Form_PSW = nullptr;
        psw.reset();
        Close_Main_Window();
        Action_Queue_Clear();
        Decoders = Decoders_State_Class{};
        PSW = PSW_State_Class{};
        Link_Connected = false;
        Main_Shown = false;
        Master_Mode = false;
        Program_Dir = saved_dir;
        Settings_File = saved_file;
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    // The password reply as the decoder leaves it, then the two routines it calls.
    void Reply(const QString &password, bool found = false, bool not_show = false)
    {
        Decoders.PSW_Password = password;
        Decoders.PSW_Owner = PSW_Owner_Parse(QStringLiteral("2024.03.09/Ivan//+370 600///brakes"));
        Decoders.PSW_Found_Password = found ? password : QString();
        Decoders.PSW_Not_Show_Visible = not_show;
        if (!found && (!password.isEmpty() || not_show))
            PSW_Reply_Show();
        PSW_Show_Owner();
    }

    // The main window's parts that the lock switches, all enabled (true) or all disabled (false);
    // anything else fails.
    void Expect_Lock_Parts(bool enabled) const
    {
        for (QWidget *w : {static_cast<QWidget *>(form->Panel_GEN_Ind), static_cast<QWidget *>(form->Panel_GEN_Pages),
                           static_cast<QWidget *>(form->Panel_CLB), static_cast<QWidget *>(form->Panel_GEN_ACB)})
            EXPECT_EQ(w->isEnabled(), enabled) << qPrintable(w->objectName());
        for (int i = 1; i <= 10; ++i)
            if (QAction *item = form->Menu_Item(i)) {
                EXPECT_EQ(item->isEnabled(), enabled) << "menu item " << i;
            }
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(form->Menu_Sub_Item(0, j)->isEnabled(), enabled) << "File item " << j;
        // The rest of the File menu (Exit) stays usable.
        EXPECT_TRUE(form->Menu_File_Exit->isEnabled());
    }

    QFrame *Shown_Panel() const
    {
        QFrame *shown = nullptr;
        for (QFrame *p : {psw->Panel_PSW_Set, psw->Panel_PSW_Check, psw->Panel_PSW_Warning, psw->Panel_PSW_Ok})
            if (!p->isHidden()) {
                EXPECT_EQ(shown, nullptr) << "two panels shown";
                shown = p;
            }
        return shown;
    }

    QTemporaryDir dir;
    QString saved_dir, saved_file;
    std::unique_ptr<TForm_PSW> psw;
};

} // namespace

TEST_F(PasswordWindow, UnknownPasswordLocksTheMainWindowUntilTheRightOneIsTyped)
{
    Settings.Page_Number = 3;
    GEN_Select_Page(3);
    Reply(QStringLiteral("Key1"));
    ASSERT_TRUE(psw->isVisible());
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Check);
    EXPECT_FALSE(PSW.PSW_Unlocked);
    Expect_Lock_Parts(false);
    EXPECT_EQ(Settings.Page_Number, 0) << "the locked window shows the first page";
    EXPECT_TRUE(psw->Memo_PSW->toPlainText().contains(QStringLiteral("Ivan")));
    EXPECT_TRUE(psw->Memo_PSW->toPlainText().contains(QStringLiteral("+370 600")));
    EXPECT_EQ(psw->Label_PSW_Input->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // The right letters in another case are wrong.
    psw->Edit_PSW_Input->setText(QStringLiteral("key1"));
    psw->Button_PSW_CheckClick();
    EXPECT_FALSE(PSW.PSW_Unlocked);
    Expect_Lock_Parts(false);
    EXPECT_TRUE(psw->Edit_PSW_Input->text().isEmpty());
    EXPECT_EQ(psw->Label_PSW_Input->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(psw->Label_PSW_Input->text().startsWith(QStringLiteral("Invalid password, try once more")));
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Check);

    // Typing shows stars; Enter checks.
    Key(psw->Edit_PSW_Input, Qt::Key_K);
    EXPECT_EQ(psw->Edit_PSW_Input->echoMode(), QLineEdit::Password);
    psw->Edit_PSW_Input->setText(QStringLiteral("Key1"));
    Key(psw->Edit_PSW_Input, Qt::Key_Return);
    EXPECT_TRUE(PSW.PSW_Unlocked);
    Expect_Lock_Parts(true);
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Ok);
    EXPECT_EQ(psw->Label_PSW_Ok->text(), QStringLiteral("Correct password"));
    EXPECT_EQ(psw->Edit_PSW_pass1->text(), QStringLiteral("Key1"));
    // Remembered (the box is ticked at design), and known on the next connection.
    EXPECT_TRUE(psw->CheckBox_PSW_Save->isChecked());
    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("Key1")));
    EXPECT_TRUE(PSW.PSW_Owner_Record.startsWith(QStringLiteral("2024.03.09/Ivan//+370 600///brakes")));

    // The result closes the window after 2 s.
    EXPECT_TRUE(psw->Timer_PSW_OK->isActive());
    EXPECT_EQ(psw->Timer_PSW_OK->interval(), 2000);
    psw->Timer_PSW_OKTimer();
    EXPECT_FALSE(psw->isVisible());
}

// Without the password window (not built yet) an unknown password still locks the main window; a
// remembered password or none leaves it open. With the window the reply asks for the password.
TEST_F(PasswordWindow, ReplyWithoutTheWindowStillLocks)
{
    struct Row
    {
        const char *name;
        const char *password;
        bool found;
        bool unlocked;
    } const rows[] = {{"unknown password", "Key1", false, false},
                      {"remembered password", "Key1", true, true},
                      {"no password", "", false, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Form_PSW = nullptr;
        PSW = PSW_State_Class{};
        Reply(QString::fromLatin1(row.password), row.found);
        EXPECT_EQ(PSW.PSW_Unlocked, row.unlocked);
        Expect_Lock_Parts(row.unlocked);
    }
    Form_PSW = psw.get();
    Reply(QStringLiteral("Key1"));
    ASSERT_TRUE(psw->isVisible());
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Check);
}

TEST_F(PasswordWindow, CheckWithoutTheSaveBoxRemembersNothing)
{
    Reply(QStringLiteral("pw"));
    psw->Label_PSW_Save->setAttribute(Qt::WA_UnderMouse);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(psw->Label_PSW_Save, &release);   // the label toggles its box
    EXPECT_FALSE(psw->CheckBox_PSW_Save->isChecked());
    psw->Edit_PSW_Input->setText(QStringLiteral("pw"));
    psw->Button_PSW_CheckClick();
    EXPECT_TRUE(PSW.PSW_Unlocked);
    EXPECT_FALSE(QFileInfo::exists(PSW_File_Path()));
}

TEST_F(PasswordWindow, RememberedPasswordOpensWithoutTheWindowAndTheCaptionNamesTheOwner)
{
    PSW.PSW_Unlocked = false;   // left by an earlier controller
    Reply(QStringLiteral("Key1"), true);
    EXPECT_FALSE(psw->isVisible());
    EXPECT_TRUE(PSW.PSW_Unlocked);
    Expect_Lock_Parts(true);
    EXPECT_EQ(psw->Edit_PSW_pass1->text(), QStringLiteral("Key1"));
    EXPECT_EQ(psw->Edit_PSW_pass2->text(), QStringLiteral("Key1"));
    EXPECT_EQ(psw->Edit_PSW_Name->text(), QStringLiteral("Ivan"));
    EXPECT_EQ(psw->Label_PSW_Date_Set->text(), QStringLiteral("2024.03.09"));
    EXPECT_EQ(psw->Memo_PSW_Comm->toPlainText(), QStringLiteral("brakes"));

    const QString plain = QStringLiteral("ORVIX 5 Bluetooth Version 5.20  Date 2020.05.25");
    const QString saved_name = Program_Name;
    Program_Name = QStringLiteral("ORVIX 5");
    struct Case
    {
        bool connected, shown, master;
        QString caption;
    };
    const QString owner = plain + QString(15, QLatin1Char(' ')) + QStringLiteral("By setting - Ivan");
    const Case cases[] = {
        {false, true, false, plain},
        {true, false, false, plain},
        {true, true, false, owner},
        {true, true, true, owner + QStringLiteral(" MASTER")},
        {false, true, true, plain + QStringLiteral(" MASTER")},
    };
    for (const Case &c : cases) {
        Link_Connected = c.connected;
        Main_Shown = c.shown;
        Master_Mode = c.master;
        GEN_Update_Caption();
        EXPECT_EQ(form->windowTitle(), c.caption) << c.connected << c.shown << c.master;
    }
    // A controller without an owner name: the plain caption.
    Link_Connected = true;
    Master_Mode = false;
    psw->Edit_PSW_Name->clear();
    GEN_Update_Caption();
    EXPECT_EQ(form->windowTitle(), plain);
    Program_Name = saved_name;
}

TEST_F(PasswordWindow, NoPasswordWithTheCheckOnShowsTheWarningWithItsDoNotShowBox)
{
    Settings.CheckPassword = true;
    Reply(QString(), false, true);
    ASSERT_TRUE(psw->isVisible());
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Warning);
    EXPECT_TRUE(PSW.PSW_Unlocked);
    EXPECT_TRUE(psw->CheckBox_PSW_Not_Show->isVisible());
    EXPECT_TRUE(psw->Edit_PSW_Name->text().isEmpty()) << "no owner record without a password";
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(psw->Label_PSW_Not_Show, &release);
    EXPECT_TRUE(psw->CheckBox_PSW_Not_Show->isChecked());
    EXPECT_FALSE(Settings.CheckPassword);

    // Setting: the set panel with today's date, Establish waiting for two equal passwords.
    psw->Button_PSW_SettingClick();
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Set);
    EXPECT_EQ(psw->Label_PSW_Date_Set->text(), PSW_Today());
    EXPECT_FALSE(psw->Button_PSW_Set->isEnabled());
    EXPECT_TRUE(psw->Label_PSW_Cnt->text().endsWith(QStringLiteral("Remaining free symbols : 8")));
    psw->Button_PSW_CancelClick();
    EXPECT_FALSE(psw->isVisible());

    // From the tools menu the box is not offered.
    PSW_Menu_Show();
    EXPECT_TRUE(psw->isVisible());
    EXPECT_FALSE(psw->CheckBox_PSW_Not_Show->isVisible());
}

TEST_F(PasswordWindow, EstablishNeedsTwoEqualPasswordsAndQueuesTheWrite)
{
    struct Case
    {
        const char *first, *second;
        bool enabled;
    };
    const Case cases[] = {{"abc", "abd", false}, {"abc", "abc", true}, {"", "", false}, {"abc", "", false}};
    for (const Case &c : cases) {
        psw->Edit_PSW_pass1->setText(QString::fromLatin1(c.first));
        psw->Edit_PSW_pass2->setText(QString::fromLatin1(c.second));
        EXPECT_EQ(psw->Button_PSW_Set->isEnabled(), c.enabled) << c.first << "/" << c.second;
    }
    psw->Label_PSW_Date_Set->setText(QStringLiteral("2024.03.09"));
    psw->Edit_PSW_Name->setText(QStringLiteral("Ivan"));
    psw->Edit_PSW_Phone->setText(QStringLiteral("+370"));
    psw->Memo_PSW_Comm->setPlainText(QStringLiteral(" note\nline two "));
    psw->show();

    Answer_Confirm(QMessageBox::No);
    psw->Button_PSW_SetClick();
    EXPECT_FALSE(Queued(20));
    EXPECT_TRUE(PSW.PSW_Password.isEmpty());

    Answer_Confirm(QMessageBox::Yes);
    psw->Button_PSW_SetClick();
    EXPECT_TRUE(Queued(20));
    EXPECT_EQ(PSW.PSW_Password, QStringLiteral("abc"));
    EXPECT_EQ(PSW.PSW_Owner_Record, QStringLiteral("2024.03.09/Ivan//+370///note\r\nline two"));
    EXPECT_TRUE(Settings.CheckPassword);
    EXPECT_TRUE(PSW.PSW_Unlocked);
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Ok);
    EXPECT_EQ(psw->Label_PSW_Ok->text(), QStringLiteral("Password establish"));

    // The write's remember step (script word 51) keeps the password's hash and a one-line record.
    int register_updates = 0;
    ON_CALL(Config_Fakes().Config_Commands, CFG_Log_Update).WillByDefault([&] { ++register_updates; });
    PSW_Remember();
    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("abc")));
    EXPECT_EQ(PSW.PSW_Owner_Record, QStringLiteral("2024.03.09/Ivan//+370///note line two"));
    EXPECT_EQ(register_updates, 0) << "no car number, no register line";
}

TEST_F(PasswordWindow, DeleteAndFactoryResetUnlockAndQueueTheirScripts)
{
    Reply(QStringLiteral("Key1"));
    ASSERT_FALSE(PSW.PSW_Unlocked);
    psw->show();

    int controls = 0, points = 0, table = 0, diagram = 0;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_To_Controls).WillByDefault([&] { ++controls; });
    ON_CALL(Fake_Calibration().Calibration_Main_Window, CLB_Default_Points).WillByDefault([&] { ++points; });
    ON_CALL(Fake_Calibration().Calibration_Reply_Views, CLB_Diagram_Draw).WillByDefault([&] { ++diagram; });
    ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, TAB_Default).WillByDefault([&] { ++table; });
    Answer_Confirm(QMessageBox::Yes);
    psw->Button_PSW_DefaultClick();
    EXPECT_TRUE(Queued(21));
    EXPECT_TRUE(PSW.PSW_Unlocked);
    Expect_Lock_Parts(true);
    EXPECT_TRUE(PSW.PSW_Password.isEmpty());
    EXPECT_TRUE(psw->Edit_PSW_Name->text().isEmpty());
    EXPECT_EQ(psw->Label_PSW_Ok->text(), QStringLiteral("Password canceled and set to factory settings"));
    EXPECT_EQ(controls, 1);
    EXPECT_EQ(points, 1);
    EXPECT_GE(diagram, 1);
    EXPECT_EQ(table, 1);

    PSW.PSW_Password = QStringLiteral("Key1");
    Answer_Confirm(QMessageBox::Yes);
    psw->Button_PSW_ClrClick();
    EXPECT_TRUE(Queued(20));
    EXPECT_TRUE(PSW.PSW_Password.isEmpty());
    EXPECT_EQ(psw->Label_PSW_Date_Set->text(), PSW_Today());
    EXPECT_EQ(psw->Label_PSW_Ok->text(), QStringLiteral("Password canceled"));
    // The remember step has nothing to keep for an empty password.
    PSW_Remember();
    EXPECT_FALSE(QFileInfo::exists(PSW_File_Path()));
}

TEST_F(PasswordWindow, ScriptsOfActionCodes20And21)
{
    const auto program = [](int from, int count) {
        std::vector<int> words;
        for (int i = from; i < from + count; ++i)
            words.push_back(Script_State.Script_Program[i]);
        return words;
    };
    PSW_Write_Request();
    EXPECT_EQ(program(1, 7), (std::vector<int>{26, 47, 23, 48, 51, 8, 4}));
    PSW_Default_Request();
    // The factory reset writes the configuration too: it ends as every configuration write does.
    EXPECT_EQ(program(1, 30), (std::vector<int>{26, 47, 23, 48, 51, 35, 23, 36, 221, 4, 60, 23, 61, 209, 7,
                                                52, 55, 23, 56, 208, -4, 39, 23, 40, 43, 23, 44, 20, 8, 4}));
    EXPECT_EQ(Script_State.Script_PC, 1);
}

TEST_F(PasswordWindow, PasswordScriptsLeaveNoTransmissionMessageInTheStatusLine)
{
    Link_Words_Register();
    QStringList messages;
    ON_CALL(Fake_Link_Window().Link_Status_Line, IND_Add_Message).WillByDefault([&messages](const QString &text, int) {
        if (!messages.contains(text))
            messages << text;
    });
    ON_CALL(Fake_Link_Window().Link_Status_Line, IND_Remove_Message).WillByDefault([&messages](const QString &text) { messages.removeAll(text); });
    struct Case
    {
        const char *name;
        void (*request)();
    };
    for (const Case &c : {Case{"password write", PSW_Write_Request}, Case{"factory reset", PSW_Default_Request}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        c.request();
        // Every frame's reply runs the next pass; the script is over once the poll is built.
        bool announced = false;
        for (int pass = 0; pass < 60 && Script_State.Script_Program[1] != 28; ++pass) {
            Script_Step();
            announced = announced || !messages.isEmpty();
        }
        ASSERT_EQ(Script_State.Script_Program[1], 28) << "the script never returned to polling";
        EXPECT_TRUE(announced) << "the write's length announcement shows the message";
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QStringLiteral(", ")));
    }
}

TEST_F(PasswordWindow, OwnerFieldsKeepToTheRoomOfTheRecord)
{
    psw->show();
    psw->Button_PSW_SettingClick();
    psw->Edit_PSW_Name->setText(QString(20, QLatin1Char('n')));
    psw->Edit_PSW_Phone->setText(QString(12, QLatin1Char('p')));
    // Name of 20, phone of 12: room 11; the empty comments may take 8 characters (3 go to "///").
    psw->Owner_Field_Enter(psw->Memo_PSW_Comm);
    EXPECT_TRUE(psw->Label_PSW_Cnt->text().startsWith(QStringLiteral("Comment.\n")));
    EXPECT_TRUE(psw->Label_PSW_Cnt->text().endsWith(QStringLiteral(" : 11")));
    psw->Memo_PSW_Comm->setPlainText(QString(15, QLatin1Char('c')));
    EXPECT_EQ(psw->Memo_PSW_Comm->toPlainText(), QString(8, QLatin1Char('c')));
    EXPECT_TRUE(psw->Label_PSW_Cnt->text().endsWith(QStringLiteral(" : 0")));
    // No room left: the name keeps its length and cannot grow.
    psw->Owner_Field_Enter(psw->Edit_PSW_Name);
    EXPECT_EQ(psw->Edit_PSW_Name->maxLength(), 20);

    // Keys: Enter moves from the first password to the second, and on to the name only when they match.
    psw->Edit_PSW_pass1->setText(QStringLiteral("ab"));
    psw->Edit_PSW_pass2->setText(QStringLiteral("ax"));
    psw->Edit_PSW_pass2->setFocus();
    Key(psw->Edit_PSW_pass2, Qt::Key_Return);
    EXPECT_EQ(psw->focusWidget(), psw->Edit_PSW_pass1);
    psw->Edit_PSW_pass2->setText(QStringLiteral("ab"));
    Key(psw->Edit_PSW_pass2, Qt::Key_Down);
    EXPECT_EQ(psw->focusWidget(), psw->Edit_PSW_Name);
}

TEST_F(PasswordWindow, ReplyWithUnprintableBytesShowsReplacementCharacters)
{
    Decoders.PSW_Password = QStringLiteral("pw");
    Decoders.PSW_Owner = PSW_Owner_Parse(QStringLiteral("2024.03.09/Iv\x01n//\x7F"));
    PSW_Reply_Show();
    PSW_Show_Owner();
    EXPECT_EQ(psw->Edit_PSW_Name->text(), QStringLiteral("Iv") + QChar(0xFFFD) + QStringLiteral("n"));
    EXPECT_EQ(psw->Edit_PSW_Phone->text(), QString(QChar(0xFFFD)));
    // Written back, the replacement character is a plain "?".
    psw->Edit_PSW_Input->setText(QStringLiteral("pw"));
    psw->Button_PSW_CheckClick();
    EXPECT_EQ(PSW.PSW_Owner_Record, QStringLiteral("2024.03.09/Iv?n//?"));
}

TEST_F(PasswordWindow, NewReplyWhileAResultIsShownKeepsTheWindowOpen)
{
    Reply(QStringLiteral("Key1"));
    psw->Edit_PSW_Input->setText(QStringLiteral("Key1"));
    psw->Button_PSW_CheckClick();
    ASSERT_TRUE(psw->Timer_PSW_OK->isActive());
    // The controller is connected again before the result has gone: its reply shows the check panel,
    // and the result's timer no longer closes the window.
    Reply(QStringLiteral("Other2"));
    EXPECT_FALSE(psw->Timer_PSW_OK->isActive());
    EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Check);
    EXPECT_FALSE(PSW.PSW_Unlocked);
}

// The window open with a result or a question, a new reply (the configuration read again) or the
// Tools menu lays it out again in place: it is never hidden and shown again, which a window manager
// takes for a new window whose stay-on-top it may drop.
TEST_F(PasswordWindow, OpenWindowShownAgainIsLaidOutInPlace)
{
    class Hides : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Hide;
            return false;
        }
    };
    struct Case
    {
        const char *name;
        std::function<void()> again;
    };
    const Case cases[] = {
        {"the reply again", [this] { Reply(QStringLiteral("Key1")); }},
        {"the Tools menu", [] { PSW_Menu_Show(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reply(QStringLiteral("Key1"));
        ASSERT_TRUE(psw->isVisible());
        psw->Panel_Show(psw->Panel_PSW_Ok); // a result on its way out
        psw->Timer_PSW_OK->start();
        Hides hides;
        psw->installEventFilter(&hides);
        c.again();
        psw->removeEventFilter(&hides);
        EXPECT_EQ(hides.count, 0) << "hidden and shown again";
        EXPECT_TRUE(psw->isVisible());
        EXPECT_TRUE(psw->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(psw->Timer_PSW_OK->isActive()) << "the result no longer closes the window";
        EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Check) << "laid out for what it shows now";
        EXPECT_EQ(psw->CheckBox_PSW_Not_Show->isVisibleTo(psw.get()), false);
        psw->hide();
    }
}

TEST_F(PasswordWindow, LockReachesTheShowingToolWindowAndTheCaptionFollowsTheLink)
{
    TForm_Tools tools;
    tools.show();
    Reply(QStringLiteral("Key1"));
    EXPECT_FALSE(tools.isEnabled());
    psw->Edit_PSW_Input->setText(QStringLiteral("Key1"));
    psw->Button_PSW_CheckClick();
    EXPECT_TRUE(tools.isEnabled());

    // The caption names the owner while the controller is connected, and no longer once it is gone.
    Link_Connected = true;
    Main_Shown = true;
    GEN_Update_Caption();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("By setting - Ivan")));
    Link_Connected = false;
    emit Link_Connection().Disconnected();
    EXPECT_EQ(form->windowTitle(), GEN_Caption_Plain_Text());
}

namespace {

// Notes, in order, each raise by the program (and each showing) of the watched windows.
class Raise_Order : public QObject
{
public:
    explicit Raise_Order(std::initializer_list<QWidget *> windows)
    {
        for (QWidget *w : windows)
            w->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange)
            seen << watched->objectName();
        return false;
    }
};

} // namespace

// A question of the program open over the password window (the consultant's, after Yes to the
// viewer, whose configuration read asks for the password again): the reply lays the window out, shown
// anew or in place, but the question keeps the keyboard and stands above it. The window asks for
// nothing the question does not let it have: a window manager raises the window it activates, over
// the question, which then no longer takes Escape or Enter.
TEST_F(PasswordWindow, AReplyWhileAQuestionIsOpenLeavesTheQuestionAboveWithTheKeyboard)
{
    psw->setObjectName(QStringLiteral("Password"));
    for (const bool open_before : {true, false}) {
        SCOPED_TRACE(open_before ? "the window open" : "the window closed");
        psw->hide();
        if (open_before) {
            Reply(QStringLiteral("Key1"));
            ASSERT_TRUE(psw->isVisible());
        }
        QPointer<QMessageBox> question;
        const QWidget *asked = nullptr, *active_after = nullptr;
        QStringList order;
        QTimer::singleShot(0, psw.get(), [&] {
            question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(question);
            asked = question;
            ASSERT_TRUE(Wait_Until([&] { return QApplication::activeWindow() == question; },
                                   std::chrono::milliseconds(2000), "the question active"));
            Raise_Order raises{psw.get(), question};
            Reply(QStringLiteral("Key1"));
            // The raises the program asked for, then what came of them.
            QApplication::processEvents();
            QApplication::processEvents();
            order = raises.seen;
            active_after = QApplication::activeWindow();
            question->done(QMessageBox::No);
        });
        EXPECT_FALSE(Modal_Ask(QStringLiteral("Commander"), QStringLiteral("Allow?"), QStringLiteral("Commander")));
        EXPECT_TRUE(psw->isVisible());
        EXPECT_EQ(Shown_Panel(), psw->Panel_PSW_Check);
        EXPECT_EQ(active_after, asked) << "the question lost the keyboard to "
                                                 << (active_after ? qPrintable(active_after->objectName()) : "none");
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(order.last(), QStringLiteral("Commander")) << "raised last: " << qPrintable(order.join(QLatin1Char(' ')));
    }
}
