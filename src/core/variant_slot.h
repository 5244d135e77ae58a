#pragma once

// A routine that the earlier builds of the program do differently is reached through a small
// interface and one of these slots, declared in the library that owns the stock routine:
//
//     extern Variant_Slot<Level4_Decoding> Level4_Decoder;   // stock implementation inside
//     Level4_Decoder().Level4_Decode(w, c);                   // a call
//     Level4_Decoder.Register(&older_form);                   // start-up (src/variants)
//
// Unlike Interface_Slot, a slot always answers: the stock implementation until another is
// registered, and again after Register(nullptr).

#include <utility>

template <class Interface>
class Variant_Slot
{
public:
    explicit constexpr Variant_Slot(Interface *standard) : standard_(standard), current_(standard) {}
    Variant_Slot(const Variant_Slot &) = delete;
    Variant_Slot &operator=(const Variant_Slot &) = delete;

    // Registers `variant` (nullptr: the stock implementation) and answers the one it replaces.
    Interface *Register(Interface *variant) { return std::exchange(current_, variant ? variant : standard_); }
    bool Standard() const { return current_ == standard_; }
    Interface &operator()() const { return *current_; }

private:
    Interface *standard_;
    Interface *current_;
};
