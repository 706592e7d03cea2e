#pragma once

#include <QLabel>

namespace yarnloom {

// A label that reports press and release for any mouse button, and clicked() only when the
// release is over the label. The second press of a double-click is neither a press nor a click,
// so a double-click counts as one click.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);

    // Reports a click as a mouse click over the label does, for keys and screen readers.
    void click() { emit clicked(); }

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Hooks for subclasses, called before the signals.
    virtual void onPressed() {}
    virtual void onReleased() {}

private:
    bool down_ = false;
    bool doubleClick_ = false;
};

} // namespace yarnloom
