/*
 * Finds the stretches of a story's text that a regular expression matches and builds the
 * replacement for each. The pattern is compiled once, on construction. A bad pattern gives an
 * empty list from matches(), just as a text without matches does, so a caller that must tell the
 * two apart asks error(). Matching runs on a UTF-16 copy, while the results carry byte offsets and
 * lengths in the UTF-8 text passed in.
 */
#include "expression_matcher.h"

#include <utility>

namespace yarnloom {

ExpressionMatcher::ExpressionMatcher(const QString& pattern, QString replacement, bool matchCase,
                                     bool wholeWord)
    : replacement_(std::move(replacement)) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    // The group keeps the words' boundaries around every alternative of the pattern.
    expression_ = QRegularExpression(
        wholeWord ? QStringLiteral("\\b(?:%1)\\b").arg(pattern) : pattern, options);
}

QString ExpressionMatcher::error() const {
    if (expression_.isValid()) {
        return {};
    }
    return QStringLiteral("The expression is not valid: %1 (at character %2).")
        .arg(expression_.errorString())
        .arg(expression_.patternErrorOffset() + 1);
}

std::vector<TextMatch> ExpressionMatcher::matches(std::string_view text) const {
    std::vector<TextMatch> found;
    if (!expression_.isValid()) {
        return found;
    }
    const QString subject = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QRegularExpressionMatchIterator each = expression_.globalMatch(subject);
    // Offsets go from UTF-16 to UTF-8 as the matches come, in one walk along the text.
    qsizetype walked = 0;
    std::size_t walkedBytes = 0;
    // Only walks forward, so positions must come in rising order: each match's start before its
    // end, and matches as globalMatch yields them, left to right without overlap. In "né x" the x
    // is at UTF-16 position 3 but at byte 4.
    const auto bytesTo = [&](qsizetype at) {
        walkedBytes += static_cast<std::size_t>(subject.mid(walked, at - walked).toUtf8().size());
        walked = at;
        return walkedBytes;
    };
    while (each.hasNext()) {
        const QRegularExpressionMatch match = each.next();
        if (match.capturedLength() == 0) {
            continue;
        }
        QString replacement;
        for (qsizetype i = 0; i < replacement_.size(); ++i) {
            const QChar c = replacement_[i];
            // A backslash that ends the replacement has nothing to escape and stays as it is.
            if (c != u'\\' || i + 1 == replacement_.size()) {
                replacement += c;
                continue;
            }
            const QChar next = replacement_[i + 1];
            if (next == u'\\') {
                replacement += u'\\';
                ++i;
            } else if (next.isDigit()) {
                int group = next.digitValue();
                ++i;
                // A second digit counts only if the pattern has that many groups: with 12 groups
                // \12 is group 12, with 3 it is group 1 followed by a plain 2.
                if (i + 1 < replacement_.size() && replacement_[i + 1].isDigit() &&
                    group * 10 + replacement_[i + 1].digitValue() <= expression_.captureCount()) {
                    group = group * 10 + replacement_[i + 1].digitValue();
                    ++i;
                }
                replacement += match.captured(group);
            } else {
                // Before any other character the backslash is kept, and the next turn adds that
                // character: \n stays two characters.
                replacement += c;
            }
        }
        const std::size_t start = bytesTo(match.capturedStart());
        const std::size_t end = bytesTo(match.capturedEnd());
        found.push_back({start, end - start, replacement.toStdString()});
    }
    return found;
}

} // namespace yarnloom
