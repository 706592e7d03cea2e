#pragma once

#include <string>
#include <string_view>

namespace yarnloom {

// The dictionary a locale asks for: "en_GB" for British English ("en_GB", "en_GB.UTF-8",
// "en_GB@euro"), the locale's own English for another English one ("en_AU"), and "en_US" for
// every other locale, an empty one, "C" and "POSIX": the stories are English.
std::string DictionaryNameForLocale(std::string_view locale);

// The locale the user's messages are in: LC_ALL, else LC_MESSAGES, else LANG, the first that is
// set and not empty; empty when none is.
std::string UserLocale();

// The path without ending of the installed dictionary name (".aff" and ".dic" beside each
// other) in the folders Hunspell dictionaries live in; the en_US one when name is not
// installed; empty when neither is.
std::string FindDictionary(std::string_view name);

} // namespace yarnloom
