#pragma once
// Where the trim row 1 of the OBD page and the indicator column's lambda caption come from: the
// lambda module (type "QV-R7") or the car's own short-term trim, and the captions naming it.

#include <QString>

constexpr const char *OBD_Module_Lambda_Type = "QV-R7";
constexpr const char *OBD_Manual_Lambda_Type = "QV-N5";
struct OBD_Trim_Captions
{
    QString Lambda_Label; // the indicator column's lambda caption
    QString Row_1_Group;  // row 1's group box
};
OBD_Trim_Captions OBD_Trim_Source_Captions(bool module, const QString &lambda_type, const QString &row_1_unit);

