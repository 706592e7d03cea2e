#pragma once

#include <QIcon>

namespace yarnloom {

// The icon both windows carry, from the program's resources; the application's icon too.
QIcon yarnloomWindowIcon();

} // namespace yarnloom
