// The design files the program ships (resources/Design) read through the program's own design
// loader: every picture they name is one the build draws, every place lies on the canvas, every
// data item, shape and condition is one the view knows, every caption key has an English text.
#include "make-design-art/design_art.h"

#include "core/f1_design.h"
#include "core/prm_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Serves to list the shipped files; Load starts from the resources folder above it and leaves the
// rest of the path to F1_Design_Path.
const QString Source_Design_Dir = QStringLiteral(ORVIX_SOURCE_DIR "/resources/Design");

// Passes the whole code, such as "KA_Map10", as the model and leaves the last argument of
// F1_Design_Path empty. The answer is null when the design does not load, so a test must assert
// the pointer before it uses it.
std::unique_ptr<F1_Design_Model> Load(const QString &code)
{
    auto design = std::make_unique<F1_Design_Model>();
    const QString path = F1_Design_Path(QStringLiteral(ORVIX_SOURCE_DIR "/resources"), code, QString());
    if (!F1_Design_Load(path, *design)) return nullptr;
    return design;
}

// Collects what stands before the first tab of each line. A line without a tab (-1) or with the
// tab in front (0) has no key and is skipped. A file that cannot be opened gives an empty set,
// which the caller must assert against, or every caption would seem to lack its text.
QSet<QString> English_Keys()
{
    QSet<QString> keys;
    QFile f(QStringLiteral(ORVIX_SOURCE_DIR "/src/core/english/english.txt"));
    if (!f.open(QIODevice::ReadOnly)) return keys;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        const int tab = line.indexOf('\t');
        if (tab > 0) keys.insert(QString::fromLatin1(line.left(tab)));
    }
    return keys;
}

// A box may touch the right and bottom edges: with width 10, a left of F1_Canvas_Width - 10 still
// passes and one more fails. Empty boxes fail wherever they lie.
bool On_Canvas(int left, int top, int width, int height)
{
    return width > 0 && height > 0 && left >= 0 && top >= 0 && left + width <= F1_Canvas_Width
           && top + height <= F1_Canvas_Height;
}

// Keeps the order of the records, so an index found in this list is also the index of the box in
// Picture_Boxes.Records.
QStringList Picture_Names(const F1_Design_Model &d)
{
    QStringList names;
    for (int i = 0; i < d.Picture_Boxes.Count; ++i) names << d.Picture_Boxes.Records[i].Image_Hint;
    return names;
}

} // namespace

// Runs its test once for each code from Codes(), so a faulty design fails under its own name and
// the others are still judged.
class StockDesign : public ::testing::TestWithParam<std::string>
{
protected:
    // GoogleTest calls this also when an ASSERT has ended the test body early, so PRM_Free is not
    // skipped then.
    void TearDown() override { PRM_Free(); }
};

// Checks the design's totals first, then each widget and box alone, then how they overlap. The
// ASSERTs stop where later steps would have nothing to work on; the EXPECTs go on, so one run
// reports every fault of a design.
TEST_P(StockDesign, ReadsBackWhole)
{
    const std::unique_ptr<F1_Design_Model> d = Load(QString::fromStdString(GetParam()));
    ASSERT_TRUE(d) << "missing or unreadable";

    QSet<QString> drawn;
    for (const design_art::Picture &pic : design_art::Pictures()) drawn.insert(pic.Name);
    const QSet<QString> english = English_Keys();
    ASSERT_FALSE(english.isEmpty());

    EXPECT_EQ(d->Creator.Panel_Color, F1_Panel_Color_Default);
    EXPECT_GT(d->Caption_Boxes.Count, 0);
    EXPECT_GE(d->Data_Boxes.Count, 25) << "every live value and setting has its box";
    EXPECT_GT(d->Picture_Boxes.Count, 0);
    EXPECT_GT(d->Draw_Boxes.Count, 0);

    // Widgets are numbered from 1 in the messages while the arrays start at 0, hence n - 1. The
    // place of an absent widget is not judged.
    for (int n = 1; n <= F1_Widget_Count; ++n) {
        if (!d->F1_Widget_Present[n - 1]) continue;
        const F1_Design_Page_Class &w = d->Widget_Place[n - 1];
        EXPECT_TRUE(On_Canvas(w.Left, w.Top, w.Width, w.Height)) << "widget " << n;
    }
    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        const F1_Box_Table &t = d->Table(kind);
        for (int i = 0; i < t.Count; ++i) {
            const F1_Box_Record &r = t.Records[i];
            SCOPED_TRACE(F1_Box_Prefix(kind).toStdString() + std::to_string(i + 1));
            EXPECT_TRUE(On_Canvas(r.Left, r.Top, r.Width, r.Height));
            EXPECT_LE(r.Assign_CFG, 16);
            // The same field has another range in another kind of box: Data_GEN may reach 25 in a
            // data box but just 7 in a draw box.
            switch (kind) {
            case F1_Box_Kind::Caption:
                EXPECT_TRUE(english.contains(r.Caption_Hint)) << r.Caption_Hint.toStdString();
                break;
            case F1_Box_Kind::Data:
                EXPECT_GE(r.Data_GEN, 1);
                EXPECT_LE(r.Data_GEN, 25);
                EXPECT_LE(r.Dimension, 5);
                break;
            case F1_Box_Kind::Picture:
                EXPECT_TRUE(drawn.contains(r.Image_Hint)) << r.Image_Hint.toStdString();
                EXPECT_TRUE(QFileInfo::exists(QStringLiteral(ORVIX_PROGRAM_DIR "/Config_F1/") + r.Image_Hint))
                    << r.Image_Hint.toStdString();
                break;
            case F1_Box_Kind::Draw:
                EXPECT_GE(r.Data_GEN, 1);
                EXPECT_LE(r.Data_GEN, 7);
                break;
            }
        }
    }
    // A picture box lies above the standard widgets (they are placed before the boxes are made):
    // no picture may hide one.
    for (int n = 1; n <= F1_Widget_Count; ++n) {
        if (!d->F1_Widget_Present[n - 1]) continue;
        const F1_Design_Page_Class &w = d->Widget_Place[n - 1];
        // QRect covers whole pixels, so neighbours may touch: a widget at left 0 with width 10
        // ends at pixel 9, and a picture starting at 10 does not intersect it.
        const QRect widget(w.Left, w.Top, w.Width, w.Height);
        for (int p = 0; p < d->Picture_Boxes.Count; ++p) {
            const F1_Box_Record &pic = d->Picture_Boxes.Records[p];
            EXPECT_FALSE(widget.intersects(QRect(pic.Left, pic.Top, pic.Width, pic.Height)))
                << pic.Image_Hint.toStdString() << " hides widget " << n;
        }
    }
    // Every data item is on the view once at least; values sit on no part picture (pictures are
    // raised above the labels, so a label under a part would be hidden), the background aside.
    QSet<int> items;
    for (int i = 0; i < d->Data_Boxes.Count; ++i) items.insert(d->Data_Boxes.Records[i].Data_GEN);
    for (int item = 1; item <= 25; ++item) EXPECT_TRUE(items.contains(item)) << "data item " << item;
    // Starts at 1 because record 0 is taken to be the background. The background must therefore
    // stay the first picture box of a design, or the values placed on it are reported as covered.
    for (int p = 1; p < d->Picture_Boxes.Count; ++p) {
        const F1_Box_Record &pic = d->Picture_Boxes.Records[p];
        const QRect part(pic.Left, pic.Top, pic.Width, pic.Height);
        for (const F1_Box_Kind kind : {F1_Box_Kind::Caption, F1_Box_Kind::Data}) {
            const F1_Box_Table &t = d->Table(kind);
            for (int i = 0; i < t.Count; ++i) {
                const F1_Box_Record &r = t.Records[i];
                EXPECT_FALSE(part.intersects(QRect(r.Left, r.Top, r.Width, r.Height)))
                    << pic.Image_Hint.toStdString() << " covers " << F1_Box_Prefix(kind).toStdString() << i + 1;
            }
        }
    }
}

// GoogleTest can print std::string parameters by itself, which the messages of a failed design
// rely on.
std::vector<std::string> Codes()
{
    std::vector<std::string> codes;
    for (const QString &code : design_art::Design_Codes()) codes.push_back(code.toStdString());
    return codes;
}

// GoogleTest wants test names that are unique, not empty and made of letters, digits and
// underscores. The empty code becomes "BeforeIdentification", "_Map10" becomes
// "BeforeIdentification_Map10", and "KA" stays as it is.
INSTANTIATE_TEST_SUITE_P(, StockDesign, ::testing::ValuesIn(Codes()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             return info.param.empty() || info.param[0] == '_'
                                        ? std::string("BeforeIdentification") + info.param
                                        : info.param;
                         });

TEST(StockDesigns, OneFileForEveryModelAndTheUnidentifiedView)
{
    // The names the identification gives, each also with a Map10 sensor, and the file shown before
    // any identification (the stock controller name of the settings names no model).
    QStringList expected;
    // Eight models times two sensor variants give the 16 names. Just the file name is kept, so the
    // root "/p" need not exist.
    for (const char *model : {"", "KA", "BVf4", "BVf6", "BVf8", "KB", "KC", "KD"})
        for (const char *map : {"", "Map10"})
            expected << QFileInfo(F1_Design_Path(QStringLiteral("/p"), QLatin1String(model), QLatin1String(map))).fileName();
    ASSERT_EQ(expected.size(), 16);
    const QStringList shipped = QDir(Source_Design_Dir).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    QStringList sorted = expected;
    sorted.sort();
    // Both lists are in name order, so a missing file and a surplus one both fail here, whatever
    // order the loops built.
    EXPECT_EQ(shipped, sorted);
    EXPECT_EQ(F1_Design_Path(QStringLiteral("/p"), QStringLiteral("KB"), QStringLiteral("Map10")),
              QStringLiteral("/p/Design/F1_Design_KB_Map10.ini"));
    // The build copies them into the program folder.
    for (const QString &name : expected)
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(ORVIX_PROGRAM_DIR "/Design/") + name)) << name.toStdString();
}

TEST(StockDesigns, ModelsDifferInEngineControllerAndDisplay)
{
    struct Case
    {
        const char *Code;
        const char *Rail;
        const char *Controller;
        // Whether widget 7 is present; in the table it goes with the big controller.
        bool Din1;
    };
    // The second eight rows repeat the first eight with "_Map10" added: the sensor changes none of
    // these expectations. A new model needs a row in both halves.
    const Case cases[] = {
        {"", "Rail_4cyl.jpg", "Controller_Big.jpg", true},
        {"KA", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
        {"BVf4", "Rail_4cyl.jpg", "Controller_Big.jpg", true},
        {"BVf6", "Rail_6cyl.jpg", "Controller_Big.jpg", true},
        {"BVf8", "Rail_8cyl.jpg", "Controller_Big.jpg", true},
        {"KB", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
        {"KC", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
        {"KD", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
        {"_Map10", "Rail_4cyl.jpg", "Controller_Big.jpg", true},
        {"KA_Map10", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
        {"BVf4_Map10", "Rail_4cyl.jpg", "Controller_Big.jpg", true},
        {"BVf6_Map10", "Rail_6cyl.jpg", "Controller_Big.jpg", true},
        {"BVf8_Map10", "Rail_8cyl.jpg", "Controller_Big.jpg", true},
        {"KB_Map10", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
        {"KC_Map10", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
        {"KD_Map10", "Rail_4cyl.jpg", "Controller_Small.jpg", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        const std::unique_ptr<F1_Design_Model> d = Load(QString::fromLatin1(c.Code));
        ASSERT_TRUE(d);
        const QStringList pictures = Picture_Names(*d);
        EXPECT_TRUE(pictures.contains(QString::fromLatin1(c.Rail)));
        EXPECT_TRUE(pictures.contains(QString::fromLatin1(c.Controller)));
        // Takes the digit at index 5: "Rail_6cyl.jpg" gives "6", so the design must also have
        // "Background_6cyl.jpg". This works for a single digit only.
        const QString cylinders = QString::fromLatin1(c.Rail).mid(5, 1);
        EXPECT_TRUE(pictures.contains(QStringLiteral("Background_%1cyl.jpg").arg(cylinders)));
        // Index 6 is widget 7, the one number up to 8 that the loop below leaves out, since it
        // depends on the model.
        EXPECT_EQ(d->F1_Widget_Present[6], c.Din1);
        // Tachometer, both injector widgets, lambda scope, remote control, buttons and jets in every design.
        for (const int n : {1, 2, 3, 4, 5, 6, 8}) EXPECT_TRUE(d->F1_Widget_Present[n - 1]) << "widget " << n;
        // The LPG tank while LPG is chosen, the CNG cylinder otherwise, in the same place.
        const int lpg = static_cast<int>(pictures.indexOf(QStringLiteral("Tank_LPG.jpg")));
        const int cng = static_cast<int>(pictures.indexOf(QStringLiteral("Cylinder_CNG.jpg")));
        // indexOf gives -1 for a picture that is not there, so both checks must come before the
        // records are indexed.
        ASSERT_GE(lpg, 0);
        ASSERT_GE(cng, 0);
        const F1_Box_Record &a = d->Picture_Boxes.Records[lpg], &b = d->Picture_Boxes.Records[cng];
        EXPECT_EQ(QRect(a.Left, a.Top, a.Width, a.Height), QRect(b.Left, b.Top, b.Width, b.Height));
        // Both boxes carry the same condition with opposite logic values, which lets them share
        // one place.
        EXPECT_EQ(a.Assign_CFG, 4);
        EXPECT_EQ(b.Assign_CFG, 4);
        EXPECT_EQ(a.Logic_CFG, 1);
        EXPECT_EQ(b.Logic_CFG, 0);
    }
}

TEST(StockDesigns, ConditionsWhereTheyMatter)
{
    const std::unique_ptr<F1_Design_Model> d = Load(QStringLiteral("BVf4"));
    ASSERT_TRUE(d);
    // The counters make the test fail when a box is missing or doubled; the checks inside the loop
    // alone would pass if no such box were met.
    int lambda = 0, port = 0;
    for (int i = 0; i < d->Data_Boxes.Count; ++i) {
        const F1_Box_Record &r = d->Data_Boxes.Records[i];
        if (r.Data_GEN == 5) {
            ++lambda;
            EXPECT_EQ(r.Assign_CFG, 2) << "the lambda value only with a lambda sensor";
            EXPECT_EQ(r.Logic_CFG, 1);
        }
        if (r.Data_GEN == 13) {
            ++port;
            EXPECT_EQ(r.Assign_CFG, 0) << "the port is always shown (red while closed)";
        }
        // These items are not counted here; ReadsBackWhole already asks for each data item at
        // least once.
        if (r.Data_GEN >= 14 && r.Data_GEN <= 16) {
            EXPECT_EQ(r.Assign_CFG, 0) << "controller data shown whenever it is known";
            EXPECT_EQ(r.Transparent, 1) << "no empty readout while no controller has answered";
        }
    }
    EXPECT_EQ(lambda, 1);
    EXPECT_EQ(port, 1);
}
