#pragma once

#include <QIcon>

namespace yarnloom {

// The icon both windows carry, from the program's resources.
QIcon yarnloomWindowIcon();

} // namespace yarnloom
