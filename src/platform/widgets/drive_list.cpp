#include "drive_list.h"

#include <QDir>
#include <QSignalBlocker>

#include <algorithm>

#include "story/errors.h"

namespace yarnloom {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    fill(readDrives());
    const int current = driveIndexFor(drives_, QDir::currentPath());
    if (current >= 0) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(current);
    }
    lastDesignation_ = drive();
    // One path for both the user's pick and the program's setting, so both notify alike.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        const QString now = drive();
        if (now != lastDesignation_) {
            lastDesignation_ = now;
            emit changed();
        }
    });
}

QString DriveList::drive() const {
    const int i = currentIndex();
    return i >= 0 && i < drives_.size() ? drives_[i].designation : QString();
}

QString DriveList::driveRoot() const {
    const int i = currentIndex();
    return i >= 0 && i < drives_.size() ? drives_[i].root : QString();
}

void DriveList::setDrive(const QString& text) {
    const int i = driveIndexFor(drives_, text);
    if (i < 0) {
        throw FileError("No such drive", text.toStdString());
    }
    if (!canReadFolder(drives_[i].root)) {
        throw FileError("Drive cannot be read", drives_[i].designation.toStdString());
    }
    setCurrentIndex(i);
}

void DriveList::refresh() {
    const QString root = driveRoot();
    const QString designation = drive();
    {
        const QSignalBlocker quiet(this);
        fill(readDrives());
        // Wine's z: opens "/" as the system drive does, so the name decides before the root.
        int keep = -1;
        for (int i = 0; i < drives_.size() && keep < 0; ++i) {
            if (drives_[i].designation == designation) {
                keep = i;
            }
        }
        for (int i = 0; i < drives_.size() && keep < 0; ++i) {
            if (drives_[i].root == root) {
                keep = i;
            }
        }
        keep = std::max(keep, 0);
        setCurrentIndex(drives_.isEmpty() ? -1 : keep);
    }
    if (drive() != lastDesignation_) {
        lastDesignation_ = drive();
        emit changed();
    }
}

// Within one event the list's set-up and its refresh share one reading, so that one user action
// reads the Wine prefix's dosdevices folder once.
QList<Drive> DriveList::readDrives() {
    if (!readThisEvent_) {
        lastRead_ = systemDrives();
        readThisEvent_ = true;
        QMetaObject::invokeMethod(
            this, [this] { readThisEvent_ = false; }, Qt::QueuedConnection);
    }
    return lastRead_;
}

void DriveList::fill(const QList<Drive>& drives) {
    drives_ = drives;
    clear();
    for (const Drive& each : drives_) {
        addItem(each.designation);
    }
}

} // namespace yarnloom
