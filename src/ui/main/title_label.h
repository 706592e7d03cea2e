#pragma once

#include "platform/click_label.h"

namespace yarnloom {

// The title and footer labels: a clickable label whose colours cycle with the title colours
// while its single-line border keeps the window's text colour.
class TitleLabel : public ClickLabel {
    Q_OBJECT

public:
    explicit TitleLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace yarnloom
