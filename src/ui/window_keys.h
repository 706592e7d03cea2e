#pragma once

#include <QKeySequence>
#include <QWidget>

#include <functional>

namespace yarnloom {

// A key of a window that belongs to no command row of its own (a dialog's Escape, the search
// box's Ctrl+F): one action made as makeActions makes them, so it too is inactive while the
// window is disabled.
void addWindowKey(QWidget& window, const QKeySequence& key, std::function<void()> command);

} // namespace yarnloom
