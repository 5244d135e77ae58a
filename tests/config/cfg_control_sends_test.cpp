// Every control of the configuration pages that edits a sent value, walked from the control table on
// each firmware level the program tells apart, over controller images generated at random and at
// the ends of the parameters' wire forms: set as the technician sets it, the frames the change
// queues decode (by the link's own decoder) to what the pages show, the edited value and every
// other shown value those frames carry; set back to what it showed first, the bytes read go back.

#include "config/car_files_ui.h"
#include "config/cfg_control_table.h"
#include "config/cfg_dependencies.h"
#include "config/cfg_features.h"
#include "config/cfg_fill.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_page_init.h"
#include "config/cfg_page_link.h"
#include "config/config_types.h"
#include "config/injector_panels.h"

#include "core/globals.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/decoders.h"
#include "link/codec.h"
#include "link/frame_buffers.h"
#include "link/calibration_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"
#include "mainwindow/form_orvix.h"
#include "support/car_file_write_key.h"
#include "support/fake_link_window.h"
#include "support/firmware_levels.h"
#include "support/send_rules.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "link/model_test_util.h"
#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_protocol.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {


// Two bytes of a parameter as they travel to the controller (a word high byte first).
using Bytes = std::array<quint8, 2>;

struct Triple
{
    quint8 id;
    Bytes bytes;
};

std::string Hex(Bytes b)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", b[0], b[1]);
    return text;
}

// The ends of the wire forms: empty, full, the top bit of either byte, one below and above them.
constexpr Bytes Ends[] = {{0x00, 0x00}, {0xFF, 0xFF}, {0xFF, 0xFE}, {0x00, 0x01}, {0x7F, 0xFF},
                          {0x80, 0x00}, {0x01, 0x00}, {0x00, 0xFF}, {0x03, 0xFF}, {0x04, 0x00}};

// A controller's parameter block: the bytes of every parameter of the level's list, as the
// controller sends them back (a word of the big family low byte first), and as they go out.
struct Image
{
    std::string name;
    std::map<int, Bytes> sent;   // by ID, in the order they go out
    QByteArray reply;
};

// How the block holds a parameter's two bytes (a word of the big family comes low byte first).
bool Swapped(int id)
{
    return Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
}

Image Make_Image(unsigned seed, bool ends)
{
    std::mt19937 random(seed);
    Image image;
    image.name = std::string(ends ? "ends" : "random") + " image, seed " + std::to_string(seed);
    Param_List_Build();
    image.reply = QByteArray(2 + 2 * Param_ID_List.Count + 1, '\0');
    image.reply[0] = char(Link_Address_App);
    image.reply[1] = char(36);
    for (int i = 0; i < Param_ID_List.Count; ++i) {
        const int id = Param_ID_List.Ids[i + 1];
        Bytes b = ends ? Ends[random() % std::size(Ends)] : Bytes{quint8(random()), quint8(random())};
        // The cylinder count within a few of every level's range, the other's end beyond it.
        if (id == 70 && !ends)
            b[1] = quint8(1 + random() % 10);
        // The MAP sensor's one-bar reading as a sensor gives it, and sensor types the program lists:
        // every pressure and temperature then has a form on the wire.
        if (id == 90) {
            const int raw = 500 + int(random() % 2501u);
            b = {quint8(raw >> 8), quint8(raw)};
        }
        if (id == 180)
            b[0] = quint8((random() % 3) | (random() % 3) << 2 | (random() % 3) << 4 | (b[0] & 0xC0));
        image.sent[id] = b;
        image.reply[2 + 2 * i] = char(Swapped(id) ? b[1] : b[0]);
        image.reply[3 + 2 * i] = char(Swapped(id) ? b[0] : b[1]);
    }
    return image;
}

// The row's field in c, as text (for the messages and the comparisons).
std::string Field_Text(const Config_Class &c, const CFG_Control_Row &row)
{
    return std::visit(
        [&c](auto field) -> std::string {
            if constexpr (std::is_same_v<decltype(field), QString Config_Class::*>)
                return '"' + (c.*field).toStdString() + '"';
            else
                return std::to_string(static_cast<qint64>(c.*field));
        },
        row.Field_Member);
}

// c with the row's field made something else.
void Field_Disturb(Config_Class &c, const CFG_Control_Row &row)
{
    std::visit(
        [&c](auto field) {
            using T = std::remove_reference_t<decltype(c.*field)>;
            if constexpr (std::is_same_v<T, bool>)
                c.*field = !(c.*field);
            else if constexpr (std::is_same_v<T, QString>)
                c.*field += QStringLiteral("#");
            else
                c.*field = T(c.*field ^ 0x55);
        },
        row.Field_Member);
}

// The value the row gives for the configuration c (as the pages would show it).
qint32 Row_Value_Of(Config_Class &c, const CFG_Control_Row &row)
{
    std::swap(Config_Object, c);
    const qint32 value = CFG_Row_Value(row);
    std::swap(Config_Object, c);
    return value;
}

// The frames decoded by the link's decoder into a copy of c, as the controller reads them: the
// temperature sensors' types (180) first, as a block read takes them, since the controller reads
// every temperature it holds by the types it holds, whichever frame came first.
Config_Class Decoded(const Config_Class &c, const std::vector<Triple> &frames)
{
    Config_Class out = c;
    std::vector<Triple> ordered;
    for (const Triple &t : frames)
        if (t.id == 180)
            ordered.push_back(t);
    for (const Triple &t : frames)
        if (t.id != 180)
            ordered.push_back(t);
    for (const Triple &t : ordered) {
        const bool swapped = Swapped(t.id);
        Param_Decode_Bytes_Into(out, t.id, swapped ? t.bytes[1] : t.bytes[0], swapped ? t.bytes[0] : t.bytes[1]);
    }
    return out;
}

// A control the technician sees on its page and may use: enabled, and neither it nor a group
// holding it on its page hidden.
bool On_Page(const QWidget *w);
bool Shown_Enabled(const QWidget *w)
{
    return w && w->isEnabled() && On_Page(w);
}

// A control its page shows, greyed or not: neither it nor a group holding it on its page hidden.
bool On_Page(const QWidget *w)
{
    if (!w)
        return false;
    for (const QWidget *p = w; p && !p->isWindow() && !p->objectName().startsWith(QLatin1String("Panel_CFG"));
         p = p->parentWidget())
        if (p->isHidden())
            return false;
    return true;
}

// A control of the table whose feature the level has and which its page shows (greyed or not).
bool Offered_Shown(const CFG_Control_Row &row)
{
    return On_Page(CFG_Row_Widget(row)) && (!row.Feature || row.Feature());
}

// The controls a rule of the pages sets once the controls named in touched were changed (below).
std::set<const CFG_Control_Row *> Set_By_Rules(const std::set<std::string> &touched);

// Whether a rule of the pages that a change of the controls named in touched applies may set the
// control: listed (send_rules::Set_Rules, the edits kept apart), where the level has it and its page
// shows it, or shown greyed where the rule says it sets it also there.
bool Rule_May_Set(const CFG_Control_Row &row, const std::set<std::string> &touched)
{
    if (!Set_By_Rules(touched).count(&row))
        return false;
    if (Offered_Shown(row))
        return true;
    for (const send_rules::Set_Rule &rule : send_rules::Set_Rules())
        if (rule.also_where_lacking && On_Page(CFG_Row_Widget(row)))
            for (const char *by : rule.by)
                if (touched.count(by))
                    for (const char *name : rule.sets)
                        if (std::string(name) == row.Name)
                            return true;
    return false;
}

// A control of the table the technician sees and may use on this level.
bool Usable(const CFG_Control_Row &row)
{
    return Shown_Enabled(CFG_Row_Widget(row)) && (!row.Feature || row.Feature());
}

// Whether the frames carry the row's field: decoded over a configuration whose field was
// something else, they give it the same.
bool Carried(const Config_Class &before, const std::vector<Triple> &frames, const CFG_Control_Row &row)
{
    Config_Class other = before;
    Field_Disturb(other, row);
    return Field_Text(Decoded(before, frames), row) == Field_Text(Decoded(other, frames), row);
}

std::string Frames_Text(const std::vector<Triple> &frames)
{
    std::ostringstream s;
    for (const Triple &t : frames)
        s << ' ' << int(t.id) << '=' << Hex(t.bytes);
    return s.str();
}

// The curves and tables the controller holds beside the parameter block, each by name: the
// correction curves 1 to 4 (frame 200) and the fifth curve with the petrol-by-RPM points (frame 192)
// as the link's own builders give them from what the program holds, and the tables the calibration
// packs, as their bytes: the calibration points, the cylinders' factors and the packed RPM table.
using Tables = std::map<std::string, QByteArray>;

const char *const Curves_1_4 = "the correction curves 1 to 4 (frame 200)";
const char *const Curve_5 = "the fifth curve and the petrol-by-RPM points (frame 192)";
const char *const Calibration_Points = "the calibration points";
const char *const Cylinder_Factors = "the cylinders' factors";
const char *const RPM_Table = "the RPM table";

// The bytes a frame builder writes after the frame's command, the sum left out; the link's frame
// state is left as it was.
QByteArray Frame_Built(void (*length)(), void (*build)())
{
    const Link_Frames_Class kept = Link_Frames;
    length();
    build();
    const QByteArray out(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame) + 2,
                         std::max(0, int(Link_Frames.Link_Tx_Length) - 3));
    Link_Frames = kept;
    if (Timer_Transmit)
        Timer_Transmit->stop();
    return out;
}

template <class T>
QByteArray Raw_Bytes(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), int(sizeof value));
}

// The curves and tables as the program would write them now.
Tables Tables_Of_Program()
{
    return {{Curves_1_4, Frame_Built(Write_Len_Injector_Tables, Injector_Tables_Send)},
            {Curve_5, Frame_Built(Write_Len_Injector_Table_5, Injector_Table_5_Send)},
            {Calibration_Points, Raw_Bytes(Calibration_Data.CLB_Points)},
            {Cylinder_Factors, Raw_Bytes(Calibration_Data.Inject_Factors)},
            {RPM_Table, Calibration_Data.RPM_Table_Packed}};
}

// The curves and tables an action code's script writes.
std::vector<const char *> Tables_Written_By(int code)
{
    switch (code) {
    case 32: // parameter 85, then the curves (the fifth in its frame from level 86)
        return FW_Level_86() ? std::vector<const char *>{Curves_1_4, Curve_5} : std::vector<const char *>{Curves_1_4};
    case 34: return {Curve_5};
    case 13: case 29: return {Calibration_Points};
    case 16: return {Cylinder_Factors};
    case 18: return {RPM_Table};
    case 11: return {Curves_1_4, Curve_5};
    case 5: return {Curves_1_4, Curve_5, Calibration_Points, Cylinder_Factors, RPM_Table};
    default: return {};
    }
}

std::string Bytes_Text(const QByteArray &b)
{
    return b.toHex(' ').toStdString();
}

// One distinct fault: the first case that showed it, and how often it came.
struct Fault
{
    std::string example;
    int count = 0;
};

// The part of a family group a suite runs, one of `parts` suites of the group run side by side: a long
// check (`Long_Check`) runs in every part and walks the `part`th share of the group's classes; every
// other check runs, walking the whole group, in one part (the checks dealt out to the parts in turn).
struct Group_Part
{
    int group = 0;
    int part = 0;
    int parts = 1;
};
void PrintTo(const Group_Part &p, std::ostream *os)
{
    *os << "group " << p.group << ", part " << p.part + 1 << " of " << p.parts;
}

// The checks that walk the classes in shares: each takes far longer than the others.
bool Long_Check(const std::string &name)
{
    static const std::set<std::string> names = {"EveryControlSendsWhatItShowsAndSetBackSendsTheBytesRead",
                                                "AnEditReadBeyondItsRangeShowsItAndSetBackSendsTheBytesRead",
                                                "TheMapRecordingAndTheAdaptationComeBackAsReadWithTheInjectionKind",
                                                "TheSeasonSwitchIsGreyedWithTheVariantAndItsBitGoesBackAsRead",
                                                "TheEnrichmentBoxesSend168AsShownAndSetBackSendTheBytesRead"};
    // (A parameterized check's name ends in its parameter's index, "/0".)
    return names.count(name.substr(0, name.find('/'))) > 0;
}

// Whether the check running is one of this part's (the checks other than the long ones dealt out to
// the parts in the order they are declared).
bool Runs_In_Part(const ::testing::TestInfo &test, const Group_Part &p)
{
    if (Long_Check(test.name()))
        return true;
    const ::testing::TestSuite *suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    int dealt = 0;
    for (int i = 0; i < suite->total_test_count(); ++i) {
        const ::testing::TestInfo *one = suite->GetTestInfo(i);
        if (one == &test)
            return dealt % p.parts == p.part;
        if (!Long_Check(one->name()))
            ++dealt;
    }
    return true;
}

// The suite runs in parts for each family group, side by side, on one firmware version of each class
// of versions the program tells apart within the group.
class CfgControlSends : public Main_Window_Test<>, public ::testing::WithParamInterface<Group_Part>
{
protected:
    int Group() const { return GetParam().group; }
    // The versions this check walks: a long check its part's share of the group, any other the group.
    std::vector<firmware_levels::Firmware> Levels() const
    {
        levels_walked = true;
        const Group_Part &p = GetParam();
        if (Long_Check(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            return firmware_levels::Versions_Of(p.group, p.part, p.parts);
        return firmware_levels::Versions_Of(p.group);
    }
    mutable bool levels_walked = false;   // a test that walks Levels() identifies each of its classes
    bool skipped = false;                 // the check runs in another part of the group
    // Whether a version belongs to this part's group (a case of a version of its own runs once).
    bool In_Group(int version) const
    {
        return (version / 100 == 8 ? 6 : version / 100) == Group();
    }
    // The versions the feature checks walk: this group's, and the ones where the features of the
    // petrol-injection boxes begin (79 and 80) in each family, the variant's among them.
    std::vector<firmware_levels::Firmware> Feature_Levels() const
    {
        std::vector<firmware_levels::Firmware> levels = Levels();
        for (const int level : {180, 378, 379, 380, 578, 579, 580, 678, 679, 680, 878, 879, 880})
            if (In_Group(level) && std::find(levels.begin(), levels.end(), level) == levels.end())
                levels.push_back(level);
        return levels;
    }

    void SetUp() override
    {
        // A check other than the long ones runs in one part of its group.
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        skipped = test->value_param() && !Runs_In_Part(*test, GetParam());
        if (skipped)
            GTEST_SKIP() << "runs in another part of the group";
        firmware_levels::Walked().clear();
        Fakes_Reset();
        Settings.Skin_On = false;
        Settings.Send_Immediately = true;
        Settings.All_Togetheer = false;
        Link_Connected = true;
        Master_Mode = false;
        Open_Main_Window();
        CFG_Page_Init();
        // The link's window answers for the pages as the program wires it.
        auto &readers = Fake_Link_Window().Config_Page_Readers;
        ON_CALL(readers, TVapGP_Label_Enabled).WillByDefault([] { return CFG_Page_Link_Instance().TVapGP_Label_Enabled(); });
        ON_CALL(readers, Idle_RPM_Box_Enabled).WillByDefault([] { return CFG_Page_Link_Instance().Idle_RPM_Box_Enabled(); });
        ON_CALL(readers, RPM_Source_Kind).WillByDefault([] { return CFG_Page_Link_Instance().RPM_Source_Kind(); });
        ON_CALL(readers, MAP_Type_Is_First).WillByDefault([] { return CFG_Page_Link_Instance().MAP_Type_Is_First(); });
        ON_CALL(readers, Cylinders_Set).WillByDefault([](qint32 count) {
            CFG_Page_Link_Instance().Cylinder_Count_Show(count);
        });
        ON_CALL(Fake_Link_Window().Firmware_Switch_Window, Features_Applied)
            .WillByDefault([](const FW_Feature_Switches &sw) {
                CFG_Page_Link_Instance().FW_Switches_Show(sw);
                CFG_Features_Apply();
            });
    }
    void TearDown() override
    {
        if (skipped)
            return;
        if (levels_walked)
            EXPECT_TRUE(firmware_levels::Walked_Every_Class(Group(), Levels()));
        CFG_Timer_Transmit()->stop();
        CFG_Timer_Enabled()->stop();
        CFG_Transfer = CFG_Transfer_State_Class{};
        CFG_Send_Queue_Clear();
        Action_Queue_Clear();
        Link_Connected = false;
        Settings.Send_Immediately = false;
        Close_Main_Window();
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        Fakes_Reset();
    }

    // A controller of the firmware identified, as the link identifies it (its class walked).
    static void Identify(const firmware_levels::Firmware &level)
    {
        Config_Object = Config_Class{};
        CFG_Defaults();
        ASSERT_TRUE(model_test::Identify_Version(level, level.date.c_str(), level.name.c_str()));
        EXPECT_TRUE(firmware_levels::Identified_As(level));
    }

    // The image read as the connect reads the parameter block: decoded and the pages filled.
    // The widgets the last fill or change left for deletion (the injector rows of another cylinder
    // count) go now: no event loop runs here to delete them, and each fill walks the pages.
    static void Deleted_Now() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static void Read(const Image &image)
    {
        Deleted_Now();
        CFG_Timer_Transmit()->stop();
        CFG_Timer_Enabled()->stop();
        CFG_Transfer.Pending_Count = 0;
        CFG_Send_Queue_Clear();
        Action_Queue_Clear();
        std::memcpy(Link_Frames.Link_Rx_Frame, image.reply.constData(), size_t(image.reply.size()));
        Link_Frames.Link_Rx_Expected = quint8(image.reply.size());
        Reply_Param_Block();
        CFG_Transfer.CFG_Controls_Ready = true;
        Action_Queue_Clear();
        CFG_Transfer.Pending_Count = 0;
    }

    // What a change queued, sent as the link sends it: the quiet time run out, then each queued
    // send built as its script builds it (code 36: the pending parameter with those it travels
    // with; code 32: parameter 85 with its own); the curves and tables a code writes go into
    // tables as the program holds them.
    static std::vector<Triple> Sent(Tables *tables = nullptr)
    {
        Deleted_Now();
        std::vector<Triple> frames;
        if (CFG_Transfer.Pending_Count > 0)
            Timer_TransmitCFGTimer();
        CFG_Timer_Transmit()->stop();
        for (int guard = 0; guard < 64 && Action_Queue.Count > 0; ++guard) {
            const int code = Action_Queue_Take();
            // The curves and tables the code writes go as the program holds them.
            if (tables)
                for (const char *name : Tables_Written_By(code))
                    (*tables)[name] = Tables_Of_Program().at(name);
            if (code == 32)
                CFG_Pending_ID = 85;
            else if (code != 36)
                continue;
            Param_Followups();
            quint8 frame[Link_Buffer_Size] = {};
            const int n = Param_Block_Pack(frame, int(sizeof frame));
            for (int k = 0; k < n; k += 3)
                frames.push_back({frame[2 + k], {frame[3 + k], frame[4 + k]}});
        }
        CFG_Timer_Enabled()->stop();
        CFG_Send_Queue_Clear();
        return frames;
    }

    // The controller holds what the program holds: every curve and table and, given held, every
    // parameter of the block (79's period byte, 95's car identity and a threshold the program fixes
    // are its own), as the program would send them now. A difference is a change that never reached
    // the controller.
    void Check_Arrived(const std::map<int, Bytes> *held, const Tables &tables_held, const std::string &after,
                       int level, const std::string &where)
    {
        for (const auto &[id, bytes] : held ? *held : std::map<int, Bytes>{}) {
            if (id == 79 || id == 95 || send_rules::RPM_Threshold_Fixed(id, Config_Object.RPM_Virtual))
                continue;
            Config_Class copy = Config_Object;
            Bytes now{};
            if (!Param_Sent_Bytes_Of(copy, id, now[0], now[1]) || now == bytes)
                continue;
            Note("after " + after + " the program holds " + std::to_string(id) + " other than the controller, level "
                     + std::to_string(level),
                 where + "; the controller holds " + Hex(bytes) + ", the program would send " + Hex(now));
        }
        const Tables now = Tables_Of_Program();
        for (const auto &[name, bytes] : tables_held)
            if (now.at(name) != bytes)
                Note("after " + after + " the program holds " + name + " other than the controller, level "
                         + std::to_string(level),
                     where + "; the controller holds " + Bytes_Text(bytes) + ", the program would send "
                         + Bytes_Text(now.at(name)));
    }

    // Set back, the curves and tables the controller holds are those read.
    void Check_Tables_As_Read(const Tables &tables_held, const Tables &tables_read, const std::string &after,
                              int level, const std::string &where)
    {
        for (const auto &[name, bytes] : tables_held)
            if (tables_read.at(name) != bytes)
                Note("after " + after + " the controller holds " + name + " other than read, level "
                         + std::to_string(level),
                     where + "; read " + Bytes_Text(tables_read.at(name)) + ", holds " + Bytes_Text(bytes));
    }

    void Note(const std::string &key, const std::string &example)
    {
        Fault &f = faults[key];
        if (f.count++ == 0)
            f.example = example;
    }

    void Report()
    {
        for (const auto &[key, f] : faults)
            ADD_FAILURE() << key << " (" << f.count << " times); first: " << f.example;
    }

    std::map<std::string, Fault> faults;
    // The temperature tables the program ships: without them nothing is sent.
    model_test::Shipped_Temp_Tables tables;
};

// The base of the images' seeds: ORVIX_ROUND_TRIP_SEED when given (a failure prints its image's
// seed), else a fixed one.
unsigned Control_Base_Seed()
{
    if (const char *text = std::getenv("ORVIX_ROUND_TRIP_SEED"))
        return unsigned(std::strtoul(text, nullptr, 0));
    return 6700u;
}

// The technician's actions on a row: the values to set, one after another (a box's tick and
// untick, a list's first, last and a random item, an edit's ends and a random step).
std::vector<qint32> Values_For(const CFG_Control_Row &row, QWidget *w, std::mt19937 &random)
{
    if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
        const int lo = edit->MinValue, hi = edit->MaxValue, step = std::max(1, edit->Increment);
        if (hi < lo) {
            ADD_FAILURE() << w->objectName().toStdString() << ": its maximum " << hi << " is below its minimum " << lo;
            return {};
        }
        const int steps = (hi - lo) / step;
        return {lo, hi, lo + step * int(random() % unsigned(steps + 1))};
    }
    if (auto *list = qobject_cast<QComboBox *>(w)) {
        if (list->count() == 0)
            return {};
        return {0, list->count() - 1, int(random() % unsigned(list->count()))};
    }
    (void)row;
    return {1};   // a button: pressed (a box toggles, a radio button is ticked)
}

} // namespace

// Each control that edits a sent value: every value the technician sets goes out as what the
// pages show, the other shown values of its frames as they show them (a value the screen cannot
// show, a limit's end, goes back as read), and its value set back sends the bytes read.
TEST_P(CfgControlSends, EveryControlSendsWhatItShowsAndSetBackSendsTheBytesRead)
{
    const auto &table = CFG_Control_Table();
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        for (const bool ends : {false, true}) {
            Identify(level);
            const unsigned seed = Control_Base_Seed() + unsigned(level) * 2u + (ends ? 1u : 0u);
            const Image image = Make_Image(seed, ends);
            std::mt19937 random(seed);
            const std::string where = "level " + std::to_string(level) + ", " + image.name;
            // The configuration as read, untouched, sends the bytes read (79's period byte and 95's
            // car identity are the program's).
            Read(image);
            std::map<int, Bytes> untouched;
            for (const auto &[id, read] : image.sent) {
                Bytes b{};
                Param_Encode_Bytes(id, b[0], b[1]);
                untouched[id] = b;
                if (id != 79 && id != 95 && b != read && !send_rules::RPM_Threshold_Fixed(id, Config_Object.RPM_Virtual))
                    Note("untouched, " + std::to_string(id) + " goes out other than read, level " + std::to_string(level),
                         where + ": read " + Hex(read) + ", sent " + Hex(b));
            }
            for (const CFG_Control_Row &row : table) {
                if (!row.Param_ID || row.Send == CFG_Send::None)
                    continue;
                Read(image);
                QWidget *w = CFG_Row_Widget(row);
                if (!Usable(row))
                    continue;
                auto *radio = qobject_cast<QRadioButton *>(w);
                if (radio && radio->isChecked())
                    continue;   // its own group's other button is walked
                ++walked;
                const qint32 first_shown = CFG_Row_Control_Value(row);
                const bool first_is_read = first_shown == CFG_Row_Value(row);
                // The radio button of the group ticked first: it sets the group back.
                QRadioButton *first_radio = nullptr;
                if (radio)
                    for (QRadioButton *b : w->parentWidget()->findChildren<QRadioButton *>())
                        if (b->isChecked() && b->parentWidget() == w->parentWidget())
                            first_radio = b;
                // What every control shows before the technician's first action, and the fields.
                const Config_Class as_read = Config_Object;
                std::map<const CFG_Control_Row *, qint32> shown_first;
                for (const CFG_Control_Row &other : table)
                    shown_first[&other] = CFG_Row_Control_Value(other);
                std::vector<qint32> values = Values_For(row, w, random);
                // What the controller holds: the bytes read, then each frame sent over them; the
                // curves and tables as read, then each one written over them.
                std::map<int, Bytes> held = image.sent;
                Tables tables_held = Tables_Of_Program();
                const Tables tables_read = tables_held;
                const auto act = [&](qint32 value, bool back) {
                    if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
                        edit->Set_Position(value);
                    } else if (auto *list = qobject_cast<QComboBox *>(w)) {
                        list->setCurrentIndex(value);
                        emit list->textActivated(list->currentText());
                    } else if (radio) {
                        if (back && first_radio)
                            first_radio->click();
                        else if (!back)
                            radio->click();
                    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                        if (button->isChecked() != (back ? first_shown != 0 : first_shown == 0))
                            button->click();
                    }
                };
                for (const qint32 value : values) {
                    for (const bool back : {false, true}) {
                        // The configuration and the pages before the action; a greyed control's
                        // too: the action may enable it, its value untouched.
                        const Config_Class before = Config_Object;
                        std::map<const CFG_Control_Row *, std::pair<qint32, qint32>> shown_before;
                        for (const CFG_Control_Row &other : table)
                            if (CFG_Row_Widget(other))
                                shown_before[&other] = {CFG_Row_Control_Value(other), CFG_Row_Value(other)};
                        // (A list that showed no item at the read cannot be set back to none.)
                        if (back && first_shown < 0 && qobject_cast<QComboBox *>(w))
                            continue;
                        act(back ? first_shown : value, back);
                        const std::vector<Triple> frames = Sent(&tables_held);
                        for (const Triple &t : frames)
                            held[t.id] = t.bytes;
                        const std::string done = std::string(row.Name) + (back ? " set back" : " set");
                        const std::string what = where + ", " + row.Name + (back ? " set back to " : " set to ")
                                                 + std::to_string(back ? first_shown : value) + ": sent"
                                                 + Frames_Text(frames);
                        Check_Arrived(&held, tables_held, done, level, what);
                        if (back)
                            Check_Tables_As_Read(tables_held, tables_read, done, level, what);
                        // Nothing sent: the controller holds what the pages show.
                        if (frames.empty()) {
                            std::vector<Triple> all;
                            for (const auto &[id, b] : held)
                                all.push_back({quint8(id), b});
                            Config_Class holds = Decoded(Config_Object, all);
                            for (const CFG_Control_Row &other : table) {
                                if (!other.Param_ID || !Usable(other) || !Carried(Config_Object, all, other))
                                    continue;
                                const qint32 shown = CFG_Row_Control_Value(other);
                                // (A value the edit cannot show, a limit's end, is shown at the end.)
                                if (shown != CFG_Row_Value(other))
                                    continue;
                                if (Row_Value_Of(holds, other) != shown)
                                    Note(std::string(row.Name) + (back ? " set back" : " set") + " sends nothing while "
                                             + other.Name + " shows other than the controller holds, level "
                                             + std::to_string(level),
                                         where + ", " + row.Name + (back ? " set back to " : " set to ")
                                             + std::to_string(back ? first_shown : value) + "; " + other.Name + " shows "
                                             + std::to_string(shown) + ", the controller holds "
                                             + std::to_string(Row_Value_Of(holds, other)));
                            }
                        } else {
                            Config_Class decoded = Decoded(before, frames);
                            // What the frames carry that the pages show reads as shown.
                            for (const CFG_Control_Row &other : table) {
                                if (!Usable(other) || !Carried(before, frames, other))
                                    continue;
                                const qint32 shown = CFG_Row_Control_Value(other);
                                const qint32 got = Row_Value_Of(decoded, other);
                                const auto was = shown_before.find(&other);
                                // A control showing the same field (the other of a pair of buttons) shows the edit too.
                                const bool edited = &other == &row || other.Field_Member == row.Field_Member;
                                // A value the screen could not show before (a limit's end) that nobody
                                // touched goes back as read.
                                // (A control a listed rule sets on this change, showing what it set, is set.)
                                if (!edited && was != shown_before.end() && was->second.first != was->second.second
                                    && shown == was->second.first && !Rule_May_Set(other, {row.Name})) {
                                    // A sensor type picked: the temperatures go out as the type reads
                                    // them, the nearest degree it has where it has not the one held; the
                                    // configuration keeps the one held (set back, the bytes read go).
                                    const bool type_picked = std::string(row.Name).rfind("ComboBox_CFG_TMP_", 0) == 0;
                                    if (type_picked && Field_Text(Config_Object, other) == Field_Text(before, other))
                                        continue;
                                    if (Field_Text(decoded, other) != Field_Text(before, other))
                                        Note(std::string(other.Name) + " not set goes out other than read, level "
                                                 + std::to_string(level),
                                             what + "; " + other.Name + " read " + Field_Text(before, other)
                                                 + ", decodes to " + Field_Text(decoded, other));
                                    continue;
                                }
                                // A value held beyond its edit's range that the change brought back (the
                                // timings of the injector type read, picked again) shows at the range's
                                // end, as after a read, and goes as held.
                                auto *other_edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(other));
                                if (!edited && other_edit && got != shown && got == CFG_Row_Value(other)
                                    && shown == other_edit->SPF_Clamp(got))
                                    continue;
                                if (got != shown)
                                    Note(std::string(other.Name) + (edited ? " set" : " beside " + std::string(row.Name))
                                             + " decodes other than shown, level " + std::to_string(level),
                                         what + "; " + other.Name + " shows " + std::to_string(shown) + ", decodes to "
                                             + std::to_string(got) + " (field " + Field_Text(decoded, other) + ")");
                            }
                            // The cylinder count the controller reads is the count byte of 70.
                            const CFG_Control_Row *count = CFG_Control_Row_Find("EditFloat_CFG_GI_Number");
                            for (const Triple &t : frames)
                                if (t.id == 70 && count && Usable(*count) && t.bytes[1] != CFG_Row_Control_Value(*count))
                                    Note("the cylinder count sent is not the one shown, level " + std::to_string(level),
                                         what + "; shown " + std::to_string(CFG_Row_Control_Value(*count)));
                        }
                        // Set back, the bytes read go back (the row's own parameter where it showed
                        // what was read; 79's period byte and 95's car identity are the program's).
                        if (!back)
                            continue;
                        // (A set back that did not take, a control that cannot be set back to
                        // what it showed, is not one.)
                        if (CFG_Row_Control_Value(row) != first_shown && !qobject_cast<TSpinEditFloat *>(w))
                            continue;
                        // The controls a rule of the pages set on the change, where it may (below).
                        std::vector<const CFG_Control_Row *> ruled_moved;
                        // (Also one whose field the rule set to what it showed all along.)
                        for (const CFG_Control_Row &other : table)
                            if (&other != &row
                                && (CFG_Row_Control_Value(other) != shown_first[&other]
                                    || Field_Text(Config_Object, other) != Field_Text(as_read, other))
                                && Rule_May_Set(other, {row.Name}))
                                ruled_moved.push_back(&other);
                        // Every parameter the controller holds, also one sent only by the set.
                        for (const auto &[held_id, held_bytes] : held) {
                            const Triple t{quint8(held_id), held_bytes};
                            if (t.id == 79 || t.id == 95 || !image.sent.count(t.id))
                                continue;
                            // (The parameter carrying the row's field, which is not always the
                            // row's Param_ID: the map's RPM span sends 132 for either edit.)
                            if (!first_is_read && (t.id == row.Param_ID || Carried(before, {t}, row)))
                                continue;
                            // (Nor where the set back did not take: an edit kept on its side of
                            // another, which a value read lay beyond, stops short of it.)
                            if (CFG_Row_Control_Value(row) != first_shown && (t.id == row.Param_ID || Carried(before, {t}, row)))
                                continue;
                            // A parameter carrying another control that a rule of the pages set on
                            // the change (send_rules::Set_Rules, the edits kept apart: an edit kept
                            // on its side of this one, a box the change unticked) goes as the pages
                            // now show it, where they show it.
                            if (t.bytes == untouched.at(t.id) || t.bytes == image.sent.at(t.id))
                                continue;
                            bool moved = false;
                            for (const CFG_Control_Row *other : ruled_moved)
                                if (Carried(before, {t}, *other))
                                    moved = true;
                            if (moved)
                                continue;
                            // Against what the untouched configuration sends: where that is not
                            // what was read, the untouched check above says so.
                            const Bytes read = untouched.at(t.id);
                            if (t.bytes != read && t.bytes != image.sent.at(t.id))
                                Note(std::string(row.Name) + " set and set back leaves " + std::to_string(t.id)
                                         + " other than before, level " + std::to_string(level),
                                     what + "; " + std::to_string(t.id) + " read " + Hex(image.sent.at(t.id))
                                         + ", sent untouched " + Hex(read) + ", the controller holds " + Hex(t.bytes));
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(walked, 100);
    Report();
}

namespace {

// The image with one parameter holding other bytes.
void Image_Set(Image &image, int id, Bytes b)
{
    Param_List_Build();
    const int at = Param_Reply_Index(quint8(id));
    ASSERT_GE(at, 0) << "parameter " << id;
    image.sent[id] = b;
    image.reply[at] = char(Swapped(id) ? b[1] : b[0]);
    image.reply[at + 1] = char(Swapped(id) ? b[0] : b[1]);
}

// A random image of a level read with the free injector type and six cylinders.
Image Free_Type_Image(unsigned seed)
{
    Image image = Make_Image(seed, false);
    Image_Set(image, 70, {32, 6});
    return image;
}

// The bytes of parameter id among the frames (none: {0, 0} and false).
bool Sent_Bytes(const std::vector<Triple> &frames, int id, Bytes &b)
{
    for (const Triple &t : frames)
        if (t.id == id) {
            b = t.bytes;
            return true;
        }
    return false;
}

} // namespace

// "Petrol by R.P.M." and the cyclic petrol injection exclude each other: ticking the first unticks
// the second, shown, only where the firmware has the cyclic injection and its group shows. Where it
// has not (its group greyed or hidden), the box ticked and unticked leaves 174 as read, its bit ticked
// or not; where it has, the box shows what 174 carries. On every level of the group and where the
// boxes' features begin, over a random image.
TEST_P(CfgControlSends, PetrolByRpmUnticksTheCyclicInjectionOnlyWhereItIsShown)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Feature_Levels()) {
        for (const bool cyclic : {false, true}) {
            Identify(level);
            Image image = Make_Image(Control_Base_Seed() + 5u * unsigned(level), false);
            if (!image.sent.count(174) || !image.sent.count(92))
                continue;
            Bytes b = image.sent.at(174);
            b[1] = quint8(cyclic ? b[1] | 0x10 : b[1] & ~0x10);
            Image_Set(image, 174, b);
            // "Petrol by R.P.M." read unticked.
            Read(image);
            Config_Class unticked = Config_Object;
            unticked.GP_RPM_Temp = false;
            Bytes b92{};
            ASSERT_TRUE(Param_Sent_Bytes_Of(unticked, 92, b92[0], b92[1]));
            Image_Set(image, 92, b92);
            Read(image);
            const CFG_Control_Row *by_rpm = CFG_Control_Row_Find("CheckBox_CFG_GPG_RPM_PW_On");
            const CFG_Control_Row *pi = CFG_Control_Row_Find("CheckBox_CFG_GPG_PI");
            ASSERT_TRUE(by_rpm && pi);
            auto *box = qobject_cast<QAbstractButton *>(CFG_Row_Widget(*by_rpm));
            auto *pi_box = qobject_cast<QAbstractButton *>(CFG_Row_Widget(*pi));
            ASSERT_TRUE(box && pi_box);
            if (!Usable(*by_rpm) || box->isChecked())
                continue;
            const bool offered = Usable(*pi);
            const bool pi_read = pi_box->isChecked(), field_read = Config_Object.GPG_PET_RPM_On;
            const std::string where = "level " + std::to_string(level) + ", " + image.name + ", 174 read "
                                      + Hex(image.sent.at(174)) + (offered ? ", the cyclic injection shown" : ", the cyclic injection not shown");
            SCOPED_TRACE(where);
            ++walked;
            std::map<int, Bytes> held = image.sent;
            box->click();
            for (const Triple &t : Sent())
                held[t.id] = t.bytes;
            if (offered) {
                EXPECT_FALSE(pi_box->isChecked()) << "ticked, the cyclic injection stays ticked";
                EXPECT_EQ(held.at(174)[1] & 0x10, 0) << "ticked: 174 " << Hex(held.at(174));
            } else {
                EXPECT_EQ(Hex(held.at(174)), Hex(image.sent.at(174))) << "ticked";
                EXPECT_EQ(pi_box->isChecked(), pi_read) << "ticked";
            }
            box->click();
            for (const Triple &t : Sent())
                held[t.id] = t.bytes;
            EXPECT_FALSE(box->isChecked());
            EXPECT_EQ(Hex(held.at(92)), Hex(image.sent.at(92))) << "unticked";
            if (!offered) {
                EXPECT_EQ(Hex(held.at(174)), Hex(image.sent.at(174))) << "unticked";
                EXPECT_EQ(Config_Object.GPG_PET_RPM_On, field_read) << "unticked";
            } else if (FW_Level_70()) {
                EXPECT_EQ(Config_Object.GPG_PET_RPM_On, (held.at(174)[1] & 0x10) != 0) << "unticked: 174 " << Hex(held.at(174));
            }
        }
    }
    EXPECT_GT(walked, 0);
}

// Each injector's lock box and ratio list, on each level over a random image and one of the wire
// forms' ends: a lock ticked or a ratio picked reaches the controller in the parameter that carries
// it on that level (every parameter, curve and table the controller holds is then what the program
// holds), and set back, the controller holds the bytes read.
TEST_P(CfgControlSends, EachInjectorLockAndRatioReachesTheControllerAndSetBackEndsAsRead)
{
    // A ratio list greyed on a level that offers the ratios: no parameter of the level's block carries
    // its injector's ratio (a block decoded over another ratio leaves that one), it shows the ratio held,
    // and a pick made on it anyway sends nothing and shows the ratio held again.
    const auto Check_Ratio_Not_Offered = [](const Image &image, int n, int level) {
        QComboBox *combo = CFG_Pages()->CFG_GI_Ratio_Combo[std::size_t(n - 1)].data();
        SCOPED_TRACE("level " + std::to_string(level) + ", " + image.name + ", " + combo->objectName().toStdString()
                     + " greyed");
        qint32 Config_Class::*const fields[4] = {&Config_Class::Inject_Ratio_12, &Config_Class::Inject_Ratio_34,
                                                 &Config_Class::Inject_Ratio_56, &Config_Class::Inject_Ratio_78};
        qint32 Config_Class::*const field = fields[(n - 1) / 2];
        const int shift = n % 2 == 1 ? 0 : 4;
        const auto half = [&](const Config_Class &c) { return (c.*field >> shift) & 0x0F; };
        std::vector<Triple> block;
        for (const auto &[id, bytes] : image.sent)
            block.push_back({quint8(id), bytes});
        Config_Class other = Config_Object;
        other.*field ^= 0x05 << shift;
        EXPECT_EQ(half(Decoded(other, block)), half(other)) << "the block carries the ratio" << Frames_Text(block);
        const QString held = QString::number(half(Config_Object));
        EXPECT_EQ(combo->currentText(), held);
        const qint32 field_read = Config_Object.*field;
        combo->setCurrentIndex((std::max(combo->currentIndex(), 0) + 1) % std::max(combo->count(), 1));
        EXPECT_EQ(Config_Object.*field, field_read);
        EXPECT_EQ(combo->currentText(), held);
        EXPECT_EQ(Frames_Text(Sent()), "") << "a pick on the greyed list";
    };
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        for (const bool ends : {false, true}) {
            Identify(level);
            const Image image = Make_Image(Control_Base_Seed() + 11u * unsigned(level) + (ends ? 1u : 0u), ends);
            Read(image);
            CFG_Page_Controls &f = *CFG_Pages();
            std::map<int, Bytes> untouched;
            for (const auto &[id, read] : image.sent) {
                Config_Class copy = Config_Object;
                Bytes b{};
                Param_Sent_Bytes_Of(copy, id, b[0], b[1]);
                untouched[id] = b;
            }
            for (int n = 1; n <= 8; ++n) {
                for (const bool lock : {true, false}) {
                    Read(image);
                    QWidget *w = lock ? static_cast<QWidget *>(f.CFG_GI_Block_Box[std::size_t(n - 1)].data())
                                      : static_cast<QWidget *>(f.CFG_GI_Ratio_Combo[std::size_t(n - 1)].data());
                    auto *combo = qobject_cast<QComboBox *>(w);
                    if (combo && !lock && On_Page(w) && !w->isEnabled() && FW_Level_72()) {
                        Check_Ratio_Not_Offered(image, n, level);
                        continue;
                    }
                    if (!Shown_Enabled(w) || (combo && combo->count() < 2))
                        continue;
                    ++walked;
                    const std::string name = w->objectName().toStdString();
                    const std::string where = "level " + std::to_string(level) + ", " + image.name + ", " + name;
                    std::map<int, Bytes> held = image.sent;
                    Tables tables_held = Tables_Of_Program();
                    const Tables tables_read = tables_held;
                    const int first = combo ? combo->currentIndex() : 0;
                    const std::array<qint32, 5> fields_read{Config_Object.Gas_Injectors_Lock, Config_Object.Inject_Ratio_12,
                                                            Config_Object.Inject_Ratio_34, Config_Object.Inject_Ratio_56,
                                                            Config_Object.Inject_Ratio_78};
                    for (const bool back : {false, true}) {
                        if (auto *box = qobject_cast<QCheckBox *>(w))
                            box->click();
                        else
                            combo->setCurrentIndex(back ? first : (std::max(first, 0) + 1) % combo->count());
                        for (const Triple &t : Sent(&tables_held))
                            held[t.id] = t.bytes;
                        Check_Arrived(&held, tables_held, name + (back ? " set back" : " set"), level, where);
                    }
                    if (combo && first < 0)
                        continue;   // (a list that showed no item cannot be set back to none)
                    // (Nor is a set back that did not take one: a lock mask read with every injector
                    // locked, which the boxes never set, or a ratio read that is not an item; the
                    // locks and ratios held differ from those read.)
                    const auto fields = [] {
                        const Config_Class &c = Config_Object;
                        return std::array<qint32, 5>{c.Gas_Injectors_Lock, c.Inject_Ratio_12, c.Inject_Ratio_34,
                                                     c.Inject_Ratio_56, c.Inject_Ratio_78};
                    };
                    if (fields() != fields_read)
                        continue;
                    Check_Tables_As_Read(tables_held, tables_read, name + " set back", level, where);
                    for (const auto &[id, bytes] : held)
                        if (untouched.count(id) && id != 79 && id != 95 && bytes != untouched.at(id))
                            Note(name.substr(0, name.find_last_not_of("0123456789") + 1) + " set and set back leaves "
                                     + std::to_string(id) + " other than before, level " + std::to_string(level),
                                 where + "; " + std::to_string(id) + " sent untouched " + Hex(untouched.at(id))
                                     + ", the controller holds " + Hex(bytes));
                }
            }
        }
    }
    EXPECT_GT(walked, 0);
    Report();
}

// The cylinder count: whatever count a controller holds, the count shown is the count sent, with a
// picked injector type too; every count the technician types goes out, the one shown first as well.
TEST_P(CfgControlSends, TheCylinderCountShownIsTheCountSent)
{
    for (const firmware_levels::Firmware &level : Levels()) {
        // Three counts of 1 .. 10 a level, drawn by the seed (another seed, other counts).
        std::mt19937 draw(Control_Base_Seed() + unsigned(level));
        std::vector<int> counts{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        std::shuffle(counts.begin(), counts.end(), draw);
        counts.resize(3);
        for (const int held : counts) {
            Identify(level);
            Image image = Make_Image(6770u + unsigned(level), false);
            Image_Set(image, 70, {0x01, quint8(held)});
            const std::string where = "level " + std::to_string(level) + ", 70 read as 01 " + std::to_string(held);
            Read(image);
            // Untouched, the count goes back as read (a 7 too).
            Bytes untouched{};
            Param_Encode_Bytes(70, untouched[0], untouched[1]);
            EXPECT_EQ(Hex(untouched), Hex(image.sent[70])) << where << ", untouched";
            const CFG_Control_Row *count_row = CFG_Control_Row_Find("EditFloat_CFG_GI_Number");
            const CFG_Control_Row *type_row = CFG_Control_Row_Find("ComboBox_CFG_GI_Type");
            ASSERT_TRUE(count_row && type_row);
            auto *count = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*count_row));
            auto *type = qobject_cast<QComboBox *>(CFG_Row_Widget(*type_row));
            ASSERT_TRUE(count && type);
            const int shown_first = count->Position();
            // Every count of the range typed, the one shown first last of all.
            std::vector<int> typed;
            for (int n = count->MinValue; count->isEnabled() && n <= count->MaxValue; ++n)
                if (n != shown_first)
                    typed.push_back(n);
            typed.push_back(shown_first);
            for (const int n : typed) {
                const int shown_before = count->Position();
                count->Set_Position(n);
                Bytes b{};
                const bool sent = Sent_Bytes(Sent(), 70, b);
                // A count typed over another one shown goes out; the count sent is the one shown
                // (a count the handler passes over shows, and goes, as the next one).
                if (n != shown_before)
                    EXPECT_TRUE(sent) << where << ": " << n << " typed over " << shown_before << " sent nothing";
                if (sent)
                    EXPECT_EQ(b[1], count->Position()) << where << ": " << n << " typed, shown " << count->Position()
                                                       << ", 70 sent " << Hex(b);
                // The count shown first, set back, goes out as read.
                if (sent && n == shown_first && &n == &typed.back())
                    EXPECT_EQ(Hex(b), Hex(image.sent[70])) << where << ": set back to " << n;
            }
            Read(image);
            // Another injector type picked: its frame carries the count shown.
            if (type->isEnabled() && type->count() > 1) {
                const int item = type->currentIndex() == 1 ? 2 : 1;
                type->setCurrentIndex(item);
                emit type->textActivated(type->currentText());
                Bytes b{};
                if (Sent_Bytes(Sent(), 70, b))
                    EXPECT_EQ(b[1], count->Position()) << where << ", a type picked: 70 sent " << Hex(b)
                                                        << ", the count shown " << count->Position();
            }
        }
    }
}

// The blow-off's mode flag shares parameter 170 with its high pressure: ticking it sends the
// pressure's raw bits as read (the flag alone changes), unticking it sends the bytes read.
TEST_P(CfgControlSends, TheBlowOffFlagKeepsThePressureBits)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        for (const Bytes read : {Bytes{0x20, 0x64}, Bytes{0x00, 0x64}, Bytes{0x40, 0x2D}, Bytes{0x23, 0xFF}}) {
            Identify(level);
            Image image = Make_Image(6790u + unsigned(level), false);
            Image_Set(image, 170, read);
            // The sensors in use, the blow-off's box then usable.
            Image_Set(image, 82, {0x05, 0x08});
            const std::string where = "level " + std::to_string(level) + ", 170 read as " + Hex(read);
            Read(image);
            QCheckBox *box = CFG_Pages()->CheckBox_CFG_GPG_BO_On;
            ASSERT_NE(box, nullptr);
            if (!box->isEnabled())
                continue;
            ++walked;
            ASSERT_FALSE(box->isChecked()) << where;
            box->click();
            Bytes b{};
            ASSERT_TRUE(Sent_Bytes(Sent(), 170, b)) << where << ": ticked, 170 not sent";
            EXPECT_EQ(Hex(b), Hex({quint8(read[0] | 0x80), read[1]})) << where << ": ticked";
            box->click();
            ASSERT_TRUE(Sent_Bytes(Sent(), 170, b)) << where << ": unticked, 170 not sent";
            EXPECT_EQ(Hex(b), Hex(read)) << where << ": unticked";
        }
    }
    EXPECT_GT(walked, 0);
}

// The blow-off settings, the cylinder count, the injector type and the gas kind, on each level over
// controller images at random and with the blow-off's values beyond the ranges the user may set
// (pressures of 0 and at the reading's top, a pulse of 510, a period below its minimum and above 255
// per cylinder): each control set to its ends and set back sends 170, 171, 172, 70, 72 .. 75, 157,
// 150 and 151 as read; while set, the blow-off edits show what the frames decode to.
TEST_P(CfgControlSends, TheBlowOffCylinderTypeAndGasControlsSetBackSendTheBytesRead)
{
    const char *const names[] = {"CheckBox_CFG_GPG_BO_Group_On", "CheckBox_CFG_GPG_BO_Valve_On",
                                 "EditFloat_CFG_GPG_BO_PressH", "EditFloat_CFG_GPG_BO_PressL",
                                 "EditFloat_CFG_GPG_BO_Pulse", "EditFloat_CFG_GPG_BO_Period", "EditFloat_CFG_GI_Number",
                                 "ComboBox_CFG_GI_Type", "RadioButton_CFG_GI_LPG", "RadioButton_CFG_GI_CNG"};
    const char *const shown_rows[] = {"EditFloat_CFG_GPG_BO_PressH", "EditFloat_CFG_GPG_BO_PressL",
                                      "EditFloat_CFG_GPG_BO_Pulse", "EditFloat_CFG_GPG_BO_Period"};
    const int kept_ids[] = {170, 171, 172, 70, 72, 73, 74, 75, 157, 150, 151};
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        for (int variant = 0; variant < 3; ++variant) {
            Identify(level);
            Image image = Make_Image(6800u + unsigned(level) * 3u + unsigned(variant), false);
            // The sensors in use and the blow-off on (its edits usable), a listed injector type.
            Image_Set(image, 82, {0x05, 0x08});
            Image_Set(image, 70, {0x05, quint8(variant == 0 ? 6 : variant == 1 ? 4 : 3)});
            if (variant == 1) {
                // Pressures of 0 (on) and the reading's top (off), a pulse of 510, a period of 4 x 255.
                Image_Set(image, 170, {0x80, 0x00});
                Image_Set(image, 171, {0x03, 0xFF});
                Image_Set(image, 172, {0xFF, 0xFF});
            } else {
                Image_Set(image, 170, {quint8(0x80 | (image.sent[170][0] & 0x63)), image.sent[170][1]});
                // A period below its minimum: a pulse of 300 and 1 per cylinder.
                if (variant == 2)
                    Image_Set(image, 172, {0x96, 0x01});
            }
            Read(image);
            for (const char *name : names) {
                const CFG_Control_Row *row = CFG_Control_Row_Find(name);
                ASSERT_NE(row, nullptr) << name;
                Read(image);
                QWidget *w = CFG_Row_Widget(*row);
                if (!Usable(*row))
                    continue;
                ++walked;
                const std::string where = "level " + std::to_string(level) + ", " + image.name + ", " + name;
                const qint32 first = CFG_Row_Control_Value(*row);
                std::map<const CFG_Control_Row *, qint32> shown_first;
                for (const char *shown_name : shown_rows) {
                    const CFG_Control_Row *shown = CFG_Control_Row_Find(shown_name);
                    shown_first[shown] = CFG_Row_Control_Value(*shown);
                }
                auto *radio = qobject_cast<QRadioButton *>(w);
                QRadioButton *first_radio = nullptr;
                if (radio)
                    for (QRadioButton *b : w->parentWidget()->findChildren<QRadioButton *>())
                        if (b->isChecked() && b->parentWidget() == w->parentWidget())
                            first_radio = b;
                if (radio && (radio->isChecked() || !first_radio || !first_radio->isEnabled()))
                    continue;
                std::vector<qint32> values{1};
                if (auto *edit = qobject_cast<TSpinEditFloat *>(w))
                    values = {edit->MinValue, edit->MaxValue};
                else if (auto *list = qobject_cast<QComboBox *>(w))
                    values = {list->currentIndex() == 1 ? 2 : 1};
                for (const qint32 value : values) {
                    for (const bool back : {false, true}) {
                        const Config_Class before = Config_Object;
                        if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
                            edit->Set_Position(back ? first : value);
                        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
                            list->setCurrentIndex(back ? first : value);
                            emit list->textActivated(list->currentText());
                        } else if (radio) {
                            (back ? first_radio : radio)->click();
                        } else if (auto *box = qobject_cast<QAbstractButton *>(w)) {
                            box->click();
                        }
                        const std::vector<Triple> frames = Sent();
                        const std::string what = where
                                                 + (back ? " set back:" : " set to " + std::to_string(value) + ":")
                                                 + Frames_Text(frames);
                        // The blow-off edits show what the frames decode to.
                        Config_Class decoded = Decoded(before, frames);
                        for (const char *shown_name : shown_rows) {
                            const CFG_Control_Row *shown = CFG_Control_Row_Find(shown_name);
                            if (Usable(*shown) && Carried(before, frames, *shown))
                                EXPECT_EQ(Row_Value_Of(decoded, *shown), CFG_Row_Control_Value(*shown))
                                    << what << "; " << shown_name;
                        }
                        if (!back)
                            continue;
                        for (const int id : kept_ids) {
                            // A pressure the change moved (the other kept below or above it) goes as shown.
                            bool moved = false;
                            for (const auto &[other, shown] : shown_first)
                                if (other != row && CFG_Row_Control_Value(*other) != shown
                                    && Carried(before, {Triple{quint8(id), {}}}, *other))
                                    moved = true;
                            Bytes b{};
                            if (!moved && image.sent.count(id) && Sent_Bytes(frames, id, b))
                                EXPECT_EQ(Hex(b), Hex(image.sent[id])) << what << "; " << id << " read "
                                                                       << Hex(image.sent[id]);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(walked, 100);
}

// A sensor type picked sends the types (180, its top bits, which are not the types', as read) with the
// temperatures, and the controller reads every temperature shown by the types chosen as shown.
TEST_F(CfgControlSends, APickedSensorTypeSendsTheTypesWithTheTemperatures)
{
    const char *const temperatures[] = {"EditFloat_CFG_TVapPG", "EditFloat_CFG_TVapGP", "EditFloat_CFG_PrechTempPG",
                                        "EditFloat_CFG_GI_Season", "EditFloat_CFG_Map_TVapRec"};
    int walked = 0;
    for (const int level : {386, 387, 686, 687}) {
        for (const char *name : {"ComboBox_CFG_TMP_Gas", "ComboBox_CFG_TMP_Vap", "ComboBox_CFG_TMP_In"}) {
            Identify(level);
            Image image = Make_Image(6810u + unsigned(level), false);
            Image_Set(image, 180, {0xC0, 0x3B});
            Read(image);
            const std::string where = "level " + std::to_string(level) + ", " + name;
            const CFG_Control_Row *row = CFG_Control_Row_Find(name);
            ASSERT_NE(row, nullptr);
            auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(*row));
            ASSERT_TRUE(list && Usable(*row)) << where;
            ++walked;
            const Config_Class before = Config_Object;
            list->setCurrentIndex(2);
            emit list->textActivated(list->currentText());
            const std::vector<Triple> frames = Sent();
            Bytes b{};
            ASSERT_TRUE(Sent_Bytes(frames, 180, b)) << where << ": 180 not sent:" << Frames_Text(frames);
            EXPECT_EQ(b[0], quint8(0xC0 | (2 << 2 * (row->Tag - 1)))) << where;
            EXPECT_EQ(b[1], 0x3B) << where;
            Config_Class decoded = Decoded(before, frames);
            for (const char *temperature : temperatures) {
                const CFG_Control_Row *t = CFG_Control_Row_Find(temperature);
                if (!t || !Usable(*t) || CFG_Row_Value(*t) != CFG_Row_Control_Value(*t) || !Carried(before, frames, *t))
                    continue;
                EXPECT_EQ(Row_Value_Of(decoded, *t), CFG_Row_Control_Value(*t)) << where << ", " << temperature;
            }
        }
    }
    EXPECT_GT(walked, 0);
}

namespace {

// A control walked on a read image: set once, then set back to what it showed.
struct Set_Back_Case
{
    const char *control;                      // the row's object name
    std::vector<std::pair<int, Bytes>> bytes;  // the image's parameters that make it usable
    std::vector<int> back_as_read;            // the parameters its set back must send as read
};

} // namespace

// Controls whose change moves other fields of their words (the RPM signal, the adaptation's and the
// OBD switches, the switch and idle RPMs, the MAP sensor's offset, the enrichment's time): set back
// to what they showed at the read, the bytes read go back.
TEST_P(CfgControlSends, AControlSetBackSendsTheBytesReadOfTheFieldsItsChangeMoved)
{
    const Set_Back_Case cases[] = {
        // The idle RPM box ticked at the read, the idle and switch RPMs beyond their edits' ends.
        {"CheckBox_CFG_GPG_RPM_IR_On", {{159, {0x00, 0x01}}, {166, {0x03, 0xFF}}, {67, {0x03, 0xFF}}}, {159, 166, 67}},
        // The adaptation on, its switches in 85 unlike those of 174, the OBD switch on.
        {"CheckBox_CFG_DIC_TurnOn", {{82, {0x05, 0x08}}, {92, {0x00, 0x80}}, {85, {0x18, 0x00}}, {174, {0x00, 0x45}}},
         {85, 174}},
        // The adaptation off, the OBD correction on.
        {"CheckBox_CFG_DIC_TurnOn", {{82, {0x05, 0x08}}, {92, {0x00, 0x00}}, {85, {0x08, 0x00}}, {174, {0x00, 0x43}}},
         {85, 174}},
        // Valvetronic on with both RPM signal bits and a sensitivity of its own, a physical signal.
        {"CheckBox_CFG_PI_Valvetronic_ON", {{82, {0x05, 0x08}}, {86, {0x10, 0x00}}, {128, {0x78, 0xB8}}, {159, {0x00, 0x00}}},
         {128, 159}},
        // The enrichment by RPM on with a time beyond its edit.
        {"CheckBox_CFG_PI_Enrich_Press_On", {{82, {0x05, 0x08}}, {86, {0x00, 0x00}}, {159, {0x00, 0x08}}, {169, {0xFF, 0xFE}}},
         {169}},
        // A MAP sensor type with an offset of the controller's own.
        {"ComboBox_CFG_Map_Type", {{179, {0x29, 0x31}}}, {179, 90}},
    };
    for (const Set_Back_Case &t : cases) {
        int walked = 0;
        for (const firmware_levels::Firmware &level : Levels()) {
            Identify(level);
            Image image = Make_Image(6800u + unsigned(level), false);
            for (const auto &[id, b] : t.bytes)
                if (image.sent.count(id))
                    Image_Set(image, id, b);
            const std::string where = std::string(t.control) + ", level " + std::to_string(level);
            Read(image);
            const CFG_Control_Row *row = CFG_Control_Row_Find(t.control);
            ASSERT_NE(row, nullptr) << where;
            if (!Usable(*row))
                continue;
            QWidget *w = CFG_Row_Widget(*row);
            std::function<void(bool)> act;
            if (auto *list = qobject_cast<QComboBox *>(w)) {
                const int first = list->currentIndex();
                if (list->count() < 2)
                    continue;
                act = [list, first](bool back) {
                    list->setCurrentIndex(back ? first : first == 0 ? 1 : 0);
                    emit list->textActivated(list->currentText());
                };
            } else {
                auto *box = qobject_cast<QAbstractButton *>(w);
                ASSERT_NE(box, nullptr) << where;
                act = [box](bool) { box->click(); };
            }
            ++walked;
            act(false);
            Sent();
            act(true);
            const std::vector<Triple> frames = Sent();
            bool any = false;
            for (const int id : t.back_as_read) {
                Bytes b{};
                if (!image.sent.count(id) || !Sent_Bytes(frames, id, b))
                    continue;
                any = true;
                EXPECT_EQ(Hex(b), Hex(image.sent.at(id))) << where << ": set back, " << id << " sent";
            }
            EXPECT_TRUE(any) << where << ": set back sent none of its parameters:" << Frames_Text(frames);
        }
        // (The small family carries every case; the others some.)
        if (Group() == 3)
            EXPECT_GT(walked, 0) << t.control;
    }
}

// The MAP sensor scales the pressures the controller holds, which are sensor readings: a type picked
// or a one-bar reading set sends only its own parameters, every other parameter keeps the bytes read,
// and the pressures' edits show what those bytes read as under the sensor now (a pressure the new
// sensor reads far lower or higher included); set back, the bytes read go and every control shows
// what it showed at the read. Every class of the group, the pressures read at the ends of their wire
// form, every MAP type listed and the one-bar reading's ends.
TEST_P(CfgControlSends, TheMapSensorKeepsThePressuresBytesAndTheirEditsShowWhatTheyReadAs)
{
    const auto &table = CFG_Control_Table();
    const char *const pressures[] = {"EditFloat_CFG_PDiffPG", "EditFloat_CFG_PDiffLowGP", "EditFloat_CFG_PDiffHighGP",
                                     "EditFloat_CFG_GPG_BO_PressH", "EditFloat_CFG_GPG_BO_PressL"};
    // The pressures' words at the ends of the 10-bit reading (and with the bits above it set).
    const Bytes ends[] = {{0x03, 0xFF}, {0x00, 0x01}, {0x00, 0x00}, {0x02, 0x00}, {0xFF, 0xFF}};
    int walked = 0;
    std::size_t turn = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        // Two of the ends on each class, in turn.
        for (const std::size_t e : {turn % std::size(ends), (turn + 2) % std::size(ends)}) {
            Image image = Make_Image(6900u + unsigned(level) * 8u + unsigned(e), false);
            Image_Set(image, 82, {0x05, 0x08});    // the sensors in use
            Image_Set(image, 159, {0x10, 0x80});   // the high-pressure switch on
            for (const int id : {66, 68, 165, 171})
                if (image.sent.count(id))
                    Image_Set(image, id, ends[e]);
            // The blow-off on, its high pressure beside its flags.
            if (image.sent.count(170))
                Image_Set(image, 170, {quint8(0x80 | (ends[(e + 1) % std::size(ends)][0] & 0x1F)),
                                       ends[(e + 1) % std::size(ends)][1]});
            // A sensor type of the list where the controller holds the type (one of each in turn).
            if (image.sent.count(179))
                Image_Set(image, 179, {quint8((1 + e % 4) << 4 | (image.sent.at(179)[0] & 0x0F)), image.sent.at(179)[1]});
            Read(image);
            const CFG_Control_Row *type_row = CFG_Control_Row_Find("ComboBox_CFG_Map_Type");
            const CFG_Control_Row *one_bar_row = CFG_Control_Row_Find("EditFloat_CFG_Map_PressAdj");
            ASSERT_TRUE(type_row && one_bar_row);
            if (!Usable(*type_row) || !Usable(*one_bar_row))
                break;
            auto *types = qobject_cast<QComboBox *>(CFG_Row_Widget(*type_row));
            auto *one_bar = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*one_bar_row));
            ASSERT_TRUE(types && one_bar);
            std::map<const CFG_Control_Row *, qint32> shown_read;
            for (const CFG_Control_Row &row : table)
                if (Usable(row))
                    shown_read[&row] = CFG_Row_Control_Value(row);
            const int first_type = types->currentIndex();
            const int first_one_bar = CFG_Row_Control_Value(*one_bar_row);
            // The changes: each type listed other than the one shown, the one-bar reading's ends.
            std::vector<std::pair<std::string, std::function<void(bool)>>> changes;
            ASSERT_GE(first_type, 0) << "level " << level;
            for (int item = 0; item < types->count(); ++item)
                if (item != first_type)
                    changes.emplace_back("MAP type " + types->itemText(item).toStdString(), [types, item, first_type](bool back) {
                        types->setCurrentIndex(back ? first_type : item);
                        emit types->textActivated(types->currentText());
                    });
            for (const int to : {one_bar->MinValue, one_bar->MaxValue})
                if (to != first_one_bar)
                    changes.emplace_back("one-bar reading " + std::to_string(to), [one_bar, to, first_one_bar](bool back) {
                        one_bar->Set_Position(back ? first_one_bar : to);
                    });
            for (const auto &[name, act] : changes) {
                Read(image);
                ++walked;
                const std::string where = "level " + std::to_string(level) + ", pressures read " + Hex(ends[e]) + ", "
                                          + name;
                std::map<int, Bytes> held = image.sent;
                for (const bool back : {false, true}) {
                    act(back);
                    const std::vector<Triple> frames = Sent();
                    for (const Triple &t : frames)
                        held[t.id] = t.bytes;
                    const std::string what = where + (back ? ", set back:" : ":") + Frames_Text(frames);
                    // Of the parameters read, only the sensor's own go other than read; set back, they go
                    // as read.
                    for (const auto &[id, bytes] : held)
                        if (id != 79 && id != 95 && !send_rules::RPM_Threshold_Fixed(id, Config_Object.RPM_Virtual)
                            && image.sent.count(id) && bytes != image.sent.at(id) && (back || (id != 90 && id != 179)))
                            ADD_FAILURE() << what << ": the controller holds " << id << " " << Hex(bytes) << ", read "
                                          << Hex(image.sent.at(id));
                    // The pressures' edits show what the controller reads of the bytes it holds, and
                    // the configuration holds it; set back, what they showed at the read.
                    std::vector<Triple> all;
                    for (const auto &[id, bytes] : held)
                        all.push_back({quint8(id), bytes});
                    Config_Class holds = Decoded(Config_Object, all);
                    for (const char *pressure : pressures) {
                        const CFG_Control_Row *row = CFG_Control_Row_Find(pressure);
                        ASSERT_NE(row, nullptr) << pressure;
                        if (!Usable(*row) || !shown_read.count(row))
                            continue;
                        const qint32 shown = CFG_Row_Control_Value(*row);
                        EXPECT_EQ(shown, Row_Value_Of(holds, *row)) << what << ": " << pressure << " shows other than held";
                        EXPECT_EQ(CFG_Row_Value(*row), Row_Value_Of(holds, *row))
                            << what << ": " << pressure << " holds other than the controller";
                    }
                    if (back)
                        for (const auto &[row, shown] : shown_read)
                            EXPECT_EQ(CFG_Row_Control_Value(*row), shown) << what << ": " << row->Name;
                }
            }
        }
        ++turn;
    }
    if (Group() != 1)   // (the variant has no pressure sensors)
        EXPECT_GT(walked, 0);
}

// The high-pressure switch, greyed while the sensors are off, shows its flag (which goes out) once
// the sensors are on again.
TEST_P(CfgControlSends, TheHighPressureSwitchShowsItsFlagWhenTheSensorsComeOnAgain)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        Image image = Make_Image(6820u + unsigned(level), false);
        Image_Set(image, 82, {0x05, 0x18});
        Image_Set(image, 159, {0x00, 0x80});
        // Read twice (as R reads it again): the second fill finds the switch greyed.
        Read(image);
        Read(image);
        QCheckBox *sensors_off = CFG_Pages()->CheckBox_CFG_CS_TurnOff_On;
        QCheckBox *high = CFG_Pages()->CheckBox_CFG_PDiffHighOnGP;
        ASSERT_TRUE(sensors_off && high);
        if (!sensors_off->isEnabled() || !sensors_off->isChecked())
            continue;
        ++walked;
        EXPECT_FALSE(high->isEnabled()) << "level " << level;
        sensors_off->click();
        if (!high->isEnabled())
            continue;
        EXPECT_TRUE(high->isChecked()) << "level " << level << ": the switch enabled again shows it off";
        Bytes b{};
        if (Sent_Bytes(Sent(), 159, b))
            EXPECT_EQ(b[1] & 0x80, 0x80) << "level " << level;
    }
    EXPECT_GT(walked, 0);
}

// An RPM edit set beside one holding a value read beyond its range, on its own side of the edit set:
// the other's bytes go back as read.
TEST_P(CfgControlSends, AnRpmBesideTheOneSetGoesBackAsRead)
{
    struct Case
    {
        const char *set;     // the edit the technician sets
        qint32 value;        // to this
        int held_id;         // the parameter of the other edit, read beyond its range
        Bytes held;          // as the period of 8000 rpm, or the longest period (457 rpm)
    };
    const Case cases[] = {{"EditFloat_CFG_GPG_RPM_PW_Petrol", 6500, 131, {0xFF, 0xFE}},
                          {"EditFloat_CFG_GPG_RPM_PW_Gas", 2500, 130, {0x0E, 0xA6}},
                          {"EditFloat_CFG_Map_RPM_From", 2000, 133, {0x0E, 0xA6}},
                          {"EditFloat_CFG_RpmPG", 3000, 166, {0x0E, 0xA6}}};
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        for (const Case &c : cases) {
            Identify(level);
            Image image = Make_Image(6830u + unsigned(level), false);
            // The petrol-by-RPM switch and the idle RPM on, the other's period in its place.
            Image_Set(image, 92, {0x05, 0x01});
            Image_Set(image, 159, {0x00, 0x01});
            Image_Set(image, 132, {0x1D, 0x4C});   // from 4000 rpm
            Image_Set(image, c.held_id, c.held);
            Read(image);
            const std::string where = "level " + std::to_string(level) + ", " + c.set;
            const CFG_Control_Row *row = CFG_Control_Row_Find(c.set);
            ASSERT_NE(row, nullptr);
            auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row));
            if (!edit || !Usable(*row))
                continue;
            ++walked;
            edit->Set_Position(c.value);
            Bytes b{};
            ASSERT_TRUE(Sent_Bytes(Sent(), c.held_id, b)) << where << ": " << c.held_id << " not sent";
            EXPECT_EQ(Hex(b), Hex(c.held)) << where << ": " << c.held_id;
        }
    }
    EXPECT_GT(walked, 10);
}

// What an edit shows is what goes out: an RPM no period reads as goes as the one just below, shown; a
// pressure beyond what the sensor's reading carries goes as the highest it carries, shown; below level
// 63 the rich count takes only what its byte holds.
TEST_F(CfgControlSends, AnEditShowsTheValueItsParameterCarries)
{
    struct Case
    {
        int level;
        const char *edit;
        qint32 value;
        qint32 shown;   // what the edit shows, and what goes out
    };
    const Case cases[] = {{687, "EditFloat_CFG_GPG_RPM_PW_Petrol", 7000, 6999}, {386, "EditFloat_CFG_RpmPG", 6300, 6299},
                          {687, "EditFloat_CFG_RpmPG", 7300, 7299},          {686, "EditFloat_CFG_RpmPG", 8000, 8000},
                          {362, "EditFloat_CFG_GI_CorrFac", 255, 255},        {687, "EditFloat_CFG_GI_CorrFac", 32000, 32000}};
    for (const Case &c : cases) {
        Identify(c.level);
        Image image = Make_Image(6850u + unsigned(c.level), false);
        Image_Set(image, 92, {0x05, 0x01});
        Image_Set(image, 159, {0x10, 0x00});   // the rich correction on
        Read(image);
        const std::string where = "level " + std::to_string(c.level) + ", " + c.edit + " set to " + std::to_string(c.value);
        const CFG_Control_Row *row = CFG_Control_Row_Find(c.edit);
        ASSERT_NE(row, nullptr);
        auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row));
        ASSERT_TRUE(edit && Usable(*row)) << where;
        EXPECT_GE(edit->MaxValue, c.value) << where;
        const Config_Class before = Config_Object;
        edit->Set_Position(c.value);
        const std::vector<Triple> frames = Sent();
        EXPECT_EQ(CFG_Row_Control_Value(*row), c.shown) << where;
        ASSERT_TRUE(Carried(before, frames, *row)) << where << ":" << Frames_Text(frames);
        Config_Class decoded = Decoded(before, frames);
        EXPECT_EQ(Row_Value_Of(decoded, *row), c.shown) << where << ":" << Frames_Text(frames);
    }
    // Below level 63 the count's edit ends where its byte does.
    Identify(362);
    Read(Make_Image(6862u, false));
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_CorrFac->MaxValue, 255);
}

// While parameter 168 carries the pressure drop (the enrichment by pressure on, from level 80), the
// enrichment RPM's edit is greyed: an RPM set there would go out as a pressure.
TEST_F(CfgControlSends, TheEnrichmentRpmIsGreyedWhile168CarriesThePressureDrop)
{
    int walked = 0;
    for (const int level : {386, 387, 686, 687}) {
        for (const bool pressure : {false, true}) {
            Identify(level);
            Image image = Make_Image(6870u + unsigned(level), false);
            Image_Set(image, 159, {0x00, 0x08});   // the enrichment by RPM on
            Image_Set(image, 86, {quint8(pressure ? 0x40 : 0x00), 0x00});
            Read(image);
            const std::string where = "level " + std::to_string(level) + (pressure ? ", by pressure too" : "");
            ASSERT_TRUE(Config_Object.Enrichment_Petrol_ON) << where;
            ASSERT_EQ(Config_Object.CFG_PI_Extra_ON, pressure) << where;
            if (pressure) {
                ++walked;
                EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM->isEnabled()) << where;
            } else if (CFG_Pages()->CheckBox_CFG_PI_Enrich_Power_On->isEnabled()) {
                EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM->isEnabled()) << where;
            }
        }
    }
    EXPECT_GT(walked, 2);
}

// The enrichments by RPM and by pressure drop share 168. Each box ticked and unticked (or the
// reverse) over every wire end of the word and random words, with either enrichment on or off as
// read: the word the controller then holds reads, by the switches it holds, as the edit it serves
// shows (the RPM's, or the drop's from level 80 with the enrichment by pressure on), the bit of the
// enrichment by pressure stays as read where the level does not offer it, and set back, 86, 159 and
// 168 go back as read.
TEST_P(CfgControlSends, TheEnrichmentBoxesSend168AsShownAndSetBackSendTheBytesRead)
{
    int walked = 0, offered = 0;
    const CFG_Control_Row *press_row = CFG_Control_Row_Find("CheckBox_CFG_PI_Enrich_Press_On");
    ASSERT_NE(press_row, nullptr);
    // What an edit shows against what the controller reads (a value held beyond the edit's range
    // shows at its end, as after a read).
    const auto shows = [](const TSpinEditFloat *edit, qint32 got) {
        return edit->Position() == got || (got == Config_Object.Enrichment_Petrol_RPM && edit->Position() == edit->SPF_Clamp(got));
    };
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        Param_List_Build();
        if (Param_Reply_Index(168) < 0)
            continue;
        const CFG_Control_Row *power = CFG_Control_Row_Find("CheckBox_CFG_PI_Enrich_Power_On");
        offered += power && (!power->Feature || power->Feature());
        std::mt19937 random(Control_Base_Seed() + unsigned(level));
        std::vector<Bytes> words(std::begin(Ends), std::end(Ends));
        for (int k = 0; k < 2; ++k)
            words.push_back({quint8(random()), quint8(random())});
        const Image base = Make_Image(Control_Base_Seed() + 7u * unsigned(level), false);
        for (const Bytes word : words)
            for (const bool power : {false, true})
                for (const bool press : {false, true})
                    for (const char *name : {"CheckBox_CFG_PI_Enrich_Power_On", "CheckBox_CFG_PI_Enrich_Press_On"}) {
                        // (A box of a feature the level lacks is greyed whatever was read.)
                        const CFG_Control_Row *row = CFG_Control_Row_Find(name);
                        if (row->Feature ? !row->Feature() : !CFG_Enrich_Press_Offered())
                            continue;
                        Image image = base;
                        Image_Set(image, 168, word);
                        const Bytes b159 = image.sent.at(159), b86 = image.sent.at(86);
                        Image_Set(image, 159, {b159[0], quint8((b159[1] & ~0x08) | (power ? 0x08 : 0))});
                        Image_Set(image, 86, {quint8((b86[0] & ~0x40) | (press ? 0x40 : 0)), b86[1]});
                        Read(image);
                        auto *box = qobject_cast<QAbstractButton *>(CFG_Row_Widget(*row));
                        if (!box || !Usable(*row))
                            continue;
                        ++walked;
                        const bool press_offered = Usable(*press_row);
                        std::map<int, Bytes> held = image.sent;
                        for (const bool back : {false, true}) {
                            box->click();
                            const std::vector<Triple> frames = Sent();
                            for (const Triple &t : frames)
                                held[t.id] = t.bytes;
                            const std::string where = "level " + std::to_string(level) + ", 168 read " + Hex(word)
                                                      + (power ? ", by RPM on" : ", by RPM off")
                                                      + (press ? ", by pressure on" : ", by pressure off") + ", " + name
                                                      + (back ? " set back" : " set") + ": sent" + Frames_Text(frames);
                            std::vector<Triple> all;
                            for (const auto &[id, b] : held)
                                all.push_back({quint8(id), b});
                            const Config_Class holds = Decoded(Config_Object, all);
                            const bool drop = FW_Level_80() && holds.CFG_PI_Extra_ON;
                            const TSpinEditFloat *serves = drop ? CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop
                                                                : CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM;
                            if (Shown_Enabled(serves) && (drop || holds.Enrichment_Petrol_ON))
                                EXPECT_TRUE(shows(serves, holds.Enrichment_Petrol_RPM))
                                    << where << "; " << serves->objectName().toStdString() << " shows "
                                    << serves->Position() << ", the controller reads " << holds.Enrichment_Petrol_RPM;
                            if (!press_offered)
                                EXPECT_EQ(held.at(86)[0] & 0x40, image.sent.at(86)[0] & 0x40)
                                    << where << ": the enrichment by pressure, which the level does not offer, changed";
                            if (!back)
                                continue;
                            for (const int id : {86, 159, 168})
                                EXPECT_EQ(Hex(held.at(id)), Hex(image.sent.at(id))) << where << ": " << id;
                        }
                    }
    }
    // (Groups 5 and 6 have no enrichment by RPM; a share of a group may have none.)
    if (offered > 0)
        EXPECT_GT(walked, 0);
}

// The sequential and group buttons give the value their fills show: neither is ticked with mono
// injection, whatever the group bit.
TEST_P(CfgControlSends, TheInjectionButtonsGiveWhatTheyShowWithMonoInjection)
{
    for (const firmware_levels::Firmware &level : Levels())
        for (const quint8 flags : {quint8(0x04), quint8(0x24), quint8(0x00), quint8(0x20)}) {
            Identify(level);
            Image image = Make_Image(6830u + unsigned(level), false);
            Image_Set(image, 82, {0x05, quint8(0x08 | flags)});
            Read(image);
            for (const char *name : {"RadioButton_CFG_PI_Inj_Seq", "RadioButton_CFG_PI_Inj_Group"}) {
                const CFG_Control_Row *row = CFG_Control_Row_Find(name);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(CFG_Row_Value(*row), CFG_Row_Control_Value(*row))
                    << name << ", level " << level << ", 82 byte 2 " << int(flags | 0x08);
            }
        }
}

// With the power-mode firmware and the adaptation on, 174 holds the adaptation's switches: 85 goes
// back as read whatever its bits 3 and 4 hold, and carries no power switch.
TEST_P(CfgControlSends, TheAdaptationSwitchBitsOf85GoBackAsReadWhile174HoldsThem)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels())
        for (const Bytes read_85 : {Bytes{0x18, 0x00}, Bytes{0x7F, 0x12}, Bytes{0x00, 0x00}, Bytes{0x08, 0x25}}) {
            Identify(level);
            if (!FW_Ident.FW_DIC_Power_Flag)
                continue;
            ++walked;
            Image image = Make_Image(6840u + unsigned(level), false);
            Image_Set(image, 92, {0x00, 0x80});
            Image_Set(image, 85, read_85);
            Image_Set(image, 174, {0x00, 0x40});
            Read(image);
            const std::string where = "level " + std::to_string(level) + ", 85 read as " + Hex(read_85);
            ASSERT_TRUE(Config_Object.DIC_Power_ON) << where;
            EXPECT_FALSE(Config_Object.DIC_Adaptation_ON) << where;
            Bytes b{};
            Param_Encode_Bytes(85, b[0], b[1]);
            EXPECT_EQ(Hex(b), Hex(read_85)) << where;
            Config_Class copy = Config_Object;
            const bool swapped = Swapped(85);
            Param_Decode_Bytes_Into(copy, 85, swapped ? read_85[1] : read_85[0], swapped ? read_85[0] : read_85[1]);
            EXPECT_TRUE(copy.DIC_Power_ON) << where << ": 85 alone clears the power switch";
            EXPECT_FALSE(copy.DIC_Adaptation_ON) << where << ": 85 alone sets the adaptation switch";
        }
    EXPECT_GT(walked, 0);
}

// Injection set back to the kind read gives back the boxes only sequential injection allows as
// read (greyed with mono or group injection, ticked again with sequential injection), and with them
// the RPM signal their handlers move.
TEST_P(CfgControlSends, TheInjectionKindSetBackGivesBackTheSequentialBoxesAsRead)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels())
        for (const quint8 kind : {quint8(0x04), quint8(0x20), quint8(0x24), quint8(0x00)}) {
            Identify(level);
            Image image = Make_Image(6850u + unsigned(level), false);
            for (const auto &[id, b] : {std::pair<int, Bytes>{82, {0x05, quint8(0x08 | kind)}}, {86, {0x10, 0x00}},
                                        {128, {0x78, 0xB8}}, {159, {0x00, 0x00}}})
                if (image.sent.count(id))
                    Image_Set(image, id, b);
            Read(image);
            CFG_Page_Controls &f = *CFG_Pages();
            QRadioButton *first = (kind & 0x04) ? f.RadioButton_CFG_PI_Inj_Mono
                                  : kind        ? f.RadioButton_CFG_PI_Inj_Group
                                                : f.RadioButton_CFG_PI_Inj_Seq;
            // (Sequential injection read goes to group injection and back.)
            QRadioButton *seq = kind ? f.RadioButton_CFG_PI_Inj_Seq : f.RadioButton_CFG_PI_Inj_Group;
            if (!first || !seq || !seq->isEnabled() || !first->isEnabled() || !first->isChecked())
                continue;
            ++walked;
            const std::string where = "level " + std::to_string(level) + ", 82 byte 2 " + std::to_string(0x08 | kind);
            seq->click();
            Sent();
            first->click();
            const std::vector<Triple> frames = Sent();
            for (const int id : {82, 86, 128, 159}) {
                Bytes b{};
                if (image.sent.count(id) && Sent_Bytes(frames, id, b))
                    EXPECT_EQ(Hex(b), Hex(image.sent.at(id))) << where << ": set back, " << id << " sent";
            }
        }
    EXPECT_GT(walked, 0);
}

// Mono injection unticks the map recording and the adaptation. Set back to the kind read, every
// kind gives back 82, 92 and the adaptation switches (85, 174) as read; so does the map recording
// ticked and unticked again, whatever the adaptation beside it held. Unticked, the recording's
// cleared flag goes out also when the adaptation is off already.
TEST_P(CfgControlSends, TheMapRecordingAndTheAdaptationComeBackAsReadWithTheInjectionKind)
{
    int kinds = 0, recordings = 0;
    for (const firmware_levels::Firmware &level : Levels())
        for (const quint8 kind : {quint8(0x00), quint8(0x04), quint8(0x20)})
            for (const quint8 save_map : {quint8(0x00), quint8(0x02)})
                for (const quint8 adaptation : {quint8(0x00), quint8(0x80)}) {
                    Identify(level);
                    Image image = Make_Image(6860u + unsigned(level) + kind + save_map + adaptation, false);
                    Image_Set(image, 82, {0x05, quint8(0x08 | kind | save_map)});
                    Image_Set(image, 92, {0x05, quint8(0x01 | adaptation)});
                    Image_Set(image, 85, {0x1B, 0x25});
                    if (image.sent.count(86))
                        Image_Set(image, 86, {0x10, 0x00});   // Valvetronic, where the level has it
                    const std::string where = "level " + std::to_string(level) + ", 82 byte 2 "
                                              + std::to_string(0x08 | kind | save_map) + ", 92 byte 2 "
                                              + std::to_string(0x01 | adaptation);
                    CFG_Page_Controls &f = *CFG_Pages();
                    const auto expect_as_read = [&](const std::vector<Triple> &frames, const std::string &what) {
                        for (const Triple &t : frames)
                            if (t.id == 82 || t.id == 92 || t.id == 85 || t.id == 174) {
                                EXPECT_EQ(Hex(t.bytes), Hex(image.sent.at(t.id))) << where << ", " << what << ": " << int(t.id);
                            }
                    };
                    // The injection kind there and back (mono read goes to group, the others to mono).
                    Read(image);
                    QRadioButton *first = kind == 0x04 ? f.RadioButton_CFG_PI_Inj_Mono
                                          : kind == 0x20 ? f.RadioButton_CFG_PI_Inj_Group
                                                         : f.RadioButton_CFG_PI_Inj_Seq;
                    QRadioButton *other = kind == 0x04 ? f.RadioButton_CFG_PI_Inj_Group : f.RadioButton_CFG_PI_Inj_Mono;
                    if (first && other && first->isChecked() && first->isEnabled() && other->isEnabled()) {
                        ++kinds;
                        other->click();
                        Sent();
                        first->click();
                        const std::vector<Triple> frames = Sent();
                        EXPECT_FALSE(frames.empty()) << where;
                        expect_as_read(frames, "the injection kind set back");
                        EXPECT_EQ(f.CheckBox_CFG_Map_Record_On->isChecked(), Config_Object.Save_Map) << where;
                        EXPECT_EQ(f.CheckBox_CFG_DIC_TurnOn->isChecked(), Config_Object.Auto_Corr_MAP) << where;
                    }
                    // The map recording there and back.
                    Read(image);
                    QCheckBox *record = f.CheckBox_CFG_Map_Record_On;
                    if (record && record->isEnabled()) {
                        ++recordings;
                        record->click();
                        Sent();
                        record->click();
                        const std::vector<Triple> frames = Sent();
                        Bytes b{};
                        EXPECT_TRUE(Sent_Bytes(frames, 82, b)) << where << ": the recording set back sent no 82";
                        expect_as_read(frames, "the map recording set back");
                    }
                }
    // (The small family's kinds come back without both buttons usable; the variant records no map.)
    if (Group() >= 5)
        EXPECT_GT(kinds, 0);
    if (Group() != 1)
        EXPECT_GT(recordings, 0);
}

// The petrol filter's edit stays usable while its caption is greyed: it shows the filter of the
// configuration read (also one beyond its range), never the one of an earlier configuration.
TEST_P(CfgControlSends, ThePetrolFilterEditShowsTheFilterReadAlsoWithItsCaptionGreyed)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        for (const auto &[first, second, shown] :
             {std::tuple<Bytes, Bytes, int>{{0x09, 0xC4}, {0x01, 0x90}, 400}, {{0x01, 0x90}, {0x00, 0x00}, 0},
              {{0x00, 0x00}, {0xFF, 0xFF}, 0xFFFF}}) {
            Image image = Make_Image(6870u + unsigned(level), false);
            if (!image.sent.count(89))
                continue;
            Image_Set(image, 89, first);
            Read(image);
            Image_Set(image, 89, second);
            Read(image);
            TSpinEditFloat *edit = CFG_Pages()->EditFloat_CFG_PI_Filter;
            if (!edit || !edit->isEnabled())
                continue;
            ++walked;
            EXPECT_EQ(edit->Position(), shown) << "level " << level << ", 89 read " << Hex(first) << " then " << Hex(second);
        }
    }
    EXPECT_GT(walked, 0);
}

// A pressure set beyond what its sensor's reading carries goes as the highest it carries, and the
// edit shows that; also where the reading gives several top words one value (one of them held).
TEST_P(CfgControlSends, APressureSetBeyondItsReadingShowsWhatGoesOut)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels())
        for (const Bytes held : {Bytes{0x03, 0xFA}, Bytes{0x03, 0xFE}, Bytes{0x03, 0xBE}, Bytes{0x03, 0xFF}}) {
            Identify(level);
            Image image = Make_Image(6880u + unsigned(level), false);
            if (!image.sent.count(165))
                continue;
            Image_Set(image, 82, {0x05, 0x08});    // the sensors in use
            Image_Set(image, 159, {0x10, 0x80});   // the high-pressure switch on
            Image_Set(image, 165, held);
            Read(image);
            const CFG_Control_Row *row = CFG_Control_Row_Find("EditFloat_CFG_PDiffHighGP");
            ASSERT_NE(row, nullptr);
            auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row));
            if (!edit || !Usable(*row) || CFG_Row_Control_Value(*row) == edit->MaxValue)
                continue;
            ++walked;
            const std::string where = "level " + std::to_string(level) + ", 165 read " + Hex(held);
            const Config_Class before = Config_Object;
            edit->Set_Position(edit->MaxValue);
            const std::vector<Triple> frames = Sent();
            ASSERT_TRUE(Carried(before, frames, *row)) << where << ":" << Frames_Text(frames);
            Config_Class decoded = Decoded(before, frames);
            EXPECT_EQ(CFG_Row_Control_Value(*row), Row_Value_Of(decoded, *row)) << where << ":" << Frames_Text(frames);
        }
    if (Group() != 1)   // (the variant has no pressure sensors)
        EXPECT_GT(walked, 0);
}

// The temperatures' edits show what their sensors read: a value set goes as the nearest degree the
// sensor's type reads, shown; a type picked shows the temperatures its frames carry.
TEST_P(CfgControlSends, TemperatureEditsShowWhatTheirSensorsRead)
{
    int set = 0, picked = 0;
    // Two images a level; one whose vaporiser sensor, picked of another type, does not read the
    // recording temperature held (116 goes as 115); one whose gas sensor does not read the
    // preheating temperature set (108 goes as 107).
    std::vector<std::tuple<firmware_levels::Firmware, unsigned, bool>> images;
    for (const auto &[level, seed] : {std::pair<int, unsigned>{386, 1030242u}, {686, 14420330u}})
        if (In_Group(level))
            images.emplace_back(level, seed, false);
    for (const firmware_levels::Firmware &level : Levels())
        for (const bool ends : {false, true})
            images.emplace_back(level, 6890u + unsigned(level) * 2u + (ends ? 1u : 0u), ends);
    for (const auto &[level, seed, ends] : images) {
        Identify(level);
        const Image image = Make_Image(seed, ends);
        const std::string where = "level " + std::to_string(level) + ", " + image.name;
        for (const char *name : {"EditFloat_CFG_TVapPG", "EditFloat_CFG_TVapGP", "EditFloat_CFG_PrechTempPG"}) {
            Read(image);
            const CFG_Control_Row *row = CFG_Control_Row_Find(name);
            ASSERT_NE(row, nullptr);
            auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row));
            if (!edit || !Usable(*row))
                continue;
            for (int value = edit->MinValue; value <= edit->MaxValue; ++value) {
                const Config_Class before = Config_Object;
                edit->Set_Position(value);
                const std::vector<Triple> frames = Sent();
                if (frames.empty() || !Carried(before, frames, *row))
                    continue;
                ++set;
                Config_Class decoded = Decoded(before, frames);
                EXPECT_EQ(CFG_Row_Control_Value(*row), Row_Value_Of(decoded, *row))
                    << where << ", " << name << " set to " << value << ":" << Frames_Text(frames);
            }
        }
        for (const char *name : {"ComboBox_CFG_TMP_Gas", "ComboBox_CFG_TMP_Vap"}) {
            Read(image);
            const CFG_Control_Row *row = CFG_Control_Row_Find(name);
            auto *list = row ? qobject_cast<QComboBox *>(CFG_Row_Widget(*row)) : nullptr;
            if (!list || !Usable(*row))
                continue;
            for (int item = 0; item < list->count(); ++item) {
                if (item == list->currentIndex())
                    continue;
                const Config_Class before = Config_Object;
                list->setCurrentIndex(item);
                emit list->textActivated(list->currentText());
                const std::vector<Triple> frames = Sent();
                Config_Class decoded = Decoded(before, frames);
                for (const CFG_Control_Row &other : CFG_Control_Table()) {
                    auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(other));
                    if (!edit || !Carried(before, frames, other))
                        continue;
                    const qint32 got = Row_Value_Of(decoded, other);
                    // (A temperature held beyond what its edit shows stays shown at the edit's end.)
                    if (edit->SPF_Clamp(got) != got)
                        continue;
                    ++picked;
                    EXPECT_EQ(CFG_Row_Control_Value(other), got)
                        << where << ", " << name << " item " << item << ", " << other.Name << ":" << Frames_Text(frames);
                }
            }
        }
    }
    EXPECT_GT(set, 0);
    EXPECT_GT(picked, 0);
}

// The gas sensor's type changed from each type to each other, on every class that has the types and
// the preheating temperature, over random and end images and every preheating reading the first type
// tells apart: the preheating temperature shows what its bytes sent read as by the type picked, and
// the type set back sends the bytes read and shows the temperature read.
TEST_P(CfgControlSends, TheGasSensorTypeChangedShowsThePreheatingTemperatureSentAndSetBackTheOneRead)
{
    int picked = 0;
    std::set<int> levels_walked;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        const CFG_Control_Row *type_row = CFG_Control_Row_Find("ComboBox_CFG_TMP_Gas");
        const CFG_Control_Row *temp_row = CFG_Control_Row_Find("EditFloat_CFG_PrechTempPG");
        ASSERT_TRUE(type_row && temp_row);
        for (const bool ends : {false, true}) {
            Image image = Make_Image(7400u + unsigned(level) * 2u + (ends ? 1u : 0u), ends);
            if (!image.sent.count(180) || !image.sent.count(173))
                break;
            // Preheating on and the sensors not switched off: the preheating temperature is usable.
            Bytes flags = image.sent[82];
            flags[1] = quint8((flags[1] | 0x88) & ~0x10);
            Image_Set(image, 82, flags);
            for (int from = 0; from <= 2; ++from) {
                // Each reading of the first type's table once (the degrees it shows), the image's own too.
                Bytes types = image.sent[180];
                types[0] = quint8((types[0] & ~0x03) | from);
                Image_Set(image, 180, types);
                for (int to = 0; to <= 2; ++to) {
                    if (to == from)
                        continue;
                    // The image's reading, and the degrees the first type reads that the second has no
                    // reading of (they go out a degree apart): those beyond the range the user may set,
                    // every third within it, shared between the two images.
                    std::vector<Bytes> readings = {image.sent[173]};
                    std::set<qint32> degrees;
                    for (int raw = 0, apart = 0, chosen = 0; raw <= 1023; ++raw) {
                        const qint32 d = DATA_Temp_Type_From_Table(from, raw) / 10;
                        if (DATA_Temp_Type_From_Table(to, DATA_Temp_Type_To_Raw(to, d)) / 10 == d || !degrees.insert(d).second)
                            continue;
                        const bool beyond = d < temp_row->Min || d > temp_row->Max;
                        if ((beyond || apart++ % 3 == 0) && chosen++ % 2 == int(ends))
                            readings.push_back({quint8(raw >> 8), quint8(raw)});
                    }
                    for (const Bytes &reading : readings) {
                        Image_Set(image, 173, reading);
                        Read(image);
                        auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(*type_row));
                        auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*temp_row));
                        if (!list || !edit || !Usable(*type_row) || !Usable(*temp_row))
                            break;
                        levels_walked.insert(level);
                        const std::string where = "level " + std::to_string(level) + ", " + image.name + ", 173 read "
                                                  + Hex(reading) + ", gas sensor type " + std::to_string(from) + " to "
                                                  + std::to_string(to);
                        const qint32 shown_read = CFG_Row_Control_Value(*temp_row);
                        const Config_Class before = Config_Object;
                        list->setCurrentIndex(to);
                        emit list->textActivated(list->currentText());
                        const std::vector<Triple> frames = Sent();
                        const Config_Class decoded = Decoded(before, frames);
                        Bytes sent{};
                        if (Sent_Bytes(frames, 173, sent)) {
                            ++picked;
                            Config_Class holds = decoded;
                            const qint32 got = Row_Value_Of(holds, *temp_row);
                            EXPECT_EQ(CFG_Row_Control_Value(*temp_row), got) << where << ":" << Frames_Text(frames);
                        }
                        // Set back: the bytes read go out, the temperature read shows.
                        list->setCurrentIndex(from);
                        emit list->textActivated(list->currentText());
                        const std::vector<Triple> back = Sent();
                        if (Sent_Bytes(back, 173, sent))
                            EXPECT_EQ(Hex(sent), Hex(reading)) << where << ", set back:" << Frames_Text(back);
                        EXPECT_EQ(CFG_Row_Control_Value(*temp_row), shown_read) << where << ", set back";
                        if (::testing::Test::HasFailure())
                            return;
                    }
                }
            }
        }
    }
    // Where a class of the group has the types, the changes were walked.
    if (!levels_walked.empty())
        EXPECT_GT(picked, 0);
}

// Below level 72 the RPM signal's threshold of a virtual source (and of the variant firmware) is the
// program's own. On every class below 72 that has it, with the MAP sensor's one-bar reading at each
// end of its form (00 01 makes the reading 205 a pressure of 118169, beyond what 128 carries there)
// and 128 read at random, every other time as a pressure word: the threshold edit shows what 128 goes
// out as, and 128 goes as read only where the word read reads as the threshold shown. The car file
// the program writes opens again on its class (with 00 01 and one end more), and the files of 00 01
// open on every class without a refusal at RPM_Sensitiv (the big family's two groups, which alone
// have 128 below level 72, take every other class each).
TEST_P(CfgControlSends, TheFixedRpmThresholdShowsWhatGoesOutAndItsCarFileOpensOnEveryClass)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::pair<firmware_levels::Firmware, QString>> files;   // the files of 00 01, by class
    constexpr size_t beyond = 3;                                          // Ends[3] is 00 01
    for (const firmware_levels::Firmware &level : Levels()) {
        for (size_t e = 0; e < std::size(Ends); ++e) {
            Identify(level);
            Image image = Make_Image(Control_Base_Seed() + 7700u + unsigned(level) * 16u + unsigned(e), false);
            // (The small family's list has no 128 below level 72.)
            if (FW_Level_72() || !image.sent.count(128) || !image.sent.count(159))
                break;
            Image_Set(image, 90, Ends[e]);
            Bytes source = image.sent[159];
            source[0] = quint8(source[0] | 0x02);
            Image_Set(image, 159, source);
            Bytes word = image.sent[128];
            if (e % 2)
                word[0] = quint8((word[0] | 0x40) & ~0x20);
            Image_Set(image, 128, word);
            Read(image);
            SCOPED_TRACE("level " + std::to_string(level) + ", " + image.name + ", 90 read " + Hex(Ends[e]) + ", 128 read "
                         + Hex(word));
            ASSERT_TRUE(send_rules::RPM_Threshold_Fixed(128, true));
            TSpinEditFloat *edit = CFG_Pages()->EditFloat_CFG_SourceRPM;
            ASSERT_NE(edit, nullptr);
            const qint32 shown = edit->SPF_Clamp(edit->Position());
            EXPECT_EQ(shown, send_rules::RPM_Threshold_Fixed_Value()) << "the fixed threshold shown";
            quint8 b1 = 0, b2 = 0;
            ASSERT_TRUE(Param_Encode_Bytes(128, b1, b2));
            const Bytes sent{b1, b2};
            Config_Class as_read = Config_Object, as_sent = Config_Object;
            const bool read_as_shown = Decoded(as_read, {{128, word}}).RPM_Sensitiv == shown;
            quint8 hi = 0, lo = 0;
            DATA_Sens_To_Bytes(shown, hi, lo);
            EXPECT_EQ(Hex(sent), read_as_shown ? Hex(word) : Hex({hi, lo})) << "128 goes out";
            // (The form's readings lie less than three apart.)
            const qint32 reads = Decoded(as_sent, {{128, sent}}).RPM_Sensitiv;
            EXPECT_LE(std::abs(reads - shown), 2) << "128 sent reads as " << reads << ", the edit shows " << shown;
            if (e != beyond && e != size_t(level) % std::size(Ends))
                continue;
            const QString path = dir.filePath(QStringLiteral("level%1_%2.cfg").arg(int(level)).arg(e));
            Car_File_Data data;
            ASSERT_EQ(CFG_File_Write_All(path, data, {}), Car_File_Result::Done) << Car_File_Error.toStdString();
            EXPECT_EQ(CFG_File_Read_All(path, data, {true, false}), Car_File_Result::Done) << Car_File_Error.toStdString();
            PRM_Free();
            if (e == beyond)
                files.emplace_back(level, path);
        }
        if (::testing::Test::HasFailure())
            return;
    }
    const std::vector<firmware_levels::Firmware> every = firmware_levels::Versions();
    for (size_t k = Group() == 5 ? 0 : 1; k < every.size() && !files.empty(); k += 2) {
        const auto &[from, path] = files[(k / 2) % files.size()];
        Identify(every[k]);
        Car_File_Data data;
        CFG_File_Read_All(path, data, {true, false});
        PRM_Free();
        EXPECT_FALSE(Car_File_Error.contains(QLatin1String("RPM_Sensitiv ")))
            << "the file of " << from << " with 90 read 00 01 opened on " << every[k] << ": " << Car_File_Error.toStdString();
    }
}

// Every edit set to the ends of its range shows what goes out, whatever the MAP sensor's one-bar
// reading a pressure is read by: a value whose reading lies beyond the range goes as the nearest one
// toward the range that the edit shows (the adaptation's vacuum at 70 read as 71).
TEST_P(CfgControlSends, AnEditSetToAnEndOfItsRangeShowsWhatGoesOut)
{
    int walked = 0;
    // Each level at one of four readings (drawn by the seed), and an image whose reading gives the
    // vacuum's end a word of its own.
    std::vector<std::tuple<firmware_levels::Firmware, unsigned, int>> images;
    if (In_Group(386))
        images.emplace_back(386, 21470217u, 0);
    for (const firmware_levels::Firmware &level : Levels())
        for (const int reading : {std::array<int, 4>{500, 1316, 2150, 3000}[(Control_Base_Seed() + unsigned(level)) % 4]})
            images.emplace_back(level, 6900u + unsigned(level), reading);
    for (const auto &[level, seed, reading] : images) {
        Identify(level);
        Image image = Make_Image(seed, false);
        if (reading)
            Image_Set(image, 90, {quint8(reading >> 8), quint8(reading)});
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            if (!row.Param_ID || row.Send == CFG_Send::None)
                continue;
            Read(image);
            auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
            if (!edit || !Usable(row))
                continue;
            for (const int end : {edit->MinValue, edit->MaxValue}) {
                const Config_Class before = Config_Object;
                edit->Set_Position(end);
                const std::vector<Triple> frames = Sent();
                if (frames.empty() || !Carried(before, frames, row))
                    continue;
                ++walked;
                Config_Class decoded = Decoded(before, frames);
                EXPECT_EQ(CFG_Row_Control_Value(row), Row_Value_Of(decoded, row))
                    << "level " << level << ", " << image.name << ", one bar read as "
                    << (reading ? std::to_string(reading) : std::string("generated")) << ", " << row.Name << " set to "
                    << end << ":" << Frames_Text(frames);
            }
        }
    }
    EXPECT_GT(walked, 100);
}

// The free injector type's duty cycle, shown in percent of the period: every percent set goes out as
// a duty that reads as that percent (or as the longest duty its word holds, shown); set back, and the type picked away and back, send the duty and
// the second opening pulse read.
TEST_P(CfgControlSends, TheDutyCycleShownIsTheDutySentAndSetBackSendsTheDutyRead)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        Image image = Free_Type_Image(6910u + unsigned(level));
        Image_Set(image, 73, {0x76, 0x8A});       // a duty between two percents
        Image_Set(image, 74, {0xB9, 0x8B});
        if (image.sent.count(157))
            Image_Set(image, 157, {0x5E, 0x0C});
        Read(image);
        CFG_Page_Controls &f = *CFG_Pages();
        const CFG_Control_Row *row = CFG_Control_Row_Find("EditFloat_CFG_GI_ImpDC");
        ASSERT_NE(row, nullptr);
        TSpinEditFloat *duty = f.EditFloat_CFG_GI_ImpDC;
        if (!duty || !Usable(*row))
            continue;
        ++walked;
        const std::string where = "level " + std::to_string(level);
        const auto expect_as_read = [&](const std::vector<Triple> &frames, const std::string &what) {
            for (const Triple &t : frames)
                if (t.id == 73 || t.id == 157)
                    EXPECT_EQ(Hex(t.bytes), Hex(image.sent.at(t.id))) << where << ", " << what << ": " << int(t.id);
        };
        const int first = CFG_Row_Control_Value(*row);
        Bytes b{};
        for (int percent = duty->MinValue; percent <= duty->MaxValue; ++percent) {
            if (percent == first)
                continue;
            const Config_Class before = Config_Object;
            duty->Set_Position(percent);
            const std::vector<Triple> frames = Sent();
            Config_Class decoded = Decoded(before, frames);
            // (A duty longer than its word holds goes as the longest it holds, shown.)
            const int shown = CFG_Row_Control_Value(*row);
            EXPECT_EQ(Row_Value_Of(decoded, *row), shown) << where << ", " << percent << " %:" << Frames_Text(frames);
            EXPECT_TRUE(shown == percent || (shown < percent && Sent_Bytes(frames, 73, b) && b[0] == 0xFF))
                << where << ", " << percent << " % shown as " << shown << ":" << Frames_Text(frames);
        }
        duty->Set_Position(first);
        expect_as_read(Sent(), "the duty set back");
        QComboBox *type = f.ComboBox_CFG_GI_Type;
        ASSERT_NE(type, nullptr);
        const int read_type = type->currentIndex();
        type->setCurrentIndex(0);
        emit type->textActivated(type->currentText());
        Sent();
        type->setCurrentIndex(read_type);
        emit type->textActivated(type->currentText());
        expect_as_read(Sent(), "the type set back");
    }
    EXPECT_GT(walked, 0);
}

// A box only sequential injection allows stays greyed, with its caption, where the firmware lacks
// its feature, whichever injection kind was read and whichever kinds are picked after it; where the
// firmware has it, it is usable exactly while sequential injection is shown. A greyed box clicked
// (or its caption) keeps its flag, and below the boxes' level 86 goes out as read.
TEST_P(CfgControlSends, ABoxTheFirmwareLacksStaysGreyedWhateverInjectionKindIsPicked)
{
    std::vector<const CFG_Control_Row *> rows;
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == CFG_Enabling::Sequential_Only)
            rows.push_back(&row);
    ASSERT_FALSE(rows.empty());
    int walked = 0, lacking = 0;
    for (const firmware_levels::Firmware &level : Feature_Levels())
        for (const quint8 kind : {quint8(0x00), quint8(0x20), quint8(0x04)}) {
            Identify(level);
            Image image = Make_Image(7210u + unsigned(level) + kind, false);
            Image_Set(image, 82, {0x05, quint8(0x08 | kind)});
            Read(image);
            CFG_Page_Controls &f = *CFG_Pages();
            QRadioButton *seq = f.RadioButton_CFG_PI_Inj_Seq, *group = f.RadioButton_CFG_PI_Inj_Group,
                         *mono = f.RadioButton_CFG_PI_Inj_Mono;
            ASSERT_TRUE(seq && group && mono);
            // Every change from one kind to another, from the kind read on.
            std::string where = "level " + std::to_string(level) + ", 82 byte 2 " + std::to_string(0x08 | kind);
            const auto check = [&](const std::string &when) {
                const bool sequential = seq->isChecked() && !mono->isChecked();
                for (const CFG_Control_Row *row : rows) {
                    const bool allowed = !row->Feature || row->Feature();
                    const bool usable = sequential && allowed;
                    EXPECT_EQ(CFG_Row_Widget(*row)->isEnabled(), usable) << where << when << ": " << row->Name;
                    if (QWidget *caption = CFG_Row_Caption(*row))
                        EXPECT_EQ(caption->isEnabled(), usable) << where << when << ": " << row->Caption_Name;
                }
            };
            check(", read");
            for (QRadioButton *next : {group, seq, mono, group, mono, seq, group})
                if (next->isEnabled()) {
                    next->click();
                    where += std::string(", ") + (next == seq ? "sequential" : next == group ? "group" : "mono");
                    check("");
                }
            ++walked;
            // A greyed box of a feature the firmware lacks: clicked, it and its caption change nothing.
            bool all_lacking = true;
            for (const CFG_Control_Row *row : rows) {
                auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(*row));
                if (!box || row->Param_ID != 86)
                    continue;
                if (!row->Feature || row->Feature()) {
                    all_lacking = false;
                    continue;
                }
                ++lacking;
                const bool ticked = box->isChecked();
                const qint32 held = CFG_Row_Value(*row);
                box->click();
                if (QLabel *caption = CFG_Row_Caption(*row)) {
                    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), caption->mapToGlobal(QPointF(2, 2)),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(caption, &press);
                }
                EXPECT_EQ(box->isChecked(), ticked) << where << ": " << row->Name << " clicked";
                EXPECT_EQ(CFG_Row_Value(*row), held) << where << ": " << row->Name << " clicked";
            }
            // Set back to the kind read: below the boxes' level, 86 goes as read.
            QRadioButton *read_kind = kind == 0x04 ? mono : kind == 0x20 ? group : seq;
            if (read_kind->isEnabled())
                read_kind->click();
            const std::vector<Triple> frames = Sent();
            Bytes b{};
            if (all_lacking && image.sent.count(86) && Sent_Bytes(frames, 86, b))
                EXPECT_EQ(Hex(b), Hex(image.sent.at(86))) << where << ": 86 sent";
        }
    EXPECT_GT(walked, 0);
    EXPECT_GT(lacking, 0);
}

// The petrol filter read beyond the range the user may set (0, below its lowest, above its highest):
// the edit shows the filter held, and ticking "Turn on" sends it as read (what is shown is what goes
// out); unticked again, 92 and 89 go back as read.
TEST_P(CfgControlSends, ThePetrolFilterReadBeyondItsRangeIsShownAndSentAsRead)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Feature_Levels())
        for (const int held : {0, 99, 2501, 0xFFFF}) {
            Identify(level);
            Image image = Make_Image(7230u + unsigned(level) + unsigned(held), false);
            if (!image.sent.count(89) || !image.sent.count(92))
                continue;
            Image_Set(image, 82, {0x05, 0x08});   // sequential injection: the filter is usable
            const Bytes off = {image.sent.at(92)[0], quint8(image.sent.at(92)[1] & ~0x10)};
            Image_Set(image, 92, off);
            Image_Set(image, 89, {quint8(held >> 8), quint8(held)});
            Read(image);
            CFG_Page_Controls &f = *CFG_Pages();
            TSpinEditFloat *edit = f.EditFloat_CFG_PI_Filter;
            QCheckBox *box = f.CheckBox_CFG_PI_Filter_On;
            ASSERT_TRUE(edit && box);
            if (!box->isEnabled())
                continue;
            ++walked;
            const std::string where = "level " + std::to_string(level) + ", 89 read " + Hex(image.sent.at(89));
            EXPECT_EQ(edit->Position(), held) << where << ": the edit shows the filter held";
            box->click();
            std::vector<Triple> frames = Sent();
            Bytes b{};
            if (Sent_Bytes(frames, 89, b)) {
                EXPECT_EQ(Hex(b), Hex(image.sent.at(89))) << where << ": turned on, 89 sent";
                EXPECT_EQ(Decoded(Config_Object, frames).Petrol_Filter, edit->Position())
                    << where << ": turned on, the filter sent is the one shown";
            }
            box->click();
            frames = Sent();
            for (const int id : {89, 92})
                if (Sent_Bytes(frames, id, b))
                    EXPECT_EQ(Hex(b), Hex(image.sent.at(id))) << where << ": turned off again, " << id << " sent";
            EXPECT_EQ(edit->Position(), held) << where << ": turned off again";
        }
    EXPECT_GT(walked, 0);
}

namespace {

// Whether the row is one of a pair of edits kept apart on a change, the pair read the wrong way round.
bool Read_The_Wrong_Way_Round(const CFG_Control_Row &row)
{
    for (const auto &[below, above] : send_rules::Kept_Apart) {
        const CFG_Control_Row *low = CFG_Control_Row_Find(below), *high = CFG_Control_Row_Find(above);
        if (low && high && (&row == low || &row == high) && CFG_Row_Value(*low) >= CFG_Row_Value(*high))
            return true;
    }
    return false;
}

// The parameter that carries value of the row's field as it is: the row's own, or one sent with it
// (0: none does).
int Carrying_Param(const CFG_Control_Row &row, int value, Bytes &b)
{
    const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
    if (!field)
        return 0;
    std::vector<int> ids{row.Param_ID};
    for (const quint8 id : Param_Followup_Ids(row.Param_ID))
        ids.push_back(id);
    for (const int id : ids) {
        Config_Class c = Config_Object;
        c.**field = value;
        Config_Class other = c;
        other.**field = value ^ 0x55;
        if (Param_Encode_Bytes_Of(c, id, b[0], b[1]) && Decoded(other, {{quint8(id), b}}).**field == value)
            return id;
    }
    return 0;
}

// The values held beyond the range lo .. hi the technician may set that a row is read with: a step
// beyond either end, and one of what the ends of the wire forms read as where that lies beyond it
// (an RPM of no period, 0, of the longest one, 457, of the shortest, 8000), drawn by random.
std::vector<int> Beyond_Values(const CFG_Control_Row &row, int lo, int hi, int step, std::mt19937 &random)
{
    std::vector<int> values{lo - step, hi + step};
    const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
    std::vector<int> ids{row.Param_ID};
    for (const quint8 id : Param_Followup_Ids(row.Param_ID))
        ids.push_back(id);
    std::vector<int> ends;
    for (const Bytes &end : Ends)
        for (const int id : ids) {
            Config_Class c = Config_Object;
            c.**field = lo;
            const qint32 at_lo = Decoded(c, {{quint8(id), end}}).**field;
            c.**field = hi;
            const qint32 read = Decoded(c, {{quint8(id), end}}).**field;
            // (The parameter carries the field: what it reads does not hang on the field before.)
            if (read == at_lo && (read < lo || read > hi) && std::find(values.begin(), values.end(), read) == values.end()
                && std::find(ends.begin(), ends.end(), read) == ends.end())
                ends.push_back(read);
        }
    if (!ends.empty())
        values.push_back(ends[random() % ends.size()]);
    return values;
}

} // namespace

// An edit whose value was read beyond the range the technician may set shows the value read, and set
// to another value and back to the one it shows, sends the bytes read: a limit bounds what the
// technician sets, not what the controller holds. Every edit of a parameter on each level (the range
// the level gives an edit, an edit kept in order with another, the pair then read the right way
// round), its value read a step beyond either end and as a wire form's end reads, where the
// parameter carrying it carries that value: a step from the value read toward the range and the
// range's other end each go out as the edit shows them, and set back, the bytes read go back.
TEST_P(CfgControlSends, AnEditReadBeyondItsRangeShowsItAndSetBackSendsTheBytesRead)
{
    int walked = 0, ordered = 0, level_ranges = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        const unsigned seed = Control_Base_Seed() + 31u * unsigned(level);
        const Image base = Make_Image(seed, false);
        std::mt19937 random(seed);
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
            if (!field || !row.Param_ID || row.Send == CFG_Send::None || row.Min >= row.Max
                || !base.sent.count(row.Param_ID))
                continue;
            Read(base);
            auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
            if (!edit || !Usable(row))
                continue;
            // The range the technician may set: the row's, or the one another rule gives the edit on
            // this level.
            const int lo = edit->SPF_Clamp_To_Set(INT_MIN), hi = edit->SPF_Clamp_To_Set(INT_MAX);
            const int step = std::max(1, edit->Increment);
            if (lo >= hi)
                continue;
            const bool own_range = lo != row.Min || hi != row.Max;
            const CFG_Control_Row *other_row = row.Order.Other ? CFG_Control_Row_Of_Control(row.Order.Other) : nullptr;
            // The images, made in the configuration as read (the wire forms hang on it).
            struct Case
            {
                int beyond, id;
                Bytes b;
                Image image;
            };
            std::vector<Case> cases;
            for (const int beyond : Beyond_Values(row, lo, hi, step, random)) {
                Case c{beyond, 0, {}, base};
                c.id = Carrying_Param(row, beyond, c.b);
                if (!c.id || !base.sent.count(c.id))
                    continue;
                Image_Set(c.image, c.id, c.b);
                // The other edit of an ordered pair read on its side of the value held (a pair read
                // the wrong way round is put right by the first change to either).
                if (other_row) {
                    const int other = CFG_Row_Value(*other_row);
                    const bool other_above = !row.Order.Above;
                    if (other_above ? other <= beyond : other >= beyond) {
                        Bytes ob{};
                        const int other_id = Carrying_Param(*other_row, other_above ? beyond + step : beyond - step, ob);
                        if (!other_id || !base.sent.count(other_id))
                            continue;
                        Image_Set(c.image, other_id, ob);
                    }
                }
                cases.push_back(c);
            }
            for (const Case &c : cases) {
                const bool above = c.beyond > hi;
                Read(c.image);
                if (!Usable(row) || CFG_Row_Value(row) != c.beyond || Read_The_Wrong_Way_Round(row))
                    continue;
                ++walked;
                ordered += other_row != nullptr;
                level_ranges += own_range;
                const std::string where = "level " + std::to_string(level) + ", " + row.Name + ", "
                                          + std::to_string(c.id) + " read " + Hex(c.b);
                const int shown = edit->Position();
                EXPECT_EQ(shown, c.beyond) << where << ": the edit shows the value read";
                std::map<int, Bytes> held = c.image.sent;
                // A value set, as it goes out and as the controller then holds the parameters.
                const auto set = [&](const std::function<void()> &change, const std::string &what) {
                    change();
                    const std::vector<Triple> frames = Sent();
                    for (const Triple &t : frames)
                        held[t.id] = t.bytes;
                    Bytes sent{};
                    // (As the row shows the decoded configuration: the duty cycle's field holds
                    // the duty, its edit the percent of the period.)
                    Config_Class decoded = Decoded(Config_Object, frames);
                    if (Sent_Bytes(frames, c.id, sent))
                        EXPECT_EQ(Row_Value_Of(decoded, row), edit->Position())
                            << where << ": " << what << ", shown " << edit->Position() << ", sent:" << Frames_Text(frames);
                    return frames;
                };
                const auto set_back = [&](const std::string &after) {
                    const std::vector<Triple> frames = set([&] { edit->Set_Position(shown); }, after + ", set back");
                    EXPECT_EQ(edit->Position(), shown) << where << ": " << after << ", set back";
                    EXPECT_EQ(Hex(held.at(c.id)), Hex(c.b))
                        << where << ": " << after << " and back to " << shown
                        << ", the controller holds other bytes:" << Frames_Text(frames);
                };
                // A step away from the range (the arrow) sets nothing beyond the value read.
                set([&] { above ? edit->SPF_Step_Up() : edit->SPF_Step_Down(); }, "a step away from the range");
                EXPECT_EQ(edit->Position(), shown) << where << ": a step away from the range";
                EXPECT_EQ(Hex(held.at(c.id)), Hex(c.b)) << where << ": a step away from the range, the controller holds other bytes";
                // A step toward the range, and back. A limit bounds what is set: the step lands within
                // the range, whatever stores the edit's value (100 rpm from "no RPM" would go as the
                // longest period, which reads 457).
                set([&] { above ? edit->SPF_Step_Down() : edit->SPF_Step_Up(); }, "a step toward the range");
                EXPECT_EQ(edit->SPF_Clamp_To_Set(edit->Position()), edit->Position())
                    << where << ": a step toward the range shows " << edit->Position() << ", beyond " << lo << ".."
                    << hi;
                set_back("a step toward the range");
                // The range's other end, and back.
                const int end = above ? lo : hi;
                set([&] { edit->Set_Position(end); }, "set to " + std::to_string(end));
                set_back("set to " + std::to_string(end));
            }
        }
    }
    EXPECT_GT(walked, 0);
    EXPECT_GT(ordered, 0);
    EXPECT_GT(level_ranges, 0);
}

// An edit kept in order with another whose value was read beyond its range on the wrong side: set
// onto (or, crossing, past) the value shown there, the other goes a step away, no further than the
// range the technician may set on it, and both go out as shown. The order holds between what the
// controller then holds.
TEST_P(CfgControlSends, AnEditSetOntoAnOrderedValueReadBeyondItsRangeMovesItIntoItsRange)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels())
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            if (!row.Order.Other)
                continue;
            const CFG_Control_Row *other_row = CFG_Control_Row_Of_Control(row.Order.Other);
            ASSERT_NE(other_row, nullptr) << row.Name;
            Identify(level);
            Image image = Make_Image(7400u + unsigned(level), false);
            // The petrol-by-RPM switch on.
            Image_Set(image, 92, {0x05, 0x01});
            Read(image);
            auto *self = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
            TSpinEditFloat *other = CFG_Pages()->*row.Order.Other;
            if (!self || !other || !Usable(row) || !Usable(*other_row))
                continue;
            const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
            const auto *other_field = std::get_if<qint32 Config_Class::*>(&other_row->Field_Member);
            ASSERT_TRUE(field && other_field) << row.Name;
            // The other held a step beyond its range on this edit's side, this edit set onto it.
            const bool above = row.Order.Above;
            const int held = above ? other->SPF_Clamp_To_Set(INT_MAX) + other->Increment : other->SPF_Clamp_To_Set(INT_MIN) - other->Increment;
            const int value = std::clamp(held, self->SPF_Clamp_To_Set(INT_MIN), self->SPF_Clamp_To_Set(INT_MAX));
            const bool reached = row.Order.Crossing ? (above ? held >= value : held <= value) : held == value;
            if (!reached)
                continue;
            Bytes b{};
            const int other_id = Carrying_Param(*other_row, held, b);
            if (!other_id || !image.sent.count(other_id))
                continue;
            Image_Set(image, other_id, b);
            Read(image);
            if (!Usable(row) || CFG_Row_Value(*other_row) != held)
                continue;
            ++walked;
            const std::string where = "level " + std::to_string(level) + ", " + row.Name + " set to "
                                      + std::to_string(value) + ", the other read " + std::to_string(held);
            EXPECT_EQ(other->Position(), held) << where << ": the other shows the value read";
            self->Set_Position(value);
            const std::vector<Triple> frames = Sent();
            const int mine = self->Position(), beside = other->Position();
            EXPECT_TRUE(above ? mine > beside : mine < beside) << where << ": shown " << mine << " and " << beside;
            EXPECT_EQ(other->SPF_Clamp_To_Set(beside), beside) << where << ": the other shows " << beside;
            const Config_Class sent = Decoded(Config_Object, frames);
            EXPECT_EQ(sent.**field, mine) << where << ": sent" << Frames_Text(frames);
            EXPECT_EQ(sent.**other_field, beside) << where << ": sent" << Frames_Text(frames);
        }
    EXPECT_GT(walked, 0);
}

// Opening a car file runs the feature switches for the firmware and fills the pages: neither sends
// anything of its own, whichever switches the file holds (the map adaptation, the extra petrol
// injection by the pressure drop, and neither): nothing waits to be sent afterwards, nor once the
// controls are enabled again after a send. The open's own send is the whole configuration.
TEST_P(CfgControlSends, OpeningACarFileQueuesNoSendOfItsOwn)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Feature_Levels())
        for (const bool on : {true, false}) {
            Identify(level);
            Image image = Make_Image(7300u + unsigned(level), false);
            Image_Set(image, 82, {0x05, 0x08});
            if (image.sent.count(92))
                Image_Set(image, 92, {quint8(on ? 0x80 : 0x00), 0xC0});
            if (image.sent.count(86))
                Image_Set(image, 86, {quint8(on ? 0x42 : 0x02), 0x58});
            if (image.sent.count(169))
                Image_Set(image, 169, {quint8(on ? 0x27 : 0x00), 0x10});
            Read(image);
            ++walked;
            const std::string where = "level " + std::to_string(level) + (on ? ", switches on" : ", switches off");
            CFG_Features_Apply_Keeping_File();
            CFG_To_Controls();
            EXPECT_EQ(CFG_Transfer.Pending_Count, 0) << where;
            EXPECT_FALSE(CFG_Timer_Transmit()->isActive()) << where;
            if (CFG_Timer_Enabled()->isActive())
                Timer_EnabledCFGTimer();
            EXPECT_EQ(Frames_Text(Sent()), "") << where << ": sent of its own";
        }
    EXPECT_GT(walked, 0);
}
namespace {

// A controller of the level identified holding an image: every parameter of its block as the image
// has it (a parameter as written: its first byte high).
std::unique_ptr<sim::Sim_Controller> Controller_Holding(int level, const Image &image)
{
    sim::Sim_Firmware fw;
    fw.version = level;
    fw.date = QString::fromLatin1(firmware_levels::Date());
    auto controller = std::make_unique<sim::Sim_Controller>(fw);
    for (const auto &[id, b] : image.sent)
        controller->set_param(id, quint16(b[0] << 8 | b[1]));
    return controller;
}

// The frames a send built, written into the controller as the parameter block write carries them.
void Written(sim::Sim_Controller &controller, const std::vector<Triple> &frames)
{
    if (frames.empty())
        return;
    QByteArray frame;
    frame.append(char(Link_Address_App)).append(char(50));
    for (const Triple &t : frames)
        frame.append(char(t.id)).append(char(t.bytes[0])).append(char(t.bytes[1]));
    controller.handle(sim::Frame_Finish(frame), 0);
}

// The controller's parameter block as a block read gets it after a restart.
Image Read_Back(sim::Sim_Controller &controller)
{
    Image image;
    image.name = "the controller read again";
    image.reply = controller.handle(sim::Frame_Finish(QByteArray("\x1A\x24", 2)), 0);
    return image;
}

std::string Word_Hex(quint16 w)
{
    return Hex(Bytes{quint8(w >> 8), quint8(w)});
}

} // namespace

// The injector locks reach the controller in the parameter that carries them on its level (153's
// second byte; 174's first from level 87): each cylinder's lock set alone and cleared again, the
// controller holds after each click what the boxes show, every other byte of its block as it held
// it, and read again after a restart the boxes show the same. At level 87 a send of 92 (which takes
// 174 along) comes between the two clicks: the unlock after it reaches the controller as well.
TEST_P(CfgControlSends, EachInjectorLockSetAndClearedAloneReachesTheController)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        if (!FW_Level_72())
            continue;
        const bool level_87 = FW_Level_87();
        // The lock byte's place in the block: 174's first byte, or 153's second.
        const int carrier = level_87 ? 174 : 153;
        Image image = Make_Image(15300u + unsigned(level), false);
        Image_Set(image, 70, {image.sent[70][0], quint8(2 + level % 7)});
        Read(image);
        Injector_Panels_Rebuild();
        auto controller = Controller_Holding(level, image);
        std::map<int, quint16> held;
        for (const quint8 id : controller->param_list())
            held[id] = controller->param(id);
        ASSERT_TRUE(held.count(carrier)) << "level " << level << " lists no " << carrier;
        const int n = std::min<int>(Config_Object.Inject_Num, 8);
        const quint8 read_lock = level_87 ? quint8(held[carrier] >> 8) : quint8(held[carrier]);
        const quint8 shown_mask = quint8((1u << n) - 1);
        ++walked;
        for (int c = 1; c <= n; ++c) {
            const auto box = [c] { return CFG_Pages()->CFG_GI_Block_Box[std::size_t(c - 1)].data(); };
            ASSERT_TRUE(box()) << "level " << level << ": no lock box for cylinder " << c;
            ASSERT_TRUE(box()->isEnabled()) << "level " << level << ": the lock box of cylinder " << c << " greyed";
            const auto ticks = [&] {
                quint8 mask = 0;
                for (int k = 1; k <= n; ++k)
                    if (QCheckBox *b = CFG_Pages()->CFG_GI_Block_Box[std::size_t(k - 1)]; b && b->isChecked())
                        mask |= quint8(1u << (k - 1));
                return mask;
            };
            const quint8 ticked_before = ticks();
            for (const bool first : {true, false}) {
                const std::string where = "level " + std::to_string(level) + ", " + std::to_string(n)
                                          + " cylinders, locks read " + Hex(Bytes{read_lock, 0}).substr(0, 2)
                                          + ", cylinder " + std::to_string(c) + "'s box clicked to "
                                          + (box()->isChecked() ? "free it" : "lock it")
                                          + (first ? "" : " again");
                SCOPED_TRACE(where);
                // The controller holds what the boxes show over the lock bits of the cylinders
                // beyond them, as read, and every other byte as it held it; read again after a
                // restart, the boxes show the same.
                const auto holds_what_is_shown = [&](const std::string &after) {
                    const quint8 lock = quint8((read_lock & ~shown_mask) | ticks());
                    for (const auto &[id, word] : held) {
                        // (95, the car identity that closes every send, is the program's.)
                        if (id == 95)
                            continue;
                        quint16 expected = word;
                        if (id == carrier)
                            expected = level_87 ? quint16(lock << 8 | (word & 0xFF)) : quint16((word & 0xFF00) | lock);
                        EXPECT_EQ(Word_Hex(controller->param(id)), Word_Hex(expected))
                            << after << ": parameter " << id << " (the locks shown "
                            << Hex(Bytes{lock, 0}).substr(0, 2) << ")";
                    }
                    const quint8 shown = ticks();
                    Read(Read_Back(*controller));
                    EXPECT_EQ(int(ticks()), int(shown)) << after << ": the boxes read again";
                };
                box()->click();
                Written(*controller, Sent());
                holds_what_is_shown("the click sent");
                if (level_87 && first) {
                    // Any change of 92's controls sends 92 with 174 after it.
                    CFG_Param_Changed(92);
                    Written(*controller, Sent());
                    holds_what_is_shown("92 sent after the click");
                }
            }
            // Shown as read again, the controller holds what it held (unless the rule that never
            // locks every injector at once freed cylinder 1 on the way).
            if (ticks() == ticked_before) {
                for (const auto &[id, word] : held) {
                    if (id != 95) {
                        EXPECT_EQ(Word_Hex(controller->param(id)), Word_Hex(word))
                            << "level " << level << ", cylinder " << c << "'s lock set and cleared: parameter " << id;
                    }
                }
            }
            Read(image);
            controller = Controller_Holding(level, image);
        }
    }
    EXPECT_GT(walked, 0) << "no level of the group has the locks";
}
// The parts of each family group, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Family1a, CfgControlSends, ::testing::Values(Group_Part{1, 0, 4}));
INSTANTIATE_TEST_SUITE_P(Family1b, CfgControlSends, ::testing::Values(Group_Part{1, 1, 4}));
INSTANTIATE_TEST_SUITE_P(Family1c, CfgControlSends, ::testing::Values(Group_Part{1, 2, 4}));
INSTANTIATE_TEST_SUITE_P(Family1d, CfgControlSends, ::testing::Values(Group_Part{1, 3, 4}));
INSTANTIATE_TEST_SUITE_P(Family3a, CfgControlSends, ::testing::Values(Group_Part{3, 0, 4}));
INSTANTIATE_TEST_SUITE_P(Family3b, CfgControlSends, ::testing::Values(Group_Part{3, 1, 4}));
INSTANTIATE_TEST_SUITE_P(Family3c, CfgControlSends, ::testing::Values(Group_Part{3, 2, 4}));
INSTANTIATE_TEST_SUITE_P(Family3d, CfgControlSends, ::testing::Values(Group_Part{3, 3, 4}));
INSTANTIATE_TEST_SUITE_P(Family5a, CfgControlSends, ::testing::Values(Group_Part{5, 0, 6}));
INSTANTIATE_TEST_SUITE_P(Family5b, CfgControlSends, ::testing::Values(Group_Part{5, 1, 6}));
INSTANTIATE_TEST_SUITE_P(Family5c, CfgControlSends, ::testing::Values(Group_Part{5, 2, 6}));
INSTANTIATE_TEST_SUITE_P(Family5d, CfgControlSends, ::testing::Values(Group_Part{5, 3, 6}));
INSTANTIATE_TEST_SUITE_P(Family5e, CfgControlSends, ::testing::Values(Group_Part{5, 4, 6}));
INSTANTIATE_TEST_SUITE_P(Family5f, CfgControlSends, ::testing::Values(Group_Part{5, 5, 6}));
INSTANTIATE_TEST_SUITE_P(Family6a, CfgControlSends, ::testing::Values(Group_Part{6, 0, 6}));
INSTANTIATE_TEST_SUITE_P(Family6b, CfgControlSends, ::testing::Values(Group_Part{6, 1, 6}));
INSTANTIATE_TEST_SUITE_P(Family6c, CfgControlSends, ::testing::Values(Group_Part{6, 2, 6}));
INSTANTIATE_TEST_SUITE_P(Family6d, CfgControlSends, ::testing::Values(Group_Part{6, 3, 6}));
INSTANTIATE_TEST_SUITE_P(Family6e, CfgControlSends, ::testing::Values(Group_Part{6, 4, 6}));
INSTANTIATE_TEST_SUITE_P(Family6f, CfgControlSends, ::testing::Values(Group_Part{6, 5, 6}));

namespace {

// The controls set by a rule of the pages once the controls named in touched were changed: the
// rules of send_rules::Set_Rules, and the edits kept apart (either edit of a pair changed moves the
// other to its side).
std::set<const CFG_Control_Row *> Set_By_Rules(const std::set<std::string> &touched)
{
    std::set<const CFG_Control_Row *> out;
    const auto add = [&out](const char *name) {
        if (const CFG_Control_Row *row = CFG_Control_Row_Find(name))
            out.insert(row);
    };
    // (A control a rule set applies the rules its own change applies.)
    std::set<std::string> changed = touched;
    for (std::size_t before = 0; before != changed.size();) {
        before = changed.size();
        for (const send_rules::Set_Rule &rule : send_rules::Set_Rules())
            for (const char *by : rule.by)
                if (changed.count(by))
                    for (const char *name : rule.sets) {
                        add(name);
                        changed.insert(name);
                    }
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto &[below, above] : send_rules::Kept_Apart)
        pairs.emplace_back(below, above);
    CFG_Page_Controls *pages = CFG_Pages();
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Order.Other && pages && pages->*row.Order.Other)
            pairs.emplace_back(row.Name, (pages->*row.Order.Other)->objectName().toStdString());
    for (const auto &[one, other] : pairs)
        if (changed.count(one) || changed.count(other)) {
            add(one.c_str());
            add(other.c_str());
        }
    return out;
}

// The buttons of which exactly one is ticked, as the technician sets them back: a row's radio
// buttons (those of its parent) and the boxes of the pulse's polarity, of which one stays ticked.
std::vector<QAbstractButton *> One_Ticked_Group(const CFG_Control_Row &row)
{
    std::vector<QAbstractButton *> group;
    QWidget *w = CFG_Row_Widget(row);
    if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        for (QRadioButton *b : radio->parentWidget()->findChildren<QRadioButton *>())
            if (b->parentWidget() == radio->parentWidget())
                group.push_back(b);
    } else if (std::string(row.Name).rfind("CheckBox_CFG_PI_Polar_", 0) == 0) {
        for (const char *name : {"CheckBox_CFG_PI_Polar_Pos", "CheckBox_CFG_PI_Polar_Neg"})
            if (const CFG_Control_Row *r = CFG_Control_Row_Find(name))
                group.push_back(qobject_cast<QAbstractButton *>(CFG_Row_Widget(*r)));
    }
    return group;
}

// How many controls of each page a sequence starts with on each level: ORVIX_SEQUENCE_STARTS when
// given (0: every control), else 3.
std::size_t Sequence_Starts()
{
    if (const char *text = std::getenv("ORVIX_SEQUENCE_STARTS"))
        return std::size_t(std::strtoul(text, nullptr, 0));
    return 3;
}

} // namespace

// Sequences on each page: one control set, every other control of its page set and set back, then
// the first one set back. The controller then holds the bytes read and every control shows what it
// showed at the read, but where a rule of the pages set a control on a change, shown
// (send_rules::Set_Rules and the edits kept apart): a parameter carrying such a control may hold
// other bytes, and every control showing its field shows what the controller holds. The controls
// that start (ORVIX_SEQUENCE_STARTS a page), the values set and the order of the others are drawn
// by the seed, on each level.
TEST_P(CfgControlSends, ASequenceOfChangesSetBackEndsAsRead)
{
    const auto &table = CFG_Control_Table();
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        const bool ends = (Control_Base_Seed() + unsigned(level)) & 1;
        const unsigned seed = Control_Base_Seed() + 7u * unsigned(level) + (ends ? 1u : 0u);
        Identify(level);
        const Image image = Make_Image(seed, ends);
        std::mt19937 random(seed);
        Read(image);
        // The sent rows of each page usable at the read.
        std::map<int, std::vector<const CFG_Control_Row *>> pages;
        for (const CFG_Control_Row &row : table)
            if (row.Param_ID && row.Send != CFG_Send::None && Usable(row))
                pages[row.Page].push_back(&row);
        for (const auto &[page, rows] : pages) {
            std::vector<const CFG_Control_Row *> starts = rows;
            std::shuffle(starts.begin(), starts.end(), random);
            if (Sequence_Starts() > 0)
                starts.resize(std::min(Sequence_Starts(), starts.size()));
            for (const CFG_Control_Row *first : starts) {
                Read(image);
                const Config_Class read = Config_Object;
                std::map<const CFG_Control_Row *, qint32> shown_read;
                std::map<QAbstractButton *, bool> ticked_read;
                for (const CFG_Control_Row &row : table)
                    if (Usable(row)) {
                        shown_read[&row] = CFG_Row_Control_Value(row);
                        if (auto *b = qobject_cast<QAbstractButton *>(CFG_Row_Widget(row)))
                            ticked_read[b] = b->isChecked();
                    }
                std::map<int, Bytes> held = image.sent;
                Tables tables_held = Tables_Of_Program();
                const Tables tables_read = tables_held;
                std::set<std::string> touched;
                std::string steps;
                // A row set to another value than it shows, or set back to the one it showed at the
                // read (of buttons of which one is ticked, the one ticked at the read ticked again).
                const auto act = [&](const CFG_Control_Row &row, bool back) {
                    QWidget *w = CFG_Row_Widget(row);
                    if (!w || !w->isEnabled() || w->isHidden() || !shown_read.count(&row))
                        return;
                    const qint32 was = shown_read.at(&row);
                    std::string value;
                    if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
                        const int step = std::max(1, edit->Increment);
                        const int steps_in = std::max(0, (edit->MaxValue - edit->MinValue) / step);
                        const int to = back ? was : edit->MinValue + step * int(random() % unsigned(steps_in + 1));
                        edit->Set_Position(to);
                        value = std::to_string(to);
                    } else if (auto *list = qobject_cast<QComboBox *>(w)) {
                        if (list->count() < 2 || was < 0)
                            return;
                        const int item = back ? was : (was + 1 + int(random() % unsigned(list->count() - 1))) % list->count();
                        list->setCurrentIndex(item);
                        emit list->textActivated(list->currentText());
                        value = std::to_string(item);
                    } else if (const std::vector<QAbstractButton *> group = One_Ticked_Group(row); !group.empty()) {
                        // Set: another of the group ticked (none where the one ticked at the read
                        // could not be ticked again); set back: the one ticked at the read.
                        QAbstractButton *read_one = nullptr;
                        std::vector<QAbstractButton *> others;
                        for (QAbstractButton *b : group) {
                            if (ticked_read.count(b) && ticked_read.at(b))
                                read_one = b;
                            else if (b && b->isEnabled() && !b->isHidden())
                                others.push_back(b);
                        }
                        if (!read_one || others.empty())
                            return;
                        QAbstractButton *to = back ? read_one : others[random() % others.size()];
                        if (!to->isEnabled() || to->isChecked())
                            return;
                        to->click();
                        value = to->objectName().toStdString();
                    } else if (auto *box = qobject_cast<QAbstractButton *>(w)) {
                        if (box->isChecked() != (back ? was != 0 : was == 0))
                            box->click();
                        value = box->isChecked() ? "ticked" : "unticked";
                    }
                    touched.insert(row.Name);
                    steps += std::string(" ") + row.Name + (back ? " back to " : " set to ") + value + ";";
                    for (const Triple &t : Sent(&tables_held))
                        held[t.id] = t.bytes;
                    // Each change reaches the controller, every parameter, curve and table.
                    Check_Arrived(&held, tables_held, "a change in a sequence on page " + std::to_string(page), level,
                                  "level " + std::to_string(level) + ", " + image.name + ", page "
                                      + std::to_string(page) + ":" + steps);
                };
                std::vector<const CFG_Control_Row *> others;
                for (const CFG_Control_Row *row : rows)
                    if (row != first)
                        others.push_back(row);
                std::shuffle(others.begin(), others.end(), random);
                act(*first, false);
                for (const CFG_Control_Row *other : others) {
                    act(*other, false);
                    act(*other, true);
                }
                act(*first, true);
                ++walked;
                const std::string where = "level " + std::to_string(level) + ", " + image.name + ", page "
                                          + std::to_string(page) + ":" + steps;
                const std::set<const CFG_Control_Row *> ruled = Set_By_Rules(touched);
                for (const auto &[row, shown] : shown_read)
                    if (!ruled.count(row) && CFG_Row_Control_Value(*row) != shown)
                        Note(std::string(row->Name) + " shows other than at the read after a sequence on page "
                                 + std::to_string(page) + ", level " + std::to_string(level),
                             where + " showed " + std::to_string(shown) + ", shows "
                                 + std::to_string(CFG_Row_Control_Value(*row)));
                // The bytes read, but in a parameter carrying a control a rule set: there the
                // controller holds what the pages show (below).
                std::vector<Triple> all;
                for (const auto &[id, bytes] : held) {
                    all.push_back({quint8(id), bytes});
                    if (!image.sent.count(id) || id == 79 || id == 95
                        || send_rules::RPM_Threshold_Fixed(id, read.RPM_Virtual))
                        continue;
                    // (A control a rule set, where the pages show it.)
                    bool carries_ruled = false;
                    for (const CFG_Control_Row *row : ruled)
                        if (Rule_May_Set(*row, touched) && Carried(read, {{quint8(id), bytes}}, *row))
                            carries_ruled = true;
                    if (!carries_ruled && bytes != image.sent.at(id))
                        Note("the controller holds " + std::to_string(id) + " other than read after a sequence on page "
                                 + std::to_string(page) + ", level " + std::to_string(level),
                             where + " read " + Hex(image.sent.at(id)) + ", holds " + Hex(bytes));
                }
                // The curves and tables as read.
                Check_Tables_As_Read(tables_held, tables_read, "a sequence on page " + std::to_string(page), level, where);
                // Every control usable showing its field (not a value beyond its range) shows what
                // the controller holds.
                Config_Class holds = Decoded(Config_Object, all);
                for (const auto &[row, shown] : shown_read) {
                    if (!row->Param_ID || !Usable(*row) || !Carried(Config_Object, all, *row))
                        continue;
                    const qint32 now = CFG_Row_Control_Value(*row);
                    if (now == CFG_Row_Value(*row) && Row_Value_Of(holds, *row) != now)
                        Note(std::string(row->Name) + " shows other than the controller holds after a sequence on page "
                                 + std::to_string(page) + ", level " + std::to_string(level),
                             where + " shows " + std::to_string(now) + ", the controller holds "
                                 + std::to_string(Row_Value_Of(holds, *row)));
                }
            }
        }
    }
    EXPECT_GT(walked, 0);
    Report();
}

// The free injector type unticks the season switch while the timing is shown (also where the switch
// is greyed and shows the flag read, the variant firmware): the switch goes out with the type as the
// box shows it.
TEST_P(CfgControlSends, TheFreeInjectorTypeSendsTheSeasonSwitchItUnticks)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        Image image = Make_Image(7410u + unsigned(level), false);
        Image_Set(image, 70, {0x05, 0x04});   // a listed type, four cylinders
        Image_Set(image, 82, {0x05, 0x08});   // the sensors in use
        if (image.sent.count(92))
            Image_Set(image, 92, {image.sent.at(92)[0], quint8(image.sent.at(92)[1] | 0x40)});
        Read(image);
        const CFG_Control_Row *season = CFG_Control_Row_Find("CheckBox_CFG_GI_Season_On");
        const CFG_Control_Row *type_row = CFG_Control_Row_Find("ComboBox_CFG_GI_Type");
        ASSERT_TRUE(season && type_row);
        auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(*season));
        auto *type = qobject_cast<QComboBox *>(CFG_Row_Widget(*type_row));
        ASSERT_TRUE(box && type);
        const int free_item = type->findText(Injector_Type_Names.value(Injector_Type_Count));
        if (!box->isChecked() || !Usable(*type_row) || free_item < 0)
            continue;
        ++walked;
        const Config_Class before = Config_Object;
        type->setCurrentIndex(free_item);
        emit type->textActivated(type->currentText());
        const std::vector<Triple> frames = Sent();
        EXPECT_FALSE(box->isChecked()) << "level " << level;
        ASSERT_TRUE(Carried(before, frames, *season)) << "level " << level << ": the switch not sent:" << Frames_Text(frames);
        Config_Class decoded = Decoded(before, frames);
        EXPECT_EQ(Row_Value_Of(decoded, *season), CFG_Row_Control_Value(*season))
            << "level " << level << ":" << Frames_Text(frames);
    }
    EXPECT_GT(walked, 0);
}

// The free injector type's start impulse sets the second start word (157, no control of its own)
// with it: after each change the controller holds both as the program does, and the start set back
// (also after the type was picked away and back) leaves both as read.
TEST_P(CfgControlSends, TheStartImpulseSendsTheSecondStartWordAndSetBackLeavesBothAsRead)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        Image image = Free_Type_Image(6950u + unsigned(level));
        Image_Set(image, 72, {0x0F, 0xA0});       // a start of 4000 ...
        if (!image.sent.count(157))
            continue;
        Image_Set(image, 157, {0x24, 0x64});      // ... beside a second word of another
        const CFG_Control_Row *row = CFG_Control_Row_Find("EditFloat_CFG_GI_ImpStart");
        ASSERT_NE(row, nullptr);
        for (const bool type_round_trip : {false, true}) {
            Read(image);
            CFG_Page_Controls &f = *CFG_Pages();
            TSpinEditFloat *start = f.EditFloat_CFG_GI_ImpStart;
            QComboBox *type = f.ComboBox_CFG_GI_Type;
            ASSERT_TRUE(start && type);
            if (!Usable(*row) || !start->isEnabled())
                continue;
            ++walked;
            std::map<int, Bytes> held = image.sent;
            Tables tables = Tables_Of_Program();
            std::string steps = "level " + std::to_string(level) + ":";
            const auto sent = [&](const std::string &step) {
                steps += " " + step + ";";
                for (const Triple &t : Sent(&tables))
                    held[t.id] = t.bytes;
                Check_Arrived(&held, tables, "the start impulse's change", level, steps);
            };
            const int read_type = type->currentIndex();
            if (type_round_trip) {
                for (const int item : {0, read_type}) {
                    type->setCurrentIndex(item);
                    emit type->textActivated(type->currentText());
                    sent("the type set to " + std::to_string(item));
                }
            }
            const int read_start = start->Position();
            start->Set_Position(3300);
            sent("the start set to 3300");
            start->Set_Position(read_start);
            sent("the start set back to " + std::to_string(read_start));
            for (const int id : {72, 157})
                EXPECT_EQ(Hex(held.at(id)), Hex(image.sent.at(id))) << steps << " parameter " << id;
        }
    }
    EXPECT_GT(walked, 0);
    Report();
}

// The season switch over every level, its bit read ticked and not, the sensors read on and off, an
// injector type of the list, the free type and a type byte beyond the list read, after a controller
// of the other kind (the variant's or not): after the read the switch and its caption are usable only
// with the sensors on, and never on the variant firmware; so after the sensors-off box is ticked and
// unticked; the switch shows the bit read throughout. Every control whose change sends 92 (walked for
// one type of each case), set and set back (the controls greyed while it goes enabled again as the
// link enables them), sends the switch's bit as read; a change whose rule unticks the switch and
// shows it (send_rules::Set_Rules) is left to its own check.
TEST_P(CfgControlSends, TheSeasonSwitchIsGreyedWithTheVariantAndItsBitGoesBackAsRead)
{
    const CFG_Control_Row *season = CFG_Control_Row_Find("CheckBox_CFG_GI_Season_On");
    const CFG_Control_Row *sensors = CFG_Control_Row_Find("CheckBox_CFG_CS_TurnOff_On");
    ASSERT_TRUE(season && sensors);
    enum class Type_Read { Listed, Free, Beyond };
    int walked = 0, sends = 0, switched = 0;
    for (const firmware_levels::Firmware &level : Levels())
        for (const bool season_on : {false, true}) {
            // The controller before it in the session of the other kind (the variant's or not); then
            // the cases read one after the other, the sensors on and off in turn.
            const int before = level >= 160 && level <= 199 ? 686 : 186;
            Identify(before);
            Read(Make_Image(7440u + unsigned(before), false));
            Identify(level);
            for (const Type_Read type_read : {Type_Read::Listed, Type_Read::Free, Type_Read::Beyond})
                for (const bool sensors_off : {false, true}) {
                    Image image = Make_Image(7440u + unsigned(level), false);
                    if (!image.sent.count(92) || !image.sent.count(82) || !image.sent.count(70))
                        continue;
                    // The sensors in use or off, the season bit and the injector type as the case reads them.
                    const Bytes read82 = image.sent.at(82);
                    Image_Set(image, 82,
                              {read82[0], quint8((read82[1] & ~0x10) | 0x08 | (sensors_off ? 0x10 : 0))});
                    const Bytes read92 = {image.sent.at(92)[0],
                                          quint8((image.sent.at(92)[1] & ~0x40) | (season_on ? 0x40 : 0))};
                    Image_Set(image, 92, read92);
                    const int type = type_read == Type_Read::Listed ? 1 + level % (Injector_Type_Count - 1)
                                     : type_read == Type_Read::Free ? Injector_Type_Count
                                                                    : Injector_Type_Count + 1 + level % (255 - Injector_Type_Count);
                    Image_Set(image, 70, {quint8(type), image.sent.at(70)[1]});
                    Read(image);
                    auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(*season));
                    auto *sensors_box = qobject_cast<QCheckBox *>(CFG_Row_Widget(*sensors));
                    QLabel *caption = CFG_Row_Caption(*season);
                    ASSERT_TRUE(box && sensors_box && caption);
                    const bool variant = FW_Ident.FW_Variant_Flag;
                    const bool usable = !variant && !sensors_off;
                    const std::string where = "level " + std::to_string(level) + ", season bit "
                                              + (season_on ? "on" : "off") + ", sensors " + (sensors_off ? "off" : "on")
                                              + ", injector type " + std::to_string(type) + ", 92 read " + Hex(read92);
                    EXPECT_EQ(box->isEnabled(), usable) << where << ": the season switch";
                    EXPECT_EQ(caption->isEnabled(), usable) << where << ": its caption";
                    EXPECT_EQ(box->isChecked(), season_on) << where << ": the season switch shows";
                    ++walked;
                    // The sensors-off box ticked and unticked: the switch follows it, showing the bit read.
                    if (Usable(*sensors) && sensors_box->isChecked() == sensors_off) {
                        ++switched;
                        for (const bool back : {false, true}) {
                            sensors_box->click();
                            const std::vector<Triple> frames = Sent();
                            Timer_EnabledCFGTimer();
                            const bool off = sensors_box->isChecked();
                            const std::string what = where + ": the sensors-off box " + (back ? "set back to " : "set to ")
                                                     + (off ? "ticked" : "unticked");
                            EXPECT_EQ(off, back ? sensors_off : !sensors_off) << what;
                            EXPECT_EQ(box->isEnabled(), !variant && !off) << what << ": the season switch";
                            EXPECT_EQ(caption->isEnabled(), !variant && !off) << what << ": its caption";
                            EXPECT_EQ(box->isChecked(), season_on) << what << ": the season switch shows";
                            Bytes b{};
                            if (Sent_Bytes(frames, 92, b))
                                EXPECT_EQ(b[1] & 0x40, read92[1] & 0x40) << what << " sent 92 " << Hex(b);
                        }
                    }
                    // Every other control whose change sends 92, set and set back, for one type of each case.
                    if (int(type_read) != (level + int(season_on) + int(sensors_off)) % 3)
                        continue;
                    std::mt19937 random(7440u + unsigned(level));
                    for (const CFG_Control_Row &row : CFG_Control_Table()) {
                        if (&row == season || !row.Param_ID || row.Send == CFG_Send::None || !Usable(row)
                            || Set_By_Rules({row.Name}).count(season))
                            continue;
                        const std::vector<quint8> followups = Param_Followup_Ids(row.Param_ID);
                        if (row.Param_ID != 92 && std::find(followups.begin(), followups.end(), 92) == followups.end())
                            continue;
                        Read(image);
                        QWidget *w = CFG_Row_Widget(row);
                        const qint32 was = CFG_Row_Control_Value(row);
                        for (const bool back : {false, true}) {
                            if (!w->isEnabled())
                                break;
                            std::string step;
                            if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
                                const std::vector<qint32> values = Values_For(row, w, random);
                                if (values.empty())
                                    break;
                                const int to = back ? was : values[2];
                                edit->Set_Position(to);
                                step = std::to_string(to);
                            } else if (auto *list = qobject_cast<QComboBox *>(w)) {
                                if (list->count() < 2 || was < 0)
                                    break;
                                list->setCurrentIndex(back ? was : (was + 1) % list->count());
                                emit list->textActivated(list->currentText());
                                step = list->currentText().toStdString();
                            } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                                if (qobject_cast<QRadioButton *>(w) && back)
                                    break;   // (a radio button is set back by another of its group)
                                button->click();
                                step = button->isChecked() ? "ticked" : "unticked";
                            }
                            const std::vector<Triple> frames = Sent();
                            Timer_EnabledCFGTimer();
                            const std::string what = where + ": " + row.Name + (back ? " set back to " : " set to ") + step;
                            Bytes b{};
                            if (Sent_Bytes(frames, 92, b)) {
                                ++sends;
                                EXPECT_EQ(b[1] & 0x40, read92[1] & 0x40) << what << " sent 92 " << Hex(b);
                            }
                            EXPECT_EQ(box->isChecked(), season_on) << what << ": the season switch shows";
                            // (A change may grey it by a rule, the sensors turned off: set back, it is as at the read.)
                            if (back) {
                                EXPECT_EQ(box->isEnabled(), usable) << what << ": the season switch";
                                EXPECT_EQ(caption->isEnabled(), usable) << what << ": its caption";
                            }
                        }
                    }
                }
        }
    EXPECT_GT(walked, 0);
    EXPECT_GT(switched, 0);
    EXPECT_GT(sends, 0);
}

// The idle RPM box ticked raises the switch RPM above an idle RPM read at or above it: the switch RPM
// goes as its parameter carries it, and the edit shows that.
TEST_P(CfgControlSends, TheSwitchRpmTheIdleBoxRaisesShowsWhatGoesOut)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels())
        for (const int idle : {7816, 5555, 1437}) {
            Identify(level);
            Image image = Make_Image(7420u + unsigned(level), false);
            Config_Class c = Config_Object;
            c.GP_RPM_Petrol_Idle = idle;
            c.PG_RPM = 700;
            Bytes b166{}, b67{};
            if (!image.sent.count(166) || !Param_Encode_Bytes_Of(c, 166, b166[0], b166[1])
                || !Param_Encode_Bytes_Of(c, 67, b67[0], b67[1]))
                continue;
            Image_Set(image, 166, b166);
            Image_Set(image, 67, b67);
            Image_Set(image, 159, {image.sent.at(159)[0], quint8(image.sent.at(159)[1] & ~0x01)});
            Read(image);
            const CFG_Control_Row *rpm = CFG_Control_Row_Find("EditFloat_CFG_RpmPG");
            const CFG_Control_Row *box_row = CFG_Control_Row_Find("CheckBox_CFG_GPG_RPM_IR_On");
            ASSERT_TRUE(rpm && box_row);
            auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(*box_row));
            if (!box || !Usable(*box_row) || box->isChecked() || !Usable(*rpm))
                continue;
            const Config_Class before = Config_Object;
            box->click();
            const std::vector<Triple> frames = Sent();
            if (!Carried(before, frames, *rpm))
                continue;
            ++walked;
            Config_Class decoded = Decoded(before, frames);
            EXPECT_EQ(Row_Value_Of(decoded, *rpm), CFG_Row_Control_Value(*rpm))
                << "level " << level << ", idle " << idle << ":" << Frames_Text(frames);
        }
    EXPECT_GT(walked, 0);
}

// Below level 63 the rich count is a byte of its pair: a count read beyond what the technician may
// set there (0) is shown as read, and set to another and back, goes back as read.
TEST_P(CfgControlSends, ARichCountReadBeyondItsByteRangeIsShownAndSetBackAsRead)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        if (FW_Level_63())
            continue;
        Image image = Make_Image(7430u + unsigned(level), false);
        if (!image.sent.count(163))
            continue;
        Image_Set(image, 163, {0x00, image.sent.at(163)[1]});
        Image_Set(image, 159, {quint8(image.sent.at(159)[0] | 0x10), image.sent.at(159)[1]});   // the correction on
        Read(image);
        const CFG_Control_Row *row = CFG_Control_Row_Find("EditFloat_CFG_GI_CorrFac");
        ASSERT_NE(row, nullptr);
        auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row));
        if (!edit || !Usable(*row))
            continue;
        ++walked;
        const std::string where = "level " + std::to_string(level) + ", 163 read " + Hex(image.sent.at(163));
        EXPECT_EQ(edit->Position(), 0) << where;
        edit->Set_Position(5);
        Sent();
        edit->Set_Position(0);
        Bytes b{};
        ASSERT_TRUE(Sent_Bytes(Sent(), 163, b)) << where << ": set back sent no 163";
        EXPECT_EQ(Hex(b), Hex(image.sent.at(163))) << where;
    }
    // (The variant and the small family have levels below 63.)
    if (Group() == 1 || Group() == 3)
        EXPECT_GT(walked, 0);
}

namespace {

// The cyclic petrol-injection table as the small family's frame 192 carries it below level 87: eight
// points of an RPM period word and a cycle count, after the fifth curve from level 86.
using GPG_Points = std::array<quint8, 24>;

// The frame 192 reply carrying points (the fifth curve's bytes, where it has them, drawn).
QByteArray GPG_Reply(const GPG_Points &points, std::mt19937 &random)
{
    QByteArray reply;
    reply.append(char(Link_Address_App));
    reply.append(char(192));
    if (FW_Level_86())
        for (int i = 0; i < 32; ++i)
            reply.append(char(random()));
    reply.append(reinterpret_cast<const char *>(points.data()), int(points.size()));
    reply.append(char(Link_Sum(reinterpret_cast<const quint8 *>(reply.constData()), int(reply.size()))));
    return reply;
}

// The points of the frame 192 the program would send now.
GPG_Points GPG_Sent()
{
    Write_Len_Injector_Table_5();
    Injector_Table_5_Send();
    GPG_Points points{};
    std::memcpy(points.data(), Link_Frames.Link_Tx_Frame + 2 + (FW_Level_86() ? 32 : 0), points.size());
    return points;
}

std::string Hex(const GPG_Points &p)
{
    std::string s;
    for (size_t i = 0; i < p.size(); ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += (i && i % 3 == 0 ? " | " : i ? " " : "") + std::string(b);
    }
    return s;
}

} // namespace

// The cyclic petrol-injection table read goes back byte for byte: its edits show every point as read
// (an RPM of no period, 0, or below the edits' range, a cycle count beyond theirs), the fill changes
// nothing, and a point set to another value and back sends the bytes read; what each edit shows is
// what its point sends. Every level of the class table whose frame carries the table, random and
// end bytes, the RPM points read in order and out of it.
TEST_P(CfgControlSends, TheCyclicPetrolTableReadGoesBackAsReadAndShowsWhatIsSent)
{
    static constexpr quint16 Period_Ends[] = {0x0000, 0xFFFF, 0xFFFE, 0x0001, 0x0EA5, 0x0EA6, 0xF000};
    static constexpr quint8 Cycle_Ends[] = {0, 1, 2, 30, 31, 255};
    int walked = 0, rpm_walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        if (FW_Ident.FW_Byte_Order_Flag || FW_Level_87())
            continue;
        for (int kind = 0; kind < 3; ++kind) {
            const unsigned seed = Control_Base_Seed() + 97u * unsigned(level) + unsigned(kind);
            std::mt19937 random(seed);
            Image image = Make_Image(seed, false);
            if (!image.sent.count(174))
                continue;
            Bytes flags = image.sent.at(174);
            flags[1] |= 0x10; // the table switched on
            Image_Set(image, 174, flags);
            // Kind 0: random bytes; 1: the ends of the wire forms; 2: RPM points in order, a step
            // apart wider than an edit's, so that setting one moves none of the others.
            GPG_Points read{};
            int rpm = 600 + int(random() % 1000);
            for (int k = 0; k < 8; ++k) {
                quint16 period = quint16(random());
                quint8 cycles = quint8(random());
                if (kind == 1) {
                    period = Period_Ends[random() % std::size(Period_Ends)];
                    cycles = Cycle_Ends[random() % std::size(Cycle_Ends)];
                } else if (kind == 2) {
                    quint8 hi = 0, lo = 0;
                    DATA_RPM_To_Period(rpm, hi, lo);
                    period = quint16(hi << 8 | lo);
                    rpm += 150 + int(random() % 700);
                    cycles = quint8(2 + random() % 29);
                }
                read[size_t(3 * k)] = quint8(period >> 8);
                read[size_t(3 * k + 1)] = quint8(period);
                read[size_t(3 * k + 2)] = cycles;
            }
            const QByteArray reply = GPG_Reply(read, random);
            std::memcpy(Link_Frames.Link_Rx_Frame, reply.constData(), size_t(reply.size()));
            Link_Frames.Link_Rx_Expected = quint8(reply.size());
            Reply_Injector_Table_5();
            Read(image);
            CFG_Page_Controls &f = *CFG_Pages();
            const auto rpm_edits = f.GPG_RPM_Edits();
            const auto pi_edits = f.GPG_PI_Edits();
            const std::string where = "level " + std::to_string(level) + ", read " + Hex(read);
            // Usable or greyed, the table read goes back as read.
            EXPECT_EQ(Hex(GPG_Sent()), Hex(read)) << where << ": after the fill";
            if (!pi_edits[1] || !pi_edits[1]->isEnabled())
                continue;
            ++walked;
            // Each edit shows what its point sends.
            const auto shows_what_is_sent = [&](const std::string &after) {
                const GPG_Points sent = GPG_Sent();
                for (int k = 1; k <= 8; ++k) {
                    const quint8 *p = sent.data() + 3 * (k - 1);
                    EXPECT_EQ(rpm_edits[size_t(k)]->Position(), DATA_RPM_From_Period(p[0], p[1]))
                        << where << ", " << after << ": RPM point " << k << ", sent " << Hex(sent);
                    if (k <= 7)
                        EXPECT_EQ(pi_edits[size_t(k)]->Position(), p[2])
                            << where << ", " << after << ": cycle count " << k << ", sent " << Hex(sent);
                }
            };
            shows_what_is_sent("after the fill");
            // A point set to another value the technician may set, then back to the one shown.
            const auto set_and_back = [&](TSpinEditFloat *edit, const std::string &name) {
                const int shown = edit->Position();
                const int lo = edit->SPF_Clamp_To_Set(INT_MIN), hi = edit->SPF_Clamp_To_Set(INT_MAX);
                const int other = shown == hi ? hi - edit->Increment : std::clamp(shown + edit->Increment, lo, hi);
                edit->Set_Position(other);
                shows_what_is_sent(name + " set to " + std::to_string(other));
                edit->Set_Position(shown);
                EXPECT_EQ(Hex(GPG_Sent()), Hex(read)) << where << ": " << name << " set to " << other << " and back to " << shown;
                shows_what_is_sent(name + " set back");
            };
            const int k = 1 + int(random() % 7);
            set_and_back(pi_edits[size_t(k)], "cycle count " + std::to_string(k));
            if (kind == 2) {
                ++rpm_walked;
                const int r = 1 + int(random() % 8);
                set_and_back(rpm_edits[size_t(r)], "RPM point " + std::to_string(r));
            }
        }
    }
    // (The table travels in the small family's frame only.)
    if (Group() == 1 || Group() == 3) {
        EXPECT_GT(walked, 0);
        EXPECT_GT(rpm_walked, 0);
    }
}

namespace {

// An edit of the pages that is not a row of the control table, with the parameter that carries its
// field: how a level has it, how an image makes it usable, and the box that switches it (none: none).
struct Own_Edit
{
    const char *name;
    TSpinEditFloat *CFG_Page_Controls::*edit;
    int id;
    qint32 Config_Class::*field;
    QCheckBox *CFG_Page_Controls::*box;
    bool (*level_has)();
    void (*prepare)(Image &image);
};

const Own_Edit Own_Edits[] = {
    // The pressure drop of the petrol enrichment: 168 carries it while its box is ticked (the small
    // family from level 80).
    {"EditFloat_CFG_PI_Enrich_Press_Drop", &CFG_Page_Controls::EditFloat_CFG_PI_Enrich_Press_Drop, 168,
     &Config_Class::Enrichment_Petrol_RPM, &CFG_Page_Controls::CheckBox_CFG_PI_Enrich_Press_On, FW_Level_80,
     [](Image &image) {
         Bytes flags = image.sent.at(86);
         flags[0] |= 0x40;
         Image_Set(image, 86, flags);
     }},
    // The RPM signal's threshold in 128, of whichever source kind its bits give (level 72 on).
    {"EditFloat_CFG_SourceRPM", &CFG_Page_Controls::EditFloat_CFG_SourceRPM, 128, &Config_Class::RPM_Sensitiv, nullptr,
     FW_Level_72, [](Image &) {}},
};

} // namespace

// An edit of the pages outside the control table whose value was read beyond the range the
// technician may set: the edit shows it, and set to another value and back, or its box unticked and
// ticked again, its parameter goes back as read; a value set lies within the range, and what the edit
// shows is what is sent. Random and end bytes of the parameter, on every level of the class table.
TEST_P(CfgControlSends, AnEditOutsideTheTableReadBeyondItsRangeIsShownAndSetBackSendsTheBytesRead)
{
    std::map<std::string, int> walked;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        for (const Own_Edit &own : Own_Edits) {
            if (!own.level_has())
                continue;
            for (int n = 0; n < 4; ++n) {
                const unsigned seed = Control_Base_Seed() + 53u * unsigned(level) + unsigned(n);
                std::mt19937 random(seed);
                Image image = Make_Image(seed, false);
                if (!image.sent.count(own.id) || !image.sent.count(86))
                    continue;
                own.prepare(image);
                Image_Set(image, own.id, n % 2 ? Ends[random() % std::size(Ends)] : Bytes{quint8(random()), quint8(random())});
                Read(image);
                CFG_Page_Controls &f = *CFG_Pages();
                TSpinEditFloat *edit = f.*own.edit;
                QCheckBox *box = own.box ? f.*own.box : nullptr;
                ASSERT_TRUE(edit);
                const std::string read_where = "level " + std::to_string(level) + ", " + own.name + ", "
                                               + std::to_string(own.id) + " read " + Hex(image.sent.at(own.id));
                // Usable or greyed, the parameter read goes back as read.
                Bytes now{};
                ASSERT_TRUE(Param_Encode_Bytes_Of(Config_Object, own.id, now[0], now[1])) << read_where;
                EXPECT_EQ(Hex(now), Hex(image.sent.at(own.id))) << read_where << ": after the fill";
                if ((box && (!box->isEnabled() || !box->isChecked())) || !edit->isEnabled())
                    continue;
                ++walked[own.name];
                const int held = Config_Object.*own.field;
                const std::string where = "level " + std::to_string(level) + ", " + own.name + ", "
                                          + std::to_string(own.id) + " read " + Hex(image.sent.at(own.id)) + " ("
                                          + std::to_string(held) + ")";
                EXPECT_EQ(edit->Position(), held) << where << ": the edit shows the value read";
                std::map<int, Bytes> holds = image.sent;
                const auto sent = [&](const std::string &what) {
                    const std::vector<Triple> frames = Sent();
                    for (const Triple &t : frames)
                        holds[t.id] = t.bytes;
                    Bytes b{};
                    if (Sent_Bytes(frames, own.id, b) && (!box || box->isChecked()))
                        EXPECT_EQ(Decoded(Config_Object, frames).*own.field, edit->Position())
                            << where << ": " << what << ", the value sent is the one shown";
                };
                const int lo = edit->SPF_Clamp_To_Set(INT_MIN), hi = edit->SPF_Clamp_To_Set(INT_MAX);
                const int other = std::clamp(held, lo, hi) == lo ? lo + edit->Increment : lo;
                edit->Set_Position(other);
                sent("set to " + std::to_string(other));
                EXPECT_EQ(edit->SPF_Clamp_To_Set(edit->Position()), edit->Position()) << where << ": a value set lies in the range";
                edit->Set_Position(held);
                sent("set back");
                EXPECT_EQ(Hex(holds.at(own.id)), Hex(image.sent.at(own.id))) << where << ": set to " << other << " and back";
                if (box) {
                    box->click();
                    sent("unticked");
                    box->click();
                    sent("ticked again");
                    EXPECT_EQ(edit->Position(), held) << where << ": unticked and ticked again";
                    EXPECT_EQ(Hex(holds.at(own.id)), Hex(image.sent.at(own.id))) << where << ": unticked and ticked again";
                }
            }
        }
    }
    // (Only the small family has the enrichment by pressure drop; every family from level 72 the
    // RPM signal's threshold.)
    if (Group() == 3)
        EXPECT_GT(walked["EditFloat_CFG_PI_Enrich_Press_Drop"], 0);
    EXPECT_GT(walked["EditFloat_CFG_SourceRPM"], 0);
}

namespace {

// A press of an edit's arrow (the buttons and the arrow keys step alike).
void Step(TSpinEditFloat *edit, bool up)
{
    if (up)
        edit->SPF_Step_Up();
    else
        edit->SPF_Step_Down();
}

} // namespace

// An edit read at a value beyond the range the technician may set keeps that value as a step of its
// own: a step from it toward the range lands within the range and goes out as shown, a step back shows
// the value read and sends the bytes read, and a step that changes nothing (away from the range from
// the value read, or beyond an end of the range with nothing held there) sends nothing. Every edit of
// the control table on each level class, read at random bytes beyond its range, at what the ends of
// the wire forms read beyond it, and at the ends of its range (the other edit of an ordered pair read
// on its side).
TEST_P(CfgControlSends, AnEditReadBeyondItsRangeKeepsTheValueReadAsAStepOfItsOwn)
{
    // (The cylinder count, stepping over the counts the level offers, and the blow-off's edits, whose
    // rules keep the period on the cylinders' grid and the pressures apart, are walked too.)
    int walked = 0, beyond = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        const unsigned seed = Control_Base_Seed() + 37u * unsigned(level) + 5u;
        const Image base = Make_Image(seed, false);
        std::mt19937 random(seed);
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
            if (!field || !row.Param_ID || row.Send == CFG_Send::None || row.Min >= row.Max
                || !base.sent.count(row.Param_ID))
                continue;
            Read(base);
            auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
            if (!edit || !Usable(row))
                continue;
            const int lo = edit->SPF_Clamp_To_Set(INT_MIN), hi = edit->SPF_Clamp_To_Set(INT_MAX);
            const int step = std::max(1, edit->Increment);
            if (lo >= hi)
                continue;
            const CFG_Control_Row *other_row = row.Order.Other ? CFG_Control_Row_Of_Control(row.Order.Other) : nullptr;
            std::vector<int> values = Beyond_Values(row, lo, hi, step, random);
            values.push_back(lo);
            values.push_back(hi);
            for (const int value : values) {
                Bytes b{};
                const int id = Carrying_Param(row, value, b);
                if (!id || !base.sent.count(id))
                    continue;
                Image image = base;
                Image_Set(image, id, b);
                if (other_row) {
                    // The other edit of an ordered pair read on its side, two steps away.
                    const int other = CFG_Row_Value(*other_row);
                    const bool other_above = !row.Order.Above;
                    if (other_above ? other <= value + step : other >= value - step) {
                        Bytes ob{};
                        const int other_id
                            = Carrying_Param(*other_row, other_above ? value + 2 * step : value - 2 * step, ob);
                        if (!other_id || !base.sent.count(other_id))
                            continue;
                        Image_Set(image, other_id, ob);
                    }
                }
                Read(image);
                if (!Usable(row) || CFG_Row_Value(row) != value || Read_The_Wrong_Way_Round(row))
                    continue;
                ++walked;
                beyond += value < lo || value > hi;
                const std::string where = "level " + std::to_string(level) + ", " + row.Name + " (" + std::to_string(lo)
                                          + ".." + std::to_string(hi) + "), " + std::to_string(id) + " read "
                                          + Hex(b) + " (" + std::to_string(value) + ")";
                EXPECT_EQ(edit->Position(), value) << where << ": the edit shows the value read";
                std::map<int, Bytes> held = image.sent;
                const bool away_up = value >= hi;
                const auto step_nothing = [&](const std::string &what) {
                    const int before = edit->Position();
                    Step(edit, away_up);
                    EXPECT_EQ(edit->Position(), before) << where << ": " << what;
                    EXPECT_EQ(CFG_Transfer.Pending_Count, 0) << where << ": " << what << ", a send waits";
                    const std::vector<Triple> frames = Sent();
                    EXPECT_TRUE(frames.empty()) << where << ": " << what << ", sent:" << Frames_Text(frames);
                };
                const auto step_sent = [&](bool up, const std::string &what) {
                    Step(edit, up);
                    const std::vector<Triple> frames = Sent();
                    for (const Triple &t : frames)
                        held[t.id] = t.bytes;
                    Bytes sent{};
                    if (Sent_Bytes(frames, id, sent)) {
                        EXPECT_EQ(Decoded(Config_Object, frames).**field, edit->Position())
                            << where << ": " << what << ", shown " << edit->Position() << ", sent:" << Frames_Text(frames);
                    }
                    return frames;
                };
                step_nothing("a step away from the range");
                step_sent(!away_up, "a step toward the range");
                const int landed = edit->Position();
                EXPECT_NE(landed, value) << where << ": a step toward the range";
                EXPECT_TRUE(landed >= lo && landed <= hi)
                    << where << ": a step toward the range shows " << landed << ", beyond " << lo << ".." << hi;
                const std::vector<Triple> back = step_sent(away_up, "a step back");
                EXPECT_EQ(edit->Position(), value) << where << ": a step toward the range to " << landed << " and back";
                EXPECT_EQ(Hex(held.at(id)), Hex(b)) << where << ": a step toward the range to " << landed
                                                    << " and back, the controller holds other bytes:" << Frames_Text(back);
                step_nothing("a step back, then away from the range");
            }
        }
    }
    EXPECT_GT(walked, 0);
    EXPECT_GT(beyond, 0);
}

// An edit kept in order with another, the other read beyond its range (at random bytes and at the ends
// of the wire forms; this edit read at random bytes too, the pair also the wrong way round): set onto
// (or, crossing, past) what the other holds, the order holds between what goes out, and each edit
// shows what it sends. Every ordered pair on each level class.
TEST_P(CfgControlSends, AnOrderedPairWithOneValueReadBeyondItsRangeKeepsItsOrderWhenSet)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        const unsigned seed = Control_Base_Seed() + 41u * unsigned(level) + 3u;
        std::mt19937 random(seed);
        const Image base = Make_Image(seed, false);
        for (const CFG_Control_Row &row : CFG_Control_Table()) {
            if (!row.Order.Other)
                continue;
            const CFG_Control_Row *other_row = CFG_Control_Row_Of_Control(row.Order.Other);
            ASSERT_NE(other_row, nullptr) << row.Name;
            const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
            const auto *other_field = std::get_if<qint32 Config_Class::*>(&other_row->Field_Member);
            ASSERT_TRUE(field && other_field) << row.Name;
            for (int n = 0; n < 24; ++n) {
                Image image = base;
                if (image.sent.count(92))
                    Image_Set(image, 92, {0x05, 0x01});   // the petrol-by-RPM switch on
                const auto draw = [&random] {
                    return random() % 2 ? Bytes{quint8(random()), quint8(random())} : Ends[random() % std::size(Ends)];
                };
                const int other_id = CFG_Row_Field_Param(*other_row), id = CFG_Row_Field_Param(row);
                if (!image.sent.count(other_id) || !image.sent.count(id))
                    continue;
                Image_Set(image, other_id, draw());
                if (n % 2 && id != other_id)
                    Image_Set(image, id, draw());
                Read(image);
                auto *self = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
                TSpinEditFloat *other = CFG_Pages()->*row.Order.Other;
                if (!self || !other || !Usable(row) || !Usable(*other_row))
                    continue;
                const int held = CFG_Row_Value(*other_row);
                const int other_lo = other->SPF_Clamp_To_Set(INT_MIN), other_hi = other->SPF_Clamp_To_Set(INT_MAX);
                if (held >= other_lo && held <= other_hi)
                    continue;
                // This edit set to where the other holds its value, or the nearest it may be set to.
                const int lo = self->SPF_Clamp_To_Set(INT_MIN), hi = self->SPF_Clamp_To_Set(INT_MAX);
                const int value = std::clamp(held, lo, hi);
                const bool above = row.Order.Above;
                const bool reached = row.Order.Crossing ? (above ? held >= value : held <= value) : held == value;
                if (!reached || self->Position() == value)
                    continue;
                ++walked;
                const std::string where = "level " + std::to_string(level) + ", " + row.Name + " read "
                                          + Hex(image.sent.at(id)) + " set to " + std::to_string(value) + ", "
                                          + other_row->Name + " read " + Hex(image.sent.at(other_id)) + " ("
                                          + std::to_string(held) + ", shown " + std::to_string(other->Position()) + ")";
                self->Set_Position(value);
                const std::vector<Triple> frames = Sent();
                const Config_Class sent = Decoded(Config_Object, frames);
                const int mine = sent.**field, beside = sent.**other_field;
                EXPECT_TRUE(above ? mine > beside : mine < beside)
                    << where << ": goes out as " << mine << " and " << beside << ":" << Frames_Text(frames);
                EXPECT_EQ(self->Position(), mine) << where << ": shown and sent:" << Frames_Text(frames);
                EXPECT_EQ(other->Position(), beside) << where << ": the other shown and sent:" << Frames_Text(frames);
            }
        }
    }
    EXPECT_GT(walked, 0);
}

// The cyclic petrol-injection table read with its RPM points out of order: a point stepped up or down
// and back, its neighbours in order with it and far enough that a step reaches neither, moves no other
// point, and the table goes back as read; each edit shows what its point sends. Points read in any
// order, on every level whose frame carries the table.
TEST_P(CfgControlSends, TheCyclicPetrolTablePointsOutOfOrderStayAsReadWhereAChangeDoesNotReachThem)
{
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        if (FW_Ident.FW_Byte_Order_Flag || FW_Level_87())
            continue;
        for (int n = 0; n < 4; ++n) {
            const unsigned seed = Control_Base_Seed() + 89u * unsigned(level) + unsigned(n);
            std::mt19937 random(seed);
            Image image = Make_Image(seed, false);
            if (!image.sent.count(174))
                continue;
            Bytes flags = image.sent.at(174);
            flags[1] |= 0x10; // the table switched on
            Image_Set(image, 174, flags);
            // Point r between neighbours in order with it, a few steps apart; the others anywhere.
            const int r = 1 + int(random() % 8);
            std::array<int, 9> rpm{};
            for (int k = 1; k <= 8; ++k)
                rpm[size_t(k)] = 600 + 100 * int(random() % 73);
            rpm[size_t(r)] = 2500 + 100 * int(random() % 30);
            if (r > 1)
                rpm[size_t(r - 1)] = rpm[size_t(r)] - 300 - 100 * int(random() % 5);
            if (r < 8)
                rpm[size_t(r + 1)] = rpm[size_t(r)] + 300 + 100 * int(random() % 5);
            GPG_Points read{};
            for (int k = 0; k < 8; ++k) {
                quint8 hi = 0, lo = 0;
                DATA_RPM_To_Period(rpm[size_t(k + 1)], hi, lo);
                read[size_t(3 * k)] = hi;
                read[size_t(3 * k + 1)] = lo;
                read[size_t(3 * k + 2)] = quint8(2 + random() % 29);
            }
            const QByteArray reply = GPG_Reply(read, random);
            std::memcpy(Link_Frames.Link_Rx_Frame, reply.constData(), size_t(reply.size()));
            Link_Frames.Link_Rx_Expected = quint8(reply.size());
            Reply_Injector_Table_5();
            Read(image);
            const auto rpm_edits = CFG_Pages()->GPG_RPM_Edits();
            TSpinEditFloat *edit = rpm_edits[size_t(r)];
            if (!edit || !edit->isEnabled())
                continue;
            ++walked;
            const std::string where = "level " + std::to_string(level) + ", read " + Hex(read) + ", RPM point "
                                      + std::to_string(r);
            const auto shows_what_is_sent = [&](const std::string &after) {
                const GPG_Points sent = GPG_Sent();
                for (int k = 1; k <= 8; ++k) {
                    const quint8 *p = sent.data() + 3 * (k - 1);
                    EXPECT_EQ(rpm_edits[size_t(k)]->Position(), DATA_RPM_From_Period(p[0], p[1]))
                        << where << ", " << after << ": RPM point " << k << ", sent " << Hex(sent);
                }
            };
            const int shown = edit->Position();
            for (const bool up : {true, false}) {
                const std::string what = up ? "a step up" : "a step down";
                Step(edit, up);
                shows_what_is_sent(what);
                Step(edit, !up);
                EXPECT_EQ(edit->Position(), shown) << where << ": " << what << " and back";
                EXPECT_EQ(Hex(GPG_Sent()), Hex(read)) << where << ": " << what << " and back";
                shows_what_is_sent(what + " and back");
                edit->Set_Position(up ? shown + 200 : shown - 200);
                edit->Set_Position(shown);
                EXPECT_EQ(Hex(GPG_Sent()), Hex(read)) << where << ": set " << (up ? "up" : "down") << " two steps and back";
            }
        }
    }
    // (The table travels in the small family's frame only.)
    if (Group() == 1 || Group() == 3)
        EXPECT_GT(walked, 0);
}

// The RPM filter and the petrol filter's factor take the state of the greying while a parameter is
// sent only while they are usable: greyed for a send, they come back with the other controls once it
// is done (the automatic filter's box with them), and the filter's next step is sent; greyed by their
// own rule (the automatic filter ticked, the petrol filter off), they stay greyed. The filter's own
// change and every other parameter's, on each level class.
TEST_P(CfgControlSends, TheFiltersGreyedWhileAParameterIsSentComeBackAfterIt)
{
    auto &window = Fake_Link_Window().Config_Transfer_Window;
    ON_CALL(window, Param_Controls_Enable_Only).WillByDefault([](int id) {
        CFG_Page_Link_Instance().Param_Controls_Enable_Only(id, true, false);
    });
    ON_CALL(window, Param_Controls_Enable).WillByDefault([](int id, bool on) {
        CFG_Page_Link_Instance().Param_Controls_Enable(id, on);
    });
    ON_CALL(window, Param_Controls_Enable_All).WillByDefault([] { CFG_Page_Link_Instance().Param_Controls_Enable_All(true); });
    // A change sent as the link's timers send it: the quiet time, then the second after the send.
    const auto send = [] {
        Timer_TransmitCFGTimer();
        Timer_EnabledCFGTimer();
        Action_Queue_Clear();
        CFG_Send_Queue_Clear();
    };
    int walked = 0;
    for (const firmware_levels::Firmware &level : Levels()) {
        Identify(level);
        Image image = Make_Image(Control_Base_Seed() + 43u * unsigned(level), false);
        if (!image.sent.count(92) || !image.sent.count(129))
            continue;
        Image_Set(image, 82, {0x05, 0x08});   // sequential injection: the petrol filter is usable
        const Bytes flags = image.sent.at(92);
        Image_Set(image, 92, {flags[0], quint8((flags[1] & ~0x02) | 0x10)});   // the automatic filter off, the petrol filter on
        Read(image);
        CFG_Page_Controls &f = *CFG_Pages();
        TSpinEditFloat *filter = f.EditFloat_CFG_FilterRPM;
        QWidget *automatic[] = {f.CheckBox_CFG_AFilterRPM, f.Label_CFG_AFilterRPM};
        TSpinEditFloat *factor = f.EditFloat_CFG_PI_Filter_Fac;
        ASSERT_TRUE(filter && automatic[0] && automatic[1] && factor);
        if (!filter->isEnabled())
            continue;
        ++walked;
        const std::string where = "level " + std::to_string(level);
        const auto states = [&] {
            return std::vector<bool>{filter->isEnabled(), automatic[0]->isEnabled(), automatic[1]->isEnabled(),
                                     factor->isEnabled()};
        };
        const auto text = [](const std::vector<bool> &s) {
            return std::string("filter ") + (s[0] ? "on" : "greyed") + ", automatic box " + (s[1] ? "on" : "greyed")
                   + ", its caption " + (s[2] ? "on" : "greyed") + ", petrol filter factor " + (s[3] ? "on" : "greyed");
        };
        const std::vector<bool> before = states();
        // The filter's own change, twice: each step goes out.
        for (int n = 0; n < 2; ++n) {
            Step(filter, filter->Position() < filter->SPF_Clamp_To_Set(INT_MAX));
            EXPECT_GT(CFG_Transfer.Pending_Count, 0) << where << ": step " << n + 1 << " of the filter waits for no send";
            send();
            EXPECT_EQ(text(states()), text(before)) << where << ": after step " << n + 1 << " of the filter was sent";
        }
        // Every other parameter's change.
        for (int id = 65; id <= 182; ++id) {
            CFG_Param_Changed(quint8(id));
            send();
            EXPECT_EQ(text(states()), text(before)) << where << ": after " << id << " was sent";
        }
        // Greyed by their rules, they stay greyed through a send.
        const bool automatic_usable = f.CheckBox_CFG_AFilterRPM->isEnabled();
        if (automatic_usable) {
            f.CheckBox_CFG_AFilterRPM->click();
            send();
        }
        const bool petrol_filter_usable = f.CheckBox_CFG_PI_Filter_On->isEnabled() && f.CheckBox_CFG_PI_Filter_On->isChecked();
        if (petrol_filter_usable) {
            f.CheckBox_CFG_PI_Filter_On->click();
            send();
        }
        const std::vector<bool> ruled = states();
        if (automatic_usable) {
            EXPECT_FALSE(ruled[0]) << where << ": the automatic filter ticked";
        }
        if (petrol_filter_usable) {
            EXPECT_FALSE(ruled[3]) << where << ": the petrol filter off";
        }
        for (const int id : {92, 129, 89, 167, 65}) {
            CFG_Param_Changed(quint8(id));
            send();
            EXPECT_EQ(text(states()), text(ruled)) << where << ": the rules' greying, after " << id << " was sent";
        }
    }
    EXPECT_GT(walked, 0);
}
