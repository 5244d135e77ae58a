#pragma once

// What the link asks of the configuration editor before it sends or decodes temperatures: whether the
// program's temperature tables are there.
// The configuration editor registers its implementation in `Temp_Table_Check` at start-up.

#include "core/interface_slot.h"

class Temp_Table_Check_Interface
{
public:
    virtual ~Temp_Table_Check_Interface() = default;

    // False (after the one warning) when a temperature table of the program is missing.
    virtual bool TMP_Table_Files_Check_All() = 0;
    virtual bool TMP_Table_File_Check(int sensor) = 0;
};

extern Interface_Slot<Temp_Table_Check_Interface> Temp_Table_Check;
