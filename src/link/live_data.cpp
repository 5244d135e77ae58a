/*
 * Turns one status reply of the controller into the values of Live and a list of findings in
 * Live.Found. DATA_Live_Decode drives it: it takes a working copy of the reply, runs the decoding
 * steps in a fixed order, because later steps read what earlier ones stored, and then calls the
 * subscribers. Messages, sounds and button states are queued in Live.Found for others to carry
 * out. Changes are found by comparing with the previous reply, whose status and fault bytes stay
 * in Live, while the stop watch keeps its own remembered petrol times.
 */
#include "link/live_data.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/averaging.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frame_buffers.h"
#include "link/ident.h"
#include "link/link_engine_state.h"

#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

Live_Subscriber_List Live_Subscribers;

// An empty subscriber is dropped here, so Run can call its entries without testing them.
void Live_Subscriber_List::Add(Live_Subscriber subscriber)
{
    if (subscriber)
        Subscribers.push_back(subscriber);
}

// A subscriber added during the run is still called in that run, since the size is read again on
// each round.
void Live_Subscriber_List::Run() const
{
    // By index: a subscriber may add to the list while it runs.
    for (size_t i = 0; i < Subscribers.size(); ++i)
        Subscribers[i]();
}

namespace {

// The status reply being decoded: a copy of Link_Rx_Frame, with every two-byte value high byte
// first, so that the receive buffer itself stays as it came.
quint8 status_reply[Link_Buffer_Size] = {};
int32_t cutoff_petrol[5] = {}; // petrol times of cylinders 1..4 remembered by the stop watch

// Bytes 0x01, 0x2C give 300. It relies on frame_take having put the high byte first.
int32_t word_at(int i)
{
    return (int32_t(status_reply[i]) << 8) | status_reply[i + 1];
}

// The casts to unsigned keep a top byte of 0x80 or more out of a sign bit. Bytes 00 01 00 02 give
// 65538.
uint32_t long_at(int i)
{
    return (uint32_t(status_reply[i]) << 24) | (uint32_t(status_reply[i + 1]) << 16) | (uint32_t(status_reply[i + 2]) << 8) | status_reply[i + 3];
}

void message(Live_Message_Kind kind, const QString &text) { Live.Found.Messages.push_back({kind, text}); }
void add_message(const char *key) { message(Live_Message_Kind::Add, LNG_Text(key)); }
void show_message(const char *key) { message(Live_Message_Kind::Show, LNG_Text(key)); }
void remove_message(const char *key) { message(Live_Message_Kind::Remove, LNG_Text(key)); }
// With sound switched off nothing is queued, and that includes cancels and resets.
void sound_work(Live_Sound_Kind kind, int event = 0)
{
    if (Settings.Sound_ON)
        Live.Found.Sounds.push_back({kind, event});
}
void sound(int event) { sound_work(Live_Sound_Kind::Raise, event); }

// A running auto-calibration and injector adjustment are stopped; for the rest of this reply they
// count as stopped.
void stop_running_tools()
{
    // The flags in Live_Input are cleared as well because measure_sample runs later in the same
    // decode and would otherwise still take a sample for the stopped tool.
    Live.Found.Tools_Stop = true;
    Live_Input.ACB_Begin_Down = false;
    Live_Input.ADJ_Running = false;
}

Live_Switch switch_to(bool on) { return on ? Live_Switch::On : Live_Switch::Off; }

// Messages and sounds on every change of a status bit.
void status_bits()
{
    // Status_Flags holds the previous reply's bits: 0x80 to 0x04 are those of byte 6, 0x02 stands
    // for bit 0x04 of byte 16 and 0x01 for its bit 0x08. With old = 0x40 and byte 6 = 0xC0, bit
    // 0x80 rose and bit 0x40 did not change.
    const uint8_t b6 = status_reply[6], b16 = status_reply[16];
    const uint8_t old = Live.Status_Flags;
    const auto rose = [&](uint8_t now_bit, uint8_t flag) { return (now_bit != 0) && !(old & flag); };
    const auto fell = [&](uint8_t now_bit, uint8_t flag) { return (now_bit == 0) && (old & flag); };

    if (rose(b6 & 0x80, 0x80)) {
        remove_message("Error_Engine_off");
        show_message("Error_Engine_on");
        Live.Found.ACB_Begin = Live_Switch::On;
        // The gas buttons need both 0x80 and 0x40. The same test stands in the 0x40 branch below,
        // so whichever bit arrives last enables them.
        if ((b6 & 0x40) && !Config_Object.MonoInject)
            Live.Found.Gas_Buttons = Live_Switch::On;
    } else if (fell(b6 & 0x80, 0x80)) {
        add_message("Error_Engine_off");
        // Stroke_Flag may have been changed by this same reply, so mode_byte_decode has to run
        // before this function.
        Live.Found.Gas_Buttons = switch_to(Live.Stroke_Flag);
        Live.Found.ACB_Begin = Live_Switch::Off;
        stop_running_tools();
    }
    if (!FW_Ident.FW_Variant_Flag) {
        if (rose(b6 & 0x40, 0x40)) {
            remove_message("Error_Low_pressure");
            show_message("Error_Normal_pressure");
            if ((b6 & 0x80) && !Config_Object.MonoInject)
                Live.Found.Gas_Buttons = Live_Switch::On;
        }
        // Tests the state and not the change: each reply with the bit clear queues the message
        // again and stops a tool that was started in the meantime.
        if (!(b6 & 0x40)) {
            add_message("Error_Low_pressure");
            stop_running_tools();
        }
    }
    // Status_Flags follows this bit even while the auto-calibration button is down, so a change
    // that happens then is not announced afterwards.
    if (!Live_Input.ACB_Begin_Down) {
        if (rose(b6 & 0x20, 0x20)) {
            UI_Action_Post(12, 5000);
        } else if (fell(b6 & 0x20, 0x20)) {
            if (UI_Action_Waiting_For(12))
                UI_Action_Next();
            else
                remove_message("Error_Not_Save_Data");
        }
    }
    // Only the rise counts. A bit that stays set over several replies announces one save, and its
    // fall is silent.
    if (rose(b6 & 0x10, 0x10)) {
        show_message("Error_Save_Data");
        sound(8);
        Live.New_Map_Waiting = true;
        Live.Found.Controller_Saved = true;
        Diagnostics_Data.Inject_Detect_Flag = true; // the injection-type detection has ended
    }
    if (rose(b6 & 0x08, 0x08)) {
        add_message("Error_Mode_MAZDA");
        sound(13);
    } else if (fell(b6 & 0x08, 0x08)) {
        remove_message("Error_Mode_MAZDA");
    }
    if (rose(b6 & 0x04, 0x04)) {
        add_message("Error_Blow_Off");
        sound(23);
    } else if (fell(b6 & 0x04, 0x04)) {
        remove_message("Error_Blow_Off");
    }
    if (rose(b16 & 0x04, 0x02)) {
        add_message("Error_Mode_LANOS");
        sound(13);
    } else if (fell(b16 & 0x04, 0x02)) {
        remove_message("Error_Mode_LANOS");
    }
    if (FW_Ident.FW_DIC_Power_Flag) {
        const bool dic = b16 & 0x08;
        const bool changed = dic != bool(old & 0x01);
        // With adaptation configured, every reply with the bit clear queues On, but Off is queued
        // only by the reply in which the bit rose. Without adaptation any change queues Off.
        if (Config_Object.Auto_Corr_MAP && Config_Object.DIC_Adaptation_ON) {
            if (!dic)
                Live.Found.DIC_Message = Live_Switch::On;
            else if (changed)
                Live.Found.DIC_Message = Live_Switch::Off;
        } else if (changed) {
            Live.Found.DIC_Message = Live_Switch::Off;
        }
    }
    // Stored last, so that every comparison above still saw the previous reply. The low two bits
    // of byte 6 belong to a temperature and are dropped: byte 6 = 0xE3 with byte 16 = 0x04 gives
    // 0xE2.
    Live.Status_Flags = uint8_t((b6 & 0xFC) | ((b16 & 0x04) ? 0x02 : 0) | (FW_Ident.FW_DIC_Power_Flag && (b16 & 0x08) ? 0x01 : 0));
}

void times_decode()
{
    // Both tables are indexed by cylinder, with entry 0 as filler. The positions are not evenly
    // spaced: cylinders 5 and 6, then 7 and 8, have their own places further on.
    static const int petrol_at[9] = {0, 20, 22, 24, 26, 38, 40, 78, 80};
    static const int gas_at[9] = {0, 28, 30, 32, 34, 42, 44, 82, 84};
    for (int c = 1; c <= 8; ++c) {
        // A skipped cylinder keeps its old value here; average_times later clears those above
        // Inject_Num.
        if (!DATA_Cylinder_Present(c))
            continue;
        Live.Live_Petrol_Inject[c] = word_at(petrol_at[c]);
        Live.Live_Gas_Inject[c] = word_at(gas_at[c]);
    }
    // Taken now because cutoff_watch may zero the live times later in this decode.
    for (int c = 1; c <= 4; ++c)
        Live.Found.Petrol_Received[c] = DATA_Cylinder_Present(c) ? Live.Live_Petrol_Inject[c] : 0;
}

void values_decode()
{
    Live.Live_Temp[1] = DATA_Temp_From_Bytes(2, status_reply[4] & 0x03, status_reply[5]);
    Live.Live_Temp[2] = DATA_Temp_From_Bytes(1, status_reply[6] & 0x03, status_reply[7]);
    // A ten-bit value: the upper bits of byte 8 are gas switches and must be masked off. Bytes
    // 0x32, 0x10 give 2 * 256 + 16 = 528. gas_level replaces the result for a software level
    // sensor.
    Live.Live_Level = ((status_reply[8] & 0x03) << 8) | status_reply[9];
    Live.Live_Lambda = DATA_Volts100_From_Bytes(status_reply[14], status_reply[15]);
    Live.Live_Lambda_2 = DATA_Volts100_From_Bytes(status_reply[76], status_reply[77]);
    Live.Live_Temp[3] = DATA_Temp_From_Bytes(3, status_reply[16] & 0x03, status_reply[17]);
    Live.Live_Power = DATA_Raw10_Double_Bytes(status_reply[18], status_reply[19]);
    Live.Live_Press_Vap = DATA_MAP_From_Bytes(status_reply[10], status_reply[11]);
    Live.Live_Press_Coll = DATA_MAP_From_Bytes(status_reply[12], status_reply[13]);
    // Never negative: 95 against 100 gives 0.
    Live.Live_Press_Diff = std::max(0, Live.Live_Press_Vap - Live.Live_Press_Coll);
    Live.Live_Press_Coll_Raw = word_at(12);
    Live.Live_Press_Coll_Avg20.Take(Live.Live_Press_Coll);
    // Centred on 128: a raw 512 gives 128, 0 gives 64 and 1023 gives 191. The division truncates
    // towards zero, so 505 to 519 all give 128.
    Live.Live_Lambda_Percent = (word_at(14) - 512) / 8 + 128;
}

// The frame monitor's copy of the reply while a hidden diagnostic switch is on.
void monitor_frame()
{
    // The copy shows the reply as decoded: two-byte values may already be turned and byte 4 has
    // lost its flag bits.
    if (Settings.Service_Mode || Settings.Fault_Trace)
        Live.Found.Monitor_Frame = QByteArray(reinterpret_cast<const char *>(status_reply), Live_Monitor_Frame_Size);
}

void clear_all_times()
{
    for (int c = 1; c <= 8; ++c)
        Live.Live_Petrol_Inject[c] = Live.Live_Gas_Inject[c] = Live.Live_Petrol_Shown[c] = Live.Live_Gas_Shown[c] = 0;
    DATA_Avg_Clear_Gas();
    DATA_Avg_Clear_Petrol();
}

// The injection stop watch: when the petrol times stop changing for two seconds the engine is not injecting.
void cutoff_watch()
{
    QTimer *timer = Link_Timer_CutOff();
    // Once the watch has run out, only cylinder 1 can start it again. Until its time differs from
    // the remembered one, each reply has its freshly decoded times zeroed. For example, a steady
    // 350 is cleared after two seconds, and a later 352 is kept and restarts the watch.
    if (!timer->isActive()) {
        if (Live.Live_Petrol_Inject[1] == cutoff_petrol[1]) {
            clear_all_times();
        } else {
            cutoff_petrol[1] = Live.Live_Petrol_Inject[1];
            timer->start();
        }
        return;
    }
    bool changed = false;
    for (int c = 1; c <= 4; ++c)
        if (Live.Live_Petrol_Inject[c] != cutoff_petrol[c])
            changed = true;
    // All four times are remembered on a change of any one, so the next reply is compared with the
    // latest values.
    if (changed) {
        for (int c = 1; c <= 4; ++c)
            cutoff_petrol[c] = Live.Live_Petrol_Inject[c];
        timer->start();
    }
}

// The mean time of the cylinders that inject and the running mean of their shown times; the
// cylinders the car does not have are cleared first.
void average_times(int32_t *times, int32_t *shown, int32_t &avg, Avg20_Class &avg20)
{
    const int n = Config_Object.Inject_Num;
    int count = 0;
    int64_t sum = 0, sum_shown = 0;
    // Only non-zero times are counted, so a cylinder that does not inject does not pull the mean
    // down: 300, 0, 310, 320 give 930 / 3 = 310. The shown times are divided by that same count.
    for (int c = 1; c <= 8; ++c) {
        if (c > n)
            times[c] = shown[c] = 0;
        else if (times[c] != 0)
            ++count;
        sum += times[c];
        sum_shown += shown[c];
    }
    avg = 0;
    avg20.Mean = 0;
    if (count > 0) {
        avg = int32_t(sum / count);
        avg20.Take(int32_t(sum_shown / count));
    } else {
        // No cylinder injects, so the running mean starts afresh instead of mixing in samples from
        // before the pause.
        avg20.Restart();
    }
}

void averages()
{
    average_times(Live.Live_Petrol_Inject, Live.Live_Petrol_Shown, Live.Live_Petrol_Avg, Live.Live_Petrol_Avg20);
    if (Live.Live_Work_Mode == 4) {
        average_times(Live.Live_Gas_Inject, Live.Live_Gas_Shown, Live.Live_Gas_Avg, Live.Live_Gas_Avg20);
    } else {
        // The alarm flag is still the one from the previous reply, because inject_alarm_update
        // runs last. While it is set, the shown gas times are left standing.
        if (!Live.Inject_Alarm_Flag)
            for (int c = 1; c <= 8; ++c)
                Live.Live_Gas_Shown[c] = 0;
        Live.Live_Gas_Avg = 0;
    }
}

void gas_level()
{
    const Config_Class &cfg = Config_Object;
    const bool software = cfg.Level_Type == GLS_Type_Name(5);
    const bool byte_order = FW_Ident.FW_Byte_Order_Flag;
    // While software level values are pending, the stored counter is used and the one in the reply
    // is ignored, so the reply cannot overwrite them.
    const bool values_waiting = FW_Level_73() && Link_Frames.Soft_Level_Pending;
    if (software) {
        uint32_t counter = uint32_t(Live.Live_Soft_Level_Value);
        if (!values_waiting) {
            counter = long_at(byte_order ? 46 : 40);
            Live.Live_Soft_Level_Value = counter;
        }
        if (Live.Live_Work_Mode == 4) {
            // The level is the top 11 bits of the counter: 0x00C00000 gives 6.
            // Live_Soft_Level_Value keeps the full counter.
            counter >>= 21;
            if (Live.Live_Level_Mode == 8) {
                Live.Live_Consumption_Rate = status_reply[byte_order ? 99 : 61];
                const int64_t period = word_at(2);
                Live.Live_Consumption = 0;
                // The rate is scaled by the current period over the period at the reference speed:
                // rate 50, period 4000 and reference 2000 give 100. A speed setting or reference
                // period of zero leaves the consumption at 0 and avoids a division by zero.
                if (cfg.GLS_CNP_RPM > 0) {
                    quint8 hi = 0, lo = 0;
                    DATA_RPM_To_Period(cfg.GLS_CNP_RPM, hi, lo);
                    const int64_t ref = (int64_t(hi) << 8) | lo;
                    if (ref > 0)
                        Live.Live_Consumption = int32_t(period * Live.Live_Consumption_Rate / ref);
                }
            }
        } else {
            // Outside work mode 4 the level reads 0, though the stored counter is kept.
            counter = 0;
        }
        Live.Live_Level = int32_t(counter);
        Live.Live_Level_Full_Scale = cfg.Software_ETALON;
    } else {
        // The largest value of the ten-bit level that values_decode stored.
        Live.Live_Level_Full_Scale = 1023;
    }
}

} // namespace

void Live_Data_Reset()
{
    Live = Live_Values_Record{};
    Live_Input = Live_Input_Record{};
    // These times live outside Live, so they need their own reset; the stop watch timer itself is
    // left as it is.
    std::fill(std::begin(cutoff_petrol), std::end(cutoff_petrol), 0);
}

void DATA_Shown_Times_Copy()
{
    std::copy(std::begin(Live.Live_Petrol_Inject), std::end(Live.Live_Petrol_Inject), std::begin(Live.Live_Petrol_Shown));
    std::copy(std::begin(Live.Live_Gas_Inject), std::end(Live.Live_Gas_Inject), std::begin(Live.Live_Gas_Shown));
}

// Cylinders 1 and 2 count as present whatever Inject_Num says, 3 to 6 go by the count, and 7 and 8
// exist only together, with a count of 8. With a count of 5, cylinder 5 is present and 6 is not.
bool DATA_Cylinder_Present(int c)
{
    const int n = Config_Object.Inject_Num;
    if (c <= 2)
        return true;
    if (c <= 6)
        return n >= c;
    return n == 8;
}

void DATA_Timing_Decode()
{
    // Cleared first because the shorter layout below carries no timing for cylinders 5 to 8.
    for (int c = 5; c <= 8; ++c)
        Live.Live_Timing[c] = 0;
    if (FW_Ident.FW_Byte_Order_Flag) {
        static const int at[9] = {0, 52, 56, 60, 64, 68, 72, 86, 90};
        for (int c = 1; c <= 8; ++c)
            if (DATA_Cylinder_Present(c))
                Live.Live_Timing[c] = int32_t(long_at(at[c]));
    } else {
        // Three bytes per cylinder here, high byte first, against four in the other layout: 01 02
        // 03 gives 66051.
        static const int at[5] = {0, 44, 47, 50, 53};
        for (int c = 1; c <= 4; ++c)
            if (DATA_Cylinder_Present(c))
                Live.Live_Timing[c] = (int32_t(status_reply[at[c]]) << 16) | (int32_t(status_reply[at[c] + 1]) << 8) | status_reply[at[c] + 2];
    }
}

namespace {

// The reply as decoded: zeros without a controller, and from the byte-order family every
// two-byte value turned high byte first.
void frame_take()
{
    // With neither a controller nor Master_Mode, zeros replace whatever the receive buffer still
    // holds.
    if (!Master_Mode && !Link_Connected)
        std::memset(status_reply, 0, sizeof status_reply);
    else
        std::memcpy(status_reply, Link_Frames.Link_Rx_Frame, sizeof status_reply);
    // A position past the reply's data (its sum byte and whatever an earlier, longer reply left
    // behind) reads as absent: zero.
    if (!Master_Mode && Link_Frames.Link_Rx_Expected > 0) {
        // An expected length of 60 leaves data in positions 0 to 58 and blanks from 59 on. This
        // lets the decoders read high positions such as 76 after a short reply and get 0.
        const int data_end = std::max(0, int(Link_Frames.Link_Rx_Expected) - 1);
        if (data_end < int(sizeof status_reply))
            std::memset(status_reply + data_end, 0, sizeof status_reply - size_t(data_end));
    }
    // Starts with the pair 2 and 3, so bytes 0 and 1 stay in place. It has to follow the blanking,
    // or the sum byte could be swapped into a data position.
    if (FW_Ident.FW_Byte_Order_Flag)
        for (int i = 3; i <= Link_Frames.Live_Length + 1 && i < Link_Buffer_Size; i += 2)
            std::swap(status_reply[i - 1], status_reply[i]);
}

// Work mode, stroke mode and the processor clock of status byte 4.
void mode_byte_decode()
{
    // Any other code leaves the previous work mode standing. Byte 4 = 0x4A means mode 4, stroke
    // bit set, and 2 as the high bits of the temperature.
    switch ((status_reply[4] >> 4) & 0x07) {
    case 1: Live.Live_Work_Mode = 1; break;
    case 2: Live.Live_Work_Mode = 2; break;
    case 4: Live.Live_Work_Mode = 4; break;
    default: break;
    }
    const bool stroke = status_reply[4] & 0x08;
    // Compared with the menu tick and not with the last reply, so a tick that disagrees with the
    // controller is reported too.
    if (stroke != Live_Input.Stroke_Checked) {
        Live.Stroke_Flag = stroke;
        Live_Input.Stroke_Checked = stroke;
        Live.Found.Stroke_Changed = true;
    }
    Live.Live_Quartz_Fault = status_reply[4] & 0x80;
    Live.Live_CPU_MHz = Live.Live_Quartz_Fault ? QStringLiteral("8")
                        : FW_Ident.FW_Byte_Order_Flag   ? QStringLiteral("64")
                                               : QStringLiteral("32");
    status_reply[4] &= 0x03;
}

// Engine speed (the drive test and the RPM histogram follow it in their subscribers).
void rpm_decode()
{
    Live.Live_RPM = DATA_RPM_From_Period(status_reply[2], status_reply[3]);
}

void gas_switches_decode()
{
    // Cylinders 1 to 6 have their bits in byte 8, whose low two bits belong to the level; 7 and 8
    // use byte 16.
    static const uint8_t gas_bit[7] = {0, 0x10, 0x20, 0x40, 0x80, 0x04, 0x08};
    for (int c = 1; c <= 8; ++c) {
        bool on = false;
        // The count is tested as well because DATA_Cylinder_Present accepts cylinder 2 even when
        // Inject_Num is 1.
        if (DATA_Cylinder_Present(c) && c <= Config_Object.Inject_Num)
            on = c <= 6 ? (status_reply[8] & gas_bit[c]) != 0 : (status_reply[16] & (c == 7 ? 0x40 : 0x80)) != 0;
        Live.Live_Gas_Switch[c] = on;
    }
}

// The shown injection times: averaged while the averaging switch is on, else as received.
void shown_times()
{
    if (Settings.AVR_Inject_On) {
        // The comparison's fill state is taken before this reply's samples go in.
        if (!Live_Input.ACB_Comparing && Config_Object.Inject_Num > 0)
            AVR_Full_Flags_Update(Live.Live_Work_Mode == 4);
        DATA_Avg_Histories_Step();
    } else {
        DATA_Shown_Times_Copy();
    }
}

// The sample of a measuring auto-calibration or injector adjustment, by phase: the petrol time
// (the adjustment by consumption or on the stand: the differential pressure) and the load. The
// adjustment by consumption or on the stand samples its petrol phase only.
void measure_sample()
{
    const bool acb = Live_Input.ACB_Begin_Down, adj = Live_Input.ADJ_Running;
    if (!(acb || adj) || Live_Input.ACB_Pause_Phase)
        return;
    // If both tools count as running, the auto-calibration wins and the petrol time is sampled.
    const bool by_pressure = adj && !acb && Live_Input.ADJ_Mode != 0;
    if (by_pressure && !Live_Input.ACB_Petrol_Phase)
        return;
    Live.Found.Measure_Due = true;
    Live.Found.Measure_Petrol_Phase = Live_Input.ACB_Petrol_Phase;
    Live.Found.Measure_Value = by_pressure ? Live.Live_Press_Diff : Live.Live_Petrol_Avg;
    Live.Found.Measure_Load = Live.Live_Press_Coll_Avg20.Mean;
}

// Automatic mode with no gas time while petrol is injected; the injector gauges of the next
// reply show it.
void inject_alarm_update()
{
    bool petrol_seen = false;
    // Times zeroed by the stop watch do not count as petrol, so a standing engine raises no alarm.
    for (int c = 1; c <= 8; ++c)
        if (c <= Config_Object.Inject_Num && Live.Live_Petrol_Inject[c] != 0)
            petrol_seen = true;
    Live.Inject_Alarm_Flag = Live.Live_Work_Mode == 2 && Live.Live_Gas_Avg == 0 && petrol_seen;
}

} // namespace

void DATA_Live_Decode()
{
    // Emptied first, so that no finding of the previous reply is carried out twice.
    Live.Found = Live_Found_Record{};
    if (Live_Input_Fill)
        Live_Input_Fill(Live_Input);
    frame_take();
    if (!(FW_Level_73() && Link_Frames.Soft_Level_Pending))
        Live.Live_Level_Mode = status_reply[FW_Ident.FW_Byte_Order_Flag ? 50 : 39];
    mode_byte_decode();
    rpm_decode();
    // Without a connection the copy may be all zeros, which would read as engine off and low
    // pressure.
    if (Link_Connected)
        status_bits();
    gas_switches_decode();
    DATA_Timing_Decode();
    times_decode();
    values_decode();
    monitor_frame();
    Live.Found.Sound_Readings = {Live.Live_Press_Diff, Live.Live_Temp[1], Live.Live_Temp[2]};
    sound_work(Live_Sound_Kind::Live_Events);
    sound_work(Live_Sound_Kind::Lambda_Watch);
    // The shown times come before the stop watch so that it can clear them too, and the averages
    // come after it so that they are built from the cleared times.
    shown_times();
    cutoff_watch();
    averages();
    DATA_Error_Check();
    // The variant controller has no gas temperature, inside temperature or pressure sensors.
    if (FW_Ident.FW_Variant_Flag) {
        Live.Live_Temp[2] = Live.Live_Temp[3] = 0;
        Live.Live_Press_Vap = Live.Live_Press_Coll = Live.Live_Press_Diff = 0;
    }
    measure_sample();
    gas_level();
    // Subscribers see everything decoded above, but the alarm flag of the previous reply.
    Live_Subscribers.Run();
    inject_alarm_update();
}

void DATA_Error_Check()
{
    uint8_t b36 = status_reply[36];
    const uint8_t b37 = status_reply[37];
    // A set bit marks a difference from the stored fault bytes. Only the bits tested below rebuild
    // the list: if byte 36 goes from 0x00 to 0x80, nothing is rebuilt on that account and the
    // stored byte stays 0x00.
    const uint8_t d36 = b36 ^ Live.Fault_Byte_36, d37 = b37 ^ Live.Fault_Byte_37;
    bool change = Live.Link_Initial_Read || Live.Fault_List_Refresh || (d36 & 0x01);
    if (!FW_Ident.FW_Variant_Flag)
        change = change || (d36 & 0x10) || (d37 & 0x11);
    if (Live_Input.Open_Injector_Check)
        change = change || (d37 & 0x0E);
    Live.DIC_Ack_Request = false;
    if (FW_Ident.FW_DIC_Power_Flag) {
        Live.DIC_Ack_Request = b36 & 0x02;
        // The request bit is no fault. Left in, it would be stored and keep the all-clear test in
        // DATA_Error_Details_Fill from passing.
        b36 &= uint8_t(~0x02);
        status_reply[36] = b36;
    }
    if (FW_Level_82_Big() && ((b36 ^ Live.Fault_Byte_36) & 0x40))
        change = true;
    if (change) {
        // Stored before the call, because the list is built from these two fields and not from the
        // reply.
        Live.Fault_Byte_36 = b36;
        Live.Fault_Byte_37 = b37;
        DATA_Error_Details_Fill();
    }
    Live.Fault_List_Refresh = false;
}

void DATA_Error_Details_Fill()
{
    Live.DATA_Error_Lines.clear();
    // Event 0 means a fault without sound. For other events a present fault raises the sound and
    // an absent one cancels it, so each rebuild queues work for every event it checks.
    const auto fault = [&](bool present, std::initializer_list<const char *> keys, int event) {
        if (present) {
            for (const char *key : keys)
                Live.DATA_Error_Lines << LNG_Text(key);
            if (event > 0)
                sound(event);
        } else if (event > 0) {
            sound_work(Live_Sound_Kind::Cancel, event);
        }
    };
    if (FW_Ident.FW_Variant_Flag) {
        // Cleared in the stored bytes because the all-clear test below looks at whole bytes, and
        // these bits get no line on this controller.
        Live.Fault_Byte_36 &= uint8_t(~0x10);
        Live.Fault_Byte_37 &= uint8_t(~0x11);
    }
    const uint8_t f36 = Live.Fault_Byte_36, f37 = Live.Fault_Byte_37;
    const bool open_check = Live_Input.Open_Injector_Check;
    fault(f36 & 0x01, {"Memo_ERR_TempVap_Current_1"}, 19);
    if (!FW_Ident.FW_Variant_Flag) {
        fault(f36 & 0x10, {"Memo_ERR_TempGas_Current_1"}, 20);
        fault(f37 & 0x01, {"Memo_ERR_PressVap_Current_1"}, 21);
        fault(f37 & 0x10, {"Memo_ERR_PressCol_Current_1"}, 22);
    }
    if (open_check) {
        fault(f37 & 0x02, {"Memo_ERR_Link_Inject_1", "Memo_ERR_Link_Inject_2"}, 18);
        fault(f37 & 0x04, {"Memo_ERR_Press_Leakage_Gas"}, 17);
        fault(f37 & 0x08, {"Memo_ERR_Short_Circuit"}, 0);
    }
    if (FW_Level_82_Big())
        fault(f36 & 0x40, {"Memo_ERR_Check_Engine"}, 0);
    // 128 is bit 0x80 alone, which has no line here and does not count as a fault. The list then
    // holds the single OK line, and the reset is queued after the cancels above.
    if ((f36 == 0 || f36 == 128) && f37 == 0) {
        Live.DATA_Error_Lines = QStringList{LNG_Text("Memo_ERR_OK")};
        sound_work(Live_Sound_Kind::Fault_Reset);
    }
    Live.Found.Fault_List_Filled = true;
}
