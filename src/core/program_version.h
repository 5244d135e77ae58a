#pragma once
// The program's version and date: the window title, the About box, the car files and their
// register, the password caption, the print page, the update folder, the usage log and the remote
// support files all show this one pair.
//
// The program can be built to behave as one of its earlier builds (CMake cache variable
// ORVIX_BUILD: 5.20 by default, 5.17, 5.14, 5.14-2019.05.29 or 5.12). The build picks the pair and
// the routines that differ; tests pick another build in-process with Program_Build_Select and
// Variants_Register (src/variants).

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

enum class Program_Build { B5_20, B5_17, B5_14, B5_14_0529, B5_12 };

struct Program_Build_Identity
{
    Program_Build Build;
    const char *Option;  // the ORVIX_BUILD value
    const char *Version; // "5.20"
    const char *Date;    // "2020.05.25"
};

extern const std::array<Program_Build_Identity, 5> Program_Builds;

extern const char *Program_Version_Text; // "5.20" in the stock build
extern const char *Program_Date_Text;    // "2020.05.25" in the stock build

// The build this program was made as (ORVIX_BUILD).
Program_Build Program_Build_Default();
// For an entry made as another build than the libraries' (before anything else runs): that build
// becomes the default and is put in force.
void Program_Build_Default_Set(Program_Build build);
// The build whose identity is in force.
Program_Build Program_Build_Current();
// Puts a build's version and date in force (start-up: the default; tests: any).
void Program_Build_Select(Program_Build build);
const Program_Build_Identity &Program_Build_Identity_Of(Program_Build build);
// The build named by an ORVIX_BUILD value, nothing for an unknown one.
std::optional<Program_Build> Program_Build_From_Option(std::string_view option);
// Whether the build in force is one of these.
bool Program_Build_Is(std::initializer_list<Program_Build> builds);
// Whether `build` was made at or after `first` (5.12, 5.14 of 2019.05.29, 5.14, 5.17, 5.20).
bool Program_Build_Since(Program_Build build, Program_Build first);
