#pragma once

#include <QIcon>

#include <array>

namespace yarnloom {

// The sizes of the icon, in pixels, as installed for the desktop's icon theme.
constexpr std::array<int, 7> WindowIconSizes{16, 24, 32, 48, 64, 128, 256};

// The icon both windows carry, at each of those sizes, from the program's resources; the
// application's icon too.
QIcon yarnloomWindowIcon();

} // namespace yarnloom
