#include "image_button.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

#include "platform/qt_text.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/host_file.h"

namespace yarnloom {

namespace {

// Only a regular file is read: a FIFO or device in a picture's place (a home others may write
// can hold one) would hold the window's start for ever. The file checked is the file read.
QImage readImage(const QString& path) {
    int handle = -1;
    try {
        handle = OpenRegularFileForReading(toStdString(path));
    } catch (const Error&) {
        return {};
    }
    QFile file;
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        host::closeFile(handle);
        return {};
    }
    QImageReader reader(&file);
    return reader.read();
}

} // namespace

QString doubleSizePicturePath(const QString& path) {
    const qsizetype nameStart =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype at = dot > nameStart ? dot : path.size();
    return path.left(at) + QStringLiteral("@2x") + path.mid(at);
}

QPixmap loadPicture(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio > 1) {
        QImage sharp = readImage(doubleSizePicturePath(path));
        if (!sharp.isNull()) {
            // Set here too: Qt's reader does so from the name only unless that is switched off.
            sharp.setDevicePixelRatio(2);
            return QPixmap::fromImage(sharp);
        }
    }
    const QImage image = readImage(path);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

ImageButton::ImageButton(QWidget* parent) : ClickLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool ImageButton::showPicture(const QString& path) {
    const QPixmap picture = loadPicture(path, devicePixelRatioF());
    if (picture.isNull()) {
        return false;
    }
    setPixmap(picture);
    resize(picture.deviceIndependentSize().toSize());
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
    // Without a pressed picture the press changed nothing, so there is nothing to put back.
    if (!pressed_.isEmpty() && !resting_.isEmpty()) {
        showPicture(resting_);
    }
}

} // namespace yarnloom
