#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

#include "platform/host/drives.h"

namespace yarnloom {

// A drop-down list of the host's drives (see browsableDrives). It holds one drive, shown by its
// designation. changed() is emitted whenever the selected drive changes, whether the user picks
// one or the program sets it, and it runs before the change operation returns.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    // Starts on the drive of the current folder, without a change notification.
    explicit DriveList(QWidget* parent = nullptr);

    // The selected drive's designation as the list shows it; "" when the host has no drives.
    QString drive() const;
    // The folder the selected drive opens.
    QString driveRoot() const;
    // Selects the drive that text begins with (see driveIndexFor). Throws FileError, leaving the
    // selection as it was, when there is no such drive or its root cannot be read.
    void setDrive(const QString& text);
    // Reads the drives again, unless they were read in this same event (the user's action). The
    // selected drive stays selected while it exists; otherwise the first drive is selected, with
    // a change notification.
    void refresh();

signals:
    void changed();

private:
    QList<Drive> readDrives();
    void fill(const QList<Drive>& drives);

    QList<Drive> drives_;
    QString lastDesignation_;
    QList<Drive> lastRead_;
    bool readThisEvent_ = false;
};

} // namespace yarnloom
