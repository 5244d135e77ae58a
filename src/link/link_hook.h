#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A registered callback list: the link calls it, the layers above (windows, calibration,
// diagnostics, service functions) subscribe at start-up. Nobody subscribed: a call does
// nothing and a query answers the neutral value of its type (false, 0, empty).
// Subscribers run in the order they were added; a query answers what the last one returned.
template <class Sig>
class Link_Hook;

template <class R, class... A>
class Link_Hook<R(A...)>
{
public:
    using Fn = std::function<R(A...)>;

    // Adds a subscriber after those already there.
    void Add(Fn fn)
    {
        if (fn)
            fns_.push_back(std::make_shared<const Fn>(std::move(fn)));
    }
    // Replaces every subscriber by this one (nullptr: none).
    void Set(Fn fn)
    {
        fns_.clear();
        Add(std::move(fn));
    }
    void Clear() { fns_.clear(); }
    bool Empty() const { return fns_.empty(); }

    R operator()(A... args) const
    {
        // By index, each subscriber held while it runs: a subscriber may add, replace or clear
        // subscribers of this same list while the list runs without pulling itself from under it.
        if constexpr (std::is_void_v<R>) {
            for (size_t i = 0; i < fns_.size(); ++i) {
                const std::shared_ptr<const Fn> fn = fns_[i];
                (*fn)(args...);
            }
        } else {
            R result{};
            for (size_t i = 0; i < fns_.size(); ++i) {
                const std::shared_ptr<const Fn> fn = fns_[i];
                result = (*fn)(args...);
            }
            return result;
        }
    }

private:
    std::vector<std::shared_ptr<const Fn>> fns_;
};
