/*
 * Checks the lookups that find a widget by object name and type, inside one window or across the
 * top-level windows. A small widget tree repeats a name, so that both the search order and the
 * type decide the answer. Answers are compared with known pointers, and in the first test also
 * with Qt's findChild. A walk counter shows that repeated lookups cost no new walk, and changes
 * made to the tree between lookups show that no stale answer comes back.
 */
#include "core_ui/named_widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with repeated names at different depths and of different kinds.
struct Tree
{
    // Root owns the other widgets through Qt's parent links; the raw pointers below only observe,
    // so one that a test deletes must not be used again.
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QWidget *panel = nullptr;
    QLabel *deep_label = nullptr;
    QPushButton *button = nullptr;
    QLabel *label = nullptr;

    Tree()
    {
        panel = new QWidget(root.get());
        panel->setObjectName(QStringLiteral("Panel"));
        deep_label = new QLabel(panel);
        deep_label->setObjectName(QStringLiteral("Twice"));
        // The button is a direct child of root, while the label of the same name sits one level
        // down in the panel. A search for QWidget therefore gives the button, and a search for
        // QLabel passes it over.
        button = new QPushButton(root.get());
        button->setObjectName(QStringLiteral("Twice"));
        label = new QLabel(panel);
        label->setObjectName(QStringLiteral("Label"));
    }
};

} // namespace

TEST(Named_Widgets, FindsWhatFindChildFinds)
{
    Tree t;
    struct Case { const char *name; QObject *widget, *label, *button; };
    const Case cases[] = {
        {"Twice", t.button, t.deep_label, t.button},
        {"Label", t.label, t.label, nullptr},
        {"Panel", t.panel, nullptr, nullptr},
        {"Missing", nullptr, nullptr, nullptr},
    };
    // Twice each: first while the tree is new, then from the gathered table.
    for (int round = 0; round < 3; ++round)
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " round " << round);
            EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), c.name), c.widget);
            EXPECT_EQ(Named_Widget<QLabel>(t.root.get(), c.name), c.label);
            EXPECT_EQ(Named_Widget<QPushButton>(t.root.get(), c.name), c.button);
            EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), c.name), t.root->findChild<QWidget *>(QLatin1String(c.name)));
        }
}

TEST(Named_Widgets, ASettledWindowIsWalkedOnceForManyLookups)
{
    Tree t;
    // Both lookups come before the counter is read, so walks needed to settle a new tree are not
    // counted. The 100 lookups that follow, half of them misses, must then add none.
    Named_Widget<QWidget>(t.root.get(), "Label");
    Named_Widget<QWidget>(t.root.get(), "Label");
    const quint64 before = Named_Widget_Walks();
    for (int k = 0; k < 50; ++k) {
        ASSERT_EQ(Named_Widget<QLabel>(t.root.get(), "Label"), t.label);
        ASSERT_EQ(Named_Widget<QWidget>(t.root.get(), "Missing"), nullptr);
    }
    EXPECT_EQ(Named_Widget_Walks(), before);
}

TEST(Named_Widgets, FollowsWidgetsAddedRemovedAndRenamed)
{
    Tree t;
    for (int k = 0; k < 2; ++k)
        ASSERT_EQ(Named_Widget<QWidget>(t.root.get(), "Later"), nullptr);

    // Added after the table was gathered: found.
    auto *later = new QLabel(t.panel);
    later->setObjectName(QStringLiteral("Later"));
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Later"), later);
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Later"), later);

    // Deleted: the next of that name answers.
    delete t.button;
    // The button was root's direct child and answered first; with it gone, the label inside the
    // panel is left. Asking twice checks both the first lookup after the change and the one that
    // follows it.
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Twice"), t.deep_label);
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Twice"), t.deep_label);

    // Renamed: no longer found by its old name.
    t.label->setObjectName(QStringLiteral("Other"));
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Label"), nullptr);
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Other"), t.label);

    // Moved out of the window: not found there any more.
    later->setParent(nullptr);
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Later"), nullptr);
    EXPECT_EQ(Named_Widget<QWidget>(t.root.get(), "Later"), nullptr);
    // Without a parent the label is no longer deleted along with the tree, so the test deletes it
    // itself.
    delete later;
}

TEST(Named_Widgets, OtherWindowsAndTheirControlsByName)
{
    QWidget first;
    first.setObjectName(QStringLiteral("Form_First"));
    QWidget second;
    second.setObjectName(QStringLiteral("Form_Second"));
    auto *edit = new QLabel(&second);
    edit->setObjectName(QStringLiteral("Label_Only_Here"));
    auto *twice = new QPushButton(&second);
    twice->setObjectName(QStringLiteral("Label_Twice"));
    auto *label = new QLabel(&second);
    label->setObjectName(QStringLiteral("Label_Twice"));

    EXPECT_EQ(Top_Window("Form_First"), &first);
    EXPECT_EQ(Top_Window("Form_Second"), &second);
    EXPECT_EQ(Top_Window("Form_None"), nullptr);
    // A child widget is no window of its own.
    EXPECT_EQ(Top_Window("Label_Only_Here"), nullptr);

    EXPECT_EQ(Top_Window_Control<QLabel>("Label_Only_Here"), edit);
    // The kind asked for decides between controls of one name.
    EXPECT_EQ(Top_Window_Control<QLabel>("Label_Twice"), label);
    EXPECT_EQ(Top_Window_Control<QPushButton>("Label_Twice"), twice);
    EXPECT_EQ(Top_Window_Control<QPushButton>("Label_Only_Here"), nullptr);
}
