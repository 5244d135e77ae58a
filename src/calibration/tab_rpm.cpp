/*
 * Keeps the correction table over engine speed and petrol time as texts in the shared TAB state,
 * and converts it to and from the controller's byte image and the car file's keys. TAB_Set_Size
 * comes first: it fixes the size and writes defaults, which TAB_Fill or TAB_Load_Keys then
 * overwrite. Editing goes through TAB_Edit_Range and TAB_Apply, and TAB_Pack turns the texts into
 * bytes. Numbers are parsed from the texts whenever they are needed. Column and row headers count
 * from 1, cells from 0.
 */
#include "calibration/tab_rpm.h"

#include "core/number_routines.h"
#include "core/prm_file.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/wire_check.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

TAB_State_Class TAB;
// Reads as 1.0 and packs as byte 128. Written with a comma, while cells filled from bytes carry a
// point, so comparisons have to accept both.
const QString TAB_Neutral_Text = QStringLiteral("1,00");

namespace {

// Includes `to` when the steps land on it: 500 to 3000 by 500 gives six values. The step must be
// above 0, or the loop would not end.
std::vector<std::int32_t> Run(std::int32_t from, std::int32_t to, std::int32_t step)
{
    std::vector<std::int32_t> v;
    for (std::int32_t x = from; x <= to; x += step)
        v.push_back(x);
    return v;
}

std::vector<std::int32_t> Join(std::initializer_list<std::vector<std::int32_t>> parts)
{
    std::vector<std::int32_t> v;
    for (const auto &p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}


// The range of a bound from its neighbours: a neighbour value that would fall below 1 is taken as
// its value unchanged.
std::int32_t Neighbour(std::int32_t value, std::int32_t offset)
{
    // With offset -100, a neighbour of 1500 gives 1400, but a neighbour of 100 would give 0 and so
    // stays 100.
    return value + offset < 1 ? value : value + offset;
}

// Unlike std::clamp this is defined for lo above hi, where it gives lo. Close neighbours can cause
// that: columns at 1000 and 1100 around the edited one give the range 1100 to 1000.
std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Gives a value only for a whole number from 0 to 65535. A missing key or a text such as "12.5"
// gives nullopt, so the caller keeps the count it already has.
std::optional<std::int32_t> Whole_Count(const QString &key)
{
    const auto text = PRM_Get_Text(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text->trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 65535)
        return std::nullopt;
    return std::int32_t(n);
}

} // namespace

// ---- Size and defaults -------------------------------------------------------------------------------

std::vector<std::int32_t> TAB_Default_Cols(int cols)
{
    // Each list must hold at least as many bounds as the count asks for, because
    // TAB_Default_Headers indexes it up to TAB.Cols. The default branch yields 13 values, 0 to
    // 6000.
    switch (cols) {
    case 2: return {500, 1500};
    case 3: return {0, 1500, 3000};
    case 4: return {0, 1000, 2500, 4000};
    case 5: return {0, 1000, 2000, 3000, 4000};
    case 6: return {0, 500, 1000, 1500, 3000, 4000};
    case 7: return {0, 500, 1000, 1500, 2000, 2500, 4000};
    case 8: return Join({{0}, Run(500, 3000, 500), {4000}});
    case 9: return Join({{0}, Run(500, 3500, 500), {5000}});
    case 10: return Join({{0}, Run(500, 4000, 500), {5500}});
    case 11: return Join({{0}, Run(500, 4500, 500), {5500}});
    case 12: return Join({{0}, Run(500, 5000, 500), {6000}});
    default: return Run(0, 6000, 500);
    }
}

std::vector<std::int32_t> TAB_Default_Rows(int rows)
{
    // Bounds are in tenths of a millisecond, so 30 is 3.0 ms. An odd count shares the list of the
    // next even one: with 11 rows the headers take the first 11 values, while code that asks for
    // back() gets the twelfth, 220.
    switch (rows) {
    case 1:
    case 2: return {30, 50};
    case 3:
    case 4: return {30, 50, 70, 100};
    case 5:
    case 6: return {20, 30, 50, 70, 100, 150};
    case 7:
    case 8: return {10, 20, 30, 50, 70, 90, 120, 150};
    case 9:
    case 10: return {0, 10, 20, 30, 40, 50, 70, 100, 150, 200};
    case 11:
    case 12: return {0, 10, 20, 30, 40, 50, 70, 90, 120, 150, 180, 220};
    case 13:
    case 14: return Join({Run(0, 100, 10), {140, 180, 220}});
    case 15:
    case 16: return Join({Run(0, 100, 10), Run(120, 200, 20)});
    case 17:
    case 18: return Join({Run(0, 140, 10), {160, 180, 200}});
    case 19:
    case 20: return Join({Run(0, 140, 10), Run(160, 240, 20)});
    case 21:
    case 22: return Run(0, 210, 10);
    default: return Run(0, 230, 10);
    }
}

QPoint TAB_Bound_Size(int cols, int rows, bool small_family)
{
    // The small family has one fixed size, so the counts passed in are ignored for it.
    if (small_family)
        return {TAB_Small_Cols, TAB_Small_Rows};
    return {std::clamp(cols, 2, TAB_Max_Cols), std::clamp(rows, 2, TAB_Max_Rows)};
}

QString TAB_Col_Text(std::int32_t rpm) { return QString::number(rpm); }
QString TAB_Row_Text(std::int32_t tenths) { return DATA_Fixed_Text(tenths, 1, 1); }

void TAB_Default_Headers()
{
    const auto cols = TAB_Default_Cols(TAB.Cols), rows = TAB_Default_Rows(TAB.Rows);
    for (int c = 1; c <= TAB.Cols; ++c)
        TAB.Col_Header[size_t(c)] = TAB_Col_Text(cols[size_t(c - 1)]);
    for (int r = 1; r <= TAB.Rows; ++r)
        TAB.Row_Header[size_t(r)] = TAB_Row_Text(rows[size_t(r - 1)]);
}

void TAB_Clear_Cells()
{
    // Runs over the whole storage and not just Cols x Rows, so no text of an earlier, larger table
    // stays behind outside the current size.
    for (auto &column : TAB.Cells)
        for (QString &cell : column)
            cell = TAB_Neutral_Text;
}

void TAB_Set_Size(int cols, int rows)
{
    TAB.Cols = std::clamp(cols, 2, TAB_Max_Cols);
    TAB.Rows = std::clamp(rows, 2, TAB_Max_Rows);
    // Edit mode, selection, trail and live cell all refer to positions in the old table, so they
    // are reset along with the size. A live cell of (0, 0) means none, since live positions count
    // from 1.
    TAB.Edit_Mode = TAB_Edit_Mode::None;
    TAB.Selection = QRect(0, 0, 1, 1);
    TAB.Trail.clear();
    TAB.Live_Cell = QPoint();
    // Needs the new Cols and Rows already in place, as it picks its default lists by them.
    TAB_Default_Headers();
    TAB_Clear_Cells();
}

// ---- Values of texts ------------------------------------------------------------------------------

std::optional<double> TAB_Number(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::int32_t TAB_Rpm_Of(double number)
{
    // Drops the fraction, so 1500.9 becomes 1500. The clamp comes before the cast because
    // converting a double outside the integer's range is undefined.
    return std::int32_t(std::clamp(number, 0.0, 1e6));
}

std::int32_t TAB_Tenths_Of(double number)
{
    // Rounds to the nearest tenth, halves upward: 3.25 gives 33.
    return std::int32_t(std::lround(std::clamp(number, 0.0, 1e5) * 10));
}

std::int32_t TAB_Col_Rpm(int col)
{
    const auto v = TAB_Number(TAB.Col_Header[size_t(col)]);
    // A header that is no number counts as 0 rpm, which TAB_Col_Bytes packs as "none".
    return v ? TAB_Rpm_Of(*v) : 0;
}

std::int32_t TAB_Row_Tenths(int row)
{
    const auto v = TAB_Number(TAB.Row_Header[size_t(row)]);
    return v ? TAB_Tenths_Of(*v) : 0;
}

bool TAB_Cell_Neutral(int col, int row)
{
    const QString t = TAB.Cells[size_t(col)][size_t(row)].trimmed();
    // Compares the text and not the value, so "1" or "1,0" counts as not neutral.
    return t == QLatin1String("1,00") || t == QLatin1String("1.00");
}

bool TAB_Any_Not_Neutral()
{
    for (int c = 0; c < TAB.Cols; ++c)
        for (int r = 0; r < TAB.Rows; ++r)
            if (!TAB_Cell_Neutral(c, r))
                return true;
    return false;
}

// ---- Packing ------------------------------------------------------------------------------------------

int TAB_Image_Length(int cols, int rows) { return cols * rows + 2 * cols + rows; }

std::uint8_t TAB_Cell_Byte(const QString &text)
{
    // A text that is no number packs as the neutral factor, byte 128.
    return TAB_Cell_Byte_Of(TAB_Number(text).value_or(1.0));
}

// Factor 1.00 gives 128, and 1.99 gives 254.72, rounded to 255. Larger factors also end at 255.
std::uint8_t TAB_Cell_Byte_Of(double factor)
{
    // The nearest byte: it lies within half a byte (0.39 hundredths) of a factor of two decimals, so
    // it reads back as that factor, and a table that went through a car file goes out as the same
    // bytes however often it goes through again. A byte cut down would read one hundredth lower,
    // and lower again at each pass.
    return std::uint8_t(std::lround(std::clamp(factor * 128, 0.0, 255.0)));
}

void TAB_Col_Bytes(std::int32_t rpm, quint8 &hi, quint8 &lo)
{
    hi = lo = 255; // none
    if (rpm > 0)
        DATA_RPM_To_Period(rpm, hi, lo); // below 458 rpm the longest period, which is not "none"
}

std::uint8_t TAB_Row_Byte(std::int32_t tenths)
{
    // One byte holds at most 255 tenths, so any bound above 25.5 ms is sent as 25.5.
    return std::uint8_t(std::clamp(tenths, 0, 255));
}

QString TAB_Cell_From_Byte(std::uint8_t byte)
{
    // Rounds to whole hundredths: byte 128 gives 100 and "1.00", byte 127 gives 99.2 and "0.99",
    // byte 255 gives 199.2 and "1.99". The text has a decimal point whatever the locale.
    return QString::number(std::nearbyint(byte / 1.28) / 100.0, 'f', 2);
}

// Builds the size bytes, the column periods, the row bounds and then the cells column by column.
// `read` may be null; otherwise its bytes are offered to CFG_Wire_Out next to the newly computed
// ones. The image is replaced in any case, and the result tells whether it differs from the one
// passed in.
bool TAB_Pack(QByteArray &image, bool big_family, const CFG_Wire_Bytes *read)
{
    // The image as read, where it still holds the byte of a column, row or cell.
    const int read_cols = read ? read->RPM_Table_Cols : 0, read_rows = read ? read->RPM_Table_Rows : 0;
    // The bytes as read have their own size, which can differ from TAB's. If they are shorter than
    // that size needs, none of them is used, which keeps read_byte inside the array.
    const bool read_whole = read && read->RPM_Table.size() >= TAB_Image_Length(read_cols, read_rows);
    auto read_byte = [&](int i) { return qint32(quint8(read->RPM_Table[i])); };
    QByteArray packed;
    packed.reserve(TAB_Image_Length(TAB.Cols, TAB.Rows) + 2);
    packed.append(char(TAB.Cols));
    packed.append(char(TAB.Rows));
    for (int c = 1; c <= TAB.Cols; ++c) {
        quint8 hi = 255, lo = 255;
        const std::int32_t rpm = TAB_Col_Rpm(c);
        TAB_Col_Bytes(rpm, hi, lo);
        qint32 read_period = CFG_Wire_Bytes::None;
        if (read_whole && c <= read_cols) {
            const int at = 2 * (c - 1);
            // The big family stores the low byte of a period first, the small family the high
            // byte. Here both become one number with the high byte on top.
            read_period = big_family ? (read_byte(at + 1) << 8 | read_byte(at)) : (read_byte(at) << 8 | read_byte(at + 1));
        }
        // The test compares speeds and not bytes: a period as read fits if it reads back as
        // exactly the rpm in the header.
        const qint32 period = CFG_Wire_Out(read_period, (hi << 8) | lo, [rpm](qint32 p) {
            return DATA_RPM_From_Period(quint8(p >> 8), quint8(p & 0xFF)) == rpm;
        });
        hi = quint8(period >> 8);
        lo = quint8(period & 0xFF);
        packed.append(char(big_family ? lo : hi));
        packed.append(char(big_family ? hi : lo));
    }
    // The rows' tenths read back exactly as their byte.
    for (int r = 1; r <= TAB.Rows; ++r)
        packed.append(char(TAB_Row_Byte(TAB_Row_Tenths(r))));
    for (int c = 0; c < TAB.Cols; ++c)
        for (int r = 0; r < TAB.Rows; ++r) {
            const QString &text = TAB.Cells[size_t(c)][size_t(r)];
            qint32 read_cell = CFG_Wire_Bytes::None;
            if (read_whole && c < read_cols && r < read_rows)
                read_cell = read_byte(2 * read_cols + read_rows + c * read_rows + r);
            packed.append(char(CFG_Wire_Out(read_cell, TAB_Cell_Byte(text), [&text](qint32 b) {
                // A text that is no number equals no byte's value, so such a cell does not match
                // the byte as read.
                return TAB_Number(TAB_Cell_From_Byte(quint8(b))) == TAB_Number(text);
            })));
        }
    // The size bytes take part in the comparison, so a changed size alone counts as a change.
    const bool changed = packed != image;
    image = packed;
    return changed;
}

// Reads the same order that TAB_Pack writes, but without the two size bytes in front, so
// TAB_Set_Size must have set the matching size beforehand. An image that is too short returns
// false and leaves the table untouched; surplus bytes at the end are ignored.
bool TAB_Fill(const QByteArray &image, bool big_family)
{
    if (image.size() < TAB_Image_Length(TAB.Cols, TAB.Rows))
        return false;
    auto byte = [&image](int i) { return quint8(image[i]); };
    int pos = 0;
    for (int c = 1; c <= TAB.Cols; ++c, pos += 2) {
        const quint8 hi = big_family ? byte(pos + 1) : byte(pos), lo = big_family ? byte(pos) : byte(pos + 1);
        TAB.Col_Header[size_t(c)] = TAB_Col_Text(DATA_RPM_From_Period(hi, lo));
    }
    for (int r = 1; r <= TAB.Rows; ++r)
        TAB.Row_Header[size_t(r)] = TAB_Row_Text(byte(pos++));
    for (int c = 0; c < TAB.Cols; ++c)
        for (int r = 0; r < TAB.Rows; ++r)
            TAB.Cells[size_t(c)][size_t(r)] = TAB_Cell_From_Byte(byte(pos++));
    return true;
}

// ---- Live cell and trail -----------------------------------------------------------------------

QPoint TAB_Cell_Of(std::int32_t rpm, std::int32_t petrol_us)
{
    // An empty header stands for the last default bound of this table size, so it does not count
    // as 0 and catch every speed.
    const std::int32_t last_col = TAB_Default_Cols(TAB.Cols).back();
    const std::int32_t last_row = TAB_Default_Rows(TAB.Rows).back();
    auto col_bound = [&](int c) { return TAB.Col_Header[size_t(c)].trimmed().isEmpty() ? last_col : TAB_Col_Rpm(c); };
    auto row_bound = [&](int r) {
        // Tenths of a millisecond times 100 are microseconds, the unit of petrol_us: 30 becomes
        // 3000.
        return (TAB.Row_Header[size_t(r)].trimmed().isEmpty() ? last_row : TAB_Row_Tenths(r)) * 100;
    };
    int col = 0, row = 0;
    if (col_bound(1) <= rpm) {
        // Covers a speed exactly on the first bound, which the strict comparison below never
        // matches. Column 0 remains for speeds under the first bound.
        col = 1;
        // Searches downward for the highest bound strictly below the speed, so a speed on a bound
        // belongs to the column before it. With bounds 0, 1000, 2500 and 4000, 2500 rpm gives
        // column 2 and 2501 gives column 3.
        for (int c = TAB.Cols; c >= 1; --c)
            if (col_bound(c) < rpm) {
                col = c;
                break;
            }
    }
    if (row_bound(1) <= petrol_us) {
        row = 1;
        for (int r = TAB.Rows; r >= 1; --r)
            if (row_bound(r) < petrol_us) {
                row = r;
                break;
            }
    }
    return {col, row};
}

void TAB_Live_Take(QPoint cell)
{
    // Outside the table on either axis there is no live cell, but the trail stays for
    // TAB_Trail_Fade to empty.
    if (cell.x() < 1 || cell.y() < 1) {
        TAB.Live_Cell = QPoint();
        return;
    }
    TAB.Live_Cell = cell;
    // Staying in one cell adds a single entry; coming back after a visit elsewhere adds a new one.
    if (TAB.Trail.empty() || TAB.Trail.back() != cell)
        TAB.Trail.push_back(cell);
    while (int(TAB.Trail.size()) > TAB_Trail_Max)
        TAB.Trail.pop_front();
}

QPoint TAB_Trail_Fade()
{
    // The null point cannot be mistaken for a trail entry, since TAB_Live_Take stores positions
    // from 1 up.
    if (TAB.Trail.empty())
        return {};
    const QPoint oldest = TAB.Trail.front();
    TAB.Trail.pop_front();
    return oldest;
}

// ---- Edit modes -------------------------------------------------------------------------------------

TAB_Range TAB_Edit_Range()
{
    // Limits are whole units and Scale is the number of units in 1.0, so cells run from 1 to 199
    // hundredths. A bound has to stay between its neighbours: a column between 1000 and 3000 may
    // go from 1100 to 2900. The first and last bounds take their outer limit from the default
    // list.
    TAB_Range range;
    const int n = TAB.Edit_Index;
    switch (TAB.Edit_Mode) {
    case TAB_Edit_Mode::Column: {
        const auto defaults = TAB_Default_Cols(TAB.Cols);
        range.Lo = n <= 1 ? defaults.front() : Neighbour(TAB_Col_Rpm(n - 1), 100);
        range.Hi = n >= TAB.Cols ? defaults.back() : Neighbour(TAB_Col_Rpm(n + 1), -100);
        range.Step = 100;
        break;
    }
    case TAB_Edit_Mode::Row: {
        const auto defaults = TAB_Default_Rows(TAB.Rows);
        range.Lo = n <= 1 ? defaults.front() : Neighbour(TAB_Row_Tenths(n - 1), 1);
        range.Hi = n >= TAB.Rows ? defaults.back() : Neighbour(TAB_Row_Tenths(n + 1), -1);
        range.Decimals = 1;
        range.Scale = 10;
        break;
    }
    case TAB_Edit_Mode::Cells:
        range.Lo = 1;
        range.Hi = 199;
        range.Decimals = 2;
        range.Scale = 100;
        break;
    case TAB_Edit_Mode::None: break;
    }
    return range;
}

namespace {

QString Format(std::int32_t units, const TAB_Range &range)
{
    return range.Decimals == 0 ? QString::number(units) : DATA_Fixed_Text(units, 1, range.Decimals);
}

std::optional<std::int32_t> Units(const QString &text, const TAB_Range &range)
{
    const auto v = TAB_Number(text);
    if (!v)
        return std::nullopt;
    // With scale 100, "1,25" gives 125. The clamp to a million keeps the product within 32 bits,
    // even at that scale.
    return std::int32_t(std::lround(std::clamp(*v, -1e6, 1e6) * range.Scale));
}

} // namespace

QString TAB_Range_Label_Text()
{
    if (TAB.Edit_Mode == TAB_Edit_Mode::None)
        return {};
    // Must agree with the limits 1 and 199 that TAB_Edit_Range sets for cells.
    if (TAB.Edit_Mode == TAB_Edit_Mode::Cells)
        return QStringLiteral("0.01 .. 1.99");
    const TAB_Range range = TAB_Edit_Range();
    return Format(range.Lo, range) + QStringLiteral(" .. ") + Format(range.Hi, range);
}

bool TAB_Range_Text_Valid(const QString &text)
{
    // Checks only the form: an empty text and an unfinished "1," pass, a sign does not. The limits
    // are left to TAB_Apply, which clamps the value.
    if (text.size() > 6)
        return false;
    const int decimals = TAB.Edit_Mode == TAB_Edit_Mode::Cells ? 2 : TAB.Edit_Mode == TAB_Edit_Mode::Row ? 1 : 0;
    const QString pattern = decimals == 0 ? QStringLiteral("^\\d*$")
                                          : QStringLiteral("^\\d*([.,]\\d{0,%1})?$").arg(decimals);
    return QRegularExpression(pattern).match(text).hasMatch();
}

bool TAB_Apply(const QString &text)
{
    const TAB_Range range = TAB_Edit_Range();
    const auto units = Units(text, range);
    if (!units || TAB.Edit_Mode == TAB_Edit_Mode::None)
        return false;
    std::int32_t v = Clamp(*units, range.Lo, range.Hi);
    switch (TAB.Edit_Mode) {
    case TAB_Edit_Mode::Column:
        // Column bounds are kept in whole hundreds, cut down: 1570 becomes 1500.
        v -= v % 100;
        TAB.Col_Header[size_t(TAB.Edit_Index)] = TAB_Col_Text(v);
        break;
    case TAB_Edit_Mode::Row: TAB.Row_Header[size_t(TAB.Edit_Index)] = TAB_Row_Text(v); break;
    case TAB_Edit_Mode::Cells: {
        // Writes the one value to every selected cell inside the table. If the selection lies
        // wholly outside, the intersection is empty, its right edge is left of its left edge, and
        // the loops write nothing; the function still returns true.
        const QRect s = TAB.Selection.intersected(QRect(0, 0, TAB.Cols, TAB.Rows));
        for (int c = s.left(); c <= s.right(); ++c)
            for (int r = s.top(); r <= s.bottom(); ++r)
                TAB.Cells[size_t(c)][size_t(r)] = Format(v, range);
        break;
    }
    case TAB_Edit_Mode::None: break;
    }
    return true;
}

QString TAB_Step_Text(const QString &text, int direction)
{
    const TAB_Range range = TAB_Edit_Range();
    // Works on the text given and leaves TAB as it is. A text that is no number counts as the
    // lower limit, so one step up with a column limit of 1100 gives 1200.
    const std::int32_t v = Units(text, range).value_or(range.Lo);
    return Format(Clamp(v + direction * range.Step, range.Lo, range.Hi), range);
}

QString TAB_Mode_Text()
{
    switch (TAB.Edit_Mode) {
    case TAB_Edit_Mode::Column: return TAB.Col_Header[size_t(TAB.Edit_Index)];
    case TAB_Edit_Mode::Row: return TAB.Row_Header[size_t(TAB.Edit_Index)];
    case TAB_Edit_Mode::Cells:
        // Several selected cells are represented by the top left one. The clamps keep the index
        // inside the storage even if the selection reaches beyond it.
        return TAB.Cells[size_t(std::clamp(TAB.Selection.left(), 0, TAB_Max_Cols - 1))]
                        [size_t(std::clamp(TAB.Selection.top(), 0, TAB_Max_Rows - 1))].trimmed();
    case TAB_Edit_Mode::None: break;
    }
    return {};
}

// ---- Car file --------------------------------------------------------------------------------------

void TAB_Save_Keys()
{
    // A size of 0 means there is no table to write, so the car file's keys are left alone.
    if (TAB.Cols == 0 || TAB.Rows == 0)
        return;
    PRM_Set_Text(QStringLiteral("Cols_Number"), QString::number(TAB.Cols));
    PRM_Set_Text(QStringLiteral("Rows_Number"), QString::number(TAB.Rows));
    for (int c = 1; c <= TAB.Cols; ++c)
        PRM_Set_Text(QStringLiteral("Cols_%1").arg(c), TAB.Col_Header[size_t(c)]);
    for (int r = 1; r <= TAB.Rows; ++r)
        PRM_Set_Text(QStringLiteral("Rows_%1").arg(r), TAB.Row_Header[size_t(r)]);
    // Cell keys count from 0 while the header keys count from 1; TAB_Load_Keys relies on the same
    // numbering.
    for (int c = 0; c < TAB.Cols; ++c)
        for (int r = 0; r < TAB.Rows; ++r)
            PRM_Set_Text(QStringLiteral("Cell_%1_%2").arg(c).arg(r), TAB.Cells[size_t(c)][size_t(r)]);
}

QPoint TAB_File_Size(bool small_family)
{
    int cols = small_family ? TAB_Small_Cols : TAB_Max_Cols, rows = small_family ? TAB_Small_Rows : TAB_Max_Rows;
    if (!small_family) {
        if (const auto n = Whole_Count(QStringLiteral("Cols_Number")))
            cols = *n;
        if (const auto n = Whole_Count(QStringLiteral("Rows_Number")))
            rows = *n;
        // A count of 0 on either axis makes both be counted anew from the header keys present:
        // with Cols_1 to Cols_5 there are 5 columns. A missing count does not lead here, as it
        // leaves the maximum in place.
        if (cols == 0 || rows == 0) {
            cols = rows = 0;
            for (int c = 1; c <= TAB_Max_Cols; ++c)
                cols += PRM_Get_Text(QStringLiteral("Cols_%1").arg(c)) ? 1 : 0;
            for (int r = 1; r <= TAB_Max_Rows; ++r)
                rows += PRM_Get_Text(QStringLiteral("Rows_%1").arg(r)) ? 1 : 0;
        }
        if (cols == 0 || rows == 0) {
            cols = TAB_Max_Cols;
            rows = TAB_Max_Rows;
        }
    }
    return TAB_Bound_Size(cols, rows, small_family);
}

void TAB_Load_Keys(bool small_family)
{
    const QPoint size = TAB_File_Size(small_family);
    // Must come before the keys are read, since it overwrites all headers and cells with the
    // defaults that remain where a key is missing or unreadable.
    TAB_Set_Size(size.x(), size.y());
    // Texts that are no numbers keep the default.
    for (int c = 1; c <= TAB.Cols; ++c)
        if (const auto t = PRM_Get_Text(QStringLiteral("Cols_%1").arg(c)); t && TAB_Number(*t))
            TAB.Col_Header[size_t(c)] = t->trimmed();
    for (int r = 1; r <= TAB.Rows; ++r)
        if (const auto t = PRM_Get_Text(QStringLiteral("Rows_%1").arg(r)); t && TAB_Number(*t))
            TAB.Row_Header[size_t(r)] = t->trimmed();
    for (int c = 0; c < TAB.Cols; ++c)
        for (int r = 0; r < TAB.Rows; ++r)
            if (const auto t = PRM_Get_Text(QStringLiteral("Cell_%1_%2").arg(c).arg(r)); t && TAB_Number(*t))
                TAB.Cells[size_t(c)][size_t(r)] = t->trimmed();
}

QString TAB_Key_Not_Carried(bool small_family)
{
    // Each bound and cell as the load keeps its text, in the bytes TAB_Pack gives it, taken back as
    // TAB_Fill reads them.
    const Wire_Codec col{[](double v) {
                             quint8 hi = 255, lo = 255;
                             TAB_Col_Bytes(TAB_Rpm_Of(v), hi, lo);
                             // High byte first for either family: the bytes are only taken back by
                             // the decoder below, which uses the same order.
                             return QByteArray{} + char(hi) + char(lo);
                         },
                         [](const QByteArray &b) {
                             return TAB_Number(TAB_Col_Text(DATA_RPM_From_Period(quint8(b[0]), quint8(b[1])))).value_or(0);
                         }};
    // Shows up bounds beyond a byte: 30 ms is 300 tenths, is sent as 255 and comes back as 25.5.
    const Wire_Codec row{[](double v) { return QByteArray(1, char(TAB_Row_Byte(TAB_Tenths_Of(v)))); },
                         [](const QByteArray &b) { return TAB_Number(TAB_Row_Text(quint8(b[0]))).value_or(0); }};
    // A factor of 2.5 would need 320, is cut to 255 and comes back as 1.99.
    const Wire_Codec cell{[](double v) { return QByteArray(1, char(TAB_Cell_Byte_Of(v))); },
                          [](const QByteArray &b) { return TAB_Number(TAB_Cell_From_Byte(quint8(b[0]))).value_or(0); }};
    // Texts that are no numbers are not taken.
    auto faulty = [](const QString &key, const Wire_Codec &codec) {
        const auto t = PRM_Get_Text(key);
        const auto v = t ? TAB_Number(*t) : std::nullopt;
        return v && !Wire_Value_Carried(*v, codec);
    };
    // The same size rule as in TAB_Load_Keys, so exactly the keys a load would take are checked.
    // The name of the first failing one is returned, columns before rows before cells, or an empty
    // text if all pass.
    const QPoint size = TAB_File_Size(small_family);
    for (int c = 1; c <= size.x(); ++c)
        if (const QString key = QStringLiteral("Cols_%1").arg(c); faulty(key, col))
            return key;
    for (int r = 1; r <= size.y(); ++r)
        if (const QString key = QStringLiteral("Rows_%1").arg(r); faulty(key, row))
            return key;
    for (int c = 0; c < size.x(); ++c)
        for (int r = 0; r < size.y(); ++r)
            if (const QString key = QStringLiteral("Cell_%1_%2").arg(c).arg(r); faulty(key, cell))
                return key;
    return {};
}
