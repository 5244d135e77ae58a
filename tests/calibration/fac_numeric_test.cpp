// The numeric correction factors: dead band, limits in both encodings, the byte encoders, and the
// clear and default sets on the page's controls.
#include "calibration/fac_numeric.h"
#include "config/calibration_car_file_interface.h"
#include "core/factor_codec.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "calibration/fac_nd_controls.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"


#include "core_ui/lng_apply.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <climits>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

TEST(NumericFactors, DeadBandJumpsOnlyOverTheSmallSteps)
{
    struct Case { int n, v, lo, hi, expected; };
    const Case cases[] = {
        {1, 0, -5, 5, 5},   {-1, 0, -5, 5, -5}, {4, 5, -5, 5, 0}, {-4, -5, -5, 5, 0},
        {3, 0, -5, 5, 3},   // typed inside the band: kept
        {6, 5, -5, 5, 6},   {-5, 0, -5, 5, -5}, {12, 0, -5, 5, 12},
        {-1, 0, 0, 5, -1},  // power: left to the control's minimum 0
        {1, 0, 0, 5, 5},    {4, 5, 0, 5, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FAC_Dead_Band_Step(c.n, c.v, c.lo, c.hi), c.expected) << c.n << " from " << c.v;
}

TEST(NumericFactors, PercentEncoderBytes)
{
    struct Case { int factor, support, scale, byte1, byte2; };
    const Case cases[] = {
        {1, 100, 32768, 2, 2 * 256 / 100},  {3, 100, 32768, 4, 4 * 256 / 100}, {4, 100, 32768, 6, 6 * 256 / 100},
        {5, 100, 32768, 7, 7 * 256 / 100},  {-10, 100, 32768, 141, 13 * 256 / 100},
        {10, 0, 32768, 5, 0},               {0, 100, 32768, 5, 0}, // no support, no factor: 5 and 0
        {10, 90, 4096, 13, 13 * 32 / 90},
        {INT_MAX, 1, 32768, 127, 255}, // no overflow: the largest magnitude, its companion at FF
        {-100, 100, 32768, 255, 255},   // 127 x 256 / 100 is 325: the companion at FF
    };
    for (const Case &c : cases) {
        std::uint8_t b1 = 0, b2 = 0;
        FAC_Encode_Percent(c.factor, c.support, c.scale, b1, b2);
        EXPECT_EQ(b1, c.byte1) << c.factor;
        EXPECT_EQ(b2, std::uint8_t(c.byte2)) << c.factor;
    }
}

TEST(NumericFactors, SignedAndScaledEncoderBytes)
{
    EXPECT_EQ(FAC_Encode_Signed(22), 29);
    EXPECT_EQ(FAC_Encode_Signed(-22), 157);
    EXPECT_EQ(FAC_Encode_Signed(0), 5);
    EXPECT_EQ(FAC_Encode_Signed(INT_MIN + 1), 255);
    std::uint8_t b1 = 0, b2 = 9;
    FAC_Encode_Scaled(10, 1.28, b1, b2);
    EXPECT_EQ(b1, 13);
    EXPECT_EQ(b2, 0);
    FAC_Encode_Scaled(-10, 1.31072, b1, b2);
    EXPECT_EQ(b1, 13 | 0x80);
    FAC_Encode_Scaled(0, 1.28, b1, b2);
    EXPECT_EQ(b1, 5);
}

TEST(NumericFactors, PressureLimitsInBothEncodings)
{
    // Newer encoding: 10 stays 10 (byte 13); the range is not touched.
    std::int32_t f = 10;
    FAC_Range range{-95, 95};
    FAC_Pressure_Limits_Of(f, range, true, 100, 100, 50);
    EXPECT_EQ(f, 10);
    EXPECT_EQ(range.Max, 95);
    // A factor whose byte would reach 128 becomes 99, range -99..99.
    f = 100;
    FAC_Pressure_Limits_Of(f, range, true, 100, 100, 50);
    EXPECT_EQ(f, 99);
    EXPECT_EQ(range.Min, -99);
    // Older encoding, support raw 100: 95 comes down by 5s to 75, the maximum 77.
    f = 95;
    range = {};
    FAC_Pressure_Limits_Of(f, range, false, 100, 100, 50);
    EXPECT_EQ(f, 75);
    EXPECT_EQ(range.Max, 77);
    EXPECT_EQ(range.Min, -77);
    f = -95;
    FAC_Pressure_Limits_Of(f, range, false, 100, 100, 50);
    EXPECT_EQ(f, -75);
    // A large support: the maximum is 95.
    f = 95;
    FAC_Pressure_Limits_Of(f, range, false, 200, 200, 50);
    EXPECT_EQ(range.Max, 95);
    EXPECT_EQ(f, 95);
}

TEST(NumericFactors, TemperatureAndPowerLimits)
{
    std::int32_t f = 95;
    FAC_Range range;
    FAC_Temperature_Limits_Of(f, range, 10); // 10 degrees: max 10 x 25500 div 4096 = 62
    EXPECT_EQ(range.Max, 62);
    EXPECT_EQ(f, 60);
    FAC_Temperature_Limits_Of(f, range, 90);
    EXPECT_EQ(range.Max, 95);
    // A support of 1 halves to 0: no division by zero, the factor comes to 0.
    f = 7;
    range = {0, 95};
    FAC_Power_Limits_Of(f, range, 1);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(range.Max, 0);
    f = 35;
    FAC_Power_Limits_Of(f, range, 1200);
    EXPECT_EQ(f, 35);
    EXPECT_EQ(range.Max, 95);
    EXPECT_EQ(range.Min, 0);
}

// The numeric view is built by its own library when the window makes page 9.
struct Page_Registered
{
    Page_Registered() { FAC_ND_Page_Register(); }
};

struct Page_Fixture : Page_Registered
{
    TForm_Orvix form;
    FAC_ND_Controls &page;
    Page_Fixture() : page(Built(form))
    {
        Config_Object = Config_Class{};
        Config_Object.Supp_DiffPress = 100;
        Config_Object.Supp_TempGas = 90;
        Config_Object.Supp_Power = 1200;
        Config_Object.Pressure_1_Bar = 50;
        FW_Ident = FW_Ident_Class{};
        CFG_Transfer = CFG_Transfer_State_Class{};
        FAC_Numeric_Connect();
        FAC_Numeric_Fill();
    }
    ~Page_Fixture() { Form_Orvix = nullptr; }
    static FAC_ND_Controls &Built(TForm_Orvix &f)
    {
        Form_Orvix = &f;
        FAC_ND_Controls *p = FAC_ND_Page();
        if (!p)
            throw std::runtime_error("the window built no numeric view");
        return *p;
    }
};

TEST(NumericFactors, ViewIsBuiltOnPage9WhenTheWindowIsMadeAndGoesWithIt)
{
    // No builder: the page's panel without the view.
    Page_Builders.FAC_Numeric = nullptr;
    {
        TForm_Orvix bare;
        Form_Orvix = &bare;
        EXPECT_EQ(FAC_ND_Page(), nullptr);
        EXPECT_EQ(bare.findChild<QWidget *>(QStringLiteral("Panel_CFG_Fac_Numeric")), nullptr);
        Form_Orvix = nullptr;
    }
    FAC_ND_Page_Register();
    auto form = Main_Window_Open();
    Form_Orvix = form.get();
    FAC_ND_Controls *page = FAC_ND_Page();
    ASSERT_NE(page, nullptr);
    // On page 9's panel, found by the names the language pass and the hints use.
    ASSERT_NE(page->Panel_CFG_Fac_Numeric, nullptr);
    EXPECT_EQ(page->Panel_CFG_Fac_Numeric->parentWidget(), form->Panel_CFG_Fac);
    EXPECT_EQ(form->findChild<TSpinEditFloat *>(QStringLiteral("EditFloat_CFG_Fac_ND_Turbo")), page->EditFloat_CFG_Fac_ND_Turbo);
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("Button_CFG_Fac_Clear")), page->Button_CFG_Fac_Clear);
    EXPECT_EQ(page->EditFloat_CFG_Fac_ND_PowerSupp->Position(), 1200);
    const QPointer<FAC_ND_Controls> alive(page);
    Main_Window_Close(form);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(FAC_ND_Page(), nullptr);
}

TEST(NumericFactors, SpinStepsJumpTheDeadBandTypedValuesStay)
{
    Page_Fixture p;
    TSpinEditFloat *edit = p.page.EditFloat_CFG_Fac_ND_TempGasS;
    ASSERT_TRUE(edit);
    edit->Set_Position(0);
    EXPECT_EQ(Config_Object.Infl_TempGas_S, 0);
    emit edit->Spin_Button()->OnUpClick();
    EXPECT_EQ(Config_Object.Infl_TempGas_S, 5);
    EXPECT_EQ(edit->Position(), 5);
    emit edit->Spin_Button()->OnDownClick();
    EXPECT_EQ(Config_Object.Infl_TempGas_S, 0);
    emit edit->Spin_Button()->OnDownClick();
    EXPECT_EQ(Config_Object.Infl_TempGas_S, -5);
    edit->setText(QStringLiteral("0.03")); // typed: stays
    EXPECT_EQ(Config_Object.Infl_TempGas_S, 3);
}

TEST(NumericFactors, ClearAndDefaultThroughTheControls)
{
    Page_Fixture p;
    FW_Ident.FW_Factor_Direct_Flag = true; // the percent encoding keeps 10 as it is
    FAC_Numeric_Fill();                    // another controller: its ranges
    Config_Object.Infl_Turbo = 7;
    FAC_Numeric_Default(); // no firmware level 64: the turbo factor is left alone
    EXPECT_EQ(Config_Object.Infl_DiffPress_S, 10);
    EXPECT_EQ(Config_Object.Infl_TempGas_B, 10);
    EXPECT_EQ(Config_Object.Infl_Power, 35);
    EXPECT_EQ(Config_Object.Infl_Turbo, 7);
    p.page.Button_CFG_Fac_Clear->click();
    EXPECT_EQ(Config_Object.Infl_DiffPress_B, 0);
    EXPECT_EQ(Config_Object.Infl_Power, 0);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_DiffPressS->Position(), 0);
}

// The power support goes halved: a step of the edit onto an odd value (12.05 V) keeps, shows and
// sends the value the controller reads (12.04 V), so that what the edit shows goes out and a car file
// of it opens again. Before, the field held 1205 and 602 (12.04 V) went out.
TEST(NumericFactors, ThePowerSupportSetBetweenTwoReadingsIsTheOneTheControllerReads)
{
    Page_Fixture p;
    TSpinEditFloat *edit = p.page.EditFloat_CFG_Fac_ND_PowerSupp;
    ASSERT_TRUE(edit);
    CFG_Transfer.CFG_Controls_Ready = true;
    edit->Set_Position(1200);
    EXPECT_EQ(Config_Object.Supp_Power, 1200);
    for (const int typed : {1205, 1999, 15, 1000}) {
        SCOPED_TRACE(typed);
        edit->Set_Position(typed);
        const int even = typed - typed % 2;
        EXPECT_EQ(Config_Object.Supp_Power, even);
        EXPECT_EQ(edit->Position(), even);
    }
    emit edit->Spin_Button()->OnUpClick();   // 1005
    EXPECT_EQ(Config_Object.Supp_Power, 1004);
    EXPECT_EQ(edit->Position(), 1004);
}

// The auto-calibration clears and restores the five influence factors: the edits show them, and
// showing sends nothing.
TEST(NumericFactors, FactorsIntoTheirEditsWithoutSending)
{
    Page_Fixture p;
    CFG_Transfer.CFG_Controls_Ready = true;
    Config_Object.Infl_DiffPress_B = 3;
    Config_Object.Infl_DiffPress_S = -2;
    Config_Object.Infl_TempGas_B = 4;
    Config_Object.Infl_TempGas_S = -1;
    Config_Object.Infl_Power = 2;
    const Config_Class before = Config_Object;
    const int changes = CFG_Transfer.Pending_Count;
    Calibration_Config_Fill().FAC_Factors_To_Controls();
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_DiffPressB->Position(), 3);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_DiffPressS->Position(), -2);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_TempGasB->Position(), 4);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_TempGasS->Position(), -1);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_Power->Position(), 2);
    EXPECT_EQ(Config_Object.Infl_DiffPress_S, before.Infl_DiffPress_S);
    EXPECT_EQ(CFG_Transfer.Pending_Count, changes) << "nothing to send";
    EXPECT_TRUE(CFG_Transfer.CFG_Controls_Ready);
}

TEST(NumericFactors, AFactorFromACarFileIsBroughtIntoItsRangeBeforeEncoding)
{
    Page_Fixture p;
    Config_Object.Infl_DiffPress_S = 120; // beyond any control range
    FAC_DiffPressS_Limits();
    EXPECT_LE(Config_Object.Infl_DiffPress_S, 95);
    std::uint8_t b1 = 0, b2 = 0;
    FAC_Encode_Percent(Config_Object.Infl_DiffPress_S, 100, 32768, b1, b2);
    EXPECT_EQ(b1 & 0x80, 0); // never the sign bit for a positive factor
    Config_Object.Supp_TempGas = 10;
    Config_Object.Infl_TempGas_B = -90;
    FAC_TempGasB_Limits();
    EXPECT_EQ(Config_Object.Infl_TempGas_B, -60);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_TempGasB->MinValue, -62);
}

// Factors and supports a controller gave (or a car file holds) beyond what the user may set stay as
// they are when the page is filled, and their edits show them; what the user then sets is bounded by
// the range the rule gives.
TEST(NumericFactors, ValuesBeyondTheControlsStayAsReadAndAreShown)
{
    Page_Fixture p;
    Config_Class &c = Config_Object;
    c.Supp_TempGas = 15;   // the temperature factors reach 93 at most
    c.Supp_Power = 0;
    c.Infl_DiffPress_S = -99;
    c.Infl_DiffPress_B = 99;
    c.Infl_TempGas_S = -97;
    c.Infl_TempGas_B = 97;
    c.Infl_Power = 150;
    c.Infl_Turbo = -99;
    const Config_Class read = c;
    CFG_Transfer.CFG_Controls_Ready = true;
    FAC_Numeric_Fill();
    FAC_Factors_Fill();
    const std::pair<TSpinEditFloat *, std::int32_t Config_Class::*> shown[] = {
        {p.page.EditFloat_CFG_Fac_ND_DiffPressS, &Config_Class::Infl_DiffPress_S},
        {p.page.EditFloat_CFG_Fac_ND_DiffPressB, &Config_Class::Infl_DiffPress_B},
        {p.page.EditFloat_CFG_Fac_ND_TempGasS, &Config_Class::Infl_TempGas_S},
        {p.page.EditFloat_CFG_Fac_ND_TempGasB, &Config_Class::Infl_TempGas_B},
        {p.page.EditFloat_CFG_Fac_ND_Power, &Config_Class::Infl_Power},
        {p.page.EditFloat_CFG_Fac_ND_Turbo, &Config_Class::Infl_Turbo},
        {p.page.EditFloat_CFG_Fac_ND_TempGasSupp, &Config_Class::Supp_TempGas},
        {p.page.EditFloat_CFG_Fac_ND_PowerSupp, &Config_Class::Supp_Power},
    };
    for (const auto &[edit, field] : shown) {
        EXPECT_EQ(c.*field, read.*field) << edit->objectName().toStdString();
        EXPECT_EQ(edit->Position(), read.*field) << edit->objectName().toStdString();
    }
    EXPECT_EQ(CFG_Transfer.Pending_Count, 0) << "nothing to send";
    // Typed beyond the rule's range: the nearest value in it is kept, shown and sent.
    p.page.EditFloat_CFG_Fac_ND_TempGasB->setText(QStringLiteral("0.96"));
    EXPECT_EQ(c.Infl_TempGas_B, 93);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_TempGasB->Position(), 93);
    p.page.EditFloat_CFG_Fac_ND_DiffPressS->setText(QStringLiteral("-0.98"));
    EXPECT_GE(c.Infl_DiffPress_S, FAC_Numeric_State.DiffPress_S.Min);
    EXPECT_GE(c.Infl_DiffPress_S, -95);
    EXPECT_EQ(p.page.EditFloat_CFG_Fac_ND_DiffPressS->Position(), c.Infl_DiffPress_S);
}

// Page 9's numeric view on an X server: every group, edit and caption inside the panel, nothing
// cut off (tests/CMakeLists.txt runs it under xvfb-run and keeps the picture).
TEST(NumericFactors, XvfbPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    Page_Fixture p;
    // The program's own colours, as the main window sets them at its start: a value off its default
    // is painted in the highlight and stays readable.
    Color_Defaults();
    FAC_Numeric_Fill();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([&p] { return static_cast<QWidget *>(&p.form); });
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([&p] { return static_cast<QWidget *>(&p.form); });
    LNG_Apply_Main();
    p.form.Panel_CFG->show();
    p.form.Panel_CFG_Fac->show();
    p.page.Panel_CFG_Fac_Numeric->raise();
    p.form.setGeometry(40, 40, 816, 598);
    p.form.show();
    const QImage picture = p.form.Panel_CFG_Fac->grab().toImage();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(out + QStringLiteral("/fac_numeric.png")));
    // Captions came from the language table and fit their boxes.
    for (QLabel *label : {p.page.Label_CFG_Fac_ND_Smaller, p.page.Label_CFG_Fac_ND_Bigger, p.page.Label_CFG_Fac_ND_Support,
                          p.page.Label_CFG_Fac_ND_DiffPressSupp}) {
        EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->objectName().toStdString();
    }
    EXPECT_FALSE(p.page.GroupBox_CFG_Fac_ND_DiffPress->title().isEmpty());
    EXPECT_FALSE(p.page.Button_CFG_Fac_Clear->text().isEmpty());
}

} // namespace
