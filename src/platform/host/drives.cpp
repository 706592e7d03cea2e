/*
 * Builds the list of drives a user can choose and resolves text against it, with the drives of a
 * Wine prefix added on POSIX hosts. systemDrives joins two sources: browsableDrives filters the
 * mounted volumes, and wineDrives reads the links in the prefix that winePrefix finds.
 * driveIndexFor looks text up in a finished list, while bareDriveRoot needs no list and asks the
 * prefix directly through wineDriveRoot. Drive data is not cached, so a list shows the mounts and
 * links of the moment it was built.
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

// Compares whole path parts, so "/media" holds "/media/usb" but not "/mediaset". For "/" the added
// slash would make "//", hence the separate case.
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

// "c:", "c:\" or "c:/", any drive letter in any letter case.
bool isBareDriveLetter(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    return pattern.match(text).hasMatch();
}

// True when text begins with a drive letter and its colon.
bool beginsWithDriveLetter(const QString& text) {
    // The limit of 128 leaves ASCII letters only, since isLetter also accepts letters such as "é".
    return text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter() &&
           text.at(0).unicode() < 128;
}

// True when a drive of the list is named by a drive letter: "c:" or "c: [...]".
bool isDriveOfLetter(const Drive& drive, QChar letter) {
    // Goes by the designation because a Wine drive's root is a host path, which carries no letter.
    // The test of the third character accepts "c:" and "c: [...]" but refuses "c:x".
    const QString& name = drive.designation;
    return name.size() >= 2 && name.at(0).toLower() == letter.toLower() &&
           name.at(1) == QLatin1Char(':') && (name.size() == 2 || name.at(2) == QLatin1Char(' '));
}

// Removes a final " [label]" as the drive list shows it; "" when there is none.
QString withoutLabel(const QString& text) {
    // Only the last bracketed part is cut, as the first group is greedy: "/mnt/a [b] [c]" gives
    // "/mnt/a [b]".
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
            // Lower case lets the sort and the removal of duplicates below treat "C:/" and "c:/"
            // as one drive.
            const QString letter = root.left(2).toLower();
            drives.append({letter + QLatin1Char('\\'), driveDesignation(letter, volume.label)});
        }
        std::sort(drives.begin(), drives.end(),
                  [](const Drive& a, const Drive& b) { return a.root < b.root; });
    } else {
        // Present even with no volumes, which keeps begin() + 1 valid and makes index 0 the system
        // drive that driveIndexFor falls back to for "c:".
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
    QList<Drive> drives = browsableDrives(volumes, QStorageInfo::root().name(), HostDriveStyle);
    if (const QString prefix = winePrefix(); !prefix.isEmpty()) {
        // Appended after the sorting and the removal of duplicates, so "/" stays at index 0 and a
        // Wine drive may share its root with a volume: a "z:" link to "/" is listed besides "/"
        // itself.
        drives += wineDrives(prefix);
    }
    return drives;
}

QString winePrefix() {
    if (HostDriveStyle == DriveStyle::Windows) {
        return QString();
    }
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty()) {
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    }
    // The default folder replaces only an unset or empty variable. A WINEPREFIX without dosdevices
    // gives "", not ~/.wine.
    return QFileInfo(prefix + QStringLiteral("/dosdevices")).isDir() ? QDir::cleanPath(prefix)
                                                                     : QString();
}

QList<Drive> wineDrives(const QString& prefix) {
    // Takes one lower-case letter and a colon; other names in the folder, such as "com1" or "c::",
    // are passed over.
    static const QRegularExpression letterLink(QStringLiteral("^[a-z]:$"));
    // System lists broken links too; a drive whose folder has gone is still one of Wine's.
    const QStringList names =
        QDir(prefix + QStringLiteral("/dosdevices"))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    QList<Drive> drives;
    for (const QString& name : names) {
        if (letterLink.match(name).hasMatch()) {
            const QString root = wineDriveRoot(prefix, name.at(0));
            drives.append({root, driveDesignation(name, root)});
        }
    }
    return drives;
}

QString wineDriveRoot(const QString& prefix, QChar letter) {
    const QFileInfo link(prefix + QStringLiteral("/dosdevices/") + letter.toLower() +
                         QLatin1Char(':'));
    // Tested before isDir because a broken link is still a link: its target is returned whether or
    // not it exists. A relative target counts from dosdevices, so "../drive_c" becomes drive_c in
    // the prefix.
    if (link.isSymLink()) {
        return QDir::cleanPath(link.symLinkTarget());
    }
    // A real folder in place of a link is its own root.
    return link.isDir() ? QDir::cleanPath(link.absoluteFilePath()) : QString();
}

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
    // The exact designation comes first, so an entry picked from the list finds itself even when
    // another drive has the same root.
    for (int i = 0; i < drives.size(); ++i) {
        if (drives[i].designation == text) {
            return i;
        }
    }
    if (beginsWithDriveLetter(text)) {
        for (int i = 0; i < drives.size(); ++i) {
            if (isDriveOfLetter(drives[i], text.at(0))) {
                return i;
            }
        }
        // Text with a drive letter ends here and is not tried as a path. Without a matching Wine
        // drive, "c:\x" gives 0 and "d:\x" gives -1.
        return text.at(0).toLower() == QLatin1Char('c') && !drives.isEmpty() ? 0 : -1;
    }
    if (!text.startsWith(QLatin1Char('/'))) {
        return -1;
    }
    const QString path = QDir::cleanPath(text);
    int best = -1;
    for (int i = 0; i < drives.size(); ++i) {
        // With roots "/" and "/home/kim/.wine/drive_c", a path inside drive_c matches both and the
        // longer root wins. The strict comparison keeps the earlier of equal roots, so "/etc"
        // selects "/" rather than a later "z:" on the same folder.
        if (isAtOrBelow(path, drives[i].root) &&
            (best < 0 || drives[i].root.size() > drives[best].root.size())) {
            best = i;
        }
    }
    return best;
}

QString bareDriveRoot(const QString& text, DriveStyle style, const QString& prefix) {
    QString name = text;
    if (const QString stripped = withoutLabel(text); !stripped.isEmpty()) {
        name = stripped;
        // Only a labelled mount path is taken here; without its label the same path fails the
        // letter test below and gives "".
        if (style == DriveStyle::Posix && name.startsWith(QLatin1Char('/'))) {
            return QDir::cleanPath(name);
        }
    }
    if (!isBareDriveLetter(name)) {
        return QString();
    }
    if (style == DriveStyle::Windows) {
        return name.left(2) + QLatin1Char('\\');
    }
    // An empty prefix, the default, skips the Wine lookup, leaving "c:" as the one letter that
    // opens a folder on POSIX.
    if (!prefix.isEmpty()) {
        if (const QString root = wineDriveRoot(prefix, name.at(0)); !root.isEmpty()) {
            return root;
        }
    }
    return name.at(0).toLower() == QLatin1Char('c') ? QStringLiteral("/") : QString();
}

QString nativeFolderPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool canReadFolder(const QString& path) {
    const QFileInfo info(path);
    if (HostDriveStyle == DriveStyle::Windows) {
        return info.isDir() && info.isReadable();
    }
    // Listing names takes the read permission, and reaching the entries takes the execute
    // permission as well.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace yarnloom
