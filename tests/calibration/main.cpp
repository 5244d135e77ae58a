#include "calibration/calibration_implementation.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The calibration answers for itself; the others are test doubles.
    return Test_Main(argc, argv, Test_Application::Widgets, [] { Calibration.Register(&Calibration_Instance()); });
}
