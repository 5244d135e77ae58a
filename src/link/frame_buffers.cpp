/*
 * Holds the one instance of the shared link buffers and registers.
 */
#include "link/frame_buffers.h"

Link_Frames_Class Link_Frames;
