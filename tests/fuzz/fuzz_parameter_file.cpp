// Parameter-file store: any file that loads must be saved (lines the writer cannot form are
// written as they stood) and load again with the same keys and values in the same order; a
// second save writes the same bytes as the first.
#include "fuzz_support.h"

#include "core/prm_file.h"

namespace {

// Everything of the store that one run can change.
void Store_Reset()
{
    PRM_Free();
    PRM_Error.clear();
}

QByteArray Entry(const QStringList &keys, const QStringList &values, int i)
{
    return "key [" + fuzz::Hex(keys.value(i)) + "] value [" + fuzz::Hex(values.value(i)) + "]";
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = fuzz::Env().dir + QStringLiteral("/fuzz.prm");
    Store_Reset();
    fuzz::Write_File(path, QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));

    if (!PRM_Load(path))
        fuzz::Finding("PRM_Load", "a readable file was not loaded");
    const QStringList keys = PRM_Keys, values = PRM_Values;
    if (keys.size() != values.size())
        fuzz::Finding("PRM_Load", "key and value lists differ in length");

    // Lookups: the first entry of a key (without regard to letter case) is the one found.
    for (int i = 0; i < keys.size() && i < 64; ++i) {
        int first = 0;
        while (first < i && keys[first].compare(keys[i], Qt::CaseInsensitive) != 0)
            ++first;
        if (PRM_Get_Text(keys[i]) != values[first])
            fuzz::Finding("PRM_Get_Text", "loaded key not found at its first entry: " + Entry(keys, values, i));
        PRM_Get_Integer(keys[i]);
        PRM_Get_Boolean(keys[i]);
    }

    if (!PRM_Save(path)) {
        fuzz::Finding("PRM_Save", "a loaded file was not saved: " + PRM_Error.toLatin1());
        return 0;
    }
    if (PRM_Held)
        fuzz::Finding("PRM_Save", "the store is still held after a save");

    const QByteArray saved = fuzz::Read_File(path);
    if (!PRM_Load(path))
        fuzz::Finding("PRM_Load", "the saved file does not load");
    const int n = int(std::max(keys.size(), PRM_Keys.size()));
    for (int i = 0; i < n; ++i) {
        if (keys.value(i) != PRM_Keys.value(i) || values.value(i) != PRM_Values.value(i) || i >= keys.size()
            || i >= PRM_Keys.size())
            fuzz::Finding("PRM_Save/PRM_Load", "entry " + QByteArray::number(i) + " of " + QByteArray::number(keys.size())
                                                   + " differs after save and load: first load " + Entry(keys, values, i)
                                                   + ", second load " + Entry(PRM_Keys, PRM_Values, i) + "; saved line ["
                                                   + fuzz::Hex(saved.split('\n').value(i)) + "]");
    }
    if (!PRM_Save(path))
        fuzz::Finding("PRM_Save", "a saved file was not saved again: " + PRM_Error.toLatin1());
    else if (fuzz::Read_File(path) != saved)
        fuzz::Finding("PRM_Save", "a second save wrote other bytes: [" + fuzz::Hex(fuzz::Read_File(path)) + "]");
    Store_Reset();
    return 0;
}
