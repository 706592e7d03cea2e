"""The editor end to end, as a writer without a mouse and a screen reader meet it.

Run by 50-e2e-a11y.sh inside a virtual display, a session bus with the accessibility bus and a
window manager. It starts the built editor, finds every control by its accessible name, works
only with keys (xdotool, real X key events) and reads the windows through AT-SPI (pyatspi).
Each step that does not happen ends the run with one line saying which.
"""

import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import a11y  # noqa: E402  (the legs' library, beside this file)
from a11y import children, has, text_of, wait_for  # noqa: E402

EDITOR, SOURCE, WORK = sys.argv[1:4]
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "e2e", "GFSNSMDGKeyed In.txt")
MAIN = "SimGolf Yarnloom"
OPEN_CHOOSER = "Select File To Open"
FOLDER_CHOOSER = "Select SimGolf Folder"

# A step that does not happen; a11y's waits fail with the same.
StepFailed = a11y.NotFound


def step(text):
    print("e2e: " + text, flush=True)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)


class Editor:
    """One run of the editor in a home folder of its own."""

    def __init__(self, home, env):
        self.process = subprocess.Popen(
            [EDITOR], cwd=home, env=env,
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(WORK, "editor.log"), "a"))

    def application(self):
        return a11y.application(self.process.pid)

    def window(self, caption, timeout=10):
        """The window once it is shown and active, so that keys go to it."""
        found = a11y.window(self.process.pid, caption, timeout)
        wait_for(f"the window {caption} not active", lambda: has(found, pyatspi.STATE_ACTIVE))
        return found

    def gone(self, caption, timeout=10):
        def closed():
            app = self.application()
            return app is not None and not any(
                each.name == caption and has(each, pyatspi.STATE_VISIBLE)
                for each in children(app))
        wait_for(f"the window {caption} still open", closed, timeout)

    def control(self, window, name, role):
        return a11y.control(window, [f"{role}:{name}"], 5)

    def x_window(self, caption):
        ids = subprocess.run(["xdotool", "search", "--all", "--pid", str(self.process.pid),
                              "--name", f"^{caption}$"],
                             capture_output=True, text=True).stdout.split()
        return int(ids[-1]) if ids else None

    def quit(self):
        keys("alt+F4")  # the window manager's close, as a writer ends the program
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise StepFailed("the editor still running 10 s after its window was closed")


def focus_in(editor, acc):
    wait_for(f"the focus not in {acc.name}", lambda: has(acc, pyatspi.STATE_FOCUSED))


def expect(what, actual, wanted):
    if actual != wanted:
        raise StepFailed(f"{what}: {actual!r}, not {wanted!r}")


def active_x_window():
    return int(subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                              text=True).stdout.strip() or 0)


def stacking():
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True,
                         text=True).stdout
    return [int(w, 16) for w in out.split("#", 1)[-1].replace(",", " ").split()]


# The story, part by part: the statement, then the responses.
STORY = [
    ["Fine day for a round, isn't it?", "It is. Shall we play nine?",
     "I would rather stay in.", "Golf bores me.", "Not today.", "Maybe later."],
    ["Nice drive!", "Thanks, I practised.", "Luck, mostly."],
    ["Which club now?", "The seven iron.", "The putter."],
    ["We should do this again.", "Next Sunday, then.", "Never again."],
]
# Each list with how many steps down from its first item the story's choice lies.
CHOICES = [("Story Style", 3, "Golf"), ("Character 1 Gender", 1, "Female"),
           ("Character 2 Gender", 0, "Male"), ("Character 1 Status", 1, "Single"),
           ("Character 2 Status", 3, "Divorced"), ("Character 1 Personality", 6, "Nice"),
           ("Character 2 Personality", 7, "Grouchy"), ("Character Ages", 2, "Same Age Characters")]
BOXES = ["Statement", "Correct Response", "Wrong Response 1", "Wrong Response 2",
         "Wrong Response 3", "Wrong Response 4"]
BUTTONS = ["Open Story", "Previous Story Part", "Next Story Part", "Browse To Directory",
           "Save Story", "Credits"]


def make_home(name, game_folder):
    home = os.path.join(WORK, name)
    os.makedirs(home)
    os.symlink(os.path.join(SOURCE, "Art"), os.path.join(home, "Art"))
    with open(os.path.join(home, "dir.dat"), "wb") as f:
        f.write(game_folder.encode() + b"\r\n")
    return home


def base_env(**extra):
    env = dict(os.environ)
    env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               WINEPREFIX=os.path.join(WORK, "no-wine-prefix"))
    env.update(extra)
    return env


def write_open_and_raise():
    game = os.path.join(WORK, "game")
    for theme in ("Standard", "Firaxis", "More Stories", "The Sims"):
        os.makedirs(os.path.join(game, "Themes", theme))
    editor = Editor(make_home("home", game + "/"), base_env())
    main = editor.window(MAIN, timeout=20)
    step("the main window is up")

    # Every control has its name, and the picture buttons are push buttons that can be pressed.
    texts = {name: editor.control(main, name, "text")
             for name in ["Story Title", "Author Name", *BOXES, "SimGolf Directory"]}
    lists = {name: editor.control(main, name, "combo box") for name, _, _ in CHOICES}
    buttons = {name: editor.control(main, name, "push button") for name in BUTTONS}
    ticks = {theme: editor.control(main, f"Save To '{theme}' Theme", "check box")
             for theme in ("Standard", "Firaxis", "More Stories", "The Sims")}
    more_stories = ticks["More Stories"]
    for name, button in buttons.items():
        actions = button.queryAction()
        if "Press" not in [actions.getName(i) for i in range(actions.nActions)]:
            raise StepFailed(f"the button {name} offers no press action")
    expect("the save button's description", buttons["Save Story"].description, "Ctrl+S")
    step("every control is there by its name")

    # A reader's press of the credits button shows the credits.
    buttons["Credits"].queryAction().doAction(0)
    editor.window("Credits")
    keys("Return")
    editor.gone("Credits")

    # The story, typed.
    focus_in(editor, texts["Story Title"])
    keys("ctrl+a")
    type_text("Keyed In")
    keys("Tab", "ctrl+a")
    type_text("Ann Keys")
    for name, steps, _ in CHOICES:
        keys("Tab", "Home", *["Down"] * steps)
    keys("Tab")
    focus_in(editor, texts["Statement"])
    for part, lines in enumerate(STORY, start=1):
        expect("the part on show", editor.control(main, f"Story Part {part}", "label").name,
               f"Story Part {part}")
        for k, line in enumerate(lines):
            if k:
                keys("Tab")
            type_text(line)
        keys("ctrl+Next")
        focus_in(editor, texts["Statement"])
    editor.control(main, "Story Part 1", "label")  # wrapped round to part 1
    for name, _, value in CHOICES:
        expect(f"the list {name}", text_of(lists[name]), value)
    keys(*["Tab"] * 8, "space")  # past the responses and the folder box to the second row
    wait_for("the box 'More Stories' not ticked", lambda: has(more_stories, pyatspi.STATE_CHECKED))
    step("the story is typed")

    # Saved with Ctrl+S into two theme folders, byte for byte the fixture.
    keys("ctrl+s")
    editor.window("Proceed?")
    keys("Return")
    editor.window("Success")
    keys("Return")
    editor.gone("Success")
    with open(FIXTURE, "rb") as f:
        wanted = f.read()
    for theme in ("Standard", "More Stories"):
        path = os.path.join(game, "Themes", theme, "GFSNSMDGKeyed In.txt")
        if not os.path.exists(path):
            raise StepFailed(f"no story file {path}")
        with open(path, "rb") as f:
            if f.read() != wanted:
                raise StepFailed(f"{path} differs from {FIXTURE}")
    for theme in ("Firaxis", "The Sims"):
        if os.listdir(os.path.join(game, "Themes", theme)):
            raise StepFailed(f"a story in the unticked theme folder {theme}")
    step("Ctrl+S saved the story into Standard and More Stories")

    # Something else on show, then Ctrl+O and the chooser's keys bring the story back.
    keys("ctrl+Next", "ctrl+Next")
    editor.control(main, "Story Part 3", "label")
    keys(*["shift+Tab"] * 10, "ctrl+a")
    type_text("Changed")
    wait_for("the title box not changed", lambda: text_of(texts["Story Title"]) == "Changed")
    # The change is not saved: Ctrl+O asks first, and Don't Save lets it go.
    keys("ctrl+o")
    answer(editor, None, "alt+d")
    chooser = editor.window(OPEN_CHOOSER)
    files = editor.control(chooser, "Files", "list")
    folders = editor.control(chooser, "Folders", "tree")
    editor.control(chooser, "Drive", "combo box")
    editor.control(chooser, "Open", "push button")
    editor.control(chooser, "Cancel", "push button")
    open_with_keys(editor, files, folders, "GFSNSMDGKeyed In.txt")
    wait_for("the title box not back to the story's title",
             lambda: text_of(texts["Story Title"]) == "Keyed In")
    expect("the author box", text_of(texts["Author Name"]), "Ann Keys")
    for name, _, value in CHOICES:
        expect(f"the list {name}", text_of(lists[name]), value)
    editor.control(main, "Story Part 1", "label")
    for name, line in zip(BOXES, STORY[0]):
        expect(f"the box {name}", text_of(texts[name]), line)
    step("Ctrl+O and the chooser's keys opened the story again")

    # With the chooser open, a click on the disabled main window brings the chooser back.
    keys("ctrl+o")
    chooser = editor.window(OPEN_CHOOSER)
    chooser_x = wait_for("no X window for the chooser", lambda: editor.x_window(OPEN_CHOOSER))
    main_x = editor.x_window(MAIN)
    wait_for("the chooser not active", lambda: active_x_window() == chooser_x)
    x, y, width, height = main.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    cx, cy, cw, ch = chooser.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    point = (x + 20, y + 15)  # the title, clear of the chooser
    if cx <= point[0] < cx + cw and cy <= point[1] < cy + ch:
        raise StepFailed("the chooser covers the main window's title")
    subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"],
                   check=True)
    wait_for("the chooser not back in front and active after a click on the main window",
             lambda: active_x_window() == chooser_x
             and stacking().index(chooser_x) > stacking().index(main_x))
    keys("Escape")
    editor.gone(OPEN_CHOOSER)
    wait_for("the main window not enabled again", lambda: has(main, pyatspi.STATE_ENABLED))
    step("the chooser came back in front of its disabled main window")
    editor.quit()


INCOMPLETE = ("Your story lines are incomplete. You need to have at least 4 statements, with at "
              "least 2 correct responses")
DISCARD = "This story has changes that are not saved.\nSave them first?"


def never(what, probe, seconds=1.5):
    """A failure saying what happened when probe turns true within seconds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if probe():
                raise StepFailed(what)
        except StepFailed:
            raise
        except Exception:  # the tree changes while it is read: look again
            pass
        time.sleep(0.1)


def answer(editor, main, key):
    """The question before changes are dropped, answered with key (Return saves, alt+d is Don't
    Save, Escape cancels); main is the window that is to be active afterwards, or None where
    another window follows."""
    box = editor.window("Yarnloom")
    editor.control(box, DISCARD, "label")
    editor.control(box, "Save", "push button")
    editor.control(box, "Don't Save", "push button")
    editor.control(box, "Cancel", "push button")
    keys(key)
    editor.gone("Yarnloom")
    if main is not None:
        wait_for("the main window not active again", lambda: has(main, pyatspi.STATE_ACTIVE))


def story_life():
    game = os.path.join(WORK, "life-game")
    for theme in ("Standard", "Firaxis", "More Stories", "The Sims"):
        os.makedirs(os.path.join(game, "Themes", theme))
    editor = Editor(make_home("life-home", game + "/"), base_env())
    main = editor.window(MAIN, timeout=20)
    texts = {name: editor.control(main, name, "text")
             for name in ["Story Title", "Author Name", *BOXES]}
    lists = {name: editor.control(main, name, "combo box") for name, _, _ in CHOICES}

    def shown():
        return ({name: text_of(box) for name, box in texts.items()},
                {name: text_of(box) for name, box in lists.items()})
    fresh = shown()
    expect("the title at the start", fresh[0]["Story Title"], "Enter Name Here")
    editor.control(main, "Story Part 1", "label")

    # A story begun: title, author, a list, a statement, and on to part 2.
    focus_in(editor, texts["Story Title"])
    keys("ctrl+a")
    type_text("Typed Then Dropped")
    keys("Tab", "ctrl+a")
    type_text("Ann Keys")
    keys("Tab", "Home")
    keys(*["Tab"] * 8)
    focus_in(editor, texts["Statement"])
    type_text("Nobody saved me.")
    keys("ctrl+Next")
    editor.control(main, "Story Part 2", "label")
    step("a story is typed")

    # Ctrl+O asks first; Cancel (Escape) leaves the story as it is and shows no chooser.
    keys("ctrl+o")
    answer(editor, main, "Escape")
    never("the chooser showed after Cancel", lambda: any(
        each.name == OPEN_CHOOSER and has(each, pyatspi.STATE_VISIBLE)
        for each in children(editor.application())))
    expect("the title box after Cancel", text_of(texts["Story Title"]), "Typed Then Dropped")
    editor.control(main, "Story Part 2", "label")
    step("Ctrl+O asked, and Cancel kept the story without showing the chooser")

    # Return is Save: the save command runs, finds the story incomplete and keeps it.
    keys("ctrl+o")
    answer(editor, None, "Return")
    error = editor.window("Error")
    editor.control(error, INCOMPLETE, "label")
    keys("Return")
    editor.gone("Error")
    wait_for("the main window not active again", lambda: has(main, pyatspi.STATE_ACTIVE))
    never("the chooser showed after an incomplete save", lambda: any(
        each.name == OPEN_CHOOSER and has(each, pyatspi.STATE_VISIBLE)
        for each in children(editor.application())))
    expect("the title box after Save", text_of(texts["Story Title"]), "Typed Then Dropped")
    step("Return saved first, and the incomplete story stayed")

    # Ctrl+N asks too; Don't Save keeps the story aside and shows a fresh one.
    keys("ctrl+n")
    answer(editor, main, "alt+d")
    wait_for("the title box not back to its start text",
             lambda: text_of(texts["Story Title"]) == "Enter Name Here")
    editor.control(main, "Story Part 1", "label")
    now = shown()
    for name, text in fresh[0].items():
        expect(f"the box {name} after New", now[0][name], text)
    for name, text in fresh[1].items():
        expect(f"the list {name} after New", now[1][name], text)
    focus_in(editor, texts["Story Title"])
    drafts = os.path.join(WORK, "life-home", "drafts")
    kept = [name for name in os.listdir(drafts) if name.startswith("discarded-")]
    expect("the discarded drafts", len(kept), 1)
    with open(os.path.join(drafts, kept[0]), "rb") as f:
        if b"\r\ntitle: Typed Then Dropped\r\n" not in f.read():
            raise StepFailed(f"the discarded draft {kept[0]} lacks the story's title")
    step("Ctrl+N asked, and Don't Save kept the story aside and showed a fresh one")
    editor.quit()


def wine_drive():
    prefix = os.path.join(WORK, "prefix")
    drive_c = os.path.join(prefix, "drive_c")
    game = os.path.join(drive_c, "Program Files", "SimGolf")
    os.makedirs(os.path.join(game, "Themes", "Standard"))
    os.makedirs(os.path.join(prefix, "dosdevices"))
    os.symlink("../drive_c", os.path.join(prefix, "dosdevices", "c:"))
    os.symlink("/", os.path.join(prefix, "dosdevices", "z:"))
    editor = Editor(make_home("wine-home", ""), base_env(WINEPREFIX=prefix))
    main = editor.window(MAIN, timeout=20)
    folder_box = editor.control(main, "SimGolf Directory", "text")
    focus_in(editor, editor.control(main, "Story Title", "text"))
    keys("ctrl+d")
    chooser = editor.window(FOLDER_CHOOSER)
    drive = editor.control(chooser, "Drive", "combo box")
    folders = editor.control(chooser, "Folders", "tree")
    editor.control(chooser, "Choose Folder", "push button")
    expect("the drive", text_of(drive), f"c: [{drive_c}]")
    focus_in(editor, folders)
    expect("the open folder", wait_for("no highlighted folder", lambda: next(
        (cell.name for cell in children(folders) if has(cell, pyatspi.STATE_SELECTED)), None)),
        "drive_c")
    step("folder mode opens on Wine's C: drive")
    keys("Down", "Return")  # Program Files
    keys("Down", "Return")  # SimGolf
    keys("ctrl+Return")
    editor.gone(FOLDER_CHOOSER)
    wait_for(f"the folder box not showing {game}", lambda: text_of(folder_box) == game)
    with open(os.path.join(WORK, "wine-home", "dir.dat"), "rb") as f:
        expect("dir.dat", f.read(), game.encode() + b"/\r\n")
    step("Ctrl+Return took the game folder inside the prefix as a host path")
    editor.quit()


def open_with_keys(editor, files, folders, name):
    """In the open chooser, by keys alone: the Standard theme folder opened, then its first story,
    which is name, confirmed with Return; the chooser closes."""
    focus_in(editor, files)
    keys("Tab")
    focus_in(editor, folders)
    keys("Down", "Down", "Down", "Return")  # Firaxis, More Stories, Standard: open it
    wait_for(f"no file {name} in the file list",
             lambda: any(item.name == name for item in children(files)))
    keys("shift+Tab")
    focus_in(editor, files)
    keys("Down", "Return")
    editor.gone(OPEN_CHOOSER)


def run(name, *scenarios):
    """Runs the scenarios in order; the first failed step ends the run, with the editor's log."""
    try:
        for scenario in scenarios:
            scenario()
    except StepFailed as failure:
        print(f"{name}: FAILED: {failure}", file=sys.stderr, flush=True)
        log = os.path.join(WORK, "editor.log")
        if os.path.exists(log):
            sys.stderr.write(open(log).read()[-2000:])
        return 1
    return 0


def main():
    return run("e2e", write_open_and_raise, wine_drive, story_life)


if __name__ == "__main__":
    sys.exit(main())
