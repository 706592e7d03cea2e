#pragma once

#include <QFrame>

namespace yarnloom {

// A flat panel with rounded corners: filled with its palette's window colour and outlined
// 1 pixel wide in its window-text colour, both anti-aliased, the same in every state.
class RoundedPanel : public QFrame {
public:
    explicit RoundedPanel(QWidget* parent = nullptr);

    static constexpr int Radius = 9;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace yarnloom
