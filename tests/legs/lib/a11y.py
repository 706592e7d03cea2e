"""A program's windows and controls found by their accessible names, over AT-SPI (pyatspi).

Imported by the legs' Python clients, and run by a11y.sh's functions from shell:

    a11y.py point [--offset DX,DY] [--timeout S] PID WINDOW CONTROL...
        prints "X Y": the middle of the control on the screen (or the point DX,DY from its top
        left corner)
    a11y.py press [--timeout S] PID WINDOW CONTROL...   runs the control's press action
    a11y.py text [--timeout S] PID WINDOW CONTROL...    prints the control's text
    a11y.py tree PID [WINDOW]                          prints the tree: role, name, extents

WINDOW is the exact name of a visible window of process PID. Each CONTROL is ROLE:NAME, such as
"text:Story Title", "push button:Save Story" or "list item:GMSOOFMNLost Ball.txt", and is looked
for inside the one before it (the first inside the window); an empty ROLE takes any. The items of
lists and drop-down lists are looked at only when the CONTROL before is that list. A window or
control that does not show within the timeout (default 10 s) ends the run with status 1 and one
line saying which.
"""

import sys
import time

import pyatspi


class NotFound(Exception):
    pass


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


def has(acc, state):
    return acc.getState().contains(state)


def wait_for(what, probe, timeout=10):
    """probe's first true value, or NotFound saying what did not happen in time."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes while it is read: look again
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise NotFound(f"{what} within {timeout:g} s")
        time.sleep(0.1)


def applications(pid):
    """The accessible applications of process pid: Qt's, and one more when a platform theme loads
    GTK, whose own bridge shows no windows."""
    return [app for app in children(pyatspi.Registry.getDesktop(0))
            if app.get_process_id() == pid]


def application(pid):
    """The accessible application of process pid that shows its windows (the first with any),
    or None while it has none."""
    apps = applications(pid)
    return next((app for app in apps if app.childCount > 0), apps[0] if apps else None)


def visible_window(pid, caption):
    """The visible window of process pid named caption, or None."""
    for app in applications(pid):
        for each in children(app):
            if each.name == caption and has(each, pyatspi.STATE_VISIBLE):
                return each
    return None


def window(pid, caption, timeout=10):
    return wait_for(f"no window named {caption}", lambda: visible_window(pid, caption), timeout)


def find(root, role, name):
    """The first control below root with that role (any when empty) and name, or None. The items
    of the lists and drop-down lists below root hold no controls and are not looked at."""
    stack = list(reversed(list(children(root))))
    while stack:
        acc = stack.pop()
        if acc.name == name and (not role or acc.getRoleName() == role):
            return acc
        if acc.getRoleName() not in ("list", "combo box"):
            stack.extend(reversed(list(children(acc))))
    return None


def control(root, path, timeout=10):
    """The control at the end of path (ROLE:NAME, each inside the one before) below root."""
    def found():
        acc = root
        for part in path:
            role, _, name = part.partition(":")
            acc = find(acc, role, name)
            if acc is None:
                return None
        return acc
    role, _, name = path[-1].partition(":")
    return wait_for(f"no {role or 'control'} named {name} in {root.name}", found, timeout)


def extents(acc):
    return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def press(acc):
    actions = acc.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == "Press":
            actions.doAction(i)
            return
    raise NotFound(f"the control {acc.name} offers no press action")


def text_of(acc):
    return acc.queryText().getText(0, -1)


def print_tree(acc, depth=0):
    try:
        box = extents(acc)
        where = f" {box.x},{box.y} {box.width}x{box.height}"
    except Exception:
        where = ""
    print(f"{'  ' * depth}{acc.getRoleName()}:{acc.name}{where}")
    for child in children(acc):
        print_tree(child, depth + 1)


def main(args):
    command, args = args[0], args[1:]
    offset = None
    timeout = 10
    while args and args[0].startswith("--"):
        option, value, args = args[0], args[1], args[2:]
        if option == "--offset":
            offset = [int(n) for n in value.split(",")]
        elif option == "--timeout":
            timeout = float(value)
        else:
            raise SystemExit(f"a11y.py: no option {option}")
    pid = int(args[0])
    if command == "tree":
        if len(args) > 1:
            print_tree(window(pid, args[1], timeout))
        else:
            print_tree(wait_for(f"no application of process {pid}", lambda: application(pid),
                                timeout))
        return
    acc = control(window(pid, args[1], timeout), args[2:], timeout)
    if command == "point":
        box = extents(acc)
        if offset:
            print(box.x + offset[0], box.y + offset[1])
        else:
            print(box.x + box.width // 2, box.y + box.height // 2)
    elif command == "press":
        press(acc)
    elif command == "text":
        print(text_of(acc))
    else:
        raise SystemExit(f"a11y.py: no command {command}")


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except NotFound as missing:
        print(missing, file=sys.stderr)
        sys.exit(1)
