/*
 * Filters the text in one pass, turning line breaks into spaces and dropping characters that
 * cannot be held, while carrying the cursor along. The caller's text and cursor are written back
 * only when something changed.
 */
#include "story_text_validator.h"

#include <QApplication>

#include <string_view>

#include "story/text.h"

namespace yarnloom {

StoryTextValidator::StoryTextValidator(QObject* parent) : QValidator(parent) {}

QValidator::State StoryTextValidator::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int keptPos = pos;
    bool refused = false;
    bool changed = false;
    // Views input's own buffer, so input must stay untouched until the loop ends.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(input.utf16()),
                                    static_cast<std::size_t>(input.size()));
    for (qsizetype i = 0; i < input.size();) {
        // The cursor keeps its place among the characters that stay.
        if (i <= pos) {
            // For "a", CR, LF, "b" with the cursor at 3, the last update is at "b" and gives 2,
            // just after the space.
            keptPos = static_cast<int>(kept.size());
        }
        if (const std::size_t lineBreak = lineBreakAt(units.substr(static_cast<std::size_t>(i)));
            lineBreak > 0) {
            kept += QLatin1Char(LineBreakSpace);
            i += static_cast<qsizetype>(lineBreak);
            changed = true;
            continue;
        }
        const QChar ch = input[i];
        const bool surrogates =
            ch.isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate();
        const char32_t c = surrogates ? QChar::surrogateToUcs4(ch, input[i + 1]) : ch.unicode();
        const qsizetype length = surrogates ? 2 : 1;
        if (cp1252CanHold(c)) {
            kept.append(input.constData() + i, length);
        } else {
            refused = true;
            changed = true;
        }
        i += length;
    }
    // The loop never reaches the end position, so a cursor there is set here.
    if (pos >= input.size()) {
        keptPos = static_cast<int>(kept.size());
    }
    if (changed) {
        input = kept;
        pos = keptPos;
    }
    if (refused) {
        QApplication::beep();
        emit characterRefused();
    }
    // Acceptable even after a refusal, since Invalid would make a line edit reject the whole edit.
    return Acceptable;
}

} // namespace yarnloom
