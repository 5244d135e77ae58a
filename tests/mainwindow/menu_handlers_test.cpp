// The main menu's items and the window-opening buttons: each reaches the routine of its owner; the
// links and the mail link as the desktop gets them; the manager program's start; the wiring
// diagram's file; the reset-to-defaults question.

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/menu_handlers.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/qt_print.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"
#include "link/service_functions_data.h"

#include <QGroupBox>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The desktop as the tests see it: every request is written down, nothing starts.
class Recording_Shell final : public Menu_Shell_Interface
{
public:
    // Links are kept fully encoded, so the expected strings in the tests carry escapes such as %20
    // rather than blanks.
    QStringList urls;
    struct Start
    {
        QString program;
        QStringList arguments;
    };
    // One entry for each start that was asked for, in order. The third parameter of Start_Program
    // is not recorded, so the tests can say nothing about it.
    QList<Start> starts;
    // The answer to every Program_Running question, whichever program is named; a test sets it to
    // act out a copy that already runs.
    bool running = false;
    QString chosen_file; // empty: the dialog is cancelled
    QStringList dialog_folders;

    void Open_Url(const QUrl &url) override { urls << url.toString(QUrl::FullyEncoded); }
    bool Start_Program(const QString &program, const QStringList &arguments, const QString &) override
    {
        starts.append({program, arguments});
        return true;
    }
    bool Program_Running(const QString &) override { return running; }
    // The starting folder is recorded before the answer is looked at, so a cancelled dialog leaves
    // an entry in dialog_folders too. FileName is written only when a file was chosen.
    bool Choose_File(TFileDialog *dialog) override
    {
        dialog_folders << dialog->InitialDir;
        if (chosen_file.isEmpty())
            return false;
        dialog->FileName = chosen_file;
        return true;
    }
    bool font_chosen = false; // the technician's answer in the font dialog
    QFont font_answer;
    QColor colour_answer;
    QFont font_offered;
    // The offered font is copied first because an accepted dialog overwrites the same Font field;
    // it shows what the handler put into the dialog. After a cancel neither Font nor Color is
    // touched.
    bool Choose_Font(TFontDialog *dialog) override
    {
        font_offered = dialog->Font;
        if (!font_chosen)
            return false;
        dialog->Font = font_answer;
        dialog->Color = colour_answer;
        return true;
    }
};

// Opens a main window over fake subsystems, with the recording shell in place of the desktop. Most
// fakes set up here append their routine's name to calls, so a test triggers an item and compares
// the whole list in order: a routine called twice or too early fails as surely as one not called.
// Globals outlive the fixture, so what a test changes in them has to be undone in TearDown or it
// leaks into the next test.
class Menu_Handlers_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Language = QStringLiteral("English");
        Window_Fakes_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Action_Queue_Clear();
        UI_Action_Clear();
        MSG_Close();
        Color_Defaults();
        // The copies are taken before the window opens and before a test writes its own names and
        // folders.
        saved_config = Config_Object;
        saved_program_name = Program_Name;
        saved_manager_dir = Manager_Dir;
        saved_language_dir = Language_Dir;
        saved_program_dir = Program_Dir;
        saved_help_dir = Help_Dir;
        saved_fw_version = FW_Ident.FW_Version_Number;
        Live = Live_Values_Record{};
        // Menu_Shell_Set hands back the shell that was in use. It is kept because the recording
        // shell is a member of this fixture and must be replaced before the fixture is destroyed.
        saved_shell = Menu_Shell_Set(&shell);
        Open_Main_Window();

        // ON_CALL only sets what a fake does when it is called. Whether the call came, and in
        // which order, is checked by comparing calls, not by gmock.
        ON_CALL(Config_Fakes().Config_Commands, CFG_Open_Dialog).WillByDefault([this] { calls << "CFG_Open_Dialog"; });
        ON_CALL(Config_Fakes().Config_Commands, CFG_Save_Dialog).WillByDefault([this] { calls << "CFG_Save_Dialog"; });
        ON_CALL(Config_Fakes().Config_Commands, Menu_File_Prn_ManualClick).WillByDefault([this] { calls << "Menu_File_Prn_ManualClick"; });
        ON_CALL(Config_Fakes().Config_Commands, TS_Show).WillByDefault([this] { calls << "TS_Show"; });
        ON_CALL(Config_Fakes().Config_Commands, GLS_Show).WillByDefault([this] { calls << "GLS_Show"; });
        ON_CALL(Config_Fakes().Config_Commands, Inject_Set_Panel_Build).WillByDefault([this] { calls << "Inject_Set_Panel_Build"; });
        // Answers true without an entry in calls, so the lists the tests expect do not mention
        // this check.
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        ON_CALL(Config_Fakes().Config_Answers, CFG_Reset_Defaults).WillByDefault([this] { calls << "CFG_Reset_Defaults"; });
        // The argument becomes part of the entry: code 18 is recorded as "CFG_Transmit(18)", so
        // one comparison covers both the call and its code.
        ON_CALL(Config_Fakes().Config_Answers, CFG_Transmit).WillByDefault([this](int code) { calls << QStringLiteral("CFG_Transmit(%1)").arg(code); });
        ON_CALL(Fake_Calibration().Calibration_Main_Window, ADJ_Show).WillByDefault([this] { calls << "ADJ_Show"; });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, TAB_Default).WillByDefault([this] { calls << "TAB_Default"; });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, TAB_Color).WillByDefault([this] { calls << "TAB_Color"; });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, CLB_Default_Diagram).WillByDefault([this] { calls << "CLB_Default_Diagram"; });
        ON_CALL(Fake_Diagnostics().Diagnostics_Windows, Drive_Test_Show).WillByDefault([this] { calls << "Drive_Test_Show"; });
        ON_CALL(Fake_Diagnostics().Diagnostics_Windows, RxTx_Data_Show).WillByDefault([this] { calls << "RxTx_Data_Show"; });
        ON_CALL(Service_Fakes().Service_Commands, PRN_Show).WillByDefault([this] { calls << "PRN_Show"; });
        ON_CALL(Service_Fakes().Loader_Link, Loader_Show).WillByDefault([this] { calls << "Loader_Show"; });
        ON_CALL(Service_Fakes().Service_Commands, LDR_Open).WillByDefault([this] { calls << "LDR_Open"; });
        // False stands for no newsletter shown, after which the News item goes on to the file
        // dialog. A test that wants the other path replaces this action with one that returns
        // true.
        ON_CALL(Service_Fakes().Service_Commands, FTP_News_Show_Newest).WillByDefault([this] { calls << "FTP_News_Show_Newest"; return false; });
        ON_CALL(Service_Fakes().Connection_Services, Log_Event).WillByDefault([this](std::uint8_t type, const QString &text) {
            calls << QStringLiteral("Log_Event(%1, %2)").arg(type).arg(text);
            return true;
        });
        ON_CALL(Fake_Link_Window().Serial_Number_Window, NUM_Show).WillByDefault([this] { calls << "NUM_Show"; });
    }
    void TearDown() override
    {
        // The window goes first, while the shell, the fakes and the test's globals are still there
        // for it to use.
        Close_Main_Window();
        Menu_Shell_Set(saved_shell);
        MSG_Close();
        Config_Object = saved_config;
        Program_Name = saved_program_name;
        Manager_Dir = saved_manager_dir;
        Language_Dir = saved_language_dir;
        Program_Dir = saved_program_dir;
        Help_Dir = saved_help_dir;
        FW_Ident.FW_Version_Number = saved_fw_version;
        // No copy was saved of this flag, nor of the live values, link state, master mode and
        // default kind below: they go to fixed values, not to what they held before the test.
        CFG_Transfer.CFG_Write_Pending = false;
        Live = Live_Values_Record{};
        Link_Connected = false;
        Master_Mode = false;
        Default_Kind = 0;
        Action_Queue_Clear();
        UI_Action_Clear();
        // The recording actions hold a pointer to this fixture, so the fakes are reset while it
        // still exists.
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Window_Fakes_Reset();
    }

    // Lists the waiting action codes in queue order. Slots are counted from 1, hence the loop runs
    // up to and including Count; an empty queue gives an empty list.
    QList<int> Queued() const
    {
        QList<int> codes;
        for (int i = 1; i <= Action_Queue.Count; ++i)
            codes << Action_Queue.Slot[i];
        return codes;
    }
    Recording_Shell shell;
    Menu_Shell_Interface *saved_shell = nullptr;
    QStringList calls;
    Config_Class saved_config;
    QString saved_program_name, saved_manager_dir, saved_language_dir, saved_program_dir, saved_help_dir;
    qint32 saved_fw_version = 0;
};

// All rows share one window, so the records, the queue, the link state and the version are set
// anew before each trigger. An item may call a routine, queue an action code or do both: the
// stroke item calls Inject_Set_Panel_Build and queues 3, while the two transfer items only queue 5
// or 6. Both lists are compared in full, empty ones included.
TEST_F(Menu_Handlers_Test, EachItemReachesItsRoutine)
{
    const struct {
        // The table names the member, not the action itself; the ->* operator finds the action in
        // the window opened for this test.
        QAction *TForm_Orvix::*item;
        bool connected;
        QStringList calls;
        QList<int> queued;
    } cases[] = {
        {&TForm_Orvix::Menu_File_Transmit_CFG, true, {}, {5}},
        {&TForm_Orvix::Menu_File_Receive_CFG, true, {}, {6}},
        {&TForm_Orvix::Menu_File_Load_CFG, false, {"CFG_Open_Dialog"}, {}},
        {&TForm_Orvix::Menu_File_Save_CFG, false, {"CFG_Save_Dialog"}, {}},
        {&TForm_Orvix::Menu_File_Prn_Service, false, {"PRN_Show"}, {}},
        {&TForm_Orvix::Menu_File_Prn_Manual, false, {"Menu_File_Prn_ManualClick"}, {}},
        {&TForm_Orvix::Menu_Tools_Loader, false, {"Loader_Show"}, {}},
        {&TForm_Orvix::Menu_Tools_Loader, true, {"LDR_Open"}, {}},
        {&TForm_Orvix::Menu_Tools_TS, false, {"TS_Show"}, {}},
        {&TForm_Orvix::Menu_Tools_Stroke, false, {"Inject_Set_Panel_Build"}, {3}},
        {&TForm_Orvix::Menu_Tools_Test, false, {"Drive_Test_Show"}, {}},
        {&TForm_Orvix::Menu_Tools_ADJ, false, {"ADJ_Show"}, {}},
        {&TForm_Orvix::Menu_About_RxTx, false, {"RxTx_Data_Show"}, {}},
        {&TForm_Orvix::Menu_Number, false, {"NUM_Show"}, {}},
        {&TForm_Orvix::Menu_Help_News, false, {"FTP_News_Show_Newest"}, {}},
    };
    for (const auto &c : cases) {
        QAction *item = form.get()->*c.item;
        calls.clear();
        Action_Queue_Clear();
        Link_Connected = c.connected;
        // Any value other than 0 would do to make the loader item's effect visible: without a
        // connection it clears the version to 0, with one it leaves 412.
        FW_Ident.FW_Version_Number = 412;
        item->trigger();
        EXPECT_EQ(calls, c.calls) << item->objectName().toStdString();
        EXPECT_EQ(Queued(), c.queued) << item->objectName().toStdString();
        if (item == form->Menu_Tools_Loader) {
            EXPECT_EQ(FW_Ident.FW_Version_Number, c.connected ? 412 : 0);
        }
    }

    // The last row of the table left its own entry in the list, which would spoil the next
    // comparison.
    calls.clear();
    // The level-sensor group's settings button (built with the configuration pages).
    Button_CFG_GLS_SetClick();
    EXPECT_EQ(calls, QStringList{"GLS_Show"});
}

// The click asks for the opposite of the present mark but does not move the mark. With the item
// unticked, Live.Stroke_Flag becomes true and the item stays unticked; with it ticked, the flag
// becomes false and the tick stays. Action 3 is queued in both directions.
TEST_F(Menu_Handlers_Test, StrokeAsksTheOppositeAndLeavesTheMark)
{
    for (const bool marked : {false, true}) {
        form->Menu_Tools_Stroke->setChecked(marked);
        Action_Queue_Clear();
        form->Menu_Tools_Stroke->trigger();
        EXPECT_EQ(form->Menu_Tools_Stroke->isChecked(), marked);
        EXPECT_EQ(Live.Stroke_Flag, !marked);
        EXPECT_EQ(Queued(), QList<int>{3});
    }
}

TEST_F(Menu_Handlers_Test, InteractiveViewSwitchesOnAndOff)
{
    form->Menu_View_Interactive->trigger();
    EXPECT_TRUE(Settings.F1_Design);
    // isVisibleTo tells whether the panel would show if the form did, so the check holds whether
    // or not the form itself is on the screen.
    EXPECT_TRUE(form->Panel_GEN->isVisibleTo(form.get()));
    EXPECT_EQ(form->Menu_View_CLB->text(), LNG_Text("Label_About_F1") + "/" + LNG_Text("Label_About_F3"));

    // In master mode the remote side learns of the change.
    Master_Mode = true;
    // The action is set only after the first click, so the count of 1 below covers the click in
    // master mode alone.
    ON_CALL(Service_Fakes().Viewer_Window_Capture, Viewer_Windows_Write).WillByDefault([this] { calls << "Viewer_Windows_Write"; });
    form->Menu_View_Interactive->trigger();
    EXPECT_EQ(calls.count("Viewer_Windows_Write"), 1);
    // The second click takes back all three effects of the first: the setting, the panel and the
    // joined caption, which shrinks to the F3 text alone.
    EXPECT_FALSE(Settings.F1_Design);
    EXPECT_FALSE(form->Panel_GEN->isVisibleTo(form.get()));
    EXPECT_EQ(form->Menu_View_CLB->text(), LNG_Text("Label_About_F3"));
}

// Each item puts its own code into Default_Kind and opens the same question. The first loop checks
// codes and question without answering; the two parts after it press Yes and No to show that only
// Yes reaches the restoring routines.
TEST_F(Menu_Handlers_Test, DefaultItemsAskFirstAndRestoreOnlyOnYes)
{
    const struct {
        QAction *TForm_Orvix::*item;
        int kind;
    } items[] = {{&TForm_Orvix::Menu_Default_CLB, 3}, {&TForm_Orvix::Menu_Default_CFG, 1},
                 {&TForm_Orvix::Menu_Default_RPM, 2}, {&TForm_Orvix::Menu_Default_ADJ, 4},
                 {&TForm_Orvix::Menu_Default_All, 0}};
    for (const auto &c : items) {
        // 99 is none of the five codes, so an item that fails to set its own is noticed. This
        // matters most for the last row, whose code 0 could otherwise be a leftover.
        Default_Kind = 99;
        (form.get()->*c.item)->trigger();
        EXPECT_EQ(Default_Kind, c.kind);
        EXPECT_EQ(MSG_Kind, MSG_Kinds::Restore_Defaults);
        EXPECT_EQ(MSG_Text, "Error_Sure");
        EXPECT_EQ(MSG_Colour, clGreen);
        EXPECT_TRUE(calls.isEmpty()) << "nothing is restored before the answer";
        // The question is closed unanswered, so that the next row's checks look at a question of
        // its own.
        MSG_Close();
    }

    // Yes on the RPM table restores it and sends it; No on the configuration restores nothing.
    form->Menu_Default_RPM->trigger();
    // The loop above reads the message fields straight after the trigger, but a button can be
    // pressed only once the question is open, so the test waits for MSG_Open. ASSERT ends the test
    // on a timeout instead of clicking into nothing.
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "question shown"));
    MSG_Button_Click(MSG_Button_Yes);
    // The order counts: the table is restored before it is sent, so the controller gets the
    // default values, and the colouring comes last.
    EXPECT_EQ(calls, (QStringList{"TAB_Default", "CFG_Transmit(18)", "TAB_Color"}));
    MSG_Close();

    calls.clear();
    form->Menu_Default_CFG->trigger();
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "question shown"));
    MSG_Button_Click(MSG_Button_No);
    EXPECT_TRUE(calls.isEmpty());
}

TEST(Menu_Links, WebLinks)
{
    const struct {
        const char *setting;
        const char *scheme;
        const char *link;
    } cases[] = {
        {"forum.orvix.example", "http", "http://forum.orvix.example"},
        {"www.orvix.example/download", "http", "http://www.orvix.example/download"},
        {"shop.orvix.example", "https", "https://shop.orvix.example"},
        // A setting with its own scheme is taken as it is.
        {"https://blog.orvix.example", "http", "https://blog.orvix.example"},
        {"http://shop.orvix.example", "https", "http://shop.orvix.example"},
        {"", "http", ""},
        {"forum orvix.example", "http", ""},
        {"ftp://files.orvix.example", "http", ""},
        {"javascript:alert(1)", "http", ""},
        {"user@evil.example/x", "http", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Web_Link(c.setting, c.scheme), QString::fromLatin1(c.link)) << c.setting;
}

TEST(Menu_Links, WebsiteTakesTheLanguageFolderOnlyInTheStockBuild)
{
    const struct {
        const char *setting;
        bool private_label;
        int row;
        const char *code;
        const char *link;
    } cases[] = {
        {"www.orvix.example", false, 2, "ru", "http://www.orvix.example/ru/"},
        {"www.orvix.example", false, 1, "en", "http://www.orvix.example/en/"},
        {"www.orvix.example", false, 3, "lt", "http://www.orvix.example/lt/"},
        {"www.orvix.example", false, 5, "de", "http://www.orvix.example/en/"},
        {"www.orvix.example", false, 0, "", "http://www.orvix.example/en/"},
        {"https://www.orvix.example/", false, 2, "ru", "https://www.orvix.example/ru/"},
        {"www.label.example", true, 2, "ru", "http://www.label.example"},
        {"", false, 2, "ru", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Website_Link(c.setting, c.private_label, c.row, c.code), QString::fromLatin1(c.link))
            << c.setting << " " << c.row;
}

// The mail setting may come with blanks around it, with one mailto: in any letter case, or with a
// subject of its own, which is replaced by the program's. Everything else must be a single plain
// address: a second mailto:, a second @, an added &cc= field, a blank inside or a missing @ gives
// no link at all.
TEST(Menu_Links, MailLinkIsOneValidLink)
{
    const QString expected = QStringLiteral("mailto:support@orvix.example?subject=Support%20ORVIX%205");
    const struct {
        const char *setting;
        QString link;
    } cases[] = {
        {"support@orvix.example", expected},
        {"mailto:support@orvix.example", expected},
        {"MAILTO:support@orvix.example?subject=Old%20subject", expected},
        {" support@orvix.example ", expected},
        {"", QString()},
        {"support.orvix.example", QString()},
        {"mailto:mailto:support@orvix.example", QString()},
        {"support@orvix.example&cc=someone@else.example", QString()},
        {"sup port@orvix.example", QString()},
        {"a@b@orvix.example", QString()},
    };
    for (const auto &c : cases) {
        const QUrl url = Mail_Link(c.setting, QStringLiteral("ORVIX 5"));
        // An invalid QUrl is turned into an empty string, so the rows that expect no link test for
        // invalidity and not for some leftover text.
        EXPECT_EQ(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), c.link) << c.setting;
    }
}

TEST_F(Menu_Handlers_Test, InternetItemsOpenTheirLinksAndLogThem)
{
    // The stock name goes with the /ru/ folder expected for the website, and it is also the text
    // of the mail subject, where its blanks become %20.
    Program_Name = Stock_Program_Name;
    Settings.Internet_Website = QStringLiteral("www.orvix.example");
    Settings.Internet_Forum = QStringLiteral("forum.orvix.example");
    Settings.Internet_Blog = QStringLiteral("blog.orvix.example");
    Settings.Internet_Shop = QStringLiteral("shop.orvix.example");
    Settings.Internet_Download = QStringLiteral("www.orvix.example/download");
    Settings.Internet_Mail = QStringLiteral("mailto:support@orvix.example");
    Service_Functions_Data.Language_Row = 2;
    Service_Functions_Data.Language_Code = QStringLiteral("ru");
    const struct {
        QAction *TForm_Orvix::*item;
        QString url;
        QString word;
    } cases[] = {
        {&TForm_Orvix::Menu_Internet_Website, "http://www.orvix.example/ru/", "Website"},
        {&TForm_Orvix::Menu_Internet_Forum, "http://forum.orvix.example", "Forum"},
        {&TForm_Orvix::Menu_Internet_Blog, "http://blog.orvix.example", "Blog"},
        {&TForm_Orvix::Menu_Internet_Shop, "https://shop.orvix.example", "Shop"},
        {&TForm_Orvix::Menu_Internet_Download, "http://www.orvix.example/download", "Download"},
        {&TForm_Orvix::Menu_Internet_Email,
         "mailto:support@orvix.example?subject=Support%20" + QString(Stock_Program_Name).replace(" ", "%20"), "Mail"},
    };
    for (const auto &c : cases) {
        shell.urls.clear();
        calls.clear();
        (form.get()->*c.item)->trigger();
        // The whole list is compared, so a click that opened its link twice would fail here.
        EXPECT_EQ(shell.urls, QStringList{c.url}) << c.word.toStdString();
        EXPECT_EQ(calls, QStringList{QStringLiteral("Log_Event(9, %1)").arg(c.word)});
    }

    // A link that cannot be built opens nothing, and is logged all the same.
    Settings.Internet_Forum = QStringLiteral("ftp://forum.orvix.example");
    // Web_Link refuses the ftp scheme, which makes this the case of a link that cannot be built.
    shell.urls.clear();
    calls.clear();
    form->Menu_Internet_Forum->trigger();
    EXPECT_TRUE(shell.urls.isEmpty());
    EXPECT_EQ(calls, QStringList{"Log_Event(9, Forum)"});
}

TEST_F(Menu_Handlers_Test, ManagerStartsOnceWithItsArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Settings.Manager_Name = QStringLiteral("QV-Manager");
    // The closing slash is needed: the program's path is made by putting Manager_Name straight
    // behind Manager_Dir.
    Manager_Dir = dir.path() + QStringLiteral("/QV-Manager/");
    // The blank in the folder name shows that the path travels as one argument and is not split in
    // two.
    Program_Dir = QStringLiteral("/opt/orvix program");

    // No program: the item goes and nothing starts.
    form->Menu_Manager->trigger();
    EXPECT_FALSE(form->Menu_Manager->isVisible());
    EXPECT_TRUE(shell.starts.isEmpty());
    EXPECT_TRUE(calls.isEmpty());

    ASSERT_TRUE(QDir().mkpath(Manager_Dir));
    QFile program(Manager_Dir + Settings.Manager_Name);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // A newly written file has no execute permission on Unix, so it is given to the owner here to
    // let the empty file pass for a program.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);

    form->Menu_Manager->trigger();
    // The item was hidden by the first click. The second one looks for the file again, finds it
    // and brings the item back.
    EXPECT_TRUE(form->Menu_Manager->isVisible());
    ASSERT_EQ(shell.starts.size(), 1);
    EXPECT_EQ(shell.starts[0].program, Manager_Dir + "QV-Manager");
    EXPECT_EQ(shell.starts[0].arguments, (QStringList{"1", "/opt/orvix program"}));
    EXPECT_EQ(calls, QStringList{"Log_Event(2, Manager)"});

    // Already running: no second copy, nothing logged.
    shell.running = true;
    calls.clear();
    form->Menu_Manager->trigger();
    // Still the one start from before: the running check comes ahead of both the start and the log
    // entry.
    EXPECT_EQ(shell.starts.size(), 1);
    EXPECT_TRUE(calls.isEmpty());
}

// The test builds a small process folder of its own and passes its path in place of the system's.
// Three numbered entries each give their name by a different source: the command line, the comm
// file and the target of the exe link. The name must match whole and in the same letter case, so
// "QV-Manage", "QV-Manager.exe" and "qv-manager" count as not running, as do an empty name and one
// with a path.
TEST(Menu_Process, RunningProgramIsMatchedByItsWholeName)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    const auto write = [&](const QString &entry, const char *file, const QByteArray &text) {
        QDir().mkpath(proc.path() + "/" + entry);
        QFile f(proc.path() + "/" + entry + "/" + file);
        // ASSERT_TRUE returns from this lambda only, so a failed write is reported but the test
        // goes on. It compiles because the lambda returns nothing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // The length is given because the text holds zero bytes between its arguments; without it
    // QByteArray would stop at the first one. Path 26, zero 1, "-x" 2 and the last zero 1 make 30.
    write("101", "cmdline", QByteArray("/opt/QV-Manager/QV-Manager\0-x\0", 30));
    write("102", "comm", "shell-helper\n");
    // An entry whose name is not a number is no process folder, hence Hidden-One is expected as
    // not running although its command line would match.
    write("self", "cmdline", QByteArray("/usr/bin/Hidden-One\0", 20));
    QDir().mkpath(proc.path() + "/103");
    // The link gives its name by where it points; nothing in the test creates the target itself.
    QFile::link("/usr/bin/Other-Tool", proc.path() + "/103/exe");

    const struct {
        const char *name;
        bool running;
    } cases[] = {
        {"QV-Manager", true},     {"QV-Manage", false},   {"QV-Manager.exe", false},
        {"qv-manager", false},    {"shell-helper", true}, {"Other-Tool", true},
        {"Hidden-One", false},    {"", false},            {"../QV-Manager", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Program_Running_Exact(proc.path(), c.name), c.running) << c.name;
}

// The name is built from the firmware, an underscore and the short form of the language: "QV4"
// with "Russian" gives QV4_Rus.jpg. If that file is missing the English one is taken, so "QV5"
// with "Russian" ends at QV5_Eng.jpg, and if that is missing too, as for "QV9", the path is empty.
// Firmware names with a slash or a blank inside are refused, even where the path would lead to an
// existing file, while a blank at the end is dropped.
TEST(Menu_Scheme, DiagramFileNameChecks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + "/Language";
    QDir().mkpath(folder);
    for (const char *name : {"Language/QV4_Rus.jpg", "Language/QV4_Eng.jpg", "Language/QV5_Eng.jpg", "Outside_Eng.jpg"}) {
        QFile f(root.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The name of this link fits the pattern and lies in the folder, but it resolves to a file
    // outside, which is why the "Link" row expects no path.
    QFile::link(root.path() + "/Outside_Eng.jpg", folder + "/Link_Eng.jpg");

    const struct {
        const char *firmware;
        const char *language;
        const char *file; // in the folder; empty: none
    } cases[] = {
        {"QV4", "Russian", "QV4_Rus.jpg"},
        {"QV4", "English", "QV4_Eng.jpg"},
        {"QV5", "Russian", "QV5_Eng.jpg"},
        {"QV4 ", "Russian", "QV4_Rus.jpg"}, // the controller pads its name
        {"QV4", "../x", "QV4_Eng.jpg"},
        {"QV9", "English", ""},
        {"../Outside", "English", ""},
        {"Q V4", "Russian", ""},
        {"QV4/../QV4", "Russian", ""},
        {"Link", "English", ""}, // a link out of the folder
        {"", "English", ""},
    };
    for (const auto &c : cases) {
        const QString expected = *c.file ? folder + "/" + c.file : QString();
        EXPECT_EQ(Scheme_File_Path(folder, c.firmware, c.language), expected) << c.firmware << " " << c.language;
    }
}

TEST_F(Menu_Handlers_Test, SchemeOpensTheDiagramOrLetsTheTechnicianChoose)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Language_Dir = root.path();
    Settings.Language = QStringLiteral("Russian");
    {
        // The inner block ends the life of the file object and so closes the file before the menu
        // item looks for it.
        QFile f(Language_Dir + "/QV4_Rus.jpg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    Config_Object.Program_Name = QStringLiteral("QV4");
    form->Menu_Help_Scheme->trigger();
    EXPECT_EQ(shell.urls, QStringList{QUrl::fromLocalFile(Language_Dir + "/QV4_Rus.jpg").toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(shell.dialog_folders.isEmpty());

    // An unsafe name is never looked up: the dialog opens in the language folder; cancelled, nothing opens.
    shell.urls.clear();
    Config_Object.Program_Name = QStringLiteral("../QV4_Rus");
    form->Menu_Help_Scheme->trigger();
    EXPECT_EQ(shell.dialog_folders, QStringList{Language_Dir});
    EXPECT_TRUE(shell.urls.isEmpty());
}

TEST_F(Menu_Handlers_Test, ManualAndNewsOpenTheChosenDocument)
{
    Help_Dir = QStringLiteral("/opt/orvix/Help");
    Program_Dir = QStringLiteral("/opt/orvix");
    // The same answer serves both dialogs below, so the two recorded links are equal and only the
    // starting folders tell the items apart.
    shell.chosen_file = QStringLiteral("/opt/orvix/Help/Manual.pdf");
    form->Menu_Help_Manual->trigger();
    form->Menu_Help_News->trigger();
    // The manual's dialog starts in Help_Dir itself, the newsletter's in the Newsletter folder
    // under Program_Dir. The second dialog appears because the fake from SetUp reports that no
    // newsletter was shown.
    EXPECT_EQ(shell.dialog_folders, (QStringList{"/opt/orvix/Help", "/opt/orvix/Newsletter"}));
    EXPECT_EQ(shell.urls, (QStringList(2, "file:///opt/orvix/Help/Manual.pdf")));

    // A newsletter shown by the service functions asks for no file.
    ON_CALL(Service_Fakes().Service_Commands, FTP_News_Show_Newest).WillByDefault([] { return true; });
    shell.dialog_folders.clear();
    form->Menu_Help_News->trigger();
    EXPECT_TRUE(shell.dialog_folders.isEmpty());
}

TEST_F(Menu_Handlers_Test, FontDialogStoresTheUserFont)
{
    Settings.Font_Name = QStringLiteral("DejaVu Sans");
    Settings.Font_Size = 9;
    Settings.Font_Style = fsItalic;
    // The font dialog's answer carries no charset, so this value has to come through an accepted
    // dialog unchanged.
    Settings.Font_Charset = 204;

    // Cancelled: nothing changes.
    form->Menu_Tools_Font->trigger();
    // The dialog opens with the font stored in the settings, not with a default one, so cancelling
    // and reopening shows the user's choice.
    EXPECT_EQ(shell.font_offered.pointSize(), 9);
    EXPECT_TRUE(shell.font_offered.italic());
    EXPECT_EQ(Settings.Font_Size, 9);

    shell.font_chosen = true;
    shell.font_answer = QFont(QStringLiteral("DejaVu Serif"), 12);
    shell.font_answer.setBold(true);
    shell.font_answer.setUnderline(true);
    shell.colour_answer = QColor(0x10, 0x20, 0x30);
    form->Menu_Tools_Font->trigger();
    EXPECT_EQ(Settings.Font_Name, "DejaVu Serif");
    EXPECT_EQ(Settings.Font_Size, 12);
    // The style is replaced, not added to: the italic from before is gone and only bold and
    // underline remain.
    EXPECT_EQ(Settings.Font_Style, Font_Styles(fsBold | fsUnderline));
    // TColor keeps red in the lowest byte and blue in the highest, so red 0x10, green 0x20 and
    // blue 0x30 become 0x302010.
    EXPECT_EQ(Settings.Font_Color, TColor(0x302010));
    EXPECT_EQ(Settings.Font_Charset, 204);
    EXPECT_EQ(UI_Action_Count, 0) << "a normal window takes the font at once";

    // A maximised window goes normal; the font and the maximising follow as deferred actions.
    form->setWindowState(Qt::WindowMaximized);
    // font_chosen is still true, so this dialog is accepted with the same answer as the one
    // before.
    form->Menu_Tools_Font->trigger();
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    // The order of the two actions matters: the font is applied to the normal window first, and
    // only then is the window maximised again.
    ASSERT_EQ(UI_Action_Count, 2);
    EXPECT_EQ(UI_Action_Kinds[0], 5);
    EXPECT_EQ(UI_Action_Kinds[1], 6);
    EXPECT_EQ(UI_Action_Delays[0], 500);
}

} // namespace
