"""The Story Library end to end, as a writer without a mouse and a screen reader meet it.

Run by 53-library-a11y.sh inside a virtual display, a session bus with the accessibility bus and
a window manager. It shows the library of the built editor with Ctrl+L, reads its table cell by
cell through AT-SPI (pyatspi), filters it with the keys only (xdotool) and opens a story into the
editor with Return. Each step that does not happen ends the run with one line saying which.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_a11y_client import (  # noqa: E402  (the shared helpers, after the path they live on)
    MAIN, SOURCE, WORK, Editor, StepFailed, base_env, expect, focus_in, keys, make_home, text_of,
    run, type_text, wait_for)

FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "library", "Themes")
LIBRARY = "Story Library"


def step(text):
    print("library: " + text, flush=True)


def table_rows(table):
    """The table as a reader reads it: one dict per row, cell texts by column header."""
    cells = table.queryTable()
    headers = [cells.getColumnDescription(c) for c in range(cells.nColumns)]
    return [{headers[c]: cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)}
            for r in range(cells.nRows)]


def library_by_keys():
    game = os.path.join(WORK, "game")
    shutil.copytree(FIXTURE, os.path.join(game, "Themes"))
    editor = Editor(make_home("home", game + "/"), base_env())
    main = editor.window(MAIN, timeout=20)
    if "Ctrl+L: Story Library" not in main.description:
        raise StepFailed(f"the main window's description {main.description!r} lacks Ctrl+L")
    focus_in(editor, editor.control(main, "Story Title", "text"))
    keys("ctrl+l")
    library = editor.window(LIBRARY)
    step("Ctrl+L shows the Story Library")

    # The table, read cell by cell once every story is in.
    table = editor.control(library, "Stories", "table")
    wait_for("not 8 rows in the table", lambda: table.queryTable().nRows == 8)
    editor.control(library, "8 of 8 stories", "label")
    rows = table_rows(table)
    fog = next((row for row in rows if row.get("File") == "RSNSSOxTFog on the Fairway.txt"), None)
    if fog is None:
        raise StepFailed(f"no row of RSNSSOxTFog on the Fairway.txt in {rows!r}")
    for column, wanted in (("Title", "Fog on the Fairway"), ("Themes", "Standard"),
                           ("Story Style", "Romance"), ("Character 1 Personality", "Shy"),
                           ("Character 2 Status", "Don't Care"), ("Findings", "0")):
        expect(f"the cell {column} of Fog on the Fairway", fog.get(column), wanted)
    three = next(row for row in rows if row.get("File") == "GMSOOFMNThree Parts.txt")
    expect("the findings of a file that does not open", three.get("Findings"),
           "the file ends too early (line 16)")
    step("the table reads as its cells' texts")

    # The search box has the focus; typing filters as it goes.
    search = editor.control(library, "Search", "text")
    focus_in(editor, search)
    type_text("lake")
    editor.control(library, "2 of 8 stories", "label")
    wait_for("not 2 rows after typing lake", lambda: table.queryTable().nRows == 2)
    # Tab to the first drop-down, Down to Romance (after Any, Adventure, ..., Pets).
    keys("Tab")
    style = editor.control(library, "Story Style", "combo box")
    focus_in(editor, style)
    keys(*["Down"] * 9)
    wait_for("Story Style not Romance", lambda: text_of(style) == "Romance")
    editor.control(library, "1 of 8 stories", "label")
    # Ctrl+F back to the search, which is emptied: the drop-down alone still holds.
    keys("ctrl+f")
    focus_in(editor, search)
    keys("ctrl+a", "BackSpace")
    wait_for("the search box not empty", lambda: text_of(search) == "")
    editor.control(library, "1 of 8 stories", "label")
    rows = table_rows(table)
    expect("the one row left", [row["File"] for row in rows], ["RSNSSOxTFog on the Fairway.txt"])
    step("the search and a drop-down filtered the table with the keys")

    # Tab past the eight drop-downs and the tabs to the table; Return opens the story.
    keys(*["Tab"] * 10)
    focus_in(editor, table)
    keys("Return")
    main = editor.window(MAIN)
    title = editor.control(main, "Story Title", "text")
    wait_for("the editor not showing Fog on the Fairway",
             lambda: text_of(title) == "Fog on the Fairway")
    expect("the editor's Story Style", text_of(editor.control(main, "Story Style", "combo box")),
           "Romance")
    expect("the editor's statement", text_of(editor.control(main, "Statement", "text")),
           "I can barely see the flag in this fog.")
    step("Return opened the story in the editor, which came to the front")

    keys("ctrl+l")
    library = editor.window(LIBRARY)
    keys("Escape")
    editor.gone(LIBRARY)
    editor.window(MAIN)
    step("Escape closed the library")
    editor.quit()


def main():
    return run("library", library_by_keys)


if __name__ == "__main__":
    sys.exit(main())
