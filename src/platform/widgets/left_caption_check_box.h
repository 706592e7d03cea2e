#pragma once

#include <QCheckBox>

namespace yarnloom {

// A check box with its caption at the left and the box at the right end. The caption wraps onto
// further lines when it is wider than the room left of the box, and a click anywhere on the
// control toggles it.
class LeftCaptionCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit LeftCaptionCheckBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect boxRect() const;
    QRect captionRect() const;
};

} // namespace yarnloom
