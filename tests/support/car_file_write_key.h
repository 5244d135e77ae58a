#pragma once
// The tests' door to the car-file writer: the file format's own tests write files directly, which
// the program does only through its saving routines (config/car_files_ui.cpp). Nothing under src/
// names Car_File_Write_Key_For_Tests (CarFileSavers.EverySaveGoesThroughTheOneRoutine).

#include "config/car_file.h"

struct Car_File_Write_Key_For_Tests
{
    static Car_File_Result Write(const QString &path, const Car_File_Data &data, const Car_File_Summary &summary,
                                 Car_File_Factor_Keys factor_keys)
    {
        return CFG_File_Write_All(Car_File_Write_Key{}, path, data, summary, factor_keys);
    }
};

// CFG_File_Write_All as the tests call it: without the key.
inline Car_File_Result CFG_File_Write_All(const QString &path, const Car_File_Data &data, const Car_File_Summary &summary,
                                          Car_File_Factor_Keys factor_keys = Car_File_Factor_Keys::Others_Kept)
{
    return Car_File_Write_Key_For_Tests::Write(path, data, summary, factor_keys);
}
