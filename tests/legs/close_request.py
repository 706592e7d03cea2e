"""Sends WM_DELETE_WINDOW straight to a program's top-level window, as a window manager's close box
does, but with no window manager between: a ClientMessage of type WM_PROTOCOLS, sent with an empty
event mask, which goes to the client that made the window.

Usage: close_request.py PID SECONDS
Waits (up to 20 s) for the visible top-level window of process PID, then SECONDS more, then sends
the request. Prints the window's id; exits 1 when no window showed.
"""

import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def visible_window(screen, pid_atom, pid):
    for window in screen.root.query_tree().children:
        owner = window.get_full_property(pid_atom, X.AnyPropertyType)
        if owner and owner.value[0] == pid and window.get_attributes().map_state == X.IsViewable:
            return window
    return None


def main():
    pid = int(sys.argv[1])
    wait = float(sys.argv[2])
    server = display.Display()
    pid_atom = server.intern_atom("_NET_WM_PID")
    protocols = server.intern_atom("WM_PROTOCOLS")
    delete = server.intern_atom("WM_DELETE_WINDOW")
    window = None
    deadline = time.monotonic() + 20
    while window is None and time.monotonic() < deadline:
        window = visible_window(server.screen(), pid_atom, pid)
        if window is None:
            time.sleep(0.05)
    if window is None:
        print("no window of process %d showed within 20 s" % pid)
        return 1
    time.sleep(wait)
    request = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(request, event_mask=X.NoEventMask)
    server.flush()
    print("0x%x" % window.id)
    return 0


if __name__ == "__main__":
    sys.exit(main())
