#include "app/startup_preload.h"

#include "core/lng.h"

#include <fontconfig/fontconfig.h>

Startup_Preload::Startup_Preload()
    : thread_([] {
          // The font configuration: its files parsed and its caches mapped once for the process;
          // the toolkit's font database finds it loaded.
          FcInit();
          LNG_English_Preload();
      })
{
}

Startup_Preload::~Startup_Preload() { thread_.join(); }
