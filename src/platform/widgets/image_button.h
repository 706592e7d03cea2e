#pragma once

#include <QString>

#include "platform/widgets/click_label.h"

namespace yarnloom {

// Reads a picture file afresh (nothing is cached between calls). Returns a null pixmap when the
// file is missing or unreadable. For a device pixel ratio above 1 it reads the picture drawn at
// twice the size beside it ("Save@2x.gif" for "Save.gif") when there is one, marked with a ratio
// of 2 so it keeps the plain picture's size in device-independent pixels.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio = 1);

// The name of the picture drawn at twice the size: "@2x" before the file name's extension.
QString doubleSizePicturePath(const QString& path);

// A picture used as a button. It shows its picture at the picture's own size with its top-left
// corner fixed, reports press and release for any mouse button, and reports clicked() only when
// the release is over the control. It never takes the focus.
//
// With pictures set, a press shows the pressed picture and a release the resting one, each read
// from its file at that moment; the release comes before clicked().
class ImageButton : public ClickLabel {
    Q_OBJECT

public:
    explicit ImageButton(QWidget* parent = nullptr);

    // Shows the picture in path and takes its size in device-independent pixels, sharp on a
    // high-density screen. When the file cannot be read the control keeps its size and stays
    // clickable; returns false then.
    bool showPicture(const QString& path);

    // The files shown at rest and while pressed; an empty pressed path keeps one picture.
    void setPictureFiles(const QString& resting, const QString& pressed);

protected:
    void onPressed() override;
    void onReleased() override;

private:
    QString resting_;
    QString pressed_;
};

} // namespace yarnloom
