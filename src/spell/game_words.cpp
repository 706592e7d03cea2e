/*
 * Gathers the words the spell checker accepts whatever its dictionary says: two fixed lists, and
 * the captions and list items of the story attributes. The texts pass through SplitWords, which
 * the checker also uses on the writer's text, so the words stored are cut the same way as the
 * words looked up. A word may come out more than once; the set in SpellChecker keeps one.
 */
#include "game_words.h"

#include <string_view>

#include "spell/words.h"
#include "story/attributes.h"

namespace yarnloom {
namespace {

// Lower-case entries also cover their capitalised and all-capital forms.
constexpr std::string_view Golf[] = {
    // Scores and play.
    "albatross", "albatrosses", "birdie", "birdied", "birdies", "birdieing", "bogey", "bogeyed",
    "bogeys", "bogeying", "eagle", "eagled", "eagles", "par", "pars", "parred", "condor", "ace",
    "aced", "mulligan", "mulligans", "gimme", "gimmes", "fore", "handicap", "handicaps",
    "handicapper", "scorecard", "scorecards", "stableford", "matchplay", "strokeplay", "foursome",
    "foursomes", "fourball", "fourballs", "threesome", "greensome", "skins", "pro", "pros",
    "golfer", "golfers", "golfing", "yips", "shank", "shanked", "shanks", "shanking", "duff",
    "duffed", "topped", "thinned", "fatted", "chunked", "sclaff", "sclaffed",
    // Shots.
    "putt", "putts", "putted", "putting", "chip", "chipped", "chipping", "lob", "lobbed", "pitch",
    "pitched", "flop", "drive", "drives", "driven", "draw", "fade", "faded", "hook", "hooked",
    "slice", "sliced", "backswing", "backswings", "downswing", "takeaway", "tee", "tees", "teed",
    "teeing", "divot", "divots", "layup", "layups",
    // Clubs.
    "putter", "putters", "driver", "drivers", "wedge", "wedges", "niblick", "mashie", "spoon",
    "brassie", "woods", "irons", "hybrid", "clubface", "clubhead", "shaft", "grip",
    // The course.
    "fairway", "fairways", "green", "greens", "greenside", "greenkeeper", "greenkeepers",
    "greenskeeper", "groundskeeper", "groundskeepers", "clubhouse", "clubhouses", "caddie",
    "caddies", "caddied", "caddying", "caddy", "bunker", "bunkers", "sandtrap", "flagstick",
    "flagsticks", "pin", "dogleg", "doglegs", "links", "rough", "hazard", "hazards", "gorse",
    "tee box", "driving range"};

// The game, this program and the sample stories' people.
constexpr std::string_view Names[] = {"SimGolf", "Sims", "Firaxis", "Yarnloom", "Kesmor", "Renée",
                                      "Marchand", "Hmph", "hmph", "Sci", "Fi", "Caddie",
                                      // The sample stories' French.
                                      "café", "cafés", "crème"};

} // namespace

// Builds the list afresh on each call. SpellChecker calls it once, in its constructor, so a word
// added here reaches a checker only when it is made.
std::vector<std::string> GameWords() {
    std::vector<std::string> words;
    const auto addWords = [&](std::string_view text) {
        // An entry of two words is not kept as a phrase: "tee box" gives "tee" and "box", and each
        // is then accepted on its own.
        for (const WordSpan& span : SplitWords(text)) {
            words.emplace_back(text.substr(span.start, span.length));
        }
    };
    for (const std::string_view entry : Golf) {
        addWords(entry);
    }
    for (const std::string_view name : Names) {
        addWords(name);
    }
    // These words come straight from the attribute table, so a new attribute or list item is
    // accepted without a change to the lists above.
    for (const Attribute& attribute : Attributes) {
        addWords(attribute.caption);
        for (const CodeEntry& entry : attribute.table) {
            addWords(entry.item);
        }
    }
    return words;
}

} // namespace yarnloom
