#pragma once
// The engine as calibration runs see it: each cylinder needs a true amount of gas for the fuel the
// engine computer asks for on petrol, and on gas the computer's petrol time answers the gas
// delivered (closed loop: it lengthens its time while the mixture is lean, shortens it while rich),
// whether the controller delivers by its curve or by direct control (command 60). In stand mode
// (command 60 flags 0x80 or 0xC0) the controller pulses one injector and measures it; the reply
// 194 reports the measurement.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <utility>
#include <vector>

namespace sim {

class Sim_Controller;

// The true demand: the gas time a nominal injector needs for petrol time p is
// offset_us + factor x p; an injector of flow f (1 = nominal) needs that time divided by f.
struct Sim_Gas_Demand
{
    bool on = false;                      // off: the engine's fixed gas and petrol times
    double offset_us = 1200;
    double factor = 1.15;
    std::array<double, 8> flow{1, 1, 1, 1, 1, 1, 1, 1};
    double stand_s = 1.2;                 // one stand measurement
    double stand_base = 100000;           // measurement of a nominal injector (us)
};

// The controller's nine-point curve: (petrol, gas) in microseconds, petrol rising.
using Sim_Curve = std::array<std::pair<int, int>, 9>;
// Gas time of the curve at petrol time p (straight between points, the end slopes beyond them).
double Curve_Gas(const Sim_Curve &curve, double petrol);
// The petrol time at which the curve gives gas time g (the curve read backwards; its end slopes
// beyond its points); -1 when the curve does not rise.
double Curve_Petrol(const Sim_Curve &curve, double gas);

// Command 60 as the controller took it.
struct Sim_Direct_Control
{
    quint8 flags = 0;       // bit 0 percent mode, bit 1 work flag; 0x80 / 0xC0 stand mode
    int percent = 0;        // percent of the petrol time
    int gas_us = 0, petrol_us = 0, offset_us = 0;
    bool Delivers() const { return (flags & 0x03) != 0 && !(flags & 0x80); }
    bool Stand() const { return (flags & 0x80) != 0; }
};
// Data bytes: flags, percent, gas, petrol, offset (high byte first); a short frame gives none.
Sim_Direct_Control Direct_Control_From(const QByteArray &data);

// The petrol time the engine computer gives on gas for a cylinder of flow `flow` whose engine
// needs petrol time `base` on petrol: the curve's (or direct control's) delivery meets the demand
// there. Kept within a third and three times the base time. Also the gas time delivered there.
std::pair<double, double> Ecu_On_Gas(const Sim_Gas_Demand &demand, double base, double flow, const Sim_Curve &curve,
                                     const Sim_Direct_Control &control);

// The ten data bytes of reply 194: byte 0 bit 7 while the stand measures, the measurement of the
// cylinder in bytes 6..9 (most significant first; for the byte-order family in the order 7, 6, 9,
// 8), the cylinder's petrol and gas times in bytes 1..4, the cylinder in byte 5.
QByteArray Stand_Sample(bool measuring, int cylinder, quint32 value, int petrol_us, int gas_us, bool big_family);

} // namespace sim

// Command-line options of the calibration engine:
//   --rpm-divider N      the divider with which the controller reads the true speed (1..10)
//   --rpm-band LO:HI     sensitivity levels (hundredths of a volt) with a clean RPM signal
//   --gas-demand A:F     the true demand: gas time A + F x petrol time (microseconds)
//   --flows F1,F2,...    injector flows of cylinders 1.. (1 = nominal)
struct Sim_Stand_Options
{
    int rpm_divider = 0;
    int band_low = 0, band_high = 0;
    bool demand = false;
    double offset_us = 1200, factor = 1.15;
    std::vector<double> flows;
};
// Takes args[i] (and its value) when it is one of the options above: true with ok telling whether
// its value was good; false when args[i] is not one of them.
bool Sim_Stand_Option(const QStringList &args, int &i, Sim_Stand_Options &o, bool &ok);
void Sim_Stand_Apply(const Sim_Stand_Options &o, sim::Sim_Controller &c);
QString Sim_Stand_Usage();
