#include "app/program_main.h"
#ifdef ORVIX_BUILT_AS
#include "core/program_version.h"
#endif

int main(int argc, char **argv)
{
#ifdef ORVIX_BUILT_AS
    // A program made as another build than the libraries' default (the 5.12 program beside the
    // stock one): its identity is in force before anything reads it.
    Program_Build_Default_Set(Program_Build::ORVIX_BUILT_AS);
#endif
    return Program_Main(argc, argv);
}
