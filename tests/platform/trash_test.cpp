// Moving a file to the desktop's trash where no trash can be had: the file stays, and so does
// nothing the attempt made.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

// A story in user/game, with HOME and XDG_DATA_HOME below user and the home's trash blocked by a
// file in its folder's place; returns the story's path.
QString storyWithoutAHomeTrash(const QString& user) {
    QFile blocker(user + "/data");
    EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("HOME", (user + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (user + "/data").toUtf8());
    const QString story = user + "/game/GMSOOFMNLost Ball.txt";
    QFile file(story);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Lost Ball\r\n");
    return story;
}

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
    const QString story = storyWithoutAHomeTrash(user.path());
    // A folder of that name that was there before stays.
    ASSERT_TRUE(QDir(editorHome.path()).mkpath("info"));
    ASSERT_TRUE(QDir::setCurrent(editorHome.path()));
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

#ifdef Q_OS_UNIX
// The trash folder of the story's volume as it is found there. The volume's top folder may be
// open to all: a link someone planted in the trash's place, or a folder others may write, would
// hand the file to them, so the file stays; a private folder of the user's own takes it.
TEST(VolumeTrash, OnlyAPrivateFolderOfTheUsersOwnTakesTheFile) {
    struct Case {
        const char* what;
        std::function<bool(const QString& trash, const QString& elsewhere)> make;
        bool taken;
    };
    const auto folder = [](const QString& trash, uid_t owner, QFileDevice::Permissions mode) {
        return QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info") &&
               QFile::setPermissions(trash, mode) &&
               ::chown(QFile::encodeName(trash).constData(), owner, ::getgid()) == 0;
    };
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const Case cases[] = {
        {"a link to a folder elsewhere",
         [](const QString& trash, const QString& elsewhere) {
             return QFile::link(elsewhere, trash);
         },
         false},
        {"a folder others may write",
         [&](const QString& trash, const QString&) {
             return folder(trash, ::getuid(),
                           all | QFileDevice::WriteOther | QFileDevice::ExeOther);
         },
         false},
        {"a folder of another user", // root only: others cannot give a folder away
         [&](const QString& trash, const QString&) {
             return ::getuid() == 0 && folder(trash, 4194305, all);
         },
         false},
        {"a private folder of the user's own",
         [&](const QString& trash, const QString&) { return folder(trash, ::getuid(), all); },
         true},
    };
    Place place;
    QTemporaryDir editorHome;
    const QString root = QStringLiteral("/dev/shm");
    if (!QFileInfo(root).isDir() || QStorageInfo(root) == QStorageInfo(editorHome.path()) ||
        QStorageInfo(root).rootPath() != root) {
        GTEST_SKIP() << "no file system of its own at /dev/shm";
    }
    const QString trash = root + "/.Trash-" + QString::number(::getuid());
    if (QFileInfo::exists(trash) || QFileInfo(trash).isSymLink()) {
        GTEST_SKIP() << trash.toStdString() << " is there already";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir user(root + "/trash-test-XXXXXX");
        ASSERT_TRUE(QDir(user.path()).mkpath("elsewhere/files"));
        ASSERT_TRUE(QDir(user.path()).mkpath("elsewhere/info"));
        ASSERT_TRUE(QDir(user.path()).mkpath("game"));
        struct Remove {
            QString path;
            ~Remove() {
                if (!QFile::remove(path)) {
                    QDir(path).removeRecursively();
                }
            }
        } remove{trash};
        if (!c.make(trash, user.path() + "/elsewhere")) {
            continue; // needs root
        }
        // The home's trash is blocked, so the volume's is the one Qt takes.
        const QString story = storyWithoutAHomeTrash(user.path());
        ASSERT_TRUE(QDir::setCurrent(editorHome.path()));

        const QString why = moveToTrash(story);

        EXPECT_EQ(everythingBelow(user.path() + "/elsewhere"), "files, info");
        if (c.taken) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
            EXPECT_TRUE(QFileInfo::exists(trash + "/files/GMSOOFMNLost Ball.txt"));
        } else {
            EXPECT_EQ(why,
                      "the trash folder " + trash + " is a link or may be written by other users");
            EXPECT_TRUE(QFileInfo(story).isFile());
        }
    }
}
#endif

} // namespace
} // namespace yarnloom
