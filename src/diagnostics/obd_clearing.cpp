/*
 * Keeps the settings of the automatic trouble-code clearing and passes them to the link. The codes
 * lie in Decoders.OBD_ERR_Codes from slot 1 on, packed without gaps, and
 * Config_Object.OBD_ERR_Error holds their count, so each list edit updates both. The edits do not
 * send anything themselves: OBD_Err_Send_Later starts a delay, and its timeout queues the write.
 */
#include "diagnostics/obd_clearing.h"
#include "diagnostics/diagnostics_implementation_class.h"

#include "core/globals.h"
#include "diagnostics/dtc_text.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frames.h"

#include <QTimer>

#include <algorithm>

OBD_Err_State_Class OBD_Err_State;

// The defaults of the clearing settings; the code list is left alone.
void Diagnostics_Implementation::OBD_Err_Clear_Defaults()
{
    Config_Class &c = Config_Object;
    c.OBD_ERR_Clear_ON = false;
    c.OBD_ERR_Clr_All_ON = false;
    c.OBD_ERR_Clr_Sel_ON = true;
    c.OBD_ERR_Number = 0;
    c.OBD_ERR_Counter_ON = true;
    c.OBD_ERR_Counter = 0;
    c.OBD_ERR_RPM = 1200;
    c.OBD_ERR_Timer = 60;
    c.OBD_ERR_Error = 0;
}

// ---- Code editor --------------------------------------------------------------------------------

std::uint16_t OBD_Err_Code_Step(std::uint16_t word, OBD_Err_Char character, int step)
{
    // Each character is a field of the word: its lowest bit and its number of values.
    int shift = 0, values = 16;
    switch (character) {
    case OBD_Err_Char::Block: shift = 14; values = 4; break;
    case OBD_Err_Char::Type: shift = 12; values = 4; break;
    case OBD_Err_Char::Code_U: shift = 8; break;
    case OBD_Err_Char::Code_H: shift = 4; break;
    case OBD_Err_Char::Code_L: shift = 0; break;
    }
    // Works as a mask because both value counts, 4 and 16, are powers of two.
    const int mask = values - 1;
    const int field = (word >> shift) & mask;
    // The second modulo handles the step below 0: with 16 values, 0 - 1 gives -1, then 15.
    // Stepping Code_U of 0x0F01 by +1 gives 0x0001, with no carry into Type.
    const int stepped = ((field + step) % values + values) % values;
    return std::uint16_t((word & ~(mask << shift)) | (stepped << shift));
}

// ---- The clearing list --------------------------------------------------------------------------

int OBD_Err_List_Count()
{
    // The stored count is limited before use, because the edits below derive slot numbers from it.
    return std::clamp<int>(Config_Object.OBD_ERR_Error, 0, OBD_Err_List_Max);
}

bool OBD_Err_List_Add(std::uint16_t word)
{
    const int count = OBD_Err_List_Count();
    if (count >= OBD_Err_List_Max)
        return false;
    // Free slots hold 0, so the code P0000 is never taken.
    for (int n = 1; n <= OBD_Err_List_Max; ++n)
        if (Decoders.OBD_ERR_Codes[n] == word)
            return false;
    Decoders.OBD_ERR_Codes[count + 1] = word;
    Config_Object.OBD_ERR_Error = count + 1;
    return true;
}

bool OBD_Err_List_Delete(int index)
{
    const int count = OBD_Err_List_Count();
    if (index < 1 || index > count)
        return false;
    // Closing the gap keeps the codes in slots 1..count, which the append at count + 1 relies on.
    for (int n = index; n < OBD_Err_List_Max; ++n)
        Decoders.OBD_ERR_Codes[n] = Decoders.OBD_ERR_Codes[n + 1];
    Decoders.OBD_ERR_Codes[OBD_Err_List_Max] = 0;
    Config_Object.OBD_ERR_Error = count - 1;
    return true;
}

bool OBD_Err_List_Clear()
{
    if (OBD_Err_List_Count() == 0)
        return false;
    // Fills the whole array, index 0 included, not just the listed codes.
    std::fill(std::begin(Decoders.OBD_ERR_Codes), std::end(Decoders.OBD_ERR_Codes), std::uint16_t(0));
    Config_Object.OBD_ERR_Error = 0;
    return true;
}

int OBD_Err_List_Add_Read()
{
    int added = 0;
    const int records = std::min(DTC_Record_Count, OBD_Err_List_Max);
    for (int i = 1; i <= records; ++i) {
        const DTC_Record &r = DTC_Record_List[std::size_t(i)];
        // The area goes into the top two bits and the code into the lower 14: area 3 with code
        // 0x0100 gives 0xC100. Codes that are refused as zero or duplicate are not counted.
        if (OBD_Err_List_Add(std::uint16_t((r.Area << 14) | (r.Code & 0x3FFF))))
            ++added;
    }
    return added;
}

// ---- Sending ------------------------------------------------------------------------------------

QTimer *OBD_Err_Tx_Timer()
{
    // Created at the first call and kept without a parent, so every caller gets the same timer.
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setObjectName(QStringLiteral("Timer_OBD_ERR_Tx"));
        t->setSingleShot(true);
        t->setInterval(OBD_Err_Send_Delay_Ms);
        QObject::connect(t, &QTimer::timeout, [] { OBD_Err_Tx_Timeout(); });
        return t;
    }();
    return timer;
}

void OBD_Err_Send_Later()
{
    if (!Link_Connected || !OBD_Err_State.Set_Filled)
        return;
    // Starting again restarts the delay: edits at 0 and 500 ms lead to one write at about 1200 ms.
    OBD_Err_Tx_Timer()->start(OBD_Err_Send_Delay_Ms);
}

void OBD_Err_Tx_Timeout()
{
    // After a timeout the single-shot timer is already stopped; the stop matters when this is
    // called directly with a delay still pending.
    OBD_Err_Tx_Timer()->stop();
    Action_Queue_Add(51);
}

void OBD_Err_Counter_Clear()
{
    if (!Link_Connected)
        return;
    // Set before action 33 is queued, so the reset bit is in place when the action is carried out.
    Link_Frames.Link_Control_Word = OBD_Err_Counter_Clear_Word;
    Action_Queue_Add(33);
}
