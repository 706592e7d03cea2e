/*
 * Opens a list of story files and merges those with the same file name into one story with the
 * themes that hold it. gatherStories() first groups the opened copies by name, then sorts each
 * group with themeRank() and takes the text from the first copy. themeOfStoryFile() gets the theme
 * from the path alone, without touching the disk.
 */
#include "lines_stories.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "settings.h"
#include "story/open_story_file.h"
#include "story/paths.h"
#include "story/story_summary.h"
#include "story_index.h"

namespace yarnloom {
namespace {

// Where a theme sorts: the four in check-box order, any other after them.
int themeRank(const std::string& theme) {
    for (int n = 0; n < ThemeCount; ++n) {
        // theme is a folder's name, yet it is matched against ThemeName(); that works because
        // Themes gives the same text for name and folder in each row.
        if (ThemeName(n) == theme) {
            return n;
        }
    }
    return ThemeCount;
}

} // namespace

std::string themeOfStoryFile(std::string_view path) {
    const std::filesystem::path folder = pathFromUtf8(path).parent_path();
    // The match is exact, case included: a file in Themes/Firaxis gives "Firaxis", one in
    // themes/Firaxis gives nothing.
    if (folder.parent_path().filename() != "Themes") {
        return {};
    }
    return utf8FromPath(folder.filename());
}

GatheredStories gatherStories(const std::vector<std::string>& files) {
    struct Copy {
        std::string theme;
        Story story;
    };
    GatheredStories gathered;
    std::vector<std::string> names;                  // in the order they first occur
    std::map<std::string, std::vector<Copy>> byName; // the copies of each name that open
    for (const std::string& file : files) {
        const std::filesystem::path path = pathFromUtf8(file);
        try {
            // Opened before its name is recorded, so a name in names has at least one copy and
            // copies.front() below exists.
            OpenedStory opened = OpenStoryFile(file);
            const std::string name = utf8FromPath(path.filename());
            auto [it, added] = byName.try_emplace(name);
            if (added) {
                names.push_back(name);
            }
            it->second.push_back({themeOfStoryFile(file), std::move(opened.story)});
        } catch (const OpenStoryError& error) {
            gathered.unopened.push_back({file, error.step() == OpenStoryError::Step::File
                                                   ? std::string(error.what())
                                                   : openFailureText(error)});
        }
    }
    for (const std::string& name : names) {
        std::vector<Copy>& copies = byName[name];
        std::stable_sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
            const int rankA = themeRank(a.theme);
            const int rankB = themeRank(b.theme);
            // Copies with no theme or an unlisted one share the last rank and go by text, the
            // empty one first; equal themes keep the order of files.
            return rankA != rankB ? rankA < rankB : a.theme < b.theme;
        });
        // This moves the story out of the first copy, so the loop below may read only the themes.
        LinesCsvStory story{name, {}, std::move(copies.front().story)};
        for (const Copy& copy : copies) {
            if (!copy.theme.empty() && std::find(story.themes.begin(), story.themes.end(),
                                                 copy.theme) == story.themes.end()) {
                story.themes.push_back(copy.theme);
            }
        }
        gathered.stories.push_back(std::move(story));
    }
    return gathered;
}

} // namespace yarnloom
