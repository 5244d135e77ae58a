// The range check on the window: the rows of the errors page with their tags, limits and
// handlers, the Default button, the legend picture, and the colours of the indicator labels.

#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/range_check_page.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Range_Page : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Page_Test_State_Reset();
        // The window has to be laid out first, because the captions and values that follow are
        // written into controls that must already exist.
        form = Laid_Out_Main_Window();
        ERR_Range_Captions();
        ERR_Range_Show();
    }
    void TearDown() override
    {
        // The window goes first, while the settings, live data and fakes it works with are still
        // in place.
        Close_Main_Window();
        Window_Fakes_Reset();
        Fakes_Reset();
        Live_Data_Reset();
        Config_Object = Config_Class{};
        Settings = Settings_Class{};
        // The thresholds lie in a table of their own that resetting Settings does not touch, so
        // they are restored separately.
        ERR_Range_Defaults();
    }

    // Rows and thresholds count from 1 here, as in the tags, while the arrays count from 0. The
    // pointer is read from the page at each call, so it stays current after the rows have been
    // rebuilt.
    static TSpinEditFloat *Edit(int row, int m) { return ERR_Range_Page.Rows[std::size_t(row - 1)].Row_Edit[std::size_t(m - 1)]; }
    static QCheckBox *Check(int row) { return ERR_Range_Page.Rows[std::size_t(row - 1)].Row_Check; }
    static QLabel *Caption(int row) { return ERR_Range_Page.Rows[std::size_t(row - 1)].Row_Label; }
};

TEST_F(Range_Page, RowsAreMadeWithTheirTagsLimitsAndPrecision)
{
    // Limits are in the stored integer unit, and precision is the number of decimals shown: 1550
    // with precision 1 reads 155.0, and 400 with precision 2 reads 4.00.
    struct Row
    {
        int min, max, precision;
        const char *lpg_t1; // the first LPG threshold as shown
    };
    const Row rows[] = {{-500, 1550, 1, "50.0"}, {-500, 1550, 1, "10.0"}, {10, 400, 2, "1.10"},
                        {10, 400, 2, "0.10"},    {10, 400, 2, "0.80"},    {10, 2000, 2, "12.00"}};
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        ASSERT_NE(Check(r), nullptr);
        ASSERT_NE(Caption(r), nullptr);
        EXPECT_EQ(Check(r)->parentWidget(), form->Panel_ERR_Check);
        // The switch and its caption carry the bare row number, so a handler can tell from either
        // which row was meant.
        EXPECT_EQ(Check(r)->property(ERR_Range_Tag).toInt(), r);
        EXPECT_EQ(Caption(r)->property(ERR_Range_Tag).toInt(), r);
        EXPECT_EQ(Check(r)->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(Caption(r)->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(Caption(r)->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_TRUE(Check(r)->isChecked());
        for (int m = 1; m <= 4; ++m) {
            TSpinEditFloat *edit = Edit(r, m);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->parentWidget(), form->Panel_ERR_Check);
            // The tag packs both positions into one number: the second threshold of row 3 has the
            // tag 32. With m at most 4 no two editors share one.
            EXPECT_EQ(edit->property(ERR_Range_Tag).toInt(), r * 10 + m);
            EXPECT_EQ(edit->Increment, 10);
            EXPECT_EQ(edit->MinValue, rows[r - 1].min);
            EXPECT_EQ(edit->MaxValue, rows[r - 1].max);
            EXPECT_EQ(edit->Precision, rows[r - 1].precision);
            EXPECT_EQ(edit->cursor().shape(), Qt::PointingHandCursor);
            // Position is the stored integer and text its scaled form: 110 in row 3 is shown as
            // "1.10".
            EXPECT_EQ(edit->Position(), ERR_Range_Row_Infos[std::size_t(r - 1)].LPG[std::size_t(m - 1)]);
            EXPECT_TRUE(edit->isEnabled());
        }
        EXPECT_EQ(Edit(r, 1)->text(), QLatin1String(rows[r - 1].lpg_t1));
        // The layout placed them through the main window's routines.
        QWidget *check = nullptr, *label = nullptr;
        std::array<QWidget *, ERR_Range_Thresholds> edits{};
        // The layout asks for the row's widgets through this routine, so it must hand out the same
        // objects as the page holds.
        ASSERT_TRUE(ERR_Range_Row_Get(r, check, label, edits));
        EXPECT_EQ(check, Check(r));
        EXPECT_EQ(edits[3], Edit(r, 4));
        // Compared in design coordinates, so the result does not depend on the scale of the
        // window.
        EXPECT_GT(GEN_Design_Rect(Edit(r, 1)).left(), GEN_Design_Rect(Caption(r)).right());
    }
    QWidget *check = nullptr, *label = nullptr;
    std::array<QWidget *, ERR_Range_Thresholds> edits{};
    // 7 and 0 are the nearest numbers outside rows 1 to 6; both have to be refused and must not
    // index the table.
    EXPECT_FALSE(ERR_Range_Row_Get(7, check, label, edits));
    EXPECT_FALSE(ERR_Range_Row_Get(0, check, label, edits));
}

TEST_F(Range_Page, CaptionsJoinTheLanguageTexts)
{
    const char *const expected[] = {"Temperature Vaporizer, \u00B0C", "Temperature Gas, \u00B0C", "Pressure Vaporizer, bar",
                                    "Pressure Manifold, bar",         "Pressure Differential, bar", "Battery, v"};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(Caption(r)->text(), QString::fromUtf8(expected[r - 1])) << r;
    // Without rows there is nothing to caption.
    Close_Main_Window();
    // With the window closed no row can be made, so the pointers stay null and writing the
    // captions has to cope with that.
    ERR_Range_Create_Rows();
    ERR_Range_Captions();
    EXPECT_EQ(Caption(1), nullptr);
}

TEST_F(Range_Page, ATypedThresholdGoesIntoTheSetOfTheCurrentGasKind)
{
    // One typed text and the integer it has to become, for a given gas kind, row and threshold.
    struct Case
    {
        bool lpg;
        int row, m;
        const char *typed;
        int stored;
    };
    // The stored value is the typed one times ten for each decimal of the row: "1.25" becomes 125
    // and "130.5" becomes 1305. "25.00" would be 2500 and is cut to 2000; "0.01" would be 1 and is
    // raised to 10.
    const Case cases[] = {
        {true, 3, 2, "1.25", 125},   // LPG vaporizer pressure t2
        {false, 3, 2, "1.70", 170},  // the CNG set of the same row
        {true, 1, 4, "130.5", 1305}, // a temperature in tenths
        {true, 2, 1, "-12.0", -120}, // below zero
        {true, 6, 3, "25.00", 2000}, // above the editor's limit: bounded
        {false, 4, 1, "0.01", 10},   // below it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Config_Object.LPG_on = c.lpg;
        // After a change of gas kind the editors still hold the other set, so they are filled
        // again before anything is typed.
        ERR_Range_Show();
        // A copy, whereas after below is a reference to the live record; that is what lets the two
        // be compared.
        const ERR_Range_Row_Record before = ERR_Range_Row[std::size_t(c.row - 1)];
        Edit(c.row, c.m)->setText(QLatin1String(c.typed));
        const ERR_Range_Row_Record &after = ERR_Range_Row[std::size_t(c.row - 1)];
        const ERR_Range_Set &changed = c.lpg ? after.LPG : after.CNG;
        const ERR_Range_Set &other = c.lpg ? after.CNG : after.LPG;
        EXPECT_EQ(changed[std::size_t(c.m - 1)], c.stored);
        // The set of the other gas must not change, though both belong to the same row and share
        // its editors.
        EXPECT_EQ(other, c.lpg ? before.CNG : before.LPG);
        // The editor is bounded together with the stored value, so it does not go on showing a
        // number that was not accepted.
        EXPECT_EQ(Edit(c.row, c.m)->Position(), c.stored);
    }
}

TEST_F(Range_Page, TheGasKindChoosesTheSetShownAndShowingStoresNothing)
{
    // A stored value outside an editor's limits (from a settings file) is shown bounded but kept.
    ERR_Range_Row[3].CNG[0] = 5;
    Config_Object.LPG_on = false;
    ERR_Range_Show();
    // 150 is the first CNG threshold of row 3, where the LPG set has 110.
    EXPECT_EQ(Edit(3, 1)->Position(), 150);
    EXPECT_EQ(Edit(3, 4)->Position(), 200);
    // The stored 5 lies below this row's limit of 10, so the editor shows 10.
    EXPECT_EQ(Edit(4, 1)->Position(), 10);
    // Filling an editor must not run the path that stores a typed value, or the bounded 10 would
    // replace the 5.
    EXPECT_EQ(ERR_Range_Row[3].CNG[0], 5);
    Config_Object.LPG_on = true;
    ERR_Range_Show();
    EXPECT_EQ(Edit(3, 1)->Position(), 110);
    // The CNG set of row 3 has been shown and left again, and still has its four values.
    EXPECT_EQ(ERR_Range_Row[2].CNG, (ERR_Range_Set{150, 160, 180, 200}));
}

TEST_F(Range_Page, TheRowSwitchAndItsCaptionTurnTheRowOffAndOn)
{
    Check(2)->click();
    EXPECT_FALSE(ERR_Range_Row[1].Enabled);
    for (int m = 1; m <= 4; ++m)
        EXPECT_FALSE(Edit(2, m)->isEnabled());
    // A neighbouring row stays usable, so the switch acts on its own row alone.
    EXPECT_TRUE(Edit(1, 1)->isEnabled());
    // A click on the caption toggles the switch, which runs its handler.
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, Caption(2)->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Caption(2)->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Caption(2), &press);
    QApplication::sendEvent(Caption(2), &release);
    EXPECT_TRUE(Check(2)->isChecked());
    EXPECT_TRUE(ERR_Range_Row[1].Enabled);
    EXPECT_TRUE(Edit(2, 3)->isEnabled());
    // The routine takes a row number from 1, so 5 turns off the record with index 4.
    ERR_Range_Label_Click(5);
    EXPECT_FALSE(ERR_Range_Row[4].Enabled);
}

TEST_F(Range_Page, DefaultRestoresTheFactoryValuesAndRebuildingKeepsTheStoredOnes)
{
    Edit(3, 1)->setText(QStringLiteral("1.00"));
    // Switching to CNG between the edits changes one value in each set, so the rebuild and the
    // Default button are tested on both.
    Config_Object.LPG_on = false;
    ERR_Range_Show();
    Edit(5, 4)->setText(QStringLiteral("1.95"));
    Check(6)->click();
    // Confirms that the edits arrived; otherwise the restoring below would have nothing to
    // restore.
    ASSERT_EQ(ERR_Range_Row[2].LPG[0], 100);
    ASSERT_EQ(ERR_Range_Row[4].CNG[3], 195);
    ASSERT_FALSE(ERR_Range_Row[5].Enabled);

    // A view or font change makes the rows again: the stored values stay and are shown.
    const auto stored = ERR_Range_Row;
    // A QPointer turns null when its object is deleted, which is how the test sees that the old
    // controls were replaced and not reused.
    const QPointer<QLabel> legend_before = ERR_Range_Page.ERR_Range_Legend;
    const QPointer<TSpinEditFloat> edit_before = Edit(1, 1);
    GEN_Relayout();
    EXPECT_NE(ERR_Range_Page.ERR_Range_Legend.data(), nullptr);
    EXPECT_TRUE(legend_before.isNull()); // the old controls are gone with the old rows
    EXPECT_TRUE(edit_before.isNull());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(ERR_Range_Row[i].Enabled, stored[i].Enabled) << i;
        EXPECT_EQ(ERR_Range_Row[i].LPG, stored[i].LPG) << i;
        EXPECT_EQ(ERR_Range_Row[i].CNG, stored[i].CNG) << i;
    }
    // The gas kind is still CNG, so the rebuilt editor shows the typed CNG value of 195.
    EXPECT_EQ(Edit(5, 4)->Position(), 195);
    EXPECT_FALSE(Check(6)->isChecked());
    EXPECT_FALSE(Edit(6, 2)->isEnabled());
    // Six rows of four editors make 24; a larger number would mean that old editors were left on
    // the panel.
    EXPECT_EQ(form->Panel_ERR_Check->findChildren<TSpinEditFloat *>().size(), 24);

    // Default has to reset the LPG set, the CNG set and the switches together, whichever gas is
    // current, and then show the result.
    form->Button_ERR_Default->click();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_TRUE(ERR_Range_Row[i].Enabled) << i;
        EXPECT_EQ(ERR_Range_Row[i].LPG, ERR_Range_Row_Infos[i].LPG) << i;
        EXPECT_EQ(ERR_Range_Row[i].CNG, ERR_Range_Row_Infos[i].CNG) << i;
    }
    EXPECT_EQ(Edit(5, 4)->Position(), 180);
    EXPECT_TRUE(Check(6)->isChecked());
    EXPECT_TRUE(Edit(6, 2)->isEnabled());
}

TEST_F(Range_Page, TheLegendShowsFiveSwatchesUnderTheEditors)
{
    // A ground colour chosen here, so the gaps in the picture can be told from the swatches.
    const QColor ground(0x12, 0x34, 0x56);
    // W = 398, swatch 31: s = 31 + (398 - 155) div 4 = 91.
    const QImage image = ERR_Range_Legend_Draw(398, 212, 31, 398, ground);
    ASSERT_EQ(image.size(), QSize(398, 212));
    // The swatches run from error through warning to normal and back, as the four thresholds
    // divide the scale from too low to too high.
    const QColor error = TColor_To_QColor(Color_Get(Color_Range_Bad_BG)), warning = TColor_To_QColor(Color_Get(Color_Range_Medium_BG)),
                 normal = TColor_To_QColor(Color_Get(Color_Range_Good_BG));
    struct Probe
    {
        int x;
        QColor colour;
    };
    // Swatches start at multiples of 91: 0, 91, 182, 273 and 364, each 31 wide, and the probes
    // take the first and last pixel of each and its neighbours. The division by 4 drops a
    // remainder of 3, so 395 to 397 stay ground.
    const Probe probes[] = {{0, error},    {30, error},    {31, ground},  {90, ground},   {91, warning},
                            {121, warning}, {122, ground}, {182, normal}, {212, normal},  {213, ground},
                            {273, warning}, {303, warning}, {304, ground}, {364, error},   {394, error},
                            {395, ground},  {397, ground}};
    for (const Probe &p : probes) {
        EXPECT_EQ(image.pixelColor(p.x, 0), p.colour) << p.x;
        // The bottom line of the picture as well, so a swatch has to span the whole height.
        EXPECT_EQ(image.pixelColor(p.x, 211), p.colour) << p.x;
    }

    // On the page: drawn at its place, under the editors (which stand between the swatches).
    ERR_Range_Draw_Legend();
    QLabel *legend = ERR_Range_Page.ERR_Range_Legend;
    ASSERT_NE(legend, nullptr);
    // The pixmap has the design size checked below, so the label has to stretch it to whatever
    // size it has on the screen.
    EXPECT_TRUE(legend->hasScaledContents());
    const QRect place = GEN_Design_Rect(legend);
    EXPECT_EQ(legend->pixmap().size(), place.size());
    EXPECT_EQ(place.left(), GEN_Design_Rect(form->Label_ERR_Parameters_Control).left());
    const QObjectList &order = form->Panel_ERR_Check->children();
    // Among siblings Qt draws in the order of the children, so the earlier legend lies beneath the
    // editors.
    EXPECT_LT(order.indexOf(legend), order.indexOf(Edit(1, 1)));
    const QImage drawn = legend->pixmap().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), error);
    // The first pixel after the first swatch is already ground, and on the page that is the
    // panel's window colour.
    EXPECT_EQ(drawn.pixelColor(Range_Swatch_Width, 0), form->Panel_Orvix->palette().color(QPalette::Window));
    // Each editor stands between two swatches.
    for (int m = 1; m <= 4; ++m) {
        // Shifted into the picture's own coordinates, because the legend begins at place.left()
        // and not at 0.
        const QRect edit = GEN_Design_Rect(Edit(1, m)).translated(-place.left(), 0);
        EXPECT_EQ(drawn.pixelColor(edit.left(), 0), form->Panel_Orvix->palette().color(QPalette::Window)) << m;
        EXPECT_EQ(drawn.pixelColor(edit.right(), 0), form->Panel_Orvix->palette().color(QPalette::Window)) << m;
    }

    // Rebuilding the rows keeps the picture.
    GEN_Relayout();
    // The label itself is made anew, so it is fetched again from the page before its picture is
    // compared.
    ASSERT_NE(ERR_Range_Page.ERR_Range_Legend.data(), nullptr);
    EXPECT_EQ(ERR_Range_Page.ERR_Range_Legend->pixmap().toImage(), drawn);
}

// The colours of an indicator label for one class.
struct Colours
{
    bool filled;
    QColor back, text;
};

Colours Of(const QLabel *label)
{
    return {label->autoFillBackground(), label->palette().color(QPalette::Window), label->palette().color(QPalette::WindowText)};
}

TEST_F(Range_Page, IndicatorsTakeTheColoursOfTheirClass)
{
    const QColor root = form->Panel_Orvix->palette().color(QPalette::Window);
    const Colours warning{true, TColor_To_QColor(Color_Get(Color_Range_Medium_BG)), TColor_To_QColor(Color_Get(Color_Range_Medium_TXT))};
    const Colours error{true, TColor_To_QColor(Color_Get(Color_Range_Bad_BG)), TColor_To_QColor(Color_Get(Color_Range_Bad_TXT))};
    // A normal value leaves the label unfilled with the panel's own window colour, and the text
    // takes the colour that belongs to this indicator.
    const Colours normal{false, root, TColor_To_QColor(Color_Get(Color_PressVap))};
    struct Case
    {
        int value;
        Colours expected;
    };
    // LPG vaporizer pressure 110/120/140/160 (hundredths of a bar).
    const Case cases[] = {{110, error}, {111, warning}, {120, normal}, {140, normal},
                          {141, warning}, {160, warning}, {161, error}, {0, error}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        Live.Live_Press_Vap = c.value;
        ERR_Range_Color_Indicators(form.get());
        const Colours got = Of(form->Data_GEN_PVap);
        EXPECT_EQ(got.filled, c.expected.filled);
        EXPECT_EQ(got.back, c.expected.back);
        EXPECT_EQ(got.text, c.expected.text);
    }

    // A switched-off row stays in its own colour on a transparent label, whatever the value.
    Live.Live_Press_Vap = 500;
    // 500 is far above 160 and would be an error, so the plain label can come only from the row
    // being off.
    Check(3)->click();
    ERR_Range_Color_Indicators(form.get());
    EXPECT_FALSE(form->Data_GEN_PVap->autoFillBackground());
    EXPECT_EQ(form->Data_GEN_PVap->palette().color(QPalette::WindowText), normal.text);
}

TEST_F(Range_Page, EveryIndicatorIsColouredByItsOwnRowAndTheGasKind)
{
    Live.Live_Temp[1] = 800;     // vaporizer 80.0: normal
    Live.Live_Temp[2] = 150;     // gas 15.0: warning
    Live.Live_Press_Vap = 130;   // LPG normal, CNG error
    // Below the lowest threshold of both sets, so the gas kind makes no difference here.
    Live.Live_Press_Coll = 5;    // error
    Live.Live_Press_Diff = 110;  // LPG normal, CNG error
    Live.Live_Power = 1400;      // normal
    // The class expected under each gas kind, with the item number of the colour the label's text
    // has while its value is normal.
    struct Expect
    {
        QLabel *label;
        int item;
        ERR_Range_Class lpg, cng;
    };
    const Expect rows[] = {
        {form->Data_GEN_TVap, 9, ERR_Range_Normal, ERR_Range_Normal},
        {form->Data_GEN_TGas, 10, ERR_Range_Warning, ERR_Range_Warning},
        {form->Data_GEN_PVap, 5, ERR_Range_Normal, ERR_Range_Error},
        {form->Data_GEN_PColl, 6, ERR_Range_Error, ERR_Range_Error},
        {form->Data_GEN_PDiff, 7, ERR_Range_Normal, ERR_Range_Error},
        {form->Data_GEN_Power, 2, ERR_Range_Normal, ERR_Range_Normal},
    };
    for (const bool lpg : {true, false}) {
        // The editors are not shown again here: the colouring has to read the gas kind and the
        // stored thresholds itself, not what the page displays.
        Config_Object.LPG_on = lpg;
        ERR_Range_Color_Indicators(form.get());
        for (const Expect &e : rows) {
            SCOPED_TRACE(testing::Message() << e.label->objectName().toStdString() << (lpg ? " LPG" : " CNG"));
            const ERR_Range_Class expected = lpg ? e.lpg : e.cng;
            EXPECT_EQ(e.label->autoFillBackground(), expected != ERR_Range_Normal);
            // Item 28 is the warning background and 30 the error one; the number is used just for
            // labels that are not normal.
            const int back_item = expected == ERR_Range_Warning ? 28 : 30;
            if (expected == ERR_Range_Normal)
                EXPECT_EQ(e.label->palette().color(QPalette::WindowText), TColor_To_QColor(Color_Get(Color_Item_Id(e.item))));
            else
                EXPECT_EQ(e.label->palette().color(QPalette::Window), TColor_To_QColor(Color_Get(Color_Item_Id(back_item))));
        }
    }
}

} // namespace
