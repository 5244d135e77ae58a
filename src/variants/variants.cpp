/*
 * Puts the routines of one chosen build into the program's variant slots and supplies those
 * routines. Control starts in Variants_Select, which sets the build's identity and then has
 * Variants_Register fill or empty each slot; from there the rest of the program reaches the code
 * through the slots' interfaces. The routines work on shared program state such as Settings,
 * Config_Object, MAP_Types and OSC_Page rather than on data of their own. The exception is the
 * oscilloscope variant, which remembers the lambda type its axis was last labelled for, so that a
 * later check can tell whether the page must be scaled again.
 */
#include "variants/variants.h"

#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "link/codec.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "link/config_class.h"

#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace {

// The slots receive the addresses of these objects, so they live at namespace scope and last as
// long as the program. Switching builds registers or drops them but does not create them anew.
Level4_Whole_Word Level4_Whole_Word_Form;
F1_Pult_Leds_Two_Pass F1_Pult_Leds_Two_Pass_Form;
MAP_Sensor_List MAP_Sensor_List_Form;
FAC_Axis_Quantise_Four_Kinds FAC_Axis_Quantise_Four_Kinds_Form;
TMP_Vap_Controls TMP_Vap_Controls_Form;
Settings_File_Named_Each_Call Settings_File_Named_Each_Call_Form;
OBD_Scan_File_In_Data_Folder OBD_Scan_File_In_Data_Folder_Form;
CFG_Save_In_Path CFG_Save_In_Path_Form;
CFG_Path_Folder_Reading CFG_Path_Folder_Reading_Form;
OSC_Page_Fixed_Quantities OSC_Page_Fixed_Quantities_Form;

// Registers in both cases: a null pointer replaces what an earlier build left in the slot.
// Skipping the call when `when` is false would keep that routine in place after a switch of
// builds.
template <class Interface>
void Use(Variant_Slot<Interface> &slot, Interface &variant, bool when)
{
    slot.Register(when ? &variant : nullptr);
}

// A picture that does not exist is passed over, so callers need no check of their own.
void Set_Shown(QLabel *w, bool shown)
{
    if (w)
        w->setVisible(shown);
}

} // namespace

void Variants_Register(Program_Build build)
{
    using B = Program_Build;
    // Each flag covers one build family, and both 5.14 builds share b514. For B5_17 only the LED
    // and temperature-control slots are filled; for a build outside the three families every flag
    // is false and all ten slots get null.
    const bool b512 = build == B::B5_12;
    const bool b514 = build == B::B5_14 || build == B::B5_14_0529;
    const bool b517 = build == B::B5_17;
    // The casts are needed for template deduction: Interface is deduced from the slot and from the
    // object, and without the cast the object would yield its own class and the two would
    // conflict.
    Use(Level4_Decoder, static_cast<Level4_Decoding &>(Level4_Whole_Word_Form), b514);
    Use(F1_Pult_Leds_Drawer, static_cast<F1_Pult_Leds_Drawing &>(F1_Pult_Leds_Two_Pass_Form), b512 || b514 || b517);
    Use(MAP_Type_List, static_cast<MAP_Type_Listing &>(MAP_Sensor_List_Form), b512);
    Use(FAC_Axis_Quantiser, static_cast<FAC_Axis_Quantising &>(FAC_Axis_Quantise_Four_Kinds_Form), b512);
    Use(TMP_Controls_Enabler, static_cast<TMP_Controls_Enabling &>(TMP_Vap_Controls_Form), b512 || b514 || b517);
    Use(Settings_File_Accessor, static_cast<Settings_File_Access &>(Settings_File_Named_Each_Call_Form), b512 || b514);
    Use(OBD_Scan_File_Namer, static_cast<OBD_Scan_File_Naming &>(OBD_Scan_File_In_Data_Folder_Form), b512 || b514);
    Use(CFG_Saver, static_cast<CFG_Saving &>(CFG_Save_In_Path_Form), b512 || b514);
    Use(Car_File_Folder_Namer, static_cast<Car_File_Folder_Naming &>(CFG_Path_Folder_Reading_Form), b512 || b514);
    Use(OSC_Page_Former, static_cast<OSC_Page_Forms &>(OSC_Page_Fixed_Quantities_Form), b512 || b514);
}

void Variants_Select(Program_Build build)
{
    Program_Build_Select(build);
    Variants_Register(build);
}

// ---- Parameter 87 ----------------------------------------------------------------------------------

void Level4_Whole_Word::Level4_Decode(quint16 word, Config_Class &c)
{
    c.Level4 = word;
}

// ---- LEDs ------------------------------------------------------------------------------------------

void F1_Pult_Leds_Off_Draw(const std::array<bool, 7> &state, const F1_Led_Pictures &off, const F1_Led_Pictures &on)
{
    // The "off" pictures must be set first, because the second pass reads the LED states back from
    // them and never sees `state`. With state[3] true, off[3] is hidden here and on[3] is
    // therefore shown there.
    for (int led = 0; led < 7; ++led)
        Set_Shown(off[size_t(led)], !state[size_t(led)]);
    F1_Pult_Leds_On_Draw(off, on);
}

void F1_Pult_Leds_On_Draw(const F1_Led_Pictures &off, const F1_Led_Pictures &on)
{
    // isHidden() reports the picture's own hidden state, so the result is right even while the
    // page around it is not on screen; !isVisible() would then light every LED. Where an "off"
    // picture is missing, its "on" picture stays as it was.
    for (int led = 0; led < 7; ++led)
        if (off[size_t(led)])
            Set_Shown(on[size_t(led)], off[size_t(led)]->isHidden());
}

void F1_Pult_Leds_Two_Pass::Leds_Draw(const std::array<bool, 7> &state, const F1_Led_Pictures &off, const F1_Led_Pictures &on)
{
    F1_Pult_Leds_Off_Draw(state, off, on);
}

// ---- MAP sensor list --------------------------------------------------------------------------------

std::vector<MAP_Sensor_Box_Class> MAP_Sensor_List_Build()
{
    return {{QStringLiteral("MAP 4 Bar"), 1315}, {QStringLiteral("MAP 4 Bar + Tgas"), 1316}, {QStringLiteral("ANOTHER"), 2000}};
}

void MAP_Sensor_List::MAP_Types_Build_For_Model(bool)
{
    // The records are appended below, so without clearing, a second build of the list would double
    // its entries.
    MAP_Types.clear();
    for (const MAP_Sensor_Box_Class &box : MAP_Sensor_List_Build()) {
        MAP_Type_Record r;
        r.Name = box.Name;
        r.Raw_1_Bar = box.One_Bar;
        MAP_Types.append(r);
    }
}

int MAP_Sensor_List::MAP_Type_Select(const QString &name)
{
    // The number counts from 1, hence the n - 1. Number 2 of the list built above reads
    // MAP_Types[1] and sets Pressure_1_Bar to 1316. At 0 or below the configuration is left alone,
    // and the number is returned either way.
    const int n = MAP_Type_Number(name);
    if (n > 0)
        Config_Object.Pressure_1_Bar = MAP_Types[n - 1].Raw_1_Bar;
    return n;
}

// ---- Curve axes ------------------------------------------------------------------------------------

std::uint8_t FAC_Axis_Quantise_Four_Kinds::FAC_Quantise_Point(int c, int p)
{
    // Curves count from 1 and points from 0. Anything outside 1..5 and 0..7 gives 0 before the
    // axis is read.
    if (c < 1 || c > 5 || p < 0 || p > 7)
        return 0;
    const std::int32_t v = FAC_Axis(c, p);
    // This must come before the conversions: a point that still has its byte returns it unchanged,
    // where the search below could arrive at a neighbouring one.
    if (const std::optional<std::uint8_t> read = FAC_Axis_Byte_Read(c, p))
        return *read;
    // A temperature goes back through the table its bytes are read with: the sensor's table of the
    // type the controller reports (type 0 where it reports none). The fifth curve (a controller
    // newer than the build) is placed on its axis the same way; the stored value stays.
    if (c == 2 || c == 5)
        return FAC_Axis_Byte(c, v);
    std::int32_t n = 0;
    switch (c) {
    case 1:
    case 4:
        // The division drops the remainder, so the start can lie below the stored value; the loop
        // then climbs to the first byte whose value is not below v, or to 255.
        n = DATA_MAP_To_Raw(1, v) / 4;
        for (int steps = 0; steps < 255 && n < 255 && DATA_MAP_From_Raw(4 * n) < v; ++steps)
            ++n;
        break;
    case 3:
        // One byte step is worth 8. For v = 1003 the start is 501 / 4 = 125, which reads back as
        // 1000; that is below 1003, so n becomes 126 (1008). A v of 2048 starts at 256, skips the
        // loop and is limited at the end.
        n = (v / 2) / 4;
        for (int steps = 0; steps < 255 && n < 255 && ((4 * n) & 1023) * 2 < v; ++steps)
            ++n;
        break;
    default:
        break;
    }
    // The start value can lie outside a byte. Without the clamp the cast would wrap, turning 256
    // into 0.
    return std::uint8_t(std::clamp(n, 0, 255));
}

// ---- One temperature table ----------------------------------------------------------------------------

void TMP_Vap_Controls_Enable(bool enabled)
{
    // The pages and the main form are tested separately, so either part is updated even when the
    // other does not exist yet.
    if (CFG_Page_Controls *pg = CFG_Pages_Built())
        for (QWidget *w : pg->Vaporiser_Switch_Controls(false))
            if (w)
                w->setEnabled(enabled);
    if (Form_Orvix && Form_Orvix->Panel_GEN_Temp)
        Form_Orvix->Panel_GEN_Temp->setVisible(enabled && !FW_Ident.FW_Variant_Flag);
}

void TMP_Vap_Controls::TMP_Table_Checked(int sensor, bool found)
{
    // The vaporiser's controls follow the vaporiser sensor's table; the other sensors' checks
    // leave them as they are.
    if (sensor == TMP_Vaporiser_Sensor)
        TMP_Vap_Controls_Enable(found);
}

// ---- Settings file ----------------------------------------------------------------------------------

QString Settings_File_Path_Now()
{
    // Opening and closing each form this path for themselves, so Data_Dir and Program_Name must
    // stay the same in between for both to name one file.
    return Data_Dir + QLatin1Char('/') + Program_Name + QLatin1String(".ini");
}

bool Settings_File_Named_Each_Call::Settings_File_Open()
{
    return Settings_File_Open_At(Settings_File_Path_Now());
}

bool Settings_File_Named_Each_Call::Settings_File_Close()
{
    return Settings_File_Close_At(Settings_File_Path_Now());
}

// ---- OBD scanner's working file ------------------------------------------------------------------------

QString OBD_Scan_File_In_Data_Folder::OBD_Scan_File()
{
    // mkpath also makes missing parent folders and accepts a folder that is already there, so it
    // can run at every call.
    const QString folder = Data_Dir + QLatin1String("/Oscilloscope/");
    QDir().mkpath(folder);
    return folder + QLatin1String("Scan.tmp");
}

// ---- Car file into the settings folder -----------------------------------------------------------------

bool CFG_Path_Folder_Usable(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

namespace {

QString Settings_Folder()
{
    // Both kinds of separator are stripped, but the last character is kept so that the root folder
    // survives: "/cars//" becomes "/cars", while "/" stays "/".
    QString folder = Settings.CFG_File_Path;
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

QString Data_Config_Folder() { return Data_Dir + QLatin1String("/Config"); }

} // namespace

QString CFG_Path_Folder()
{
    // Uses the same two helpers and the same test as the save, so reading and saving settle on the
    // same folder. The fallback is returned untested and may not exist yet.
    const QString folder = Settings_Folder();
    return CFG_Path_Folder_Usable(folder) ? folder : Data_Config_Folder();
}

void CFG_Save_In_Path_Folder(const CFG_Save_Step &step)
{
    Car_Files.Second_Folder.clear(); // these builds keep one folder, the one of the settings
    QString folder = Settings_Folder();
    if (!CFG_Path_Folder_Usable(folder)) {
        folder = Data_Config_Folder();
        // The test is repeated after mkpath because a folder that already exists may still not be
        // writable. On failure the message is shown and the routine ends before the setting is
        // changed or the save step runs.
        if (!QDir().mkpath(folder) || !CFG_Path_Folder_Usable(folder)) {
            MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Folder \"%1\" cannot be created").arg(QDir::toNativeSeparators(folder)), clRed);
            return;
        }
        // Stored only once the folder has proved usable. With no settings file, or while PRM_Held
        // is set, the new folder is kept in memory only.
        Settings.CFG_File_Path = folder;
        // Remembered at once, as the save dialog's file name is.
        if (!Settings_File.isEmpty() && !PRM_Held)
            PRM_Write_Key(Settings_File, QStringLiteral("CFG_File_Path"), folder);
    }
    step.In(folder, Car_Files_Now());
}

void CFG_Save_In_Path::CFG_Save(const CFG_Save_Step &step)
{
    CFG_Save_In_Path_Folder(step);
}

// ---- Oscilloscope with fixed quantities ------------------------------------------------------------------

namespace {

// Every box handler of these builds does the same.
void OSC_View_Box_Store_Redraw()
{
    OSC_View_Store_Redraw();
}

} // namespace

void CheckBox_OSC_View_GasClick() { OSC_View_Box_Store_Redraw(); }
void CheckBox_OSC_View_PetrolClick() { OSC_View_Box_Store_Redraw(); }
void CheckBox_OSC_View_TempGasClick() { OSC_View_Box_Store_Redraw(); }
void CheckBox_OSC_View_TempVapClick() { OSC_View_Box_Store_Redraw(); }
void CheckBox_OSC_View_PressDiffClick() { OSC_View_Box_Store_Redraw(); }
void CheckBox_OSC_View_PressCollClick() { OSC_View_Box_Store_Redraw(); }
void CheckBox_OSC_View_LambdaClick() { OSC_View_Box_Store_Redraw(); }

int OSC_Page_Fixed_Quantities::Slot_Code(int slot)
{
    return slot; // slot n shows quantity n, whatever the settings hold for the later builds
}

void OSC_Page_Fixed_Quantities::View_Box_Click(int slot)
{
    // Slots 1..8: RPM, gas, petrol, vaporiser temperature, gas temperature, differential pressure,
    // lambda, manifold pressure.
    switch (slot) {
    case 2: CheckBox_OSC_View_GasClick(); break;
    case 3: CheckBox_OSC_View_PetrolClick(); break;
    case 4: CheckBox_OSC_View_TempVapClick(); break;
    case 5: CheckBox_OSC_View_TempGasClick(); break;
    case 6: CheckBox_OSC_View_PressDiffClick(); break;
    case 7: CheckBox_OSC_View_LambdaClick(); break;
    case 8: CheckBox_OSC_View_PressCollClick(); break;
    // Slot 1 has no handler of its own and is served here, as is any number outside 2..8.
    default: OSC_View_Box_Store_Redraw(); break;
    }
}

void OSC_Page_Fixed_Quantities::View_Label_Click(int slot)
{
    // No pick list: every label switches its box.
    if (slot < 1 || slot > 8)
        return;
    // click() acts as a press by the user and emits clicked(), which setChecked() would not. A
    // missing or disabled box makes the label do nothing.
    if (QCheckBox *box = OSC_Page.View_Boxes[size_t(slot)]; box && box->isEnabled())
        box->click();
}

void OSC_Page_Fixed_Quantities::Channel_Map_Load(const QString &)
{
    // No companion file: the quantities are fixed.
}

void OSC_Page_Fixed_Quantities::Channel_Map_Save()
{
}

void OSC_Page_Fixed_Quantities::Scale_Labels_Done()
{
    // The type is noted even when labelling failed, but Lambda_Type_Follow trusts it only while
    // Labelled is true.
    Labelled = OSC_Lambda_Axis_Labels();
    Labelled_Type = Config_Object.Liambda_Type;
}

void OSC_Page_Fixed_Quantities::Lambda_Type_Follow()
{
    // Does nothing before the page is built or while the axis already matches the type. If the
    // last labelling failed, the page is rescaled even for an unchanged type.
    if (!OSC_Page_Built() || (Labelled && Labelled_Type == Config_Object.Liambda_Type))
        return;
    OSC_Rescale();
}

QString OSC_Page_Fixed_Quantities::Record_Folder()
{
    // The configured folder is returned with a closing slash, "/rec" as "/rec/". It only has to
    // exist; whether it can be written is not tested here. A blank or missing one gives way to
    // Oscilloscope_Dir.
    QString folder = Settings.OSC_File_Path;
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return Oscilloscope_Dir;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

OSC_Lambda_Axis OSC_Lambda_Axis_Of(const QString &sensor_type, std::int32_t full_scale, int rows, int row_height,
                                   const QString &volt)
{
    // The type must match a table entry exactly, including comma and spaces. The label texts end
    // in a space because the volt unit is appended directly to them.
    struct Texts { const char *type, *bottom, *top; };
    static constexpr Texts table[] = {
        {"0 - 1 V", "0 ", "1 "},     {"0 - 5 V +", "0 ", "5 "}, {"0,8 - 1,6 V", "0.8 ", "1.6 "},
        {"QV-R7", "0 ", "5 "},       {"QV-N5", "0 ", "5 "},
    };
    OSC_Lambda_Axis axis;
    const Texts *texts = nullptr;
    for (const Texts &t : table)
        if (sensor_type == QLatin1String(t.type))
            texts = &t;
    // No rows: nothing to space the labels by.
    if (!texts || rows <= 0)
        return axis;
    // Texts has eleven entries, rows 0 to 10, so a larger count would write past its end. The cap
    // comes before x is computed, so the row step fits the limited count.
    rows = std::min(rows, 10);
    // With full_scale 450 and 10 rows, x is 1000 / 100 = 10. Row 5 gives 50, below 55, and row 6
    // gives 60, so the top text goes to row 5; at a row height of 40 the trace scale is 5 * 40 /
    // 500 = 0.4.
    const double x = double(full_scale + 550) / (10.0 * rows);
    axis.Texts[0] = QLatin1String(texts->bottom) + volt;
    for (int i = 0; i <= rows; ++i)
        if (i * x < 55 && (i + 1) * x >= 55) {
            axis.Texts[size_t(i)] = QLatin1String(texts->top) + volt;
            axis.Top_Row = i;
            axis.Trace_Scale = double(i * row_height) / 500.0;
        }
    return axis;
}

bool OSC_Lambda_Axis_Labels()
{
    // Only the first label of the column is tested, while the loop below uses all eleven, so the
    // column has to be created as a whole.
    if (!OSC_Page_Built() || !OSC_Page.Scale_Labels[4][0])
        return false;
    const OSC_Geometry &g = OSC_Page.Geometry;
    // A row height of 0 gives no rows instead of a division by zero, and the axis then comes back
    // empty.
    const int rows = g.Row > 0 ? g.Ht / g.Row : 0;
    const OSC_Lambda_Axis axis = OSC_Lambda_Axis_Of(Config_Object.Liambda_Type, OSC_Max_Volt_Valid(Settings.OSC_Max_Volt),
                                                    rows, g.Row, LNG_Text(QStringLiteral("Dim_Volt_Short")));
    if (axis.Top_Row < 0 && axis.Texts[0].isEmpty())
        return true; // no lambda type of the table, or no rows: the axis keeps its common labels
    // The colour is looked up with a mode set here, colours on and skin off, and not with the mode
    // the window is using.
    Color_Mode mode;
    mode.Colors_ON = true;
    mode.Skin_On = false;
    const QColor colour = Color_To_QColor(Color_Get(Color_Item_Id(3), mode));
    // Rows without a text are written too, which clears what an earlier lambda type left there.
    // Changing a copy of each label's palette keeps its other colours.
    for (int k = 0; k <= 10; ++k) {
        QLabel *label = OSC_Page.Scale_Labels[4][size_t(k)];
        label->setText(axis.Texts[size_t(k)]);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    // A scale of 0 means that no new one was found, so both screens' traces keep theirs.
    if (axis.Trace_Scale > 0)
        for (int screen = 1; screen <= 2; ++screen)
            OSC_Page.Traces.Set[size_t(screen)][7].Scale = axis.Trace_Scale;
    return true;
}
