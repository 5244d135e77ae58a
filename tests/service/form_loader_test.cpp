// The loader window offscreen: its controls, the help text while not connected, the list walked
// from a HEX folder once the bootloader answers, the offered file selected, and its picture.
#include "service/form_loader.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "firmware_fixture.h"
#include "link/engine_test_util.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/port_search.h"
#include "link/service_functions_data.h"
#include "service/service_implementation.h"
#include "service/service_implementation_class.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

// Plays the bootloader by hand: the window builds its frames into Link_Frames, and Connect_Reply
// and Frame_Reply put the matching answers into the receive buffer and call Loader_Reply, with no
// port open.
class FormLoader : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString old_program_dir;
    int family = 0;
    std::unique_ptr<TForm_Loader> form;
    // The program's transmit timer while the test runs without one; TearDown gives it back.
    QTimer *kept_timer = nullptr;

    void SetUp() override
    {
        engine_test::Engine_Reset();
        Service_Register_All();
        // No line here: the bootloader's replies are given by the test, frames are only built.
        Link_Transmit_Stop();
        kept_timer = Timer_Transmit;
        // With no timer nothing sends the frame built last, so it stays in Link_Tx_Frame until the
        // test answers it.
        Timer_Transmit = nullptr;
        Loader_Family_Table();
        // The table counts from 1. The last family with cylinder variants wins, and the HEX files
        // are written for it.
        for (int i = 1; i <= Loader_Family_Count; ++i)
            if (Loader_Family[size_t(i)].Cylinder_Variants)
                family = i;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("HEX")));
        old_program_dir = Program_Dir;
        Program_Dir = dir.path();
        Loader_State = Loader_State_Class{};
        // Versions are kept as whole hundredths: 578 is 5.78, so the files the tests write as 5.80
        // to 5.95 are all newer than the device's.
        FW_Ident.FW_Version_Number = 578;
        FW_Ident.FW_Model_Index = 5;
        FW_Ident.FW_Model_Code = QStringLiteral("BVf6");
        FW_Ident.FW_Model_Quoted = QStringLiteral("\"QVflux 6\"");
        FW_Loader_Allowed = true;
    }
    void TearDown() override
    {
        // The window goes before the globals it works on are put back; the view and the open flag
        // are then cleared, so the next test can open a window of its own.
        if (form)
            form->hide();
        form.reset();
        Loader_View_Set(nullptr);
        Loader_Window_Open_Set(false);
        Program_Dir = old_program_dir;
        // Put back before the engine is reset, so that the reset finds the timer it had in SetUp.
        Timer_Transmit = kept_timer;
        MSG_Close();
        engine_test::Engine_Reset();
    }

    // Writes a small firmware file: the family byte, an info record with model, date and version,
    // and one record over four data bytes. The default model is the one the device in SetUp
    // accepts.
    void Hex(const QString &name, const QByteArray &version, const QByteArray &model = "BVflux6")
    {
        ASSERT_TRUE(fixture::Write(dir.filePath(QStringLiteral("HEX/") + name),
                                   fixture::Family_Byte(family) + fixture::Info(family, model, "2020.03.14", version)
                                       + fixture::Short(fixture::Bytes(4))));
    }

    // The bootloader's answer to the connect frame built when the window showed.
    void Connect_Reply(int version)
    {
        // Does what a transmission would do: the built frame becomes the sent one, which is the
        // frame a reply belongs to.
        std::memcpy(Link_Frames.Link_Sent_Frame, Link_Frames.Link_Tx_Frame, sizeof Link_Frames.Link_Sent_Frame);
        // The reply is five bytes: F1, 81, the version, the family's letter and the sum of these
        // four. Version 12 is shown as 0.12 in the window.
        QByteArray reply("\xF1\x81", 2);
        reply += char(version);
        reply += char(Loader_Family[size_t(family)].Letter);
        // The sum is taken over what is there so far, so it has to be appended last.
        reply += char(fixture::Sum(reply));
        std::memcpy(Link_Frames.Link_Rx_Frame, reply.constData(), size_t(reply.size()));
        Service_Implementation::Instance().Loader_Reply();
    }

    // The bootloader's answer to the header or data frame built last: address, command, sum.
    void Frame_Reply()
    {
        std::memcpy(Link_Frames.Link_Sent_Frame, Link_Frames.Link_Tx_Frame, sizeof Link_Frames.Link_Sent_Frame);
        QByteArray reply("\xF1", 1);
        // The command is echoed from the sent frame, so one helper can answer header and data
        // frames alike.
        reply += char(Link_Frames.Link_Sent_Frame[1]);
        reply += char(fixture::Sum(reply));
        std::memcpy(Link_Frames.Link_Rx_Frame, reply.constData(), size_t(reply.size()));
        Service_Implementation::Instance().Loader_Reply();
    }

    void Show()
    {
        // Assigning a new window destroys one that is still held.
        form = std::make_unique<TForm_Loader>();
        form->show();
        ASSERT_TRUE(Wait_Until([this] { return form->isVisible(); }, Event_Timeout, "loader window shown"));
    }
};

TEST_F(FormLoader, HasEveryControlAtItsSize)
{
    Show();
    EXPECT_EQ(form->size(), QSize(745, 441));
    // The widgets are looked up by object name, so a control renamed or left out fails here under
    // its own name.
    for (const char *name :
         {"Panel_Bv_Loader", "Label_Loader_Port", "ComboBox_Loader_Ports", "Label_Connect_Loader", "Panel_Connect_Loader_Status",
          "Label_Connect_Loader_Protokol", "Label_Connect_Loader_Status", "Panel_Connect_Loader", "Label_Connect_Loader_Panel",
          "CheckBox_Loader_File_List", "Label_Loader_File_List", "ListBox_Loader_File_List", "Panel_Loader_BLE",
          "Panel_Loader_Prompt", "Label_Loader_Prompt", "Gauge_Loader_Transmit", "GroupBox_Loader", "Label_Loader_File_Name",
          "Edit_Loader_File_Name", "Label_Loader_File_Data", "Edit_Loader_File_Data", "Label_Loader_File_Ver",
          "Edit_Loader_File_Ver", "GroupBox_Loader_Filter", "Label_Loader_Filter_Device", "ComboBox_Loader_Filter_Device",
          "Label_Loader_Filter_Cylinder", "ComboBox_Loader_Filter_Cylinder", "CheckBox_Loader_Restore_CFG",
          "Label_Loader_Restore_CFG", "Button_Loader_Load", "Button_Loader_Exit"}) {
        SCOPED_TRACE(name);
        QWidget *w = form->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr);
        // The controls are nested in panels and boxes, so the corner is first mapped to the
        // window's coordinates.
        EXPECT_TRUE(form->rect().contains(w->mapTo(form.get(), w->rect().bottomRight()))) << "inside the window";
    }
    EXPECT_NE(form->findChild<QTimer *>(QStringLiteral("Timer_Loader_List")), nullptr);
    EXPECT_NE(form->findChild<QTimer *>(QStringLiteral("Timer_Restore_CFG")), nullptr);
    // The cast gives the address of the Loader_View part of the window, which need not be the
    // window's own address.
    EXPECT_EQ(&Loader_View_Get(), static_cast<Loader_View *>(form.get())) << "the window hears the exchange";
    // Not connected: the not-connected label, the help text of eight lines over the list, Load off.
    EXPECT_EQ(form->Label_Connect_Loader_Panel->text(), LNG_Text(QStringLiteral("Panel_Desconnect_Loader")));
    EXPECT_EQ(form->Label_Loader_Prompt->text().split(QLatin1Char('\n')).size(), 8);
    EXPECT_TRUE(form->Label_Loader_Prompt->text().startsWith(QStringLiteral("1. ")));
    // The same top edge: the help covers the list while there is nothing to list.
    EXPECT_EQ(form->Panel_Loader_Prompt->y(), form->ListBox_Loader_File_List->y());
    EXPECT_FALSE(form->Button_Loader_Load->isEnabled());
    EXPECT_FALSE(form->CheckBox_Loader_File_List->isVisible()) << "only in the diagnostic mode";
    EXPECT_TRUE(form->CheckBox_Loader_Restore_CFG->isChecked());
    EXPECT_TRUE(Service_Functions_Data.Loader_Active);
    if (const QByteArray out = qgetenv("ORVIX_SCREENSHOT_DIR"); !out.isEmpty())
        form->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/form_loader_help.png"));
    // The connect frame waits for the transmit timer.
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[0], 0xF1);
    // F1 81 is the connect frame, and the reply made by Connect_Reply starts with the same two
    // bytes.
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[1], 0x81);
}

// The system's serial ports, as given by the test; no Bluetooth.
class Listed_Ports : public TBluetooth_System
{
public:
    // Replaces the system's port search, so the box's content does not depend on the machine the
    // test runs on.
    explicit Listed_Ports(QStringList ports) : ports_(std::move(ports)) {}
    QStringList Serial_Ports() override { return ports_; }
    bool Available() const override { return false; }
    QList<Radio> Radios() override { return {}; }
    bool Device_Connected(const QString &, const QString &) override { return false; }
    bool Select_Devices() override { return false; }
    bool Remove_Device(const QString &, const QString &) override { return false; }

private:
    QStringList ports_;
};

TEST_F(FormLoader, PortBoxListsThePresentPortsAndSelectsTheConfiguredOne)
{
    const QStringList present{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/rfcomm0")};
    const struct
    {
        const char *name;
        QString configured;
        QStringList items;
        int selected;
    } rows[] = {
        {"configured port present", QStringLiteral("/dev/ttyUSB0"), present, 1},
        {"configured port absent (a pseudo-terminal)", QStringLiteral("/dev/pts/7"),
         present + QStringList{QStringLiteral("/dev/pts/7")}, 3},
        {"no port configured", QString(), present, -1},
    };
    const QString kept_port = Settings.Port_Name;
    // Set before any window is shown, since the box is filled from it by the time Show returns.
    BT_System_Set(std::make_unique<Listed_Ports>(present));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Settings.Port_Name = row.configured;
        Show();
        QStringList items;
        for (int i = 0; i < form->ComboBox_Loader_Ports->count(); ++i)
            items << form->ComboBox_Loader_Ports->itemText(i);
        EXPECT_EQ(items, row.items);
        EXPECT_EQ(form->ComboBox_Loader_Ports->currentIndex(), row.selected);
        EXPECT_EQ(form->ComboBox_Loader_Ports->currentText(), row.configured);
        form->hide();
        form.reset();
        // Destroying the window here goes round the normal exit, so the open flag is cleared by
        // hand before the next row opens another.
        Loader_Window_Open_Set(false);
    }
    BT_System_Set(nullptr);
    Settings.Port_Name = kept_port;
}

TEST_F(FormLoader, SkinnedCaptionsShowTheFirmAndTheModel)
{
    Settings.Firm_Box_Name = QStringLiteral("Workshop");
    Show();
    form->Captions_Create();
    // An assertion, because the next lines index into the list.
    ASSERT_EQ(form->Caption_Labels.size(), 2);
    EXPECT_EQ(form->Caption_Labels[0]->text(), QStringLiteral("Workshop"));
    EXPECT_EQ(form->Caption_Labels[1]->text(), LNG_Text(QStringLiteral("GroupBox_Loader_Filter")) + QStringLiteral("  \"QVflux 6\""));
    // While the drawn captions are up the box's own title is blank, otherwise both would show;
    // Captions_Free brings the title back.
    EXPECT_TRUE(form->GroupBox_Loader->title().trimmed().isEmpty());
    form->Captions_Free();
    EXPECT_TRUE(form->Caption_Labels.isEmpty());
    EXPECT_EQ(form->GroupBox_Loader->title(), LNG_Text(QStringLiteral("GroupBox_Loader")));
}

TEST_F(FormLoader, ListsTheFolderAndSelectsTheOfferedFile)
{
    Hex(QStringLiteral("flux6_585.hex"), "5.85");
    Hex(QStringLiteral("flux6 590.hex"), "5.90"); // a blank in the name
    Hex(QStringLiteral("flux6_595.hex"), "5.95");
    Hex(QStringLiteral("flux8_590.hex"), "5.90", "BVflux8"); // another model
    ASSERT_TRUE(fixture::Write(dir.filePath(QStringLiteral("HEX/broken.hex")), QByteArray("\x80", 1)));
    Service_Implementation::Instance().LDR_Update_Check();
    // The newest acceptable file is 5.95, as 595. The other model's 5.90 and the broken file do
    // not matter for it.
    EXPECT_EQ(Service_Functions_Data.LDR_Newer_Version, 595);
    // Now the offered version is neither the highest nor the lowest in the folder, so a window
    // that just took the first, the last or the newest file would be found out.
    Service_Functions_Data.LDR_Newer_Version = 590; // as if 5.90 had been the newest offered
    Show();
    Connect_Reply(12);
    EXPECT_TRUE(form->Label_Connect_Loader_Panel->text().endsWith(QStringLiteral(" : 0.12")));
    // The timer stops only after the closing tick, so the list is complete by then.
    ASSERT_TRUE(Wait_Until([this] { return !form->Timer_Loader_List->isActive(); }, Event_Timeout * 3, "list walked"));
    // Three of the five files: the other model and the broken one are left out.
    ASSERT_EQ(form->ListBox_Loader_File_List->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(form->ListBox_Loader_File_List->item(i)->text().contains("flux8")) << "another model is not listed";
    EXPECT_EQ(form->Firmware_Selected_Name, QStringLiteral("flux6 590.hex")) << "the real name, blank included";
    // The name field shows the device's model, not the file's name; the file's name is in
    // Firmware_Selected_Name.
    EXPECT_EQ(form->Edit_Loader_File_Name->text(), QStringLiteral("QVflux 6"));
    EXPECT_EQ(form->Edit_Loader_File_Ver->text(), QStringLiteral("5.90"));
    EXPECT_EQ(form->Edit_Loader_File_Data->text(), QStringLiteral("2020.03.14"));
    EXPECT_TRUE(form->Button_Loader_Load->isEnabled());
    EXPECT_FALSE(form->Label_Loader_File_List->isHidden());
    const QImage picture = form->grab().toImage();
    EXPECT_EQ(picture.size(), QSize(745, 441));
    if (const QByteArray out = qgetenv("ORVIX_SCREENSHOT_DIR"); !out.isEmpty())
        picture.save(QString::fromLocal8Bit(out) + QStringLiteral("/form_loader_list.png"));
}

TEST_F(FormLoader, LoadRightAfterTheWalkKeepsTheTransfersGaugeAndCompletes)
{
    Hex(QStringLiteral("flux6_580.hex"), "5.80");
    Show();
    Connect_Reply(12);
    // The walk is done; its closing tick is due half a second later. Load comes first.
    ASSERT_TRUE(Wait_Until([this] { return form->List_Closing_Tick; }, Event_Timeout * 3, "list walked"));
    // Load is already enabled before the closing tick, and this is what makes the overlap
    // possible: the transfer can start while the list's timer still has a tick to come.
    ASSERT_TRUE(form->Button_Loader_Load->isEnabled());
    form->Button_Loader_LoadClick();
    ASSERT_TRUE(Loader_State.Loader_File_Open);
    // The gauge runs over the file's size in bytes, so its maximum must be this size and not a
    // number left by the list walk.
    const qint64 size = QFileInfo(dir.filePath(QStringLiteral("HEX/flux6_580.hex"))).size();
    EXPECT_EQ(Loader_State.Gauge_Max, size);
    EXPECT_EQ(Loader_State.Gauge_Progress, 1);
    // The tick is called directly and not waited for, so it falls after the start of the load
    // every time.
    form->Firmware_List_Step(); // the closing tick
    EXPECT_FALSE(form->Timer_Loader_List->isActive());
    EXPECT_EQ(Loader_State.Gauge_Progress, 1) << "the tick leaves the transfer's count alone";
    // The bootloader answers every frame: the load runs to its end and completes.
    Connect_Reply(12);
    // One answer a frame. The limit of 20 is ample for a file with four data bytes and makes a
    // transfer that hangs fail the test instead of running for ever.
    for (int i = 0; i < 20 && !Loader_State.Transfer_Complete && !Loader_State.Transfer_Abandoned; ++i)
        Frame_Reply();
    EXPECT_TRUE(Loader_State.Transfer_Complete);
    EXPECT_FALSE(Loader_State.Transfer_Abandoned);
}

TEST_F(FormLoader, NoAcceptedFileClosesTheLoader)
{
    Hex(QStringLiteral("flux8_590.hex"), "5.90", "BVflux8");
    Show();
    Connect_Reply(12);
    ASSERT_TRUE(Wait_Until([this] { return !form->Timer_Loader_List->isActive(); }, Event_Timeout * 3, "list walked"));
    EXPECT_EQ(form->ListBox_Loader_File_List->count(), 0);
    // The exit waits for the bootloader's next reply.
    EXPECT_TRUE(form->isVisible());
    // With nothing to load the window has asked the bootloader to leave, and this second reply
    // lets it close.
    Connect_Reply(12);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_EQ(MSG_Text, QStringLiteral("MSG_Last_Soft"));
    EXPECT_FALSE(Service_Functions_Data.Loader_Active);
    // A window destroyed leaves the exchange without a view, not with a dangling one.
    const Loader_View *window = form.get();
    form.reset();
    // Only the addresses are compared; the old pointer is not followed, as its window is gone.
    EXPECT_NE(&Loader_View_Get(), window);
}

// A file that fails its check is listed where the list is not filtered (the diagnostic mode's box
// unticked); chosen, it leaves Load off, and the prompt says in red which file and why.
TEST_F(FormLoader, DamagedFileChosenSaysWhyLoadIsOff)
{
    const bool kept_mode = Settings.Service_Mode;
    // Has to be on before Show, because the box that switches the filter off is shown in this mode
    // only.
    Settings.Service_Mode = true;
    QByteArray bytes = fixture::Family_Byte(family) + fixture::Info(family, "BVflux6", "2020.03.14", "5.80")
                       + fixture::Short(fixture::Bytes(4));
    // The last byte is the sum of the last record. One more, wrapping from FF to 00, is always a
    // different value, and everything before it stays valid.
    bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) + 1); // the last record's sum
    ASSERT_TRUE(fixture::Write(dir.filePath(QStringLiteral("HEX/damaged.hex")), bytes));
    Show();
    // Unticked before the bootloader answers, since that answer starts the walk that applies the
    // filter.
    form->CheckBox_Loader_File_List->click(); // unticked: every file is listed
    ASSERT_FALSE(form->CheckBox_Loader_File_List->isChecked());
    Connect_Reply(12);
    ASSERT_TRUE(Wait_Until([this] { return form->List_Closing_Tick; }, Event_Timeout * 3, "list walked"));
    ASSERT_EQ(form->ListBox_Loader_File_List->count(), 1);
    // Nobody clicked the file: as the only one listed it is selected by the walk, and the prompt
    // follows from that.
    EXPECT_EQ(form->Firmware_Selected_Name, QStringLiteral("damaged.hex"));
    EXPECT_FALSE(form->Button_Loader_Load->isEnabled());
    const QString prompt = form->Label_Loader_Prompt->text();
    EXPECT_TRUE(prompt.startsWith(LNG_Text(QStringLiteral("Loader_File_Error")))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("\"damaged.hex\""))) << prompt.toStdString();
    // Looks for one word of the reason, so the rest of the message can be reworded freely.
    EXPECT_TRUE(prompt.contains(QStringLiteral("sum"))) << "the reason: " << prompt.toStdString();
    EXPECT_EQ(form->Label_Loader_Prompt->palette().color(QPalette::WindowText), QColor(Qt::red));
    if (const QByteArray out = qgetenv("ORVIX_SCREENSHOT_DIR"); !out.isEmpty())
        form->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/form_loader_damaged.png"));
    Settings.Service_Mode = kept_mode;
}

// A load the bootloader stopped answering (a power loss) is abandoned at the link's try limit; the
// failure stays in the prompt when the bootloader answers again and the list is walked anew, until
// the next load starts.
TEST_F(FormLoader, FailedLoadStaysToldWhenTheBootloaderAnswersAgain)
{
    Hex(QStringLiteral("flux6_580.hex"), "5.80");
    Show();
    Connect_Reply(12);
    ASSERT_TRUE(Wait_Until([this] { return form->List_Closing_Tick; }, Event_Timeout * 3, "list walked"));
    // The closing tick is taken by hand so that the walk is fully over before the load starts; the
    // overlap of the two has its own test above.
    form->Firmware_List_Step(); // the closing tick
    form->Button_Loader_LoadClick();
    ASSERT_TRUE(Loader_State.Loader_File_Open);
    MSG_Close();
    Connect_Reply(12);
    Frame_Reply(); // the first header answered; then the power goes
    // Called in place of running the link through all its tries, which would need a real timer.
    Loader_Link_Lost();
    ASSERT_TRUE(Loader_State.Transfer_Abandoned);
    const QString failed = LNG_Text(QStringLiteral("Error_Loader_Transmitt"));
    EXPECT_TRUE(form->Label_Loader_Prompt->text().startsWith(failed));
    // The bootloader is back: connected, the list walked, the file selected.
    Connect_Reply(12);
    ASSERT_TRUE(Wait_Until([this] { return form->List_Closing_Tick; }, Event_Timeout * 3, "list walked again"));
    EXPECT_TRUE(form->Button_Loader_Load->isEnabled()) << "a new load can start";
    // Checked after the second walk, because a walk that finds a file would otherwise put its own
    // text into the prompt.
    EXPECT_TRUE(form->Label_Loader_Prompt->text().startsWith(failed)) << form->Label_Loader_Prompt->text().toStdString();
    EXPECT_TRUE(form->Label_Loader_Prompt->text().endsWith(QStringLiteral("flux6_580.hex")));
    EXPECT_EQ(form->Label_Loader_Prompt->palette().color(QPalette::WindowText), QColor(Qt::red));
    if (const QByteArray out = qgetenv("ORVIX_SCREENSHOT_DIR"); !out.isEmpty())
        form->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/form_loader_failed.png"));
    // The next load clears it.
    form->Firmware_List_Step();
    form->Button_Loader_LoadClick();
    // "contains" and not "startsWith": the old failure must be nowhere in the prompt, not just
    // gone from its beginning.
    EXPECT_FALSE(form->Label_Loader_Prompt->text().contains(failed));
}

} // namespace
