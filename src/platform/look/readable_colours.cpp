/*
 * Measures the contrast between two colours by relative luminance and uses it to choose text,
 * marked-cell and underline colours that stand out from their background. The choosing functions
 * all go through contrastRatio(), which rests on relativeLuminance() and linear(). Only
 * keepTextReadable() changes widgets; the others just return colours.
 */
#include "readable_colours.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace yarnloom {

namespace {

// Undoes the sRGB transfer curve for a component from 0 to 1: 0.5 becomes about 0.214.
double linear(double component) {
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

} // namespace

// The weights add up to 1, so black gives 0 and white 1. Alpha plays no part.
double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Lighter over darker, so the order of the arguments does not matter: 1 for equal colours,
    // 1.05 / 0.05 = 21 for black and white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColour(const QColor& system, const QColor& background) {
    return contrastRatio(system, background) >= TextContrast ? system : QColor(Qt::black);
}

MarkedCell markedCellColours(const QPalette& palette) {
    const QColor fill = palette.color(QPalette::Highlight).lighter(170);
    // The text is judged against the lightened fill, which is what lies behind it, not against
    // Highlight itself.
    return {fill, readableTextColour(palette.color(QPalette::Text), fill)};
}

QColor visibleUnderlineColour(const QColor& background) {
    // In order of preference, as the first to pass wins. On white the bright red reaches about 4.0
    // and the darker one about 6.5.
    const std::array<QColor, 4> candidates{QColor(0xFF, 0x00, 0x00), QColor(0xC0, 0x00, 0x00),
                                           QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0xFF, 0xFF)};
    for (const QColor& candidate : candidates) {
        if (contrastRatio(candidate, background) >= MarkContrast) {
            return candidate;
        }
    }
    // Black or white reaches 4.5:1 on any colour; white was tried above.
    return Qt::black;
}

void keepTextReadable(QWidget& window) {
    constexpr std::array<std::pair<QPalette::ColorRole, QPalette::ColorRole>, 3> pairs{{
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    }};
    constexpr std::array<QPalette::ColorGroup, 3> groups{QPalette::Active, QPalette::Inactive,
                                                         QPalette::Disabled};
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Controls without a palette of their own inherit text and background together and are
        // left alone.
        if (control->isWindow() || !control->testAttribute(Qt::WA_SetPalette)) {
            continue;
        }
        QPalette colours = control->palette();
        bool changed = false;
        for (const auto& [text, background] : pairs) {
            for (const QPalette::ColorGroup group : groups) {
                // Only a background set without its text colour is at issue; a text colour set on
                // purpose stays. One set below counts as set too, so a second call keeps it.
                if (!colours.isBrushSet(group, background) || colours.isBrushSet(group, text)) {
                    continue;
                }
                const QColor readable = readableTextColour(colours.color(group, text),
                                                           colours.color(group, background));
                // An unchanged colour is not written, so it goes on following the inherited
                // palette.
                if (readable != colours.color(group, text)) {
                    colours.setColor(group, text, readable);
                    changed = true;
                }
            }
        }
        if (changed) {
            control->setPalette(colours);
        }
    }
}

} // namespace yarnloom
