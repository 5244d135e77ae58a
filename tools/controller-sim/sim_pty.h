#pragma once
// Opening the two ends of a pseudo-terminal for a serial line: the slave end is a device path that
// a serial port opens like any port, the master end is the far side (the simulator or a test).
// Both ends are put in raw mode, so no byte is translated or echoed, and close on exec, so a
// program started meanwhile holds neither end open.

#include <QString>

namespace sim {

// Puts a terminal descriptor in raw mode (cfmakeraw) at 9600 baud; false on failure.
bool Pty_Make_Raw(int fd);

// The master of a new pseudo-terminal, granted and unlocked; -1 with *error set on failure.
int Pty_Open_Master(QString *error);

// Makes a master and its slave ready for a line: the slave opened raw and non-blocking, the master
// raw and non-blocking. Answers the slave descriptor and sets *slave_path; -1 with *error set on
// failure (the master stays open either way: the caller owns it).
int Pty_Open_Slave(int master_fd, QString *slave_path, QString *error);

// Makes `link` a symbolic link to `device`, in place of whatever stood at that name: the link is
// made beside it and renamed over it, so that the name never stands empty in between (a port
// reopened at that moment finds the new device). False with *error set on failure.
bool Pty_Link_Make(const QString &link, const QString &device, QString *error);

// Removes `link` only while it is still the symbolic link to `device`: a simulator started later
// under the same name has put its own link there, which stays.
void Pty_Link_Remove_Own(const QString &link, const QString &device);

} // namespace sim
