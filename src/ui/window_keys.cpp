#include "window_keys.h"

#include <QShortcut>

namespace yarnloom {

void addWindowKey(QWidget& window, const QKeySequence& key, std::function<void()> command) {
    auto* shortcut = new QShortcut(key, &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window,
                     [&window, command = std::move(command)] {
                         if (window.isEnabled()) {
                             command();
                         }
                     });
}

} // namespace yarnloom
