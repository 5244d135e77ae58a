#pragma once
// A small text file of tables the simulated controller starts from, so that tests and reviewers
// begin from known pictures: the RPM correction table, the correction curves and the controller's
// current correction factors in the status block. One setting per line, "#" starts a comment:
//
//   rpm-size 8 12                  columns and rows (default: the family's table)
//   rpm-cols 0 500 1000 ...        column bounds in rpm (0: none)
//   rpm-rows 0.0 1.0 2.0 ...       row bounds in ms
//   rpm-cells 1.00 1.05 ...        cell factors, column by column (missing cells: 1.00)
//   curve N F0 .. F7               correction curve N (1 .. 5): factors of its eight points
//   curve-axis N B0 .. B7          its axis bytes
//   factors F1 F2 F3 F4 F5         current factors of the five curves in the status block
//
// Factors are decimals (1.00 = 128 raw). The tables go into the controller as the program writes
// them (commands 46 / 54, 200, 192), so the controller answers them on the next read.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace sim {

class Sim_Controller;

struct Sim_Tables
{
    int cols = 0, rows = 0;                  // 0: the family's size
    QVector<int> col_rpm, row_tenths;        // given bounds (the rest keep the controller's)
    QVector<int> col_period;                 // given column bounds as period words (over col_rpm)
    QVector<quint8> cells;                   // given cells, column by column
    std::array<QByteArray, 6> curve{};       // [1..5]: 8 factor bytes, empty: unchanged
    std::array<QByteArray, 6> curve_axis{};  // [1..5]: 8 axis bytes, empty: unchanged
    std::optional<std::array<quint8, 5>> factors;
};

// Reads the file; false with error naming the line at fault.
bool Sim_Tables_Read(const QString &path, Sim_Tables &out, QString &error);
// Puts the tables into the controller.
void Sim_Tables_Apply(const Sim_Tables &tables, Sim_Controller &controller);
// Reads and applies path; false (controller unchanged) when it cannot be read.
bool Sim_Tables_Load(const QString &path, Sim_Controller &controller, QString &error);

} // namespace sim
