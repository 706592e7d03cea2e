#include "font_configuration.h"

#ifdef YARNLOOM_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

namespace yarnloom {

#ifdef YARNLOOM_FONTCONFIG
namespace {

// Joined at the latest when the program ends, so a program that never shows text still ends
// cleanly.
struct Reader {
    std::thread thread;
    ~Reader() { awaitFontConfiguration(); }
};

Reader& reader() {
    static Reader only;
    return only;
}

} // namespace

void startReadingFontConfiguration() {
    Reader& r = reader();
    if (!r.thread.joinable()) {
        r.thread = std::thread([] { FcInit(); });
    }
}

void awaitFontConfiguration() {
    Reader& r = reader();
    if (r.thread.joinable()) {
        r.thread.join();
    }
}
#else
void startReadingFontConfiguration() {}
void awaitFontConfiguration() {}
#endif

} // namespace yarnloom
