#include "variants/variants.h"

#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "link/codec.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "link/config_class.h"

#include <QLabel>

#include <algorithm>

namespace {

Level4_Whole_Word Level4_Whole_Word_Form;
F1_Pult_Leds_Two_Pass F1_Pult_Leds_Two_Pass_Form;
MAP_Sensor_List MAP_Sensor_List_Form;
FAC_Axis_Quantise_Four_Kinds FAC_Axis_Quantise_Four_Kinds_Form;
TMP_Vap_Controls TMP_Vap_Controls_Form;

template <class Interface>
void Use(Variant_Slot<Interface> &slot, Interface &variant, bool when)
{
    slot.Register(when ? &variant : nullptr);
}

void Set_Shown(QLabel *w, bool shown)
{
    if (w)
        w->setVisible(shown);
}

} // namespace

void Variants_Register(Program_Build build)
{
    using B = Program_Build;
    const bool b512 = build == B::B5_12;
    const bool b514 = build == B::B5_14 || build == B::B5_14_0529;
    const bool b517 = build == B::B5_17;
    Use(Level4_Decoder, static_cast<Level4_Decoding &>(Level4_Whole_Word_Form), b514);
    Use(F1_Pult_Leds_Drawer, static_cast<F1_Pult_Leds_Drawing &>(F1_Pult_Leds_Two_Pass_Form), b512 || b514 || b517);
    Use(MAP_Type_List, static_cast<MAP_Type_Listing &>(MAP_Sensor_List_Form), b512);
    Use(FAC_Axis_Quantiser, static_cast<FAC_Axis_Quantising &>(FAC_Axis_Quantise_Four_Kinds_Form), b512);
    Use(TMP_Controls_Enabler, static_cast<TMP_Controls_Enabling &>(TMP_Vap_Controls_Form), b512 || b514 || b517);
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
    for (int led = 0; led < 7; ++led)
        Set_Shown(off[size_t(led)], !state[size_t(led)]);
    F1_Pult_Leds_On_Draw(off, on);
}

void F1_Pult_Leds_On_Draw(const F1_Led_Pictures &off, const F1_Led_Pictures &on)
{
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
    const int n = MAP_Type_Number(name);
    if (n > 0)
        Config_Object.Pressure_1_Bar = MAP_Types[n - 1].Raw_1_Bar;
    return n;
}

// ---- Curve axes ------------------------------------------------------------------------------------

std::uint8_t FAC_Axis_Quantise_Four_Kinds::FAC_Quantise_Point(int c, int p)
{
    if (c < 1 || c > 4 || p < 0 || p > 7)
        return 0;
    const std::int32_t v = FAC_Axis(c, p);
    std::int32_t n = 0;
    switch (c) {
    case 1:
    case 4:
        n = DATA_MAP_To_Raw(1, v) / 4;
        for (int steps = 0; steps < 255 && n < 255 && DATA_MAP_From_Raw(4 * n) < v; ++steps)
            ++n;
        break;
    case 3:
        n = (v / 2) / 4;
        for (int steps = 0; steps < 255 && n < 255 && ((4 * n) & 1023) * 2 < v; ++steps)
            ++n;
        break;
    default:
        n = std::clamp(DATA_Temp_Type_To_Raw(0, v / 10) / 4, 0, 255);
        while (n > 0 && DATA_Temp_Type_From_Table(0, 4 * n) < v)
            --n;
        break;
    }
    return std::uint8_t(std::clamp(n, 0, 255));
}

// ---- One temperature table ----------------------------------------------------------------------------

void TMP_Vap_Controls_Enable(bool enabled)
{
    if (CFG_Page_Controls *pg = CFG_Pages())
        for (QWidget *w : std::initializer_list<QWidget *>{pg->Label_CFG_TVapPG, pg->EditFloat_CFG_TVapPG})
            if (w)
                w->setEnabled(enabled);
    if (Form_Orvix && Form_Orvix->Panel_GEN_Temp)
        Form_Orvix->Panel_GEN_Temp->setVisible(enabled && !FW_Ident.FW_Variant_Flag);
}

void TMP_Vap_Controls::TMP_Table_Checked(int, bool found)
{
    TMP_Vap_Controls_Enable(found);
}
