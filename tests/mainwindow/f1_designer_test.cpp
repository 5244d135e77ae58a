// The interactive view's designer on the offscreen platform: grid snapping, the edit panel beside
// the selected object, size and frame steps, dragging, the panel's own clicks and the save button.
// The boxes here are plain panels put into the view's tables by hand, so the designer's own rules
// are tested apart from the creators of the view.

#include "core/globals.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/f1_designer.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QColorDialog>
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

class F1_Designer_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.F1_Designer_On = true;
        Settings.Full_Screen = false;
        Window_Fakes_Reset();
        Fakes_Reset();
        MSG_Close();
        F1_View = F1_View_State{};
        F1_Scale_Factors = F1_Scale{};
        form = std::make_unique<TForm_Orvix>();
        view = form->Panel_GEN;
        view->setGeometry(0, 0, 772, 450);
        view->show();
        editor = std::make_unique<TForm_Edit>();
        Form_Edit = editor.get();
        F1_Designer_Create();
        parts = F1_Designer_Parts();
    }
    void TearDown() override
    {
        if (F1_Drag_Active())
            F1_Drag_Finish();
        Form_Edit = nullptr;
        editor.reset();
        form.reset();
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
        const F1_Box_Kind box_kind = F1_Box_Kind_Of(kind);
        F1_Box_Table &table = F1_View.Design.Table(box_kind);
        table.Count = std::max<qint16>(table.Count, qint16(n));
        F1_Box_Controls &controls = F1_View.Controls[F1_Kind_Index(box_kind)][n - 1];
        controls.Panel = new QFrame(view);
        controls.Panel->setGeometry(place);
        controls.Panel->show();
        if (kind <= 2) {
            controls.Label = new QLabel(QStringLiteral("8000"), controls.Panel);
            controls.Label->setGeometry(2, 2, place.width() - 4, place.height() - 4);
        }
        return controls.Panel;
    }
    void Select(int kind, int n)
    {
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
        QMouseEvent event(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<TForm_Orvix> form;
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
    EXPECT_EQ(parts.Button_F1_Save->x(), (view->width() - parts.Button_F1_Save->width()) / 2);
    EXPECT_EQ(parts.Button_F1_Save->y(), view->height() - parts.Button_F1_Save->height() - 3);
    EXPECT_FALSE(parts.Panel_Gen_F1_Edit->isVisibleTo(view)) << "the edit panel shows only with a selection";

    struct Caption_Case { const char *name; const char *text; };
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
        EXPECT_EQ(up_down->Position, 16000);
        EXPECT_EQ(up_down->Left_Button->text(), "<");
        EXPECT_EQ(up_down->Right_Button->text(), ">");
    }
}

TEST_F(F1_Designer_Test, TheSaveButtonIsHiddenOutsideTheDesignersModeAndDisabledInFullScreen)
{
    form.reset();
    Settings.F1_Designer_On = false;
    Settings.Full_Screen = true;
    form = std::make_unique<TForm_Orvix>();
    view = form->Panel_GEN;
    F1_Designer_Create();
    ASSERT_TRUE(F1_Designer_Parts().Button_F1_Save);
    EXPECT_TRUE(F1_Designer_Parts().Button_F1_Save->isHidden());
    EXPECT_FALSE(F1_Designer_Parts().Button_F1_Save->isEnabled());
}

TEST_F(F1_Designer_Test, SnapRoundsUpToTheNextGridLineWhileTheGridIsInForce)
{
    struct Case { bool on; int step; int x; int expected; };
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
        F1_View.F1_Resize_Width = c.width_step;
        F1_Edit_Panel_Show(box, true);
        EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isVisibleTo(view));
        EXPECT_EQ(parts.Panel_Gen_F1_Edit->pos(), c.expected);
        EXPECT_TRUE(box->property("F1_Bevel").toBool()) << "the selected object is bevelled";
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
    parts.UpDown_Gen_F1_Edit_Width->Position = 16003;
    F1_Editor_Show(true);
    ASSERT_TRUE(F1_View.F1_Editor_Open);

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
    parts.UpDown_Gen_F1_Edit_Width->Right_Button->click();
    EXPECT_EQ(box->width(), 45);
    parts.UpDown_Gen_F1_Edit_Height->Left_Button->click();
    EXPECT_EQ(box->height(), 15);
    // Grid off and no grid step in the file: the right arrow still grows, the left still shrinks.
    Grid(false, 0);
    parts.UpDown_Gen_F1_Edit_Width->Right_Button->click();
    EXPECT_EQ(box->width(), 46);
    parts.UpDown_Gen_F1_Edit_Width->Left_Button->click();
    EXPECT_EQ(box->width(), 45);
    EXPECT_TRUE(parts.Panel_Gen_F1_Edit->isVisibleTo(view)) << "each step shows the selection again";
}

TEST_F(F1_Designer_Test, FrameStepsMoveTheLabelByOneDesignUnit)
{
    struct Case { const char *what; QRect label; int delta; int expected_frame; };
    const Case cases[] = {
        {"a step out", {2, 2, 96, 16}, 1, 3},
        {"a step in", {2, 2, 96, 16}, -1, 1},
        {"no step in at the edge", {0, 0, 100, 20}, -1, 7},
        {"no step when the label lies outside", {100, 2, 10, 16}, 1, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFrame *box = Box(1, 1, {100, 100, 100, 20});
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

    Mouse(label, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Data, 1, nullptr);  // a press without an event does not drag
    EXPECT_FALSE(F1_Drag_Active());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    F1_Box_Designer_Mouse_Down(F1_Box_Kind::Data, 1, &press);
    ASSERT_TRUE(F1_Drag_Active());
    EXPECT_EQ(F1_View.F1_Selected_Kind, 2);
    EXPECT_EQ(F1_View.F1_Selected_Index, 1);

    Mouse(label, QEvent::MouseMove, {5 + 23, 5 + 7}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(box->pos(), QPoint(123, 107)) << "the box follows the pointer";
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
    Mouse(box, QEvent::MouseMove, {-500, 5000}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(box->pos(), QPoint(0, view->height() - 20));
    Mouse(box, QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(F1_Drag_Active());
}

TEST_F(F1_Designer_Test, ARightClickOnABoxEndsTheSelectionWithoutADrag)
{
    Box(1, 1, {100, 100, 60, 20});
    Box(1, 2, {300, 100, 60, 20});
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
    Box(1, 1, {100, 100, 60, 20});
    Mouse(view, QEvent::MouseButtonPress, {110, 105}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(Form_Edit->isVisible()) << "a press on a box is not one on the empty view";

    Mouse(view, QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(Form_Edit->isVisible());
    EXPECT_TRUE(F1_View.F1_Editor_Open);
    EXPECT_FALSE(F1_View.F1_Editor_Edit_Mode);
    EXPECT_TRUE(Form_Edit->Button_EDT_Create->isEnabled());
    Form_Edit->close();

    Settings.F1_Designer_On = false;
    Mouse(view, QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(Form_Edit->isVisible()) << "outside the designer's mode the view takes no such click";
}

TEST_F(F1_Designer_Test, ADoubleClickOnTheViewSetsThePanelColour)
{
    const QColor chosen(0x12, 0x34, 0x56);
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(chosen);
            dialog->accept();
        }
    });
    accept.start(10);
    Mouse(view, QEvent::MouseButtonDblClick, {500, 300}, Qt::LeftButton, Qt::LeftButton);
    accept.stop();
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
    EXPECT_EQ(Form_Edit->ListBox_EDT_Objects->currentRow(), 0);
}

TEST_F(F1_Designer_Test, SavingFirstRestoresTheWindowAndReportsAFailure)
{
    int state = UI_Window_Maximised;
    Window_Fakes().Main_Window.On_Main_Window_State = [&] { return state; };
    Window_Fakes().Main_Window.On_Main_Window_State_Set = [&](int s) { state = s; };
    // A file where the Design folder should be: the design cannot be written.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("Design"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString saved_program_dir = Program_Dir;
    Program_Dir = dir.path();
    parts.Button_F1_Save->click();
    Program_Dir = saved_program_dir;
    EXPECT_EQ(state, UI_Window_Normal);
    EXPECT_EQ(MSG_Kind, MSG_Kind_Text) << "the failure is shown, never a success";
    EXPECT_TRUE(MSG_Text.contains("not saved")) << MSG_Text.toStdString();
}
