#pragma once

#include <QPushButton>

namespace yarnloom {

// A push button whose text wraps at word boundaries once it is wider than WrapWidth, so a long
// response stays readable in full without widening the window beyond the screen. Its text is a
// button's text: "&&" shows as "&", and a screen reader reads it as the button's name.
class ResponseButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    static constexpr int WrapWidth = 440;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace yarnloom
