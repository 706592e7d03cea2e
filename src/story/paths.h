#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace yarnloom {

// Paths are UTF-8 strings in the program; these turn one into a path of the host and back, on
// every platform.
std::filesystem::path pathFromUtf8(std::string_view path);
std::string utf8FromPath(const std::filesystem::path& path);

} // namespace yarnloom
