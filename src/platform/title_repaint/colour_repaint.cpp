#include "colour_repaint.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if defined(YARNLOOM_X11_RENDER) && QT_CONFIG(xcb)
#define YARNLOOM_COLOUR_REPAINT 1
#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#endif
#include <cstdlib>
#include <string_view>

namespace yarnloom {

namespace {

// YARNLOOM_NO_QUICK_REPAINT=1 sends every tick through Qt's repaint: for an X server or a
// compositor that draws the quick repaint wrongly, and to compare the two.
[[maybe_unused]] bool quickRepaintSwitchedOff() {
    const char* value = std::getenv("YARNLOOM_NO_QUICK_REPAINT");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

} // namespace

#ifdef YARNLOOM_COLOUR_REPAINT

namespace {

template <typename Reply> struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

xcb_render_color_t renderColour(const QColor& colour) {
    const QRgb rgba = colour.rgba();
    return {static_cast<std::uint16_t>(qRed(rgba) * 257),
            static_cast<std::uint16_t>(qGreen(rgba) * 257),
            static_cast<std::uint16_t>(qBlue(rgba) * 257),
            static_cast<std::uint16_t>(qAlpha(rgba) * 257)};
}

// The X server's (pixman's) product of two 8-bit values, rounded as it rounds.
int renderMultiply(int a, int b) {
    const int t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

xcb_rectangle_t xRect(const QRect& rect) {
    return {static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())};
}

// The Render format of a window's visual, or 0.
xcb_render_pictformat_t visualFormat(const xcb_render_query_pict_formats_reply_t& formats,
                                     xcb_visualid_t visual) {
    for (auto screen = xcb_render_query_pict_formats_screens_iterator(&formats); screen.rem;
         xcb_render_pictscreen_next(&screen)) {
        for (auto depth = xcb_render_pictscreen_depths_iterator(screen.data); depth.rem;
             xcb_render_pictdepth_next(&depth)) {
            const xcb_render_pictvisual_t* visuals = xcb_render_pictdepth_visuals(depth.data);
            for (int i = 0; i < xcb_render_pictdepth_visuals_length(depth.data); ++i) {
                if (visuals[i].visual == visual) {
                    return visuals[i].format;
                }
            }
        }
    }
    return 0;
}

// The 32-bit format with alpha laid out as Qt's ARGB32 images, or 0.
xcb_render_pictformat_t argb32Format(const xcb_render_query_pict_formats_reply_t& formats) {
    const xcb_render_pictforminfo_t* info = xcb_render_query_pict_formats_formats(&formats);
    for (int i = 0; i < xcb_render_query_pict_formats_formats_length(&formats); ++i) {
        const xcb_render_directformat_t& d = info[i].direct;
        if (info[i].type == XCB_RENDER_PICT_TYPE_DIRECT && info[i].depth == 32 &&
            d.alpha_shift == 24 && d.alpha_mask == 0xff && d.red_shift == 16 &&
            d.red_mask == 0xff && d.green_shift == 8 && d.green_mask == 0xff && d.blue_shift == 0 &&
            d.blue_mask == 0xff) {
            return info[i].id;
        }
    }
    return 0;
}

// A request whose failure is of no consequence: the X server frees a window's pictures with the
// window, so freeing one of them afterwards fails.
void discardError(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    xcb_discard_reply(connection, cookie.sequence);
}

bool hasPixmapDepth32(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == 32 && format.data->bits_per_pixel == 32) {
            return true;
        }
    }
    return false;
}

// A picture held by the X server: an ARGB32 image uploaded once and drawn from many times.
struct ServerPicture {
    xcb_pixmap_t pixmap = 0;
    xcb_render_picture_t picture = 0;

    void release(xcb_connection_t* connection) {
        if (picture != 0) {
            discardError(connection, xcb_render_free_picture_checked(connection, picture));
            discardError(connection, xcb_free_pixmap_checked(connection, pixmap));
        }
        picture = 0;
        pixmap = 0;
    }
};

} // namespace

struct ColourRepaint::Screen : QObject {
    // A sibling stacked above the widget and covering part of it, as Qt last painted it.
    struct Cover {
        QPointer<QWidget> widget;
        QRect geometry; // in the host window's coordinates
        ServerPicture look;
        bool stale = true;
    };

    QWidget& widget;
    std::function<void(QPainter&)> paintInk;
    xcb_connection_t* connection = nullptr;
    ReplyPtr<xcb_render_query_pict_formats_reply_t> formats;
    xcb_render_pictformat_t argb32 = 0;

    // Set up for one X window: the one holding the widget.
    QPointer<QWindow> hostWindow;
    xcb_window_t window = 0;
    xcb_window_t unusableWindow = 0; // one whose visual Render cannot draw on
    xcb_render_picture_t windowPicture = 0;
    ServerPicture inkColour; // one pixel, repeated
    // The ink's masks for the pairs of component values met so far, for the widget's size.
    struct InkLevel {
        int back;
        int ink;
        QRect box; // what the ink covers, in the widget's coordinates
        std::array<ServerPicture, 3> masks;
    };
    static constexpr std::size_t MaxInkLevels = 64;
    std::deque<InkLevel> inkLevels;
    QSize inkSize;
    bool inkStale = true;
    std::vector<Cover> covers;
    std::vector<std::pair<QWidget*, QRect>> found; // kept to spare an allocation at each paint
    QRect clip;                                    // the window picture's, once set
    bool rendering = false;

    bool probed = false; // whether the X server has been asked what it can do

    Screen(QWidget& w, std::function<void(QPainter&)> ink) : widget(w), paintInk(std::move(ink)) {}

    // Asked at the first quick repaint rather than when the widget is made, so the round trips
    // stay off the window's start-up. Until then every upload counts as stale.
    void probe() {
        probed = true;
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            return;
        }
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (c == nullptr || xcb_connection_has_error(c) != 0) {
            return;
        }
        const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
        if (render == nullptr || render->present == 0 || !hasPixmapDepth32(c)) {
            return;
        }
        // Component alpha, repeat and the requests used here are all older than Render 0.8.
        ReplyPtr<xcb_render_query_version_reply_t> version(xcb_render_query_version_reply(
            c, xcb_render_query_version(c, XCB_RENDER_MAJOR_VERSION, XCB_RENDER_MINOR_VERSION),
            nullptr));
        if (!version || (version->major_version == 0 && version->minor_version < 8)) {
            return;
        }
        formats.reset(
            xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
        argb32 = formats ? argb32Format(*formats) : 0;
        if (argb32 == 0) {
            return;
        }
        connection = c;
        widget.installEventFilter(this);
    }

    ~Screen() override {
        // Qt's connection ends with the application.
        if (connection != nullptr && QCoreApplication::instance() != nullptr &&
            xcb_connection_has_error(connection) == 0) {
            releaseWindow();
            xcb_flush(connection);
        }
    }

    void releaseWindow() {
        for (Cover& cover : covers) {
            cover.look.release(connection);
        }
        covers.clear();
        releaseInk();
        inkColour.release(connection);
        if (windowPicture != 0) {
            discardError(connection, xcb_render_free_picture_checked(connection, windowPicture));
        }
        windowPicture = 0;
        window = 0;
        clip = QRect();
        inkStale = true;
        if (hostWindow) {
            hostWindow->removeEventFilter(this);
        }
        hostWindow = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Expose:
            // Qt shows what its backing store holds where the window is exposed, and that holds
            // the colours Qt last painted: the widget is repainted by Qt first.
            if (watched == hostWindow) {
                widget.update();
            }
            break;
        case QEvent::Paint:
            // Whatever Qt paints may look different from what was uploaded: the widget's text,
            // a sibling's picture.
            if (!rendering) {
                if (watched == &widget) {
                    inkStale = true;
                }
                for (Cover& cover : covers) {
                    cover.stale = cover.stale || cover.widget == watched;
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

    bool setUpWindow(QWidget& host, QWindow& qtWindow) {
        const auto id = static_cast<xcb_window_t>(host.internalWinId());
        if (id == window && windowPicture != 0) {
            return true;
        }
        if (id == unusableWindow) {
            return false;
        }
        releaseWindow();
        xcb_generic_error_t* error = nullptr; // a window gone already: no reply, no warning
        ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, id), &error));
        std::free(error);
        const xcb_render_pictformat_t format =
            attributes ? visualFormat(*formats, attributes->visual) : 0;
        if (format == 0) {
            unusableWindow = id;
            return false;
        }
        window = id;
        windowPicture = xcb_generate_id(connection);
        xcb_render_create_picture(connection, windowPicture, window, format, 0, nullptr);
        const std::uint32_t repeat = XCB_RENDER_REPEAT_NORMAL;
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(Qt::transparent);
        inkColour = upload(pixel, XCB_RENDER_CP_REPEAT, &repeat);
        hostWindow = &qtWindow;
        qtWindow.installEventFilter(this);
        return true;
    }

    // Sends image to the X server as a picture of its own.
    ServerPicture upload(const QImage& image, std::uint32_t valueMask = 0,
                         const std::uint32_t* values = nullptr) {
        ServerPicture uploaded;
        uploaded.pixmap = xcb_generate_id(connection);
        xcb_create_pixmap(connection, 32, uploaded.pixmap, window,
                          static_cast<std::uint16_t>(image.width()),
                          static_cast<std::uint16_t>(image.height()));
        const xcb_gcontext_t gc = xcb_generate_id(connection);
        xcb_create_gc(connection, gc, uploaded.pixmap, 0, nullptr);
        // In bands of rows that each fit in one request.
        const std::size_t maxBytes = std::size_t{xcb_get_maximum_request_length(connection)} * 4 -
                                     sizeof(xcb_put_image_request_t);
        const auto stride = static_cast<std::size_t>(image.bytesPerLine());
        const int rowsPerRequest = std::max(1, static_cast<int>(maxBytes / stride));
        for (int y = 0; y < image.height(); y += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, image.height() - y);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, uploaded.pixmap, gc,
                          static_cast<std::uint16_t>(image.width()),
                          static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, 32,
                          static_cast<std::uint32_t>(stride * static_cast<std::size_t>(rows)),
                          image.constScanLine(y));
        }
        xcb_free_gc(connection, gc);
        uploaded.picture = xcb_generate_id(connection);
        xcb_render_create_picture(connection, uploaded.picture, uploaded.pixmap, argb32, valueMask,
                                  values);
        return uploaded;
    }

    // The ink for one pair of component values, back under ink, as Qt paints it: a mask for each
    // of red, green and blue that the X server blends to exactly the value Qt's painting gives
    // (Qt's blend of text is not a straight mix of the two colours, so a single coverage mask
    // would draw the text in another weight). Empty when the ink cannot be drawn so.
    const InkLevel* inkLevel(int back, int ink) {
        for (const InkLevel& level : inkLevels) {
            if (level.back == back && level.ink == ink) {
                return &level;
            }
        }
        if (inkLevels.size() >= MaxInkLevels) {
            return nullptr;
        }
        QImage painted(widget.size(), QImage::Format_ARGB32_Premultiplied);
        painted.setDotsPerMeterX(qRound(widget.logicalDpiX() / 0.0254));
        painted.setDotsPerMeterY(qRound(widget.logicalDpiY() / 0.0254));
        if (painted.logicalDpiX() != widget.logicalDpiX() ||
            painted.logicalDpiY() != widget.logicalDpiY()) {
            return nullptr; // its text would take another size
        }
        painted.fill(QColor(back, back, back));
        {
            QPainter painter(&painted);
            painter.setPen(QColor(ink, ink, ink));
            paintInk(painter);
        }
        // For each value the X server's blend can give, the mask value that gives it.
        std::array<int, 256> maskFor{};
        maskFor.fill(-1);
        for (int m = 0; m < 256; ++m) {
            const int value = std::min(255, renderMultiply(back, 255 - m) + renderMultiply(ink, m));
            if (maskFor[static_cast<std::size_t>(value)] < 0) {
                maskFor[static_cast<std::size_t>(value)] = m;
            }
        }
        const QRgb plain = qRgb(back, back, back);
        QRect box;
        for (int y = 0; y < painted.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
            for (int x = 0; x < painted.width(); ++x) {
                if (line[x] != plain) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        InkLevel level{back, ink, box, {}};
        if (box.isEmpty()) {
            inkLevels.push_back(level);
            return &inkLevels.back();
        }
        for (int component = 0; component < 3; ++component) {
            const int shift = 16 - 8 * component; // red, green, blue
            QImage mask(box.size(), QImage::Format_ARGB32);
            for (int y = 0; y < box.height(); ++y) {
                const auto* from =
                    reinterpret_cast<const QRgb*>(painted.constScanLine(box.top() + y)) +
                    box.left();
                auto* to = reinterpret_cast<QRgb*>(mask.scanLine(y));
                for (int x = 0; x < box.width(); ++x) {
                    const int value = static_cast<int>((from[x] >> shift) & 0xff);
                    const int m = maskFor[static_cast<std::size_t>(value)];
                    if (m < 0) {
                        return nullptr; // a value the server cannot give: Qt paints it
                    }
                    to[x] = static_cast<QRgb>(m) << shift;
                }
            }
            const std::uint32_t componentAlpha = 1;
            level.masks[static_cast<std::size_t>(component)] =
                upload(mask, XCB_RENDER_CP_COMPONENT_ALPHA, &componentAlpha);
        }
        inkLevels.push_back(level);
        return &inkLevels.back();
    }

    void releaseInk() {
        for (InkLevel& level : inkLevels) {
            for (ServerPicture& mask : level.masks) {
                mask.release(connection);
            }
        }
        inkLevels.clear();
    }

    // The siblings (and the ancestors' siblings) stacked above the widget that cover part of it,
    // in the order Qt paints them; their pictures rendered again where Qt has painted them since.
    void findCovers(QWidget& host, const QRect& area) {
        // Looked over at every paint, which is cheap; pictures are made only for what changed.
        found.clear();
        for (QWidget* below = &widget; below != &host && below->parentWidget() != nullptr;
             below = below->parentWidget()) {
            const QWidget* parent = below->parentWidget();
            const QPoint origin = parent == &host ? QPoint() : parent->mapTo(&host, QPoint());
            const QObjectList& siblings = parent->children();
            for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
                if (!siblings[i]->isWidgetType()) {
                    continue;
                }
                auto* sibling = static_cast<QWidget*>(siblings[i]);
                if (sibling->isWindow() || !sibling->isVisible()) {
                    continue;
                }
                const QRect geometry = sibling->geometry().translated(origin);
                if (geometry.intersects(area)) {
                    found.push_back({sibling, geometry});
                }
            }
        }
        if (std::equal(found.begin(), found.end(), covers.begin(), covers.end(),
                       [](const std::pair<QWidget*, QRect>& now, const Cover& cover) {
                           return cover.widget == now.first && cover.geometry == now.second &&
                                  !cover.stale;
                       })) {
            return;
        }
        std::vector<Cover> next;
        for (const auto& [sibling, geometry] : found) {
            Cover& cover = next.emplace_back(Cover{sibling, geometry, {}, true});
            for (Cover& old : covers) {
                if (old.widget == sibling && old.geometry == geometry && !old.stale) {
                    std::swap(cover.look, old.look);
                    cover.stale = false;
                }
            }
        }
        for (Cover& old : covers) {
            old.look.release(connection);
            if (old.widget && std::none_of(next.begin(), next.end(), [&](const Cover& c) {
                    return c.widget == old.widget;
                })) {
                old.widget->removeEventFilter(this);
            }
        }
        covers = std::move(next);
        for (Cover& cover : covers) {
            if (cover.stale) {
                QImage look(cover.geometry.size(), QImage::Format_ARGB32_Premultiplied);
                look.fill(Qt::transparent);
                rendering = true;
                cover.widget->render(&look, QPoint(), QRegion(), QWidget::DrawChildren);
                rendering = false;
                cover.look = upload(look);
                cover.widget->installEventFilter(this);
                cover.stale = false;
            }
        }
    }

    bool hasChildWidgets() const {
        const QObjectList& children = widget.children();
        return std::any_of(children.begin(), children.end(),
                           [](const QObject* child) { return child->isWidgetType(); });
    }

    bool paint(const Look& look) {
        if (!probed) {
            probe();
        }
        if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
            return false;
        }
        QWidget* host = widget.nativeParentWidget();
        QWindow* qtWindow = host != nullptr ? host->windowHandle() : nullptr;
        if (qtWindow == nullptr || !qtWindow->isExposed() || !widget.isVisible() ||
            !widget.updatesEnabled() || widget.devicePixelRatioF() != 1.0 ||
            widget.internalWinId() != 0 || hasChildWidgets()) {
            return false;
        }
        if (!look.back.isValid() || look.back.alpha() != 255 || look.ink.alpha() != 255 ||
            look.frame.alpha() != 255 || !setUpWindow(*host, *qtWindow)) {
            return false; // colours over what is below are for Qt to blend
        }
        // The part of the widget its ancestors leave visible, in the window's coordinates.
        const QPoint at = widget.mapTo(host, QPoint());
        QRect area(at, widget.size());
        for (QWidget* ancestor = widget.parentWidget(); ancestor != nullptr && area.isValid();
             ancestor = ancestor == host ? nullptr : ancestor->parentWidget()) {
            area &= QRect(ancestor->mapTo(host, QPoint()), ancestor->size());
        }
        if (area.isEmpty()) {
            return true;
        }
        if (inkStale || inkSize != widget.size()) {
            releaseInk();
            inkSize = widget.size();
            inkStale = false;
        }
        const QRgb back = look.back.rgb();
        const QRgb ink = look.ink.rgb();
        const std::array<const InkLevel*, 3> levels{inkLevel(qRed(back), qRed(ink)),
                                                    inkLevel(qGreen(back), qGreen(ink)),
                                                    inkLevel(qBlue(back), qBlue(ink))};
        if (std::find(levels.begin(), levels.end(), nullptr) != levels.end()) {
            return false;
        }
        findCovers(*host, area);

        if (area != clip) {
            const xcb_rectangle_t rect = xRect(area);
            xcb_render_set_picture_clip_rectangles(connection, windowPicture, 0, 0, 1, &rect);
            clip = area;
        }
        const xcb_rectangle_t whole = xRect(QRect(at, widget.size()));
        xcb_render_fill_rectangles(connection, XCB_RENDER_PICT_OP_SRC, windowPicture,
                                   renderColour(look.back), 1, &whole);
        std::vector<xcb_rectangle_t> frame;
        for (const QRect& rect : look.frameRects) {
            frame.push_back(xRect(rect.translated(at)));
        }
        xcb_render_fill_rectangles(connection, XCB_RENDER_PICT_OP_SRC, windowPicture,
                                   renderColour(look.frame),
                                   static_cast<std::uint32_t>(frame.size()), frame.data());
        const xcb_rectangle_t pixel{0, 0, 1, 1};
        xcb_render_fill_rectangles(connection, XCB_RENDER_PICT_OP_SRC, inkColour.picture,
                                   renderColour(look.ink), 1, &pixel);
        for (std::size_t component = 0; component < 3; ++component) {
            const InkLevel& level = *levels[component];
            if (level.box.isEmpty()) {
                continue;
            }
            const QPoint to = level.box.topLeft() + at;
            xcb_render_composite(connection, XCB_RENDER_PICT_OP_OVER, inkColour.picture,
                                 level.masks[component].picture, windowPicture, 0, 0, 0, 0,
                                 static_cast<std::int16_t>(to.x()),
                                 static_cast<std::int16_t>(to.y()),
                                 static_cast<std::uint16_t>(level.box.width()),
                                 static_cast<std::uint16_t>(level.box.height()));
        }
        for (const Cover& cover : covers) {
            xcb_render_composite(connection, XCB_RENDER_PICT_OP_OVER, cover.look.picture,
                                 XCB_RENDER_PICTURE_NONE, windowPicture, 0, 0, 0, 0,
                                 static_cast<std::int16_t>(cover.geometry.x()),
                                 static_cast<std::int16_t>(cover.geometry.y()),
                                 static_cast<std::uint16_t>(cover.geometry.width()),
                                 static_cast<std::uint16_t>(cover.geometry.height()));
        }
        xcb_flush(connection);
        return true;
    }
};

ColourRepaint::ColourRepaint(QWidget& widget, std::function<void(QPainter&)> paintInk) {
    if (!quickRepaintSwitchedOff()) {
        screen_ = std::make_unique<Screen>(widget, std::move(paintInk));
    }
}

ColourRepaint::~ColourRepaint() = default;

bool ColourRepaint::paint(const Look& look) {
    return screen_ && screen_->paint(look);
}

#else

struct ColourRepaint::Screen {};

ColourRepaint::ColourRepaint(QWidget&, std::function<void(QPainter&)>) {}

ColourRepaint::~ColourRepaint() = default;

bool ColourRepaint::paint(const Look&) {
    return false;
}

#endif

} // namespace yarnloom
