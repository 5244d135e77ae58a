#pragma once
// Where the parts of the stock interactive-view designs stand on the 772 x 450 design canvas.
// The background pictures run their pipes, hoses and wires up to these places, the part pictures
// carry the matching pipe stubs on their edges, and the stock designs put the picture boxes here,
// so the three always meet.

#include <QPointF>
#include <QRect>

namespace design_art {

constexpr int Canvas_Width = 772;
constexpr int Canvas_Height = 450;

// The background of the installation. A picture box lies above every standard widget it overlaps
// (the widgets are placed before the boxes are made), so the background leaves the widgets'
// places free: the tachometer at its lower left and the row of widgets along the bottom.
constexpr QRect Background_Rect{118, 0, 654, 346};
constexpr QRect Tachometer_Rect{6, 237, 106, 106};

// Part pictures (design units).
constexpr QRect Tank_Rect{8, 346, 196, 96};          // LPG tank or CNG cylinder
constexpr int Multivalve_Port_X = 124;                // the tank's outlet on its top edge
constexpr QRect Reducer_Rect{76, 150, 96, 84};
constexpr QPointF Reducer_Gas_In{124, 234};           // bottom edge
constexpr QPointF Reducer_Gas_Out{172, 176};          // right edge
constexpr int Reducer_Coolant_Y1 = 204, Reducer_Coolant_Y2 = 220;  // right edge
constexpr QRect Filter_Rect{192, 156, 56, 40};        // ports left and right at mid height
constexpr int Gas_Riser_X = 272;                      // the pipe from the filter up to the rail
constexpr QRect Temp_Sensor_Rect{174, 146, 16, 28};   // gas temperature, on the reducer's outlet
constexpr QRect Map_Sensor_Rect{212, 84, 44, 38};     // port on its right edge
constexpr int Map_Port_Y = 94;
constexpr QRect Controller_Rect{616, 6, 146, 100};    // harness out of its left edge
constexpr int Harness_Gas_Y = 46, Harness_Engine_Y = 76;

// Engine and gas rail for a number of cylinders (4, 6 or 8).
constexpr int Engine_Center_X = 436;
constexpr int Rail_Top = 40, Rail_Height = 52;
constexpr int Rail_Inlet_Rel_Y = 28;                  // the rail's inlet on its left edge
constexpr int Rail_Harness_Rel_Y = 6;                 // the coils' harness leaves its right edge
constexpr int Nozzle_Offset = 7;                      // a gas nozzle sits this far left of its runner

constexpr int Cylinder_Step(int cylinders)
{
    return cylinders >= 8 ? 30 : cylinders >= 6 ? 36 : 44;
}
constexpr int Cylinder_Span(int cylinders) { return (cylinders - 1) * Cylinder_Step(cylinders); }
constexpr int Runner_X(int cylinders, int i)
{
    return Engine_Center_X - Cylinder_Span(cylinders) / 2 + i * Cylinder_Step(cylinders);
}
constexpr int Block_Left(int cylinders) { return Engine_Center_X - Cylinder_Span(cylinders) / 2 - 50; }
constexpr int Block_Right(int cylinders) { return Engine_Center_X + Cylinder_Span(cylinders) / 2 + 50; }
constexpr int Rail_Width(int cylinders) { return Cylinder_Span(cylinders) + 56; }
constexpr QRect Rail_Rect(int cylinders)
{
    return QRect(Engine_Center_X - Rail_Width(cylinders) / 2, Rail_Top, Rail_Width(cylinders), Rail_Height);
}
// The nozzle of injector i, relative to the rail picture's left edge.
constexpr int Nozzle_Rel_X(int cylinders, int i) { return Runner_X(cylinders, i) - Nozzle_Offset - Rail_Rect(cylinders).x(); }

} // namespace design_art
