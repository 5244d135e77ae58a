#pragma once
// The tests' door to the parameter store's car-file writes: tests that prepare a car file as
// another program (or an older build) left it write it through the store directly, which the
// program does only through its car-file writer (config/car_file.h).

#include "core/prm_file.h"

struct PRM_Car_File_Key_For_Tests
{
    static bool Save(const QString &path) { return PRM_Save(PRM_Car_File_Key{}, path); }
};
