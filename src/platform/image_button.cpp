/*
 * Shows a picture file on a label sized to fit it, and swaps in another file between onPressed and
 * onReleased. Only the paths are kept, so each swap reads its file again.
 */
#include "image_button.h"

#include <QImageReader>

namespace yarnloom {

QPixmap loadPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

ImageButton::ImageButton(QWidget* parent) : ClickLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool ImageButton::showPicture(const QString& path) {
    const QPixmap picture = loadPicture(path);
    // A file that cannot be read leaves the picture and size as they were.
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

void ImageButton::onPressed() {
    if (!pressed_.isEmpty()) {
        showPicture(pressed_);
    }
}

void ImageButton::onReleased() {
    // With no pressed picture nothing was swapped in, so nothing is put back.
    if (!pressed_.isEmpty() && !resting_.isEmpty()) {
        showPicture(resting_);
    }
}

} // namespace yarnloom
