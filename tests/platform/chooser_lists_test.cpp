/*
 * Checks how the drive rules turn volumes and Wine links into a list of drives, and how the drive,
 * folder and file lists behave on top of them. The rule tests feed fixed volume lists through
 * browsableDrives, driveIndexFor and bareDriveRoot, so their expected indexes are positions in the
 * sorted result. The widget tests work on real temporary folders: a fixture builds the folder tree
 * and the list, a test sets a path or sends mouse input, then compares texts, path, selection and
 * signal counts. A recurring rule is that a failed setting throws and leaves the list as it was,
 * with no change reported. A listing is a snapshot, so changes on disk show only after a refresh
 * or another reading.
 */
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/host/drives.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/folder_list.h"
#include "story/errors.h"
#include "support/qt_input.h"
#include "support/wine_prefix.h"

using namespace yarnloom;
using yarnloom::testing::doubleClickAt;
using yarnloom::testing::ScopedEnvironment;
using yarnloom::testing::WinePrefix;

namespace {

// Gathers the shown texts into one list, so a single comparison checks content, order and count
// together.
QStringList designations(const QList<Drive>& drives) {
    QStringList texts;
    for (const Drive& each : drives) {
        texts.append(each.designation);
    }
    return texts;
}

QStringList roots(const QList<Drive>& drives) {
    QStringList paths;
    for (const Drive& each : drives) {
        paths.append(each.root);
    }
    return paths;
}

// A path as the lists show it, with the host's separators.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// ASSERT_TRUE needs a function returning void and leaves only this helper when it fails. The test
// is marked as failed, but its caller goes on.
void makeFolder(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

// Overwrites a file that is already there. The QFile destructor closes the file, so the content is
// on disk before the caller goes on to list the folder.
void makeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x\r\n");
}

// ---- Drive rules ----

const QList<Volume> PosixVolumes{
    {"/run/media/kim/DISK", "DISK"},
    {"/boot", "boot"},
    {"/mnt/usb", "STICK"},
    {"/", "ignored"},
    {"/media/kim/CAMERA", ""},
    {"/proc", ""},
    {"/mnt/usb", "STICK"},
    {"/home", "home"},
    {"/mnt", ""},
};

// D: stands before C: to show that the letters get sorted. "C:/Mounted/Extra/" is a volume mounted
// in a folder, with no letter of its own, so it must not become a drive.
const QList<Volume> WindowsVolumes{{"D:/", "DATA"},
                                   {"C:/", "SYSTEM"},
                                   {"C:/Mounted/Extra/", "EXTRA"},
                                   {"Z:/", "\\\\server\\share"}};

} // namespace

TEST(DriveRules, PosixListsTheRootFirstThenTheBrowsedMountsByPathWithTheirLabels) {
    // The input is unsorted, names /mnt/usb twice and holds /boot, /proc and /home, none of which
    // may show up. Nine volumes thus give five drives. The root's label comes from the second
    // argument and not from its volume, which is why "ignored" appears nowhere.
    const QList<Drive> drives = browsableDrives(PosixVolumes, "", DriveStyle::Posix);
    EXPECT_EQ(designations(drives),
              QStringList({"/", "/media/kim/CAMERA", "/mnt", "/mnt/usb [STICK]",
                           "/run/media/kim/DISK [DISK]"}));
    EXPECT_EQ(roots(drives),
              QStringList({"/", "/media/kim/CAMERA", "/mnt", "/mnt/usb", "/run/media/kim/DISK"}));
    // With no volumes at all the root is still listed, so front() has an element to return.
    EXPECT_EQ(browsableDrives({}, "system", DriveStyle::Posix).front().designation, "/ [system]");
}

TEST(DriveRules, WindowsListsTheDriveLettersInOrderAsLowerCaseDesignations) {
    const QList<Drive> drives = browsableDrives(WindowsVolumes, "", DriveStyle::Windows);
    EXPECT_EQ(designations(drives),
              QStringList({"c: [SYSTEM]", "d: [DATA]", "z: [\\\\server\\share]"}));
    // Roots come out with a lower-case letter and a backslash, although the volumes were given as
    // "D:/" and the like.
    EXPECT_EQ(roots(drives), QStringList({"c:\\", "d:\\", "z:\\"}));
}

TEST(DriveRules, ATextSelectsTheDriveItBeginsWith) {
    const QList<Drive> posix = browsableDrives(PosixVolumes, "", DriveStyle::Posix);
    const QList<Drive> windows = browsableDrives(WindowsVolumes, "", DriveStyle::Windows);
    struct Case {
        DriveStyle style;
        const char* text;
        // Position in the sorted list of the case's style, or -1 where no drive fits. For Posix 0
        // is "/", 2 is /mnt and 3 is /mnt/usb; for Windows c:, d: and z: are 0, 1 and 2.
        int index;
    };
    // The deepest root holding the path wins: "/mnt/usb/SimGolf/" lies under "/", "/mnt" and
    // "/mnt/usb", and index 3 is expected. /home is not a listed drive, so "/home/kim/SimGolf/"
    // falls back to the root at 0. A relative path or an empty text selects nothing.
    const Case cases[] = {
        {DriveStyle::Posix, "/home/kim/SimGolf/", 0},
        {DriveStyle::Posix, "/mnt/usb/SimGolf/", 3},
        {DriveStyle::Posix, "/mnt/usb", 3},
        {DriveStyle::Posix, "/mnt/usb2/SimGolf", 2}, // on /mnt, not on /mnt/usb
        {DriveStyle::Posix, "/mnt/usb [STICK]", 3},  // a designation as the list shows it
        {DriveStyle::Posix, "c:", 0},                // the system drive
        {DriveStyle::Posix, "C:\\", 0},
        {DriveStyle::Posix, "d:", -1},
        {DriveStyle::Posix, "SimGolf/", -1},
        {DriveStyle::Posix, "", -1},
        {DriveStyle::Windows, "c:\\Games\\SimGolf\\", 0},
        {DriveStyle::Windows, "D:", 1},
        {DriveStyle::Windows, "z: [\\\\server\\share]", 2},
        {DriveStyle::Windows, "e:", -1},
        {DriveStyle::Windows, "/home", -1},
        {DriveStyle::Windows, "", -1},
    };
    for (const Case& c : cases) {
        const QList<Drive>& drives = c.style == DriveStyle::Posix ? posix : windows;
        EXPECT_EQ(driveIndexFor(drives, c.text, c.style), c.index) << c.text;
    }
}

TEST(DriveRules, ABareDriveOpensItsRoot) {
    struct Case {
        DriveStyle style;
        const char* text;
        // Empty means that the text is no bare drive, so a caller has to treat it as an ordinary
        // path.
        const char* root;
    };
    // A typed letter keeps its case, so "D:\" stays "D:\", while the designation "d: [DATA]" is
    // cut down to its drive and gains the backslash. On Posix only c: has a meaning here, as the
    // system drive; d: gives nothing.
    const Case cases[] = {
        {DriveStyle::Posix, "c:", "/"},
        {DriveStyle::Posix, "c:\\", "/"},
        {DriveStyle::Posix, "C:/", "/"},
        {DriveStyle::Posix, "/mnt/usb [STICK]", "/mnt/usb"},
        {DriveStyle::Posix, "/ [system]", "/"},
        {DriveStyle::Posix, "/mnt/usb", ""}, // a plain folder path
        {DriveStyle::Posix, "c:\\Games", ""},
        {DriveStyle::Posix, "d:", ""},
        {DriveStyle::Windows, "c:", "c:\\"},
        {DriveStyle::Windows, "D:\\", "D:\\"},
        {DriveStyle::Windows, "d: [DATA]", "d:\\"},
        {DriveStyle::Windows, "c:\\Games", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bareDriveRoot(c.text, c.style), QString(c.root)) << c.text;
    }
}

// ---- Wine's drives ----

namespace {

// A prefix with Wine's usual drives and the odd entries its dosdevices folder also holds.
struct WineDrivesTest : ::testing::Test {
    WinePrefix prefix;
    // Initialised from prefix, so it must stay declared after it: members are set up in the order
    // of their declaration.
    QString p = prefix.path;

    // A skip made in SetUp keeps googletest from running the test body.
    void SetUp() override {
        if (HostDriveStyle == DriveStyle::Windows) {
            GTEST_SKIP() << "Wine drives are for POSIX hosts";
        }
    }

    // Every link name sorts or fails in its own way. The tests also count on a c: link leading to
    // drive_c, which is not made here.
    WineDrivesTest() {
        prefix.link("d:", p + "/gone");    // a drive whose folder was removed
        prefix.link("z:", "/");            // Wine's view of the whole host
        prefix.link("d::", "/dev/null");   // a raw device, no drive to browse
        makeFile(p + "/dosdevices/notes"); // no drive letter
    }
};

} // namespace

TEST_F(WineDrivesTest, EachLetterLinkIsADriveInLetterOrderWithTheFolderItPointsAt) {
    // Ties the fixture to the environment: the drive lists find their prefix through winePrefix(),
    // so it has to name this temporary one.
    EXPECT_EQ(winePrefix(), p);
    const QList<Drive> drives = wineDrives(p);
    // The folder a link points at takes the label's place in the brackets. d: is listed although
    // its folder is gone, while the "d::" device and the "notes" file are left out.
    EXPECT_EQ(designations(drives),
              QStringList({"c: [" + p + "/drive_c]", "d: [" + p + "/gone]", "z: [/]"}));
    EXPECT_EQ(roots(drives), QStringList({p + "/drive_c", p + "/gone", "/"}));
    // The letter may be given in either case. A letter without a link gives an empty root.
    EXPECT_EQ(wineDriveRoot(p, 'C'), p + "/drive_c");
    EXPECT_EQ(wineDriveRoot(p, 'e'), "");
}

TEST_F(WineDrivesTest, TheProgramsDriveLettersResolveThroughThePrefixAndCStaysRootWithoutOne) {
    struct Case {
        const char* text;
        QString prefix;
        QString root;
    };
    const Case cases[] = {
        {"c:", p, p + "/drive_c"},
        {"c:\\", p, p + "/drive_c"},
        {"C:/", p, p + "/drive_c"},
        {"c: [/anything]", p, p + "/drive_c"}, // the list's own designation
        {"d:", p, p + "/gone"},                // resolves; reading it is what fails
        {"z:", p, "/"},
        {"e:", p, ""},
        {"c:\\Games", p, ""}, // a folder, not a bare drive
        {"/mnt/usb [STICK]", p, "/mnt/usb"},
        {"c:", "", "/"},
        {"d:", "", ""},
    };
    // The third argument is the prefix. With one, a letter is looked up among its links; with an
    // empty one, only "c:" resolves, to "/".
    for (const Case& c : cases) {
        EXPECT_EQ(bareDriveRoot(c.text, DriveStyle::Posix, c.prefix), c.root)
            << c.text << " in " << c.prefix.toStdString();
    }
    // A prefix without a C: drive leaves "c:" the system drive.
    ASSERT_TRUE(QFile::remove(p + "/dosdevices/c:"));
    // The same prefix gave drive_c for "c:" in the loop above, so this shows that the links are
    // read anew and that a missing c: falls back to the system drive.
    EXPECT_EQ(bareDriveRoot("c:", DriveStyle::Posix, p), "/");
    // On Windows the letters are the host's own.
    EXPECT_EQ(bareDriveRoot("d:", DriveStyle::Windows, p), "d:\\");
}

TEST_F(WineDrivesTest, ALetterSelectsItsWineDriveAndAPathTheDriveHoldingIt) {
    QList<Drive> drives = browsableDrives(PosixVolumes, "", DriveStyle::Posix);
    // Taken before the Wine drives are appended, so it is the index of the first of them.
    // PosixVolumes gives five drives, which puts c: at 5, d: at 6 and z: at 7.
    const int host = static_cast<int>(drives.size());
    drives += wineDrives(p);
    struct Case {
        QString text;
        int index;
    };
    // Once Wine drives are in the list, "c:" means Wine's c: and no longer the root at 0. A path
    // inside drive_c selects c: because that root is deeper than "/". Where two roots are equal,
    // as with "/" and z:, the earlier entry wins.
    const Case cases[] = {
        {"c:", host},
        {"C:\\", host},
        {"d:", host + 1},
        {"z: [/]", host + 2},
        {"q:", -1},
        {p + "/drive_c/Program Files/SimGolf/", host},
        {"/home/kim/SimGolf/", 0}, // the system drive, though Wine's z: is "/" too
        {"/mnt/usb/SimGolf/", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(driveIndexFor(drives, c.text, DriveStyle::Posix), c.index)
            << c.text.toStdString();
    }
}

TEST_F(WineDrivesTest, ThePrefixIsWinePrefixElseDotWineInTheHomeFolderAndNeedsItsDosdevices) {
    if (HostDriveStyle == DriveStyle::Windows) {
        EXPECT_EQ(winePrefix(), "");
        return;
    }
    QTemporaryDir home;
    // Points the home folder at an empty temporary one, so a .wine folder of the user running the
    // tests cannot affect the result.
    const ScopedEnvironment homeFolder("HOME", home.path().toUtf8());
    {
        const ScopedEnvironment unset("WINEPREFIX", "");
        // The home folder has no .wine/dosdevices yet, so there is no prefix. The next two lines
        // create it and get the folder found, without any restart or refresh in between.
        EXPECT_EQ(winePrefix(), "");
        makeFolder(home.path() + "/.wine/dosdevices");
        EXPECT_EQ(winePrefix(), QDir::cleanPath(home.path() + "/.wine"));
    }
    // The .wine folder made above still exists and HOME still leads to it, yet the result is
    // empty: a WINEPREFIX that is set but has no dosdevices does not fall back to the home folder.
    const ScopedEnvironment noDosdevices("WINEPREFIX", home.path().toUtf8());
    EXPECT_EQ(winePrefix(), "");
}

TEST_F(WineDrivesTest, TheListsOfferThePrefixsDrivesAndABrokenLinkCannotBeRead) {
    DriveList drives;
    // The system drive plus c:, d: and z:. The Wine drives stand at the end, so the checks count
    // back from count() and hold for whatever volumes the machine has.
    ASSERT_GE(drives.count(), 4);
    EXPECT_EQ(drives.itemText(drives.count() - 3), "c: [" + p + "/drive_c]");
    EXPECT_EQ(drives.itemText(drives.count() - 1), "z: [/]");

    drives.setDrive("c:");
    EXPECT_EQ(drives.driveRoot(), p + "/drive_c");
    // d: is in the list and resolves to a folder, but that folder is gone. The setting must throw
    // before it moves the selection, so c: is still the drive afterwards.
    EXPECT_THROW(drives.setDrive("d:"), FileError);
    EXPECT_EQ(drives.driveRoot(), p + "/drive_c");
    drives.setDrive("/");
    drives.refresh(); // stays on the system drive, not on Wine's z:
    EXPECT_EQ(drives.currentIndex(), 0);

    FolderList folders;
    folders.setPath("c:\\");
    EXPECT_EQ(folders.path(), p + "/drive_c");
    // A drive list's own text is valid input for the folder list, which is how a picked drive can
    // be handed over without first looking up its root.
    folders.setPath(drives.itemText(drives.count() - 3));
    EXPECT_EQ(folders.path(), p + "/drive_c");
    EXPECT_THROW(folders.setPath("d:"), FileError);
    EXPECT_EQ(folders.path(), p + "/drive_c");
}

TEST_F(WineDrivesTest, OneActionReadsThePrefixsDrivesOnceAndTheNextReadsThemAgain) {
    DriveList drives;
    const int before = drives.count();
    prefix.link("e:", p + "/drive_c"); // added while the same action goes on
    drives.refresh();                  // as the chooser's set-up refreshes the list it just made
    // The new link is on disk, but the drives already read are used again until the posted events
    // have been delivered.
    EXPECT_EQ(drives.count(), before);
    // Stands in for the return to the event loop. Without it the second refresh would still show
    // the old drives.
    QCoreApplication::sendPostedEvents(); // the user's next action
    drives.refresh();
    EXPECT_EQ(drives.count(), before + 1);
    // e: sorts between d: and z:, so it takes the place z: had. With four entries before, z: was
    // at 3; now e: is at 3 and z: at 4.
    EXPECT_EQ(drives.findText("e: [" + p + "/drive_c]"), before - 1);
}

// ---- The drive list on this machine's drives ----

TEST(DriveListTest, ShowsTheSystemDrivesWithTheRootFirst) {
    DriveList list;
    const QList<Drive> drives = systemDrives();
    ASSERT_EQ(list.count(), drives.size());
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_EQ(list.itemText(i), drives[i].designation);
    }
    if (HostDriveStyle == DriveStyle::Posix) {
        // Compares only the part before the first space, as the root may carry a label: "/
        // [system]" gives "/".
        EXPECT_EQ(list.itemText(0).section(' ', 0, 0), "/");
    }
}

TEST(DriveListTest, SettingSelectsTheDriveHoldingThePathAndFailsForAnUnknownDrive) {
    QTemporaryDir dir;
    DriveList list;
    QSignalSpy changes(&list, &DriveList::changed);
    const QList<Drive> drives = systemDrives();

    list.setDrive(dir.path());
    EXPECT_EQ(list.drive(), drives[driveIndexFor(drives, dir.path())].designation);
    list.setDrive("c:");
    EXPECT_EQ(list.drive(), drives.front().designation);
    EXPECT_EQ(list.driveRoot(), drives.front().root);
    list.setDrive(list.drive()); // its own designation
    EXPECT_EQ(list.currentIndex(), 0);

    // How many changes came before depends on the machine's drives, so the count is noted here and
    // compared at the end. That one comparison covers the failed settings, the repeated "c:" and
    // the refresh.
    const int changesSoFar = changes.count();
    for (const char* unknown : {"", "q:", "no drive"}) {
        EXPECT_THROW(list.setDrive(unknown), Error) << unknown;
        EXPECT_EQ(list.currentIndex(), 0);
    }
    list.setDrive("c:"); // the drive it already holds
    list.refresh();
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(changes.count(), changesSoFar);
}

TEST(DriveListTest, AChangedDriveIsReportedAtOnceAndOnlyOnChange) {
    DriveList list;
    if (list.count() < 2) {
        GTEST_SKIP() << "this machine has only the system drive";
    }
    // Set before the handler is connected, so the list starts at index 0 and this setting is not
    // counted.
    list.setDrive("c:");
    QString seen;
    int changes = 0;
    QObject::connect(&list, &DriveList::changed, &list, [&] {
        // Reads the drive from inside the signal, which shows that the list already holds the new
        // drive when it reports the change. The counts are checked without running the event loop,
        // so the report has to come during the call.
        seen = list.drive();
        ++changes;
    });
    list.setCurrentIndex(1); // as the user's pick does
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, list.itemText(1));
    list.setCurrentIndex(1);
    EXPECT_EQ(changes, 1);
    list.setDrive("c:");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(seen, list.itemText(0));
}

// ---- The folder list ----

namespace {

struct FolderListTest : ::testing::Test {
    QTemporaryDir dir;
    // Uses dir, so dir must stay declared before it.
    QString themes = dir.filePath("Themes");
    FolderList list;

    FolderListTest() {
        // The names mix letter cases and include a space and a leading dot. Sorting by character
        // code would put "alpha" after "The Sims"; the tests expect it before "Firaxis".
        for (const char* name :
             {"Standard", "Firaxis", "More Stories", "The Sims", "alpha", ".wine"}) {
            makeFolder(themes + "/" + name);
        }
        makeFile(themes + "/notes.txt"); // files are no lines
        list.resize(300, 900);
        // Shown so that the viewport has a real layout for the mouse events sent to it.
        list.show();
    }

    QStringList texts() const {
        QStringList all;
        for (const QTreeWidgetItem* line : list.lines()) {
            all.append(line->text(0));
        }
        return all;
    }

    // Finds a line by its exact text and returns the first match. It reports a missing line with
    // ADD_FAILURE because the ASSERT macros cannot be used in a function that returns a value.
    QTreeWidgetItem* line(const QString& text) const {
        for (QTreeWidgetItem* each : list.lines()) {
            if (each->text(0) == text) {
                return each;
            }
        }
        ADD_FAILURE() << "no line " << text.toStdString();
        return nullptr;
    }

    QPoint centreOf(QTreeWidgetItem* item) {
        // The item's rectangle is in viewport coordinates, so the scrolling has to come first: a
        // line outside the visible part could not be hit by a click.
        list.scrollToItem(item);
        return list.visualItemRect(item).center();
    }

    void doubleClick(QTreeWidgetItem* item) { doubleClickAt(list.viewport(), centreOf(item)); }
};

// Counts the parents above a line, so a top-level line has depth 0 and its children 1.
int depth(const QTreeWidgetItem* line) {
    int levels = 0;
    for (const QTreeWidgetItem* up = line->parent(); up; up = up->parent()) {
        ++levels;
    }
    return levels;
}

} // namespace

TEST_F(FolderListTest, ShowsEachParentIndentedDownToTheOpenFolderThenItsSubFoldersSorted) {
    list.setPath(themes);
    EXPECT_EQ(list.path(), native(themes));

    // From the root ("/", or the drive's as "C:\" on Windows) down to the open folder.
    QStringList chain = native(themes).split(QDir::separator(), Qt::SkipEmptyParts);
    // Splitting drops the root: "/tmp/x/Themes" gives "tmp", "x", "Themes" and needs "/" put in
    // front. On Windows the first part is the bare "C:", which only needs its separator back.
    if (HostDriveStyle == DriveStyle::Posix) {
        chain.prepend("/");
    } else {
        chain.front() += QDir::separator();
    }
    QStringList expected = chain;
    // Dot folders are folders like the others, in the same order by name. Windows leaves hidden
    // folders out, and Wine marks dot folders hidden.
    if (HostDriveStyle == DriveStyle::Posix) {
        expected += ".wine";
    }
    expected += QStringList({"alpha", "Firaxis", "More Stories", "Standard", "The Sims"});
    EXPECT_EQ(texts(), expected);

    const QList<QTreeWidgetItem*> lines = list.lines();
    // Each folder of the chain is the child of the one before it, so its depth equals its
    // position: "/" at 0, the next folder at 1, down to the open one.
    for (int i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(depth(lines[i]), i) << i;
    }
    EXPECT_EQ(list.openLine(), lines[chain.size() - 1]);
    EXPECT_EQ(list.currentItem(), list.openLine());
    for (int i = chain.size(); i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->parent(), list.openLine());
        // A line's text is only the folder's name; the full native path is kept under PathRole.
        EXPECT_EQ(lines[i]->data(0, FolderList::PathRole).toString(),
                  native(themes + "/" + lines[i]->text(0)));
    }
}

TEST_F(FolderListTest, APathChangeIsReportedInsideTheSettingAndOnlyWhenThePathChanges) {
    // Opens another folder before the handler is connected, so that setting themes below is a real
    // change and the only one recorded.
    list.setPath(dir.path());
    QStringList seen;
    QObject::connect(&list, &FolderList::changed, &list, [&] { seen.append(list.path()); });

    list.setPath(themes);
    EXPECT_EQ(seen, QStringList({native(themes)}));
    list.setPath(themes + "/");            // the same folder written another way
    list.setPath(themes + "/Standard/.."); // and another
    list.refresh();
    EXPECT_EQ(seen, QStringList({native(themes)}));
    list.setPath(themes + "/Standard/");
    EXPECT_EQ(seen, QStringList({native(themes), native(themes + "/Standard")}));
}

TEST_F(FolderListTest, AFolderThatCannotBeReadFailsAndLeavesTheListAsItWas) {
    list.setPath(themes);
    const QStringList before = texts();
    QSignalSpy changes(&list, &FolderList::changed);
    // Three ways to fail: a path that does not exist, one that is a file, and a null string. Each
    // must throw before path or lines are touched.
    for (const QString& bad : {dir.filePath("missing"), themes + "/notes.txt", QString()}) {
        EXPECT_THROW(list.setPath(bad), FileError) << bad.toStdString();
        EXPECT_EQ(list.path(), native(themes));
        EXPECT_EQ(texts(), before);
    }

    // A folder removed after it was listed: opening its line fails quietly, refresh fails too.
    QTreeWidgetItem* standard = line("Standard");
    // The line was looked up before the removal and stays in the list, since nothing has read the
    // folder again.
    ASSERT_TRUE(QDir(themes + "/Standard").removeRecursively());
    // This goes through a Qt event handler, which an exception must not leave, so the failure
    // shows only in the unchanged path. The direct call to refresh below does throw.
    doubleClick(standard);
    EXPECT_EQ(list.path(), native(themes));
    ASSERT_TRUE(QDir(themes).removeRecursively());
    EXPECT_THROW(list.refresh(), FileError);
    EXPECT_EQ(texts(), before);
    // The spy has watched since before the first bad path, so this covers the failed settings, the
    // double click and the refresh.
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(FolderListTest, DoubleClickOpensAFolderOrGoesUpWhileASingleClickOnlyHighlights) {
    list.setPath(themes);
    QSignalSpy changes(&list, &FolderList::changed);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(line("Firaxis")));
    EXPECT_EQ(list.currentItem()->text(0), "Firaxis");
    EXPECT_EQ(list.path(), native(themes));
    EXPECT_EQ(changes.count(), 0);

    doubleClick(line("Firaxis"));
    EXPECT_EQ(list.path(), native(themes + "/Firaxis"));
    EXPECT_EQ(list.openLine()->text(0), "Firaxis");
    // Firaxis was created empty, so the open line has no children, and its former neighbours are
    // not listed under it either.
    EXPECT_EQ(list.openLine()->childCount(), 0);
    EXPECT_EQ(changes.count(), 1);

    // The open line is Firaxis, its parent is Themes, and the parent of that is the temporary
    // folder.
    doubleClick(list.openLine()->parent()->parent()); // the game folder, two levels up
    EXPECT_EQ(list.path(), native(dir.path()));
    EXPECT_EQ(changes.count(), 2);

    doubleClick(list.openLine()); // the open folder itself
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(FolderListTest, ADriveDesignationOpensTheDrivesRootAndRefreshReadsAgain) {
    list.setPath(themes);
    makeFolder(themes + "/Zebra");
    // Zebra exists on disk by now but the list has not been read again. The name is chosen to sort
    // last, so last() shows whether it has arrived.
    EXPECT_EQ(texts().last(), "The Sims");
    list.refresh();
    EXPECT_EQ(texts().last(), "Zebra");

    if (HostDriveStyle == DriveStyle::Posix) {
        for (const char* systemDrive : {"c:", "c:\\"}) {
            // Goes back to themes on each pass; otherwise the second text would be set while "/"
            // was already open and would prove nothing.
            list.setPath(themes);
            list.setPath(systemDrive);
            EXPECT_EQ(list.path(), "/") << systemDrive;
            // At the root there is no parent to show, so the open line is also the first.
            EXPECT_EQ(list.lines().front(), list.openLine());
        }
    }
    const DriveList drives;
    list.setPath(themes);
    list.setPath(drives.drive());
    if (HostDriveStyle == DriveStyle::Posix) {
        EXPECT_EQ(list.path(), drives.driveRoot());
    } else {
        // Windows opens a bare drive at its current folder, the root where none was set.
        EXPECT_EQ(list.path(), nativeFolderPath(drives.drive()));
    }
}

// ---- The file list ----

namespace {

struct FileListTest : ::testing::Test {
    QTemporaryDir dir;
    QString folder = dir.filePath("Standard");
    FileList list;

    FileListTest() {
        makeFolder(folder);
        // Only b.txt, A.TXT and c.Txt are to be listed under "*.txt". The others each miss for one
        // reason: a further ending, another ending, a hidden file, or a name without the dot.
        for (const char* name :
             {"b.txt", "A.TXT", "c.Txt", "d.txt.bak", "e.doc", ".hidden.txt", "txt"}) {
            makeFile(folder + "/" + name);
        }
        // Its name matches the pattern, but it is a folder and so must not appear among the files.
        makeFolder(folder + "/folder.txt");
        list.setPattern("*.txt");
        list.resize(200, 300);
        list.show();
    }

    QStringList texts() const {
        QStringList all;
        for (int i = 0; i < list.count(); ++i) {
            all.append(list.item(i)->text());
        }
        return all;
    }

    // Row numbers follow the sorted listing: 0 is A.TXT, 1 is b.txt and 2 is c.Txt.
    QPoint centreOf(int row) { return list.visualItemRect(list.item(row)).center(); }
};

} // namespace

TEST_F(FileListTest, ListsTheMatchingFilesInAnyLetterCaseSortedByName) {
    EXPECT_EQ(FileList().path(), "");
    EXPECT_EQ(FileList().count(), 0);

    list.setPath(folder + "/");
    EXPECT_EQ(list.path(), QDir::toNativeSeparators(folder));
    EXPECT_EQ(texts(), QStringList({"A.TXT", "b.txt", "c.Txt"}));

    makeFile(folder + "/a2.txt");
    EXPECT_EQ(texts().size(), 3);
    list.refresh();
    // Letter case is ignored and "." sorts before "2", which puts A.TXT ahead of a2.txt.
    EXPECT_EQ(texts(), QStringList({"A.TXT", "a2.txt", "b.txt", "c.Txt"}));

    // Unlike a new file on disk, a new pattern takes effect at once, with no refresh.
    list.setPattern("*.doc");
    EXPECT_EQ(texts(), QStringList({"e.doc"}));
}

TEST_F(FileListTest, AFolderThatCannotBeReadFailsAndLeavesTheListing) {
    list.setPath(folder);
    for (const QString& bad : {dir.filePath("missing"), folder + "/b.txt", QString()}) {
        EXPECT_THROW(list.setPath(bad), FileError) << bad.toStdString();
        EXPECT_EQ(list.path(), native(folder));
        EXPECT_EQ(texts().size(), 3);
    }
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_THROW(list.refresh(), FileError);
    // The three names stay on show although their folder no longer exists, because the failed
    // refresh keeps the old listing.
    EXPECT_EQ(texts().size(), 3);
}

TEST_F(FileListTest, OneEntryIsSelectableAndADoubleClickIsReported) {
    list.setPath(folder);
    EXPECT_EQ(list.selectedFileName(), "");
    QSignalSpy doubleClicks(&list, &FileList::fileDoubleClicked);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(list.selectedFileName(), "b.txt");
    // In a list that allows several selected entries a Ctrl-click would add c.Txt to b.txt. Here
    // it replaces it, so selectedFileName has one name to give.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(2));
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedFileName(), "c.Txt");
    EXPECT_EQ(doubleClicks.count(), 0);

    doubleClickAt(list.viewport(), centreOf(0));
    // Reported once for the whole double click; the single clicks above have left the count at
    // zero.
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(list.selectedFileName(), "A.TXT");

    list.setPath(dir.path()); // a new folder starts with nothing selected
    EXPECT_EQ(list.selectedFileName(), "");
}

TEST_F(FileListTest, ADisabledListIsGreyedAndTakesNoSelectionOrDoubleClick) {
    list.setPath(folder);
    // Selected beforehand, so the empty name after disabling shows that an existing selection is
    // no longer given either.
    list.item(0)->setSelected(true);
    list.setEnabled(false);
    EXPECT_FALSE(list.isEnabled());
    EXPECT_EQ(list.selectedFileName(), "");
    QSignalSpy doubleClicks(&list, &FileList::fileDoubleClicked);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(1));
    doubleClickAt(list.viewport(), centreOf(1));
    EXPECT_EQ(list.selectedFileName(), "");
    EXPECT_EQ(doubleClicks.count(), 0);
}

// Every row has the height a row of its font takes, and the width of the longest name, however
// far down that name lies: it shows whole, and the list scrolls sideways to it.
TEST_F(FileListTest, RowsAreUniformAndWideEnoughForTheLongestName) {
    const QString wide = "WWWW Story with a title far too long for the list to show at once.txt";
    // Adds i000.txt to i119.txt, padded with zeros so that they sort by number. The wide name
    // sorts after them and becomes the last of 124 rows, far below the visible part.
    for (int i = 0; i < 120; ++i) {
        makeFile(folder + QString("/i%1.txt").arg(i, 3, 10, QChar('0')));
    }
    makeFile(folder + "/" + wide);
    list.setPath(folder);
    // Lets pending layout work finish before any rectangle is read.
    QApplication::processEvents();

    // A standard list with the same font and text serves as the measure, so the expected height
    // follows the platform's style and is not a fixed number.
    QListWidget plain;
    plain.setFont(list.font());
    plain.addItem(wide);
    const int height = plain.visualItemRect(plain.item(0)).height();
    const int width = QFontMetrics(list.font()).horizontalAdvance(wide);
    ASSERT_EQ(list.item(list.count() - 1)->text(), wide);
    for (int row : {0, 60, list.count() - 1}) {
        EXPECT_EQ(list.visualItemRect(list.item(row)).height(), height) << row;
        // Checked on the first, a middle and the last row: short names too must get the width of
        // the longest one.
        EXPECT_GT(list.visualItemRect(list.item(row)).width(), width) << row;
    }
    // The furthest scroll position plus the visible width is the right edge that can be reached,
    // and it must lie beyond the end of the text.
    EXPECT_GT(list.horizontalScrollBar()->maximum() + list.viewport()->width(), width);
}

// A font set once the rows are listed sizes them again, for the names already on show.
TEST_F(FileListTest, ANewFontSizesTheRowsAgain) {
    const QString wide = "WWWW Story with a title far too long for the list to show at once.txt";
    makeFile(folder + "/" + wide);
    list.setPath(folder);
    QFont larger = list.font();
    larger.setPointSize(larger.pointSize() * 2);
    // Set after setPath, with no refresh following, so the rows must get their new size from the
    // font change alone.
    list.setFont(larger);
    QApplication::processEvents();

    QListWidget plain;
    plain.setFont(larger);
    plain.addItem(wide);
    const int row = static_cast<int>(texts().indexOf(wide));
    // indexOf gives -1 when the name is not listed, and the row is used as an index below.
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(),
              plain.visualItemRect(plain.item(0)).height());
    EXPECT_GT(list.visualItemRect(list.item(row)).width(),
              QFontMetrics(larger).horizontalAdvance(wide));
}
