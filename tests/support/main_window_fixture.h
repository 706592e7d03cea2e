#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/story_document.h"
#include "platform/widgets/image_button.h"
#include "settings/editor_settings.h"
#include "settings/settings.h"
#include "story/errors.h"
#include "support/files.h"
#include "support/recording_message_boxes.h"
#include "ui/main/editor.h"
#include "ui/main/frm_main.h"

namespace yarnloom::testing {

// The editor under test, reached as its main window (window->, *window, window.get()); reset()
// ends the editor with every window it owns.
struct EditorUnderTest {
    std::unique_ptr<Editor> editor;

    EditorUnderTest& operator=(std::unique_ptr<Editor> made) {
        editor = std::move(made);
        return *this;
    }
    frmMain* get() const { return editor ? &editor->window() : nullptr; }
    frmMain* operator->() const { return get(); }
    frmMain& operator*() const { return *get(); }
    explicit operator bool() const { return editor != nullptr; }
    void reset() { editor.reset(); }
};

// A home folder holding a copy of the program's pictures, an empty game folder, and the main
// window on them, shown and active.
struct MainWindowTest : ::testing::Test {
    QTemporaryDir home;
    QTemporaryDir game;
    EditorSettings settings;
    StoryDocument document;
    RecordingMessageBoxes messages;
    EditorUnderTest window;

    // The host's separator, which the program puts after a folder and between a folder and a file.
    static inline const std::string Sep = std::string(1, NativeSeparator);

    // A path as the program shows and stores it, with the host's separators.
    static QString native(const QString& path) { return QDir::toNativeSeparators(path); }

    MainWindowTest() {
        copyArt(home.path() + "/Art");
        settings.AppDir = native(home.path()).toStdString();
    }

    static void copyArt(const QString& to) {
        QDir().mkpath(to);
        const QDir from(QStringLiteral(YARNLOOM_SOURCE_DIR "/Art"));
        for (const QString& name : from.entryList({"*.gif", "*.jpg"}, QDir::Files)) {
            QFile::copy(from.filePath(name), to + "/" + name);
        }
    }

    // The window after its load sequence, not yet shown: no event has been handled, so its timer
    // has not ticked.
    frmMain& create() {
        window = std::make_unique<Editor>(settings, document, messages);
        return *window;
    }

    // The window shown and active; made first when create() has not been called.
    frmMain& open() {
        if (!window) {
            create();
        }
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // What runs the main window's commands and owns the windows beside it.
    Editor& editor() { return *window.editor; }

    // The game folder with its four theme folders, as the folder box would hold it.
    std::string makeThemes() {
        for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
            QDir().mkpath(game.path() + "/Themes/" + theme);
        }
        return native(game.path()).toStdString();
    }

    std::string dirDatPath() const { return settings.AppDir + Sep + "dir.dat"; }

    static bool exists(const std::string& path) {
        return QFile::exists(QString::fromStdString(path));
    }

    static std::string readBytes(const std::string& path) {
        return readWholeFile(pathFromUtf8(path));
    }

    static void writeBytes(const std::string& path, const std::string& bytes) {
        writeWholeFile(pathFromUtf8(path), bytes);
    }

    // The document's cell (part, line) takes text, as a commit of that part would give it.
    void setLine(int part, int line, const std::string& text) {
        const std::int16_t shown = document.CurrentPart();
        document.setCurrentPart(static_cast<std::int16_t>(part));
        StoryDocument::PartTexts texts;
        for (int l = 1; l <= LinesPerPart; ++l) {
            texts[static_cast<std::size_t>(l - 1)] = document.StoryLines()(part, l);
        }
        texts[static_cast<std::size_t>(line - 1)] = text;
        document.StoreStoryPart(texts);
        document.setCurrentPart(shown);
    }

    void setGrid(const StoryGrid& grid) {
        for (int part = 1; part <= PartCount; ++part) {
            for (int line = 1; line <= LinesPerPart; ++line) {
                setLine(part, line, grid(part, line));
            }
        }
    }

    // The document as if the story it holds had been opened with these choices.
    void setLoadedChoices(const Choices& choices) {
        document.open(OpenedStory{document.story(), choices}, document.openedFrom());
    }

    static void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        box->setText(text);
    }
};

} // namespace yarnloom::testing
