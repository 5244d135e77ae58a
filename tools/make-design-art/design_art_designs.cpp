// The stock design files: one layout of the installation for every controller model, written
// through the program's own design model so the files read back exactly as the view loads them.
#include "make-design-art/design_art.h"
#include "make-design-art/design_art_layout.h"

#include "core/f1_design.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace design_art {

namespace {

constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

const TColor Text_Slate = Rgb(0x37, 0x47, 0x4F);
const TColor Text_Gas = Rgb(0xB2, 0x5E, 0x00);
const TColor Text_Petrol = Rgb(0x15, 0x65, 0xC0);
const TColor Text_Value = Rgb(0x26, 0x32, 0x38);
const TColor Text_Teal = Rgb(0x00, 0x69, 0x5C);
const TColor Ground_Readout = Rgb(0xFF, 0xFF, 0xFF);
const TColor Ground_Gas = Rgb(0xFF, 0xF8, 0xE1);
const TColor Ground_Petrol = Rgb(0xE3, 0xF2, 0xFD);
const TColor Ground_Teal = Rgb(0xE0, 0xF2, 0xF1);
const TColor Line_Divider = Rgb(0xB0, 0xBE, 0xC5);
const TColor Line_Flow = Rgb(0xFF, 0x8F, 0x00);

// Units of a data box (Dimension).
enum Unit : quint8 { None = 0, Rpm = 1, Ms = 2, Volt = 3, Bar = 4, Celsius = 5 };
// Visibility conditions used here (Assign_CFG).
enum Condition : quint8 { Always = 0, Lambda_Sensor = 2, Lpg_On = 4 };

struct Model
{
    QString Code;
    int Cylinders;
    bool Big;          // the big controller (eight-cylinder capable, DIN1 display output)
    bool Map10;
};

class Builder
{
public:
    explicit Builder(F1_Design_Model &d) : D(d) {}

    void Widget(int n, int left, int top, int width, int height)
    {
        D.F1_Widget_Present[n - 1] = true;
        F1_Design_Page_Class &w = D.Widget_Place[n - 1];
        w.F1_Box_Defaults();
        w.Top = top;
        w.Left = left;
        w.Width = width;
        w.Height = height;
    }
    void Caption(const char *key, int left, int top, int width, int height, TColor font = Text_Slate)
    {
        Start(left, top, width, height);
        D.Box.Caption = QString::fromLatin1(key);
        D.Box.Color_Font = font;
        D.Box.Color_Ground = F1_Panel_Color_Default;
        D.Box.Frame = 1;
        D.Box.BringToFront = true;
        D.F1_New_Box(F1_Box_Kind::Caption);
    }
    void Data(int item, Unit unit, int left, int top, int width, int height, TColor font = Text_Value,
              TColor ground = Ground_Readout, Condition condition = Always, bool logic = true,
              bool transparent = false)
    {
        Start(left, top, width, height);
        D.Box.Data_GEN = item;
        D.Box.Dimension = unit;
        D.Box.Color_Font = font;
        D.Box.Color_Ground = ground;
        D.Box.Transparent = transparent;
        D.Box.Frame = 1;
        D.Box.Assign_CFG = condition;
        D.Box.Logic_CFG = logic;
        D.Box.BringToFront = true;
        D.F1_New_Box(F1_Box_Kind::Data);
    }
    // A caption above its value.
    void Reading(const char *key, int item, Unit unit, int left, int top, int width, TColor font = Text_Value,
                 TColor ground = Ground_Readout)
    {
        Caption(key, left, top, width, 14);
        Data(item, unit, left, top + 14, width, 17, font, ground);
    }
    // A caption left of its value, one row of the information column.
    void Row(const char *key, int item, int top)
    {
        Caption(key, 612, top, 84, 17);
        Data(item, None, 698, top, 68, 17, Text_Teal, Ground_Teal);
    }
    void Picture(const QString &image, const QRect &r, bool front = true, Condition condition = Always,
                 bool logic = true)
    {
        Start(r.left(), r.top(), r.width(), r.height());
        D.Box.Image = image;
        D.Box.BringToFront = front;
        D.Box.Assign_CFG = condition;
        D.Box.Logic_CFG = logic;
        D.F1_New_Box(F1_Box_Kind::Picture);
    }
    void Draw(int shape, int left, int top, int width, int height, TColor line)
    {
        Start(left, top, width, height);
        D.Box.Data_GEN = shape;
        D.Box.Color_Font = line;
        D.Box.Color_Ground = F1_Panel_Color_Default;
        D.F1_New_Box(F1_Box_Kind::Draw);
    }

private:
    void Start(int left, int top, int width, int height)
    {
        D.Box.F1_Box_Defaults();
        D.Box.Left = left;
        D.Box.Top = top;
        D.Box.Width = width;
        D.Box.Height = height;
    }
    F1_Design_Model &D;
};

void Build(const Model &m, F1_Design_Model &d)
{
    d.Creator.Panel_Color = F1_Panel_Color_Default;
    d.Creator.Grid_On = false;
    d.Creator.Grid_Step = 4;
    Builder b(d);

    // Standard widgets: the tachometer left of the tank line, injectors, lambda scope and controls
    // along the bottom.
    b.Widget(8, Tachometer_Rect.left(), Tachometer_Rect.top(), Tachometer_Rect.width(), Tachometer_Rect.height());
    b.Widget(1, 214, 352, 200, 44);
    b.Widget(2, 214, 400, 200, 44);
    b.Widget(3, 422, 352, 150, 72);
    b.Widget(4, 580, 352, 54, 59);
    b.Widget(5, 642, 352, 124, 32);
    if (m.Big) {
        b.Widget(6, 642, 390, 58, 56);
        b.Widget(7, 706, 390, 60, 36);
    } else {
        b.Widget(6, 642, 390, 124, 56);
    }

    // Captions naming parts.
    b.Caption("F1_DSG_MAP", 196, 70, 72, 13);
    b.Caption("F1_DSG_Multivalve", 134, 328, 72, 14);

    // Live values beside the parts they belong to.
    b.Reading("F1_DSG_RPM", 1, Rpm, 132, 286, 74, Text_Slate);
    b.Reading("F1_DSG_Gas", 2, Ms, 284, 4, 80, Text_Gas, Ground_Gas);
    b.Reading("F1_DSG_Petrol", 3, Ms, 365, 4, 80, Text_Petrol, Ground_Petrol);
    b.Reading("F1_DSG_Battery", 4, Volt, 446, 4, 80);
    b.Reading("F1_DSG_TempInside", 9, Celsius, 527, 4, 80);
    // The vaporizer's readings and the tank level above the vaporizer.
    b.Reading("F1_DSG_PressVap", 10, Bar, 4, 4, 92);
    b.Reading("F1_DSG_TempVap", 7, Celsius, 100, 4, 92);
    b.Reading("F1_DSG_TempGas", 8, Celsius, 4, 36, 92);
    b.Reading("F1_DSG_PressDiff", 12, Bar, 100, 36, 92);
    b.Reading("F1_DSG_Level", 6, Volt, 4, 68, 92);
    b.Data(11, Bar, 196, 124, 72, 16);
    if (m.Map10)
        b.Data(25, None, 196, 141, 72, 13, Text_Teal, Ground_Teal);
    b.Data(5, Volt, 422, 428, 150, 18, Text_Value, Ground_Readout, Lambda_Sensor, true);

    // The controller: model and firmware under its picture (plain text, empty until a controller
    // has answered), the port, then the configuration column.
    b.Data(14, None, 612, 108, 154, 16, Text_Slate, Ground_Readout, Always, true, true);
    b.Data(15, None, 612, 125, 75, 15, Text_Slate, Ground_Readout, Always, true, true);
    b.Data(16, None, 691, 125, 75, 15, Text_Slate, Ground_Readout, Always, true, true);
    b.Data(13, None, 612, 143, 154, 16, Text_Teal, Ground_Teal);
    // Rows 18 apart, the last one ending above the horizontal divider.
    const int pitch = 18;
    int row = 164;
    b.Row("F1_DSG_GasType", 21, row);
    // Injector names are long: the name has a row of its own under its caption.
    b.Caption("F1_DSG_Injectors", 612, row += pitch, 154, 17);
    b.Data(19, None, 612, row += pitch, 154, 17, Text_Teal, Ground_Teal);
    b.Row("F1_DSG_LambdaType", 22, row += pitch);
    if (!m.Map10)
        b.Row("F1_DSG_MapType", 25, row += pitch);
    b.Row("F1_DSG_RpmDivider", 23, row += pitch);
    b.Row("F1_DSG_LevelSensor", 20, row += pitch);
    b.Row("F1_DSG_WorkGas", 17, row += pitch);
    b.Row("F1_DSG_WorkPetrol", 18, row += pitch);
    b.Data(24, None, 612, row += pitch, 154, 17, Text_Teal, Ground_Teal);

    // Pictures: the installation behind everything, the parts on its pipe ends.
    const int n = m.Cylinders;
    b.Picture(QStringLiteral("Background_%1cyl.jpg").arg(n), Background_Rect, false);
    b.Picture(QStringLiteral("Reducer.jpg"), Reducer_Rect);
    b.Picture(QStringLiteral("Gas_Filter.jpg"), Filter_Rect);
    b.Picture(QStringLiteral("Temp_Sensor.jpg"), Temp_Sensor_Rect);
    b.Picture(QStringLiteral("MAP_Sensor.jpg"), Map_Sensor_Rect);
    b.Picture(QStringLiteral("Rail_%1cyl.jpg").arg(n), Rail_Rect(n));
    b.Picture(m.Big ? QStringLiteral("Controller_Big.jpg") : QStringLiteral("Controller_Small.jpg"), Controller_Rect);
    b.Picture(QStringLiteral("Tank_LPG.jpg"), Tank_Rect, true, Lpg_On, true);
    b.Picture(QStringLiteral("Cylinder_CNG.jpg"), Tank_Rect, true, Lpg_On, false);

    // Dividers and the direction of the gas flow.
    b.Draw(1, 608, 4, 2, 336, Line_Divider);
    b.Draw(1, 212, 344, 556, 2, Line_Divider);
    b.Draw(4, 131, 264, 9, 12, Line_Flow);
    b.Draw(4, 278, 128, 9, 12, Line_Flow);
    b.Draw(7, 282, 55, 12, 9, Line_Flow);
}

const std::vector<Model> &Models()
{
    // Every model also with a Map10 sensor (its design names the sensor's type among the values
    // instead of a row of the configuration column).
    static const std::vector<Model> models = [] {
        const Model plain[] = {
            {QString(), 4, true, false},
            {QStringLiteral("KA"), 4, false, false},
            {QStringLiteral("BVf4"), 4, true, false},
            {QStringLiteral("BVf6"), 6, true, false},
            {QStringLiteral("BVf8"), 8, true, false},
            {QStringLiteral("KB"), 4, false, false},
            {QStringLiteral("KC"), 4, false, false},
            {QStringLiteral("KD"), 4, false, false},
        };
        std::vector<Model> all;
        for (const Model &m : plain) {
            all.push_back(m);
            all.push_back({m.Code + QStringLiteral("_Map10"), m.Cylinders, m.Big, true});
        }
        return all;
    }();
    return models;
}

} // namespace

const std::vector<QString> &Design_Codes()
{
    static const std::vector<QString> codes = [] {
        std::vector<QString> c;
        for (const Model &m : Models()) c.push_back(m.Code);
        return c;
    }();
    return codes;
}

bool Write_Designs(const QString &folder, QString *error)
{
    for (const Model &m : Models()) {
        const QString path = QDir(folder).filePath(QStringLiteral("F1_Design_") + m.Code + QStringLiteral(".ini"));
        // A fresh file: the design store keeps keys it finds, the stock files hold only their own.
        QFile::remove(path);
        auto design = std::make_unique<F1_Design_Model>();
        Build(m, *design);
        if (!F1_Design_Save(path, *design, error))
            return false;
    }
    return true;
}

} // namespace design_art
