// The trim source's captions (see obd_trim_source.h).

#include "diagnostics/obd_trim_source.h"

#include "core/lng.h"

OBD_Trim_Captions OBD_Trim_Source_Captions(bool module, const QString &lambda_type, const QString &row_1_unit)
{
    OBD_Trim_Captions c;
    if (module) {
        c.Lambda_Label = QStringLiteral("OBD QV-R7, %");
        // With the module, row_1_unit is not used: the group caption has its own percent unit.
        c.Row_1_Group = LNG_Text(QStringLiteral("Correction")) + QStringLiteral(" : OBD QV-R7, %");
    } else {
        c.Lambda_Label = LNG_Text(QStringLiteral("Label_GEN_Liambda")) + QStringLiteral(", ")
                         + LNG_Text(QStringLiteral("Dim_Volt_Short"));
        c.Row_1_Group = LNG_Text(QStringLiteral("OBD_Command_06")) + QStringLiteral(", ") + row_1_unit;
    }
    // This test stands last because it replaces the lambda caption of either branch. The row 1
    // group keeps the caption chosen above, so the manual type changes only the indicator column.
    if (lambda_type == QLatin1String(OBD_Manual_Lambda_Type))
        c.Lambda_Label = LNG_Text(QStringLiteral("CLB_Manual_Correction")) + QStringLiteral(", %");
    return c;
}
