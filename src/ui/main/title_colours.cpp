#include "title_colours.h"

namespace yarnloom {

namespace {
// Every component is 0 or 255, both multiples of the step, so a moving component lands exactly
// on its target.
constexpr std::int16_t Step = 15;
} // namespace

void TitleColourCycle::StartTitleColours() {
    TitleColours_ = {{
        {255, 255, 255}, // white
        {255, 255, 0},   // yellow
        {255, 0, 0},     // red
        {255, 0, 255},   // magenta
        {0, 0, 0},       // black
        {0, 255, 0},     // green
        {0, 0, 255},     // blue
        {0, 255, 255},   // cyan
    }};
    TargetColour_ = 2;
    CurrentColour_ = {255, 255, 255};
}

std::int16_t TitleColourCycle::NextColourIndex(std::int16_t index) {
    return index >= TitleColourCount ? std::int16_t{1} : static_cast<std::int16_t>(index + 1);
}

bool TitleColourCycle::tick() {
    const Colour& target = TitleColours(TargetColour_);
    Colour step{};
    for (std::size_t c = 0; c < 3; ++c) {
        step[c] = static_cast<std::int16_t>(target[c] > CurrentColour_[c]   ? 1
                                            : target[c] < CurrentColour_[c] ? -1
                                                                            : 0);
    }
    if (CurrentColour_ == target) {
        TargetColour_ = NextColourIndex(TargetColour_);
        return false;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        CurrentColour_[c] = static_cast<std::int16_t>(CurrentColour_[c] + step[c] * Step);
    }
    return true;
}

} // namespace yarnloom
