// Firmware files (.hex): any bytes as a firmware file. Verification and the information walk never
// read past the end; a file that verifies also walks, with the same family and information; an
// information record's code is 0 or a three-digit code made of its version's digits.
#include "fuzz_support.h"

#include "service/firmware_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool table = [] {
        Loader_Family_Table();
        return true;
    }();
    (void)table;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Firmware_File_Result checked = Firmware_Bytes_Verify(bytes);
    const Firmware_File_Result walked = Firmware_Bytes_Read_Info(bytes);
    if (checked.Ok && !walked.Ok)
        fuzz::Finding("Firmware_Bytes_Verify", "verified but the walk failed");
    if (checked.Ok && (checked.Family != walked.Family || checked.Info_Found != walked.Info_Found
                       || checked.Info.Code != walked.Info.Code || checked.Info.Name != walked.Info.Name))
        fuzz::Finding("Firmware_Bytes_Read_Info", "differs from the verification");
    if (checked.Ok != checked.Error.isEmpty())
        fuzz::Finding("Firmware_Bytes_Verify", "result and error disagree");
    for (const Firmware_File_Result *r : {&checked, &walked}) {
        if (r->Family < 0 || r->Family > Loader_Family_Count)
            fuzz::Finding("Firmware_Family_Find", "family " + QByteArray::number(r->Family));
        if (r->Info.Code < 0 || r->Info.Code > 999)
            fuzz::Finding("Firmware_Info_Read", "code " + QByteArray::number(r->Info.Code));
        if (r->Info.Name.size() > 15 || r->Info.Date.size() > 10 || r->Info.Version.size() > 4)
            fuzz::Finding("Firmware_Info_Read", "field longer than its width");
        if (r->Info.Code != 0 && r->Info.Code != Firmware_Version_Code(r->Info.Version))
            fuzz::Finding("Firmware_Version_Code", "code not from the version");
    }
    return 0;
}
