#pragma once

#include "document/story_document.h"
#include "ui/chooser/chooser_host.h"

namespace yarnloom {

class Editor;

// The editor as the chooser's host: each step the chooser asks for, on the document and the
// main window, in the open command's order.
class MainChooserHost : public ChooserHost {
public:
    MainChooserHost(Editor& editor, StoryDocument& document);

private:
    // Reached through ChooserHost only, as the chooser asks.
    void takeStory(OpenedStory opened, const std::string& path) override;
    void takeFolder(const QString& folder) override;
    void showAndEnable() override;
    void showFirstPart() override;

    Editor& editor_;
    StoryDocument& document_;
};

} // namespace yarnloom
