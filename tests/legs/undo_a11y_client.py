"""Undo and redo of the whole story, as a writer without a mouse and a screen reader meet them.

Run by 57-undo-a11y.sh inside a virtual display, a session bus with the accessibility bus and a
window manager. It opens a story in the built editor with the keys, types in part 1 and part 2,
changes a list, then walks the story back with Ctrl+Z and forward with Ctrl+Shift+Z, reading
every box and list through AT-SPI (pyatspi); saved and changed once more, Ctrl+Z back to the
saved story leaves nothing to ask before Ctrl+N drops it. Each step that does not happen ends the
run with one line saying which.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_a11y_client import (  # noqa: E402  (the shared helpers, after the path they live on)
    MAIN, OPEN_CHOOSER, SOURCE, WORK, Editor, StepFailed, answer, base_env, children,
    expect, focus_in, has, keys, make_home, never, open_with_keys, run, text_of, type_text,
    wait_for)

import a11y  # noqa: E402  (on the path e2e_a11y_client puts its library)
import pyatspi  # noqa: E402

FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "e2e", "GFSNSMDGKeyed In.txt")
PART_1 = "Fine day for a round, isn't it?"
PART_2 = "Nice drive!"


def step(text):
    print("undo: " + text, flush=True)


def undo_and_redo():
    game = os.path.join(WORK, "game")
    for theme in ("Standard", "Firaxis", "More Stories", "The Sims"):
        os.makedirs(os.path.join(game, "Themes", theme))
    shutil.copy(FIXTURE, os.path.join(game, "Themes", "Standard"))
    editor = Editor(make_home("home", game + "/"), base_env())
    main = editor.window(MAIN, timeout=20)
    title = editor.control(main, "Story Title", "text")
    statement = editor.control(main, "Statement", "text")
    gender = editor.control(main, "Character 1 Gender", "combo box")

    def shows(part, text):
        wait_for(f"part {part} not on show",
                 lambda: a11y.find(main, "label", f"Story Part {part}") is not None)
        wait_for(f"the statement not {text!r} (it is {text_of(statement)!r})",
                 lambda: text_of(statement) == text)

    # The story opened with the chooser's keys: a story with no change, its history empty.
    focus_in(editor, title)
    keys("ctrl+o")
    chooser = editor.window(OPEN_CHOOSER)
    open_with_keys(editor, editor.control(chooser, "Files", "list"),
                   editor.control(chooser, "Folders", "tree"), "GFSNSMDGKeyed In.txt")
    wait_for("the story not opened", lambda: text_of(title) == "Keyed In")
    expect("Character 1 Gender", text_of(gender), "Female")
    step("the story is open")

    # Part 1 typed, on to part 2 and typed, then Character 1 Gender changed.
    keys(*["Tab"] * 10)
    focus_in(editor, statement)
    keys("End")
    type_text(" Typed once.")
    keys("ctrl+Next")
    shows(2, PART_2)
    focus_in(editor, statement)
    keys("End")
    type_text(" Typed twice.")
    shows(2, PART_2 + " Typed twice.")
    keys(*["shift+Tab"] * 7)
    focus_in(editor, gender)
    keys("Up")
    wait_for("Character 1 Gender not changed", lambda: text_of(gender) == "Male")
    step("two parts typed and Character 1 Gender changed")

    # Three steps back: the gender, part 2's typing, part 1's typing, each back on its part.
    keys("ctrl+z")
    wait_for("Character 1 Gender not back", lambda: text_of(gender) == "Female")
    shows(2, PART_2 + " Typed twice.")
    keys(*["Tab"] * 7)  # the next two from the statement box, whose own undo gives way
    focus_in(editor, statement)
    keys("ctrl+z")
    shows(2, PART_2)
    keys("ctrl+z")
    shows(1, PART_1)
    expect("Character 1 Gender", text_of(gender), "Female")
    step("Ctrl+Z three times: the gender back, then part 2 and part 1 as they were")

    # Two steps forward again; the gender stays as it is.
    keys("ctrl+shift+z")
    shows(1, PART_1 + " Typed once.")
    keys("ctrl+shift+z")
    shows(2, PART_2 + " Typed twice.")
    expect("Character 1 Gender", text_of(gender), "Female")
    step("Ctrl+Shift+Z twice redid both parts' typing")

    # Saved, changed once more, and undone to the saved story: Ctrl+N asks nothing.
    keys("ctrl+s")
    editor.window("Proceed?")
    keys("Return")
    editor.window("Success")
    keys("Return")
    editor.gone("Success")
    saved = os.path.join(game, "Themes", "Standard", "GFSNSMDGKeyed In.txt")
    with open(saved, "rb") as f:
        content = f.read()
    for typed in (PART_1 + " Typed once.", PART_2 + " Typed twice."):
        if typed.encode() not in content:
            raise StepFailed(f"{saved} lacks {typed!r}")
    wait_for("the main window not active again", lambda: has(main, pyatspi.STATE_ACTIVE))
    focus_in(editor, statement)
    keys("End")
    type_text("!")
    shows(2, PART_2 + " Typed twice.!")
    keys("ctrl+n")
    answer(editor, main, "Escape")
    shows(2, PART_2 + " Typed twice.!")
    step("a change after the save asks before Ctrl+N drops it")
    keys("ctrl+z")
    shows(2, PART_2 + " Typed twice.")
    keys("ctrl+n")
    never("Ctrl+N asked about a story undone to its saved state", lambda: any(
        each.name == "Yarnloom" and has(each, pyatspi.STATE_VISIBLE)
        for each in children(editor.application())))
    wait_for("Ctrl+N did not begin a new story", lambda: text_of(title) == "Enter Name Here")
    shows(1, "")
    step("undone to the saved story, Ctrl+N asked nothing")
    editor.quit()


def main():
    return run("undo", undo_and_redo)


if __name__ == "__main__":
    sys.exit(main())
