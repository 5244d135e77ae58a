#pragma once

// The place where a higher library registers its implementation of an interface that a lower
// library calls. The lower library declares the interface (an abstract class, one virtual function
// per routine it needs) and one slot for it; src/app registers the implementation at start-up:
//
//     extern Interface_Slot<Config_Hooks_Interface> Config_Hooks;   // declared below the caller
//     Config_Hooks().CFG_Save();                                    // a call
//     Config_Hooks.Register(&Config_Hooks_Instance());             // start-up
//
// A call through a slot that nothing registered is a wiring fault: it stops the program with a
// message that names the interface, instead of silently doing nothing.

#include <utility>

[[noreturn]] void Interface_Missing(const char *interface_name);

template <class Interface>
class Interface_Slot
{
public:
    explicit constexpr Interface_Slot(const char *name) : name_(name) {}
    Interface_Slot(const Interface_Slot &) = delete;
    Interface_Slot &operator=(const Interface_Slot &) = delete;

    // Registers `implementation` (nullptr: none) and answers the one it replaces.
    Interface *Register(Interface *implementation) { return std::exchange(implementation_, implementation); }
    bool Registered() const { return implementation_ != nullptr; }
    const char *Name() const { return name_; }

    Interface &operator()() const
    {
        if (!implementation_)
            Interface_Missing(name_);
        return *implementation_;
    }

private:
    Interface *implementation_ = nullptr;
    const char *name_;
};
