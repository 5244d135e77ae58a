#pragma once
// Helpers of the link-engine tests: the whole link back to its state before any controller, and a
// reply buffer filled as the reply check would leave it.

#include "support/fake_subsystems.h"
#include "support/fake_link_window.h"
#include "support/fake_windows.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/comport.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link/param_lists.h"
#include "link/scripts.h"
#include "link/sequencer.h"

#include "link/model_test_util.h"
#include "link/service_functions_data.h"

#include <QByteArray>
#include <QTimer>

#include <array>
#include <cstring>
#include <utility>
#include <vector>
#include <initializer_list>

namespace engine_test {

// Test routines for action words: word w appends its number to Word_Log() and, when it was set
// with `builds`, finishes a frame (ends the sequencer's pass).
inline std::vector<int> &Word_Log()
{
    static std::vector<int> log;
    return log;
}
inline std::array<bool, 200> &Word_Builds()
{
    static std::array<bool, 200> builds{};
    return builds;
}
template <int W>
void Word_Record()
{
    Word_Log().push_back(W);
    if (Word_Builds()[W])
        Link_Frames.Script_Stop_Flag = true;
}
template <int... W>
constexpr std::array<Script_Routine, sizeof...(W)> Word_Recorders(std::integer_sequence<int, W...>)
{
    return {Word_Record<W>...};
}
inline void Word_Record_Set(int w, bool builds = false)
{
    static constexpr auto recorders = Word_Recorders(std::make_integer_sequence<int, 200>{});
    Word_Builds()[size_t(w)] = builds;
    Script_Word_Set(w, recorders[size_t(w)]);
}

// Link, live data, settings, configuration, hooks and services as at start-up; the link's
// words registered; no port.
inline void Engine_Reset()
{
    model_test::Model_Reset();
    Settings = Settings_Class{};
    Fakes_Reset();
    MSG_Close();
    testing::Mock::VerifyAndClear(&Window_Fakes().Message_Window);
    Link_State_Reset();
    Live_Data_Reset();
    Live_Subscribers = Live_Subscriber_List{};
    Word_Log().clear();
    Word_Builds() = {};
    Script_State = Script_State_Class{};
    Link_Frames = Link_Frames_Class{};
    Decoders = Decoders_State_Class{};
    CFG_Transfer = CFG_Transfer_State_Class{};
    Scripts_State = Scripts_State_Class{};
    Master_Mode = false;
    Close_Pending = false;
    Service_Functions_Data.Viewer_Running = false;
    Service_Functions_Data.Loader_Active = false;
    ComPort = nullptr;
    Link_Engine_Init(nullptr);
    Link_Transmit_Stop();
    CFG_Timer_Transmit()->stop();
    CFG_Timer_Enabled()->stop();
}

// Engine_Reset for a test on the line against the simulator: replies awaited briefly, three tries,
// no port search, changes sent at once, the main window enabled for the transfers.
inline void Line_Reset()
{
    Engine_Reset();
    Settings.Delay_Answer = 5;
    Settings.Reply_Number = 3;
    Settings.Search_Port = false;
    Settings.Send_Immediately = true;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Main_Window_Enabled).WillByDefault([] { return true; });
}

// Puts a reply in Link_Rx_Frame as the reply check leaves it for a decoder: address, command,
// data bytes from byte 2 and the sum; Link_Rx_Expected is its length.
inline void Reply_Set(quint8 command, const QByteArray &data)
{
    std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
    Link_Frames.Link_Rx_Frame[0] = Link_Address_App;
    Link_Frames.Link_Rx_Frame[1] = command;
    std::memcpy(Link_Frames.Link_Rx_Frame + 2, data.constData(), size_t(data.size()));
    const int n = int(data.size()) + 3;
    Link_Frames.Link_Rx_Frame[n - 1] = Link_Sum(Link_Frames.Link_Rx_Frame, n - 1);
    Link_Frames.Link_Rx_Expected = quint8(n);
}

inline QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

} // namespace engine_test
