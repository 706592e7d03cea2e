#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace yarnloom {

// The program's text is UTF-8 std::string; Qt's is QString.
inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

} // namespace yarnloom
