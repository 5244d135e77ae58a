#pragma once

// Links and files handed to the desktop (the browser, the file manager, the mail program).

#include <QString>
#include <QUrl>

// Opens url with the desktop's program for it, started with the environment given to it
// (core/child_process.h: as it was before the program changed it for itself); this process's
// environment is left as it is. On a display with a desktop (X11, Wayland) that is the desktop's
// opener found on the search path; where there is none (offscreen), or no opener is installed, the
// toolkit takes the link (its handlers, QDesktopServices::setUrlHandler, and what it opens itself).
// False when nothing could open it.
bool Desktop_Open_Url(const QUrl &url);

// The program that opens links and files for the desktop (xdg-open on the search path); empty where
// the display has no desktop or none is installed.
QString Desktop_Opener();
// A program that stands in for the desktop's opener on any display (tests); empty: the desktop's.
void Desktop_Opener_Set(const QString &program);
