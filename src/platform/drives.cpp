/*
 * Turns the host's mounted volumes into the drive list a user picks from, and maps text back to an
 * entry of that list or to a folder. systemDrives gathers the volumes and hands them to
 * browsableDrives, which filters, names, sorts and deduplicates them. driveIndexFor searches such
 * a list, while bareDriveRoot works from the text alone. The drive style is a parameter of these
 * last three; systemDrives and canReadFolder go by the host's own.
 */
#include "drives.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace yarnloom {

namespace {

// Where desktops and users mount the volumes they browse.
const QStringList MountAreas{QStringLiteral("/media"), QStringLiteral("/run/media"),
                             QStringLiteral("/mnt")};

// The slash added to folder keeps the match to whole path parts: "/mnt/a" is below "/mnt", but
// "/mnt2" is not. The root is handled apart because adding a slash to it would give "//".
bool isAtOrBelow(const QString& path, const QString& folder) {
    if (folder == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isBrowsable(const QString& rootPath) {
    return std::any_of(MountAreas.begin(), MountAreas.end(),
                       [&](const QString& area) { return isAtOrBelow(rootPath, area); });
}

// "c:", "c:\" or "c:/" in any letter case; on Windows any drive letter.
bool isBareDriveLetter(const QString& text, DriveStyle style) {
    static const QRegularExpression anyLetter(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    static const QRegularExpression systemLetter(QStringLiteral("^[cC]:[\\\\/]?$"));
    return (style == DriveStyle::Windows ? anyLetter : systemLetter).match(text).hasMatch();
}

// Removes a final " [label]" as the drive list shows it; "" when there is none.
QString withoutLabel(const QString& text) {
    // The greedy first group leaves only the last bracketed part as the label: "/mnt/a [b] [c]"
    // gives "/mnt/a [b]".
    static const QRegularExpression pattern(QStringLiteral("^(.+) \\[[^\\]]*\\]$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString withSlashes(const QString& path) {
    QString text = path;
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

QString driveDesignation(const QString& name, const QString& label) {
    return label.isEmpty() ? name : name + QStringLiteral(" [") + label + QLatin1Char(']');
}

QList<Drive> browsableDrives(const QList<Volume>& volumes, const QString& rootLabel,
                             DriveStyle style) {
    QList<Drive> drives;
    if (style == DriveStyle::Windows) {
        for (const Volume& volume : volumes) {
            const QString root = withSlashes(volume.rootPath);
            if (root.size() != 3 || root.at(1) != QLatin1Char(':') ||
                root.at(2) != QLatin1Char('/')) {
                continue; // a folder mount point, not a drive letter
            }
            // One letter case makes equal drives compare equal below. "C:/" with label SYSTEM
            // becomes root "c:\" shown as "c: [SYSTEM]".
            const QString letter = root.left(2).toLower();
            drives.append({letter + QLatin1Char('\\'), driveDesignation(letter, volume.label)});
        }
        // std::unique below drops only neighbours, so this sort is also what brings equal roots
        // together.
        std::sort(drives.begin(), drives.end(),
                  [](const Drive& a, const Drive& b) { return a.root < b.root; });
    } else {
        // Added even when volumes is empty, so begin() + 1 below is valid and index 0 is the
        // system drive, which driveIndexFor returns for "c:".
        drives.append({QStringLiteral("/"), driveDesignation(QStringLiteral("/"), rootLabel)});
        for (const Volume& volume : volumes) {
            const QString root = QDir::cleanPath(volume.rootPath);
            if (root != QLatin1String("/") && isBrowsable(root)) {
                drives.append({root, driveDesignation(root, volume.label)});
            }
        }
        // The system lists volumes in mount order; the list shows them by path, the root first.
        std::sort(drives.begin() + 1, drives.end(),
                  [](const Drive& a, const Drive& b) { return a.root < b.root; });
    }
    // A volume mounted twice at one place is one drive.
    drives.erase(std::unique(drives.begin(), drives.end(),
                             [](const Drive& a, const Drive& b) { return a.root == b.root; }),
                 drives.end());
    return drives;
}

QList<Drive> systemDrives() {
    QList<Volume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (storage.isValid()) {
            volumes.append({storage.rootPath(), storage.name()});
        }
    }
    return browsableDrives(volumes, QStorageInfo::root().name(), HostDriveStyle);
}

// On POSIX the exact designation is tried first, then the letter c, then the deepest root holding
// the path. With roots "/" and "/media/usb", "/media/usb/a" gives 1 and "/home" gives 0.
int driveIndexFor(const QList<Drive>& drives, const QString& text, DriveStyle style) {
    if (style == DriveStyle::Windows) {
        if (text.size() < 2 || text.at(1) != QLatin1Char(':')) {
            return -1;
        }
        const QString letter = text.left(2);
        for (int i = 0; i < drives.size(); ++i) {
            if (drives[i].root.left(2).compare(letter, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }
    for (int i = 0; i < drives.size(); ++i) {
        if (drives[i].designation == text) {
            return i;
        }
    }
    // Only the first two characters count, so "C:\x" gives the first drive just as "c:" does.
    if (text.size() >= 2 && text.at(1) == QLatin1Char(':') &&
        text.at(0).toLower() == QLatin1Char('c')) {
        return drives.isEmpty() ? -1 : 0;
    }
    if (!text.startsWith(QLatin1Char('/'))) {
        return -1;
    }
    // Resolves ".." before matching: "/media/usb/../x" is looked up as "/media/x", which is not on
    // the usb volume.
    const QString path = QDir::cleanPath(text);
    int best = -1;
    for (int i = 0; i < drives.size(); ++i) {
        if (isAtOrBelow(path, drives[i].root) &&
            (best < 0 || drives[i].root.size() > drives[best].root.size())) {
            best = i;
        }
    }
    return best;
}

QString bareDriveRoot(const QString& text, DriveStyle style) {
    QString name = text;
    if (const QString stripped = withoutLabel(text); !stripped.isEmpty()) {
        name = stripped;
        // A mount path counts only with its label: "/media/usb [STICK]" gives "/media/usb", while
        // a plain "/media/usb" goes on to the letter test and gives "".
        if (style == DriveStyle::Posix && name.startsWith(QLatin1Char('/'))) {
            return QDir::cleanPath(name);
        }
    }
    if (!isBareDriveLetter(name, style)) {
        return QString();
    }
    return style == DriveStyle::Windows ? name.left(2) + QLatin1Char('\\') : QStringLiteral("/");
}

QString nativeFolderPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool canReadFolder(const QString& path) {
    const QFileInfo info(path);
    if (HostDriveStyle == DriveStyle::Windows) {
        return info.isDir() && info.isReadable();
    }
    // On POSIX, reading a folder yields its names, but reaching the entries behind them takes the
    // execute permission too.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace yarnloom
