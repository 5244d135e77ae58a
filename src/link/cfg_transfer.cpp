#include "link/cfg_transfer.h"

#include "core/globals.h"
#include "core/prm_file.h"
#include "link/calibration_link_interface.h"
#include "link/config_hooks_interface.h"
#include "link/temp_table_check_interface.h"
#include "link/viewer_capture_interface.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/param_lists.h"
#include "link/wire_format.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <variant>

CFG_Transfer_State_Class CFG_Transfer;

namespace {

bool is_request_code(uint8_t id)
{
    return id == 13 || id == 18 || id == 32 || id == 34;
}

// All three temperature tables exist; the configuration editor's check names the missing files.
bool tables_present()
{
    return Temp_Table_Check().TMP_Table_Files_Check_All();
}

bool main_window_enabled()
{
    return Config_Transfer_Window().Main_Window_Enabled();
}

// A locked controller (its password not given) is neither read nor written, whatever asks for it:
// menu, hot key, tool window or page button.
bool controller_locked()
{
    return Config_Transfer_Window().Controller_Locked();
}

void pending_add(uint8_t id)
{
    auto &t = CFG_Transfer;
    for (int i = 0; i < t.Pending_Count; ++i)
        if (t.Pending_IDs[i] == id)
            return;
    if (t.Pending_Count < CFG_Transfer_State_Class::Pending_Capacity)
        t.Pending_IDs[t.Pending_Count++] = id;
}

bool action_queued(uint8_t code)
{
    for (int i = 1; i <= Action_Queue.Count; ++i)
        if (Action_Queue.Slot[i] == code)
            return true;
    return false;
}

QTimer *make_timer(int interval, void (*handler)())
{
    auto *t = new QTimer(QCoreApplication::instance());
    t->setInterval(interval);
    // Never early: a coarse timer may run out up to 5 % before its interval.
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t, &QTimer::timeout, t, handler);
    return t;
}

} // namespace

QTimer *CFG_Timer_Transmit()
{
    static QTimer *timer = make_timer(700, Timer_TransmitCFGTimer);
    return timer;
}

QTimer *CFG_Timer_Enabled()
{
    static QTimer *timer = make_timer(1000, Timer_EnabledCFGTimer);
    return timer;
}

void Controller_Command_Request(uint8_t code)
{
    if (Link_Connected && !controller_locked())
        Action_Queue_Add(Settings.All_Togetheer ? 6 : code);
}

void CFG_Transmit(uint8_t code)
{
    if (Link_Connected)
        CFG_Request(Settings.All_Togetheer && !Calibration_Run_State().ACB_Begin_Down() ? 5 : code);
    else if (Master_Mode)
        Viewer_Capture().Viewer_Capture_Tables();
}

void CFG_Request(uint8_t code)
{
    if (controller_locked() && !Master_Mode)
        return;
    if (!tables_present())
        return;
    if (Master_Mode) {
        Viewer_Capture().Viewer_Capture_Tables();
        return;
    }
    CFG_Transfer.CFG_Write_Pending = true;
    CFG_Car_File_Register();
    Action_Queue_Add(code);
}

void CFG_Car_File_Register()
{
    if (!Config_Hooks().CFG_Number_Changed() || !Link_Connected)
        return;
    Config_Object.Car_Number = File_Base_Name(Settings.CFG_File_Name);
    Config_Transfer_Window().Car_File_Status_Show();
    Action_Queue_Add(7);
    if (Master_Mode)
        Viewer_Capture().Viewer_Capture_Car_ID();
}

void CFG_Param_Changed(uint8_t id)
{
    if (Config_Transfer_Window().CFG_Group_Open()) {
        CFG_Param_Changed_Group(id);
        return;
    }
    if (!CFG_Transfer.CFG_Controls_Ready || !Settings.Send_Immediately || !Link_Connected || !main_window_enabled()
        || controller_locked() || !tables_present())
        return;
    CFG_Pending_ID = id;
    pending_add(id);
    CFG_Timer_Transmit()->stop();
    if (!is_request_code(id))
        Config_Transfer_Window().Param_Controls_Enable_Only(id);
    CFG_Timer_Transmit()->start();
}

void CFG_Param_Changed_Group(uint8_t id)
{
    if (!CFG_Transfer.CFG_Controls_Ready || !Link_Connected || controller_locked() || !tables_present())
        return;
    CFG_Pending_ID = id;
    pending_add(id);
    // A table write greys nothing: no re-enable follows it.
    if (!is_request_code(id))
        Config_Transfer_Window().Param_Controls_Enable_Only(id);
    CFG_Timer_Transmit()->stop();
    CFG_Timer_Transmit()->start();
}

namespace {

// The parameters of the level's block with the bytes the program sends for each now (79's period
// byte and 95's car identity are the program's own, which no field moves: the car identity is not
// asked for, which would renew it).
std::vector<std::pair<uint8_t, uint16_t>> block_bytes()
{
    const Param_ID_List_Class kept = Param_ID_List;
    Param_List_Build();
    std::vector<std::pair<uint8_t, uint16_t>> out;
    out.reserve(Param_ID_List.Count);
    for (int i = 1; i <= Param_ID_List.Count; ++i) {
        const uint8_t id = Param_ID_List.Ids[i];
        quint8 b1 = 0;
        quint8 b2 = 0;
        if (id != 79 && id != 95 && Param_Encode_Bytes(id, b1, b2))
            out.emplace_back(id, uint16_t(b1 << 8 | b2));
    }
    Param_ID_List = kept;
    return out;
}

// Whether a field holds the same in a and b.
bool fields_equal(const Config_Class &a, const Config_Class &b, const Config_Field &field)
{
    return std::visit([&a, &b](auto member) { return a.*member == b.*member; }, field.member);
}

// Bytes of block_bytes (first byte high) decoded into c as the controller's reply gives them (a
// word of the big family low byte first); nothing is kept as read.
void block_decode(Config_Class &c, uint8_t id, uint16_t bytes)
{
    const bool swapped = FW_Ident.FW_Byte_Order_Flag && Param_Wire_Kind(id) == Param_Kind::Word;
    const quint8 hi = quint8(bytes >> 8);
    const quint8 lo = quint8(bytes);
    Param_Decode_Bytes_Into(c, id, swapped ? lo : hi, swapped ? hi : lo);
}

} // namespace

CFG_Moved_Params_Send::CFG_Moved_Params_Send(Show show) : Shown(show)
{
    if (CFG_Transfer.CFG_Controls_Ready && Link_Connected)
        Before = block_bytes();
}

CFG_Moved_Params_Send::~CFG_Moved_Params_Send()
{
    if (Before.empty() || !CFG_Transfer.CFG_Controls_Ready)
        return;
    const std::vector<std::pair<uint8_t, uint16_t>> after = block_bytes();
    std::vector<uint8_t> moved;
    for (std::size_t i = 0; i < after.size() && i < Before.size(); ++i)
        if (after[i].first == Before[i].first && after[i].second != Before[i].second)
            moved.push_back(after[i].first);
    if (moved.empty())
        return;
    if (Shown)
        Shown(moved);
    for (const uint8_t id : moved)
        CFG_Param_Changed(id);
}

CFG_Moved_Params_Keep::CFG_Moved_Params_Keep(std::vector<uint8_t> own, Show show) : Own(std::move(own)), Shown(show)
{
    if (CFG_Transfer.CFG_Controls_Ready && Link_Connected)
        Before = block_bytes();
}

CFG_Moved_Params_Keep::~CFG_Moved_Params_Keep()
{
    if (Before.empty() || !CFG_Transfer.CFG_Controls_Ready)
        return;
    const auto own = [this](uint8_t id) { return std::find(Own.begin(), Own.end(), id) != Own.end(); };
    // The configuration with the change's own fields set back (its parameters' bytes before it).
    Config_Class own_back = Config_Object;
    for (const uint8_t id : Own)
        for (const auto &[before_id, bytes] : Before)
            if (before_id == id)
                block_decode(own_back, id, bytes);
    std::vector<const Config_Field *> others;
    for (const Config_Field &field : CFG_Field_Table())
        if (fields_equal(own_back, Config_Object, field))
            others.push_back(&field);
    const auto alike = [&others](const Config_Class &a, const Config_Class &b) {
        return std::all_of(others.begin(), others.end(), [&](const Config_Field *f) { return fields_equal(a, b, *f); });
    };
    std::vector<uint8_t> kept;
    Config_Class c = Config_Object;
    for (const auto &[id, bytes] : Before) {
        if (own(id))
            continue;
        // (A parameter whose values the change set itself goes as set.)
        Config_Class t = own_back;
        quint8 b1 = 0;
        quint8 b2 = 0;
        if (!Param_Sent_Bytes_Of(t, id, b1, b2) || uint16_t(b1 << 8 | b2) != bytes)
            continue;
        // Its bytes read as other values under the sensor now ...
        Config_Class as_before = own_back;
        Config_Class as_now = Config_Object;
        block_decode(as_before, id, bytes);
        block_decode(as_now, id, bytes);
        if (alike(as_before, as_now))
            continue;
        // ... which the program then sends as bytes that read as them.
        Config_Class sent = as_now;
        if (!Param_Sent_Bytes_Of(sent, id, b1, b2))
            continue;
        Config_Class sent_read = as_now;
        block_decode(sent_read, id, uint16_t(b1 << 8 | b2));
        if (!alike(sent_read, as_now))
            continue;
        block_decode(c, id, bytes);
        kept.push_back(id);
    }
    if (kept.empty())
        return;
    Config_Object = c;
    if (Shown)
        Shown(kept);
}

void Timer_TransmitCFGTimer()
{
    CFG_Timer_Transmit()->stop();
    // Every ID of the run goes, each once: a later change does not drop an earlier one (a cascade
    // of two parameters from one click reaches the controller whole).
    auto &t = CFG_Transfer;
    const int count = t.Pending_Count;
    uint8_t ids[CFG_Transfer_State_Class::Pending_Capacity];
    std::copy(t.Pending_IDs, t.Pending_IDs + count, ids);
    t.Pending_Count = 0;
    bool parameters = false;
    for (int i = 0; i < count; ++i) {
        if (is_request_code(ids[i])) {
            CFG_Request(ids[i]);
            continue;
        }
        // The changed parameter's controls are greyed too, then every control is enabled again a
        // second later.
        Config_Transfer_Window().Param_Controls_Enable(ids[i], false);
        const bool first = CFG_Send_Queue.Count == 0;
        CFG_Send_Queue_Add(ids[i]);
        if (first)
            CFG_Pending_ID = CFG_Send_Queue.Ids[0];
        parameters = true;
    }
    if (!parameters)
        return;
    CFG_Timer_Enabled()->start();
    CFG_Request(36);
    // Nothing was queued (tables missing, master mode): no send is left waiting.
    if (!action_queued(36))
        CFG_Send_Queue_Clear();
}

bool CFG_Controls_Greyed_For_Sending()
{
    return CFG_Timer_Transmit()->isActive() || CFG_Timer_Enabled()->isActive();
}

void CFG_Sends_Drop()
{
    CFG_Transfer.Pending_Count = 0;
    CFG_Send_Queue_Clear();
    // Controls greyed for a change that waited are enabled again a second later, as after a send.
    if (CFG_Timer_Transmit()->isActive()) {
        CFG_Timer_Transmit()->stop();
        CFG_Timer_Enabled()->start();
    }
}

void Timer_EnabledCFGTimer()
{
    CFG_Timer_Enabled()->stop();
    Config_Transfer_Window().Param_Controls_Enable_All();
}

void CFG_Reset_Defaults()
{
    CFG_Defaults();
    Config_Hooks().CFG_To_Controls();
    CFG_Transmit(11);
}
