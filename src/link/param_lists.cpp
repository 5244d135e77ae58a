/*
 * Decides which parameter IDs go into a block for the controller, packs that block and decodes the
 * reply. Param_List_Build fills the shared Param_ID_List with the full set for the firmware, while
 * Param_Followups fills it with one pending parameter and those sent along with it. A reply is
 * read by list position alone, so the list its request was built from must still stand when it is
 * decoded. CFG_Send_Queue holds IDs waiting their turn: Param_Followups drops the head once it is
 * handled and requests the next.
 */
#include "link/param_lists.h"

#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "link/link_window_interface.h"

#include <algorithm>
#include <initializer_list>

Param_ID_List_Class Param_ID_List;
quint8 CFG_Pending_ID = 0;
CFG_Send_Queue_Class CFG_Send_Queue;

void CFG_Send_Queue_Add(quint8 id)
{
    // An ID already waiting keeps its earlier place, so repeated changes queue one send. An ID
    // that finds the queue full is dropped without notice.
    for (int i = 0; i < CFG_Send_Queue.Count; ++i)
        if (CFG_Send_Queue.Ids[i] == id)
            return;
    if (CFG_Send_Queue.Count < CFG_Send_Queue_Class::Capacity)
        CFG_Send_Queue.Ids[CFG_Send_Queue.Count++] = id;
}

void CFG_Send_Queue_Clear()
{
    CFG_Send_Queue = {};
}

namespace {

void Add_Range(int first, int last)
{
    for (int id = first; id <= last; ++id)
        Param_ID_Add(static_cast<quint8>(id));
}

void Add(std::initializer_list<int> ids)
{
    for (int id : ids)
        Param_ID_Add(static_cast<quint8>(id));
}

// The lists of the big family (B) and the small family (S) below level 87, and from level 87.
void List_B()
{
    Add({95, 90, 65, 66, 67, 82, 92, 68, 69, 130, 131, 128, 129, 79, 91, 132, 133, 83, 84, 85, 86, 87, 88, 70,
         71, 89, 72, 73, 74});
    Add_Range(134, 159);
    Add({75});
    Add_Range(160, 167);
    Add_Range(170, 173);
}

void List_S()
{
    Add({95, 90, 65, 66, 67, 155, 82, 92, 159, 68, 165, 156, 69, 130, 131, 166, 167, 129, 79, 91, 132, 133, 83,
         84, 85, 86, 87, 88, 70, 71, 157, 158, 72, 73, 74, 89, 164, 163});
    Add_Range(146, 154);
    Add_Range(168, 173);
}

void List_B87()
{
    Add({95, 90, 65, 66, 67, 82, 92, 68, 69, 130, 131, 128, 129, 79, 91, 132, 133, 83, 84, 85, 86, 87, 88, 70,
         71, 89, 72, 73, 74, 134, 135, 146, 149, 154, 155, 156, 157, 158, 159, 75, 163, 164, 165, 166, 167});
    Add_Range(170, 182);
}

void List_S87()
{
    Add({95, 90, 65, 66, 67, 155, 82, 92, 159, 68, 165, 156, 69, 130, 131, 166, 167, 129, 79, 91, 132, 133, 83,
         84, 85, 86, 87, 88, 70, 71, 157, 158, 72, 73, 74, 89, 164, 163, 146, 154});
    Add_Range(168, 176);
    Add({128});
    Add_Range(177, 182);
}

bool In(qint32 v, qint32 lo, qint32 hi)
{
    return v >= lo && v <= hi;
}

const QString DIC_Vacuum_Date = QStringLiteral("2016.11.16");

}   // namespace

void Param_ID_Add(quint8 id)
{
    if (Param_ID_List.Count >= Param_ID_List_Class::Capacity)
        return;
    // Counting up before storing puts the first ID in Ids[1] and leaves Ids[0] unused. Ids
    // therefore needs Capacity + 1 elements, and readers run from 1 to Count.
    ++Param_ID_List.Count;
    Param_ID_List.Ids[Param_ID_List.Count] = id;
}

void Param_List_Build()
{
    Param_ID_List.Count = 0;
    const qint32 v = FW_Ident.FW_Version_Number;
    // The level 87 lists already hold 174 to 182, so this branch returns before the additions
    // below, which would enter those IDs twice: Param_ID_Add does not look for duplicates.
    if (FW_Level_87()) {
        if (FW_Ident.FW_Byte_Order_Flag)
            List_B87();
        else
            List_S87();
        return;
    }
    // A version outside these ranges gets no base list, only the additions whose level checks
    // pass.
    if (In(v, 160, 199) || In(v, 360, 399))
        List_S();
    else if (In(v, 560, 599) || In(v, 660, 699) || In(v, 860, 899))
        List_B();
    if (FW_Level_64())
        Add({174});
    if (FW_Level_70())
        Add({175, 176});
    // Both ranges lie within those of List_S, which lacks 128; List_B has it from the start.
    if (In(v, 172, 199) || In(v, 372, 399))
        Add({128});
    if (FW_Level_78())
        Add({177});
    if (FW_Level_80_Date(DIC_Vacuum_Date))
        Add({178});
    if (FW_Level_84())
        Add({179});
    if (FW_Level_85())
        Add({180});
}

std::vector<quint8> Param_Followup_Ids(int p)
{
    std::vector<quint8> ids;
    const auto add = [&ids](std::initializer_list<int> list) {
        for (const int id : list)
            ids.push_back(static_cast<quint8>(id));
    };
    const auto add_range = [&ids](int first, int last) {
        for (int id = first; id <= last; ++id)
            ids.push_back(static_cast<quint8>(id));
    };
    switch (p) {
    case 65:
        if (Config_Page_Readers().TVapGP_Label_Enabled())
            add({156});
        break;
    case 66: add({68}); break;
    case 70: add({71, 72, 73, 74, 157, 172}); break;
    case 79:
        if (FW_Level_70())
            add({174});
        break;
    case 82: add({92, 159, 84, 86, 87}); break;
    case 83: add({84, 85, 86, 87, 88, 154}); break;
    case 85: add({65, 173, 156, 158, 91}); break;
    case 90: add({179}); break;
    case 92:
        add({85, 82, 89});
        add_range(138, 145);
        add({150, 151});
        if (FW_Level_64())
            add({174});
        if (FW_Level_72())
            add({153});
        break;
    case 128:
        if (FW_Level_72())
            add({159});
        add({85, 86, 92, 174});
        break;
    case 130: add({131}); break;
    case 132: add({133}); break;
    case 134: add({135, 136}); break;
    case 137: add_range(138, 145); break;
    case 146: add({147, 148}); break;
    case 149: add({150, 151}); break;
    case 156: add({65}); break;
    case 159:
        add({92});
        if (Config_Page_Readers().Idle_RPM_Box_Enabled())
            add({67, 166});
        add({134, 135});
        break;
    case 169: add({159, 86, 169}); break;
    case 170: add({171, 172}); break;
    case 174:
        add({92});
        if (FW_Level_70()) {
            add({175, 176});
            if (FW_Level_80_Date(DIC_Vacuum_Date))
                add({178});
        }
        break;
    case 181: add({182, 180, 87}); break;
    default: break;
    }
    return ids;
}

quint8 Param_Of_Injector_Locks()
{
    return FW_Level_87() ? 174 : 153;
}

quint8 Param_Of_Injector_Ratio(int n)
{
    if (n < 1 || n > 8)
        return 0;
    // One parameter serves two cylinders below level 87: cylinder 3 gives (3 - 1) / 2 = 1, so 148,
    // and cylinder 8 gives 3, so 151. From level 87 one serves four.
    static constexpr quint8 below_87[4] = {147, 148, 150, 151};
    const quint8 p = FW_Level_87() ? (n <= 4 ? 146 : 149) : below_87[(n - 1) / 2];
    const std::vector<quint8> sent = Param_Ids_Sent();
    // The result is 0 when this firmware is never sent the parameter, as for a cylinder outside 1
    // to 8.
    return std::find(sent.begin(), sent.end(), p) != sent.end() ? p : 0;
}

std::vector<quint8> Param_Ids_Sent()
{
    // Param_List_Build overwrites the shared list, so the current one is set aside and put back;
    // otherwise a block in progress would lose its ID order.
    const Param_ID_List_Class kept = Param_ID_List;
    Param_List_Build();
    std::vector<quint8> ids(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count);
    Param_ID_List = kept;
    // The loop walks a copy because push_back on ids could invalidate its iterators. It also
    // limits the search to one step: follow-ups of IDs added here are not followed.
    const std::vector<quint8> block = ids;
    for (const quint8 id : block)
        for (const quint8 next : Param_Followup_Ids(id))
            if (std::find(ids.begin(), ids.end(), next) == ids.end())
                ids.push_back(next);
    return ids;
}

void Param_Followups()
{
    Param_ID_List.Count = 0;
    const int p = CFG_Pending_ID;
    Param_ID_Add(static_cast<quint8>(p));
    for (const quint8 id : Param_Followup_Ids(p))
        Param_ID_Add(id);
    if (p == 169)
        Action_Queue_Add(13);
    Param_ID_Add(95);
    // The queued sends of a run of changes: this one leaves the queue, the next one follows.
    if (CFG_Send_Queue.Count == 0)
        return;
    // The head leaves the queue only if it is the parameter just handled. With 65 and 70 queued
    // and 65 pending, 70 moves to the front, becomes pending and action 36 is queued for it.
    if (CFG_Send_Queue.Ids[0] == p) {
        for (int i = 1; i < CFG_Send_Queue.Count; ++i)
            CFG_Send_Queue.Ids[i - 1] = CFG_Send_Queue.Ids[i];
        --CFG_Send_Queue.Count;
        if (CFG_Send_Queue.Count == 0)
            return;
    }
    // Another send (a script's own parameter) came first: the queued one is still due.
    CFG_Pending_ID = CFG_Send_Queue.Ids[0];
    Action_Queue_Add(36);
}

int Param_Block_Pack(quint8 *frame, int capacity)
{
    // Two IDs need 2 + 6 + 1 = 9 bytes of capacity and return 6, the size of the triples alone.
    // Bytes 0 and 1 and the sum byte are not written here.
    const int count = Param_ID_List.Count;
    // Bytes 0 and 1, three per ID, and the sum byte.
    if (!frame || 2 + 3 * count + 1 > capacity)
        return -1;
    for (int i = 0; i < count; ++i) {
        const quint8 id = Param_ID_List.Ids[i + 1];
        quint8 b1 = 0;
        quint8 b2 = 0;
        Param_Encode_Bytes(id, b1, b2);
        frame[2 + 3 * i] = id;
        frame[3 + 3 * i] = b1;
        frame[4 + 3 * i] = b2;
    }
    return 3 * count;
}

int Param_Reply_Index(quint8 id)
{
    // Replies carry two bytes per parameter and no ID, so the second listed ID starts at byte 4. A
    // duplicate ID yields its first position, an unlisted one -1.
    for (int i = 1; i <= Param_ID_List.Count; ++i)
        if (Param_ID_List.Ids[i] == id)
            return 2 + 2 * (i - 1);
    return -1;
}

bool Param_Block_Decode(const quint8 *reply, int length)
{
    const int count = Param_ID_List.Count;
    // Address, command, two bytes per parameter and the sum byte.
    if (!reply || length < 2 + 2 * count + 1)
        return false;
    // The sensor types first, so that the temperature parameters use the right tables.
    if (FW_Level_85()) {
        // If 180 is not in this block, TS_Type keeps its present value and the temperatures are
        // decoded by that.
        const int pos = Param_Reply_Index(180);
        if (pos >= 0)
            Config_Object.TS_Type = reply[pos];
    }
    for (int i = 0; i < count; ++i)
        Param_Decode_Bytes(Param_ID_List.Ids[i + 1], reply[2 + 2 * i], reply[3 + 2 * i]);
    return true;
}
