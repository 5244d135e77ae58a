#pragma once
// The program's version and date: the window title, the About box, the car files and their
// register, and the password caption all show this one pair. The build writes their values from
// the CMake cache variables ORVIX_VERSION_TEXT and ORVIX_DATE_TEXT, so a build can pick another pair.

extern const char *const Program_Version_Text; // "5.20" in the stock build
extern const char *const Program_Date_Text;    // "2020.05.25" in the stock build
