#pragma once

// What the link's scripts are doing, apart from the scripts themselves: the decoders and the car-file
// commands read it without the scripts' builders.

// The state of the link's scripts.
struct Scripts_State_Class
{
    // Set while the connect script runs (built until word 117); sends then do not update the viewer.
    bool Connect_Script_Running = false;
    // Set while the controller's configuration is read: in the connect script from the controller's
    // first answer (its reply to the identify frame, word 15: the identification decoded at word 18
    // sets the firmware's defaults) to its end (word 117), in a read-again script (R, which is action
    // 12; actions 6 and 8, the whole configuration) and in every other script that reads what the
    // car file holds (the injection-type detection's read-back, action 22; the service timer, action
    // 24) from its first word of the read (21) to its last (22), and
    // until the link ends when it ends first. The correction curves read before the parameter block are
    // decoded for good only by it: a save of the car file waits meanwhile (CFG_Save).
    bool Config_Read_Running = false;
    // Set when the connect script has read the identified controller's whole configuration (word
    // 117); cleared at the controller's first answer in a connect script (word 15), when a read is
    // cut short by the link's end, and when the link to the application is lost (what answers next
    // may be another controller). Only a configuration read whole is saved before a firmware load and
    // restored after it.
    bool Config_Read_Whole = false;
    // What the configuration the screen shows was made of, for a save of the car file (one rule for
    // every route: CFG_Save_Allowed of the car-file commands). Set at a controller's first answer in
    // a connect script; cleared at the start and when a car file is opened: a save is made of what
    // the screen shows while no controller has been identified since.
    bool Controller_Identified = false;
    // Set when the controller last identified has been read whole (the connect script's end);
    // cleared at a controller's first answer and when a read is cut short by the link's end. Unlike
    // Config_Read_Whole, the loss of the link alone leaves it: the screen still holds that
    // controller's read.
    bool Controller_Read_Shown = false;
    // Counts the times the screen's configuration began to be made of something else: a
    // controller's first answer in a connect script, a car file opened. A save asked for under one
    // count and answered under another is not made of what the screen holds then.
    unsigned Config_Source_Count = 0;
};
extern Scripts_State_Class Scripts_State;
