#include "image_button.h"

#include <QImageReader>
#include <QMouseEvent>

#include <utility>

namespace yarnloom {

QPixmap loadPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

ImageButton::ImageButton(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool ImageButton::showPicture(const QString& path) {
    const QPixmap picture = loadPicture(path);
    if (picture.isNull()) {
        return false;
    }
    setPixmap(picture);
    resize(picture.size());
    return true;
}

void ImageButton::setPictureFiles(const QString& resting, const QString& pressed) {
    resting_ = resting;
    pressed_ = pressed;
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    down_ = true;
    if (!pressed_.isEmpty()) {
        showPicture(pressed_);
    }
    emit pressed();
    event->accept();
}

// The second press of a double-click is neither a press nor a click; only its release is seen.
void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
    down_ = true;
    doubleClick_ = true;
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!down_) {
        return;
    }
    down_ = false;
    const bool wasDoubleClick = std::exchange(doubleClick_, false);
    if (!pressed_.isEmpty() && !resting_.isEmpty()) {
        showPicture(resting_);
    }
    emit released();
    event->accept();
    if (!wasDoubleClick && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace yarnloom
