// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a save, makes a rename refuse to replace a file that stands, as FAT under
// FUSE does on Debian 13.
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

extern "C" {

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    struct stat standing {};
    if (::fstatat(toDir, to, &standing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    using Rename = int (*)(int, const char*, int, const char*);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat"));
    return next(fromDir, from, toDir, to);
}
}
