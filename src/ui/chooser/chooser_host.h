#pragma once

#include <QString>

#include <string>

#include "story/open_story_file.h"

namespace yarnloom {

// Which job the chooser does this time: pick a story file, or pick the game folder.
enum class ChooserModes { OpenMode, FolderMode };

// What the chooser asks of the window that showed it. The chooser decides when; the window runs
// each step on the story document and its own controls. Main hands the main window's host in.
class ChooserHost {
public:
    virtual ~ChooserHost() = default;

    // The story just opened from path, whole and with its name decoded: it becomes the story
    // being edited, and the editor shows its part 1 with its title, author and attributes.
    virtual void takeStory(OpenedStory opened, const std::string& path) = 0;
    // The folder box takes folder, then the game folder is stored. Throws Error when dir.dat
    // cannot be written; the folder box and SimGolfDir have changed by then.
    virtual void takeFolder(const QString& folder) = 0;
    // The window comes back in front of the user, shown, active and enabled.
    virtual void showAndEnable() = 0;
    // The editor shows part 1, without committing what its boxes held.
    virtual void showFirstPart() = 0;

protected:
    ChooserHost() = default;
    ChooserHost(const ChooserHost&) = default;
    ChooserHost& operator=(const ChooserHost&) = default;
};

} // namespace yarnloom
