// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quintor {

// Started from the desktop's menu, the game keeps its table in the player's data directory,
// $XDG_DATA_HOME/org.orvelgames.Quintor (or ~/.local/share/org.orvelgames.Quintor), rather
// than in the home directory that a desktop starts its programs in.  This makes that directory
// (with the umask, as any directory of the player's), moves the process into it, and carries
// over once the table an earlier menu start kept in the home directory, under the table's
// lock and through the same commit as a save.  Where the directory cannot be made, the game
// stays in the home directory and says so in one line on stderr.
void enterDataDirectory();

} // namespace quintor
