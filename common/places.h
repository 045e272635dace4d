// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace quintor {

// The high-score table keeps five places: both files hold them and the panel shows them.
// Here, because the game's board and the table both need the number and neither library
// includes the other's rules.
inline constexpr std::size_t storedPlaces = 5;

} // namespace quintor
