#pragma once

// Links and files handed to the desktop (the browser, the file manager, the mail program).

#include <QUrl>

// Opens url with the desktop's program for it, which gets the environment as it was before the
// program changed it for itself (core/child_process.h). False when nothing could open it.
bool Desktop_Open_Url(const QUrl &url);
