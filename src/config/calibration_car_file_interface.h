#pragma once

// What the configuration editor and the car files ask of the calibration. The calibration implements
// them and src/app registers it in each slot at start-up.

#include "core/interface_slot.h"

#include <QString>

// The calibration's keys of a car file, at their points of the car-file sequence.
class Calibration_Car_File_Interface
{
public:
    virtual ~Calibration_Car_File_Interface() = default;

    // The calibration's keys of a car file, at their points of the car-file sequence, into and out
    // of the file held by the parameter-file store: the curve masses and learned-map cells
    // (CLB_GasP_Mass_n, CLB_PetP_Mass_n, MAP_Gas_n, MAP_Petrol_n), the RPM table keys, the
    // per-cylinder injection factors (ACB_Inject_Factor<n>).
    virtual void CLB_Car_File_Write() = 0;
    virtual void CLB_Car_File_Read() = 0;
    virtual void TAB_Car_File_Write() = 0;
    virtual void TAB_Car_File_Read() = 0;
    virtual void ADJ_Factors_Car_File_Write() = 0;
    virtual void ADJ_Factors_Car_File_Read() = 0;
    // The first of the calibration's keys in the held file whose number the reads above would take
    // and that would not go to the controller as it stands (empty when none), for a file of
    // `cylinders` cylinders: the per-cylinder injection factors, the RPM table's column and row
    // bounds and its cells (Wire_Value_Carried, link/wire_check.h). Nothing is changed.
    virtual QString Car_File_Key_Not_Carried(int cylinders) = 0;
};

extern Interface_Slot<Calibration_Car_File_Interface> Calibration_Car_File;

// The calibration's numeric factors that the configuration fill writes into their edits.
class Calibration_Config_Fill_Interface
{
public:
    virtual ~Calibration_Config_Fill_Interface() = default;

    // The support values and the factors of the numeric correction factors into their edits (page 9).
    virtual void FAC_Supports_To_Controls() = 0;
    virtual void FAC_Factors_To_Controls() = 0;
};

extern Interface_Slot<Calibration_Config_Fill_Interface> Calibration_Config_Fill;

// The auto-calibration's program box, which the configuration's Valvetronic switch sets.
class Calibration_Program_Choice_Interface
{
public:
    virtual ~Calibration_Program_Choice_Interface() = default;

    // The program chosen by its display name (ACB_Type_Select).
    virtual void ACB_Type_Select(const QString &name) = 0;
    // The display name of a program key.
    virtual QString ACB_Script_Name(const QString &key) = 0;
    // What the program box shows now.
    virtual QString ACB_Type_Shown() = 0;
};

extern Interface_Slot<Calibration_Program_Choice_Interface> Calibration_Program_Choice;
