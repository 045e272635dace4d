// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

namespace quintor {

// Where a key of an enum class stands among its keys, counting from 0 in declared order.
template <class Key>
requires std::is_enum_v<Key>
[[nodiscard]] constexpr std::size_t index(Key key)
{
    return static_cast<std::size_t>(key);
}

// True when `keys` lists every key once in declared order, so that walking the list and
// walking a set reached by key meet the entries in the same order.
template <class Key, std::size_t N>
[[nodiscard]] constexpr bool inDeclaredOrder(const std::array<Key, N>& keys)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (index(keys[i]) != i) {
            return false;
        }
    }
    return true;
}

// A fixed-size set with one entry per key, reached by the key itself.
template <class Key, class T, std::size_t N> struct PerKey {
    std::array<T, N> items{};

    constexpr T& operator[](Key key) { return items[index(key)]; }
    constexpr const T& operator[](Key key) const { return items[index(key)]; }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }

    friend constexpr bool operator==(const PerKey&, const PerKey&) = default;
};

// A fixed-size set (of dice, rows or panels) with every entry set to `value`.
template <class Set, class T> [[nodiscard]] constexpr Set filledWith(const T& value)
{
    Set set{};
    std::ranges::fill(set, value);
    return set;
}

} // namespace quintor
