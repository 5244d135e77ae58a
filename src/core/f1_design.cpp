/*
 * Holds a design of boxes and standard widgets, converts its coordinates to and from panel pixels,
 * and loads and saves it as a key file. Box is the transfer buffer between the file and the
 * tables: loading reads a box's keys into it and F1_New_Box appends it as a record, while saving
 * fetches each record with F1_Get_Box and writes it out. The PRM_ functions work on one held file,
 * so a file must be loaded there before keys are read or set. Box numbers start at 1, both in keys
 * and in calls, while the arrays start at 0.
 */
#include "core/f1_design.h"

#include "core/number_routines.h"
#include "core/prm_file.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

// F1_Design_X converts with this shared scale; the other conversions are given their factor by the
// caller.
F1_Scale F1_Scale_Factors;

namespace {

// The conversions back to design units divide by the factor, so zero, negative, infinite and NaN
// values are refused.
bool Usable_Factor(float factor)
{
    return std::isfinite(factor) && factor > 0.0f;
}

// Builds the key of one property: "Caption_", 3 and "_Top" give "Caption_3_Top".
QString Key(const QString &prefix, int n, const char *property)
{
    return prefix + QString::number(n) + QLatin1String(property);
}

QString Bool_Text(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// An integer key that must fit a byte: outside 0..255 it is treated as missing.
std::optional<quint8> Byte_Of(const QString &key)
{
    const auto v = PRM_Get_Integer(key);
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    return static_cast<quint8>(*v);
}

// A missing key leaves the field as it was, which after F1_Box_Defaults is the default; a negative
// size becomes 0.
void Read_Size(qint32 &field, const QString &key)
{
    if (const auto v = PRM_Get_Integer(key)) field = *v < 0 ? 0 : *v;
}

// F1_Write_Box pairs this list with its values by position, and Box_Key_Above recognises a box's
// keys by it. A new property needs the same position in both lists and a higher bound in the
// writing loop.
constexpr const char *Box_Properties[] = {"_Caption", "_Image", "_Top", "_Left", "_Width", "_Height",
                                          "_Color_Font", "_Color_Ground", "_Dimension", "_Frame",
                                          "_Transparent", "_Assign_CFG", "_Logic_CFG", "_Data_GEN",
                                          "_BringToFront"};
// The same four keys that F1_Write_Place writes; F1_Delete_Place must cover them all, or remains
// of a removed widget stay in the file.
constexpr const char *Place_Properties[] = {"_Top", "_Left", "_Width", "_Height"};

// ASCII letters compared without their case (the keys' own letters; any other character as it is).
bool Same_Ignoring_Case(QStringView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upper(a[i].unicode()) != upper(char16_t(uchar(b[i].toLatin1()))))
            return false;
    return true;
}

// Whether key is, in any letter case, the key of a property of a box of the kind (prefix) numbered
// above count (up to F1_Box_Max), as Key writes it.
bool Box_Key_Above(const QString &key, QLatin1StringView prefix, int count)
{
    if (key.size() <= prefix.size() || !Same_Ignoring_Case(QStringView(key).left(prefix.size()), prefix))
        return false;
    // For "Caption_12_Top" and a count of 10, n becomes 12 and rest "_Top", so the key matches.
    // "Caption_Box_Number" has no digit after the prefix and is refused, which keeps the count key
    // out of the clean-up.
    qsizetype i = prefix.size();
    const qsizetype first = i;
    int n = 0;
    // Stopping after four digits keeps n at 9999 or less, so it cannot overflow; a fifth digit
    // falls into rest, where it matches no property.
    while (i < key.size() && i - first < 4 && key[i] >= u'0' && key[i] <= u'9')
        n = n * 10 + (key[i++].unicode() - u'0');
    // Key writes the number without leading zeros.
    if (i == first || key[first] == u'0' || n <= count || n > F1_Box_Max)
        return false;
    const QStringView rest = QStringView(key).mid(i);
    for (const char *p : Box_Properties)
        if (Same_Ignoring_Case(rest, QLatin1StringView(p)))
            return true;
    return false;
}

} // namespace

// ---- Scale --------------------------------------------------------------------------------------

void F1_Set_Scale(F1_Scale &scale, int panel_width, int panel_height)
{
    // A panel without a size yet gets factor 1, which keeps the factors above zero.
    scale.X = panel_width > 0 ? static_cast<float>(panel_width) / F1_Canvas_Width : 1.0f;
    scale.Y = panel_height > 0 ? static_cast<float>(panel_height) / F1_Canvas_Height : 1.0f;
}

qint32 F1_To_Pixels(qint32 design, float factor)
{
    // The product is formed in float before it is widened. F1_Design_Of_Pixels searches with this
    // same function, so its answers agree with what is displayed.
    return Real_To_Int(static_cast<double>(static_cast<float>(design) * factor));
}

qint32 F1_To_Design(qint32 pixels, float factor)
{
    if (!Usable_Factor(factor)) return pixels;
    // Adding 0.5 before the truncation rounds a positive quotient to the nearest unit: 151 pixels
    // at factor 1.5 give 100.67, then 101.17, hence 101, which maps back to 151.
    return Real_To_Int(static_cast<double>(static_cast<float>(pixels) / factor) + 0.5);
}

qint32 F1_Design_X(qint32 x)
{
    return F1_To_Design(x, F1_Scale_Factors.X);
}

// Finds a design value that is displayed at exactly these pixels, preferring the one already
// stored so that an unmoved box does not drift. At factor 0.5 a kept 101 is shown at pixel 50;
// converting 50 alone would give 100.
qint32 F1_Design_Of_Pixels(qint32 pixels, float factor, qint32 kept)
{
    if (!Usable_Factor(factor)) return pixels;
    if (F1_To_Pixels(kept, factor) == pixels) return kept;
    const qint32 guess = F1_To_Design(pixels, factor);
    // Truncation makes the pixels of d the floor of d x factor: the value wanted lies within a
    // unit or two of the rounded quotient.
    for (const qint32 step : {0, -1, 1, -2, 2}) {
        // Computed in 64 bits because guess plus or minus 2 could leave the 32-bit range; such
        // candidates are skipped.
        const qint64 d = qint64(guess) + step;
        if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max()) continue;
        if (F1_To_Pixels(qint32(d), factor) == pixels) return qint32(d);
    }
    // Above factor 1 some pixels belong to no design value. At factor 2, pixel 51 gives the guess
    // 26, none of 24 to 28 lands on 51, and 26 is returned.
    return guess;
}

// ---- Box properties -----------------------------------------------------------------------------

void F1_Design_Page_Class::F1_Box_Defaults()
{
    *this = F1_Design_Page_Class();
}

// These prefixes are part of the file format: loading and saving both build their keys from them,
// so a changed prefix would leave the boxes of existing files unread. Note that Picture boxes are
// stored under "Image_".
QString F1_Box_Prefix(F1_Box_Kind kind)
{
    switch (kind) {
    case F1_Box_Kind::Caption: return QStringLiteral("Caption_");
    case F1_Box_Kind::Data: return QStringLiteral("Data_");
    case F1_Box_Kind::Picture: return QStringLiteral("Image_");
    case F1_Box_Kind::Draw: return QStringLiteral("Draw_");
    }
    return {};
}

// ---- The model ----------------------------------------------------------------------------------

F1_Box_Table &F1_Design_Model::Table(F1_Box_Kind kind)
{
    switch (kind) {
    case F1_Box_Kind::Caption: return Caption_Boxes;
    case F1_Box_Kind::Data: return Data_Boxes;
    case F1_Box_Kind::Picture: return Picture_Boxes;
    // Leaves the switch for the common return, so a value outside the enumeration also yields a
    // valid reference.
    case F1_Box_Kind::Draw: break;
    }
    return Draw_Boxes;
}

const F1_Box_Table &F1_Design_Model::Table(F1_Box_Kind kind) const
{
    // Reuses the lookup above; it changes nothing, and the result is handed out as const again.
    return const_cast<F1_Design_Model *>(this)->Table(kind);
}

// Empties the tables and marks the standard widgets absent. Creator, Box and the stored widget
// places keep their values; F1_Design_Load resets Creator itself.
void F1_Design_Model::F1_Design_Clear()
{
    F1_Widget_Present.fill(false);
    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        F1_Box_Table &t = Table(kind);
        t.Records.fill(F1_Box_Record());
        t.Count = 0;
    }
}

// Copies record n into Box; a number outside 1..Count leaves Box untouched. Fields that a kind
// neither fills nor clears, such as a picture's colours, keep what Box held before.
void F1_Design_Model::F1_Get_Box(F1_Box_Kind kind, int n)
{
    const F1_Box_Table &t = Table(kind);
    if (n < 1 || n > t.Count) return;
    const F1_Box_Record &r = t.Records[n - 1];
    Box.Top = r.Top;
    Box.Left = r.Left;
    Box.Width = r.Width;
    Box.Height = r.Height;
    Box.Assign_CFG = r.Assign_CFG;
    Box.Logic_CFG = r.Logic_CFG != 0;
    Box.BringToFront = r.BringToFront != 0;
    switch (kind) {
    case F1_Box_Kind::Caption:
    case F1_Box_Kind::Data:
        Box.Caption = r.Caption_Hint;
        Box.Image = r.Image_Hint;
        Box.Color_Font = r.Color_Font;
        Box.Color_Ground = r.Color_Ground;
        Box.Dimension = r.Dimension;
        Box.Frame = r.Frame;
        Box.Transparent = r.Transparent != 0;
        // Only data boxes carry a data number among these two kinds; F1_New_Box applies the same
        // rule when storing.
        Box.Data_GEN = kind == F1_Box_Kind::Data ? r.Data_GEN : 0;
        break;
    case F1_Box_Kind::Picture:
        Box.Caption.clear();
        Box.Image = r.Image_Hint;
        Box.Data_GEN = 0;
        break;
    case F1_Box_Kind::Draw:
        Box.Caption.clear();
        Box.Image.clear();
        Box.Color_Font = r.Color_Font;
        Box.Color_Ground = r.Color_Ground;
        Box.Data_GEN = r.Data_GEN;
        break;
    }
}

// The reverse of F1_Get_Box: appends Box as a record whose number is the new Count. Returns false
// and stores nothing when the table already holds F1_Box_Max boxes.
bool F1_Design_Model::F1_New_Box(F1_Box_Kind kind)
{
    F1_Box_Table &t = Table(kind);
    if (t.Count >= F1_Box_Max) return false;
    // Starting from a fresh record leaves the fields that the kind does not use at their defaults,
    // whatever Box still holds from another box.
    F1_Box_Record r;
    r.Top = Box.Top;
    r.Left = Box.Left;
    r.Width = Box.Width;
    r.Height = Box.Height;
    r.Assign_CFG = Box.Assign_CFG;
    r.Logic_CFG = Box.Logic_CFG ? 1 : 0;
    r.BringToFront = Box.BringToFront ? 1 : 0;
    switch (kind) {
    case F1_Box_Kind::Caption:
    case F1_Box_Kind::Data:
        r.Caption_Hint = Box.Caption;
        r.Image_Hint = Box.Image;
        r.Color_Font = Box.Color_Font;
        r.Color_Ground = Box.Color_Ground;
        r.Dimension = Box.Dimension;
        r.Transparent = Box.Transparent ? 1 : 0;
        // The record keeps the margin in 16 bits; a wider value keeps the default.
        r.Frame = Box.Frame >= std::numeric_limits<qint16>::min() && Box.Frame <= std::numeric_limits<qint16>::max()
                      ? static_cast<qint16>(Box.Frame)
                      : qint16(2);
        r.Data_GEN = kind == F1_Box_Kind::Data ? Box.Data_GEN : 0;
        break;
    case F1_Box_Kind::Picture:
        r.Image_Hint = Box.Image;
        break;
    case F1_Box_Kind::Draw:
        r.Color_Font = Box.Color_Font;
        r.Color_Ground = Box.Color_Ground;
        // The shape is a byte; anything outside it is no shape.
        r.Data_GEN = Box.Data_GEN >= 0 && Box.Data_GEN <= 255 ? Box.Data_GEN : 0;
        break;
    }
    // The old Count is the free index, so box n lies at index n - 1, where F1_Get_Box looks for
    // it.
    t.Records[t.Count] = r;
    ++t.Count;
    return true;
}

// ---- Paths --------------------------------------------------------------------------------------

QString F1_Design_Path(const QString &program_dir, const QString &model_short_code, const QString &map_suffix)
{
    // The code "AB" with suffix "2" gives "F1_Design_AB_2.ini" in the Design folder; without a
    // suffix the underscore is dropped too.
    QString name = QStringLiteral("F1_Design_") + model_short_code;
    if (!map_suffix.isEmpty()) name += QLatin1Char('_') + map_suffix;
    return program_dir + QStringLiteral("/Design/") + name + QStringLiteral(".ini");
}

// Accepts a bare file name only: separators, a colon, control characters and the two dot names
// give nullopt, so the result names an entry directly in folder. Whether the file exists is not
// checked.
std::optional<QString> F1_Picture_File(const QString &folder, const QString &image_name)
{
    if (image_name.isEmpty() || image_name == QLatin1String(".") || image_name == QLatin1String(".."))
        return std::nullopt;
    for (const QChar c : image_name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32 ||
            c.unicode() == 127)
            return std::nullopt;
    }
    QString base = folder;
    // An empty folder stays empty, since adding a slash would turn the name into a path from the
    // root.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + image_name;
}

// ---- Keys ---------------------------------------------------------------------------------------

bool F1_Read_Place(F1_Design_Page_Class &box, const QString &prefix, int n)
{
    box.F1_Box_Defaults();
    const auto top = PRM_Get_Integer(Key(prefix, n, "_Top"));
    // "_Top" decides whether the widget is present at all. Without it the box is left with
    // defaults and the remaining keys are not looked at.
    if (!top) return false;
    box.Top = *top;
    if (const auto v = PRM_Get_Integer(Key(prefix, n, "_Left"))) box.Left = *v;
    Read_Size(box.Width, Key(prefix, n, "_Width"));
    Read_Size(box.Height, Key(prefix, n, "_Height"));
    return true;
}

void F1_Read_Box(F1_Design_Page_Class &box, const QString &prefix, int n)
{
    box.F1_Box_Defaults();
    if (const auto v = PRM_Get_Text(Key(prefix, n, "_Caption"))) box.Caption = *v;
    if (const auto v = PRM_Get_Text(Key(prefix, n, "_Image"))) box.Image = *v;
    if (const auto v = PRM_Get_Integer(Key(prefix, n, "_Top"))) box.Top = *v;
    if (const auto v = PRM_Get_Integer(Key(prefix, n, "_Left"))) box.Left = *v;
    Read_Size(box.Width, Key(prefix, n, "_Width"));
    Read_Size(box.Height, Key(prefix, n, "_Height"));
    if (const auto v = PRM_Get_Text(Key(prefix, n, "_Color_Font"))) Text_To_Color(v->trimmed(), box.Color_Font);
    if (const auto v = PRM_Get_Text(Key(prefix, n, "_Color_Ground"))) Text_To_Color(v->trimmed(), box.Color_Ground);
    if (const auto v = Byte_Of(Key(prefix, n, "_Dimension"))) box.Dimension = *v;
    if (const auto v = PRM_Get_Integer(Key(prefix, n, "_Frame"))) box.Frame = *v;
    if (const auto v = PRM_Get_Boolean(Key(prefix, n, "_Transparent"))) box.Transparent = *v;
    if (const auto v = Byte_Of(Key(prefix, n, "_Assign_CFG"))) box.Assign_CFG = *v;
    if (const auto v = PRM_Get_Boolean(Key(prefix, n, "_Logic_CFG"))) box.Logic_CFG = *v;
    if (const auto v = PRM_Get_Integer(Key(prefix, n, "_Data_GEN"))) box.Data_GEN = *v;
    if (const auto v = PRM_Get_Boolean(Key(prefix, n, "_BringToFront"))) box.BringToFront = *v;
}

bool F1_Write_Place(const F1_Design_Page_Class &box, const QString &prefix, int n)
{
    bool ok = PRM_Set_Text(Key(prefix, n, "_Top"), QString::number(box.Top));
    // The call stands before "&& ok" so that it still runs after an earlier failure; the other way
    // round, the first failed key would stop the rest from being written.
    ok = PRM_Set_Text(Key(prefix, n, "_Left"), QString::number(box.Left)) && ok;
    ok = PRM_Set_Text(Key(prefix, n, "_Width"), QString::number(box.Width)) && ok;
    return PRM_Set_Text(Key(prefix, n, "_Height"), QString::number(box.Height)) && ok;
}

bool F1_Write_Box(const F1_Design_Page_Class &box, const QString &prefix, int n)
{
    const QString values[] = {box.Caption,
                              box.Image,
                              QString::number(box.Top),
                              QString::number(box.Left),
                              QString::number(box.Width),
                              QString::number(box.Height),
                              Color_To_Text(box.Color_Font),
                              Color_To_Text(box.Color_Ground),
                              QString::number(box.Dimension),
                              QString::number(box.Frame),
                              Bool_Text(box.Transparent),
                              QString::number(box.Assign_CFG),
                              Bool_Text(box.Logic_CFG),
                              QString::number(box.Data_GEN),
                              Bool_Text(box.BringToFront)};
    bool ok = true;
    // The bound is the length of both Box_Properties and values.
    for (int p = 0; p < 15; ++p) ok = PRM_Set_Text(Key(prefix, n, Box_Properties[p]), values[p]) && ok;
    return ok;
}

void F1_Delete_Place(const QString &prefix, int n)
{
    // Each deletion repeats until PRM_Delete reports false, so a key that occurs more than once
    // goes completely.
    for (const char *p : Place_Properties)
        while (PRM_Delete(Key(prefix, n, p))) {}
}

// ---- Load and save ------------------------------------------------------------------------------

bool F1_Design_Load(const QString &path, F1_Design_Model &design)
{
    // Creator is reset before the file is tried and the rest only after it has loaded, so a failed
    // load returns default creator settings with the previous boxes intact.
    design.Creator = F1_Design_Creator_Class();
    if (!PRM_Load(path)) return false;
    design.F1_Design_Clear();

    if (const auto v = PRM_Get_Text(QStringLiteral("Design_Panel_Color")))
        Text_To_Color(v->trimmed(), design.Creator.Panel_Color);
    // A grid step that does not fit 16 bits is ignored, which keeps the default instead of a
    // cut-off number.
    if (const auto v = PRM_Get_Integer(QStringLiteral("Design_Creator_Grid"));
        v && *v >= std::numeric_limits<qint16>::min() && *v <= std::numeric_limits<qint16>::max())
        design.Creator.Grid_Step = static_cast<qint16>(*v);
    if (const auto v = PRM_Get_Boolean(QStringLiteral("Design_Creator_Grid_On"))) design.Creator.Grid_On = *v;

    for (int n = 1; n <= F1_Widget_Count; ++n) {
        // F1_Read_Place fills Box first and the next line copies it; for an absent widget that
        // copy holds the defaults.
        design.F1_Widget_Present[n - 1] = F1_Read_Place(design.Box, QStringLiteral("Standart_"), n);
        design.Widget_Place[n - 1] = design.Box;
    }

    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        const QString prefix = F1_Box_Prefix(kind);
        // A missing count means no boxes. The clamp limits the loop to what the emptied table can
        // take, so F1_New_Box does not run out of room here.
        qint32 count = PRM_Get_Integer(prefix + QStringLiteral("Box_Number")).value_or(0);
        count = std::clamp<qint32>(count, 0, F1_Box_Max);
        for (int i = 1; i <= count; ++i) {
            F1_Read_Box(design.Box, prefix, i);
            if (kind == F1_Box_Kind::Draw) design.Box.Image.clear();
            design.F1_New_Box(kind);
        }
    }
    // Everything needed is in the model by now, so the held file can be released.
    PRM_Free();
    return true;
}

// Takes the design as non-const because Box serves as the buffer here; afterwards it holds values
// of the last item written. The error pointer may be null.
bool F1_Design_Save(const QString &path, F1_Design_Model &design, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Design: the folder %1 could not be created").arg(folder);
        return false;
    }
    // Existing keys are updated in place, so those of absent widgets and surplus boxes have to be
    // deleted explicitly below.
    PRM_Load_Or_New(path);

    PRM_Set_Text(QStringLiteral("Design_Panel_Color"), Color_To_Text(design.Creator.Panel_Color));
    PRM_Set_Text(QStringLiteral("Design_Creator_Grid"), QString::number(design.Creator.Grid_Step));
    PRM_Set_Text(QStringLiteral("Design_Creator_Grid_On"), Bool_Text(design.Creator.Grid_On));

    const QString standard = QStringLiteral("Standart_");
    for (int n = 1; n <= F1_Widget_Count; ++n) {
        if (design.F1_Widget_Present[n - 1]) {
            const F1_Design_Page_Class &place = design.Widget_Place[n - 1];
            // Only the place is copied, as F1_Write_Place uses no other field.
            design.Box.Top = place.Top;
            design.Box.Left = place.Left;
            design.Box.Width = place.Width;
            design.Box.Height = place.Height;
            F1_Write_Place(design.Box, standard, n);
        } else {
            F1_Delete_Place(standard, n);
        }
    }

    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        const QString prefix = F1_Box_Prefix(kind);
        const int count = std::clamp<int>(design.Table(kind).Count, 0, F1_Box_Max);
        if (count > 0) {
            PRM_Set_Text(prefix + QStringLiteral("Box_Number"), QString::number(count));
            for (int i = 1; i <= count; ++i) {
                design.F1_Get_Box(kind, i);
                F1_Write_Box(design.Box, prefix, i);
            }
        } else {
            // F1_Design_Load takes a missing count as 0, so an empty kind needs no key.
            while (PRM_Delete(prefix + QStringLiteral("Box_Number"))) {}
        }
        // The keys of the boxes above the count go in one pass over the file (a thousand keys
        // looked up one by one against a thousand lines cost a noticeable pause).
        const QByteArray prefix_text = prefix.toLatin1();
        // Runs backwards because removing entry k shifts the later ones down; the entries still to
        // be checked keep their index.
        for (qsizetype k = PRM_Keys.size() - 1; k >= 0; --k)
            if (Box_Key_Above(PRM_Keys.at(k), QLatin1StringView(prefix_text), count)) {
                PRM_Keys.removeAt(k);
                // Keys and values belong together by index, so both lists lose the same entry.
                if (k < PRM_Values.size()) PRM_Values.removeAt(k);
            }
    }

    if (!PRM_Save(path)) {
        if (error) *error = PRM_Error;
        return false;
    }
    return true;
}
