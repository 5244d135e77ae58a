/*
 * Keeps oscilloscope recordings as headerless files of little-endian 16-bit words, eight words to
 * a sample, and the channel map as an ini file. A recording gets a free base name, is created
 * empty and then grows block by block; appending needs the file to exist already. For playback the
 * word count gives the number of whole samples, a run of them is read by sample index, and the
 * trace sets are filled from one or two such runs.
 */
#include "diagnostics/osc_files.h"

#include "core/file_routines.h"
#include "core/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <climits>

OSC_Channel_Map OSC_Channel_Map_Defaults()
{
    // Entry 0 stays zero and unused, so that the index is the channel number.
    OSC_Channel_Map map{};
    for (int n = 1; n <= 8; ++n)
        map[size_t(n)] = std::uint8_t(n);
    return map;
}

QString OSC_Base_Of(const QString &file_name)
{
    // The cut is at the first dot, not the last: "car.v2.ini" gives "car".
    const qsizetype dot = file_name.indexOf(u'.');
    return dot < 0 ? file_name : file_name.left(dot);
}

QString OSC_Record_Base_Name(const QString &car_file_name, const QDateTime &when,
                             const std::function<bool(const QString &base)> &taken)
{
    // Only the file-name part: no folder of a path and no ".." reach the recording's path.
    QString name = car_file_name;
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (cut >= 0)
        name = name.mid(cut + 1);
    // The time stops at minutes, so two recordings begun in the same minute get the same base. The
    // loop below then tries "_2", "_3" and so on.
    const QString base = OSC_Base_Of(name) + when.toString(QStringLiteral("_yyyyMMdd_HHmm"));
    if (!taken || !taken(base))
        return base;
    for (int n = 2;; ++n) {
        const QString next = base + u'_' + QString::number(n);
        // The INT_MAX test ends the search before ++n could overflow, and returns that last name
        // even if it is taken.
        if (!taken(next) || n == INT_MAX)
            return next;
    }
}

bool OSC_Base_Name_Taken(const QString &folder, const QString &base)
{
    // The folder is joined as it stands, so it must end with a separator. Either file alone makes
    // the base taken.
    return QFileInfo::exists(folder + base + QLatin1String(".osc")) || QFileInfo::exists(folder + base + QLatin1String(".cp"));
}

bool OSC_Record_Create(const QString &path, QString *error)
{
    QFile file(path);
    // NewOnly makes the open fail when the file exists, so an earlier recording is never
    // truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray OSC_Block_Bytes(const OSC_Block &block)
{
    QByteArray bytes(OSC_Block_Words * 2, '\0');
    for (int i = 0; i < OSC_Block_Words; ++i)
        qToLittleEndian<qint16>(block[size_t(i)], bytes.data() + 2 * i);
    return bytes;
}

OSC_Append_Result OSC_Record_Append_Block(const QString &path, const OSC_Block &block, QString *error, qint64 limit)
{
    QFile file;
    // The recording exists since its start: a vanished one is not made again behind the user's back.
    QString why;
    if (File_Open_Regular(path, file, QIODevice::ReadWrite, &why) != File_Read_Result::Read) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return OSC_Append_Result::Failed;
    }
    // The limit counts words and is tested before writing. A file one word below it still takes a
    // whole block and ends beyond it.
    if (file.size() / 2 >= limit)
        return OSC_Append_Result::Full;
    const QByteArray bytes = OSC_Block_Bytes(block);
    // The file opens at its start, so without the seek the block would overwrite the oldest
    // samples. The flush brings out write errors that buffering would hide until the file closes.
    if (!file.seek(file.size()) || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return OSC_Append_Result::Failed;
    }
    return OSC_Append_Result::Written;
}

std::optional<qint64> OSC_Record_Words(const QString &path)
{
    QFile file;
    if (File_Open_Regular(path, file) != File_Read_Result::Read)
        return std::nullopt;
    // An empty recording gives 0, while one that can't be opened gives no value.
    return file.size() / 2;
}

// An incomplete last sample is not counted: 23 words give 2. The cap keeps the result within int.
int OSC_Rewind_Max(qint64 words) { return int(std::min<qint64>(words / 8, INT_MAX)); }

std::vector<OSC_Sample> OSC_Samples_Read(QIODevice &file, qint64 position, int count)
{
    std::vector<OSC_Sample> samples;
    // Position counts samples of 16 bytes. It is checked against LLONG_MAX / 16 first, so that the
    // product can't overflow.
    if (position < 0 || count <= 0 || position > (LLONG_MAX / 16) || !file.seek(position * 16))
        return samples;
    const QByteArray bytes = file.read(qint64(count) * 16);
    // Near the end the read returns fewer bytes, and a partial sample is dropped: 40 bytes give 2
    // samples.
    const qsizetype whole = bytes.size() / 16;
    samples.reserve(size_t(whole));
    for (qsizetype s = 0; s < whole; ++s) {
        OSC_Sample sample{};
        for (int w = 0; w < 8; ++w)
            sample[size_t(w)] = qFromLittleEndian<qint16>(bytes.constData() + s * 16 + w * 2);
        samples.push_back(sample);
    }
    return samples;
}

std::optional<OSC_Sample> OSC_Playback_Fill(OSC_Trace_Sets &sets, int selected,
                                            const std::array<const std::vector<OSC_Sample> *, 3> &samples)
{
    std::optional<OSC_Sample> shown;
    std::array<size_t, 3> next{};
    bool any = false;
    for (int s = 1; s <= 2; ++s) {
        if (!samples[size_t(s)])
            continue;
        any = true;
        if (s == selected && !samples[size_t(s)]->empty()) {
            // The selected set's first sample is handed back instead of being stored, so its trace
            // begins with the second one. The other set begins with its first.
            shown = samples[size_t(s)]->front();
            next[size_t(s)] = 1;
        }
    }
    // With no list at all nothing could run out, and the loop below would count empty places up to
    // the capacity.
    if (!any)
        return shown;
    bool ran_out = false;
    while (sets.Count < sets.Capacity && !ran_out) {
        ++sets.Count;
        for (int s = 1; s <= 2; ++s) {
            const auto *list = samples[size_t(s)];
            if (!list)
                continue;
            if (next[size_t(s)] < list->size())
                sets.Store(s, sets.Count, (*list)[next[size_t(s)]++]);
            else
                ran_out = true;
        }
        // Count was raised before storing, so a place that not every list could fill is taken
        // back. With five samples in each of two lists and set 1 selected, set 1 has four left:
        // the fifth pass stores only set 2, and Count ends 4 higher, given enough capacity.
        if (ran_out)
            --sets.Count;
    }
    return shown;
}

OSC_Channel_Map OSC_Channel_Map_Parse(const QByteArray &bytes)
{
    const Ini_File ini = Ini_File::Parse(bytes);
    OSC_Channel_Map map = OSC_Channel_Map_Defaults();
    for (int n = 1; n <= 8; ++n) {
        const auto code = ini.Integer("Tag", QByteArray::number(n));
        // A missing or out-of-range code leaves the channel on its default, so one bad entry
        // doesn't spoil the others.
        if (code && *code >= 1 && *code <= OSC_Quantity_Count)
            map[size_t(n)] = std::uint8_t(*code);
    }
    return map;
}

OSC_Channel_Map OSC_Channel_Map_Read(const QString &path)
{
    Ini_File ini;
    if (!ini.Load(path))
        return OSC_Channel_Map_Defaults();
    return OSC_Channel_Map_Parse(ini.Bytes());
}

QByteArray OSC_Channel_Map_Bytes(const OSC_Channel_Map &map)
{
    Ini_File ini;
    for (int n = 1; n <= 8; ++n)
        ini.Set_Integer("Tag", QByteArray::number(n), map[size_t(n)]);
    return ini.Bytes();
}

bool OSC_Channel_Map_Write(const QString &path, const OSC_Channel_Map &map, QString *error)
{
    // The ini is built from the map alone; what the file at this path held before is not read.
    const Ini_File ini = Ini_File::Parse(OSC_Channel_Map_Bytes(map));
    if (ini.Save(path))
        return true;
    if (error)
        *error = ini.Error();
    return false;
}
