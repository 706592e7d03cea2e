#pragma once

#include <QList>
#include <QString>

namespace yarnloom {

// How drives are named: drive letters, or the POSIX root and mount paths. Pure functions take
// the style as a parameter so both are tested on every machine.
enum class DriveStyle { Windows, Posix };
#ifdef _WIN32
inline constexpr DriveStyle HostDriveStyle = DriveStyle::Windows;
#else
inline constexpr DriveStyle HostDriveStyle = DriveStyle::Posix;
#endif

// A mounted file system as the host reports it: where it is mounted and its label ("" for none).
struct Volume {
    QString rootPath;
    QString label;
};

// One entry of the drive list: the folder it opens and the text the list shows for it.
struct Drive {
    QString root;        // native, with its final separator only at "/" or "c:\"
    QString designation; // "/media/usb [STICK]" on POSIX, "c: [SYSTEM]" on Windows
};

// The text shown for a drive: its name, then its label in brackets when it has one.
QString driveDesignation(const QString& name, const QString& label);

// The drives a user browses, in list order. On POSIX the root "/" comes first (the system
// drive), then each volume mounted at or below /media, /run/media or /mnt, by mount path; other
// mounts (/proc, /boot, bind mounts of the system) are no drives a writer picks. On Windows every
// volume with a drive letter, by letter, shown in lower case as "c:". rootLabel is the label of
// the POSIX root.
QList<Drive> browsableDrives(const QList<Volume>& volumes, const QString& rootLabel,
                             DriveStyle style);

// The host's drives at this moment, then the Wine prefix's drives when there is a prefix.
QList<Drive> systemDrives();

// The Wine prefix the game runs in on POSIX: $WINEPREFIX, else ~/.wine; "" when that folder has
// no dosdevices folder, and always on Windows, where the game needs no Wine.
QString winePrefix();

// A Wine prefix's drives in letter order, one per dosdevices/<letter>: link, shown as Wine names
// them with the folder the link points at: "c: [/home/kim/.wine/drive_c]". A broken link is still
// a drive, one that cannot be read. The prefix's folder is read once.
QList<Drive> wineDrives(const QString& prefix);

// The folder that a Wine drive letter's link points at, as a host path; "" when prefix has no
// such drive.
QString wineDriveRoot(const QString& prefix, QChar letter);

// The position in drives of the drive that text begins with, -1 when there is none. On Windows
// that is the drive of its first two characters. On POSIX it is the drive whose designation text
// is, or else, for a drive letter, the Wine drive of that letter, or else the volume holding the
// path (the longest mount point that contains it, the first of equals); "c:" with no Wine drive
// c: stands for the system drive "/", as on Windows.
int driveIndexFor(const QList<Drive>& drives, const QString& text,
                  DriveStyle style = HostDriveStyle);

// The folder that a bare drive designation opens: its root ("c:\" for "c:", "c:\" or
// "c: [label]"). On POSIX a drive letter opens the folder its link in the Wine prefix points at,
// so the program's "c:" is the game's C: drive; with no such link "c:" stands for the system
// drive "/". A mount path followed by its label gives the mount path. Returns "" when text is no
// bare drive designation.
QString bareDriveRoot(const QString& text, DriveStyle style = HostDriveStyle,
                      const QString& prefix = QString());

// An absolute, clean, native folder path: no final separator except at a root.
QString nativeFolderPath(const QString& path);

// True when path is a folder whose entries can be listed.
bool canReadFolder(const QString& path);

} // namespace yarnloom
