// The quick-configuration pop-up: every group borrows page controls and gives back exactly what it
// took (parent, geometry, visibility, hint), however it is closed and whatever changed while it
// was open; the frame and window layout; refused ids; the live engine speed and the help line.

#include "config/cfg_group.h"
#include "config/config_implementation_class.h"
#include "support/mock_calibration_pages.h"
#include "config/cfg_hints.h"
#include "config/cfg_live.h"
#include "config/cfg_page_controls.h"
#include "config/form_cfg_group.h"

#include "core/lng.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

// One control's place at one moment, compared field by field through operator==. Parent is a
// borrowed pointer that serves as an identity, so two records can be compared only while the same
// main window is alive.
struct Home
{
    QWidget *Parent;
    QRect Geometry;
    // Taken from isHidden(), the control's own flag. isVisible() would also depend on the
    // ancestors, so a control on a page that is not showing would look hidden whatever its own
    // state is.
    bool Hidden;
    QString Hint;
    // Qt appends a child to the end of the list when it gets a parent, so a control handed back by
    // setParent() alone has the right parent and geometry but a different index here. The index
    // also decides which sibling paints over which. It is -1 for a control without a parent.
    qsizetype Stacking; // place among the parent's children
    bool operator==(const Home &o) const
    {
        return Parent == o.Parent && Geometry == o.Geometry && Hidden == o.Hidden && Hint == o.Hint
               && Stacking == o.Stacking;
    }
};

// Every named control of the main window with its place.
std::map<QString, Home> Snapshot()
{
    // Keyed by object name, so names must be unique in the window: of two controls with the same
    // name the later one found replaces the earlier. Controls without a name are skipped, because
    // nothing could match them up again in the second snapshot.
    std::map<QString, Home> homes;
    // The search is recursive and starts at the main window. A control left outside that tree is
    // therefore missing from the second map, and Expect_Same() reports it as lost.
    for (QWidget *w : Form_Orvix->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty())
            continue;
        homes[w->objectName()] = {w->parentWidget(), w->geometry(), w->isHidden(), w->toolTip(),
                                  w->parentWidget() ? w->parentWidget()->children().indexOf(w) : -1};
    }
    return homes;
}

// The size check catches controls that have appeared, the loop those that are gone or have moved.
// ASSERT_NE leaves only this function at the first lost control; the calling test goes on with its
// next round.
void Expect_Same(const std::map<QString, Home> &before, const std::map<QString, Home> &after, const QString &what)
{
    EXPECT_EQ(before.size(), after.size()) << what.toStdString();
    for (const auto &[name, home] : before) {
        const auto it = after.find(name);
        ASSERT_NE(it, after.end()) << what.toStdString() << ": " << name.toStdString() << " lost";
        EXPECT_TRUE(home == it->second) << what.toStdString() << ": " << name.toStdString() << " not back home";
    }
}

// Gives each test a fresh main window and a pop-up of its own. The settings, the configuration,
// the firmware identity and the fakes are global, so they are set back both before and after a
// test.
class CFG_Group_Test : public Main_Window_Test<>
{
protected:
    // The calibration's pages as this library sees them.
    Calibration_Pages_Double pages;
    // The order matters. The skin and firmware values are in place before the window opens, and
    // the factor box is added before the hints are handed out, so its controls get one too.
    void SetUp() override
    {
        Fakes_Reset();
        Settings.Skin_On = false;
        Config_Object.RPM_Virtual = false;
        FW_Ident.FW_Version_Number = 0;
        Open_Main_Window();
        Numeric_Factor_Box();
        // Each named control gets a hint of its own, made from its name. Without it a control
        // might have no hint to begin with, and neither "hint off while borrowed" nor "hint given
        // back" would prove anything.
        for (QWidget *w : form->findChildren<QWidget *>())
            if (!w->objectName().isEmpty())
                w->setToolTip(w->objectName() + QStringLiteral(" hint"));
        // The unique_ptr owns the pop-up and the global merely points at it, so TearDown() has to
        // clear the global once the form is destroyed.
        popup = std::make_unique<TForm_CFG_Group>();
        Form_CFG_Group = popup.get();
    }
    void TearDown() override
    {
        // The group is closed before the pop-up is destroyed. A Qt parent deletes its children, so
        // controls still borrowed at that point would be deleted with the pop-up although they
        // belong to the main window's pages.
        CFG_Group_Close();
        popup.reset();
        Form_CFG_Group = nullptr;
        Close_Main_Window();
        Settings.Skin_On = false;
        Config_Object.RPM_Virtual = false;
        FW_Ident.FW_Version_Number = 0;
        Fakes_Reset();
    }

    // The numeric-factor box of page 9 (built by its own unit): a stand-in with its controls in
    // rows when the main window does not have it.
    void Numeric_Factor_Box()
    {
        // Does nothing when the window already has the box; a second one under the same name would
        // make the lookups by name ambiguous.
        if (form->findChild<QGroupBox *>(QStringLiteral("GroupBox_CFG_Fac_Numeric")))
            return;
        auto *box = new QGroupBox(form->Panel_CFG_Fac);
        box->setObjectName(QStringLiteral("GroupBox_CFG_Fac_Numeric"));
        box->setGeometry(4, 4, 300, 200);
        // Each inner array is one row of controls from left to right; nullptr fills up a row of
        // three. The prefix "Label" decides whether a label or an edit is made.
        const char *rows[][4] = {
            {"Label_CFG_Fac_ND_Smaller", "Label_CFG_Fac_ND_Bigger", "Label_CFG_Fac_ND_Support", nullptr},
            {"EditFloat_CFG_Fac_ND_DiffPressS", "EditFloat_CFG_Fac_ND_DiffPressB", "Label_CFG_Fac_ND_DiffPressSupp",
             "EditFloat_CFG_Fac_ND_DiffPressSupp"},
            {"EditFloat_CFG_Fac_ND_TempGasS", "EditFloat_CFG_Fac_ND_TempGasB", "Label_CFG_Fac_ND_TempGasSupp",
             "EditFloat_CFG_Fac_ND_TempGasSupp"},
            {"EditFloat_CFG_Fac_ND_Power", "Label_CFG_Fac_ND_PowerSupp", "EditFloat_CFG_Fac_ND_PowerSupp", nullptr}};
        int top = 20;
        for (const auto &row : rows) {
            int left = 8;
            for (const char *name : row) {
                if (!name)
                    continue;
                // mid(14) cuts off "Label_CFG_Fac_", so Label_CFG_Fac_ND_Smaller gets the text
                // "ND_Smaller". The new control is owned by the box, the box by the factor panel.
                QWidget *w = QString::fromLatin1(name).startsWith(QLatin1String("Label"))
                                 ? static_cast<QWidget *>(new QLabel(QString::fromLatin1(name).mid(14), box))
                                 : static_cast<QWidget *>(new QLineEdit(box));
                w->setObjectName(QString::fromLatin1(name));
                // Columns start at 8, 78, 148 and 218 and rows at 20, 51, 82 and 113. The last
                // column ends at 282, inside the 300 pixel box, and the rows are 31 apart.
                w->setGeometry(left, top, 64, 20);
                left += 70;
            }
            top += 31;
        }
    }
    std::unique_ptr<TForm_CFG_Group> popup;
};

// One control of each group that must be inside the pop-up while it shows (nullptr: none).
const std::map<int, const char *> &Borrowed_Sample()
{
    // Covers the ids 1 to 19. For an entry with nullptr the closing test expects both the list of
    // borrowed controls and the list of frames to be empty, so a group that starts to borrow
    // something needs a sample here.
    static const std::map<int, const char *> sample = {
        {1, "GroupBox_CFG_SetRPM"},       {2, "GroupBox_CFG_PG"},
        {3, "GroupBox_CFG_GP"},           {4, "GroupBox_CFG_GPG"},
        {5, "GroupBox_CFG_GI"},           {6, "GroupBox_CFG_PI"},
        {7, "GroupBox_CFG_Map"},          {8, nullptr},
        {9, "GroupBox_CFG_Fac_Numeric"},  {10, nullptr},
        {11, "EditFloat_CFG_SourceRPM"},  {12, "EditFloat_CFG_Map_RPM_To"},
        {13, "EditFloat_CFG_Fac_ND_DiffPressSupp"}, {14, "EditFloat_CFG_PrechTempPG"},
        {15, "EditFloat_CFG_Map_TVapRec"}, {16, "EditFloat_CFG_Fac_ND_PowerSupp"},
        {17, nullptr},                    {18, nullptr},
        {19, "CheckBox_CFG_GI_Corr_On"}};
    return sample;
}

// The ways a pop-up can end: its own close, the interface function, the main window's activation,
// a second group shown over it, and a bare hide(). Each has to give the controls back.
enum class Closing { Close, Interface, Activation, Another_Group, Hide };

// Runs 5 ways of closing over 19 groups, 95 rounds on one window. As the window is not rebuilt in
// between, each round also starts from whatever the round before it left behind.
TEST_F(CFG_Group_Test, EveryGroupGivesBackWhatItTookHoweverItCloses)
{
    for (const Closing how : {Closing::Close, Closing::Interface, Closing::Activation, Closing::Another_Group,
                              Closing::Hide}) {
        for (const auto &[id, sample] : Borrowed_Sample()) {
            const QString what = QStringLiteral("id %1, closing %2").arg(id).arg(int(how));
            const auto before = Snapshot();
            // Looked up before the show: once borrowed, the control sits in another window, and a
            // search from the main window need not find it there.
            QWidget *control = sample ? form->findChild<QWidget *>(QLatin1String(sample)) : nullptr;
            CFG_Group_Show(std::uint8_t(id));
            ASSERT_TRUE(popup->isVisible()) << what.toStdString();
            EXPECT_TRUE(CFG_Group.CFG_Group_Open);
            if (sample) {
                ASSERT_TRUE(control) << sample;
                EXPECT_EQ(control->window(), popup.get()) << what.toStdString();
                EXPECT_FALSE(control->isHidden()) << what.toStdString();
                EXPECT_TRUE(control->toolTip().isEmpty()) << "hint off while borrowed, " << what.toStdString();
            } else {
                EXPECT_TRUE(CFG_Group.CFG_Group_Stack.empty()) << what.toStdString();
                EXPECT_TRUE(CFG_Group.CFG_Group_Frames.empty()) << what.toStdString();
            }
            switch (how) {
            case Closing::Close: popup->close(); break;
            case Closing::Interface: CFG_Group_Close(); break;
            // Activation closes the pop-up because showing a group ticks its check box; the next
            // test covers the unticked case.
            case Closing::Activation: form->FormActivate(); break;
            case Closing::Another_Group:
                // Id 2 switches to 3 and the others switch to 2, so the second group always
                // differs from the first. The first one's controls have to be home again although
                // nobody closed it.
                CFG_Group_Show(std::uint8_t(id == 2 ? 3 : 2));
                EXPECT_TRUE(popup->isVisible());
                CFG_Group_Close();
                break;
            case Closing::Hide: popup->hide(); break;
            }
            EXPECT_FALSE(popup->isVisible()) << what.toStdString();
            EXPECT_FALSE(CFG_Group.CFG_Group_Open);
            EXPECT_FALSE(popup->CheckBox_CFG_Group->isChecked());
            // One group box remains in the panel of a closed pop-up. A second one would be a frame
            // not freed or a borrowed box not returned.
            EXPECT_TRUE(popup->Panel_CFG_Group->findChildren<QGroupBox *>().size() == 1) << what.toStdString();
            Expect_Same(before, Snapshot(), what);
        }
    }
}

// Activation while the check box is unticked leaves the pop-up open.
TEST_F(CFG_Group_Test, ActivationWithTheBoxUntickedKeepsItOpen)
{
    CFG_Group_Show(2);
    // Unticked after the show, because the show itself ticks the box. The pop-up stays open here
    // and TearDown() closes it.
    popup->CheckBox_CFG_Group->setChecked(false);
    form->FormActivate();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(CFG_Group.CFG_Group_Open);
}

// A feature switch while open changes nothing on return: what was taken goes back, what was left
// stays where it was.
TEST_F(CFG_Group_Test, FeatureSwitchWhileOpenLosesNothing)
{
    struct Case
    {
        const char *what;
        bool virtual_before;
        int id;
        // Run while the group is open, so that the conditions that decided what to borrow no
        // longer hold when the controls are given back.
        std::function<void()> change;
    };
    const Case cases[] = {
        {"virtual RPM signal switched on", false, 11, [] { Config_Object.RPM_Virtual = true; }},
        {"virtual RPM signal switched off", true, 11, [] { Config_Object.RPM_Virtual = false; }},
        {"control disabled", false, 12, [] { CFG_Pages()->EditFloat_CFG_Map_RPM_To->setEnabled(false); }},
        {"factor diagram ticked", false, 13, [this] { pages.fac_diagram.setChecked(true); }},
        {"firmware level 87", false, 14, [] { FW_Ident.FW_Version_Number = 187; }},
    };
    for (const Case &c : cases) {
        // Set before the snapshot and the show, since the group decides at its opening what it
        // takes.
        Config_Object.RPM_Virtual = c.virtual_before;
        const auto before = Snapshot();
        CFG_Group_Show(std::uint8_t(c.id));
        ASSERT_TRUE(CFG_Group.CFG_Group_Open) << c.what;
        // Tells whether the speed source edit was borrowed. Group 11 takes it only while the
        // virtual RPM signal is off, so switching that signal while open would mislead a return
        // that asked the condition again.
        const bool source_taken = CFG_Pages()->EditFloat_CFG_SourceRPM->window() == popup.get();
        if (c.id == 11) {
            EXPECT_EQ(source_taken, !c.virtual_before) << c.what;
        }
        c.change(); // changes no place, size or visibility itself
        CFG_Group_Close();
        // Home does not record the enabled state, so the edit disabled by the third case does not
        // count as a difference.
        Expect_Same(before, Snapshot(), QString::fromLatin1(c.what));
        // Sets back everything the cases touch, so the next one starts from the same state. This
        // comes after the comparison, which must see the window as the return left it.
        CFG_Pages()->EditFloat_CFG_Map_RPM_To->setEnabled(true);
        pages.fac_diagram.setChecked(false);
        FW_Ident.FW_Version_Number = 0;
        Config_Object.RPM_Virtual = false;
    }
}

TEST_F(CFG_Group_Test, DisabledControlsAndTheInfluenceFrameFollowTheController)
{
    // Label and edit of the row are both disabled, so the row is left out and the frame shrinks by
    // one row pitch: 85 - 31 = 54.
    CFG_Pages()->Label_CFG_PDiffHighGP->setEnabled(false);
    CFG_Pages()->EditFloat_CFG_PDiffHighGP->setEnabled(false);
    CFG_Group_Show(13);
    EXPECT_NE(CFG_Pages()->EditFloat_CFG_PDiffHighGP->window(), popup.get());
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffLowGP->window(), popup.get());
    // Has to stop the test on a mismatch, because the next line indexes the list.
    ASSERT_EQ(CFG_Group.CFG_Group_Frames.size(), 3u);
    EXPECT_EQ(CFG_Group.CFG_Group_Frames[1]->height(), 54) << "one row left in the switching frame";
    CFG_Group_Close();

    pages.fac_diagram.setChecked(true);
    CFG_Group_Show(13);
    EXPECT_EQ(CFG_Group.CFG_Group_Frames.size(), 2u) << "no influence frame with the factor diagram";
    CFG_Group_Close();
}

TEST_F(CFG_Group_Test, AControlIsTakenByItsOwnEnabledStateNotItsPages)
{
    // The quiet time's greying disables the page around the controls; they are enabled themselves.
    QWidget *page = CFG_Pages()->EditFloat_CFG_PDiffLowGP->parentWidget();
    ASSERT_NE(page, nullptr);
    // In Qt isEnabled() is false for a child of a disabled parent, so a group that asked it here
    // would leave the edit behind. Once the edit has the pop-up as its ancestor it is usable
    // again, as only its old page was disabled.
    page->setEnabled(false);
    CFG_Group_Show(13);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffLowGP->window(), popup.get());
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_PDiffLowGP->isEnabled()) << "usable in the pop-up";
    CFG_Group_Close();
    page->setEnabled(true);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffLowGP->parentWidget(), page);
}

TEST_F(CFG_Group_Test, RefusedIds)
{
    struct Case
    {
        const char *what;
        int id;
        int fw;
        bool diagram;
        bool opens;
    };
    // The valid ids end at 19, so 0 and 20 test both borders. The last case opens group 15 with
    // the higher firmware and the diagram together, which shows that those two refusals belong to
    // group 16 alone.
    const Case cases[] = {
        {"id 0", 0, 0, false, false},          {"unknown id", 20, 0, false, false},
        {"power below 87", 16, 186, false, true}, {"power at 87", 16, 187, false, false},
        {"power with the factor diagram", 16, 0, true, false}, {"other group at 87", 15, 187, true, true},
    };
    for (const Case &c : cases) {
        FW_Ident.FW_Version_Number = c.fw;
        pages.fac_diagram.setChecked(c.diagram);
        CFG_Group_Show(std::uint8_t(c.id));
        EXPECT_EQ(popup->isVisible(), c.opens) << c.what;
        EXPECT_EQ(CFG_Group.CFG_Group_Open, c.opens) << c.what;
        // Also called after a refused id, when nothing is open, so closing has to cope with that.
        CFG_Group_Close();
    }
}

TEST_F(CFG_Group_Test, WholeBoxLayout)
{
    QWidget *box = CFG_Pages()->GroupBox_CFG_SetRPM;
    const QSize size = box->size();
    CFG_Group_Show(1);
    EXPECT_EQ(box->parentWidget(), popup->Panel_CFG_Group);
    EXPECT_EQ(box->pos(), QPoint(10, 10));
    // The borrowed box keeps a margin of 10 on each side. A box of 200 x 100 gives w = 220 and h =
    // 120: the pop-up is 220 x 215, the help box runs from 110 to 190, and the check box starts at
    // 192.
    const int w = size.width() + 20, h = size.height() + 20;
    EXPECT_EQ(popup->size(), QSize(w, h + 95));
    EXPECT_EQ(popup->GroupBox_CFG_Group_Help->geometry(), QRect(10, h - 10, w - 20, 80));
    EXPECT_EQ(popup->Label_CFG_Group_Help->geometry(), QRect(5, 15, w - 30, 65));
    EXPECT_EQ(popup->CheckBox_CFG_Group->geometry().top(), h + 72);
    EXPECT_EQ(popup->CheckBox_CFG_Group->height(), 20);
    // QRect::right() is the last column inside the rectangle, hence the extra 1 before the gap of
    // 5.
    EXPECT_EQ(popup->Label_CFG_Group->x(), popup->CheckBox_CFG_Group->geometry().right() + 1 + 5);
    EXPECT_TRUE(popup->CheckBox_CFG_Group->isChecked());
}

TEST_F(CFG_Group_Test, FramesSevenApartWithRowsThirtyOneApart)
{
    CFG_Group_Show(15);
    ASSERT_EQ(CFG_Group.CFG_Group_Frames.size(), 3u);
    // All frames share one width: the widest of the boxes the controls come from, and at least
    // 100.
    const int width = std::max({100, CFG_Pages()->GroupBox_CFG_PG->width(), CFG_Pages()->GroupBox_CFG_GP->width(),
                                CFG_Pages()->GroupBox_CFG_Map->width()});
    int top = 10, total = 0;
    for (const auto &frame : CFG_Group.CFG_Group_Frames) {
        EXPECT_EQ(frame->geometry().topLeft(), QPoint(10, top));
        EXPECT_EQ(frame->width(), width);
        // bottom() is the last row inside the frame, so the next one starts 1 + 7 further on.
        // After a frame of 54 at 10, the second starts at 71.
        top = frame->geometry().bottom() + 1 + 7;
        total += frame->height() + 7;
    }
    EXPECT_EQ(CFG_Group.CFG_Group_Frames[0]->height(), 54);
    EXPECT_EQ(CFG_Group.CFG_Group_Frames[1]->height(), 54);
    // Right-aligned as at home, first row 20 from the frame's top.
    QWidget *edit = CFG_Pages()->EditFloat_CFG_TVapPG;
    EXPECT_EQ(edit->parentWidget(), CFG_Group.CFG_Group_Frames[0].data());
    // Edit and caption may differ in height and so sit at different offsets; the higher of the two
    // marks the row's top.
    EXPECT_EQ(std::min(edit->y(), CFG_Pages()->Label_CFG_TVapPG->y()), 20);
    EXPECT_EQ(popup->Panel_CFG_Group->width(), width + 20);
    EXPECT_EQ(popup->height(), total + 20 + 95);
    CFG_Group_Close();

    // Two rows: 85 high, the second row 31 under the first.
    CFG_Group_Show(13);
    ASSERT_GE(CFG_Group.CFG_Group_Frames.size(), 2u);
    EXPECT_EQ(CFG_Group.CFG_Group_Frames[1]->height(), 85);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffHighGP->y() - CFG_Pages()->EditFloat_CFG_PDiffLowGP->y(), 31);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffLowGP->y(), 20);
}

TEST_F(CFG_Group_Test, RightEdgeDistanceKeptExceptForTheSpeedSource)
{
    // The home positions have to be read before the show, which moves the controls.
    const int home_left = CFG_Pages()->EditFloat_CFG_PDiffPG->x();
    const int home_width = CFG_Pages()->GroupBox_CFG_PG->width();
    const int source_left = CFG_Pages()->Edit_CFG_CurrRPM->x();
    CFG_Group_Show(13);
    const int width = CFG_Group.CFG_Group_Frames[0]->width();
    // The distance to the right edge is kept, not the left position. An edit at 120 in a box 200
    // wide moves to 150 in a frame 230 wide.
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffPG->x(), width - home_width + home_left);
    CFG_Group_Close();
    CFG_Group_Show(11);
    EXPECT_EQ(CFG_Pages()->Edit_CFG_CurrRPM->x(), source_left);
    EXPECT_EQ(CFG_Pages()->Edit_CFG_CurrRPM->y(), 20);
}

TEST_F(CFG_Group_Test, GroupNineteenCentresTheFactorBoxOverTheCorrectionFrame)
{
    QWidget *box = form->findChild<QWidget *>(QStringLiteral("GroupBox_CFG_Fac_Numeric"));
    ASSERT_TRUE(box);
    CFG_Group_Show(19);
    const int width = std::max({100, box->width(), CFG_Pages()->GroupBox_CFG_GI->width()});
    // Half of the spare width goes to the left. A box 300 wide in a width of 340 starts at 10 + 20
    // = 30.
    EXPECT_EQ(box->pos(), QPoint(10 + (width - box->width()) / 2, 10));
    ASSERT_EQ(CFG_Group.CFG_Group_Frames.size(), 1u);
    const QRect frame = CFG_Group.CFG_Group_Frames[0]->geometry();
    EXPECT_EQ(frame.top(), 10 + box->height() + 7);
    EXPECT_EQ(CFG_Pages()->CheckBox_CFG_GI_Corr_On->parentWidget(), CFG_Group.CFG_Group_Frames[0].data());
    EXPECT_EQ(popup->Panel_CFG_Group->height(), box->height() + frame.height() + 7 + 27 + 95);
}

TEST_F(CFG_Group_Test, SkinnedFramesShowTheirTitlesByLabels)
{
    for (const bool skin : {false, true}) {
        Settings.Skin_On = skin;
        CFG_Group_Show(15);
        ASSERT_FALSE(CFG_Group.CFG_Group_Frames.empty());
        const QGroupBox *frame = CFG_Group.CFG_Group_Frames[0];
        const QString title = LNG_Text_Or_Key(QStringLiteral("GroupBox_CFG_SwitchPG"));
        if (skin) {
            ASSERT_EQ(CFG_Group.CFG_Group_Frame_Labels.size(), CFG_Group.CFG_Group_Frames.size());
            const QLabel *label = CFG_Group.CFG_Group_Frame_Labels[0];
            EXPECT_EQ(label->parentWidget(), frame);
            EXPECT_EQ(label->pos(), QPoint(8, 1));
            EXPECT_EQ(label->text(), title);
            EXPECT_FALSE(label->autoFillBackground());
            // The frame's own title becomes blanks, twice as many as the title has characters,
            // while the label shows the words. A title of 5 characters gives 10 blanks.
            EXPECT_EQ(frame->title(), QString(title.size() * 2, QLatin1Char(' ')));
        } else {
            EXPECT_TRUE(CFG_Group.CFG_Group_Frame_Labels.empty());
            EXPECT_EQ(frame->title(), title);
        }
        // A QPointer turns null when its object is destroyed, so the check after the close tells a
        // deleted frame from one that is merely hidden. The frames must be gone by the time
        // CFG_Group_Close() returns.
        QPointer<const QGroupBox> gone = frame;
        CFG_Group_Close();
        EXPECT_TRUE(gone.isNull()) << "frames freed on close";
    }
}

TEST_F(CFG_Group_Test, KeptInsideTheMainWindow)
{
    // With the window this small the pop-up cannot fit in height, so only its bottom and right
    // edges are checked, the bottom at least 42 pixels above the main window's.
    form->setGeometry(100, 100, 400, 300);
    CFG_Group_Show(12); // taller than the main window
    const QRect main = form->frameGeometry();
    EXPECT_LE(popup->frameGeometry().bottom(), main.bottom() - 42);
    EXPECT_LE(popup->frameGeometry().right(), main.right());
    CFG_Group_Close();
    form->setGeometry(100, 100, 1000, 900);
    CFG_Group_Show(2);
    EXPECT_EQ(popup->frameGeometry().center().x(), form->frameGeometry().center().x());
}

TEST_F(CFG_Group_Test, EngineSpeedOnlyForTheSpeedGroups)
{
    for (const int id : {1, 11, 2}) {
        // The dash marks the field as unwritten. Groups 1 and 11 must replace it with the live
        // value, group 2 must leave it alone.
        CFG_Pages()->Edit_CFG_CurrRPM->setText(QStringLiteral("-"));
        Live.Live_RPM = 2345;
        CFG_Group_Show(std::uint8_t(id));
        Config_Editor_Implementation::Instance().CFG_Group_Live_RPM_Show();
        EXPECT_EQ(CFG_Pages()->Edit_CFG_CurrRPM->text(), id == 2 ? QStringLiteral("-") : QStringLiteral("2345")) << id;
        CFG_Group_Close();
    }
    CFG_Pages()->Edit_CFG_CurrRPM->setText(QStringLiteral("-"));
    Config_Editor_Implementation::Instance().CFG_Group_Live_RPM_Show();
    EXPECT_EQ(CFG_Pages()->Edit_CFG_CurrRPM->text(), QStringLiteral("-")) << "closed: nothing written";
}

TEST_F(CFG_Group_Test, HelpLineWhileOpen)
{
    Hint_Show_Text(QStringLiteral("closed"));
    EXPECT_TRUE(popup->Label_CFG_Group_Help->text().isEmpty());
    CFG_Group_Show(15);
    Hint_Show_Label(CFG_Pages()->Label_CFG_TVapPG);
    // The expected text is the hint handed out in SetUp(). It has to reach the help line even
    // though borrowed controls have their own hint switched off while the group is open.
    EXPECT_EQ(popup->Label_CFG_Group_Help->text(), QStringLiteral("Label_CFG_TVapPG hint"));
    Hint_Show_Text(QStringLiteral("text"));
    EXPECT_EQ(popup->Label_CFG_Group_Help->text(), QStringLiteral("text"));
    // Shown without closing group 15 first, so the help text of one group must not carry over to
    // the next.
    CFG_Group_Show(14);
    EXPECT_TRUE(popup->Label_CFG_Group_Help->text().isEmpty()) << "emptied at each show";
    EXPECT_EQ(popup->Label_CFG_Group->text(), LNG_Menu_Text(QStringLiteral("Mini_CFG_CheckBox")));
    // The built-in English text says what the box does.
    EXPECT_EQ(LNG_Menu_Text(QStringLiteral("Mini_CFG_CheckBox")), QStringLiteral("Close, if another window is active"));
}

} // namespace

namespace {

// The page whose controls are borrowed looks exactly as before once the pop-up has closed; with
// ORVIX_XVFB_SHOT_DIR set the pictures of the pop-up and of the page are kept there.
TEST_F(CFG_Group_Test, PageTwoPixelIdenticalAfterThePopUp)
{
    form->resize(800, 540);
    // The page and the pop-up with their language texts, as the technician sees them.
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    LNG_Apply_All();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    QWidget *page = form->Panel_CFG_PG;
    page->show();
    // The ancestors are shown as well, because a page inside a hidden parent is itself not
    // visible. The loop stops before the main window.
    for (QWidget *p = page->parentWidget(); p && p != form.get(); p = p->parentWidget())
        p->show();
    // Taken once before the loop, so a small shift left by one group would still show up in the
    // rounds after it.
    const QImage before = page->grab().toImage();
    const QString dir = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    for (const int id : {2, 14, 15}) {
        CFG_Group_Show(std::uint8_t(id));
        ASSERT_TRUE(CFG_Group.CFG_Group_Open);
        if (!dir.isEmpty())
            popup->grab().save(dir + QStringLiteral("/cfg_group_%1.png").arg(id));
        const QImage during = page->grab().toImage();
        // Guards the comparison below: had the group taken nothing from this page, equal pictures
        // before and after would prove nothing.
        EXPECT_NE(during, before) << "group " << id << " took nothing from page 2";
        form->FormActivate();
        ASSERT_FALSE(CFG_Group.CFG_Group_Open);
        const QImage after = page->grab().toImage();
        EXPECT_EQ(after, before) << "group " << id;
        // Saved after the non-fatal comparison, so the pictures are also written when they differ.
        if (!dir.isEmpty()) {
            before.save(dir + QStringLiteral("/cfg_page_2_before_%1.png").arg(id));
            after.save(dir + QStringLiteral("/cfg_page_2_after_%1.png").arg(id));
        }
    }
}

} // namespace
