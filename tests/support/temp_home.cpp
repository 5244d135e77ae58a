/*
 * Redirects three environment variables, HOME among them, into a temporary folder and restores
 * them on destruction. The constructor reads the old values and whether they existed before it
 * overwrites anything.
 */
#include "support/temp_home.h"

#include <QDir>
#include <QStandardPaths>

Temp_Home::Temp_Home()
    : old_home_(qgetenv("HOME")), old_xdg_config_(qgetenv("XDG_CONFIG_HOME")),
      old_xdg_data_(qgetenv("XDG_DATA_HOME")), had_home_(qEnvironmentVariableIsSet("HOME")),
      had_xdg_config_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      had_xdg_data_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("HOME", dir_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir_.path() + "/.local/share").toLocal8Bit());
    QDir().mkpath(documents());
}

Temp_Home::~Temp_Home()
{
    // An unset variable and an empty one both read as empty, so the flag decides between removing
    // and restoring.
    auto restore = [](const char *name, bool had, const QByteArray &value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    restore("HOME", had_home_, old_home_);
    restore("XDG_CONFIG_HOME", had_xdg_config_, old_xdg_config_);
    restore("XDG_DATA_HOME", had_xdg_data_, old_xdg_data_);
}

QString Temp_Home::documents() const
{
    return dir_.path() + "/Documents";
}
