#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "story/lines_csv.h"

namespace yarnloom {

// A story file that did not open, and why, in words.
struct UnopenedStoryFile {
    std::string path;
    std::string reason;
};

struct GatheredStories {
    std::vector<LinesCsvStory> stories;
    std::vector<UnopenedStoryFile> unopened;
};

// The theme a story file is in: the name of its folder when that folder is in a folder named
// "Themes"; empty for a file elsewhere.
std::string themeOfStoryFile(std::string_view path);

// The stories of story files found on disk, as the lines' CSV lists them: the files of one name
// are one story, as the library shows a name held by several theme folders, read from its copy
// first in check-box order. A file's theme is the name of its folder when that folder is in a
// folder named "Themes"; a file elsewhere has none. The stories come in the order their names
// first occur among files. A file that does not open as the editor opens it is left out and
// named in unopened.
GatheredStories gatherStories(const std::vector<std::string>& files);

} // namespace yarnloom
