// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a save, makes it see a file system like FAT: no modes, no hard links.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {

int fchmod(int /*fd*/, mode_t /*mode*/)
{
    errno = ENOSYS;
    return -1;
}

int link(const char* /*from*/, const char* /*to*/)
{
    errno = EPERM;
    return -1;
}

int linkat(int /*fromDir*/, const char* /*from*/, int /*toDir*/, const char* /*to*/, int /*flags*/)
{
    errno = EPERM;
    return -1;
}
}
