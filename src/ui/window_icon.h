#pragma once

#include <QIcon>
#include <QWidget>

#include <array>

namespace yarnloom {

// The sizes of the icon, in pixels, as installed for the desktop's icon theme.
constexpr std::array<int, 7> WindowIconSizes{16, 24, 32, 48, 64, 128, 256};

// The icon both windows carry, at each of those sizes, from the program's resources; the
// application's icon too.
QIcon yarnloomWindowIcon();

// Gives the main window that icon, the application with it. On X11 the window sends its icon,
// all seven pictures, to the X server as it is made and again as its icon is set, which the
// first paint waits for; there the icon is given just after the window's first paint instead.
void carryMainWindowIcon(QWidget& window);

} // namespace yarnloom
