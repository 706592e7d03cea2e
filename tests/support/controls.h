#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/widgets/click_label.h"
#include "story/attributes.h"

namespace yarnloom::testing {

// A window's control by its name in the window's documents: "txtStatement", or an element of a
// control array, "txtAnswer(3)", which the form holds as txtAnswer_3. Fails the test when the
// window has no such control of type T.
template <typename T> T* control(const QWidget& window, QString name) {
    name.replace(QChar('('), QChar('_')).remove(QChar(')'));
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
    return found;
}

// Element index of a control array, counted from 1: control<QLineEdit>(w, "txtAnswer", 3).
template <typename T> T* control(const QWidget& window, const QString& array, int index) {
    return control<T>(window, array + QStringLiteral("(%1)").arg(index));
}

// The list of the attribute at name position 1 to 8.
inline QComboBox* attributeList(const QWidget& window, int namePosition) {
    const std::string_view name = Attributes.at(static_cast<std::size_t>(namePosition - 1)).list;
    return control<QComboBox>(window, QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// What a click on a clickable control (an image button, the title) runs: its clicked() signal,
// as the control sends it once the mouse is released over it.
inline void click(const QWidget& window, const QString& name) {
    if (ClickLabel* label = control<ClickLabel>(window, name)) {
        emit label->clicked();
    }
}

inline void click(const QWidget& window, const QString& array, int index) {
    click(window, array + QStringLiteral("(%1)").arg(index));
}

} // namespace yarnloom::testing
