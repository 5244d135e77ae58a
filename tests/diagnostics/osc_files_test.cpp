/*
 * Exercises the oscilloscope recording code on real files in temporary folders, from the name of a
 * recording to its playback. A recording grows by blocks of 800 little-endian 16-bit words, which
 * is 1600 bytes or 100 samples of 8 words, and is read back by sample position. The filling tests
 * hand samples from memory to the trace sets, and the last test covers the channel map kept in a
 * text companion. Two helpers supply counting blocks and raw file bytes, so a lost, shifted or
 * swapped word shows up as a wrong number.
 */
#include "diagnostics/osc_files.h"
#include "support/named_pipe.h"
#include "support/qt_print.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, so the size checks of the callers fail
// instead of passing unnoticed.
QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The words count up by one across sample borders and the rest of the block stays zero. A block
// holds 100 samples, so a larger count would index past its end.
OSC_Block Block_Of(int samples, std::int16_t first)
{
    OSC_Block block{};
    for (int i = 0; i < samples * 8; ++i)
        block[size_t(i)] = std::int16_t(first + i);
    return block;
}

} // namespace

TEST(OscFiles, NamesOnAFixedClock)
{
    // The 59 seconds are deliberate: the expected names still end in 1430, so the time is cut to
    // the minute, not rounded.
    const QDateTime when(QDate(2020, 5, 25), QTime(14, 30, 59));
    QSet<QString> taken;
    auto is_taken = [&](const QString &base) { return taken.contains(base); };
    struct Row { const char *car, *base; } rows[] = {
        {"ABC.cfg", "ABC_20200525_1430"},
        {"QV000123.cfg.bak", "QV000123_20200525_1430"},
        {"../../etc/x.cfg", "x_20200525_1430"},         // no folder of the car file reaches the path
        {"C:\\cars\\Y.cfg", "Y_20200525_1430"},
        {"", "_20200525_1430"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.car);
        // The name ends at its first dot, so "QV000123.cfg.bak" gives QV000123, and both slash
        // directions separate folders.
        EXPECT_EQ(OSC_Record_Base_Name(QString::fromLatin1(row.car), when, is_taken), QString::fromLatin1(row.base));
    }
    // The same minute again: a suffix for both files.
    taken << QStringLiteral("ABC_20200525_1430");
    EXPECT_EQ(OSC_Record_Base_Name(QStringLiteral("ABC.cfg"), when, is_taken), QStringLiteral("ABC_20200525_1430_2"));
    taken << QStringLiteral("ABC_20200525_1430_2");
    EXPECT_EQ(OSC_Record_Base_Name(QStringLiteral("ABC.cfg"), when, is_taken), QStringLiteral("ABC_20200525_1430_3"));

    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    EXPECT_FALSE(OSC_Base_Name_Taken(folder, QStringLiteral("A")));
    // The unnamed QFile closes at the end of the statement and leaves an empty file; its existence
    // alone is what counts.
    QFile(folder + QStringLiteral("A.cp")).open(QIODevice::WriteOnly); // a companion alone takes the name
    EXPECT_TRUE(OSC_Base_Name_Taken(folder, QStringLiteral("A")));
}

TEST(OscFiles, WriterBlocksAndRewind)
{
    QTemporaryDir dir;
    struct Row { const char *name; int samples; qint64 bytes; int rewind_max; } rows[] = {
        {"start and stop without a reply", 0, 1600, 100},
        {"150 samples", 150, 3200, 200},
        {"100 samples: a whole block of zeros follows", 100, 3200, 200},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QString::fromLatin1(row.name) + ".osc");
        QString error;
        ASSERT_TRUE(OSC_Record_Create(path, &error)) << error.toStdString();
        // The decoder's buffer: a block written out whenever it holds 800 words, the rest at the stop.
        int left = row.samples;
        std::int16_t next = 1;
        // The body runs at least once, so a recording of 0 samples still gets its one block of
        // zeros.
        do {
            const int now = std::min(left, 100);
            const OSC_Block block = Block_Of(now, next);
            // The count goes on in the next block: after 100 samples it resumes at 801, and 150
            // samples end at 1200, well inside 16 bits.
            next = std::int16_t(next + now * 8);
            left -= now;
            ASSERT_EQ(OSC_Record_Append_Block(path, block, &error), OSC_Append_Result::Written) << error.toStdString();
            // An exact multiple of 100 leaves nothing for the last block, yet the stop still
            // writes one; that is why 100 samples take 3200 bytes.
            if (now == 100 && left == 0) {
                ASSERT_EQ(OSC_Record_Append_Block(path, OSC_Block{}, &error), OSC_Append_Result::Written);
            }
        } while (left > 0);
        const QByteArray bytes = Read_All(path);
        ASSERT_EQ(bytes.size(), row.bytes);
        EXPECT_EQ(OSC_Rewind_Max(*OSC_Record_Words(path)), row.rewind_max);
        // Little-endian words in order, then zeros to the end of the block.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Asking for 1001 samples is more than any row holds, so the file's length decides how
        // many come back.
        const auto samples = OSC_Samples_Read(buffer, 0, 1001);
        ASSERT_EQ(int(samples.size()), row.rewind_max);
        for (int s = 0; s < row.rewind_max; ++s)
            for (int w = 0; w < 8; ++w)
                ASSERT_EQ(samples[size_t(s)][size_t(w)], s < row.samples ? std::int16_t(1 + s * 8 + w) : 0)
                    << "sample " << s << " word " << w;
    }
    // The words are -2 and -1, FFFE and FFFF in hex, so the low byte FE must come first.
    EXPECT_EQ(OSC_Block_Bytes(Block_Of(1, -2)).left(4), QByteArray("\xFE\xFF\xFF\xFF", 4));
}

TEST(OscFiles, WriterNeverEmptiesAndStopsAtTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.osc");
    QString error;
    ASSERT_TRUE(OSC_Record_Create(path, &error));
    ASSERT_EQ(OSC_Record_Append_Block(path, Block_Of(1, 5), &error), OSC_Append_Result::Written);
    EXPECT_FALSE(OSC_Record_Create(path, &error)); // an existing recording is never emptied
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read_All(path).size(), 1600);
    // At the size limit nothing more is written.
    EXPECT_EQ(OSC_Record_Append_Block(path, Block_Of(1, 5), &error, 800), OSC_Append_Result::Full);
    EXPECT_EQ(Read_All(path).size(), 1600);
    // The limit counts words and is compared with the size before the write: 800 words present
    // reach a limit of 800 but not 801, and the whole block then goes in, past the limit.
    EXPECT_EQ(OSC_Record_Append_Block(path, Block_Of(1, 5), &error, 801), OSC_Append_Result::Written);
    EXPECT_EQ(Read_All(path).size(), 3200);
    // A recording that vanished is not made again; one in a folder that is gone cannot be created.
    QFile::remove(path);
    EXPECT_EQ(OSC_Record_Append_Block(path, Block_Of(1, 5), &error), OSC_Append_Result::Failed);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(OSC_Record_Create(dir.filePath("gone/b.osc"), &error));
}

// A recording that is a named pipe (chosen, or standing where the recording was) is neither waited
// on nor written into.
TEST(OscFiles, ANamedPipeIsNeitherReadNorWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.osc"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { EXPECT_FALSE(OSC_Record_Words(pipe)); }));
    QString error;
    // Starts as Written, so a call that never stores its result cannot pass for the expected
    // failure.
    OSC_Append_Result result = OSC_Append_Result::Written;
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { result = OSC_Record_Append_Block(pipe, Block_Of(1, 5), &error); }));
    EXPECT_EQ(result, OSC_Append_Result::Failed);
    EXPECT_TRUE(error.contains(QStringLiteral("not a regular file"))) << error.toStdString();
}

TEST(OscFiles, PartialSamplesAndPositions)
{
    // 8 n + 3 words: a rewind maximum of n, the last three words never read.
    QByteArray bytes;
    // Word i holds the value i, so sample s begins with 8 * s, which is what the rows below
    // expect.
    for (int i = 0; i < 8 * 5 + 3; ++i)
        bytes += char(i), bytes += char(0);
    EXPECT_EQ(OSC_Rewind_Max(bytes.size() / 2), 5);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Positions count samples, not bytes: position 4 leaves one sample, starting with word 32. A
    // position at or past the end, or a negative one, gives an empty list.
    struct Row { qint64 position; int count; size_t samples; std::int16_t first; } rows[] = {
        {0, 100, 5, 0}, {4, 100, 1, 32}, {5, 100, 0, 0}, {2, 2, 2, 16}, {99, 3, 0, 0}, {-1, 3, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("position " + std::to_string(row.position));
        // All rows share one buffer, so a read must not depend on where the previous one stopped.
        const auto samples = OSC_Samples_Read(buffer, row.position, row.count);
        ASSERT_EQ(samples.size(), row.samples);
        if (!samples.empty()) {
            EXPECT_EQ(samples.front()[0], row.first);
        }
    }
    EXPECT_EQ(OSC_Rewind_Max(0), 0);
    // 2^40 words would make 2^37 samples, too many for an int, so the result is held at INT_MAX.
    EXPECT_EQ(OSC_Rewind_Max(qint64(1) << 40), INT_MAX);
}

TEST(OscFiles, PlaybackFill)
{
    auto run = [](int n) {
        std::vector<OSC_Sample> list;
        for (int i = 0; i < n; ++i) {
            OSC_Sample s{};
            s[0] = std::int16_t(100 * (i + 1));
            list.push_back(s);
        }
        return list;
    };
    const auto ten = run(10), three = run(3), five_hundred = run(500);
    // Count is the index of the last point, one less than the number of points. The selected
    // screen gives its first sample to the indicators, the other screen draws from its first. So
    // the three samples of screen 2 make 3 points (Count 2) while screen 1 is selected, and 2
    // points (Count 1) once screen 2 is.
    struct Row { const char *name; const std::vector<OSC_Sample> *one, *two; int selected, count; } rows[] = {
        {"screen 1: the first sample into the indicators, 9 points", &ten, nullptr, 1, 8},
        {"capacity reached", &five_hundred, nullptr, 1, 100},
        {"two screens: the shorter ends both", &ten, &three, 1, 2},
        {"screen 2 selected", &ten, &three, 2, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        OSC_Trace_Sets sets;
        sets.Reset(OSC_Scales{}, 4);
        // The list is indexed by screen number, so entry 0 is a filler.
        const auto shown = OSC_Playback_Fill(sets, row.selected, {nullptr, row.one, row.two});
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ((*shown)[0], 100);
        EXPECT_EQ(sets.Count, row.count);
        // The selected screen's traces start with the sample after the shown one.
        const auto &rpm = sets.Set[size_t(row.selected)][1];
        EXPECT_EQ(rpm.Points[0], OSC_Y_Of(sets.Geometry, rpm.Scale, 1, 200));
    }
    // An empty recording beside another: nothing drawn; nothing open: nothing shown either.
    OSC_Trace_Sets sets;
    sets.Reset(OSC_Scales{}, 4);
    const std::vector<OSC_Sample> none;
    // The empty screen 2 ends the drawing before the first point, but screen 1 still has a sample
    // to show.
    EXPECT_TRUE(OSC_Playback_Fill(sets, 1, {nullptr, &ten, &none}).has_value());
    EXPECT_EQ(sets.Count, -1);
    sets.Reset(OSC_Scales{}, 4);
    EXPECT_FALSE(OSC_Playback_Fill(sets, 1, {nullptr, nullptr, nullptr}).has_value());
    EXPECT_EQ(sets.Count, -1);
}

TEST(OscFiles, ChannelMapRoundTripAndDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A.cp");
    OSC_Channel_Map map = OSC_Channel_Map_Defaults();
    map[4] = 9;
    map[6] = 10;
    map[7] = 11;
    QString error;
    ASSERT_TRUE(OSC_Channel_Map_Write(path, map, &error)) << error.toStdString();
    // Entry 0 of the map belongs to no slot and is not written.
    EXPECT_EQ(Read_All(path), QByteArray("[Tag]\r\n1=1\r\n2=2\r\n3=3\r\n4=9\r\n5=5\r\n6=10\r\n7=11\r\n8=8\r\n"));
    EXPECT_EQ(OSC_Channel_Map_Read(path), map);
    EXPECT_EQ(OSC_Channel_Map_Read(dir.filePath("missing.cp")), OSC_Channel_Map_Defaults());

    // A value that is refused leaves its slot at the default, the slot's own number. 300 must be
    // refused before it is narrowed to a byte, and the same code may stand in two slots, as 5 does
    // in the second row.
    struct Row { const char *name; const char *text; std::array<std::uint8_t, 9> map; } rows[] = {
        {"no section", "[Other]\n4=9\n", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"case-blind, LF only", "[tag]\n4=5\n8=6\n", {0, 1, 2, 3, 5, 5, 6, 7, 6}},
        {"kept as read outside the slot's set", "[Tag]\r\n3=9\r\n7=4\r\n", {0, 1, 2, 9, 4, 5, 6, 4, 8}},
        {"not a code", "[Tag]\n1=x\n2=0\n4=12\n5=-1\n6=300\n7=\n", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"empty", "", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OSC_Channel_Map_Parse(row.text), row.map);
    }
}
