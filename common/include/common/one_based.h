// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace quintor {

// The game numbers its dice 1..5 and its high-score places 1..6; this keeps those numbers
// as they are instead of shifting every index by one at each use.
template <class T, std::size_t N> struct OneBased {
    std::array<T, N> items{};

    constexpr T& operator()(std::size_t k)
    {
        assert(k >= 1 && k <= N);
        return items[k - 1];
    }
    constexpr const T& operator()(std::size_t k) const
    {
        assert(k >= 1 && k <= N);
        return items[k - 1];
    }
    static constexpr std::size_t size() { return N; }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }

    friend constexpr bool operator==(const OneBased&, const OneBased&) = default;
};

} // namespace quintor
