/*
 * Keeps one true or false entry per theme in the editor's INI file, with reading and writing
 * sharing the same path and key helpers so that both name the same entries.
 */
#include "remembered_ticks.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/qt_text.h"
#include "story/errors.h"
#include "story/files.h"

namespace yarnloom {

namespace {

QString tickKey(std::size_t k) {
    return toQString(Themes.at(k).iniKey);
}

QString iniPath(std::string_view appDir, char sep) {
    return toQString(EditorIniPath(appDir, sep));
}

} // namespace

std::optional<std::array<bool, ThemeCount>> ReadRememberedTicks(std::string_view appDir, char sep) {
    const QString path = iniPath(appDir, sep);
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        return std::nullopt;
    }
    std::array<bool, ThemeCount> ticks{};
    for (std::size_t k = 0; k < Themes.size(); ++k) {
        // An absent key gives an empty string, which matches neither word below.
        const QString value = file.value(tickKey(k)).toString();
        if (value == QLatin1String("true")) {
            ticks[k] = true;
        } else if (value == QLatin1String("false")) {
            ticks[k] = false;
        } else {
            // One bad entry drops the ticks already read: true, false, then "1" gives nothing, not
            // a half-filled array.
            return std::nullopt;
        }
    }
    return ticks;
}

bool RememberTicks(std::string_view appDir, char sep, const std::array<bool, ThemeCount>& ticks) {
    // QSettings renames its new file over whatever has the name, a device or FIFO too, and
    // follows a link there; the file is the editor's own.
    try {
        CheckOwnFileTarget(std::string(appDir) + sep, "yarnloom.ini");
    } catch (const FileError&) {
        return false;
    }
    QSettings file(iniPath(appDir, sep), QSettings::IniFormat);
    for (std::size_t k = 0; k < Themes.size(); ++k) {
        // A bool is stored as the word true or false, the exact spellings ReadRememberedTicks
        // accepts.
        file.setValue(tickKey(k), ticks[k]);
    }
    // setValue only changes memory; without this write, status() could not yet report a failure.
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace yarnloom
