#pragma once
// Calls an optional hook: the routines that other subsystems fill at start-up are std::function
// members of a hooks struct, and an empty one is skipped.

#include <functional>
#include <utility>

template <typename F, typename... A>
void Hook_Call(const std::function<F> &hook, A &&...args)
{
    if (hook)
        hook(std::forward<A>(args)...);
}
