// The colour editor: texts, the refresh by mode, choosing an item, the two colour buttons through
// the colour dialog (confirmed and cancelled), the factory values, typed text in the list, the
// two switches with their labels, and the Tools menu item that opens it.

#include "core/lng.h"
#include "core/settings.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_color.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/main_window_implementation.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The editor with the colour dialog answered by the test: the colour it was opened with is kept,
// and `answer` is the user's choice (none: cancelled).
class Answered_Form_Color : public TForm_Color
{
public:
    bool ColorDialog_Execute(QColor &colour) override
    {
        ++opened;
        offered = colour;
        if (!answer)
            return false;
        colour = *answer;
        return true;
    }
    std::optional<QColor> answer;
    QColor offered;
    int opened = 0;
};

// A click of the left mouse button on a control.
void Click(QWidget *control)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &release);
}

// Keys typed into a control, one by one.
void Type(QWidget *control, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QApplication::sendEvent(control, &release);
    }
}

// The colour in the middle of a sample and at its corner (the frame).
QColor Fill(const QLabel *sample)
{
    const QImage image = sample->pixmap().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
QColor Frame(const QLabel *sample)
{
    return sample->pixmap().toImage().pixelColor(0, 0);
}

class Colour_Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Colors_OFF = false;
        Skin_Text_Color = clBlack;
        Color_Defaults();
        Color_Editor = Color_Editor_State{};
        Window_Fakes_Reset();
        Fakes_Reset();
        // The main window's colours applied: its injector widgets are recoloured.
        ON_CALL(Config_Fakes().Config_Indicators, Injector_Widgets_Recolor).WillByDefault([this] { ++applied; });
        main = Main_Window_Open();
        form = std::make_unique<Answered_Form_Color>();
        Form_Color = form.get();
    }
    void TearDown() override
    {
        Form_Color = nullptr;
        form.reset();
        Main_Window_Close(main);
        Window_Fakes_Reset();
        Fakes_Reset();
        Color_Editor = Color_Editor_State{};
        Settings = Settings_Class{};
        Color_Defaults();
    }

    void Show()
    {
        form->show();
        ASSERT_TRUE(form->Shown);
    }
    void Choose(int index)
    {
        form->ComboBox_Colors->setCurrentIndex(index);
    }

    std::unique_ptr<TForm_Orvix> main;
    std::unique_ptr<Answered_Form_Color> form;
    int applied = 0;
};

TEST_F(Colour_Editor, ShowingFillsTheListAndTheTexts)
{
    Settings.Colors_ON = false;
    Settings.Colors_OFF = true;
    Show();
    ASSERT_EQ(form->ComboBox_Colors->count(), Color_Items);
    EXPECT_EQ(form->ComboBox_Colors->itemText(0), "R.P.M.");
    EXPECT_EQ(form->ComboBox_Colors->itemText(108), LNG_Text(QStringLiteral("Color_OBD_PW_Factor")));
    EXPECT_EQ(form->windowTitle(), "Color");
    EXPECT_EQ(form->Label_Colors->text(), "Color (On / Off)");
    EXPECT_EQ(form->Label_Colors_Font->text(), "Text in the font colour");
    EXPECT_EQ(form->Button_Default->text(), "Default");
    EXPECT_EQ(form->Button_Font_Setting->text(), "Font");
    EXPECT_EQ(form->Button_Color_ON->text(), "Color \"ON\"");
    EXPECT_EQ(form->Button_Color_OFF->text(), "Color \"OFF\"");
    EXPECT_FALSE(form->CheckBox_Colors->isChecked());
    EXPECT_TRUE(form->CheckBox_Colors_Font->isChecked());
    // Nothing chosen yet: the list shows no item.
    EXPECT_EQ(form->ComboBox_Colors->currentText(), "");
    // A second showing empties and refills the list.
    form->hide();
    Show();
    EXPECT_EQ(form->ComboBox_Colors->count(), Color_Items);
}

TEST_F(Colour_Editor, RefreshEnablesTheSetsOfTheMode)
{
    struct Case
    {
        const char *name;
        bool colors_on, skin_on;
        bool on_enabled, off_enabled;
        TColor off_sample; // item 12's plain-mode sample
    };
    const Case cases[] = {
        {"colour mode", true, false, true, true, 0x808080},
        {"plain mode", false, false, false, true, 0x808080},
        {"skins in colour mode", true, true, true, false, clBlack},
        {"skinned", false, true, false, false, clBlack},
    };
    Color_Editor.Color_Selected = 12;
    Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings.Colors_ON = c.colors_on;
        Settings.Skin_On = c.skin_on;
        Color_Editor_Refresh();
        EXPECT_EQ(form->CheckBox_Colors->isChecked(), c.colors_on);
        EXPECT_EQ(form->Image_Color_ON->isEnabled(), c.on_enabled);
        EXPECT_EQ(form->Button_Color_ON->isEnabled(), c.on_enabled);
        EXPECT_EQ(form->Image_Color_OFF->isEnabled(), c.off_enabled);
        EXPECT_EQ(form->Button_Color_OFF->isEnabled(), c.off_enabled);
        EXPECT_EQ(form->ComboBox_Colors->currentText(), LNG_Text(QStringLiteral("Color_Gas_Background")));
        EXPECT_EQ(Fill(form->Image_Color_ON), Color_To_QColor(0x00FF00));
        EXPECT_EQ(Fill(form->Image_Color_OFF), Color_To_QColor(c.off_sample));
    }
}

TEST_F(Colour_Editor, RefreshDoesNothingWhileTheEditorIsClosed)
{
    Color_Editor.Color_Selected = 12;
    Settings.Colors_ON = false;
    Color_Editor_Refresh();
    EXPECT_TRUE(form->Button_Color_ON->isEnabled());
    EXPECT_NE(Fill(form->Image_Color_ON), Color_To_QColor(0x00FF00));
    // Without an editor at all, nothing happens either.
    Form_Color = nullptr;
    Color_Editor_Refresh();
}

TEST_F(Colour_Editor, ChoosingAnItemFillsTheSamples)
{
    Show();
    struct Case
    {
        int item;
        TColor on, off;
    };
    // Item 16's plain-mode value is the button face.
    for (const Case &c : {Case{14, 0x00FFFF, 0xC0C0C0}, Case{16, 0xFFFF00, Color_Button_Face}, Case{0, 0xFF0000, 0}}) {
        SCOPED_TRACE(c.item);
        Choose(c.item);
        EXPECT_EQ(Color_Editor.Color_Selected, c.item);
        EXPECT_EQ(Fill(form->Image_Color_ON), Color_To_QColor(c.on));
        EXPECT_EQ(Fill(form->Image_Color_OFF), Color_To_QColor(c.off));
        EXPECT_EQ(Frame(form->Image_Color_ON), QColor(Qt::black));
        EXPECT_EQ(Frame(form->Image_Color_OFF), QColor(Qt::black));
    }
    // The choice is kept for the next showing.
    Choose(30);
    form->hide();
    Show();
    EXPECT_EQ(form->ComboBox_Colors->currentIndex(), 30);
    EXPECT_EQ(Fill(form->Image_Color_ON), Color_To_QColor(0x0000FF));
}

TEST_F(Colour_Editor, TypedTextPutsTheChosenItemBack)
{
    Show();
    Choose(5);
    form->ComboBox_Colors->setEditText(QStringLiteral("not a colour"));
    EXPECT_EQ(form->ComboBox_Colors->currentText(), LNG_Text(QStringLiteral("Color_PressVap")));
    EXPECT_EQ(Color_Editor.Color_Selected, 5);
    // Typing key by key does not get past the first letter either.
    form->ComboBox_Colors->lineEdit()->selectAll();
    Type(form->ComboBox_Colors->lineEdit(), QStringLiteral("zz"));
    EXPECT_EQ(form->ComboBox_Colors->currentText(), LNG_Text(QStringLiteral("Color_PressVap")));
    EXPECT_EQ(Color_Editor.Color_Selected, 5);
    // The exact text of another item chooses that item.
    form->ComboBox_Colors->setEditText(LNG_Text(QStringLiteral("Color_TempGas")));
    EXPECT_EQ(Color_Editor.Color_Selected, 10);
    // With nothing chosen, typed text empties the list's text.
    Color_Editor.Color_Selected = -1;
    form->ComboBox_Colors->setEditText(QStringLiteral("xyz"));
    EXPECT_EQ(form->ComboBox_Colors->currentText(), "");
    EXPECT_EQ(Color_Editor.Color_Selected, -1);
}

TEST_F(Colour_Editor, ConfirmedColourChangesTheSetAndApplies)
{
    struct Case
    {
        const char *name;
        bool colour_mode;
        int selected;     // before the click
        int item;         // the item changed
        TColor offered;   // the value the dialog opens with
    };
    const Case cases[] = {
        {"colour mode of item 7", true, 7, 7, 0x3A5900},
        {"plain mode of item 18, a system colour", false, 18, 18, Color_Button_Face},
        {"nothing chosen: item 0", true, -1, 0, 0xFF0000},
    };
    Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Color_Defaults();
        if (c.selected >= 0)
            Choose(c.selected);
        else
            Color_Editor.Color_Selected = -1;
        applied = 0;
        form->answer = QColor(0x12, 0x34, 0x56);
        const TColor other = c.colour_mode ? Color_Table.OFF[std::size_t(c.item)] : Color_Table.ON[std::size_t(c.item)];
        (c.colour_mode ? form->Button_Color_ON : form->Button_Color_OFF)->click();
        EXPECT_EQ(form->offered, Color_To_QColor(c.offered));
        EXPECT_EQ(Color_Editor.Color_Selected, c.item);
        const TColor now = c.colour_mode ? Color_Table.ON[std::size_t(c.item)] : Color_Table.OFF[std::size_t(c.item)];
        EXPECT_EQ(now, 0x563412u);
        EXPECT_EQ(c.colour_mode ? Color_Table.OFF[std::size_t(c.item)] : Color_Table.ON[std::size_t(c.item)], other);
        EXPECT_EQ(Fill(c.colour_mode ? form->Image_Color_ON : form->Image_Color_OFF), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(applied, 1);
    }
}

TEST_F(Colour_Editor, CancelledDialogChangesNothing)
{
    Show();
    Choose(40);
    applied = 0;
    const Color_Table_Class before = Color_Table;
    form->answer.reset();
    form->Button_Color_ON->click();
    form->Button_Color_OFF->click();
    EXPECT_EQ(form->opened, 2);
    EXPECT_EQ(Color_Table.ON, before.ON);
    EXPECT_EQ(Color_Table.OFF, before.OFF);
    EXPECT_EQ(Fill(form->Image_Color_ON), Color_To_QColor(0xFF0000));
    EXPECT_EQ(applied, 0);
}

TEST_F(Colour_Editor, DefaultRestoresTheFactoryValues)
{
    Show();
    Choose(3);
    form->answer = QColor(1, 2, 3);
    form->Button_Color_ON->click();
    form->Button_Color_OFF->click();
    Color_Table.ON[100] = 0x777777;
    ASSERT_NE(Color_Table.ON[3], Color_Item_Defaults[3].ON);
    applied = 0;
    form->Button_Default->click();
    for (std::size_t i = 0; i < std::size_t(Color_Items); ++i) {
        EXPECT_EQ(Color_Table.ON[i], Color_Item_Defaults[i].ON) << i;
        EXPECT_EQ(Color_Table.OFF[i], Color_Item_Defaults[i].OFF) << i;
    }
    EXPECT_EQ(Fill(form->Image_Color_ON), Color_To_QColor(0x800080));
    EXPECT_EQ(Fill(form->Image_Color_OFF), Color_To_QColor(0x000000));
    EXPECT_EQ(applied, 1);
}

TEST_F(Colour_Editor, SwitchesAndTheirLabels)
{
    Settings.Colors_ON = true;
    Settings.Colors_OFF = false;
    Show();
    // The colour switch: the setting, the main window, the editor's sets.
    form->CheckBox_Colors->click();
    EXPECT_FALSE(Settings.Colors_ON);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(form->Button_Color_ON->isEnabled());
    // Its label toggles it back.
    Click(form->Label_Colors);
    EXPECT_TRUE(Settings.Colors_ON);
    EXPECT_TRUE(form->CheckBox_Colors->isChecked());
    EXPECT_TRUE(form->Button_Color_ON->isEnabled());
    EXPECT_EQ(applied, 2);
    // The font-colour switch and its label.
    form->CheckBox_Colors_Font->click();
    EXPECT_TRUE(Settings.Colors_OFF);
    EXPECT_EQ(applied, 3);
    Click(form->Label_Colors_Font);
    EXPECT_FALSE(Settings.Colors_OFF);
    EXPECT_FALSE(form->CheckBox_Colors_Font->isChecked());
    EXPECT_EQ(applied, 4);
    // Showing the window sets the boxes without running their handlers.
    form->hide();
    applied = 0;
    Show();
    EXPECT_EQ(applied, 0);
}

// ---- In the main window -------------------------------------------------------------------------

using Colour_Editor_In_Main_Window = Colour_Editor;

TEST_F(Colour_Editor_In_Main_Window, ToolsMenuOpensTheEditor)
{
    EXPECT_FALSE(form->isVisible());
    main->Menu_Tools_Color->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Shown);
}

TEST_F(Colour_Editor_In_Main_Window, FontButtonRunsTheFontCommand)
{
    int font_commands = 0;
    QObject::connect(main->Menu_Tools_Font, &QAction::triggered, [&] { ++font_commands; });
    Show();
    form->Button_Font_Setting->click();
    EXPECT_EQ(font_commands, 1);
}

TEST_F(Colour_Editor_In_Main_Window, ApplyingTheSchemeRefreshesTheEditor)
{
    // The program's own routine behind the interface: the colour change reaches the main window
    // and the editor.
    Show();
    Choose(0);
    form->answer = QColor(0x20, 0x40, 0x60);
    form->Button_Color_ON->click();
    EXPECT_EQ(main->Data_GEN_RPM->palette().color(QPalette::WindowText), QColor(0x20, 0x40, 0x60));
    Settings.Colors_ON = false;
    Color_Apply_Main();
    EXPECT_FALSE(form->Button_Color_ON->isEnabled());
    EXPECT_FALSE(form->CheckBox_Colors->isChecked());
    // The first item is chosen at the end of start-up.
    Color_Editor.Color_Selected = -1;
    Color_Editor_Select_First();
    EXPECT_EQ(Color_Editor.Color_Selected, 0);
}

} // namespace
