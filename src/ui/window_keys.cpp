/*
 * Wraps one key and its command in a single-row table for makeActions.
 */
#include "window_keys.h"

#include "ui/actions.h"

namespace yarnloom {

void addWindowKey(QWidget& window, const QKeySequence& key, std::function<void()> command) {
    makeActions(window, {{"", "", {key}, {}, false, std::move(command)}});
}

} // namespace yarnloom
