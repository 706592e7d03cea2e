#include "window_icon.h"

namespace yarnloom {

QIcon yarnloomWindowIcon() {
    return QIcon(QStringLiteral(":/icons/yarnloom.png"));
}

} // namespace yarnloom
