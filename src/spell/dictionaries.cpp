/*
 * Reduces a locale to the name of an English dictionary and searches the folders nuspell knows for
 * it, trying en_US second.
 */
#include "dictionaries.h"

#include <nuspell/finder.hxx>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "story/paths.h"

namespace yarnloom {

std::string DictionaryNameForLocale(std::string_view locale) {
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // A bare "en" or a longer name fails the length test and gets en_US.
    const bool english = name.size() == 5 && name.substr(0, 3) == "en_";
    return english ? std::string(name) : std::string("en_US");
}

std::string UserLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string FindDictionary(std::string_view name) {
    std::vector<std::filesystem::path> folders;
    nuspell::append_default_dir_paths(folders);
    for (const std::string_view candidate : {name, std::string_view("en_US")}) {
        std::filesystem::path found =
            nuspell::search_dirs_for_one_dict(folders, std::filesystem::path(candidate));
        if (!found.empty()) {
            // The ending is dropped because SpellChecker::readDictionary adds ".aff" and ".dic"
            // itself.
            return utf8FromPath(found.replace_extension());
        }
    }
    return {};
}

} // namespace yarnloom
