#!/usr/bin/python3
"""Chooses the demo servers' ports: the wanted ones when they are free, otherwise a free one, and
says what is in the way.

    ports.py WANTED...    prints one chosen port per wanted port, one per line, in order;
                          for every wanted port that is taken, a line on standard error names
                          the program that holds it (when this machine lets us see it)
"""
import os
import socket
import sys


def is_free(port):
    if port == 0:
        return False
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        # The servers set SO_REUSEADDR too, so a port left in TIME_WAIT counts as free.
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", port))
        return True
    except OSError:
        return False
    finally:
        s.close()


def free_port(avoid):
    while True:
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        s.close()
        if port not in avoid:
            return port


def listening_inodes(port):
    inodes = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                next(f)
                for row in f:
                    fields = row.split()
                    local, state, inode = fields[1], fields[3], fields[9]
                    if state == "0A" and int(local.rsplit(":", 1)[1], 16) == port:
                        inodes.add(inode)
        except OSError:
            pass
    return inodes


def holder(port):
    """'PROGRAM (pid N)' of the process listening on the port, or None when it cannot be seen."""
    wanted = {"socket:[%s]" % i for i in listening_inodes(port)}
    if not wanted:
        return None
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            fds = os.listdir("/proc/%s/fd" % pid)
            if not any(os.readlink("/proc/%s/fd/%s" % (pid, fd)) in wanted for fd in fds):
                continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
            return "%s (pid %s)" % (command[:160], pid)
        except OSError:
            continue
    return None


def main(argv):
    wanted = [int(a) for a in argv]
    chosen = []
    for port in wanted:
        if is_free(port) and port not in chosen:
            chosen.append(port)
            continue
        replacement = free_port(set(wanted) | set(chosen))
        if port != 0:
            who = holder(port)
            print("port %d on 127.0.0.1 is taken by %s; using port %d instead"
                  % (port, who or "another program", replacement), file=sys.stderr)
        chosen.append(replacement)
    for port in chosen:
        print(port)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
