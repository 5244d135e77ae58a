// The box editor of the interactive view on the offscreen platform: its lists, what each object
// kind enables, the item colours, the grid settings and the limits of the box tables.

#include "core/globals.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Looks a colour item up by its exact name, so that the tests can name the expected colour instead
// of fixing its position in the table. An unknown name gives -1; added to the base 0x010000 that
// makes 0x00FFFF, which no entry filled by SetUp holds.
int Colour_Item(const char *name)
{
    for (int i = 0; i < Color_Items; ++i)
        if (std::strcmp(Color_Item_Names[i], name) == 0)
            return i;
    return -1;
}

// Takes the texts in row order, so one comparison checks number, order and wording, and a failure
// prints both lists. The list must exist: the pointer is used unchecked.
QStringList Rows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

QStringList Rows(const QComboBox *combo)
{
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows << combo->itemText(i);
    return rows;
}

// The editor works on globals rather than on state of its own, so each test gets a new window over
// reset globals and TearDown puts them back. A test that changes a further global needs it
// restored here as well, or the tests after it start from a different state.
class Form_Edit_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The whole structure is replaced first; a flag set before this line would be lost.
        Settings = Settings_Class{};
        Settings.F1_Designer_On = true;
        Window_Fakes_Reset();
        Fakes_Reset();
        MSG_Close();
        F1_View = F1_View_State{};
        // Every colour item answers a colour of its own.
        Settings.Colors_OFF = false;
        // Item 0 gets 0x010000, item 5 gets 0x010005 and so on. No two are equal and none is
        // black, so a test can tell which item a colour came from and recognise the black
        // fallback.
        for (std::size_t i = 0; i < std::size_t(Color_Items); ++i)
            Color_Table.ON[i] = TColor(0x010000 + i);
        // Kept because some tests point the picture directory at a temporary one that is gone when
        // they end.
        saved_f1_dir = Config_F1_Dir;
        // Built only after the globals are reset, so the window never starts from what an earlier
        // test left behind. The global pointer merely borrows it.
        form = std::make_unique<TForm_Edit>();
        Form_Edit = form.get();
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed, so the global never points at a deleted form.
        // The resets follow the destruction and so also cover anything the closing window writes.
        Form_Edit = nullptr;
        form.reset();
        Color_Defaults();
        Config_F1_Dir = saved_f1_dir;
        F1_View = F1_View_State{};
        MSG_Close();
        UI_Action_Clear();
        Fakes_Reset();
        Window_Fakes_Reset();
        Settings = Settings_Class{};
    }
    // Opens the editor to create and picks an object kind as the user does.
    void Create_Kind(int kind)
    {
        // Opening has to come first, because it clears the selected kind and row. Kinds count from
        // 1 and rows from 0, so kind 12 is row 11.
        F1_Editor_Show(false);
        form->ListBox_EDT_Objects->setCurrentRow(kind - 1);
    }

    // Sole owner of the window; Form_Edit holds the same address without owning it.
    std::unique_ptr<TForm_Edit> form;
    QString saved_f1_dir;
};

} // namespace

TEST_F(Form_Edit_Test, TheWindowIsAFixedStayOnTopBoxOf513Pixels)
{
    EXPECT_EQ(form->size(), QSize(513, 513));
    // Equal limits are what keep the user from resizing the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->objectName(), "Form_Edit");
    // The search is by object name through all descendants and accepts any QObject. It therefore
    // also finds the dialogs, provided they are children of the form, and it does not check the
    // class. A missing name is reported without stopping the loop.
    for (const char *name : {"ListBox_EDT_Objects", "ListBox_EDT_Language", "ListBox_EDT_Code", "Panel_EDT_Example_Ground",
                             "Panel_EDT_Example", "Image_EDT_Example", "Label_EDT_Example", "Edit_EDT_Caption",
                             "Edit_EDT_Image", "Edit_EDT_Assign_GEN", "Button_EDT_Image_Load", "Button_EDT_Image_Clear",
                             "ComboBox_EDT_Assign_CFG", "RadioButton_EDT_Assign_CFG_False",
                             "RadioButton_EDT_Assign_CFG_True", "UpDown_EDT_Width", "UpDown_EDT_Height",
                             "UpDown_EDT_Frame", "UpDown_EDT_Grid", "Panel_EDT_Font_Color", "Panel_EDT_Ground_Color",
                             "ColorDialog_EDT", "CheckBox_EDT_Transparent", "CheckBox_EDT_BringToFront",
                             "CheckBox_EDT_Grid_On", "ComboBox_EDT_Dimension", "Button_EDT_Create", "Button_EDT_Apply",
                             "OpenDialog"})
        EXPECT_TRUE(form->findChild<QObject *>(QString::fromLatin1(name))) << name;
    // The form has not been shown yet, so isVisible would be false for every field; isHidden tells
    // whether this list itself was hidden.
    EXPECT_TRUE(form->ListBox_EDT_Code->isHidden());
    EXPECT_EQ(form->UpDown_EDT_Width->maximum(), 800);
    EXPECT_EQ(form->UpDown_EDT_Frame->maximum(), 100);
    EXPECT_EQ(form->UpDown_EDT_Grid->minimum(), 1);
    EXPECT_EQ(form->UpDown_EDT_Grid->maximum(), 100);
    EXPECT_EQ(form->Button_EDT_Image_Load->text(), "Load");
    EXPECT_EQ(form->Button_EDT_Create->text(), "Create");
    EXPECT_EQ(form->CheckBox_EDT_Grid_On->text(), "Grid");
}

TEST_F(Form_Edit_Test, TheListsHoldTheKindsItemsConditionsUnitsAndShapesInOrder)
{
    const QStringList kinds = F1_Object_Kinds_Fill();
    // The sizes are asserted, not just expected, because the indexing below would read out of
    // range on a shorter list.
    ASSERT_EQ(kinds.size(), 12);
    EXPECT_EQ(kinds.first(), "Caption box");
    EXPECT_EQ(kinds.last(), "Tachometer");

    const QStringList data_keys = F1_Item_Keys_Fill(false);
    ASSERT_EQ(data_keys.size(), 25);
    EXPECT_EQ(data_keys[0], "F1_DSG_RPM");
    EXPECT_EQ(data_keys[6], "F1_DSG_TempVap");
    EXPECT_EQ(data_keys[24], "F1_DSG_MapType");
    // Three keys more than the data list, 28 against 25; mid(25) takes rows 25 to 27.
    const QStringList caption_keys = F1_Item_Keys_Fill(true);
    ASSERT_EQ(caption_keys.size(), 28);
    EXPECT_EQ(caption_keys.mid(25), QStringList({"F1_DSG_Tachometer", "F1_DSG_Multivalve", "F1_DSG_MAP"}));

    const QStringList conditions = F1_Conditions_Fill();
    ASSERT_EQ(conditions.size(), 17);
    EXPECT_EQ(conditions[0], "Function is Off");
    EXPECT_EQ(conditions[4], "LPG selected LPG") << "the LPG entry carries its suffix";
    EXPECT_EQ(conditions[16], "Unit connected");

    const QStringList units = F1_Units_Fill();
    ASSERT_EQ(units.size(), 6);
    EXPECT_EQ(units[0], "Function is Off");
    // The escape for the degree sign keeps the comparison independent of the source file's
    // encoding.
    EXPECT_EQ(units[5], QStringLiteral("\u00B0C"));

    EXPECT_EQ(F1_Shapes_Fill(), QStringList({"Line", "Circle", "Rectangle", "Arrow up", "Arrow down", "Arrow left",
                                             "Arrow right"}));
}

TEST_F(Form_Edit_Test, ChoosingAKindFillsItsItemLists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Config_F1_Dir = dir.path() + "/";
    // Created out of alphabetical order, so the list expected below also shows the sorting. The
    // files are empty: a picture is listed by its name, whatever it contains.
    for (const char *name : {"b_tank.jpg", "a_valve.jpg", "notes.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A directory with a picture's extension catches a filter that looks at the ending alone.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));

    Create_Kind(1);
    EXPECT_EQ(form->ListBox_EDT_Language->count(), 28);
    EXPECT_EQ(Rows(form->ListBox_EDT_Code), F1_Item_Keys_Fill(true));
    EXPECT_EQ(form->ComboBox_EDT_Assign_CFG->count(), 17);
    EXPECT_EQ(form->ComboBox_EDT_Dimension->count(), 6);

    Create_Kind(2);
    EXPECT_EQ(form->ListBox_EDT_Language->count(), 25);
    // For data boxes the hidden list holds item numbers instead of keys, each one higher than its
    // row: row 0 is "1", row 24 is "25".
    EXPECT_EQ(form->ListBox_EDT_Code->item(0)->text(), "1");
    EXPECT_EQ(form->ListBox_EDT_Code->item(24)->text(), "25");

    Create_Kind(3);
    EXPECT_EQ(Rows(form->ListBox_EDT_Language), QStringList({"a_valve.jpg", "b_tank.jpg"}))
        << "pictures only: no folder, no other file";
    EXPECT_EQ(form->ListBox_EDT_Code->count(), 0);

    Create_Kind(4);
    EXPECT_EQ(Rows(form->ListBox_EDT_Language), F1_Shapes_Fill());
    EXPECT_EQ(Rows(form->ComboBox_EDT_Assign_CFG), F1_Conditions_Fill());

    // Comes after a kind that filled the list, so the zero count shows that old rows are removed.
    Create_Kind(12);
    EXPECT_EQ(form->ListBox_EDT_Language->count(), 0);
    EXPECT_TRUE(form->Edit_EDT_Caption->text().isEmpty());
}

TEST_F(Form_Edit_Test, EachKindEnablesTheFieldsItUses)
{
    struct Case { int kind; bool items, load, picture, frame, font, transparent, unit; };
    const Case cases[] = {
        {1, true, true, true, true, true, true, true},
        {2, true, true, true, true, true, true, true},
        {3, true, true, true, true, true, true, true},
        {4, true, false, false, true, true, true, false},
        {5, false, false, false, false, false, false, false},
        {9, false, false, false, false, false, false, false},
        {12, false, false, false, false, false, false, false},
    };
    // One window serves all cases, so fields must also switch off again: kind 4 follows kind 3 and
    // has to disable the picture fields that kind 3 enabled.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        Create_Kind(c.kind);
        EXPECT_EQ(F1_View.F1_Selected_Kind, c.kind);
        EXPECT_EQ(form->ListBox_EDT_Language->isEnabled(), c.items);
        EXPECT_EQ(form->Button_EDT_Image_Load->isEnabled(), c.load);
        EXPECT_EQ(form->Edit_EDT_Image->isEnabled(), c.picture);
        EXPECT_EQ(form->Label_EDT_Image->isEnabled(), c.items);
        EXPECT_EQ(form->UpDown_EDT_Frame->isEnabled(), c.frame);
        EXPECT_EQ(form->Panel_EDT_Font_Color->isEnabled(), c.font);
        EXPECT_EQ(form->CheckBox_EDT_Transparent->isEnabled(), c.transparent);
        EXPECT_EQ(form->ComboBox_EDT_Dimension->isEnabled(), c.unit);
        EXPECT_EQ(form->Label_EDT_Dimension->isEnabled(), c.unit);
    }
}

TEST_F(Form_Edit_Test, ChoosingADataItemTakesItsColourAndItemNumber)
{
    struct Case { int row; int item; const char *colour; };
    // Items are numbered from 1, so row 6 stores item 7.
    const Case cases[] = {
        {0, 1, "Color_RPM"}, {6, 7, "Color_TempVap"}, {11, 12, "Color_PressDiff"}, {5, 6, "Color_Power"},
    };
    Create_Kind(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        form->ListBox_EDT_LanguageClick(c.row);
        EXPECT_EQ(F1_View.Design.Box.Data_GEN, c.item);
        EXPECT_EQ(F1_View.Design.Box.Color_Font, TColor(0x010000 + Colour_Item(c.colour)));
    }
    // The case before left a table colour in the box, so black here proves that the colour is
    // reset and not just kept.
    form->ListBox_EDT_LanguageClick(20);   // gas type: no colour of its own
    EXPECT_EQ(F1_View.Design.Box.Data_GEN, 21);
    EXPECT_EQ(F1_View.Design.Box.Color_Font, clBlack);
    EXPECT_EQ(form->Edit_EDT_Assign_GEN->text(), "Gas type");
    EXPECT_TRUE(form->Label_EDT_Assign_GEN->isEnabled());
}

TEST_F(Form_Edit_Test, ChoosingACaptionTakesItsKeyAndAShapeItsNumber)
{
    Create_Kind(1);
    // Row 26 is the second of the three caption-only keys. The box stores the language key, while
    // the field shows its translated text.
    form->ListBox_EDT_LanguageClick(26);
    EXPECT_EQ(F1_View.Design.Box.Caption, "F1_DSG_Multivalve");
    EXPECT_EQ(form->Edit_EDT_Caption->text(), "Multivalve");
    EXPECT_TRUE(form->Edit_EDT_Caption->isEnabled());
    form->ListBox_EDT_LanguageClick(6);
    EXPECT_EQ(F1_View.Design.Box.Caption, "F1_DSG_TempVap");
    EXPECT_EQ(F1_View.Design.Box.Color_Font, TColor(0x010000 + Colour_Item("Color_TempVap")));

    Create_Kind(4);
    // Shapes count from 1 too: row 2, the rectangle, is stored as 3.
    form->ListBox_EDT_LanguageClick(2);
    EXPECT_EQ(F1_View.Design.Box.Data_GEN, 3);
}

TEST_F(Form_Edit_Test, TheFieldsWriteTheBoxProperties)
{
    Create_Kind(2);
    form->UpDown_EDT_Width->setValue(120);
    form->UpDown_EDT_Height->setValue(30);
    form->UpDown_EDT_Frame->setValue(4);
    // A click toggles, so the false expected below means that a new box starts out transparent.
    form->CheckBox_EDT_Transparent->click();
    form->CheckBox_EDT_BringToFront->click();
    form->ComboBox_EDT_Dimension->setCurrentIndex(2);
    form->ComboBox_EDT_Assign_CFG->setCurrentIndex(12);
    form->RadioButton_EDT_Assign_CFG_True->click();
    // A reference, not a copy: the checks after the later change of condition read the current
    // value through it.
    const F1_Design_Page_Class &b = F1_View.Design.Box;
    EXPECT_EQ(b.Width, 120);
    EXPECT_EQ(b.Height, 30);
    EXPECT_EQ(b.Frame, 4);
    EXPECT_FALSE(b.Transparent);
    EXPECT_TRUE(b.BringToFront);
    EXPECT_EQ(b.Dimension, 2);
    EXPECT_EQ(b.Assign_CFG, 12);
    EXPECT_TRUE(b.Logic_CFG);
    EXPECT_TRUE(form->Panel_EDT_Ground_Color->isEnabled()) << "an opaque label has a background to choose";
    EXPECT_TRUE(form->RadioButton_EDT_Assign_CFG_True->isEnabled());
    EXPECT_EQ(form->Panel_EDT_Example->size(), QSize(120, 30));
    // The example is centred on its ground; the integer division drops half a pixel when the space
    // left over is odd.
    EXPECT_EQ(form->Panel_EDT_Example->pos(),
              QPoint((form->Panel_EDT_Example_Ground->width() - 120) / 2, (form->Panel_EDT_Example_Ground->height() - 30) / 2));

    // Row 0 means no condition. The true/false choice is then disabled, and the combo box shows
    // nothing instead of the row's "Function is Off".
    form->ComboBox_EDT_Assign_CFG->setCurrentIndex(0);
    EXPECT_EQ(b.Assign_CFG, 0);
    EXPECT_FALSE(form->RadioButton_EDT_Assign_CFG_True->isEnabled());
    EXPECT_TRUE(form->ComboBox_EDT_Assign_CFG->currentText().isEmpty());
}

TEST_F(Form_Edit_Test, APictureIsKeptByNameAndAMissingOneShowsTheBackground)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Config_F1_Dir = dir.path() + "/";
    Create_Kind(3);
    // Only the file name is kept from the path. The temporary directory holds no such picture, so
    // the field falls back to the background text although the box keeps the name.
    form->F1_Editor_Image_Chosen("/somewhere/else/tank.jpg");
    EXPECT_EQ(F1_View.Design.Box.Image, "tank.jpg");
    EXPECT_EQ(form->Edit_EDT_Image->text(), "General background");
    form->Button_EDT_Image_Clear->click();
    EXPECT_TRUE(F1_View.Design.Box.Image.isEmpty());
}

TEST_F(Form_Edit_Test, TheGridSettingsSetTheStepsOfTheSizeArrows)
{
    // Set before opening, because opening is what carries the stored grid into the fields.
    F1_View.Design.Creator.Grid_Step = 8;
    F1_View.Design.Creator.Grid_On = true;
    F1_Editor_Show(false);
    EXPECT_EQ(form->UpDown_EDT_Grid->value(), 8);
    EXPECT_TRUE(form->CheckBox_EDT_Grid_On->isChecked());
    EXPECT_EQ(form->UpDown_EDT_Width->singleStep(), 8);

    // With the grid on, a new value becomes the arrow step at once; switching it off below brings
    // the step back to 1.
    form->UpDown_EDT_Grid->setValue(12);
    EXPECT_EQ(F1_View.Design.Creator.Grid_Step, 12);
    EXPECT_EQ(form->UpDown_EDT_Height->singleStep(), 12);
    form->CheckBox_EDT_Grid_On->click();
    EXPECT_FALSE(F1_View.Design.Creator.Grid_On);
    EXPECT_EQ(form->UpDown_EDT_Width->singleStep(), 1);
    EXPECT_EQ(form->UpDown_EDT_Height->singleStep(), 1);
}

TEST_F(Form_Edit_Test, OpeningToCreateClearsTheKindAndOffersOnlyCreate)
{
    // A leftover kind, so the 0 expected below comes from the opening itself.
    F1_View.F1_Selected_Kind = 3;
    F1_Editor_Show(false);
    EXPECT_TRUE(F1_View.F1_Editor_Open);
    EXPECT_EQ(F1_View.F1_Selected_Kind, 0);
    EXPECT_TRUE(form->Button_EDT_Create->isEnabled());
    EXPECT_TRUE(form->ListBox_EDT_Objects->isEnabled());
    EXPECT_FALSE(form->Button_EDT_Apply->isEnabled());
    EXPECT_EQ(form->ListBox_EDT_Objects->count(), 12);
    EXPECT_EQ(form->ListBox_EDT_Objects->currentRow(), -1);
    EXPECT_EQ(F1_View.Design.Box, F1_Design_Page_Class{});

    form->close();
    EXPECT_FALSE(F1_View.F1_Editor_Open);
}

TEST_F(Form_Edit_Test, EditingWithoutASelectedObjectCreatesInstead)
{
    F1_View.F1_Selected_Kind = 1;
    // The tables are empty after SetUp, so there is no box to edit and the editor offers Create
    // instead of Apply.
    F1_View.F1_Selected_Index = 4;   // no such box
    F1_Editor_Show(true);
    EXPECT_TRUE(form->Button_EDT_Create->isEnabled());
    EXPECT_FALSE(form->Button_EDT_Apply->isEnabled());
}

TEST_F(Form_Edit_Test, CreatingBeyondAHundredBoxesIsRefusedWithAMessage)
{
    // Only the counter is raised; no boxes are filled in, as the refusal depends on the count
    // alone.
    F1_View.Design.Caption_Boxes.Count = F1_Box_Max;
    Create_Kind(1);
    form->Button_EDT_Create->click();
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, F1_Box_Max);
    // The message carries a language key, not finished text.
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_EQ(MSG_Text, "F1_MSG_Box_Limit");
    EXPECT_TRUE(form->isVisible()) << "the editor stays open with what was set";
}

TEST_F(Form_Edit_Test, CreateWithoutAKindDoesNothing)
{
    F1_Editor_Show(false);
    form->Button_EDT_Create->click();
    EXPECT_TRUE(form->isVisible());
    // Goes through the table of each listed kind, so a box added under the wrong kind would show
    // up too.
    for (F1_Box_Kind kind : F1_Box_Kinds)
        EXPECT_EQ(F1_View.Design.Table(kind).Count, 0);
}

TEST_F(Form_Edit_Test, TheExampleShowsTheCaptionWithItsUnitAndADrawBoxItsShape)
{
    Create_Kind(1);
    form->ListBox_EDT_LanguageClick(1);                 // F1_DSG_Gas
    form->ComboBox_EDT_Dimension->setCurrentIndex(2);   // ms
    // The literal ends in one blank and F1_Unit_Text brings the rest of the gap, which is checked
    // separately below.
    const QString expected = QStringLiteral("Gas time ") + F1_Unit_Text(2);
    EXPECT_EQ(form->Edit_EDT_Caption->text(), expected);
    EXPECT_TRUE(expected.contains("  ")) << "two blanks stand before the unit";
    EXPECT_EQ(form->Label_EDT_Example->text(), expected);
    EXPECT_FALSE(form->Label_EDT_Example->isHidden());

    Create_Kind(4);
    // TColor keeps red in its lowest byte, so 0x0000FF is QColor(255, 0, 0). It is set before the
    // click because choosing the shape draws the example.
    F1_View.Design.Box.Color_Font = 0x0000FF;           // red line
    form->ListBox_EDT_LanguageClick(0);                 // a line: the whole picture in the line colour
    const QImage picture = form->Image_EDT_Example->pixmap().toImage();
    // Without a picture the width is 0 and there would be no pixel to read. The line fills the
    // whole picture, so the middle pixel is enough.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(255, 0, 0));
    EXPECT_TRUE(form->Label_EDT_Example->isHidden()) << "a draw box has no text";
}
