// Parameter-file store: any file that loads must survive save and load again with the same keys
// and values in the same order. A save the store refuses (a key longer than PRM_Key_Max_Length)
// must leave the old file byte for byte and free the store.
//
// A key without a value loads as the value " ", which the writer cannot give back (it reads back
// as ""): every input holding such a line is a finding. To look past that one known difference,
// ORVIX_FUZZ_PRM_TOLERATE=blank-value accepts exactly it (announced at start; off by default).
#include "fuzz_support.h"

#include "core/prm_file.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything of the store that one run can change.
void Store_Reset()
{
    PRM_Free();
    PRM_Value.clear();
    PRM_Integer = 0;
    PRM_Boolean = false;
    PRM_Index = -1;
    PRM_Error.clear();
}

void Write_Bytes(const QString &path, const uint8_t *data, size_t size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || (size && ::write(fd, data, size) != ssize_t(size))) {
        std::perror("writing the parameter file");
        std::abort();
    }
    ::close(fd);
}

QByteArray Read_Bytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

QByteArray Entry(const QStringList &keys, const QStringList &values, int i)
{
    return "key [" + fuzz::Hex(keys.value(i)) + "] value [" + fuzz::Hex(values.value(i)) + "]";
}

bool Tolerate_Blank_Value()
{
    static const bool on = [] {
        const bool t = qgetenv("ORVIX_FUZZ_PRM_TOLERATE").contains("blank-value");
        if (t)
            std::fprintf(stderr, "fuzz_parameter_file: a loaded value \" \" read back as \"\" is tolerated\n");
        return t;
    }();
    return on;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = fuzz::Env().dir + QStringLiteral("/fuzz.prm");
    Store_Reset();
    Write_Bytes(path, data, size);

    if (!PRM_Load(path))
        fuzz::Finding("PRM_Load", "a readable file was not loaded");
    const QStringList keys = PRM_Keys, values = PRM_Values;
    if (keys.size() != values.size())
        fuzz::Finding("PRM_Load", "key and value lists differ in length");

    // Lookups: the first entry of a key (without regard to letter case) is the one found.
    for (int i = 0; i < keys.size() && i < 64; ++i) {
        if (!PRM_Get_Text(keys[i]) || PRM_Index < 0 || PRM_Index > i || PRM_Value != values[PRM_Index])
            fuzz::Finding("PRM_Get_Text", "loaded key not found at its first entry: " + Entry(keys, values, i));
        PRM_Get_Integer(keys[i]);
        PRM_Get_Boolean(keys[i]);
    }

    int too_long = -1;
    for (int i = 0; i < keys.size() && too_long < 0; ++i)
        if (keys[i].size() > PRM_Key_Max_Length)
            too_long = i;

    if (!PRM_Save(path)) {
        if (too_long < 0)
            fuzz::Finding("PRM_Save", "save refused without a key too long: " + PRM_Error.toLatin1());
        if (PRM_Held || !PRM_Keys.isEmpty())
            fuzz::Finding("PRM_Save", "a refused save did not free the store");
        const QByteArray now = Read_Bytes(path);
        if (now != QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)))
            fuzz::Finding("PRM_Save", "a refused save changed the old file: now [" + fuzz::Hex(now) + "]");
        return 0;
    }
    if (too_long >= 0)
        fuzz::Finding("PRM_Save", "a key longer than PRM_Key_Max_Length was written: " + Entry(keys, values, too_long));
    if (PRM_Held)
        fuzz::Finding("PRM_Save", "the store is still held after a save");

    const QByteArray saved = Read_Bytes(path);
    if (!PRM_Load(path))
        fuzz::Finding("PRM_Load", "the saved file does not load");
    const int n = int(std::max(keys.size(), PRM_Keys.size()));
    for (int i = 0; i < n; ++i) {
        if (Tolerate_Blank_Value() && i < keys.size() && i < PRM_Keys.size() && values[i] == QLatin1String(" ")
            && PRM_Values[i].isEmpty() && keys[i] == PRM_Keys[i])
            continue;
        if (keys.value(i) != PRM_Keys.value(i) || values.value(i) != PRM_Values.value(i) || i >= keys.size()
            || i >= PRM_Keys.size())
            fuzz::Finding("PRM_Save/PRM_Load", "entry " + QByteArray::number(i) + " of " + QByteArray::number(keys.size())
                                                   + " differs after save and load: first load " + Entry(keys, values, i)
                                                   + ", second load " + Entry(PRM_Keys, PRM_Values, i) + "; saved line ["
                                                   + fuzz::Hex(saved.split('\n').value(i)) + "]");
    }
    Store_Reset();
    return 0;
}
