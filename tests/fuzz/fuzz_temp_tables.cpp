// Temperature tables ("<program>.dat", ".dat1" .. ".dat3"): any bytes as the table files, the first
// input byte choosing the sensor types. A reading converts to its entry of the table (16-bit signed,
// little-endian; 0 past the table's end), a temperature back to an index inside the table, and every
// table the sensors need is found.
#include "fuzz_support.h"

#include "core/globals.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "support/fake_subsystems.h"

#include <QDir>

#include <sys/stat.h>

namespace {

qint32 Entry(const QByteArray &table, qint32 raw)
{
    const qint64 i = raw & 1023;
    if (2 * i + 1 >= std::min<qint64>(table.size(), 2048))
        return 0;
    return qint16(quint8(table[2 * i]) | (quint8(table[2 * i + 1]) << 8));
}

// The table file is seen as changed at every run, even within one clock tick and at the same size.
void Touch(const QString &path, long run)
{
    const struct timespec times[2] = {{1'000'000 + run, 0}, {1'000'000 + run, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) {
        std::perror("utimensat");
        std::abort();
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        fuzz::Env();
        Fakes_Register();
        Program_Dir = fuzz::Env().dir;
        Dat_File_Name = QStringLiteral("ORVIX 5.dat");
        return true;
    }();
    (void)once;
    static long run = 0;
    ++run;

    fuzz::Input in{data, size};
    const unsigned char types = in.byte();
    const unsigned char split = in.byte();
    const QByteArray rest = in.rest();
    // Two tables: type 1 gets the front of the input, the other types its back.
    const qsizetype cut = rest.size() * split / 255;
    const QByteArray first = rest.left(cut), other = rest.mid(cut);
    for (int type = 0; type <= 3; ++type) {
        const QString path = DATA_Temp_Table_Path(type);
        fuzz::Write_File(path, type == 1 ? first : other);
        Touch(path, run);
    }
    FW_Ident.FW_Version_Number = 190;
    Config_Object.TS_Type = types & 0x3F;
    DATA_Temp_Tables_Check_Now();

    if (!DATA_Temp_Tables_Missing().isEmpty())
        fuzz::Finding("DATA_Temp_Tables_Missing", "a table is missing although every file exists");
    const qint32 raws[] = {0, 1, 2, 511, 1022, 1023, 1024, 65535, -1, qint32(split) * 4, qint32(types) * 3 + 1};
    for (int sensor = 1; sensor <= 3; ++sensor) {
        const QByteArray &table = TMP_Sensor_Type_Get(sensor) == 1 ? first : other;
        const qint64 entries = std::min<qint64>(table.size() / 2, 1024);
        for (const qint32 raw : raws) {
            const qint32 t = DATA_Temp_From_Table(sensor, raw);
            if (t != Entry(table, raw))
                fuzz::Finding("DATA_Temp_From_Table", "sensor " + QByteArray::number(sensor) + " raw " + QByteArray::number(raw)
                                                          + " gives " + QByteArray::number(t) + ", the table holds "
                                                          + QByteArray::number(Entry(table, raw)));
            const qint32 back = DATA_Temp_To_Raw(sensor, t / 10);
            if (back < 0 || (entries > 0 && back >= std::min<qint64>(entries, 1023)) || (entries == 0 && back != 0))
                fuzz::Finding("DATA_Temp_To_Raw", "index " + QByteArray::number(back) + " outside a table of "
                                                      + QByteArray::number(entries) + " entries");
            quint8 hi = 0, lo = 0;
            DATA_Temp_To_Bytes(sensor, t / 10, hi, lo);
            if (DATA_Temp_From_Bytes(sensor, hi, lo) != Entry(table, back))
                fuzz::Finding("DATA_Temp_From_Bytes", "the bytes of a converted temperature read back another entry");
        }
        for (const qint32 degrees : {-2147483647 - 1, 2147483647, -400, 0, 1500})
            DATA_Temp_To_Raw(sensor, degrees);
    }
    return 0;
}
