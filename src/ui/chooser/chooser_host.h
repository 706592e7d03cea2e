#pragma once

#include <QString>

namespace yarnloom {

// What the chooser asks of the window that showed it. The chooser decides the order of the
// steps; the window applies each one to its own controls. Main hands the main window in.
class ChooserHost {
public:
    virtual ~ChooserHost() = default;

    // The story and choices just opened are in Global: empty the five response boxes in order,
    // then the statement box, then set the title and author boxes and the eight lists in
    // file-name order.
    virtual void putLoadedStory() = 0;
    // Shows part CurrentPart in the editor.
    virtual void LoadStory() = 0;
    // The folder box takes folder, then the game folder is stored. Throws Error when dir.dat
    // cannot be written; the folder box and SimGolfDir have changed by then.
    virtual void takeFolder(const QString& folder) = 0;
    // The window comes back in front of the user, shown, active and enabled.
    virtual void showAndEnable() = 0;

protected:
    ChooserHost() = default;
    ChooserHost(const ChooserHost&) = default;
    ChooserHost& operator=(const ChooserHost&) = default;
};

} // namespace yarnloom
