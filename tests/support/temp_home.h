#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for the lifetime of the object,
// so that the documents folder, settings and car files of a test never touch the real user's.
class Temp_Home
{
public:
    Temp_Home();
    ~Temp_Home();
    Temp_Home(const Temp_Home &) = delete;
    Temp_Home &operator=(const Temp_Home &) = delete;

    QString path() const { return dir_.path(); }
    QString documents() const; // the documents folder below the temporary HOME (created)

private:
    QTemporaryDir dir_;
    QByteArray old_home_, old_xdg_config_, old_xdg_data_;
    bool had_home_, had_xdg_config_, had_xdg_data_;
};
