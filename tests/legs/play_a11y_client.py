"""The Play Story window end to end, as a writer without a mouse and a screen reader meet it.

Run by 52-play-a11y.sh inside a virtual display, a session bus with the accessibility bus and a
window manager. It opens a story in the built editor with the keys, plays it with F5 and the
number keys, and reads each part, each response and each outcome through AT-SPI (pyatspi): the
key of the correct response is the description of the button that shows it. Each step that does
not happen ends the run with one line saying which.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_a11y_client import (  # noqa: E402  (the shared helpers, after the path they live on)
    MAIN, OPEN_CHOOSER, SOURCE, WORK, Editor, StepFailed, base_env, expect, focus_in,
    has, keys, make_home, open_with_keys, run, wait_for)

import pyatspi  # noqa: E402

FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "e2e", "GFSNSMDGKeyed In.txt")
PLAY = "Play Story"
# The story in the fixture, part by part: the statement, the correct response, the wrong ones.
STORY = [
    ["Fine day for a round, isn't it?", "It is. Shall we play nine?",
     "I would rather stay in.", "Golf bores me.", "Not today.", "Maybe later."],
    ["Nice drive!", "Thanks, I practised.", "Luck, mostly."],
    ["Which club now?", "The seven iron.", "The putter."],
    ["We should do this again.", "Next Sunday, then.", "Never again."],
]


def step(text):
    print("play: " + text, flush=True)


def shown_text(editor, window, name):
    """What a named label shows: its description, as a reader hears it after the name."""
    return editor.control(window, name, "label").description


def wait_text(editor, window, name, wanted):
    label = editor.control(window, name, "label")
    wait_for(f"the {name} not {wanted!r} (it is {label.description!r})",
             lambda: label.description == wanted)
    return label


def response_key(editor, window, text):
    """The key of the response button named text, from its description."""
    button = editor.control(window, text, "push button")
    wait_for(f"the response {text!r} not showing", lambda: has(button, pyatspi.STATE_SHOWING))
    key = button.description
    if key not in ("1", "2", "3", "4", "5"):
        raise StepFailed(f"the response {text!r} has the description {key!r}, not its key")
    return key


def open_story(editor, main):
    keys("ctrl+o")
    chooser = editor.window(OPEN_CHOOSER)
    files = editor.control(chooser, "Files", "list")
    folders = editor.control(chooser, "Folders", "tree")
    open_with_keys(editor, files, folders, "GFSNSMDGKeyed In.txt")
    title = editor.control(main, "Story Title", "text")
    wait_for("the story not opened",
             lambda: title.queryText().getText(0, -1) == "Keyed In")


def play_to_the_end():
    game = os.path.join(WORK, "game")
    for theme in ("Standard", "Firaxis", "More Stories", "The Sims"):
        os.makedirs(os.path.join(game, "Themes", theme))
    shutil.copy(FIXTURE, os.path.join(game, "Themes", "Standard"))
    editor = Editor(make_home("home", game + "/"), base_env())
    main = editor.window(MAIN, timeout=20)
    for key in ("F5: Play Story", "Shift+F5: Play Story From This Part"):
        if key not in main.description:
            raise StepFailed(f"the main window's description {main.description!r} lacks {key!r}")
    open_story(editor, main)
    step("the story is open")

    keys("F5")
    play = editor.window(PLAY)
    expect("who the characters are", shown_text(editor, play, "Characters"),
           "A golf story: a single, nice woman and a divorced, grouchy man of the same age")
    step("F5 shows the Play Story window")

    for part, lines in enumerate(STORY, start=1):
        wait_text(editor, play, "Part", f"Part {part} of 4")
        statement = wait_text(editor, play, "Statement", lines[0])
        focus_in(editor, statement)
        for text in lines[1:]:
            response_key(editor, play, text)  # every response is offered, with its key
        if part == 2:
            # A wrong response: on hold, announced; Resume shows the part again.
            keys(response_key(editor, play, lines[2]))
            outcome = wait_text(editor, play, "Outcome", "The story is on hold.")
            focus_in(editor, outcome)
            keys("Tab")
            focus_in(editor, editor.control(play, "Resume", "push button"))
            keys("space")
            focus_in(editor, wait_text(editor, play, "Statement", lines[0]))
            wait_text(editor, play, "Part", "Part 2 of 4")
            step("a wrong response put the story on hold, and Resume showed part 2 again")
        keys(response_key(editor, play, lines[1]))
        step(f"part {part} played with its key")
    outcome = wait_text(editor, play, "Outcome", "The story is complete.")
    focus_in(editor, outcome)
    editor.control(play, "Play Again", "push button")
    step("The story is complete.")

    keys("Escape")
    editor.gone(PLAY)
    editor.window(MAIN)
    keys("ctrl+Next", "ctrl+Next")
    editor.control(main, "Story Part 3", "label")
    keys("shift+F5")
    play = editor.window(PLAY)
    wait_text(editor, play, "Part", "Part 3 of 4")
    wait_text(editor, play, "Statement", STORY[2][0])
    step("Escape closed it, and Shift+F5 played from the part on show")

    # Closing the editor's window ends the program, with the play window still open.
    subprocess.run(["xdotool", "windowactivate", str(editor.x_window(MAIN))], check=True)
    editor.window(MAIN)
    editor.quit()
    step("closing the editor's window ended the program, the play window open")


def main():
    return run("play", play_to_the_end)


if __name__ == "__main__":
    sys.exit(main())
