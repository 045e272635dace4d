// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quintor {

// Started from the desktop's menu, the game keeps its table in the player's data directory,
// the directory named by its application id in $XDG_DATA_HOME (or ~/.local/share), rather
// than in the home directory that a desktop starts its programs in.  This makes that directory
// (with the umask, as any directory of the player's), moves the process into it, and carries
// over once, with their modes and as a save would, the files of a table an earlier menu start
// kept in the home directory; a pair that reading would not take whole stays there, and is
// told.  Where the directory cannot be made, or is not the player's alone, the game stays in
// the home directory and says why in one line on stderr.
void enterDataDirectory();

} // namespace quintor
