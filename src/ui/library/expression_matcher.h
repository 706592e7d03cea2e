#pragma once

#include <QRegularExpression>
#include <QString>

#include "story/story_replace.h"

namespace yarnloom {

// A replace by a regular expression (Qt's, PCRE2): in the replacement \1 to \99 stand for what the
// groups matched, \0 for the whole match and \\ for one backslash. A match of no characters
// changes nothing. Match case and whole word as the plain replace has them.
class ExpressionMatcher : public TextMatcher {
public:
    ExpressionMatcher(const QString& pattern, QString replacement, bool matchCase, bool wholeWord);

    // Why the expression is not valid, empty when it is.
    QString error() const;
    std::vector<TextMatch> matches(std::string_view text) const override;

private:
    QRegularExpression expression_;
    QString replacement_;
};

} // namespace yarnloom
