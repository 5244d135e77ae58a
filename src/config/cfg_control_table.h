#pragma once
// One row per control of the configuration pages: which control it is, which field of
// Config_Class it shows, how a change is stored and sent, how it is highlighted against its
// factory default, its range, its hint, which firmware has it and what greys it. The fill
// (CFG_To_Controls), the change handlers, the highlight, the caption labels and the feature
// switches walk this table, and the page builder makes each row's control of its kind, range and
// width. A row's hooks (its order with another edit, a shared store, a fill or paint of its own)
// say what else a change does; a control whose behaviour is its own beyond them keeps a handler of
// its own, named after the control, and its row says so (Special_Handler).
//
// A new ordinary parameter is its field, its control and caption in the page class, one row here and
// one line placing it (ARCHITECTURE.md). Rows' fields are spelt as in CFG_Field_Table (link/config_class.h).

#include "core/color_items.h"
#include "core/settings.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <variant>
#include <vector>

class CFG_Page_Controls;
struct Config_Class;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;
class TSpinEditFloat;

// How a stored change reaches the controller.
enum class CFG_Send : std::uint8_t {
    None,     // stored only
    Plain,    // CFG_Param_Changed(Param_ID)
    Group,    // CFG_Param_Changed_Group(Param_ID): an entry of a group parameter
    Request,  // Action_Queue_Add(Param_ID): a request code of its own
};

// When the control is painted against its factory default (CFG_Defaults_Highlight).
enum class CFG_Highlight_Rule : std::uint8_t {
    None,            // never painted
    Always,          // default colour when the field holds Default, else the highlight
    While_Caption,   // as Always while the caption label is enabled, else the plain colour
    While_Feature,   // as Always while the row's feature is present, else the plain colour
    Own,             // painted by the row's own routine (Paint), named after the control
    While_Ticked,    // as Always while the row's Governor box is enabled and ticked, else the plain colour
    While_Enabled,   // as Always while the control is enabled, else the plain colour
};

// What greys the control besides its feature.
enum class CFG_Enabling : std::uint8_t {
    None,
    Sequential_Only,  // only sequential injection: unticked and greyed with group or mono injection
    With_Sensors,     // usable while the sensors are in use, never with the variant (CFG_Enable_Preheating)
    Sensors,          // usable while the sensors are in use, the variant too (CFG_Enable_Preheating)
    Blow_Off,         // the blow-off settings: greyed while the blow-off is off (CFG_Enable_Blow_Off)
    GPG_Cut_Off,      // the cut-off time: greyed while its box is off (CFG_Enable_GPG_CutOff; the caption stays)
    GPG_Petrol_By_RPM,  // the petrol-by-RPM petrol point: greyed while its box is off (CFG_Enable_GPG_PW; the
                        // caption, the box's, stays)
    GPG_Gas_By_RPM,     // the petrol-by-RPM gas point: greyed with its caption while the box is off (CFG_Enable_GPG_PW)
    GPG_Idle_RPM,     // the idle petrol RPM: greyed while its box is off (CFG_Enable_GPG_IR; the caption stays)
    Rich_Count,       // the acceleration cycles: greyed while the correction is off (CFG_Enable_Rich_Count)
    Temp_Break,       // the vaporiser-temperature break: its firmware and the sensors (CFG_Enable_TempVapBreak)
    Petrol_Filter,         // the petrol filter: sequential injection only, unticked when greyed (CFG_Enable_Petrol_Filter)
    Petrol_Filter_Factor,  // the filter's factor: greyed while the filter is off (CFG_Enable_Petrol_Filter_Factor)
    Enrich_Press_Flag,     // the enrichment by pressure drop: its firmware (CFG_Enable_Enrich_Press_Flag)
    Not_Mono,         // unticked and greyed with mono injection (CFG_Injection_Type_Changed)
    Pair_Gas,         // the paired gas: only with group injection, unticked when greyed (CFG_Enable_Pair_Gas)
    Enrich_Power,     // the enrichment by RPM's settings: greyed while it is off (CFG_Enable_Enrich_Power)
    Map_Adaptation,   // the map adaptation's settings: greyed while the adaptation is off (CFG_Enable_DIC) and,
                      // with it on, where the row's Feature says no; filled after the other windows' fills
    Season,           // the season switch: with its caption, usable while the sensors are in use, never with the
                      // variant (its Feature, whatever the injector type; CFG_Enable_Preheating and the fill), greyed
                      // while they are off and unticked where the season is not allowed (CFG_Enable_Season,
                      // CFG_Enable_Season_Auto)
    Season_Temperature,  // the season temperature: greyed alone by CFG_Enable_Season and while its switch is
                         // unticked, with its caption by the gas sensor's table
    Injector_Timing,       // the injector timing: usable with a type of one's own alone (CFG_Enable_Injector_Timing)
    Injector_Accelerator,  // the timing's accelerator: as the timing, and only while the modulation's caption is
                           // enabled (CFG_Enable_Injector_Timing)
};

// How the feature switch treats the control once the firmware is identified.
enum class CFG_Feature_Rule : std::uint8_t {
    None,     // every firmware has it
    Enable,   // control and caption enabled by the feature
    Pair,     // as Enable; a box left greyed is unticked and its field cleared
    Enable_When,   // control and caption enabled when the feature is present, else left as they are
    Grey_Without,  // control and caption greyed, and a list emptied, when the feature is missing, else left
};

// One control of the pages. Rows are written with designated initializers; a quality a row does not
// name takes the value given here (an ordinary row: stored and sent as its parameter, the pages
// repainted after a change, every firmware, no hint).
struct CFG_Control_Row
{
    using Control = std::variant<QCheckBox *CFG_Page_Controls::*, QRadioButton *CFG_Page_Controls::*,
                                 TSpinEditFloat *CFG_Page_Controls::*, QComboBox *CFG_Page_Controls::*>;
    // A list's field may be a text: the item it names is shown, a picked item's text is stored.
    using Field = std::variant<bool Config_Class::*, qint32 Config_Class::*, quint8 Config_Class::*,
                               QString Config_Class::*>;

    // What it is: the control (its kind is the member's type), where the fill takes it, the field it
    // shows and the label beside it (hint, hover, click).
    const char *Name = nullptr;            // the member and the control's object name
    Control Member{};
    int Page = 0;                          // 1..8
    const char *Field_Name = nullptr;      // the field's name in CFG_Field_Table
    Field Field_Member{};
    QLabel *CFG_Page_Controls::*Caption = nullptr;
    const char *Caption_Name = nullptr;    // its object name

    // How the page builder makes it: an edit's range, step and decimals; a list's items are Min .. Max
    // (the item shown is its value). Width: the control's width on its page, 0 for the standard width
    // of its kind (CFG_Row_Width).
    int Min = 0, Max = 0, Step = 0, Decimals = 0;
    int Width = 0;

    // A list: its items listed when the pages start (nullptr: listed by a routine of its own); a list
    // of a text field shows the item of that text and its value is the text's place among Items.
    QStringList (*Items)() = nullptr;
    int Tag = 0;                           // which of the rows sharing Index and Store (0: none), kept as its "Tag"
    int (*Index)(int tag) = nullptr;       // the item the configuration shows (nullptr: the field's value)
    bool (*Store)(int tag, int item) = nullptr;   // stores a chosen item, false when refused (nullptr: the field takes it)
    Color_Item_Id (*Colour)(int item) = nullptr;  // its background by the item shown (nullptr: left as it is)
    bool Start_Colour = false;             // painted when the pages start in the colour of a list without a default

    // How a change is sent, and painted against the factory default.
    std::uint8_t Param_ID = 0;             // 0: none
    CFG_Send Send = CFG_Send::Plain;
    bool Highlight_After_Change = true;    // the pages repainted after a change
    CFG_Highlight_Rule Highlight = CFG_Highlight_Rule::None;
    qint32 Default = 0;                    // factory default the highlight compares with
    void (*Paint)() = nullptr;             // the row's own highlight (CFG_Highlight_Rule::Own)
    QCheckBox *CFG_Page_Controls::*Governor = nullptr;   // the box it follows: its highlight (While_Ticked) and
                                                         // its greying with its parameter only while that box is ticked

    // Its hint and the pointer.
    const char *Hint_Key = nullptr;        // the language key of its caption's hint (nullptr: none)
    bool Hint_On_Control = false;          // the control shows that hint too
    bool Hint_Control_Only = false;        // the hint goes to the control alone (its caption's hint is composed)
    QString (*Hint_Text)() = nullptr;      // a hint composed when the pointer comes (nullptr: the caption's)
    bool Pointer_Own = false;              // the pointer over it does what its handler connects, not the caption's hint
    bool Pointer_Passive = false;          // the pointer over it or its caption shows no hint of the row's
    // The label whose hint the pointer over the control shows instead of its caption's, which then
    // shows none (nullptr: its caption).
    QLabel *CFG_Page_Controls::*Pointer_Caption = nullptr;
    bool Caption_Passive = false;          // a click on its caption leaves it alone (a caption shared by a pair)

    // What allows and greys it.
    CFG_Feature_Rule Feature_Rule = CFG_Feature_Rule::None;
    bool (*Feature)() = nullptr;           // the firmware (or setting) that allows it (nullptr: every one)
    CFG_Enabling Enabled_By = CFG_Enabling::None;
    bool Variant_Greys = false;            // greyed with its caption, and unticked, on the variant firmware
    bool Greyed_While_Sending = false;     // greyed with its parameter while another change waits

    // What is its own.
    bool Inverted = false;                 // a box ticked while its flag is off (the other of a pair)
    // An edit kept on its side of another row's edit: a change onto it (or, Crossing, past it) moves
    // the other a step away, its own change then running; where the other cannot go, this edit
    // goes back a step instead.
    struct Order_Rule
    {
        TSpinEditFloat *CFG_Page_Controls::*Other = nullptr;   // nullptr: no order
        bool Above = false;                // this edit stays above the other (else below)
        bool Crossing = false;             // a change past the other moves it too (else one onto it only)
    };
    Order_Rule Order{};
    void (*Enables)(bool ticked) = nullptr;  // what a box's tick enables, before its change is sent
    void (*Sent_By)() = nullptr;           // stores the field with those it travels with and sends them
                                           // (nullptr: the row's field and parameter); a list's item is
                                           // stored first (Store), then this sends
    bool Ignored_While_Filling = false;    // a change before the pages are filled is left alone
    void (*Fill)() = nullptr;              // a fill of its own (nullptr: the field shown as it is)
    bool Special_Handler = false;          // a handler of its own stores and sends it
};

// The standard widths of the pages' controls: an edit's and a box's or radio button's; a list as wide
// as its group box, on a row of its own.
inline constexpr int CFG_Edit_Width = 64;
inline constexpr int CFG_Button_Width = 17;
inline constexpr int CFG_Whole_Row = -1;
// The width of the row's control on its page: its own, or the standard width of its kind.
int CFG_Row_Width(const CFG_Control_Row &row);

// Every row, in page order.
const std::vector<CFG_Control_Row> &CFG_Control_Table();
// The row of the control named name, or nullptr.
const CFG_Control_Row *CFG_Control_Row_Find(const char *name);
// The row of the control member of the pages, or nullptr: how the page builder makes the control.
const CFG_Control_Row *CFG_Control_Row_Of_Control(CFG_Control_Row::Control member);

// The object name of the control captioned caption_name (its edit, or its box when box is true), for
// windows that place the pages' controls by name; nullptr when no row has that caption.
const char *CFG_Captioned_Control(const char *caption_name, bool box = false);
// The row showing field (of the rows sharing it, the one carrying tag), or nullptr: how a routine
// reaches a control by what it shows.
const CFG_Control_Row *CFG_Control_Row_Of(CFG_Control_Row::Field field, int tag = 0);

// The row's control and caption on the pages (nullptr when the pages are not built).
QWidget *CFG_Row_Widget(const CFG_Control_Row &row);
// The list of the row showing field (tag as above), nullptr when there is none or the pages are not built.
QComboBox *CFG_Field_List(CFG_Control_Row::Field field, int tag = 0);
// The control of the row showing field (tag as above), nullptr when there is none or the pages are not built.
QWidget *CFG_Field_Control(CFG_Control_Row::Field field, int tag = 0);
QLabel *CFG_Row_Caption(const CFG_Control_Row &row);
// The row's field of Config_Object, as a number (a flag is 0 or 1; an inverted row's is the flag's
// opposite, as its box shows it; a text's place among the row's items, -1 for none), and its setter.
qint32 CFG_Row_Value(const CFG_Control_Row &row);
void CFG_Row_Set_Value(const CFG_Control_Row &row, qint32 value);
// The value the row's control shows: a box's tick, an edit's clamped position, a list's item (for a
// text field, the place of the text shown among the row's items).
qint32 CFG_Row_Control_Value(const CFG_Control_Row &row);
// What a store takes from the row's control: for an edit showing its field as its range cuts it (a
// value read beyond the range, which nobody changed) the field as held, else what the control shows
// (an edit's value changed that its parameter would carry as another: the one it carries, the edit
// then showing it; CFG_Control_Values::V_Sent).
qint32 CFG_Row_Store_Value(const CFG_Control_Row &row);
// The parameter that carries the row's number field: its own, or the first of those sent with it
// whose bytes the field moves (the map recording's upper RPM travels in 133, after 132).
int CFG_Row_Field_Param(const CFG_Control_Row &row);
// Whether the row's field is a text (a list showing the item of that text).
bool CFG_Row_Is_Text(const CFG_Control_Row &row);

// The lists of the rows: their items, tags and starting colour (when the pages start).
void CFG_Rows_Lists_Build();
// A list row shows its item (none when out of its items) and its colour; a text none of its items
// holds is shown greyed in its place.
void CFG_Row_List_Show(const CFG_Control_Row &row);
// A list row's chosen item (by its text) stored as the row says; a refused one (for a text field,
// also one the list does not offer) shows the stored item again. Whether it was stored.
bool CFG_Row_List_Store(const CFG_Control_Row &row);

// The edit of the row showing field (tag as above) shows the field again, its handler quiet: for a
// routine that changed the field itself.
void CFG_Field_Show(CFG_Control_Row::Field field, int tag = 0);

// An edit's order with another row's edit kept (Order): for a change of the row's edit.
void CFG_Row_Keep_Order(const CFG_Control_Row &row);

// The change of a row's control: stores the field and sends it as the row says. A button sends only
// once the pages are filled; an edit stores and sends at once (the link holds it until then); a list
// is left alone until the pages are filled.
void CFG_Row_Changed(const CFG_Control_Row &row);
// Connects every row without a handler of its own to CFG_Row_Changed.
void CFG_Rows_Connect_Table();

// Sets the Enabled state of the rows greyed with parameter id (the link's greying while a change
// waits to be sent reaches them through the start-up wiring).
void CFG_Rows_Enable_With_Parameter(int id, bool on);

// Whether the firmware identified lacks what the row's feature switch greys it without (rules
// Enable, Pair and Grey_Without): such a row stays greyed whatever routine enables the others.
bool CFG_Row_Feature_Missing(const CFG_Control_Row &row);

// Sets the Enabled state of the rows enabled by enabling, with their captions unless captions is
// false; a row whose feature the firmware lacks stays greyed, and so does its caption where another
// row shares it.
void CFG_Rows_Enable(CFG_Enabling enabling, bool on, bool captions = true);

// Unticks the boxes of the rows enabled by enabling (their handlers run); whether one of them is ticked.
void CFG_Rows_Untick(CFG_Enabling enabling);
bool CFG_Rows_Ticked(CFG_Enabling enabling);

// The rows the variant firmware greys: enabled with their captions by on (a row whose feature the
// firmware lacks stays greyed); their boxes unticked.
void CFG_Rows_Enable_Variant(bool on);
void CFG_Rows_Untick_Variant();

// The boxes of the rows enabled by enabling whose caption ends greyed: unticked (their handlers run)
// and their fields cleared.
void CFG_Rows_Clear_Greyed(CFG_Enabling enabling);

// Hands the rows' hint keys to the language pass (at start-up, before the first pass).
void CFG_Control_Table_Register();

// A box's background in the role its style paints: an edit (and an editable list) its base, a
// drop-down list its button face; with window, the window role behind it too.
void CFG_Box_Background_Set(QWidget *control, TColor colour, bool window = true);
