#pragma once

#include <array>
#include <cstdint>

namespace yarnloom {

// Red, green and blue, each 0 to 255.
using Colour = std::array<std::int16_t, 3>;

inline constexpr int TitleColourCount = 8;

// The colour cycle of the title and footer labels: eight colours approached one after another in
// steps of 15 per component. Kept apart from the window so that its rhythm can be stepped and
// checked tick by tick.
class TitleColourCycle {
public:
    // Fills the colour table and starts from white, heading for yellow.
    void StartTitleColours();

    // One tick. Returns true when CurrentColour moved and the labels are to be painted; false on
    // the tick that only turns to the next target.
    bool tick();

    // The index after index, wrapping from the last colour (8, or anything above) to 1.
    static std::int16_t NextColourIndex(std::int16_t index);

    const Colour& CurrentColour() const { return CurrentColour_; }
    std::int16_t TargetColour() const { return TargetColour_; }
    // index 1 to 8
    const Colour& TitleColours(int index) const { return TitleColours_.at(index - 1); }

private:
    std::array<Colour, TitleColourCount> TitleColours_{};
    Colour CurrentColour_{255, 255, 255};
    std::int16_t TargetColour_ = 2;
};

} // namespace yarnloom
