#pragma once
// The calibration a simulated controller starts from: its nine-point curve, and the correction
// factors its status block reports, so that checks and reviewers begin from known pictures.
//
//   --curve P0:G0,P1:G1,...,P8:G8   the curve, nine petrol:gas pairs in microseconds
//   --factors A,B,C,D,E             the five reported correction-factor bytes of the status block
//                                   (128 = 1.00)
//   --map P1:G1,P2:G2,...           the learned map, petrol:gas microseconds per column from 1
//                                   (0 = not learned; the columns not given are not learned)

#include <QString>
#include <QStringList>

#include <vector>

namespace sim {
class Sim_Controller;
}

struct Sim_Calibration_Options
{
    std::vector<std::pair<int, int>> curve; // nine (petrol, gas) pairs, or none
    std::vector<int> factors;               // five bytes, or none
    std::vector<std::pair<int, int>> map;   // (petrol, gas) per column from 1, or none
};

// Takes args[i] (and its value) when it is one of the options above: true with ok telling whether
// its value was good; false when args[i] is not one of them.
bool Sim_Calibration_Option(const QStringList &args, int &i, Sim_Calibration_Options &o, bool &ok);
// The curve into the controller's configuration image, the factors into its status block.
void Sim_Calibration_Apply(const Sim_Calibration_Options &o, sim::Sim_Controller &c);
// Lines of the usage text.
QString Sim_Calibration_Usage();
// The parameter IDs of point i's gas and petrol values (as the curve write carries them).
int Sim_Curve_Gas_Id(int point);
int Sim_Curve_Petrol_Id(int point);
