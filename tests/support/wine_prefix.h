#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace yarnloom::testing {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (had_) {
            qputenv(name_, before_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray before_;
};

// A Wine prefix as Wine makes one, in a temporary folder that $WINEPREFIX names for the test:
// drive_c, and dosdevices/c: linking to it relatively as Wine's own link does.
struct WinePrefix {
    QTemporaryDir dir;
    QString path = QDir::cleanPath(dir.path());
    QString driveC = path + "/drive_c";
    ScopedEnvironment env{"WINEPREFIX", path.toUtf8()};

    WinePrefix() {
        EXPECT_TRUE(QDir().mkpath(driveC));
        EXPECT_TRUE(QDir().mkpath(path + "/dosdevices"));
        link("c:", "../drive_c");
    }

    // dosdevices/<name> pointing at target, relative or absolute, existing or not.
    void link(const QString& name, const QString& target) {
        EXPECT_TRUE(QFile::link(target, path + "/dosdevices/" + name)) << name.toStdString();
    }
};

} // namespace yarnloom::testing
