#pragma once

#include <QValidator>

namespace yarnloom {

// What the title, author and story boxes accept, so what the writer sees is what the game shows
// and a story read back can always be saved again. A line break typed or pasted (CR LF, CR or LF)
// becomes one space, by the rule the story's writer follows (lineBreakAt in story/text.h); a
// character Windows-1252 cannot hold is not inserted, with a short beep. Everything else stays
// exactly as typed. Texts set by the program pass unchanged, since they come from story files,
// which hold nothing else.
class StoryTextValidator : public QValidator {
    Q_OBJECT

public:
    explicit StoryTextValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

signals:
    // A character was left out; the beep has sounded.
    void characterRefused() const;
};

} // namespace yarnloom
