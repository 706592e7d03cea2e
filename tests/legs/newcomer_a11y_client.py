"""A newcomer's first minute, with the keys only, as a screen reader meets it.

Run by 57-newcomer-a11y.sh inside a virtual display, a session bus with the accessibility bus and
a window manager. The first typing replaces the title's start text; Ctrl+Alt+I opens the command
bar, typing "lib" leaves the Story Library command and Return runs it; F1 shows the help window,
which lists the library's keys. Each step that does not happen ends the run with one line saying
which.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_a11y_client import (  # noqa: E402  (the shared helpers, after the path they live on)
    MAIN, WORK, Editor, StepFailed, base_env, children, expect, focus_in, keys, make_home, run,
    text_of, type_text, wait_for)

import pyatspi  # noqa: E402


def step(text):
    print("newcomer: " + text, flush=True)


def first_minute():
    game = os.path.join(WORK, "game")
    for theme in ("Standard", "Firaxis", "More Stories", "The Sims"):
        os.makedirs(os.path.join(game, "Themes", theme))
    editor = Editor(make_home("home", game + "/"), base_env())
    main = editor.window(MAIN, timeout=20)
    title = editor.control(main, "Story Title", "text")
    focus_in(editor, title)
    type_text("Caddie Confidential")
    wait_for("the title not replaced by the first typing",
             lambda: text_of(title) == "Caddie Confidential")
    step("the first typing replaced \"Enter Name Here\"")

    keys("ctrl+alt+i")
    bar = editor.window("Command Bar")
    box = editor.control(bar, "Command", "text")
    focus_in(editor, box)
    commands = editor.control(bar, "Commands", "list")
    names = [item.name for item in children(commands)]
    if "Story Library (Ctrl+L)" not in names or "Save Story (Ctrl+S)" not in names:
        raise StepFailed(f"the command bar lists {names!r}")
    step("Ctrl+Alt+I opened the command bar with every command and its key")
    type_text("lib")
    wait_for("the box not holding lib", lambda: text_of(box) == "lib")

    def left():
        return [item.name for item in children(commands)
                if item.getState().contains(pyatspi.STATE_SHOWING)]
    wait_for("not only the Story Library left", lambda: left() == ["Story Library (Ctrl+L)"])
    step("typing lib left the Story Library command")
    keys("Return")
    editor.gone("Command Bar")
    editor.window("Story Library")
    step("Return ran it: the Story Library is shown")
    keys("Escape")
    editor.gone("Story Library")
    editor.window(MAIN)

    keys("F1")
    help_window = editor.window("Yarnloom Help")
    # The page is a rich text, whatever role the toolkit gives it: found by its name.
    found = []
    wait_for("no page named Help in the help window", lambda: found.append(
        pyatspi.utils.findDescendant(help_window, lambda acc: acc.name == "Help")) or found[-1])
    page = text_of(found[-1])
    for said in ("Story Library", "Ctrl+F", "Search", "Ctrl+H", "Replace in Stories",
                 "Ctrl+Alt+I"):
        if said not in page:
            raise StepFailed(f"the help lacks {said!r}")
    step("F1 showed the help window with the library's keys")
    keys("Escape")
    editor.gone("Yarnloom Help")
    editor.window(MAIN)
    editor.quit()


def main():
    return run("newcomer", first_minute)


if __name__ == "__main__":
    sys.exit(main())
