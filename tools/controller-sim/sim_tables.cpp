/*
 * Reads a plain text description of correction tables, checks it line by line and pushes the
 * result into a simulated controller. The read step fills a Sim_Tables; the apply step starts from
 * the controller's current table and curve images, overlays the given values and sends the images
 * back as protocol frames. Those go through the controller's own handle(), each block after an
 * announcement of its length. The current factors take another way and are patched straight into
 * the status block.
 */
#include "controller-sim/sim_tables.h"

#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_protocol.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// A factor as its raw byte: 1.00 = 128, at most 255.
std::optional<quint8> Factor_Byte(const QString &text)
{
    bool ok = false;
    const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || v < 0 || !std::isfinite(v))
        return std::nullopt;
    return quint8(std::min(255.0, std::floor(v * 128 + 1e-9)));
}

QByteArray Frame(quint8 command, const QByteArray &data)
{
    QByteArray body;
    body.append(char(Address_App)).append(char(command)).append(data);
    return Frame_Finish(body);
}

// Sends one block write as the program does: the length announcement, then the block.
void Block_Write(Sim_Controller &c, quint8 command, const QByteArray &data)
{
    // Announces the data size plus 3, high byte first: a 64-byte block is announced as 67, bytes 0
    // and 67.
    const int length = int(data.size()) + 3;
    c.handle(Frame(49, QByteArray(1, char(length >> 8)) + QByteArray(1, char(length & 0xFF))), 0);
    c.handle(Frame(command, data), 0);
}

} // namespace

bool Sim_Tables_Read(const QString &path, Sim_Tables &out, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // Filled locally and copied to out at the very end, so a bad line leaves the caller's tables
    // as they were.
    Sim_Tables t;
    int line_number = 0;
    while (!file.atEnd()) {
        ++line_number;
        QString line = QString::fromUtf8(file.readLine());
        line = line.left(line.indexOf(QLatin1Char('#')) < 0 ? line.size() : line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList w = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString key = w[0];
        bool ok = true;
        // Reads word i as an integer. A missing or malformed word turns ok false for the rest of
        // this line, so callers may read several numbers and test ok once.
        auto number = [&](int i) {
            bool good = false;
            const int v = i < w.size() ? w[i].toInt(&good) : 0;
            ok = ok && good;
            return v;
        };
        if (key == QLatin1String("rpm-size") && w.size() == 3) {
            t.cols = number(1);
            t.rows = number(2);
            ok = ok && t.cols >= 2 && t.cols <= 13 && t.rows >= 2 && t.rows <= 24;
        } else if (key == QLatin1String("rpm-cols")) {
            for (int i = 1; i < w.size(); ++i)
                t.col_rpm << number(i);
            ok = ok && t.col_rpm.size() <= 13;
        } else if (key == QLatin1String("rpm-rows")) {
            for (int i = 1; i < w.size() && ok; ++i) {
                bool good = false;
                const double ms = QString(w[i]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&good);
                // Stored in tenths, 2.5 ms as 25; the limit of 25.5 ms keeps the value within one
                // byte.
                ok = good && ms >= 0 && ms <= 25.5;
                t.row_tenths << int(std::lround(ms * 10));
            }
            ok = ok && t.row_tenths.size() <= 24;
        } else if (key == QLatin1String("rpm-cells")) {
            // The count is not checked against the table size, as rpm-size may stand on a later
            // line; Sim_Tables_Apply reads no more than cols * rows cells.
            for (int i = 1; i < w.size() && ok; ++i) {
                const auto b = Factor_Byte(w[i]);
                ok = b.has_value();
                t.cells << b.value_or(128);
            }
        } else if ((key == QLatin1String("curve") || key == QLatin1String("curve-axis")) && w.size() == 10) {
            const int n = number(1);
            ok = ok && n >= 1 && n <= 5;
            QByteArray bytes;
            for (int i = 2; i < 10 && ok; ++i) {
                if (key == QLatin1String("curve")) {
                    const auto b = Factor_Byte(w[i]);
                    ok = b.has_value();
                    bytes.append(char(b.value_or(128)));
                } else {
                    const int b = number(i);
                    ok = ok && b >= 0 && b <= 255;
                    bytes.append(char(b));
                }
            }
            // The ok test also guards the index: an n outside 1 .. 5 must not reach the
            // six-element arrays.
            if (ok)
                (key == QLatin1String("curve") ? t.curve : t.curve_axis)[size_t(n)] = bytes;
        } else if (key == QLatin1String("factors") && w.size() == 6) {
            std::array<quint8, 5> f{};
            for (int i = 0; i < 5 && ok; ++i) {
                const auto b = Factor_Byte(w[i + 1]);
                ok = b.has_value();
                f[size_t(i)] = b.value_or(128);
            }
            t.factors = f;
        } else {
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("%1, line %2: \"%3\"").arg(path).arg(line_number).arg(line);
            return false;
        }
    }
    out = t;
    return true;
}

void Sim_Tables_Apply(const Sim_Tables &t, Sim_Controller &c)
{
    const bool big = c.big_family();
    // The RPM table: the controller's own image at the chosen size, overwritten by what is given.
    const int cols = t.cols ? t.cols : c.table_columns(), rows = t.rows ? t.rows : c.table_rows();
    if (t.cols)
        c.handle(Frame(46, QByteArray(1, char(cols)) + QByteArray(1, char(rows))), 0);
    // Layout: two bytes per column bound, one per row bound, one per cell. At 8 x 12 that is
    // columns 0 .. 15, rows 16 .. 27 and cells 28 .. 123, 124 bytes in all.
    QByteArray image = c.rpm_table();
    image.resize(cols * rows + 2 * cols + rows);
    for (int i = 0; i < t.col_rpm.size() && i < cols; ++i) {
        // 0 rpm means no bound and becomes 0xFFFF. The big family takes the low byte first,
        // otherwise the high byte leads.
        const quint16 period = t.col_rpm[i] > 0 ? Rpm_To_Period(t.col_rpm[i]) : 0xFFFF;
        image[2 * i] = char(big ? period & 0xFF : period >> 8);
        image[2 * i + 1] = char(big ? period >> 8 : period & 0xFF);
    }
    // Runs after the rpm loop so that a period word wins for the same column; Sim_Tables_Read
    // never fills this list.
    for (int i = 0; i < t.col_period.size() && i < cols; ++i) {
        const quint16 period = quint16(t.col_period[i]);
        image[2 * i] = char(big ? period & 0xFF : period >> 8);
        image[2 * i + 1] = char(big ? period >> 8 : period & 0xFF);
    }
    for (int i = 0; i < t.row_tenths.size() && i < rows; ++i)
        image[2 * cols + i] = char(t.row_tenths[i]);
    // With no cells given the controller's own stay; once a single cell is given, the rest of the
    // table is set to 128.
    for (int i = 0; i < cols * rows; ++i)
        image[2 * cols + rows + i] = char(i < t.cells.size() ? t.cells[i] : (t.cells.isEmpty() ? quint8(image[2 * cols + rows + i]) : 128));
    const QByteArray sent = QByteArray(1, char(cols)) + QByteArray(1, char(rows)) + image;
    c.handle(Frame(46, QByteArray(1, char(cols)) + QByteArray(1, char(rows))), 0);
    // Two size bytes lead the image, so 8 x 12 sends 126 bytes as blocks of 64 and 62.
    for (int at = 0; at < sent.size(); at += 64)
        Block_Write(c, 54, sent.mid(at, 64));

    // Curves 1 .. 4 (command 200) and the fifth (command 192): [slope word][factor][axis] per point.
    auto put = [&t](QByteArray &block, int curve, int offset) {
        // Curve 3, point 2 starts at 64 + 8 = 72: factor at 74, axis at 75, and the slope word at
        // 72 stays as read. A short block ends the loop before a write past its end.
        for (int p = 0; p < 8; ++p) {
            const int at = offset + 4 * p;
            if (at + 3 >= block.size())
                return;
            if (!t.curve[size_t(curve)].isEmpty())
                block[at + 2] = t.curve[size_t(curve)][p];
            if (!t.curve_axis[size_t(curve)].isEmpty())
                block[at + 3] = t.curve_axis[size_t(curve)][p];
        }
    };
    QByteArray curves = c.curves();
    for (int n = 1; n <= 4; ++n)
        put(curves, n, 32 * (n - 1));
    Block_Write(c, 200, curves);
    QByteArray fifth = c.curve5();
    if (!fifth.isEmpty() && Level(c.firmware().version, 86)) {
        put(fifth, 5, 0);
        Block_Write(c, 192, fifth);
    }

    // The current factors: status bytes 56 .. 60, or 94 .. 98 (99 below level 87) in the big family.
    if (t.factors) {
        for (int n = 1; n <= 5; ++n) {
            int index = big ? 93 + n : 55 + n;
            if (big && n == 5 && !Level(c.firmware().version, 87))
                index = 99;
            c.patch_status(index, (*t.factors)[size_t(n - 1)]);
        }
    }
}

bool Sim_Tables_Load(const QString &path, Sim_Controller &controller, QString &error)
{
    Sim_Tables tables;
    if (!Sim_Tables_Read(path, tables, error))
        return false;
    Sim_Tables_Apply(tables, controller);
    return true;
}

} // namespace sim
