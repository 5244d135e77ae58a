#pragma once

// What the system's network manager reports of the connection, asked over the system bus when first
// needed and followed as it changes. The question is asked without waiting for the answer: until the
// manager answers, and without a network manager on the bus, the state is unknown.

#include <QDBusConnection>
#include <QObject>

#include <functional>

// The manager's connection states (its numbers on the bus).
enum class Network_Manager_State : unsigned {
    Unknown = 0,
    Asleep = 10,
    Disconnected = 20,
    Disconnecting = 30,
    Connecting = 40,
    Connected_Local = 50,
    Connected_Site = 60,
    Connected_Global = 70,
};

// Only a state that says the computer is off the network (asleep, disconnected, disconnecting)
// counts as offline; any other, and none, counts as online (a check the system cannot answer
// never keeps the services off).
bool Network_State_Offline(unsigned state);

// Where no session bus runs (none named in the environment, no user bus in the runtime folder), the
// D-Bus library would start one of its own (dbus-launch) at the first connection to it, which parts
// of the toolkit make while the program starts; this program needs none. Named then as one that
// is off, so that such a connection fails at once; for this process only (the programs it starts get
// the environment as it was, core/child_process.h). Called before the application object is made.
void Session_Bus_Autolaunch_Prevent();

class Network_State_Watch : public QObject
{
    Q_OBJECT

public:
    // The one watch of the program; the first call asks the manager and subscribes to its changes.
    // The system bus only: no session bus is ever connected to, nor started.
    static Network_State_Watch &Instance();
    // Whether the manager has been asked in this process (it is not while the program starts).
    static bool Asked();

    // A watch of the manager on a bus of the caller's choice (the program's is on the system bus).
    explicit Network_State_Watch(const QDBusConnection &bus);

    bool Offline() const { return known_ && Network_State_Offline(state_); }
    // Whether the first question is still on its way (asked, not answered, not timed out): the
    // state is unknown so far, but may still turn out offline.
    bool Answer_Awaited() const { return awaited_; }
    // Runs whenever the manager reports a new state, its answer to the first question included, and
    // once when the first question ends without an answer.
    void On_Change(std::function<void()> handler);

private slots:
    void State_Changed(unsigned state);

private:
    bool known_ = false;
    bool awaited_ = false;
    unsigned state_ = 0;
    std::function<void()> handler_;
};
