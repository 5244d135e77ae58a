// Car files: any bytes as a car file, the first input byte choosing the read options. A file that
// reads is written as a new file, which reads back to the same configuration (a new file written
// from it holds the same bytes); the file saved over itself also reads back to that configuration;
// a file that is not a parameter file is never written over.
#include "fuzz_support.h"

#include "config/car_file.h"
#include "core/globals.h"
#include "core/prm_file.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/ident.h"
#include "support/car_file_write_key.h"
#include "support/fake_subsystems.h"

#include <QDir>

namespace {

bool Read_Ok(Car_File_Result r) { return r == Car_File_Result::Done || r == Car_File_Result::Truncated; }

const char *Name(Car_File_Result r)
{
    switch (r) {
    case Car_File_Result::Done: return "Done";
    case Car_File_Result::Truncated: return "Truncated";
    case Car_File_Result::Missing: return "Missing";
    case Car_File_Result::Empty: return "Empty";
    case Car_File_Result::Binary: return "Binary";
    case Car_File_Result::Write_Failed: return "Write_Failed";
    }
    return "?";
}

// A fresh start: nothing read, no controller identified, the configuration of the program's start.
void Reset()
{
    PRM_Free();
    Fakes_Reset();
    FW_Ident = FW_Ident_Class{};
    Config_Object = Config_Class{};
    CFG_Defaults();
    CFG_Type_Defaults();
}

// Reads path from a fresh start and writes what was read as the new file out.
Car_File_Result Read_And_Write_New(const QString &path, const Car_File_Read_Options &options, const QString &out,
                                   QByteArray &written)
{
    Reset();
    auto data = std::make_unique<Car_File_Data>();
    const Car_File_Result r = CFG_File_Read_All(path, *data, options);
    if (PRM_Held)
        fuzz::Finding("CFG_File_Read_All", "the store is still held after a read");
    if (!Read_Ok(r))
        return r;
    QFile::remove(out);
    const Car_File_Result w = CFG_File_Write_All(out, *data, Car_File_Summary{});
    if (w != Car_File_Result::Done)
        fuzz::Finding("CFG_File_Write_All", QByteArray("a read file was not written as a new file: ") + Name(w) + " "
                                                + Car_File_Error.toLatin1());
    written = fuzz::Read_File(out);
    return r;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = [] {
        fuzz::Env();
        Fakes_Register();
        Service_Fakes_Car_File_Register();
        Fake_Calibration_Register_Config();
        return fuzz::Env().dir;
    }();
    static const QString path = dir + QStringLiteral("/QV000001.cfg");
    static const QString out = dir + QStringLiteral("/QV000002.cfg");
    static const QString again = dir + QStringLiteral("/QV000003.cfg");

    fuzz::Input in{data, size};
    const unsigned char choice = in.byte();
    const QByteArray file = in.rest();
    Car_File_Read_Options options;
    options.Connected = false;   // a connected read keeps the controller's texts: not a file round trip
    options.FAC_Diagram_Exists = choice & 1;
    fuzz::Write_File(path, file);

    // A key with nothing after it reads as one blank, which the writer's form ("KEY  {}") reads back
    // as empty, as in the files of the Windows builds: one round through the writer settles such
    // values, so the rounds after the first must agree.
    QByteArray first, second, third, over, over_next;
    const Car_File_Result r = Read_And_Write_New(path, options, out, first);
    if (!Read_Ok(r)) {
        // Not a car file: a save leaves it as it was (an empty or missing one may be started anew).
        if (r == Car_File_Result::Binary) {
            auto nothing = std::make_unique<Car_File_Data>();
            const Car_File_Result w = CFG_File_Write_All(path, *nothing, Car_File_Summary{});
            if (w == Car_File_Result::Done || fuzz::Read_File(path) != file)
                fuzz::Finding("CFG_File_Write_All", "a file that is not a car file was written over");
        }
        Reset();
        return 0;
    }
    if (!Read_Ok(Read_And_Write_New(out, options, again, second)))
        fuzz::Finding("CFG_File_Read_All", "a written car file does not read");
    if (!Read_Ok(Read_And_Write_New(again, options, out, third)))
        fuzz::Finding("CFG_File_Read_All", "a written car file does not read");
    if (third != second)
        fuzz::Finding("CFG_File_Write_All/CFG_File_Read_All", "a written file read back writes other bytes: [" + fuzz::Hex(second, 400)
                                                                  + "] then [" + fuzz::Hex(third, 400) + "]");

    // Saved over itself (its own lines kept), the file reads back to the same configuration.
    {
        Reset();
        auto d = std::make_unique<Car_File_Data>();
        CFG_File_Read_All(path, *d, options);
        const Car_File_Result w = CFG_File_Write_All(path, *d, Car_File_Summary{});
        if (w != Car_File_Result::Done)
            fuzz::Finding("CFG_File_Write_All", QByteArray("a read file was not saved over itself: ") + Name(w) + " "
                                                    + Car_File_Error.toLatin1());
    }
    if (!Read_Ok(Read_And_Write_New(path, options, out, over)) || !Read_Ok(Read_And_Write_New(out, options, again, over_next)))
        fuzz::Finding("CFG_File_Read_All", "a car file saved over itself does not read");
    if (over_next != second)
        fuzz::Finding("CFG_File_Write_All", "a car file saved over itself reads to another configuration: [" + fuzz::Hex(second, 400)
                                                + "] then [" + fuzz::Hex(over_next, 400) + "]");
    Reset();
    return 0;
}
