#pragma once

#include <QFont>
#include <QStaticText>

#include "platform/click_label.h"

namespace yarnloom {

// The title and footer labels: a clickable label whose colours cycle with the title colours
// while its single-line border keeps the window's text colour. The colour cycle repaints it a dozen
// times a second, so the layout of its text is kept between paints.
class TitleLabel : public ClickLabel {
    Q_OBJECT

public:
    explicit TitleLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStaticText laidOut_;
    QFont laidOutFont_;
};

} // namespace yarnloom
