// Moving a file to the desktop's trash where no trash can be had: the file stays, and so does
// nothing the attempt made.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/host/trash.h"

namespace yarnloom {
namespace {

// Everything below root, as paths relative to it.
QStringList below(const QString& root) {
    QStringList found;
    QDir dir(root);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        found << dir.relativeFilePath(entry.absoluteFilePath());
        if (entry.isDir() && !entry.isSymLink()) {
            for (const QString& inside : below(entry.absoluteFilePath())) {
                found << entry.fileName() + "/" + inside;
            }
        }
    }
    return found;
}

std::string everythingBelow(const QString& root) {
    return below(root).join(", ").toStdString();
}

// HOME and XDG_DATA_HOME for one test, and the current folder, put back after it.
struct Place {
    QByteArray home = qgetenv("HOME");
    QByteArray data = qgetenv("XDG_DATA_HOME");
    QString current = QDir::currentPath();
    ~Place() {
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", data);
        QDir::setCurrent(current);
    }
};

struct Case {
    const char* name;
    // The story on a file system other than the current folder's (where the home trash fails,
    // Qt moves the file into files/ below the current folder; across file systems that fails).
    bool storyElsewhere;
};

class FailedTrash : public ::testing::TestWithParam<Case> {};

TEST_P(FailedTrash, LeavesTheFileAndNoFolderItMade) {
    const Case& c = GetParam();
    Place place;
    QTemporaryDir editorHome; // the current folder, as the editor's home is
    QString storyRoot = QDir::tempPath();
    if (c.storyElsewhere) {
        storyRoot = QStringLiteral("/dev/shm");
        if (!QFileInfo(storyRoot).isDir() ||
            QStorageInfo(storyRoot) == QStorageInfo(editorHome.path())) {
            GTEST_SKIP() << "no second file system in /dev/shm";
        }
    }
    QTemporaryDir user(storyRoot + "/trash-test-XXXXXX");
    ASSERT_TRUE(user.isValid());
    ASSERT_TRUE(QDir(user.path()).mkpath("home"));
    ASSERT_TRUE(QDir(user.path()).mkpath("game"));
    // No home trash: its folder's place is taken by a file. The home is beside the story, so the
    // trash tried is the home's.
    QFile blocker(user.path() + "/data");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("HOME", (user.path() + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (user.path() + "/data").toUtf8());
    // A folder of that name that was there before stays.
    ASSERT_TRUE(QDir(editorHome.path()).mkpath("info"));
    ASSERT_TRUE(QDir::setCurrent(editorHome.path()));
    const QString story = user.path() + "/game/GMSOOFMNLost Ball.txt";
    QFile file(story);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Lost Ball\r\n");
    file.close();
    const std::string homeBefore = everythingBelow(editorHome.path());
    const std::string userBefore = everythingBelow(user.path());

    const QString why = moveToTrash(story);

    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(QFileInfo(story).isFile());
    EXPECT_EQ(everythingBelow(editorHome.path()), homeBefore);
    EXPECT_EQ(everythingBelow(user.path()), userBefore);
}

INSTANTIATE_TEST_SUITE_P(Trash, FailedTrash,
                         ::testing::Values(Case{"StoryBesideTheHome", false},
                                           Case{"StoryOnAnotherFileSystem", true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace yarnloom
