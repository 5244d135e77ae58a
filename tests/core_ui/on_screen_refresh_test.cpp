// Displays that wait while they are not on the screen: which panel lies over a display, and the
// drawing owed while it does.

#include "core_ui/on_screen_refresh.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with a column on the left (and a display in it) and, made after it, a view over the
// top of the window: the column's lower part stays uncovered.
struct Window_With_A_View
{
    Window_With_A_View()
    {
        window.resize(400, 300);
        column = new QWidget(&window);
        column->setGeometry(0, 0, 100, 300);
        top_display = new QWidget(column);
        top_display->setGeometry(10, 20, 80, 40);
        bottom_display = new QWidget(column);
        bottom_display->setGeometry(10, 260, 80, 30);
        view = new QWidget(&window);
        view->setGeometry(0, 0, 400, 250);
        inside_view = new QWidget(view);
        inside_view->setGeometry(10, 10, 50, 50);
    }
    QWidget window;
    QWidget *column, *top_display, *bottom_display, *view, *inside_view;
};

TEST(OnScreenRefresh, APanelCoversADisplayOnlyWhenItLiesAboveTheWholeOfIt)
{
    Window_With_A_View w;
    QWidget other_window;
    struct Case
    {
        const char *what;
        QWidget *widget, *cover;
        bool covered;
    } const cases[] = {
        {"the view over the column's top display", w.top_display, w.view, true},
        {"the view over the column itself", w.column, w.view, false}, // the column reaches below the view
        {"the column's display below the view's edge", w.bottom_display, w.view, false},
        {"the column lies under the view, not over it", w.inside_view, w.column, false},
        {"a control inside the view", w.inside_view, w.view, false},
        {"a widget of another window", &other_window, w.view, false},
        {"no cover", w.top_display, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cover_Over(c.widget, c.cover), c.covered ? c.cover : nullptr);
    }
    // Raised above the view, the column is no longer covered.
    w.column->raise();
    EXPECT_EQ(Cover_Over(w.top_display, w.view), nullptr);
}

int Draws = 0;
void Draw() { ++Draws; }

// While the view covers the display, the drawing waits; it runs once when the view hides.
TEST(OnScreenRefresh, ADisplayUnderTheViewIsDrawnWhenTheViewHides)
{
    Window_With_A_View w;
    w.window.show();
    On_Screen_Refresh refresh(&Draw);
    Draws = 0;
    EXPECT_FALSE(refresh.Due(w.top_display, Cover_Over(w.top_display, w.view)));
    EXPECT_FALSE(refresh.Due(w.top_display, Cover_Over(w.top_display, w.view)));
    EXPECT_TRUE(refresh.Owed());
    EXPECT_EQ(Draws, 0);
    w.view->hide();
    EXPECT_EQ(Draws, 1);
    EXPECT_FALSE(refresh.Owed());
    EXPECT_TRUE(refresh.Due(w.top_display, Cover_Over(w.top_display, w.view)));
    // The display below the view's edge is drawn with the view on.
    w.view->show();
    EXPECT_TRUE(refresh.Due(w.bottom_display, Cover_Over(w.bottom_display, w.view)));
}

} // namespace
