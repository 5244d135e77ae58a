#include "link/codec.h"

#include "core/general.h"
#include "core/globals.h"
#include "link/temp_table_check_interface.h"
#include "link/config_class.h"
#include "link/ident.h"

#include "core/file_routines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <map>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

qint32 Word(quint8 hi, quint8 lo)
{
    return Hi_Lo_To_Word(hi, lo);
}

QString Decimal_Point_System()
{
    return QLocale::system().decimalPoint();
}

// Rounds half away from zero at `decimals` decimals.
double Round_Half_Away(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

int Integer_Digits(double v)
{
    double a = std::fabs(v);
    int n = 1;
    while (a >= 10.0) {
        a /= 10.0;
        ++n;
    }
    return n;
}

// "d.dddE+xx": `precision` significant digits, at least `exp_digits` exponent digits.
QString Exponent_Text(double v, int precision, int exp_digits)
{
    int exponent = 0;
    double m = std::fabs(v);
    if (m != 0.0) {
        exponent = static_cast<int>(std::floor(std::log10(m)));
        m /= std::pow(10.0, exponent);
        m = Round_Half_Away(m, precision - 1);
        if (m >= 10.0) {
            m /= 10.0;
            ++exponent;
        }
    }
    QString text = (v < 0 ? QStringLiteral("-") : QString()) + QString::number(m, 'f', precision - 1);
    text += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    text += QStringLiteral("%1").arg(std::abs(exponent), qMax(exp_digits, 1), 10, QLatin1Char('0'));
    return text;
}

// Fixed format with at most `precision` significant digits and `digits` decimals; exponent form
// when the integer part has more digits than the precision.
QString Fixed_Text(double v, int precision, int digits, const QString &point)
{
    if (Integer_Digits(v) > precision)
        return Exponent_Text(v, precision, digits).replace(QLatin1Char('.'), point);
    const int kept = qMin(digits, qMax(0, precision - Integer_Digits(v)));
    double r = Round_Half_Away(v, kept);
    if (r == 0.0)
        r = 0.0;   // no "-0.00"
    QString text = QString::number(r, 'f', digits);
    return text.replace(QLatin1Char('.'), point);
}

// 10^n for n = 0..4
qint64 Pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}   // namespace

// ---- Texts ------------------------------------------------------------------------------------

QString DATA_Fixed_Text(qint32 a, qint32 b, int d)
{
    d = qBound(0, d, 4);
    const qint64 q = b == 0 ? 0 : static_cast<qint64>(a) / b;
    if (d == 0)
        return QString::number(q);

    const bool negative = q < 0;
    qint64 m = negative ? -q : q;
    QString digits = QString::number(m);
    const int integer_digits = qMax(1, static_cast<int>(digits.size()) - d);
    if (integer_digits > 5) {
        // More integer digits than the precision: exponent form with 5 significant digits.
        const int drop = static_cast<int>(digits.size()) - 5;
        qint64 mant = (m + Pow10(drop) / 2) / Pow10(drop);
        int exponent = static_cast<int>(digits.size()) - d - 1;
        if (mant >= 100000) {
            mant /= 10;
            ++exponent;
        }
        const QString md = QString::number(mant);
        return (negative ? QStringLiteral("-") : QString()) + md.left(1) + QLatin1Char('.') + md.mid(1)
               + QStringLiteral("E+") + QStringLiteral("%1").arg(exponent, d, 10, QLatin1Char('0'));
    }
    if (digits.size() > 5) {
        // Keep 5 significant digits, rounding half away from zero.
        const qint64 unit = Pow10(static_cast<int>(digits.size()) - 5);
        m = (m + unit / 2) / unit * unit;
        digits = QString::number(m);
    }
    while (digits.size() <= d)
        digits.prepend(QLatin1Char('0'));
    QString text = digits.left(digits.size() - d) + QLatin1Char('.') + digits.right(d);
    if (negative && m != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString DATA_Text_Ms_From_Us(qint32 us)
{
    return DATA_Fixed_Text(us, 10, 2);
}

QString DATA_Text_Hundredths(qint32 x)
{
    return DATA_Fixed_Text(x, 1, 2);
}

QString DATA_Text_Hundredths_2(qint32 x)
{
    return DATA_Text_Hundredths(x);
}

QString DATA_Text_Hundredths_3(qint32 x)
{
    return DATA_Text_Hundredths(x);
}

QString DATA_Text_Tenths(qint32 x)
{
    return DATA_Fixed_Text(x, 1, 1);
}

QString DATA_Text_Volts(qint32 raw)
{
    return Fixed_Text(raw * 5.0 / 1023.0, 4, 2, QStringLiteral("."));
}

QString DATA_Text_Signed_Percent(quint8 b)
{
    return Fixed_Text((b * 100.0 - 12800.0) / 128.0, 6, 2, Decimal_Point_System());
}

QString DATA_Inject_Freq_Text(qint32 inject_period)
{
    if (inject_period == 0)
        return QStringLiteral("0");
    const double khz = (FW_Ident.FW_Byte_Order_Flag ? 16000.0 : 2000.0) / inject_period;
    const QString point = Decimal_Point_System();
    if (Integer_Digits(khz) > 4)
        return Exponent_Text(khz, 4, 2).replace(QLatin1Char('.'), point);
    const int kept = qMin(2, qMax(0, 4 - Integer_Digits(khz)));
    QString text = QString::number(Round_Half_Away(khz, kept), 'f', kept);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), point);
}

// ---- Temperatures -----------------------------------------------------------------------------

int TMP_Sensor_Type_Get(int sensor)
{
    if (!FW_Level_85())
        Config_Object.TS_Type = 0;
    return TMP_Sensor_Type_Of(Config_Object.TS_Type, sensor);
}

QString DATA_Temp_Table_Path(int type)
{
    QString path = Program_Dir + QLatin1Char('/') + Dat_File_Name;
    if (type >= 1 && type <= 3)
        path += QString::number(type);
    return path;
}

namespace {

// A temperature table held in memory with the size and modification time of its file; the file is
// looked at again at most once a second and read again only when it changed.
struct Temp_Table
{
    bool Present = false;   // a regular file was read
    QByteArray Bytes;       // its first 1024 entries
    qint64 Size = -1;
    qint64 Modified_Ms = -1;
    bool Is_File = false;
    QElapsedTimer Checked;  // invalid: look at the file at the next use
};

std::map<QString, Temp_Table> &temp_tables()
{
    static std::map<QString, Temp_Table> tables;
    return tables;
}

int Temp_Table_Reads = 0;
constexpr qint64 Temp_Table_Check_Ms = 1000;
constexpr qint64 Temp_Table_Max_Bytes = 1024 * 1024;

const Temp_Table &temp_table(const QString &path)
{
    Temp_Table &table = temp_tables()[path];
    if (table.Checked.isValid() && table.Checked.elapsed() < Temp_Table_Check_Ms)
        return table;
    table.Checked.start();
    const QFileInfo info(path);
    const bool is_file = info.isFile();
    const qint64 size = is_file ? info.size() : -1;
    const qint64 modified = is_file ? info.lastModified().toMSecsSinceEpoch() : -1;
    if (table.Size == size && table.Modified_Ms == modified && table.Is_File == is_file && table.Size != -2)
        return table;
    table.Is_File = is_file;
    table.Size = size;
    table.Modified_Ms = modified;
    table.Present = false;
    table.Bytes.clear();
    if (!is_file)
        return table;
    // Only a regular file is opened, never in a way that could wait (a named pipe, a device).
    ++Temp_Table_Reads;
    QByteArray bytes;
    if (File_Read_Regular(path, Temp_Table_Max_Bytes, bytes) != File_Read_Result::Read) {
        table.Size = -2; // read again at the next check
        return table;
    }
    table.Present = true;
    table.Bytes = bytes.left(1024 * 2);
    return table;
}

qint16 table_entry(const QByteArray &bytes, int i)
{
    return static_cast<qint16>(static_cast<quint8>(bytes[2 * i]) | (static_cast<quint8>(bytes[2 * i + 1]) << 8));
}

} // namespace

int DATA_Temp_Table_Reads() { return Temp_Table_Reads; }

void DATA_Temp_Tables_Check_Now()
{
    for (auto &entry : temp_tables())
        entry.second.Checked.invalidate();
}

bool DATA_Temp_Table_Exists(int sensor)
{
    return DATA_Temp_Type_Table_Exists(TMP_Sensor_Type_Get(sensor));
}

bool DATA_Temp_Type_Table_Exists(int type)
{
    // As the table in memory was last looked at (at most a second ago): the encoders ask for every
    // temperature they convert.
    return temp_table(DATA_Temp_Table_Path(type)).Is_File;
}

QStringList DATA_Temp_Tables_Missing()
{
    QStringList missing;
    for (int sensor = 1; sensor <= 3; ++sensor) {
        const QString path = DATA_Temp_Table_Path(TMP_Sensor_Type_Get(sensor));
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!QFileInfo(path).isFile() && !missing.contains(name))
            missing << name;
    }
    return missing;
}

namespace {

// Sensors (bits 1..3) whose missing table waits for the configuration editor's check.
unsigned table_checks_due = 0;

// The configuration editor's check of the sensor's table (it warns once and disables the sensor's
// controls) runs after the reply or edit being handled: a decoding opens no window.
void table_check_later(int sensor)
{
    if (sensor < 0 || sensor > 15)
        return;
    const unsigned bit = 1u << sensor;
    if (table_checks_due & bit)
        return;
    table_checks_due |= bit;
    QObject *application = QCoreApplication::instance();
    if (!application) {
        table_checks_due &= ~bit;
        return;
    }
    QMetaObject::invokeMethod(
        application,
        [sensor, bit] {
            table_checks_due &= ~bit;
            if (Temp_Table_Check.Registered())
                Temp_Table_Check().TMP_Table_File_Check(sensor);
        },
        Qt::QueuedConnection);
}

} // namespace

qint32 DATA_Temp_From_Table(int sensor, qint32 raw)
{
    const Temp_Table &table = temp_table(DATA_Temp_Table_Path(TMP_Sensor_Type_Get(sensor)));
    if (!table.Present) {
        table_check_later(sensor);
        return 0;
    }
    const qint64 index = raw & 1023;
    if (index >= table.Bytes.size() / 2)
        return 0;
    return table_entry(table.Bytes, int(index));
}

qint32 DATA_Temp_From_Bytes(int sensor, quint8 hi, quint8 lo)
{
    return DATA_Temp_From_Table(sensor, Word(hi, lo));
}

qint32 DATA_Temp_To_Raw(int sensor, qint32 degrees)
{
    return DATA_Temp_Type_To_Raw(TMP_Sensor_Type_Get(sensor), degrees);
}

bool DATA_Temp_Type_Span(int type, qint32 &coldest, qint32 &hottest)
{
    const Temp_Table &table = temp_table(DATA_Temp_Table_Path(type));
    // A table shorter than the sensor's 1024 readings tells nothing of its ends.
    const int count = int(table.Bytes.size() / 2);
    if (!table.Present || count < 1024)
        return false;
    coldest = hottest = table_entry(table.Bytes, 0);
    for (int i = 1; i < 1024; ++i) {
        coldest = qMin(coldest, table_entry(table.Bytes, i));
        hottest = qMax(hottest, table_entry(table.Bytes, i));
    }
    return true;
}

int TMP_Sensor_Type_Of(quint8 types, int sensor)
{
    return sensor < 1 || sensor > 3 ? 0 : (types >> (2 * (sensor - 1))) & 3;
}

qint32 DATA_Temp_Type_From_Table(int type, qint32 raw)
{
    const Temp_Table &table = temp_table(DATA_Temp_Table_Path(type));
    const qint64 index = raw & 1023;
    if (!table.Present || index >= table.Bytes.size() / 2)
        return 0;
    return table_entry(table.Bytes, int(index));
}

qint32 DATA_Temp_Type_To_Raw(int type, qint32 degrees)
{
    const Temp_Table &table = temp_table(DATA_Temp_Table_Path(type));
    if (!table.Present)
        return 0;
    const QByteArray bytes = table.Bytes.left(1023 * 2); // the last entry is never a match
    const int count = static_cast<int>(bytes.size() / 2);
    if (count == 0)
        return 0;
    auto entry = [&bytes](int i) { return table_entry(bytes, i); };
    const qint64 target = static_cast<qint64>(degrees) * 10;
    int index = 0;
    qint64 distance = std::llabs(entry(0) - target);
    // Step on while the next entry is not farther (equal distances move on).
    while (index + 1 < count) {
        const qint64 next = std::llabs(entry(index + 1) - target);
        if (next > distance)
            break;
        distance = next;
        ++index;
    }
    return index;
}

void DATA_Temp_To_Bytes(int sensor, qint32 degrees, quint8 &hi, quint8 &lo)
{
    Int_To_Hi_Lo(DATA_Temp_To_Raw(sensor, degrees), hi, lo);
}

// ---- RPM ----------------------------------------------------------------------------------------

qint32 DATA_RPM_From_Period(quint8 hi, quint8 lo)
{
    const qint32 period = Word(hi, lo);
    if (period == 0 || period == 65535)
        return 0;
    if (period < 3750)
        return 8000;
    return 30000000 / period;
}

void DATA_RPM_To_Period(qint32 rpm, quint8 &hi, quint8 &lo)
{
    if (rpm <= 0) {
        hi = 0;
        lo = 0;
        return;
    }
    // Below 458 rpm the period would not fit its word: the longest period that reads as an RPM
    // (65535 reads as none) goes out instead of the period's low bits, which read as another RPM.
    Int_To_Hi_Lo(qMin<qint32>(30000000 / rpm, 65534), hi, lo);
}

// ---- RPM signal threshold, filter ---------------------------------------------------------------

qint32 DATA_Sens_From_Bytes(quint8 hi, quint8 lo)
{
    if (hi == 0 && lo == 0)
        return 0;
    return (Word(hi, lo) & 1023) * 2500 / 1023;
}

void DATA_Sens_To_Bytes(qint32 value, quint8 &hi, quint8 &lo)
{
    qint32 raw = qMax(0, static_cast<qint32>(static_cast<qint64>(value) * 1023 / 2500));
    raw = qMin(raw, 1023);
    while (raw < 1023 && DATA_Sens_From_Bytes(raw >> 8, raw & 255) < value)
        ++raw;
    Int_To_Hi_Lo(raw, hi, lo);
}

qint32 DATA_Filter_From_Bytes(quint8 hi, quint8 lo)
{
    return Word(hi, lo) * 4 / 100;
}

void DATA_Filter_To_Bytes(qint32 value, quint8 &hi, quint8 &lo)
{
    Int_To_Hi_Lo(value * 100 / 4, hi, lo);
}

// ---- Pressure -----------------------------------------------------------------------------------

qint32 DATA_MAP_From_Bytes(quint8 hi, quint8 lo)
{
    return DATA_MAP_From_Bytes(hi, lo, Config_Object.Pressure_1_Bar);
}

qint32 DATA_MAP_From_Bytes(quint8 hi, quint8 lo, qint32 pressure_1_bar)
{
    if (hi == 0 && lo == 0)
        return 0;
    return DATA_MAP_From_Raw(Word(hi, lo), pressure_1_bar);
}

qint32 DATA_MAP_From_Raw(qint32 raw)
{
    return DATA_MAP_From_Raw(raw, Config_Object.Pressure_1_Bar);
}

qint32 DATA_MAP_From_Raw(qint32 raw, qint32 pressure_1_bar)
{
    const double denominator = pressure_1_bar * 0.2046 * MAP_Sensor_Scale;
    if (pressure_1_bar == 0 || denominator == 0.0)
        return 0;
    return Real_To_Int((raw & 1023) * 100.0 / denominator + 0.5);
}

qint32 DATA_MAP_To_Raw(int unit, qint32 value)
{
    return DATA_MAP_To_Raw(unit, value, Config_Object.Pressure_1_Bar);
}

qint32 DATA_MAP_To_Raw(int unit, qint32 value, qint32 pressure_1_bar)
{
    const qint32 estimate =
        Real_To_Int(unit * static_cast<double>(value) * 0.2046 * pressure_1_bar * MAP_Sensor_Scale / 100.0);
    if (pressure_1_bar <= 0)
        return estimate;
    if (estimate >= 1023)
        return 1023;
    const int divisor = unit == 0 ? 1 : unit;
    for (qint32 raw = qMax(0, estimate); raw < 1023; ++raw)
        if (DATA_MAP_From_Raw(raw, pressure_1_bar) / divisor >= value)
            return raw;
    return 1023;
}

void DATA_MAP_To_Bytes(int unit, qint32 value, quint8 &hi, quint8 &lo)
{
    Int_To_Hi_Lo(DATA_MAP_To_Raw(unit, value), hi, lo);
}

// ---- Others -------------------------------------------------------------------------------------

qint32 DATA_Raw10_Double(qint32 raw)
{
    return (raw & 1023) * 2;
}

qint32 DATA_Raw10_Double_Bytes(quint8 hi, quint8 lo)
{
    return DATA_Raw10_Double(Word(hi, lo));
}

qint32 DATA_Half(qint32 x)
{
    return x / 2;
}

void DATA_Half_To_Bytes(qint32 x, quint8 &hi, quint8 &lo)
{
    Int_To_Hi_Lo(DATA_Half(x), hi, lo);
}

qint32 DATA_Volts100_From_Bytes(quint8 hi, quint8 lo)
{
    if (hi == 0 && lo == 0)
        return 0;
    return (Word(hi, lo) & 1023) * 500 / 1023;
}

qint32 DATA_Accel_From_Bytes(quint8 hi, quint8 lo)
{
    return DATA_Accel_From_Bytes(hi, lo, Config_Object.Inject_Period);
}

qint32 DATA_Accel_From_Bytes(quint8 hi, quint8 lo, qint32 period)
{
    if (period <= 0)
        return 0;
    // Round to nearest, halves to even.
    return static_cast<qint32>(std::nearbyint(Word(hi, lo) * 100.0 / period));
}

void DATA_Accel_To_Bytes(qint32 percent, quint8 &hi, quint8 &lo)
{
    DATA_Accel_To_Bytes(percent, Config_Object.Inject_Period, hi, lo);
}

void DATA_Accel_To_Bytes(qint32 percent, qint32 period, quint8 &hi, quint8 &lo)
{
    // The word of the percent's share of the period, rounded down; where that reads as less than the
    // percent (the reading rounds to nearest: below a period of 200 a share rounded down by more than
    // half a percent's worth reads one percent less, so 27063 % of 101 went as 6A C5, read as 27062),
    // the next word up when its reading is nearer. So a percent some word reads as goes as a word
    // reading as it, and one between the readings of a short period as the nearest of them.
    // The word ends at FF FF: the percent that word reads as (rounded up from it) goes as that word,
    // not wrapped past it to a small one.
    const auto word = [](qint64 w) { return qBound(qint64(0), w, qint64(0xFFFF)); };
    const qint64 down = word(static_cast<qint64>(percent) * period / 100);
    const qint64 up = word(down + 1);
    const auto off = [&](qint64 w) {
        return std::abs(qint64(DATA_Accel_From_Bytes(quint8(w >> 8), quint8(w & 0xFF), period)) - percent);
    };
    Int_To_Hi_Lo(static_cast<qint32>(off(up) < off(down) ? up : down), hi, lo);
}

void DATA_Inject_Duty_Store(qint32 percent)
{
    // The smallest duty that reads back as the percent (the reading rounds down): a duty of the
    // percent's share rounded down would read one percent less.
    const qint64 period = Config_Object.Inject_Period;
    const qint64 share = static_cast<qint64>(percent) * period;
    qint32 duty = static_cast<qint32>(share > 0 ? (share + 99) / 100 : share / 100);
    if (!FW_Ident.FW_Byte_Order_Flag)
        duty *= 4;
    Config_Object.Inject_Duty = duty;
}

qint32 DATA_Inject_Duty_Percent()
{
    const qint32 period = Config_Object.Inject_Period;
    if (period == 0)
        return 0;
    const qint64 duty = FW_Ident.FW_Byte_Order_Flag ? Config_Object.Inject_Duty : Config_Object.Inject_Duty / 4;
    return static_cast<qint32>(duty * 100 / period);
}

qint32 DATA_Factor_From_Raw(qint32 raw)
{
    const qint64 scaled = static_cast<qint64>(raw) * 10000;
    if (scaled >= 2547328)
        return 19900;
    return static_cast<qint32>(scaled / 128);
}

qint32 DATA_Factor_To_Raw(qint32 factor)
{
    qint32 raw = qBound(0, static_cast<qint32>(static_cast<qint64>(factor) * 128 / 10000), 255);
    while (raw < 255 && DATA_Factor_From_Raw(raw) < factor)
        ++raw;
    return raw;
}

qint32 DATA_Scale_6400(qint32 x)
{
    return static_cast<qint32>(static_cast<qint64>(x) * 1024 / 6400);
}

qint32 RPM_Threshold_Of_Pressure(qint32 pressure)
{
    if (FW_Level_72())
        return pressure;
    return std::min(pressure, DATA_Sens_From_Bytes(0x03, 0xFF));
}

qint32 RPM_Threshold_By_Pressure()
{
    return RPM_Threshold_Of_Pressure(DATA_MAP_From_Raw(205));
}
