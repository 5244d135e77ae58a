// The test windows as shown: the controls follow their models, the live values reach them only while
// they are open, and every window fits its texts. ORVIX_SHOT_DIR (when set) receives a picture of
// each window.

#include "diagnostics/form_bv_drive.h"
#include "diagnostics/form_map_temper.h"
#include "diagnostics/form_pv.h"
#include "diagnostics/form_rxtx_data.h"
#include "diagnostics/inject_detect.h"
#include "config/diagnostics_config_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "core/globals.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/live_data.h"

#include <QCheckBox>
#include <QFrame>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Does nothing when the variable is unset or empty. The result of the save is not checked, so a
// picture that can't be written does not fail a test.
void Save_Picture(QWidget *w, const char *name)
{
    const QByteArray dir = qgetenv("ORVIX_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// No label cuts its text.
void Expect_Texts_Fit(QWidget *window)
{
    // The search goes through all nested children. Each text is measured in the label's own font
    // and compared with the label's current width, so call this once the window is laid out and
    // its texts are filled in.
    for (QLabel *l : window->findChildren<QLabel *>()) {
        // Empty and hidden labels show nothing to cut, and wrapping ones may use several lines.
        // Visibility is asked relative to the window, so a label inside a hidden panel is skipped
        // too.
        if (l->text().isEmpty() || l->wordWrap() || !l->isVisibleTo(window))
            continue;
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
    }
}

// Reads the palette, not the painted pixels, so it fits panels that are coloured through their
// palette. The drive window's time panel is coloured by style sheet and is checked through that
// text instead.
QColor Window_Colour(QWidget *w) { return w->palette().color(QPalette::Window); }

// The windows work on global state: live values, the action queue, the control word and the
// connection flag. Both ends of each test reset what the tests change there, so a left-over action
// or a connected link can't leak into the next one. Config_Object is not covered; a test that
// alters it has to put it back.
class Test_Windows_Shown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Link_Frames.Link_Control_Word = 0;
        Link_Connected = false;
    }
    void TearDown() override
    {
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Diagnostics_Data.Inject_Detect_Running = false;
        Link_Connected = false;
    }
};

TEST_F(Test_Windows_Shown, DriveWindowFollowsTheRepliesOnlyWhileOpen)
{
    // The window is reachable through the global pointer while the unique_ptr owns it. Each test
    // clears the global as its last step, before the owner deletes the window at the end of the
    // scope, so the pointer does not outlive its window.
    std::unique_ptr<TForm_Bv_Drive> form(Form_Bv_Drive = new TForm_Bv_Drive());
    Live.Live_RPM = 1500;
    Diagnostics_Live().Drive_Test_Update(); // not open: nothing changes
    EXPECT_EQ(form->Label_Drive_RPM_Current->text(), QStringLiteral("0"));

    form->show();
    EXPECT_EQ(form->windowTitle().isEmpty(), false);
    EXPECT_TRUE(form->RadioButton_Drive_RPM->isChecked());
    EXPECT_FALSE(form->SpinEdit_Drive_Speed_From->isEnabled());
    EXPECT_TRUE(form->SpinEdit_Drive_RPM_From->isEnabled());
    // Two replies are needed here: the first gives the window 1500, the second takes the engine to
    // 2500, and after that the run is under way with its timer on and the panel in the running
    // colour.
    Diagnostics_Live().Drive_Test_Update();
    Live.Live_RPM = 2500;
    Diagnostics_Live().Drive_Test_Update();
    EXPECT_EQ(form->Label_Drive_RPM_Current->text(), QStringLiteral("2500"));
    EXPECT_TRUE(form->Timer_Bv_Drive->isActive());
    EXPECT_TRUE(form->Panel_Drive_Time->styleSheet().contains(TColor_To_QColor(Drive_Panel_Running).name()));
    // The timer counts tenths; the next reply shows them.
    for (int i = 0; i < 23; ++i)
        form->Timer_Bv_DriveTimer();
    // The handler was called 23 times by hand, which stands for 2.3 s without waiting. Reaching
    // 4100 ends the run: the timer stops and the time stays on show in the finished colour.
    Live.Live_RPM = 4100;
    Diagnostics_Live().Drive_Test_Update();
    EXPECT_FALSE(form->Timer_Bv_Drive->isActive());
    EXPECT_EQ(form->Label_Drive_Current_Time->text(), QStringLiteral("2.3"));
    EXPECT_EQ(form->Label_Drive_Current_Time->palette().color(QPalette::WindowText), TColor_To_QColor(clAqua));
    Expect_Texts_Fit(form.get());
    Save_Picture(form.get(), "drive_rpm");

    // The user's edit goes through the coupling.
    form->SpinEdit_Drive_RPM_From->setValue(3900);
    EXPECT_EQ(form->SpinEdit_Drive_RPM_To->value(), 4100);

    // Speed mode: calibration by "Set".
    form->RadioButton_Drive_Speed->click();
    // Speed mode can't measure until engine speed has been tied to road speed, so the time panel
    // and the upper speed field stay disabled until Set is pressed.
    EXPECT_FALSE(form->Panel_Drive_Time->isEnabled());
    EXPECT_FALSE(form->SpinEdit_Drive_Speed_To->isEnabled());
    Live.Live_RPM = 2400;
    Diagnostics_Live().Drive_Test_Update();
    // Set takes the engine speed of the last reply, 2400, as the lower limit and derives the upper
    // one from it, 4000. The reply has to come before the click for this value to be the one used.
    form->Button_Drive_Set->click();
    EXPECT_TRUE(form->Panel_Drive_Time->isEnabled());
    EXPECT_TRUE(form->SpinEdit_Drive_Speed_To->isEnabled());
    EXPECT_EQ(form->SpinEdit_Drive_RPM_From->value(), 2400);
    EXPECT_EQ(form->SpinEdit_Drive_RPM_To->value(), 4000);
    Save_Picture(form.get(), "drive_speed");

    form->close();
    EXPECT_FALSE(form->Model.Active);
    Live.Live_RPM = 900;
    Diagnostics_Live().Drive_Test_Update();
    // The label keeps 2400 from the last reply before closing; the 900 sent afterwards must not
    // reach it.
    EXPECT_EQ(form->Label_Drive_RPM_Current->text(), QStringLiteral("2400"));
    Form_Bv_Drive = nullptr;
}

TEST_F(Test_Windows_Shown, RatioWindowStartsAfreshOnEveryShow)
{
    std::unique_ptr<TForm_PV> form(Form_PV = new TForm_PV());
    Live.Live_Petrol_Avg = 3456;
    Live.Live_Press_Coll = 45;
    // This reply comes before the window is shown and must not count. Had it been collected, the
    // average below would be (76.8 + 76.8 + 80) / 3 = 77.87.
    Diagnostics_Live().PV_Ratio_Update();
    EXPECT_TRUE(form->Label_PV_Curr->text().isEmpty()); // not shown
    form->show();
    Diagnostics_Live().PV_Ratio_Update();
    Live.Live_Petrol_Avg = 4000;
    Live.Live_Press_Coll = 50;
    Diagnostics_Live().PV_Ratio_Update();
    EXPECT_EQ(form->Label_PV_Pet->text(), QStringLiteral("Petrol 4.00 mc"));
    EXPECT_EQ(form->Label_PV_Vac->text(), QStringLiteral("Vacuum 0.50 bar"));
    EXPECT_EQ(form->Label_PV_Curr->text(), QStringLiteral("Current 80.00"));
    // The average is the mean of the single ratios: 3456 / 45 = 76.8 and 4000 / 50 = 80 give 78.4.
    // Dividing the summed petrol by the summed pressure would give 78.48.
    EXPECT_EQ(form->Label_PV_Avr->text(), QStringLiteral("Average 78.40"));
    Expect_Texts_Fit(form.get());
    Save_Picture(form.get(), "pv");
    form->close();
    form->show();
    // Showing the window again starts with no samples, so an earlier session can't weigh on the
    // new average.
    EXPECT_EQ(form->Model.Count, 0);
    Form_PV = nullptr;
}

TEST_F(Test_Windows_Shown, MonitorShowsTheRawLinesAndTheMemory)
{
    std::unique_ptr<TForm_RxTx_Data> form(Form_RxTx_Data = new TForm_RxTx_Data());
    form->show();
    // The text of a line decides its label. The name before the colon is not enough, since both
    // Lambda lines share it and yet belong to different labels.
    const std::pair<const char *, QLabel *> lines[] = {
        {"Lambda : Dec = 512;  Hex = 200;  Fac = 0.00", form->Label_Lambda},
        {"Lambda : T, \u00B0C = 0.0", form->Label_Lambda2},
        {"TempInside : Dec = 300;  Hex = 12C", form->LAbel_TempInside},
        {"Power : Dec = 700;  Hex = 2BC", form->Label_Power},
        {"PressVap : Dec = 600;  Hex = 258", form->Label_PressVap},
        {"PressColl : Dec = 300;  Hex = 12C", form->Label_PressColl},
        {"PressDiff : Dec = 300;  Hex = 12C", form->Label_PressDiff},
    };
    for (const auto &[line, label] : lines)
        Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QString::fromUtf8(line));
    // Checked in a second pass, after all lines have been sent, so a line that overwrote another
    // line's label would show up.
    for (const auto &[line, label] : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(label->text(), QString::fromUtf8(line));
    }
    form->RxTx_Eeprom_Show(QByteArrayLiteral("EEPROM \x07\x0E\x15\x1C#*18?FMT[bipw~\x85\x8C\x93\x9A\xA1\xA8"));
    // Each byte appears as a space and two upper-case hex digits, which is why the text begins
    // with a space. Just the first eight bytes are compared.
    EXPECT_TRUE(form->Label_Eeprom_Data->text().startsWith(QStringLiteral(" 45 45 50 52 4F 4D 20 07")));
    // The frames of the trace: count and bytes of each kind in its own pair of fields.
    const struct
    {
        RxTx_Frame_Kind kind;
        // Built from literals with a known length, because the first frame holds zero bytes.
        // Converting from a plain C string would stop at the first zero and leave 2 bytes instead
        // of 5.
        QByteArray bytes;
        QLineEdit *count, *dump;
        const char *text;
    } frames[] = {
        {RxTx_Frame_Kind::Sent, QByteArrayLiteral("\x1A\x23\x00\x00\x3D"), form->Edit_Tx_byte, form->Edit_Tx_buf, " 1A 23 00 00 3D"},
        {RxTx_Frame_Kind::Received, QByteArrayLiteral("\x1A\x23\x3D"), form->Edit_Rx_byte, form->Edit_Rx_buf, " 1A 23 3D"},
        {RxTx_Frame_Kind::Faulty, QByteArrayLiteral("\x1A\x23\x3E\x01"), form->Edit_Rx_Error_byte, form->Edit_Rx_Error_buf, " 1A 23 3E 01"},
    };
    for (const auto &f : frames)
        Diagnostics_Frame_Monitor().RxTx_Frame_Show(f.kind, f.bytes);
    for (const auto &f : frames) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(f.count->text(), QString::number(f.bytes.size()));
        EXPECT_EQ(f.dump->text(), QLatin1String(f.text));
    }
    Expect_Texts_Fit(form.get());
    Save_Picture(form.get(), "rxtx");
    // "EE" asks for the memory read.
    form->SpeedButton2->click();
    // The fixture emptied the queue and nothing before the click is expected to fill it, so the
    // first action taken is the one from the button.
    EXPECT_EQ(Action_Queue_Take(), 27);
    Form_RxTx_Data = nullptr;
}

TEST_F(Test_Windows_Shown, TemperatureListFromTheReplyBytes)
{
    std::unique_ptr<TForm_MAP_Temper> form(Form_MAP_Temper = new TForm_MAP_Temper());
    EXPECT_FALSE(form->CheckBox_MapT_Refresh->isChecked());
    form->show(); // not connected: nothing is asked
    // Showing the window ticks the refresh box even without a connection; the connection decides
    // whether a request is queued.
    EXPECT_TRUE(form->CheckBox_MapT_Refresh->isChecked());
    EXPECT_EQ(Action_Queue.Count, 0);
    // The reply holds two blocks of 24 values, starting at byte 2 and at byte 34. The first is the
    // P/V figure, the second the idle correction for the same row.
    for (int i = 0; i < 24; ++i) {
        Link_Frames.Link_Rx_Frame[2 + i] = quint8(i == 0 ? 255 : 90 + i);
        Link_Frames.Link_Rx_Frame[2 + 32 + i] = quint8(i == 0 ? 255 : i == 1 ? 0x8A : 0x76);
    }
    Diagnostics_Script_Steps().MAP_Temper_List_Fill();
    ASSERT_EQ(form->ListBox_MapT->count(), 24);
    // 255 in the second block reads as 0.00 and not as a large correction. Other values count from
    // 128: 0x8A is 138, ten above, and gives 0.08, while 0x76 is 118, ten below, and gives -0.08.
    EXPECT_TRUE(form->ListBox_MapT->item(0)->text().endsWith(QStringLiteral("P/V = 255  Idle run, ms =  0.00")));
    EXPECT_TRUE(form->ListBox_MapT->item(1)->text().endsWith(QStringLiteral("P/V =  91  Idle run, ms =  0.08")));
    EXPECT_TRUE(form->ListBox_MapT->item(2)->text().endsWith(QStringLiteral("P/V =  92  Idle run, ms = -0.08")));
    // Every row is readable in full.
    const QFontMetrics fm(form->ListBox_MapT->font());
    // Compared with the viewport and not the list itself, since the frame and a scroll bar take
    // their room from the list's width.
    EXPECT_LE(fm.horizontalAdvance(form->ListBox_MapT->item(2)->text()), form->ListBox_MapT->viewport()->width());
    Save_Picture(form.get(), "map_temper");
    Link_Connected = true;
    form->Button_MapT_RefreshClick();
    form->Button_MapT_ClearClick();
    // The queue hands actions back in the order they were asked for: refresh gives 48, then clear
    // gives 47.
    EXPECT_EQ(Action_Queue_Take(), 48);
    EXPECT_EQ(Action_Queue_Take(), 47);
    form->close();
    EXPECT_FALSE(form->CheckBox_MapT_Refresh->isChecked());
    Form_MAP_Temper = nullptr;
}

TEST_F(Test_Windows_Shown, DetectionWindowStartsOnShowAndLightsTheResult)
{
    std::unique_ptr<TForm_Inject_Detect> form(Form_Inject_Detect = new TForm_Inject_Detect());
    Diagnostics_Data.Inject_Detect_Flag = true;
    Inject_Detect_Closed = false;
    // Opening the window also starts the detection: the control word becomes 1, action 22 is
    // queued, the request flag is used up and the running flag is set. The flag and
    // Inject_Detect_Closed are set beforehand so that each change can be seen.
    Diagnostics_Config_Page().Inject_Detect_Button(true);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Link_Frames.Link_Control_Word, 1);
    EXPECT_EQ(Action_Queue_Take(), 22);
    EXPECT_FALSE(Diagnostics_Data.Inject_Detect_Flag);
    EXPECT_TRUE(Diagnostics_Data.Inject_Detect_Running);
    EXPECT_FALSE(form->Label_Inject_Detect->isVisible());
    for (int i = 0; i < 3; ++i)
        Diagnostics_Link_Events().Inject_Detect_Animate();
    // The lamp colours depend on how many animation steps have run; after three, the group lamp is
    // red and the sequential one yellow.
    EXPECT_EQ(Window_Colour(form->Panel_WID_NoSequent), TColor_To_QColor(clRed));
    EXPECT_EQ(Window_Colour(form->Panel_WID_Sequent), TColor_To_QColor(clYellow));
    EXPECT_FALSE(form->Image_Wait_Inject_Detect->pixmap().isNull());
    Expect_Texts_Fit(form.get());
    Save_Picture(form.get(), "detect_running");

    // The parameters read back say group injection.
    Config_Object.NoSequentInject = true;
    Config_Object.MonoInject = false;
    // The result is read from Config_Object, so the parameters have to be in place before this
    // call. It lights the matching lamp and starts the countdown at 3.
    Diagnostics_Script_Steps().Inject_Detect_Result();
    EXPECT_EQ(Window_Colour(form->Panel_WID_NoSequent), TColor_To_QColor(clLime));
    EXPECT_TRUE(form->Label_Wait_Inject_Detect->isVisible());
    EXPECT_EQ(form->Label_Wait_Inject_Detect->text(), QStringLiteral("3"));
    EXPECT_TRUE(form->Timer_Inject_Detect->isActive());
    Save_Picture(form.get(), "detect_result");
    // Three ticks count down to 0 with the window still open. The interval is then 500 ms, so the
    // zero stays visible briefly, and the fourth tick closes the window, stops the timer and
    // clears the running flag.
    for (const char *shown : {"2", "1", "0"}) {
        form->Timer_Inject_DetectTimer();
        EXPECT_EQ(form->Label_Wait_Inject_Detect->text(), QLatin1String(shown));
    }
    EXPECT_EQ(form->Timer_Inject_Detect->interval(), 500);
    form->Timer_Inject_DetectTimer();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Inject_Detect_Closed);
    EXPECT_FALSE(Diagnostics_Data.Inject_Detect_Running);
    EXPECT_FALSE(form->Timer_Inject_Detect->isActive());
    // The fixture does not reset Config_Object, so the flag is cleared here for the tests that
    // follow.
    Config_Object.NoSequentInject = false;
    Form_Inject_Detect = nullptr;
}

} // namespace
