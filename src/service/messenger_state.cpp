/*
 * Holds the one state that the poll and chat window share.
 */
#include "service/messenger_state.h"

Messenger_State Messenger;
