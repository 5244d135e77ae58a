#pragma once
// Parameter IDs and the parameter lists: which IDs exist, which are read and written as a block
// for each family and firmware level, which travel together when one parameter changes, and how
// the (ID, byte 1, byte 2) triples are packed into the block-write frame (command 50).

#include <QtGlobal>

#include <vector>

// The list of parameter IDs of the next block read or write: a count and up to 100 IDs
// (Ids[1..Count]; Ids[0] unused).
struct Param_ID_List_Class {
    static constexpr int Capacity = 100;
    quint8 Count = 0;
    quint8 Ids[Capacity + 1] = {};
};
extern Param_ID_List_Class Param_ID_List;

// The parameter changed last (65..182) or a request code (13, 18, 32, 34); at the end of the quiet
// time, the parameter whose send is built next.
extern quint8 CFG_Pending_ID;

// The parameters whose sends were queued at the end of the quiet time and are not built yet, each
// once, in the order they were changed. The send script takes them one by one: each send of the
// first one queues the send of the next (action 36), so a run of changes to several parameters
// reaches the controller whole.
struct CFG_Send_Queue_Class {
    static constexpr int Capacity = 118; // IDs 65..182
    int Count = 0;
    quint8 Ids[Capacity] = {};
};
extern CFG_Send_Queue_Class CFG_Send_Queue;
// Appends an ID unless it is queued already or the queue is full.
void CFG_Send_Queue_Add(quint8 id);
void CFG_Send_Queue_Clear();

// Appends one ID (ignored when the list is full).
void Param_ID_Add(quint8 id);
// The full block list for the connected controller.
void Param_List_Build();
// The list for sending the one parameter in CFG_Pending_ID: that ID, its follow-ups, then 95.
// Building the list of 169 queues action 13. When CFG_Pending_ID is the first of CFG_Send_Queue
// it leaves the queue; while the queue holds more, CFG_Pending_ID becomes its first one and
// action 36 is queued for it.
void Param_Followups();
// The IDs that go with a send of parameter p, in the order they follow it (without p's own ID unless
// it is sent twice, and without the car ID 95 that closes every send).
std::vector<quint8> Param_Followup_Ids(int p);
// The parameter whose bytes carry the injector locks (Gas_Injectors_Lock) for the level identified:
// 174's first byte from level 87, 153's second byte below it.
quint8 Param_Of_Injector_Locks();
// The parameter whose bytes carry the ratio of injector n (1..8) for the level identified: 146
// (injectors 1-4) and 149 (5-8) from level 87, 147, 148, 150, 151 (a pair each) below it; 0 where
// the level's parameters carry none (the small family's 149 from level 87).
quint8 Param_Of_Injector_Ratio(int n);
// Every parameter a controller of the identification in force is ever sent: its block, in the
// block's order, then the follow-ups of the block's parameters not in it, in the order they first
// follow. Param_ID_List is left as it was.
std::vector<quint8> Param_Ids_Sent();
// Conditions of the follow-ups that the configuration page knows (hooks, optional; false when unset):

// Packs the triples of every ID of Param_ID_List, in order, into frame from byte 2 on (the caller
// has set bytes 0 and 1 and finishes the frame). capacity is the frame's size; returns the number
// of bytes written (3 per ID), or -1 (nothing written) when they would not fit before the sum byte.
int Param_Block_Pack(quint8 *frame, int capacity);

// Block-read reply (command 36): the values of the list built for the request, two bytes per ID
// from reply byte 2. At level 85 the TS_Type byte is taken first. A reply too short for the list
// decodes nothing and returns false.
bool Param_Block_Decode(const quint8 *reply, int length);
// Reply byte index of the first value byte of an ID in the current list (2 + 2 * its place), -1
// when the list does not hold it.
int Param_Reply_Index(quint8 id);
