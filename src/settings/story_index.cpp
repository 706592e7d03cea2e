/*
 * Lists the story files in the game's theme folders and tells what changed between two such
 * listings. ListThemeFolders() collects one entry per file through listFolder(), then sorts them
 * and merges equal names into one StoryCopies with a slot for each theme. That byte order by name
 * is what find() and CompareListings() rely on, so a listing must stay sorted with each name in it
 * once. File contents are not read here; size and modification time stand for them.
 */
#include "story_index.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "story/attributes.h"
#include "story/host_file.h"
#include "story/paths.h"

namespace yarnloom {

std::string ThemeName(int theme) {
    // at() throws std::out_of_range for a theme outside the table; a negative number becomes a
    // huge index and throws too.
    return std::string(Themes.at(static_cast<std::size_t>(theme)).name);
}

std::string ThemeNameList() {
    std::string names;
    for (const Theme& theme : Themes) {
        if (!names.empty()) {
            names += ", ";
        }
        names += theme.name;
    }
    return names;
}

std::string ThemeFolderPath(std::string_view simGolfDir, char sep, int theme) {
    if (simGolfDir.empty()) {
        return {};
    }
    // With "/" as separator, "/game" and theme 2 give "/game/Themes/More Stories/", whether or not
    // the game folder came with its final separator.
    return NormaliseGameFolder(std::string(simGolfDir), sep) +
           ThemeFolderNames(sep).at(static_cast<std::size_t>(theme));
}

int StoryCopies::first() const {
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (inTheme[static_cast<std::size_t>(theme)]) {
            return theme;
        }
    }
    return -1;
}

const StoryCopies* ThemeListing::find(std::string_view name) const {
    const auto at = std::lower_bound(stories.begin(), stories.end(), name,
                                     [](const auto& entry, std::string_view wanted) {
                                         return std::string_view(entry.first) < wanted;
                                     });
    // lower_bound() stops at the first name not below the wanted one, which may be a later name or
    // the end, so equality is checked. The pointer leads into stories and lasts only while that
    // vector is unchanged.
    return at != stories.end() && at->first == name ? &at->second : nullptr;
}

std::size_t ThemeListing::fileCount() const {
    std::size_t count = 0;
    for (const auto& [name, copies] : stories) {
        for (const auto& copy : copies.inTheme) {
            // A name held by two themes counts as 2.
            count += copy ? 1 : 0;
        }
    }
    return count;
}

namespace {

// The story files of one folder with their stamps; false when it cannot be listed.
bool listFolder(const std::string& folder, int theme,
                std::vector<std::pair<std::string, StoryCopies>>& into) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(pathFromUtf8(folder), error);
    if (error) {
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            return false;
        }
        std::string name = utf8FromPath(it->path().filename());
        // The name is tested first, so other files cost no look at their state.
        if (!isStoryFileName(name)) {
            continue;
        }
        // One look at the file, through a link to it too: gone or broken since it was listed, or
        // no regular file, it is no story file.
        const host::FileState state = host::fileState(it->path());
        if (!state.exists || !state.regular) {
            continue;
        }
        const StoryFileStamp stamp{state.size, state.modified};
        StoryCopies copies;
        // Only this theme's slot is filled; the caller merges the entries of one name.
        copies.inTheme[static_cast<std::size_t>(theme)] = stamp;
        into.emplace_back(std::move(name), copies);
    }
    return true;
}

} // namespace

ThemeListing ListThemeFolders(std::string_view simGolfDir, char sep) {
    ThemeListing listing;
    if (simGolfDir.empty()) {
        // No stories, and listed is false for each theme.
        return listing;
    }
    std::vector<std::pair<std::string, StoryCopies>> all;
    for (int theme = 0; theme < ThemeCount; ++theme) {
        listing.listed[static_cast<std::size_t>(theme)] =
            listFolder(ThemeFolderPath(simGolfDir, sep, theme), theme, all);
    }
    // One entry per name, its copies from every folder merged.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : all) {
        // Sorting put equal names side by side, so comparing with the last merged entry is enough:
        // a name found in themes 0 and 2 arrives as two entries and leaves as one with both slots
        // filled.
        if (!listing.stories.empty() && listing.stories.back().first == entry.first) {
            auto& merged = listing.stories.back().second.inTheme;
            for (std::size_t t = 0; t < merged.size(); ++t) {
                // Empty slots are skipped, or they would wipe stamps merged earlier.
                if (entry.second.inTheme[t]) {
                    merged[t] = entry.second.inTheme[t];
                }
            }
        } else {
            listing.stories.push_back(std::move(entry));
        }
    }
    return listing;
}

ListingChanges CompareListings(const ThemeListing& before, const ThemeListing& after) {
    ListingChanges changes;
    auto old = before.stories.begin();
    auto now = after.stories.begin();
    // Walks both sorted lists together, moving on whichever has the lower name: from a, b to b, c,
    // a is removed, b is compared and c is added.
    while (old != before.stories.end() || now != after.stories.end()) {
        if (now == after.stories.end() ||
            (old != before.stories.end() && old->first < now->first)) {
            changes.removed.push_back(old->first);
            ++old;
        } else if (old == before.stories.end() || now->first < old->first) {
            changes.added.push_back(now->first);
            ++now;
        } else {
            const StoryCopies& a = old->second;
            const StoryCopies& b = now->second;
            const int first = b.first();
            // first is used as an index, so an entry must hold at least one copy, as those from
            // ListThemeFolders() do. If the copy in theme 0 goes and one in theme 2 remains, first
            // turns from 0 to 2 and the name counts as changed; if only the copy in theme 2
            // differs behind an unchanged one in theme 0, it counts as moved.
            if (a.first() != first || a.inTheme[static_cast<std::size_t>(first)] !=
                                          b.inTheme[static_cast<std::size_t>(first)]) {
                changes.changed.push_back(now->first);
            } else if (a != b) {
                changes.moved.push_back(now->first);
            }
            ++old;
            ++now;
        }
    }
    return changes;
}

} // namespace yarnloom
