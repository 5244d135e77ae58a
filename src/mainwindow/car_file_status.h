#pragma once

// The car-file status that page 10 shows beside the car number (Label_Car_Data_File), for the link
// and the page alike: hidden with an empty text while the number edit (Edit_Car_Data_Number) is
// empty; "current" in green when the car number the controller holds is the edit's (letter case
// ignored); otherwise "exists" in red when the current car file exists in Car_File_Dir(), else "new" in
// blue. Answers the text and sets the label's colour and visibility; empty when the window or the
// page's controls are not there. The controls are found on Panel_CFG_Car by name.

#include <QString>

QString CFG_Car_File_Status();
