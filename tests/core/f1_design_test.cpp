/*
 * Checks the design of the F1 panel: how its file is named, how design units turn into pixels and
 * back, which picture names are accepted, and how the boxes and standard widgets are loaded and
 * saved. The file tests write raw bytes, load them into a model, often change or save it, and then
 * look at the file again, either as bytes or key by key. Reading by key goes through the parameter
 * store, a global that holds a loaded file until PRM_Free, so helpers and fixture have to release
 * it.
 */
#include "core/f1_design.h"
#include "core/prm_file.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so it does not pass for an
// empty file in a comparison.
QByteArray Read_Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, since the fixture only names the Design folder. An ASSERT
// needs a void function and leaves just this helper, not the test that called it.
void Write_Bytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The keys of a file in file order (upper-cased as the store loads them).
QStringList Keys_Of(const QString &path)
{
    // A failed load gives one marker entry, so a comparison with the expected keys fails visibly.
    // Otherwise the key list is copied out before the store is released.
    if (!PRM_Load(path)) return {QStringLiteral("<unreadable>")};
    const QStringList keys = PRM_Keys;
    PRM_Free();
    return keys;
}

// Tells a key that is absent (no value) from one that is present with nothing after it (an empty
// string).
std::optional<QString> Value_Of(const QString &path, const QString &key)
{
    return PRM_Read_Key_Of_File(path, key);
}

// Writes all fifteen properties of box n whatever its kind, including those a kind does not use,
// so the tests can see them being ignored. The top is a parameter so that several boxes of one
// kind can be told apart: prefix "Data_" with n = 2 and top = 11 gives "Data_2_Top 11".
QByteArray Box_Lines(const char *prefix, int n, int top)
{
    QByteArray b;
    const QByteArray p = QByteArray(prefix) + QByteArray::number(n);
    b += p + "_Caption Cap_Key\r\n" + p + "_Image pic.png\r\n";
    b += p + "_Top " + QByteArray::number(top) + "\r\n" + p + "_Left 20\r\n" + p + "_Width 30\r\n" + p
         + "_Height 40\r\n";
    b += p + "_Color_Font clRed\r\n" + p + "_Color_Ground $0000C3F8\r\n" + p + "_Dimension 3\r\n" + p
         + "_Frame 4\r\n";
    b += p + "_Transparent False\r\n" + p + "_Assign_CFG 7\r\n" + p + "_Logic_CFG True\r\n" + p
         + "_Data_GEN 12\r\n" + p + "_BringToFront True\r\n";
    return b;
}

// Gives a test its own temporary program folder and an empty model. The path points into a Design
// folder that does not exist yet; writing or saving creates it.
class F1DesignFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = F1_Design_Path(Dir.path(), QStringLiteral("KB"), QString());
        Model = std::make_unique<F1_Design_Model>();
    }
    // Releases the store even when a failed assertion has ended the test early, so the next test
    // does not start with a loaded file.
    void TearDown() override { PRM_Free(); }

    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<F1_Design_Model> Model;
};

} // namespace

TEST(F1DesignPath, NameFollowsModelAndMapSuffix)
{
    struct Case
    {
        const char *Code;
        const char *Suffix;
        const char *Expected;
    };
    // The map suffix brings its own underscore and drops out with it when empty. The underscore
    // before the model code stays even when there is no code.
    const Case cases[] = {
        {"KB", "Map10", "/prog/Design/F1_Design_KB_Map10.ini"},
        {"KB", "", "/prog/Design/F1_Design_KB.ini"},
        {"", "", "/prog/Design/F1_Design_.ini"},   // before any identification
        {"BVf6", "", "/prog/Design/F1_Design_BVf6.ini"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(F1_Design_Path(QStringLiteral("/prog"), QString::fromLatin1(c.Code), QString::fromLatin1(c.Suffix)),
                  QString::fromLatin1(c.Expected))
            << c.Code << " " << c.Suffix;
}

TEST(F1DesignScale, DesignUnitsAndPixelsRoundTripWithinOneUnit)
{
    // To pixels cuts off and to design rounds: 411 x 1.3 = 534.3 shows at 534, and 534 / 1.3 =
    // 410.8 comes back as 411.
    EXPECT_EQ(F1_To_Pixels(411, 1.3f), 534);
    EXPECT_EQ(F1_To_Design(534, 1.3f), 411);

    F1_Scale s;
    // The factors are the panel's size over the design canvas: 1544 / 772 = 2 across and 675 / 450
    // = 1.5 down.
    F1_Set_Scale(s, 1544, 675);
    EXPECT_FLOAT_EQ(s.X, 2.0f);
    EXPECT_FLOAT_EQ(s.Y, 1.5f);
    F1_Set_Scale(s, 0, -5);   // a panel without size does not divide by zero later
    EXPECT_FLOAT_EQ(s.X, 1.0f);
    EXPECT_FLOAT_EQ(s.Y, 1.0f);
    // A factor of 0 hands the value through unchanged instead of dividing by it.
    EXPECT_EQ(F1_To_Design(77, 0.0f), 77);

    // Truncating to pixels and rounding back can lose one unit, never more, at factors of two
    // thirds and above.
    for (const float factor : {0.67f, 0.77f, 1.0f, 1.3f, 1.77f, 2.5f}) {
        // Cutting off loses less than one pixel, which at 0.67 is less than 1.5 design units, so
        // the rounded value lands at most one unit away.
        for (int v = 0; v <= F1_Canvas_Width; ++v) {
            const int back = F1_To_Design(F1_To_Pixels(v, factor), factor);
            ASSERT_LE(std::abs(back - v), 1) << "value " << v << " factor " << factor;
        }
    }
}

// The design value taken back from a pixel: the one read when it still shows there, else one that
// shows exactly there (where any does), so a place saved and loaded again stays put.
TEST(F1DesignScale, DesignOfPixelsKeepsWhatShowsThereAndElseMapsBackExactly)
{
    // The canvas is 772 units wide, here shown 800 pixels wide. 411 shows at 425 (425.9 cut off),
    // and 425 divided by the factor is 410.1, hence the lost unit.
    const float view = 800.0f / 772.0f;
    EXPECT_EQ(F1_To_Design(F1_To_Pixels(411, view), view), 410); // the plain way back loses a unit
    // The third argument is the value read earlier. 411 still shows at pixel 425, so it is kept.
    EXPECT_EQ(F1_Design_Of_Pixels(F1_To_Pixels(411, view), view, 411), 411);
    // Without a usable factor the pixel itself is the answer, not the earlier value 5.
    EXPECT_EQ(F1_Design_Of_Pixels(77, 0.0f, 5), 77);
    for (const float factor : {0.5f, 0.67f, 0.77f, view, 1.3f, 1.77f, 2.5f}) {
        for (int p = 0; p <= 2 * F1_Canvas_Width; ++p) {
            // -1000 shows at none of the pixels tried, so the earlier value cannot be kept and the
            // function has to find one.
            const int d = F1_Design_Of_Pixels(p, factor, -1000);
            const int shown = F1_To_Pixels(d, factor);
            // Up to factor 1 there is a design value for each pixel. Above it some pixels are
            // skipped: at 2.5 the values 0, 1 and 2 show at 0, 2 and 5, so for pixel 1 the nearest
            // neighbour has to do.
            if (factor <= 1.0f)
                ASSERT_EQ(shown, p) << "pixel " << p << " factor " << factor;
            else
                ASSERT_LE(std::abs(shown - p), 1) << "pixel " << p << " factor " << factor;
            // Taken back again from where it shows, it stays.
            ASSERT_EQ(F1_Design_Of_Pixels(shown, factor, d), d);
        }
    }
}

TEST(F1DesignPicture, OnlyAPlainFileNameInsideTheFolder)
{
    EXPECT_EQ(F1_Picture_File(QStringLiteral("/prog/Config_F1"), QStringLiteral("tank.png")),
              std::optional<QString>(QStringLiteral("/prog/Config_F1/tank.png")));
    // A slash at the end of the folder is not doubled, and two dots inside a longer name are
    // allowed.
    EXPECT_EQ(F1_Picture_File(QStringLiteral("/prog/Config_F1/"), QStringLiteral("a..b.png")),
              std::optional<QString>(QStringLiteral("/prog/Config_F1/a..b.png")));
    // Refused are an empty name, the two dot entries, both kinds of slash, a drive letter and a
    // line break. Backslash and colon are refused on Linux too, although a file name there may
    // contain them.
    for (const char *bad : {"", ".", "..", "../tank.png", "sub/tank.png", "sub\\tank.png", "..\\..\\x.ini",
                            "/etc/passwd", "C:tank.png", "ta\nnk.png"})
        EXPECT_EQ(F1_Picture_File(QStringLiteral("/prog/Config_F1"), QString::fromLatin1(bad)), std::nullopt)
            << bad;
}

TEST_F(F1DesignFile, MissingFileIsReportedAndLeavesTheBoxes)
{
    Model->Box.Caption = QStringLiteral("Kept");
    ASSERT_TRUE(Model->F1_New_Box(F1_Box_Kind::Caption));
    // The load fails before it touches the model, so the box added above is still counted; nor
    // does the attempt create the file.
    EXPECT_FALSE(F1_Design_Load(Path, *Model));
    EXPECT_EQ(Model->Caption_Boxes.Count, 1);
    EXPECT_FALSE(QFileInfo::exists(Path));
}

TEST_F(F1DesignFile, DesignWithoutStandardKeysShowsNoWidgetAndStaleBoxKeysGoOnSave)
{
    QByteArray with;
    // The top alone decides whether a standard widget is part of the design, so one line for each
    // of the eight is enough to make them present.
    for (int n = 1; n <= 8; ++n) with += "Standart_" + QByteArray::number(n) + "_Top " + QByteArray::number(n) + "\r\n";
    with += "Standart_2_Left 411\r\nStandart_2_Width 100\r\n";
    Write_Bytes(Path, with);
    ASSERT_TRUE(F1_Design_Load(Path, *Model));
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(Model->F1_Widget_Present[n - 1]) << n;
    // Only _Top given: the rest of the place keeps the defaults.
    EXPECT_EQ(Model->Widget_Place[1].Left, 411);
    EXPECT_EQ(Model->Widget_Place[1].Width, 100);
    EXPECT_EQ(Model->Widget_Place[1].Height, 18);
    EXPECT_EQ(Model->Widget_Place[0].Width, 50);

    // The count is what matters: with Caption_Box_Number 0 the full set of Caption_1 lines
    // describes no box.
    const QByteArray without = "Design_Creator_Grid 8\r\nCaption_Box_Number 0\r\n" + Box_Lines("Caption_", 1, 5)
                               + "Standart_4_Left 3\r\n";   // no _Top: not in the design
    Write_Bytes(Path, without);
    // Loaded into the same model, which still has all eight widgets present from the first file,
    // so loading has to clear them too.
    ASSERT_TRUE(F1_Design_Load(Path, *Model));
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(Model->F1_Widget_Present[n - 1]) << n;
    EXPECT_EQ(Model->Caption_Boxes.Count, 0);
    EXPECT_EQ(Model->Creator.Grid_Step, 8);

    ASSERT_TRUE(F1_Design_Save(Path, *Model));
    // The prefix also matches Caption_Box_Number: a kind without boxes leaves no count line
    // behind. The lone Standart_4_Left has to go in the same way.
    for (const QString &k : Keys_Of(Path)) {
        EXPECT_FALSE(k.startsWith(QStringLiteral("CAPTION_"), Qt::CaseInsensitive)) << qPrintable(k);
        EXPECT_FALSE(k.startsWith(QStringLiteral("STANDART_"), Qt::CaseInsensitive)) << qPrintable(k);
    }
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Design_Creator_Grid")), std::optional<QString>(QStringLiteral("8")));
}

TEST_F(F1DesignFile, SavingFewerBoxesRemovesTheKeysAboveTheCountAndKeepsForeignKeysInPlace)
{
    // Unknown keys stand before, between and after the boxes, so that the order after saving shows
    // whether they kept their places.
    Write_Bytes(Path, "My_Own_Key hello\r\nData_Box_Number 3\r\n" + Box_Lines("Data_", 1, 10) + Box_Lines("Data_", 2, 11)
                          + "Between_Key 7\r\n" + Box_Lines("Data_", 3, 12) + "Last_Key x\r\n");
    ASSERT_TRUE(F1_Design_Load(Path, *Model));
    ASSERT_EQ(Model->Data_Boxes.Count, 3);
    EXPECT_EQ(Model->Data_Boxes.Records[2].Top, 12);
    EXPECT_EQ(Model->Data_Boxes.Records[0].Data_GEN, 12);

    // Lowering the count is all it takes to drop the boxes behind it; the save has to remove the
    // lines of boxes 2 and 3.
    Model->Data_Boxes.Count = 1;
    ASSERT_TRUE(F1_Design_Save(Path, *Model));

    // Keys already in the file keep their places, and the design settings it did not have yet are
    // added at the end. The kinds without boxes add no count line.
    QStringList expected{QStringLiteral("MY_OWN_KEY"), QStringLiteral("DATA_BOX_NUMBER")};
    for (const char *p : {"_Caption", "_Image", "_Top", "_Left", "_Width", "_Height", "_Color_Font", "_Color_Ground",
                          "_Dimension", "_Frame", "_Transparent", "_Assign_CFG", "_Logic_CFG", "_Data_GEN",
                          "_BringToFront"})
        expected << (QStringLiteral("DATA_1") + QString::fromLatin1(p)).toUpper();
    expected << QStringLiteral("BETWEEN_KEY") << QStringLiteral("LAST_KEY") << QStringLiteral("DESIGN_PANEL_COLOR")
             << QStringLiteral("DESIGN_CREATOR_GRID") << QStringLiteral("DESIGN_CREATOR_GRID_ON");
    EXPECT_EQ(Keys_Of(Path), expected);
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Data_Box_Number")), std::optional<QString>(QStringLiteral("1")));
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Between_Key")), std::optional<QString>(QStringLiteral("7")));
}

TEST_F(F1DesignFile, EveryPropertyOfEveryKindRoundTrips)
{
    // One box of each kind with the same lines apart from the top, so differences after loading
    // come from the kind and not from the file.
    Write_Bytes(Path, "Caption_Box_Number 1\r\n" + Box_Lines("Caption_", 1, 5) + "Data_Box_Number 1\r\n"
                          + Box_Lines("Data_", 1, 6) + "Image_Box_Number 1\r\n" + Box_Lines("Image_", 1, 7)
                          + "Draw_Box_Number 1\r\n" + Box_Lines("Draw_", 1, 8)
                          + "Design_Panel_Color clBtnFace\r\nDesign_Creator_Grid_On TRUE\r\n");
    ASSERT_TRUE(F1_Design_Load(Path, *Model));
    EXPECT_EQ(Model->Creator.Panel_Color, F1_Color_Btn_Face);
    EXPECT_TRUE(Model->Creator.Grid_On);

    const F1_Box_Record &c = Model->Caption_Boxes.Records[0];
    EXPECT_EQ(c.Caption_Hint, QStringLiteral("Cap_Key"));
    EXPECT_EQ(c.Image_Hint, QStringLiteral("pic.png"));
    EXPECT_EQ(c.Top, 5);
    EXPECT_EQ(c.Left, 20);
    EXPECT_EQ(c.Width, 30);
    EXPECT_EQ(c.Height, 40);
    EXPECT_EQ(c.Color_Font, clRed);
    // A colour is written either as a name or as $ followed by hexadecimal digits.
    EXPECT_EQ(c.Color_Ground, 0x0000C3F8u);
    EXPECT_EQ(c.Dimension, 3);
    EXPECT_EQ(c.Frame, 4);
    EXPECT_EQ(c.Transparent, 0);
    EXPECT_EQ(c.Assign_CFG, 7);
    EXPECT_EQ(c.Logic_CFG, 1);
    EXPECT_EQ(c.Data_GEN, 0);    // a caption box has no data item
    EXPECT_EQ(c.BringToFront, 1);
    EXPECT_EQ(Model->Data_Boxes.Records[0].Data_GEN, 12);
    EXPECT_EQ(Model->Data_Boxes.Records[0].Caption_Hint, QStringLiteral("Cap_Key")); // shown until the first refresh
    EXPECT_EQ(Model->Picture_Boxes.Records[0].Image_Hint, QStringLiteral("pic.png"));
    // A picture box ignores the caption in the file, as a caption box ignores the data item.
    EXPECT_EQ(Model->Picture_Boxes.Records[0].Caption_Hint, QString());
    EXPECT_EQ(Model->Draw_Boxes.Records[0].Image_Hint, QString());   // ignored for a draw box
    EXPECT_EQ(Model->Draw_Boxes.Records[0].Data_GEN, 12);
    EXPECT_EQ(Model->Draw_Boxes.Records[0].Color_Font, clRed);

    // Copied before saving, so the final comparison is with what was loaded, even if the save were
    // to change the model.
    const F1_Design_Model first = *Model;
    ASSERT_TRUE(F1_Design_Save(Path, *Model));
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Caption_1_Color_Ground")), std::optional<QString>(QStringLiteral("$0000C3F8")));
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Caption_1_Transparent")), std::optional<QString>(QStringLiteral("False")));
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Design_Panel_Color")), std::optional<QString>(QStringLiteral("clBtnFace")));
    // A property its kind ignores is still written, with nothing after the key. The "Cap_Key" that
    // stood in the file is gone after the save.
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Image_1_Caption")), std::optional<QString>(QString()));
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Draw_1_Image")), std::optional<QString>(QString()));

    F1_Design_Model second;
    ASSERT_TRUE(F1_Design_Load(Path, second));
    // Compares whole records, so a property lost in only one direction is noticed for any of the
    // four kinds.
    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        ASSERT_EQ(second.Table(kind).Count, 1);
        EXPECT_EQ(second.Table(kind).Records[0], first.Table(kind).Records[0]) << qPrintable(F1_Box_Prefix(kind));
    }
}

TEST_F(F1DesignFile, BooleansReadInAnyLetterCaseAndColoursInBothForms)
{
    struct Case
    {
        const char *Text;
        bool Expected;
    };
    const Case cases[] = {{"True", true}, {"true", true}, {"TRUE", true}, {"False", false},
                          {"fALSE", false}, {"yes", false /* not a boolean: the default */}};
    for (const Case &c : cases) {
        // A new file for each spelling, loaded into the same model. It also holds one colour as a
        // number and one as a name, for two different properties.
        Write_Bytes(Path, QByteArray("Caption_Box_Number 1\r\nCaption_1_BringToFront ") + c.Text
                              + "\r\nCaption_1_Color_Font $0000C3F8\r\nCaption_1_Color_Ground clBtnFace\r\n");
        ASSERT_TRUE(F1_Design_Load(Path, *Model));
        EXPECT_EQ(Model->Caption_Boxes.Records[0].BringToFront != 0, c.Expected) << c.Text;
        EXPECT_EQ(Model->Caption_Boxes.Records[0].Color_Font, 0x0000C3F8u);
        EXPECT_EQ(Model->Caption_Boxes.Records[0].Color_Ground, F1_Color_Btn_Face);
    }
}

TEST_F(F1DesignFile, NonsenseValuesLoadWhatTheyCanAndTheFileIsNotTouched)
{
    // Mixes numbers out of range, words where numbers belong, unknown colours and unprintable
    // bytes with a few good values, such as Caption_1_Left 33 and Standart_2_Top 7, which must
    // still come through.
    QByteArray junk = "Caption_Box_Number 5000\r\nData_Box_Number -3\r\nImage_Box_Number abc\r\n"
                      "Draw_Box_Number 2\r\n"
                      "Caption_1_Width -40\r\nCaption_1_Height -1\r\nCaption_1_Color_Font clNoSuchColour\r\n"
                      "Caption_1_Color_Ground $ZZ\r\nCaption_1_Dimension 999\r\nCaption_1_Assign_CFG -1\r\n"
                      "Caption_1_Frame 99999\r\nCaption_1_Top 12x\r\nCaption_1_Left 33\r\n"
                      "Standart_1_Top \x01\x02\xff\xfe\r\nStandart_2_Top 7\r\nStandart_2_Width -9\r\n"
                      "Design_Panel_Color purple-ish\r\nDesign_Creator_Grid 70000\r\n"
                      "Draw_1_Data_GEN 4000\r\n";
    junk += QByteArray("\x00\x01\x02\xff\xfe\xfd binary\r\n", 17);
    junk += QByteArray(3000, '\xAA') + "\r\n";
    Write_Bytes(Path, junk);
    const QByteArray before = Read_Bytes(Path);

    ASSERT_TRUE(F1_Design_Load(Path, *Model));
    // An oversized count is cut to the table size, while a negative or unreadable one means no
    // boxes.
    EXPECT_EQ(Model->Caption_Boxes.Count, F1_Box_Max);   // 5000 taken as the table size
    EXPECT_EQ(Model->Data_Boxes.Count, 0);
    EXPECT_EQ(Model->Picture_Boxes.Count, 0);
    EXPECT_EQ(Model->Draw_Boxes.Count, 2);
    const F1_Box_Record &c = Model->Caption_Boxes.Records[0];
    // Negative sizes become 0.
    EXPECT_EQ(c.Width, 0);
    EXPECT_EQ(c.Height, 0);
    // Each colour has its own default: an unknown name gives black for the font, and $ZZ gives the
    // button face for the ground.
    EXPECT_EQ(c.Color_Font, clBlack);
    EXPECT_EQ(c.Color_Ground, F1_Color_Btn_Face);
    EXPECT_EQ(c.Dimension, 0);
    EXPECT_EQ(c.Assign_CFG, 0);
    // Properties out of range fall back to their default, which is 2 for the frame and 0 for the
    // dimension.
    EXPECT_EQ(c.Frame, 2);
    // "12x" is not read as 12: a number with anything behind it counts as unreadable.
    EXPECT_EQ(c.Top, 0);
    EXPECT_EQ(c.Left, 33);
    // The last of the 100 boxes has no lines in the file and stays a default record.
    EXPECT_EQ(Model->Caption_Boxes.Records[99], F1_Box_Record());
    EXPECT_EQ(Model->Draw_Boxes.Records[0].Data_GEN, 0);
    // A top that is no number counts as missing, so widget 1 is not present. Widget 2 has a good
    // top and stays, with its width of -9 taken as 0.
    EXPECT_FALSE(Model->F1_Widget_Present[0]);
    EXPECT_TRUE(Model->F1_Widget_Present[1]);
    EXPECT_EQ(Model->Widget_Place[1].Width, 0);
    EXPECT_EQ(Model->Creator.Panel_Color, F1_Panel_Color_Default);
    EXPECT_EQ(Model->Creator.Grid_Step, 0);
    EXPECT_EQ(Read_Bytes(Path), before);   // loading never writes

    // An explicit save writes a clean design that loads back the same.
    ASSERT_TRUE(F1_Design_Save(Path, *Model));
    // The count is saved as it was taken, 100 and not 5000. For the kind without boxes the count
    // line is removed, not written as 0.
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Caption_Box_Number")), std::optional<QString>(QStringLiteral("100")));
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Data_Box_Number")), std::nullopt);
    F1_Design_Model again;
    ASSERT_TRUE(F1_Design_Load(Path, again));
    EXPECT_EQ(again.Caption_Boxes.Count, F1_Box_Max);
    EXPECT_EQ(again.Caption_Boxes.Records[0], c);
}

TEST_F(F1DesignFile, SaveMakesTheDesignFolderOrReportsThatItCannot)
{
    ASSERT_FALSE(QFileInfo::exists(Dir.path() + QStringLiteral("/Design")));
    Model->F1_Widget_Present[4] = true;
    // Index 4 is Standart_5. Pixel 534 at factor 1.3 is stored as 411, and after loading 411 shows
    // at 534 again.
    Model->Widget_Place[4].Left = F1_To_Design(534, 1.3f);
    ASSERT_TRUE(F1_Design_Save(Path, *Model));
    EXPECT_EQ(Value_Of(Path, QStringLiteral("Standart_5_Left")), std::optional<QString>(QStringLiteral("411")));
    F1_Design_Model loaded;
    ASSERT_TRUE(F1_Design_Load(Path, loaded));
    EXPECT_EQ(F1_To_Pixels(loaded.Widget_Place[4].Left, 1.3f), 534);

    // A program folder that is a plain file: no Design folder can be made under it.
    const QString blocked = Dir.path() + QStringLiteral("/blocked");
    Write_Bytes(blocked, "x");
    const QString path = F1_Design_Path(blocked, QStringLiteral("KB"), QStringLiteral("Map10"));
    QString error;
    // The caller gets both a false result and a text for the user.
    EXPECT_FALSE(F1_Design_Save(path, *Model, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    // A failed save must not leave the store holding a file, since the store is shared by whatever
    // loads or saves next.
    EXPECT_FALSE(PRM_Held);
}

TEST_F(F1DesignFile, AnUnreadableDesignFileIsNeitherLoadedNorOverwritten)
{
    // Larger than any parameter file: the store does not read it, and so refuses to replace it.
    const QByteArray huge = "Caption_Box_Number 1\r\n" + QByteArray(PRM_File_Max_Bytes + 10, 'z');
    Write_Bytes(Path, huge);
    Model->Box.Caption = QStringLiteral("Kept");
    ASSERT_TRUE(Model->F1_New_Box(F1_Box_Kind::Caption));
    // As with a missing file, the model stays as it was, with its one box.
    EXPECT_FALSE(F1_Design_Load(Path, *Model));
    EXPECT_EQ(Model->Caption_Boxes.Count, 1);

    QString error;
    EXPECT_FALSE(F1_Design_Save(Path, *Model, &error));
    EXPECT_FALSE(error.isEmpty());
    // The refused save leaves the bytes on disk exactly as they were, so a file that could not be
    // read is not lost.
    EXPECT_EQ(Read_Bytes(Path), huge);
    EXPECT_FALSE(PRM_Held);
}

TEST_F(F1DesignFile, ABlankHintSavedTwiceWritesTheSameBytes)
{
    // A hint key with nothing after it (a line the store's own form cannot write back the same)
    // reads as one blank; each save of the design writes its line as it stood.
    QByteArray file = "Design_Creator_Grid           4 {}\r\nData_Box_Number               1 {}\r\n";
    // The picture line is replaced by the key with blanks behind it and a bare line feed, unlike
    // the other lines, which end in carriage return and line feed.
    file += Box_Lines("Data_", 1, 10).replace("Data_1_Image pic.png\r\n", "Data_1_Image              \n");
    Write_Bytes(Path, file);
    ASSERT_TRUE(F1_Design_Load(Path, *Model));
    ASSERT_EQ(Model->Data_Boxes.Count, 1);
    EXPECT_EQ(Model->Data_Boxes.Records[0].Image_Hint, QStringLiteral(" "));
    ASSERT_TRUE(F1_Design_Save(Path, *Model, nullptr)) << PRM_Error.toStdString();
    const QByteArray first = Read_Bytes(Path);
    // The blanks are kept as they stood, and only the line end is brought in line with the rest of
    // the file.
    EXPECT_TRUE(first.contains("\r\nData_1_Image              \r\n")) << first.toStdString();
    // A fresh model, so the second save depends on the file alone and not on anything left over
    // from the first load.
    auto second = std::make_unique<F1_Design_Model>();
    ASSERT_TRUE(F1_Design_Load(Path, *second));
    EXPECT_EQ(second->Data_Boxes.Records[0].Image_Hint, QStringLiteral(" "));
    ASSERT_TRUE(F1_Design_Save(Path, *second, nullptr)) << PRM_Error.toStdString();
    // Compared with the first save and not with the original file, because the first save may add
    // lines and change line ends; after that nothing more may change.
    EXPECT_EQ(Read_Bytes(Path), first);
}
