#include "window_icon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace yarnloom {

namespace {

// The icon's pictures, decoded the first time any of them is needed: the program's start needs
// only the sizes (a window manager asks for the pixels when the window is made on X11; the
// offscreen platform never does), and decoding all seven, up to 256 pixels, takes some
// milliseconds. Once decoded, every answer is the one a plain QIcon of the same pictures gives.
class DecodedWhenNeeded : public QIconEngine {
public:
    DecodedWhenNeeded() : icon_(std::make_shared<QIcon>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // As Qt's own engine paints: the picture for the rectangle's size in device pixels.
        const QPaintDevice* device = painter->device();
        const qreal ratio =
            device != nullptr ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    // Known without decoding, chosen as Qt's own engine chooses: the smallest picture at least
    // as large as asked (by area), else the largest, shrunk to fit what was asked.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        int chosen = WindowIconSizes.back();
        for (const int each : WindowIconSizes) {
            if (each * each >= size.width() * size.height()) {
                chosen = each;
                break;
            }
        }
        QSize actual(chosen, chosen);
        if (actual.width() > size.width() || actual.height() > size.height()) {
            actual.scale(size, Qt::KeepAspectRatio);
        }
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return decoded().pixmap(size, 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (!icon_->isNull()) {
            return icon_->availableSizes(mode, state);
        }
        // The pictures are all added for the normal mode and the off state.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int size : WindowIconSizes) {
                sizes << QSize(size, size);
            }
        }
        return sizes;
    }

    bool isNull() override { return false; }

    // Copies share the pictures: decoded once for all of them.
    QIconEngine* clone() const override { return new DecodedWhenNeeded(*this); }

private:
    DecodedWhenNeeded(const DecodedWhenNeeded& other) = default;

    // Each picture is read as the PNG it is: a reader left to guess the format would load every
    // image plugin (and the SVG library) to ask each whether it knows the file.
    const QIcon& decoded() {
        if (icon_->isNull()) {
            for (const int size : WindowIconSizes) {
                QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
                reader.setAutoDetectImageFormat(false);
                icon_->addPixmap(QPixmap::fromImage(reader.read()));
            }
        }
        return *icon_;
    }

    std::shared_ptr<QIcon> icon_;
};

} // namespace

// Every size the desktop's icon theme gets (res/icons/), so the task bar, the switcher and the
// title bar each take a sharp one rather than one picture scaled. The application keeps the
// icon, so the pictures are decoded once however many windows and choosers carry it.
QIcon yarnloomWindowIcon() {
    if (QGuiApplication::windowIcon().isNull()) {
        QGuiApplication::setWindowIcon(QIcon(new DecodedWhenNeeded));
    }
    return QGuiApplication::windowIcon();
}

void carryMainWindowIcon(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        window.setWindowIcon(yarnloomWindowIcon());
        return;
    }
    class AfterFirstPaint : public QObject {
    public:
        explicit AfterFirstPaint(QWidget& window) : QObject(&window) {
            window.installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == parent() && event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                // Queued, so that the paint is done and on the screen first.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        static_cast<QWidget*>(parent())->setWindowIcon(yarnloomWindowIcon());
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
    };
    new AfterFirstPaint(window);
}

} // namespace yarnloom
