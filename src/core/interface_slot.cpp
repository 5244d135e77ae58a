/*
 * Prints the empty slot's name to stderr, then aborts.
 */
#include "core/interface_slot.h"

#include <cstdio>
#include <cstdlib>

void Interface_Missing(const char *interface_name)
{
    std::fprintf(stderr, "Orvix: %s was called before an implementation was registered at start-up\n",
                 interface_name);
    // Needed before abort(), which need not flush stdio buffers.
    std::fflush(stderr);
    std::abort();
}
