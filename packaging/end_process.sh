# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the install check.  end_process PID asks a process to end and waits at most five
# seconds before killing it outright.  A process that is not the caller's child is reaped by
# PID 1, and where PID 1 reaps nothing it stays a zombie: that counts as ended.
ended()
{
    local state
    state=$(sed -n 's/.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}

end_process()
{
    local pid=$1
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        ended "$pid" && return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}
