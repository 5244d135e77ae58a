#include "core_ui/desktop_open.h"

#include "core/child_process.h"

#include <QDesktopServices>

bool Desktop_Open_Url(const QUrl &url)
{
    bool opened = false;
    // The toolkit starts the desktop's program with the process's own environment.
    Child_Environment_Run([&] { opened = QDesktopServices::openUrl(url); });
    return opened;
}
