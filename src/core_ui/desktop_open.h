#pragma once

// Links and files handed to the desktop (the browser, the file manager, the mail program).

#include <QString>
#include <QStringList>
#include <QUrl>

// Opens url with the desktop's program for it (Desktop_Launcher), started by this program with the
// environment as the user had it (core/child_process.h); this process's environment is left as it
// is. Where no program is found the toolkit takes the link: its own search for one is the same and
// finds none either, so it starts no program of its own; it hands the link to its handlers
// (QDesktopServices::setUrlHandler), or in a sandbox to the desktop's portal, which starts the program
// outside this process. The handlers are asked only there (the program registers none). False when
// nothing could open it.
bool Desktop_Open_Url(const QUrl &url);

// The program, and its first arguments, that opens url for the desktop (url itself not included),
// as the toolkit would look for it on the search path: the desktop's opener (xdg-open); else, for a
// link that is neither a local file nor mail, the program DEFAULT_BROWSER or else BROWSER names;
// else on a KDE desktop kde-open5 or "kfmclient exec", on a GNOME desktop gnome-open; else a browser
// (google-chrome, firefox, mozilla, opera). Empty on a display whose toolkit starts no program
// (offscreen, minimal), or when none is installed.
QStringList Desktop_Launcher(const QUrl &url);

// Tests: a display platform and the folders searched for the programs in place of the toolkit's
// platform and the search path; empty: the real ones.
void Desktop_Search_Set(const QString &platform, const QStringList &folders);
