#pragma once

// What the link's window routines ask of the configuration pages, whose controls belong to the
// configuration editor: the enabling of the parameters' controls while a change waits to be sent,
// the firmware's feature switches on the pages, and the few page states the link reads. The
// editor implements it and src/app registers it at start-up.

#include "core/interface_slot.h"

#include <QtGlobal>

class QString;
class QWidget;

struct FW_Feature_Switches;

class CFG_Page_Link_Interface
{
public:
    virtual ~CFG_Page_Link_Interface() = default;

    // The enabling rows of the parameters (34, 65..182): one row, every row, or one row with its
    // own state and every other row with another.
    virtual void Param_Controls_Enable(int id, bool on) = 0;
    virtual void Param_Controls_Enable_All(bool on) = 0;
    virtual void Param_Controls_Enable_Only(int id, bool on_id, bool on_others) = 0;
    // The page groups that the firmware's features enable, show or hide.
    virtual void FW_Switches_Show(const FW_Feature_Switches &sw) = 0;
    // Label_CFG_OpenInjGP is enabled.
    virtual bool Open_Injector_Check() = 0;
    // The RPM source chosen on page 1 (0..2), -1 when there is none.
    virtual int RPM_Source_Kind() = 0;
    // The MAP sensor type box shows the first (stored) type.
    virtual bool MAP_Type_Is_First() = 0;
    // The cylinder count into its edit, which is enabled.
    virtual void Cylinder_Count_Show(qint32 count) = 0;
    // The link is lost: the cylinder-count edit allows its full range again up to 8 (the controller's
    // family narrowed it when it was identified).
    virtual void Cylinder_Range_Free() = 0;
    // Label_CFG_TVapGP is enabled.
    virtual bool TVapGP_Label_Enabled() = 0;
    // The idle petrol RPM's box of the switching page is enabled.
    virtual bool Idle_RPM_Box_Enabled() = 0;
    // The level-sensor group's readings: the SOFTWARE type's measured time, the sensor voltage, and
    // whether the voltage marker shows.
    virtual void GLS_Software_Show(const QString &text) = 0;
    virtual void GLS_Volt_Show(const QString &text) = 0;
    virtual void GLS_Volt_Image_Show(bool visible) = 0;
    // The group that holds those readouts (wherever it shows); nullptr while the pages wait.
    virtual QWidget *GLS_Readouts() = 0;
};

extern Interface_Slot<CFG_Page_Link_Interface> CFG_Page_Link;
