// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and cues are Qt resources, which this static library passes on to whatever
// links it as object files of their own; nothing here needs calling.  A static library must
// still hold one source of its own, and this is it.
