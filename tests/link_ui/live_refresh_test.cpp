// The indicator column follows the live values of each status reply.
#include "core/settings.h"
#include "link/config_class.h"
#include "link/link_hooks.h"
#include "link/live_data.h"
#include "link_ui/live_refresh.h"
#include "mainwindow/form_orvix.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LiveRefresh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Link_Hooks = Link_Hooks_Class{};
        Live_Data_Reset();
        form = std::make_unique<TForm_Orvix>();
        Live_Refresh_Install(form.get());
    }
    void TearDown() override
    {
        Link_Hooks = Link_Hooks_Class{};
        form.reset();
        Live_Data_Reset();
    }
    std::unique_ptr<TForm_Orvix> form;
};

} // namespace

TEST_F(LiveRefresh, MainIndicatorsShowTheLiveValuesInTheirUnits)
{
    Live_RPM = 2450;
    Live_Gas_Avg = 3345;
    Live_Petrol_Avg = 2801;
    Live_Press_Vap = 133;
    Live_Press_Coll = 33;
    Live_Press_Diff = 100;
    Live_Temp[1] = 625;
    Live_Temp[2] = 381;
    Live_Temp[3] = -52;
    Live_Power = 1405;
    Link_Hooks.Main_Indicators_Show();
    EXPECT_EQ(form->Data_GEN_RPM->text(), QStringLiteral("2450"));
    EXPECT_EQ(form->Data_GEN_GI->text(), QStringLiteral("3.34"));
    EXPECT_EQ(form->Data_GEN_PI->text(), QStringLiteral("2.80"));
    EXPECT_EQ(form->Data_GEN_PVap->text(), QStringLiteral("1.33"));
    EXPECT_EQ(form->Data_GEN_PColl->text(), QStringLiteral("0.33"));
    EXPECT_EQ(form->Data_GEN_PDiff->text(), QStringLiteral("1.00"));
    EXPECT_EQ(form->Data_GEN_TVap->text(), QStringLiteral("62.5"));
    EXPECT_EQ(form->Data_GEN_TGas->text(), QStringLiteral("38.1"));
    EXPECT_EQ(form->Data_GEN_TIn->text(), QStringLiteral("-5.2"));
    EXPECT_EQ(form->Data_GEN_Power->text(), QStringLiteral("14.05"));
}

TEST_F(LiveRefresh, LambdaIsShownOnlyWhileTheSensorIsSwitchedOn)
{
    const QString before = form->Data_GEN_LS->text();
    Live_Lambda = 45;
    Link_Hooks.Main_Indicators_Show();
    EXPECT_EQ(form->Data_GEN_LS->text(), before);
    Config_Object.Liambda_Sensor = true;
    Config_Object.Liambda_Type = LS_Type_Names.value(1);
    Link_Hooks.Main_Indicators_Show();
    EXPECT_EQ(form->Data_GEN_LS->text(), QStringLiteral("0.45"));
}

TEST_F(LiveRefresh, ClosedWindowIsNotTouched)
{
    // The closed window's RPM label is kept alive apart from it, to see whether anything still
    // writes to it; a window opened after it goes on showing the values.
    std::unique_ptr<QLabel> old_rpm(form->Data_GEN_RPM);
    old_rpm->setParent(nullptr);
    old_rpm->setText(QStringLiteral("closed"));
    form.reset();
    auto open = std::make_unique<TForm_Orvix>();
    Live_Refresh_Install(open.get());
    Live_RPM = 900;
    Link_Hooks.Main_Indicators_Show();
    EXPECT_EQ(old_rpm->text(), QStringLiteral("closed"));
    EXPECT_EQ(open->Data_GEN_RPM->text(), QStringLiteral("900"));
}
