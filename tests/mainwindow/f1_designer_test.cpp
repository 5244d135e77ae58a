// The interactive view's designer on the offscreen platform: grid snapping, the edit panel beside
// the selected object, size and frame steps, dragging, the panel's own clicks and the save button.
// The boxes here are plain panels put into the view's tables by hand, so the designer's own rules
// are tested apart from the creators of the view.

#include "core/f1_design.h"
#include "core/globals.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/layout.h"
#include "mainwindow/f1_designer.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/main_window_implementation_class.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"
#include "support/temp_program_dir.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture that builds the window, the edit form and the designer from fresh global state for each
// test. Box() and Select() write straight into F1_View, so a test can set up a box or a selection
// without a design file or a click. The tests then call the designer's functions or send mouse
// events and read the result from the widgets and from F1_View.
class F1_Designer_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // Settings is global, so it starts from its defaults and then gets the designer's mode.
        // The flags are set before the window and the designer are built, because the save button
        // takes its visible and enabled state from them.
        Settings = Settings_Class{};
        Settings.F1_Designer_On = true;
        Settings.Full_Screen = false;
        Window_Fakes_Reset();
        Fakes_Reset();
        MSG_Close();
        // The view state and the scale are global too. Resetting them keeps boxes, a selection or
        // a scale left by an earlier test from shifting the pixel figures expected here.
        F1_View = F1_View_State{};
        F1_Scale_Factors = F1_Scale{};
        Open_Main_Window();
        view = form->Panel_GEN;
        // A fixed size is needed because the save button, the edit panel and the limits of a drag
        // are all worked out from the width and height of the view.
        view->setGeometry(0, 0, 772, 450);
        view->show();
        // The fixture owns the form, while the global Form_Edit only points at it. The pointer is
        // set before the designer is created, so the editor is there as soon as a click or a
        // button asks for it.
        editor = std::make_unique<TForm_Edit>();
        Form_Edit = editor.get();
        F1_Designer_Create();
        // Fetched after F1_Designer_Create(), since the controls do not exist before it. A test
        // that opens the window again has to ask for the parts again.
        parts = F1_Designer_Parts();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave a drag running. It is finished first,
        // while the box and the view it works on still exist.
        if (F1_Drag_Active())
            F1_Drag_Finish();
        // The global pointer is cleared before the form is destroyed, so nothing run during the
        // rest of the teardown can reach a dead form through it.
        Form_Edit = nullptr;
        editor.reset();
        Close_Main_Window();
        F1_View = F1_View_State{};
        MSG_Close();
        UI_Action_Clear();
        Fakes_Reset();
        Window_Fakes_Reset();
        Settings = Settings_Class{};
    }

    // Box n of a kind as a bare panel (and a label for caption and data boxes) on the view.
    QFrame *Box(int kind, int n, QRect place)
    {
        // Boxes count from 1 in the designer and from 0 in the arrays, so box n sits in slot n -
        // 1. Only the count and the controls are filled in: the design record keeps its defaults
        // and does not hold the place given here.
        const F1_Box_Kind box_kind = F1_Box_Kind_Of(kind);
        F1_Box_Table &table = F1_View.Design.Table(box_kind);
        // The count only grows, so making box 2 after box 1 gives 2, and making box 1 again leaves
        // it at 2.
        table.Count = std::max<qint16>(table.Count, qint16(n));
        F1_Box_Controls &controls = F1_View.Controls[F1_Kind_Index(box_kind)][n - 1];
        controls.Panel = new QFrame(view);
        controls.Panel->setGeometry(place);
        controls.Panel->show();
        // Kinds 1 and 2 are the caption and data boxes. Their label is inset by 2 pixels on each
        // side, so a box of 100 x 20 gets a label of 96 x 16 at (2, 2), which stands for a frame
        // of 2.
        if (kind <= 2) {
            controls.Label = new QLabel(QStringLiteral("8000"), controls.Panel);
            controls.Label->setGeometry(2, 2, place.width() - 4, place.height() - 4);
        }
        return controls.Panel;
    }
    void Select(int kind, int n)
    {
        // Sets the selection fields alone. The edit panel and the bevel appear only when the test
        // also calls F1_Select_Show(true) or a function that does so.
        F1_View.F1_Selected_Kind = kind;
        F1_View.F1_Selected_Index = n;
    }
    void Grid(bool on, int step)
    {
        F1_View.Design.Creator.Grid_On = on;
        F1_View.Design.Creator.Grid_Step = qint16(step);
    }
    static void Mouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The screen position is worked out from where the target is now. After a box has moved
        // under the pointer, the same local point therefore gives another screen point, which the
        // drag test relies on for its release. The event is delivered at once, without the event
        // loop.
        QMouseEvent event(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    std::unique_ptr<TForm_Edit> editor;
    QWidget *view = nullptr;
    F1_Designer_Controls parts;
};

} // namespace

TEST_F(F1_Designer_Test, TheSaveButtonAndTheEditPanelStandOnTheView)
{
    ASSERT_TRUE(parts.Button_F1_Save && parts.Panel_Gen_F1_Edit);
    EXPECT_EQ(parts.Button_F1_Save->parentWidget(), view);
    EXPECT_EQ(parts.Button_F1_Save->text(), "Save design");
    // Centred by integer division, with its lower edge 3 pixels above the bottom of the view.
    EXPECT_EQ(parts.Button_F1_Save->x(), (view->width() - parts.Button_F1_Save->width()) / 2);
    EXPECT_EQ(parts.Button_F1_Save->y(), view->height() - parts.Button_F1_Save->height() - 3);
    EXPECT_FALSE(parts.Panel_Gen_F1_Edit->isVisibleTo(view)) << "the edit panel shows only with a selection";

    struct Caption_Case { const char *name; const char *text; };
    // The captions are looked up by object name, so renaming one of these labels in the panel
    // breaks the lookup even when the text stays the same.
    for (const Caption_Case &c : {Caption_Case{"Label11", "Width"}, Caption_Case{"Label12", "Hight"},
                                  Caption_Case{"Label13", "Frame"}}) {
        auto *label = parts.Panel_Gen_F1_Edit->findChild<QLabel *>(QString::fromLatin1(c.name));
        ASSERT_TRUE(label) << c.name;
        EXPECT_EQ(label->text(), c.text);
    }
    EXPECT_EQ(parts.Button_Gen_F1_Delete->text(), "Del");
    EXPECT_EQ(parts.Button_Gen_F1_Copy->text(), "Copy");
    EXPECT_EQ(parts.Button_Gen_F1_Edit->text(), "Edit");
    for (F1_UpDown *up_down : {parts.UpDown_Gen_F1_Edit_Width, parts.UpDown_Gen_F1_Edit_Height, parts.UpDown1}) {
        ASSERT_TRUE(up_down);
        EXPECT_EQ(up_down->Min, 0);
        EXPECT_EQ(up_down->Max, 32000);
        // The position rests at the middle of the range, 32000 / 2 = 16000, which leaves equal
        // room for steps either way. Hiding the edit panel puts it back there.
        EXPECT_EQ(up_down->Position, 16000);
        EXPECT_EQ(up_down->Left_Button->text(), "<");
        EXPECT_EQ(up_down->Right_Button->text(), ">");
    }
}

TEST_F(F1_Designer_Test, TheSaveButtonIsHiddenOutsideTheDesignersModeAndDisabledInFullScreen)
{
    // The fixture has already built a designer in its own mode, so the window is closed and built
    // again under the changed flags. The controls in parts belong to the closed window, which is
    // why the test asks F1_Designer_Parts() for the new ones.
    Close_Main_Window();
    Settings.F1_Designer_On = false;
    Settings.Full_Screen = true;
    Open_Main_Window();
    view = form->Panel_GEN;
    F1_Designer_Create();
    ASSERT_TRUE(F1_Designer_Parts().Button_F1_Save);
    // Two separate effects are checked: the designer's mode being off hides the button, and full
    // screen disables it.
    EXPECT_TRUE(F1_Designer_Parts().Button_F1_Save->isHidden());
    EXPECT_FALSE(F1_Designer_Parts().Button_F1_Save->isEnabled());
}

TEST_F(F1_Designer_Test, SnapRoundsUpToTheNextGridLineWhileTheGridIsInForce)
{
    struct Case { bool on; int step; int x; int expected; };
    // Snapping goes up to the next multiple and not to the nearest: 121 with a step of 5 becomes
    // 125, although 120 is closer. A value already on a line, such as 120 or 0, stays where it is.
    const Case cases[] = {
        {true, 5, 123, 125}, {true, 5, 120, 120}, {true, 5, 0, 0}, {true, 5, 121, 125},
        {true, 10, 99, 100}, {true, 1, 123, 123},
        {false, 5, 123, 123},                       // grid off
        {true, 0, 123, 123}, {true, -4, 123, 123},  // a step below 1 is no grid (no division by it)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << " step " << c.step << " x " << c.x);
        Grid(c.on, c.step);
        EXPECT_EQ(F1_Snap(c.x), c.expected);
    }
}

TEST_F(F1_Designer_Test, TheEditPanelStaysClearOfTheRightAndBottomEdges)
{
    const int ew = parts.Panel_Gen_F1_Edit->width(), eh = parts.Panel_Gen_F1_Edit->height();
    const int W = view->width(), H = view->height();
    struct Case { const char *what; bool width_step; QRect box; QPoint expected; };
    // The panel goes beside the box, or below it after a width step, and flips to the other side
    // when it would not fit. For a box at (100, 100) of 50 x 18 that gives x = 100 + 50 = 150
    // beside it, or y = 100 + 18 = 118 below it. In the touching case the panel would end exactly
    // at W, and that already counts as not fitting, so it moves to the left of the box.
    const Case cases[] = {
        {"beside, in the middle", false, {100, 100, 50, 18}, {150, 100}},
        {"beside, near the right edge: on its left", false, {W - 60, 100, 50, 18}, {W - 60 - ew, 100}},
        {"beside, touching the right edge exactly: on its left", false, {W - ew - 50, 100, 50, 18}, {W - ew - 50 - ew, 100}},
        {"beside, near the bottom: above", false, {100, H - 30, 50, 18}, {150, H - 30 - eh}},
        {"below after a width step", true, {100, 100, 50, 18}, {100, 118}},
        {"near the bottom after a width step: above", true, {100, H - 30, 50, 18}, {100, H - 30 - eh}},
        {"near the right after a width step: on its left", true, {W - 60, 100, 50, 18}, {W - 60 - ew, 118}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFrame *box = Box(3, 1, c.box);
        Select(3, 1);
        // This flag picks between the two places. In use it is set by F1_Resize_Selected(); here
        // it is set by hand so that no resize changes the box.
        F1_View.F1_Resize_Width = c.width_step;
        F1_Edit_Panel_Show(box, true);
        EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isVisibleTo(view));
        EXPECT_EQ(parts.Panel_Gen_F1_Edit->pos(), c.expected);
        EXPECT_TRUE(box->property("F1_Bevel").toBool()) << "the selected object is bevelled";
        // Frees this row's box and puts the counts back to zero, so the next row again has a
        // single box 1. Without the delete its panel would stay on the view as a child.
        delete box;
        F1_View.Design = F1_Design_Model{};
    }
}

TEST_F(F1_Designer_Test, HidingTheEditPanelEndsTheSelectionAndClosesTheEditor)
{
    QFrame *box = Box(1, 1, {100, 100, 60, 20});
    Select(1, 1);
    F1_Select_Show(true);
    ASSERT_TRUE(parts.Panel_Gen_F1_Edit->isVisibleTo(view));
    // Moved off the middle by hand, so that the check for 16000 below proves a reset and not just
    // an untouched value.
    parts.UpDown_Gen_F1_Edit_Width->Position = 16003;
    F1_Editor_Show(true);
    ASSERT_TRUE(F1_View.F1_Editor_Open);

    // One call has to undo everything: the panel, the selection, the open editor, the arrow
    // position and the bevel. An index of 0 stands for no selection, as boxes count from 1.
    F1_Select_Show(false);
    EXPECT_FALSE(parts.Panel_Gen_F1_Edit->isVisibleTo(view));
    EXPECT_EQ(F1_View.F1_Selected_Index, 0);
    EXPECT_FALSE(F1_View.F1_Editor_Open);
    EXPECT_FALSE(Form_Edit->isVisible());
    EXPECT_EQ(parts.UpDown_Gen_F1_Edit_Width->Position, 16000);
    EXPECT_FALSE(box->property("F1_Bevel").toBool());
}

TEST_F(F1_Designer_Test, SizeStepsGrowAndStopAtTwoPixelsWhenShrinking)
{
    struct Case { const char *what; bool grid; int grid_step; QSize start; bool width; int step; QSize expected; };
    // With the grid off only the sign of the step matters, so 5 gives 41 and -5 gives 39 from a
    // width of 40. With the grid on the step is used as it is, but the result stops at 2: 4 - 5
    // would be -1 and becomes 2. A box with either side at 2 refuses to shrink in both directions,
    // which is why the 2 x 20 box keeps its height.
    const Case cases[] = {
        {"shrinking a box 2 px high does nothing", false, 5, {40, 2}, false, -1, {40, 2}},
        {"growing it works", false, 5, {40, 2}, false, 1, {40, 3}},
        {"a box 2 px wide does not shrink in height either", false, 5, {2, 20}, false, -1, {2, 20}},
        {"grid off: any step is one pixel", false, 5, {40, 20}, true, 5, {41, 20}},
        {"grid off: a left step is minus one", false, 5, {40, 20}, true, -5, {39, 20}},
        {"grid on: the grid step", true, 5, {40, 20}, true, 5, {45, 20}},
        {"grid on: shrinking stops at 2 pixels", true, 5, {4, 20}, true, -5, {2, 20}},
        {"a step of 0 with the grid on does not shrink at 2 px", true, 5, {40, 2}, false, 0, {40, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Grid(c.grid, c.grid_step);
        QFrame *box = Box(3, 1, QRect(QPoint(200, 200), c.start));
        Select(3, 1);
        F1_Resize_Selected(c.width, c.step);
        EXPECT_EQ(box->size(), c.expected);
        // The direction of the last step is remembered even when the size did not change, because
        // the edit panel picks its place by it.
        EXPECT_EQ(F1_View.F1_Resize_Width, c.width);
        delete box;
        F1_View.Design = F1_Design_Model{};
    }
}

TEST_F(F1_Designer_Test, TheArrowsOfTheEditPanelStepByTheGridOrByOnePixel)
{
    QFrame *box = Box(3, 1, {200, 200, 40, 20});
    Select(3, 1);
    Grid(true, 5);
    // The arrows hand the grid step to the resize, with a minus sign for the left one: the width
    // goes 40 + 5 = 45 and the height 20 - 5 = 15.
    parts.UpDown_Gen_F1_Edit_Width->Right_Button->click();
    EXPECT_EQ(box->width(), 45);
    parts.UpDown_Gen_F1_Edit_Height->Left_Button->click();
    EXPECT_EQ(box->height(), 15);
    // Grid off and no grid step in the file: the right arrow still grows, the left still shrinks.
    Grid(false, 0);
    // With a grid step of 0, plus and minus the step are the same number, so the direction cannot
    // come from the step alone. The pair of clicks, 45 to 46 and back to 45, shows that each arrow
    // keeps its direction.
    parts.UpDown_Gen_F1_Edit_Width->Right_Button->click();
    EXPECT_EQ(box->width(), 46);
    parts.UpDown_Gen_F1_Edit_Width->Left_Button->click();
    EXPECT_EQ(box->width(), 45);
    EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isVisibleTo(view)) << "each step shows the selection again";
}

TEST_F(F1_Designer_Test, FrameStepsMoveTheLabelByOneDesignUnit)
{
    struct Case { const char *what; QRect label; int delta; int expected_frame; };
    // The new frame comes from where the label stands and not from the stored value: a label at 2
    // gives 2 + 1 = 3 or 2 - 1 = 1. The last two rows are refused, so the record keeps its 7. In
    // one the label already fills the whole box, in the other it starts at x = 100, just past the
    // width of the box.
    const Case cases[] = {
        {"a step out", {2, 2, 96, 16}, 1, 3},
        {"a step in", {2, 2, 96, 16}, -1, 1},
        {"no step in at the edge", {0, 0, 100, 20}, -1, 7},
        {"no step when the label lies outside", {100, 2, 10, 16}, 1, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFrame *box = Box(1, 1, {100, 100, 100, 20});
        // Set to 7, which none of the steps can produce, so a refused step can be told from one
        // that was carried out.
        F1_View.Design.Caption_Boxes.Records[0].Frame = 7;
        F1_View.Controls[0][0].Label->setGeometry(c.label);
        Select(1, 1);
        F1_Frame_Step(c.delta);
        EXPECT_EQ(F1_View.Design.Caption_Boxes.Records[0].Frame, c.expected_frame);
        delete box;
        F1_View.Design = F1_Design_Model{};
    }
}

TEST_F(F1_Designer_Test, ABoxIsDraggedWithTheMouseAndSnappedWhenDropped)
{
    Grid(true, 5);
    QFrame *box = Box(2, 1, {100, 100, 60, 20});
    QLabel *label = F1_View.Controls[1][0].Label;

    // Box() connects no mouse handler to its label, so neither this press nor the call without an
    // event may start a drag.
    Mouse(label, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Data, 1, nullptr);  // a press without an event does not drag
    EXPECT_FALSE(F1_Drag_Active());

    // The handler is called directly with this event, in place of the connection a real box would
    // have. The screen position must be the true one, because the later moves are measured against
    // it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Data, 1, &press);
    ASSERT_TRUE(F1_Drag_Active());
    EXPECT_EQ(F1_View.F1_Selected_Kind, 2);
    EXPECT_EQ(F1_View.F1_Selected_Index, 1);

    // The label has not moved yet, so the local offset of (23, 7) is also the distance on the
    // screen, and the box goes from (100, 100) to (123, 107). There is no snapping while the
    // button is held.
    Mouse(label, QEvent::MouseMove, {5 + 23, 5 + 7}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(box->pos(), QPoint(123, 107)) << "the box follows the pointer";
    // The label now lies under the pointer again, so the local point (5, 5) is the same screen
    // point as the last move and adds no distance. The drop then snaps each axis by itself: 123 to
    // 125 and 107 to 110.
    Mouse(label, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(F1_Drag_Active());
    EXPECT_EQ(box->pos(), QPoint(125, 110)) << "dropped on the grid";
    EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isVisibleTo(view));
    EXPECT_TRUE(box->property("F1_Bevel").toBool());
}

TEST_F(F1_Designer_Test, ADragKeepsTheBoxOnTheView)
{
    QFrame *box = Box(3, 1, {100, 100, 60, 20});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Picture, 1, &press);
    // The pointer goes far past the left and bottom edges. The box would land at x = 100 - 505 and
    // y = 100 + 4995, and is held at 0 and at the height of the view less its own 20 pixels.
    Mouse(box, QEvent::MouseMove, {-500, 5000}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(box->pos(), QPoint(0, view->height() - 20));
    Mouse(box, QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(F1_Drag_Active());
}

TEST_F(F1_Designer_Test, ADragWhoseReleaseWasNeverSeenEndsAtTheNextPressWhichGoesOn)
{
    Grid(true, 5);
    // It starts at x = 101, off the grid, so that finishing the drag leaves a visible trace even
    // though the pointer never moved.
    QFrame *box = Box(3, 1, {101, 100, 60, 20});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Picture, 1, &press);
    ASSERT_TRUE(F1_Drag_Active());

    // A separate window outside the view: the running drag has to notice a press on any widget,
    // not only on its own box.
    QPushButton elsewhere(QStringLiteral("elsewhere"));
    int clicks = 0;
    QObject::connect(&elsewhere, &QPushButton::clicked, [&] { ++clicks; });
    // The button needs a size that takes in the point (5, 5), as a push button reports a click
    // only when the release falls inside it.
    elsewhere.resize(80, 24);
    Mouse(&elsewhere, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Mouse(&elsewhere, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(F1_Drag_Active());
    EXPECT_EQ(clicks, 1) << "the press after the lost release is not swallowed";
    // Ending the drag this way still counts as a drop, so x = 101 goes up to 105 while y = 100 is
    // already on a line.
    EXPECT_EQ(box->pos(), QPoint(105, 100)) << "dropped where it was, on the grid";
}

TEST_F(F1_Designer_Test, ARightClickOnABoxEndsTheSelectionWithoutADrag)
{
    Box(1, 1, {100, 100, 60, 20});
    Box(1, 2, {300, 100, 60, 20});
    // Box 2 is selected but box 1 gets the right click. The selection must end and not pass over
    // to the clicked box.
    Select(1, 2);
    F1_Select_Show(true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Caption, 1, &press);
    EXPECT_FALSE(F1_Drag_Active());
    EXPECT_EQ(F1_View.F1_Selected_Index, 0);
    EXPECT_FALSE(parts.Panel_Gen_F1_Edit->isVisibleTo(view));
}

TEST_F(F1_Designer_Test, BoxClicksDoNothingOutsideTheDesignersMode)
{
    // Switched off after the designer has been built, which shows that the handler looks at the
    // setting on each press and not only when it is created.
    Settings.F1_Designer_On = false;
    Box(1, 1, {100, 100, 60, 20});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Caption, 1, &press);
    EXPECT_FALSE(F1_Drag_Active());
    EXPECT_EQ(F1_View.F1_Selected_Index, 0);
}

TEST_F(F1_Designer_Test, APressOnTheEmptyViewOpensTheEditorForANewObject)
{
    QFrame *box = Box(1, 1, {100, 100, 60, 20});
    // The press is sent to the view itself at a point inside the box, which covers x 100 to 159
    // and y 100 to 119. The designer therefore has to find the box by its position, since Qt's own
    // choice of the widget is bypassed.
    Mouse(view, QEvent::MouseButtonPress, {110, 105}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(Form_Edit->isVisible()) << "a press on a box is not one on the empty view";
    Select(1, 1);
    F1_Select_Show(true);
    ASSERT_TRUE(box->property("F1_Bevel").toBool());

    Mouse(view, QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(box->property("F1_Bevel").toBool()) << "the click ends the selection";
    EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isHidden());
    EXPECT_EQ(F1_View.F1_Selected_Index, 0);
    EXPECT_TRUE(Form_Edit->isVisible());
    EXPECT_TRUE(F1_View.F1_Editor_Open);
    // With the edit mode off, the editor is there to create an object, so its create button is the
    // one enabled.
    EXPECT_FALSE(F1_View.F1_Editor_Edit_Mode);
    EXPECT_TRUE(Form_Edit->Button_EDT_Create->isEnabled());
    // Closed here so that the last check can tell whether the final press opened it again.
    Form_Edit->close();

    Settings.F1_Designer_On = false;
    Mouse(view, QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(Form_Edit->isVisible()) << "outside the designer's mode the view takes no such click";
}

TEST_F(F1_Designer_Test, ADoubleClickOnTheViewSetsThePanelColour)
{
    const QColor chosen(0x12, 0x34, 0x56);
    QTimer accept;
    // The colour dialog is modal and holds up the call that sends the double click until it is
    // closed. Only a timer running in the dialog's own event loop can answer it, so this one looks
    // every 10 ms until the dialog is the active one. The cast gives null while there is no such
    // dialog, and that tick does nothing.
    QObject::connect(&accept, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(chosen);
            dialog->accept();
        }
    });
    accept.start(10);
    Mouse(view, QEvent::MouseButtonDblClick, {500, 300}, Qt::LeftButton, Qt::LeftButton);
    accept.stop();
    // The colour must reach both places: the design, from where it is saved, and the palette,
    // which is what the view shows.
    EXPECT_EQ(F1_View.Design.Creator.Panel_Color, Color_From_QColor(chosen));
    EXPECT_EQ(view->palette().color(QPalette::Window), chosen);
}

TEST_F(F1_Designer_Test, TheEditButtonOpensTheEditorOnTheSelectedBox)
{
    Box(1, 1, {100, 100, 60, 20});
    Select(1, 1);
    F1_Select_Show(true);
    parts.Button_Gen_F1_Edit->click();
    EXPECT_TRUE(Form_Edit->isVisible());
    EXPECT_TRUE(F1_View.F1_Editor_Edit_Mode);
    EXPECT_TRUE(Form_Edit->Button_EDT_Apply->isEnabled());
    EXPECT_FALSE(Form_Edit->Button_EDT_Create->isEnabled());
    // The list rows follow the kinds but start at 0, so caption boxes, kind 1, are row 0.
    EXPECT_EQ(Form_Edit->ListBox_EDT_Objects->currentRow(), 0);
}

TEST_F(F1_Designer_Test, SavingFirstRestoresTheWindowAndReportsAFailure)
{
    form->setWindowState(Qt::WindowMaximized);
    ASSERT_EQ(Main_Window_State(), UI_Window_Maximised);
    // A file where the Design folder should be: the design cannot be written.
    Temp_Program_Dir dir;
    ASSERT_TRUE(dir.isValid());
    // Opening the file for writing creates it. Once a plain file holds the name, no folder of that
    // name can be made beside it.
    QFile blocker(dir.filePath("Design"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    parts.Button_F1_Save->click();
    // The window is back to normal although the save failed, so it must be restored before the
    // writing is tried and not after a success.
    EXPECT_EQ(Main_Window_State(), UI_Window_Normal);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text) << "the failure is shown, never a success";
    EXPECT_TRUE(MSG_Text.contains("not saved")) << MSG_Text.toStdString();
}

// ---- A designer session on a real view ------------------------------------------------------------
// The main window with its interactive view started as at program start-up, in a temporary program
// folder, at a view scale of one pixel per design unit so places read the same in both.

namespace {

// Fixture for whole sessions: the page is started by F1_Page_Init(), and boxes arrive through a
// design file or the editor, so their mouse handlers are the real ones. The program folder, the
// configuration folder and the model code are globals, kept in the saved_ members and put back in
// TearDown().
class F1_Designer_Session : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_program_dir = Program_Dir;
        saved_f1_dir = Config_F1_Dir;
        saved_model = FW_Ident.FW_Model_Code;
        Program_Dir = dir.path();
        Config_F1_Dir = dir.path() + QStringLiteral("/Config_F1/");
        QDir().mkpath(Config_F1_Dir);
        // The model code becomes part of the name of the design file, so Design_File() has to use
        // the same two letters.
        FW_Ident.FW_Model_Code = QStringLiteral("KB");
        Settings = Settings_Class{};
        Settings.F1_Design = true;
        Settings.Full_Screen = false;
        Window_Fakes_Reset();
        Fakes_Reset();
        MSG_Close();
        // The default colours are put back first, as the tests compare the font colours of new
        // data boxes with the colour table.
        Color_Defaults();
        F1_View = F1_View_State{};
        Scale_Percent = 100;
        Open_Main_Window();
        editor = std::make_unique<TForm_Edit>();
        Form_Edit = editor.get();
        Main_Window_Implementation::Instance().F1_Page_Init();
        gen = form->Panel_GEN;
        // The size has to be set before F1_Scale_Update(), which works out the factors from it. At
        // exactly the canvas size both come to 1, so a drag of 5 pixels is also 5 design units.
        gen->setGeometry(0, 0, F1_Canvas_Width, F1_Canvas_Height);
        F1_Scale_Update();
        parts = F1_Designer_Parts();
        // Switched on only once the page is running. The handlers read the flag at the time of a
        // click, so the boxes loaded later can be dragged.
        Settings.F1_Designer_On = true;
    }
    void TearDown() override
    {
        if (F1_Drag_Active())
            F1_Drag_Finish();
        Form_Edit = nullptr;
        editor.reset();
        F1_View = F1_View_State{};
        Close_Main_Window();
        // Widgets given to deleteLater() wait for an event loop, and none runs between tests. They
        // are deleted here, before the folders and the model code are put back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Program_Dir = saved_program_dir;
        Config_F1_Dir = saved_f1_dir;
        FW_Ident.FW_Model_Code = saved_model;
        MSG_Close();
        UI_Action_Clear();
        Settings = Settings_Class{};
        F1_Scale_Factors = F1_Scale{};
        Fakes_Reset();
        Window_Fakes_Reset();
    }

    QString Design_File() const { return dir.path() + QStringLiteral("/Design/F1_Design_KB.ini"); }

    // Writes a design of the given boxes and loads it onto the view.
    void Load(const std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> &boxes, bool grid_on = true,
              int grid_step = 5)
    {
        F1_Design_Model model;
        model.Creator.Grid_On = grid_on;
        model.Creator.Grid_Step = qint16(grid_step);
        // The model's Box is a working record: F1_New_Box() adds it to the table of the given
        // kind. Boxes are thus numbered from 1 within their kind, in the order of the list.
        for (const auto &[kind, box] : boxes) {
            model.Box = box;
            ASSERT_TRUE(model.F1_New_Box(kind));
        }
        QString error;
        // The design goes through the file and back, so a test starts with boxes that have been
        // read and built as they would be for a user. A failed ASSERT in this helper leaves only
        // the helper, and the calling test goes on.
        ASSERT_TRUE(F1_Design_Save(Design_File(), model, &error)) << error.toStdString();
        F1_Design_Load();
        ASSERT_TRUE(gen->isVisibleTo(form.get()) || !gen->isHidden());
    }
    static F1_Design_Page_Class Place(int left, int top, int width, int height, const QString &caption = {})
    {
        // The fields not set here keep the defaults of the class. Box_Lines() prints the same
        // defaults, so an expected file needs only the differing values.
        F1_Design_Page_Class box;
        box.Left = left;
        box.Top = top;
        box.Width = width;
        box.Height = height;
        box.Caption = caption;
        return box;
    }
    F1_Box_Controls &Controls(F1_Box_Kind kind, int n) { return F1_View.Controls[F1_Kind_Index(kind)][n - 1]; }
    // The control of box n that takes the mouse: the label of caption and data boxes, else the picture.
    QWidget *Grip(F1_Box_Kind kind, int n)
    {
        F1_Box_Controls &c = Controls(kind, n);
        return c.Label ? static_cast<QWidget *>(c.Label) : static_cast<QWidget *>(c.Image);
    }
    static void Send(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
    {
        Send_At(target, type, local, target->mapToGlobal(local), button, held);
    }
    // The screen point is given apart from the local one. During a drag the grip moves with the
    // pointer, so working the screen point out from the grip's new place would count the movement
    // twice.
    static void Send_At(QWidget *target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                        Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Presses the left button on box n, moves the pointer by `by` on the screen and lets go there.
    void Drag(F1_Box_Kind kind, int n, QPoint by)
    {
        QWidget *grip = Grip(kind, n);
        // The start is fixed once, before anything moves. All later events keep the local point
        // (3, 3) and carry the movement in the screen point alone.
        const QPoint start = grip->mapToGlobal(QPoint(3, 3));
        Send_At(grip, QEvent::MouseButtonPress, {3, 3}, start, Qt::LeftButton, Qt::LeftButton);
        Send_At(grip, QEvent::MouseMove, {3, 3}, start + by / 2, Qt::NoButton, Qt::LeftButton);
        Send_At(grip, QEvent::MouseMove, {3, 3}, start + by, Qt::NoButton, Qt::LeftButton);
        Send_At(grip, QEvent::MouseButtonRelease, {3, 3}, start + by, Qt::LeftButton, Qt::NoButton);
    }
    // A left click on box n: it is selected and the edit panel shows.
    void Select(F1_Box_Kind kind, int n) { Drag(kind, n, {0, 0}); }
    // Key and value of every line of the design file, in file order.
    std::vector<std::pair<QString, QString>> File_Lines() const
    {
        std::vector<std::pair<QString, QString>> lines;
        QFile file(Design_File());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (QByteArray line : file.readAll().split('\n')) {
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            // The closing braces are cut off before the line is split. A line such as
            // "Caption_1_Top 100{}" gives the key Caption_1_Top and the value 100.
            if (line.endsWith("{}"))
                line.chop(2);
            const QString text = QString::fromLatin1(line).trimmed();
            const int blank = text.indexOf(QLatin1Char(' '));
            // The key ends at the first blank and the rest is the value, so a value may hold
            // blanks itself. A line with no blank left, as for a box without an image, gives an
            // empty value and is not dropped.
            lines.emplace_back(blank < 0 ? text : text.left(blank), blank < 0 ? QString() : text.mid(blank).trimmed());
        }
        return lines;
    }
    QString File_Value(const QString &key) const
    {
        for (const auto &[k, v] : File_Lines())
            if (k == key)
                return v;
        return QStringLiteral("<missing>");
    }

    // Declared before the other members and so destroyed after them, which keeps the folder on
    // disk until the form is gone.
    QTemporaryDir dir;
    QString saved_program_dir, saved_f1_dir, saved_model;
    std::unique_ptr<TForm_Edit> editor;
    QFrame *gen = nullptr;
    F1_Designer_Controls parts;
};

int Colour_Item(const char *name)
{
    // Gives the place of the name in the table, which Color_Item_Id() turns into an id, or -1 when
    // no entry has that name.
    for (int i = 0; i < Color_Items; ++i)
        if (QLatin1String(Color_Item_Names[i]) == QLatin1String(name))
            return i;
    return -1;
}

std::vector<std::pair<QString, QString>> Box_Lines(const QString &prefix, int n, const F1_Design_Page_Class &b,
                                                   const QString &data_gen)
{
    const QString p = prefix + QString::number(n);
    auto yes_no = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    // The order of this list is part of the check, since the saved file is compared line by line
    // in file order. The data number is passed in as text and not read from the box: the session
    // test uses "0" for a caption and "1" for the first data item.
    return {{p + "_Caption", b.Caption},
            {p + "_Image", b.Image},
            {p + "_Top", QString::number(b.Top)},
            {p + "_Left", QString::number(b.Left)},
            {p + "_Width", QString::number(b.Width)},
            {p + "_Height", QString::number(b.Height)},
            {p + "_Color_Font", Color_To_Text(b.Color_Font)},
            {p + "_Color_Ground", Color_To_Text(b.Color_Ground)},
            {p + "_Dimension", QString::number(b.Dimension)},
            {p + "_Frame", QString::number(b.Frame)},
            {p + "_Transparent", yes_no(b.Transparent)},
            {p + "_Assign_CFG", QString::number(b.Assign_CFG)},
            {p + "_Logic_CFG", yes_no(b.Logic_CFG)},
            {p + "_Data_GEN", data_gen},
            {p + "_BringToFront", yes_no(b.BringToFront)}};
}

} // namespace

TEST_F(F1_Designer_Session, CreateDragResizeFrameApplyCopyDeleteAndSaveWriteTheExpectedDesign)
{
    Load({{F1_Box_Kind::Caption, Place(100, 100, 60, 20, "F1_DSG_Gas")}});
    ASSERT_EQ(F1_View.Design.Caption_Boxes.Count, 1);

    // A data box from the editor: a press on the empty view opens it for creating.
    Send(gen, QEvent::MouseButtonPress, {600, 400}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(Form_Edit->isVisible());
    // Row 1 is kind 2, a data box. The size fields are filled after the rows are chosen, so a
    // choice cannot overwrite them.
    Form_Edit->ListBox_EDT_Objects->setCurrentRow(1);
    Form_Edit->ListBox_EDT_Language->setCurrentRow(0);          // R.P.M.
    Form_Edit->UpDown_EDT_Width->setValue(80);
    Form_Edit->UpDown_EDT_Height->setValue(24);
    Form_Edit->Button_EDT_Create->click();
    EXPECT_FALSE(Form_Edit->isVisible()) << "the editor closes after creating";
    EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isHidden());
    ASSERT_EQ(F1_View.Design.Data_Boxes.Count, 1);
    QFrame *data = Controls(F1_Box_Kind::Data, 1).Panel;
    ASSERT_TRUE(data);
    EXPECT_EQ(data->geometry(), QRect(0, 0, 80, 24));

    // Dragged by (123, 57): dropped on the grid of 5 at (125, 60).
    Drag(F1_Box_Kind::Data, 1, {123, 57});
    // The new box started at (0, 0), so the drop at (123, 57) goes up to the next lines of 5 on
    // both axes.
    EXPECT_EQ(data->pos(), QPoint(125, 60));
    EXPECT_FALSE(parts.Panel_Gen_F1_Edit->isHidden());
    EXPECT_EQ(parts.Panel_Gen_F1_Edit->pos(), QPoint(125 + 80, 60)) << "beside the box";

    // A grid step wider, a grid step lower, a frame step out.
    parts.UpDown_Gen_F1_Edit_Width->Right_Button->click();
    EXPECT_EQ(parts.Panel_Gen_F1_Edit->pos(), QPoint(125, 60 + 24)) << "below the box after a width step";
    parts.UpDown_Gen_F1_Edit_Height->Left_Button->click();
    // One step of the grid each: 80 + 5 = 85 wide and 24 - 5 = 19 high.
    EXPECT_EQ(data->size(), QSize(85, 19));
    EXPECT_EQ(parts.Panel_Gen_F1_Edit->pos(), QPoint(125 + 85, 60)) << "beside the box after a height step";
    parts.UpDown1->Right_Button->click();
    EXPECT_EQ(F1_View.Design.Data_Boxes.Records[0].Frame, 3);
    // The label moves with the stored frame, from 2 to 3, because a design unit is one pixel here.
    EXPECT_EQ(Controls(F1_Box_Kind::Data, 1).Label->x(), 3);

    // Edit and apply: the unit RPM.
    parts.Button_Gen_F1_Edit->click();
    ASSERT_TRUE(Form_Edit->isVisible());
    EXPECT_TRUE(Form_Edit->Button_EDT_Apply->isEnabled());
    // Opening the editor copies the selected box into the working record. It must carry the sizes
    // changed by the arrows, or applying would bring back the old ones.
    EXPECT_EQ(F1_View.Design.Box.Width, 85);
    EXPECT_EQ(F1_View.Design.Box.Frame, 3);
    Form_Edit->ComboBox_EDT_Dimension->setCurrentIndex(1);
    Form_Edit->Button_EDT_Apply->click();
    ASSERT_EQ(F1_View.Design.Data_Boxes.Count, 1);
    // Fetched again because applying removes the box and adds it anew, so the earlier pointer may
    // no longer point at a living panel.
    data = Controls(F1_Box_Kind::Data, 1).Panel;
    EXPECT_EQ(data->geometry(), QRect(125, 60, 85, 19)) << "applied in place";
    EXPECT_EQ(F1_View.Design.Data_Boxes.Records[0].Dimension, 1);

    // The caption box copied, and the copy deleted again.
    Select(F1_Box_Kind::Caption, 1);
    parts.Button_Gen_F1_Copy->click();
    ASSERT_EQ(F1_View.Design.Caption_Boxes.Count, 2);
    EXPECT_EQ(Controls(F1_Box_Kind::Caption, 2).Panel->geometry(), Controls(F1_Box_Kind::Caption, 1).Panel->geometry());
    EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isHidden()) << "a copy ends the selection";
    // The copy lies exactly over the first box. The events go straight to the grip of box 2, so it
    // does not matter which of the two is on top.
    Select(F1_Box_Kind::Caption, 2);
    parts.Button_Gen_F1_Delete->click();
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, 1);

    parts.Button_F1_Save->click();
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None) << MSG_Text.toStdString();

    F1_Design_Page_Class caption = Place(100, 100, 60, 20, "F1_DSG_Gas");
    F1_Design_Page_Class data_box = Place(125, 60, 85, 19);
    data_box.Color_Font = Color_Get(Color_Item_Id(Colour_Item("Color_RPM")));   // the default colour of item 1
    data_box.Dimension = 1;
    data_box.Frame = 3;
    std::vector<std::pair<QString, QString>> expected = {
        {"Design_Panel_Color", "$00F0F0F0"},
        {"Design_Creator_Grid", "5"},
        {"Design_Creator_Grid_On", "True"},
        {"Caption_Box_Number", "1"},
    };
    for (auto &line : Box_Lines("Caption_", 1, caption, "0"))
        expected.push_back(line);
    expected.emplace_back("Data_Box_Number", "1");
    for (auto &line : Box_Lines("Data_", 1, data_box, "1"))
        expected.push_back(line);
    // Both sides are joined into one text, so a missing, extra or misplaced line shows up in a
    // single comparison.
    QStringList written, wanted;
    for (const auto &[k, v] : File_Lines())
        written << k + " = " + v;
    for (const auto &[k, v] : expected)
        wanted << k + " = " + v;
    EXPECT_EQ(written.join('\n').toStdString(), wanted.join('\n').toStdString());
}

TEST_F(F1_Designer_Session, DroppingSnapsToTheGridOnlyWhileItIsOn)
{
    struct Case { bool grid_on; int step; int left; int expected; };
    const Case cases[] = {{true, 5, 123, 125}, {true, 5, 120, 120}, {false, 5, 123, 123}, {true, 0, 123, 123}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid_on << " step " << c.step << " left " << c.left);
        Load({{F1_Box_Kind::Picture, Place(100, 100, 40, 40)}}, c.grid_on, c.step);
        // The box starts at 100, so a drag of 123 - 100 = 23 brings it to 123 before the drop.
        // That ends at 125 with a step of 5, and stays at 123 when the grid is off or its step is
        // 0.
        Drag(F1_Box_Kind::Picture, 1, {c.left - 100, 0});
        EXPECT_EQ(Controls(F1_Box_Kind::Picture, 1).Panel->x(), c.expected);
    }
}

TEST_F(F1_Designer_Session, ShrinkingABoxTwoPixelsHighDoesNothingGrowingWorks)
{
    // The grid is off, so each arrow click is worth one pixel: the click down is refused at 2, and
    // the click up gives 3.
    Load({{F1_Box_Kind::Draw, Place(100, 100, 40, 2)}}, false, 5);
    Select(F1_Box_Kind::Draw, 1);
    QFrame *panel = Controls(F1_Box_Kind::Draw, 1).Panel;
    parts.UpDown_Gen_F1_Edit_Height->Left_Button->click();
    EXPECT_EQ(panel->height(), 2);
    parts.UpDown_Gen_F1_Edit_Height->Right_Button->click();
    EXPECT_EQ(panel->height(), 3);
}

TEST_F(F1_Designer_Session, TheEditPanelGoesLeftNearTheRightEdgeAndAboveNearTheBottom)
{
    Load({{F1_Box_Kind::Picture, Place(740, 100, 30, 20)}, {F1_Box_Kind::Picture, Place(300, 430, 30, 18)}}, false);
    const QSize edit = parts.Panel_Gen_F1_Edit->size();
    Select(F1_Box_Kind::Picture, 1);
    // The box ends at 740 + 30 = 770, which leaves no room on its right, so the edit panel ends
    // where the box begins.
    EXPECT_EQ(parts.Panel_Gen_F1_Edit->pos(), QPoint(740 - edit.width(), 100));

    Select(F1_Box_Kind::Picture, 2);
    // After a width step the panel would go below the box, at 430 + 18 = 448, where it does not
    // fit. It goes above, with its lower edge at 430.
    parts.UpDown_Gen_F1_Edit_Width->Right_Button->click();
    EXPECT_EQ(parts.Panel_Gen_F1_Edit->pos(), QPoint(300, 430 - edit.height()));
}

TEST_F(F1_Designer_Session, ACopiedPictureBoxLiesOverTheFirstAndDeletingTheCopyLeavesTheFirst)
{
    F1_Design_Page_Class picture = Place(200, 150, 60, 40);
    picture.Image = QStringLiteral("tank.jpg");
    Load({{F1_Box_Kind::Picture, picture}});
    Select(F1_Box_Kind::Picture, 1);
    parts.Button_Gen_F1_Copy->click();
    ASSERT_EQ(F1_View.Design.Picture_Boxes.Count, 2);
    EXPECT_EQ(Controls(F1_Box_Kind::Picture, 2).Panel->geometry(), QRect(200, 150, 60, 40));
    EXPECT_EQ(F1_Hint(Controls(F1_Box_Kind::Picture, 2).Image), "tank.jpg");

    Select(F1_Box_Kind::Picture, 2);
    parts.Button_Gen_F1_Delete->click();
    ASSERT_EQ(F1_View.Design.Picture_Boxes.Count, 1);
    EXPECT_EQ(Controls(F1_Box_Kind::Picture, 1).Panel->geometry(), QRect(200, 150, 60, 40));
    // The slot of the deleted box must be empty as well. A panel left there would keep a picture
    // on the view that the design no longer holds.
    EXPECT_FALSE(Controls(F1_Box_Kind::Picture, 2).Panel);
}

TEST_F(F1_Designer_Session, ApplyingCaptionBoxOneOfThreeMakesItBoxThree)
{
    Load({{F1_Box_Kind::Caption, Place(10, 10, 60, 20, "F1_DSG_RPM")},
          {F1_Box_Kind::Caption, Place(10, 40, 60, 20, "F1_DSG_Gas")},
          {F1_Box_Kind::Caption, Place(10, 70, 60, 20, "F1_DSG_Petrol")}});
    Select(F1_Box_Kind::Caption, 1);
    parts.Button_Gen_F1_Edit->click();
    // Nothing is changed in the editor, so the new order comes from applying alone: box 1 is taken
    // out, boxes 2 and 3 move down, and the applied one is added as number 3 at its old place.
    Form_Edit->Button_EDT_Apply->click();
    ASSERT_EQ(F1_View.Design.Caption_Boxes.Count, 3);
    EXPECT_EQ(F1_Hint(Controls(F1_Box_Kind::Caption, 1).Label), "F1_DSG_Gas");
    EXPECT_EQ(F1_Hint(Controls(F1_Box_Kind::Caption, 2).Label), "F1_DSG_Petrol");
    EXPECT_EQ(F1_Hint(Controls(F1_Box_Kind::Caption, 3).Label), "F1_DSG_RPM");
    EXPECT_EQ(Controls(F1_Box_Kind::Caption, 3).Panel->geometry(), QRect(10, 10, 60, 20));
    // A tag holds the number of its box. When boxes move down, the tags have to be rewritten with
    // them, or a panel would go on carrying the number of another box.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(F1_Tag(Controls(F1_Box_Kind::Caption, n).Panel), n);
}

TEST_F(F1_Designer_Session, ADataBoxOfTheVaporiserTemperatureTakesItsColour)
{
    Load({});
    // Called with false, the editor opens for a new object and no box has to be selected first.
    F1_Editor_Show(false);
    Form_Edit->ListBox_EDT_Objects->setCurrentRow(1);
    Form_Edit->ListBox_EDT_Language->setCurrentRow(6);   // F1_DSG_TempVap
    Form_Edit->Button_EDT_Create->click();
    ASSERT_EQ(F1_View.Design.Data_Boxes.Count, 1);
    const int item = Colour_Item("Color_TempVap");
    ASSERT_GE(item, 0);
    EXPECT_EQ(F1_View.Design.Data_Boxes.Records[0].Color_Font, Color_Get(Color_Item_Id(item)));
    // Data items count from 1 and list rows from 0, so row 6 is stored as 7.
    EXPECT_EQ(F1_View.Design.Data_Boxes.Records[0].Data_GEN, 7);
}

TEST_F(F1_Designer_Session, CopyingBeyondAHundredBoxesIsRefused)
{
    std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> boxes;
    for (int i = 0; i < F1_Box_Max; ++i)
        boxes.emplace_back(F1_Box_Kind::Draw, Place(i * 7, 10, 5, 5));
    Load(boxes, false);
    ASSERT_EQ(F1_View.Design.Draw_Boxes.Count, F1_Box_Max);
    Select(F1_Box_Kind::Draw, 1);
    // The table is already full, so the copy has to be refused with a message and the count must
    // stay as it was.
    parts.Button_Gen_F1_Copy->click();
    EXPECT_EQ(F1_View.Design.Draw_Boxes.Count, F1_Box_Max);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_EQ(MSG_Text, "F1_MSG_Box_Limit");
}

TEST_F(F1_Designer_Session, ADeletedWidgetLeavesTheDesign)
{
    Load({});
    F1_Editor_Show(false);
    Form_Edit->ListBox_EDT_Objects->setCurrentRow(11);   // tachometer
    Form_Edit->UpDown_EDT_Width->setValue(120);
    Form_Edit->UpDown_EDT_Height->setValue(120);
    // Without a panel for this widget there is nothing to create or delete, so the test is skipped
    // and not counted as a failure.
    if (!F1_Widget_Panel(8))
        GTEST_SKIP() << "no standard widgets in this build";
    Form_Edit->Button_EDT_Create->click();
    EXPECT_TRUE(F1_View.Design.F1_Widget_Present[7]);
    QWidget *panel = F1_Widget_Panel(8);
    ASSERT_TRUE(panel);
    // The three numbers name the same object: kind 12 is row 11 of the list, and widget 8 is slot
    // 7 of the presence table. The selection is set by hand here, without a click on the widget.
    F1_View.F1_Selected_Kind = 12;
    F1_Select_Show(true);
    EXPECT_FALSE(parts.Panel_Gen_F1_Edit->isHidden());
    parts.Button_Gen_F1_Delete->click();
    EXPECT_FALSE(F1_View.Design.F1_Widget_Present[7]);
    EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isHidden());
}

TEST_F(F1_Designer_Session, TheSaveButtonStaysAboveTheBoxesOfALoadedDesign)
{
    // A box on the button's place, raised to the front by the design itself.
    const QRect save = GEN_Design_Rect(parts.Button_F1_Save);
    // The picture box covers the whole canvas and asks for the front, so without raising the
    // button again after loading, the box would lie over it and take its clicks.
    F1_Design_Page_Class cover = Place(0, 0, F1_Canvas_Width, F1_Canvas_Height);
    cover.BringToFront = true;
    parts.Button_F1_Save->show();   // shown before the design comes
    Load({{F1_Box_Kind::Picture, cover}});
    QFrame *cover_panel = Controls(F1_Box_Kind::Picture, 1).Panel;
    ASSERT_TRUE(cover_panel);
    // Stacking order is the order of the view's children: the last is on top.
    auto above = [&] { return gen->children().indexOf(parts.Button_F1_Save) > gen->children().indexOf(cover_panel); };
    // Waits for the order and does not check it just once, so the button may also be raised by an
    // event that runs after the load has returned.
    EXPECT_TRUE(Wait_Until(above, Event_Timeout, "the save button above the box"));
    EXPECT_EQ(GEN_Design_Rect(parts.Button_F1_Save), save);
}
