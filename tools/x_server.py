"""An X server of our own (Xvfb) for window runs where there is no display: tests, benches, walks.

The server picks its own free display number (-displayfd) and says it once it accepts clients, so copies
started side by side never race for one number and nothing waits on a signal that may come too early.
"""
import os
import select
import shutil
import subprocess

DEFAULT_SCREEN = (1280, 1024)


class XServerError(RuntimeError):
    pass


def start(screen=DEFAULT_SCREEN, ready_seconds=60):
    """Starts Xvfb with one screen of `screen` (width, height) pixels; returns (process, ":N")."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        raise XServerError("Xvfb is missing (tools/deps --tests installs it)")
    read_fd, write_fd = os.pipe()
    try:
        server = subprocess.Popen([xvfb, "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % tuple(screen),
                                   "-nolisten", "tcp"], pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    finally:
        os.close(write_fd)
    with os.fdopen(read_fd, "rb") as ready:
        readable, _, _ = select.select([ready], [], [], ready_seconds)
        number = ready.readline().decode().strip() if readable else ""
    if not number:
        stop(server)
        why = server.stderr.read().decode(errors="replace").strip().splitlines()[-3:] if readable else []
        raise XServerError("Xvfb did not start within %d s%s" % (ready_seconds, (": " + " / ".join(why)) if why
                                                                   else ""))
    return server, ":" + number


def environment(display, base=None):
    """`base` (default: this process's environment) for programs on the server at `display`.

    The server comes without a session bus. Without an address, libdbus would start one ("autolaunch") by
    forking the game, and a child forked from a program with threads can hang before it runs anything (it
    does under AddressSanitizer, whose allocator lock another thread may hold), so the game never starts.
    An address that connects nowhere makes SDL go on without the bus, as on a machine without one.
    """
    env = dict(os.environ if base is None else base, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS="disabled:")
    env.pop("XAUTHORITY", None)
    return env


def stop(server):
    if server.poll() is None:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
    if server.stderr:
        server.stderr.close()
