#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "ui/actions.h"

class QTextBrowser;

namespace yarnloom {

// One window's keys for the help: its caption and its actions table.
struct WindowKeys {
    QString window;
    std::vector<ActionRow> rows;
    QString note = {}; // keys the window's lists handle themselves, said in words
};

// The help window (F1): how a story is written, saved, found in the library and played, then the
// keys of every window, as their actions tables hold them. Not modal; Esc closes it.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(const std::vector<WindowKeys>& windows, QWidget* parent = nullptr);

    // The page as HTML, made from the windows' tables.
    static QString page(const std::vector<WindowKeys>& windows);

private:
    QTextBrowser* txtHelp_ = nullptr;
};

} // namespace yarnloom
