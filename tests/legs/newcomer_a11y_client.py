"""A newcomer's first minute, with the keys only, as a screen reader meets it.

Run by 57-newcomer-a11y.sh inside a virtual display, a session bus with the accessibility bus and
a window manager. The first typing replaces the title's start text; Ctrl+Alt+I opens the command
bar, typing "lib" leaves the Story Library command and Return runs it; F1 shows the help window,
which lists the library's keys. Then "Tee Time", in Firaxis and The Sims only, is opened with only
Standard ticked, changed and saved: Yes to the question after the save updates both folders; a
.TXT/.txt pair in one folder is one row of the library, and the checker's lint says case-twin.
Each step that does not happen ends the run with one line saying which.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_a11y_client import (  # noqa: E402  (the shared helpers, after the path they live on)
    MAIN, OPEN_CHOOSER, SOURCE, WORK, Editor, StepFailed, base_env, children, expect, focus_in,
    has, keys, make_home, run, text_of, type_text, wait_for)

import pyatspi  # noqa: E402

EDITOR_PATH = sys.argv[1]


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


TEE_TIME = "LMSAYFMNTee Time.TXT"
THEMES = ("Standard", "Firaxis", "More Stories", "The Sims")


def table_rows(table):
    """The table as a reader reads it: one dict per row, cell texts by column header."""
    cells = table.queryTable()
    headers = [cells.getColumnDescription(c) for c in range(cells.nColumns)]
    return [{headers[c]: cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)}
            for r in range(cells.nRows)]


def tee_time():
    game = os.path.join(WORK, "tee-game")
    for theme in THEMES:
        os.makedirs(os.path.join(game, "Themes", theme))
    fixture = os.path.join(SOURCE, "tests", "fixtures", "library", "Themes", "The Sims", TEE_TIME)
    for theme in ("Firaxis", "The Sims"):
        shutil.copyfile(fixture, os.path.join(game, "Themes", theme, TEE_TIME))
    editor = Editor(make_home("tee-home", game + "/"), base_env())
    main = editor.window(MAIN, timeout=20)
    ticks = {theme: editor.control(main, f"Save To '{theme}' Theme", "check box")
             for theme in THEMES}
    for theme, box in ticks.items():
        expect(f"the tick of {theme}", has(box, pyatspi.STATE_CHECKED), theme == "Standard")

    # Opened from Firaxis with the chooser's keys.
    focus_in(editor, editor.control(main, "Story Title", "text"))
    keys("ctrl+o")
    chooser = editor.window(OPEN_CHOOSER)
    files = editor.control(chooser, "Files", "list")
    folders = editor.control(chooser, "Folders", "tree")
    focus_in(editor, files)
    keys("Tab")
    focus_in(editor, folders)
    keys("Down", "Return")  # Firaxis
    wait_for(f"no file {TEE_TIME} in the file list",
             lambda: any(item.name == TEE_TIME for item in children(files)))
    keys("shift+Tab")
    focus_in(editor, files)
    keys("Down", "Return")
    editor.gone(OPEN_CHOOSER)
    main = editor.window(MAIN)
    wait_for("the editor not showing Tee Time",
             lambda: text_of(editor.control(main, "Story Title", "text")) == "Tee Time")
    step("Tee Time opened from Firaxis, only Standard ticked")

    # A line changed: a click into the statement box, then the keys.
    statement = editor.control(main, "Statement", "text")
    x, y, width, height = statement.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                    "click", "1"], check=True)
    focus_in(editor, statement)
    keys("End")
    type_text(" Changed on the way.")
    keys("ctrl+s")
    editor.window("Proceed?")
    keys("Return")
    editor.window("Success")
    keys("Return")
    question = editor.window("Yarnloom")
    editor.control(question, "This story was opened from 'Firaxis' and 'The Sims', which were not "
                   "ticked, so their copies are older.\nUpdate them too?", "label")
    keys("alt+y")
    editor.window("Success")
    keys("Return")
    editor.gone("Success")
    for theme in ("Firaxis", "The Sims"):
        names = os.listdir(os.path.join(game, "Themes", theme))
        expect(f"the files of {theme}", names, [TEE_TIME])
        with open(os.path.join(game, "Themes", theme, TEE_TIME), "rb") as f:
            if b"Changed on the way." not in f.read():
                raise StepFailed(f"{theme}'s {TEE_TIME} lacks the new text")
    written = os.path.join(game, "Themes", "Standard", "LMSAYFMNTee Time.txt")
    with open(written, "rb") as f:
        if b"Changed on the way." not in f.read():
            raise StepFailed(f"{written} lacks the new text")
    step("Yes updated the copies in Firaxis and The Sims too")

    # A .txt beside the .TXT in one folder, as a save before the mend left it: one row.
    shutil.copyfile(written, os.path.join(game, "Themes", "The Sims", "LMSAYFMNTee Time.txt"))
    wait_for("the main window not active", lambda: has(main, pyatspi.STATE_ACTIVE))
    keys("ctrl+l")
    library = editor.window("Story Library")
    table = editor.control(library, "Stories", "table")
    wait_for("the table not read", lambda: table.queryTable().nRows >= 1)

    def tee_rows():
        return [row for row in table_rows(table) if row["Title"] == "Tee Time"]
    wait_for("not one Tee Time row", lambda: len(tee_rows()) == 1
             and tee_rows()[0]["Themes"] == "Standard, Firaxis, The Sims")
    expect("the row's file", tee_rows()[0]["File"], TEE_TIME)
    step("the library shows one row for the .TXT/.txt pair")
    keys("Escape")
    editor.gone("Story Library")
    editor.window(MAIN)
    editor.quit()

    checker = os.path.join(os.path.dirname(os.path.dirname(EDITOR_PATH)), "check",
                           "yarnloom-check")
    out = subprocess.run([checker, "--lint", os.path.join(game, "Themes")],
                         capture_output=True, text=True).stdout
    if "case-twin" not in out:
        raise StepFailed(f"yarnloom-check --lint reports no case-twin:\n{out}")
    step("yarnloom-check --lint reports case-twin")


def main():
    return run("newcomer", first_minute, tee_time)


if __name__ == "__main__":
    sys.exit(main())
