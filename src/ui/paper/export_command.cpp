/*
 * Decides from the first argument whether an export is asked for, then creates the Qt application
 * that export needs, reads the arguments back from it and hands the inputs on. Both exports report
 * an input that cannot be opened, go on with the others and remember status 1. A failed write of
 * the output returns 2 whatever happened before.
 */
#include "export_command.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "check/checker.h"
#include "platform/qt_text.h"
#include "settings/lines_stories.h"
#include "story/errors.h"
#include "story/lines_csv.h"
#include "story/open_story_file.h"
#include "story/paths.h"
#include "story/story_summary.h"
#include "story/text.h"
#include "ui/paper/proof_sheet.h"

namespace yarnloom {
namespace {

constexpr const char* Usage = "Usage: yarnloom --export-pdf OUT.pdf STORY_FILE...\n"
                              "       yarnloom --export-lines OUT.csv PATH...\n";

void problem(const std::string& message) {
    // Messages carry file names, so control characters are escaped before they reach the terminal.
    std::cerr << "yarnloom: " << escapeControls(message) << '\n';
}

int exportPdf(const std::string& out, const std::vector<std::string>& files) {
    int status = 0;
    std::vector<ProofStory> stories;
    for (const std::string& file : files) {
        try {
            OpenedStory opened = OpenStoryFile(file);
            stories.push_back({std::move(opened.story),
                               opened.choices,
                               utf8FromPath(pathFromUtf8(file).filename()),
                               {themeOfStoryFile(file)}});
            // An empty theme name is dropped, so themes holds no blank entry.
            if (stories.back().themes.front().empty()) {
                stories.back().themes.clear();
            }
        } catch (const OpenStoryError& error) {
            // An error at the File step is told in its own words; the other steps get their text
            // from openFailureText.
            problem(file + ": " +
                    (error.step() == OpenStoryError::Step::File ? std::string(error.what())
                                                                : openFailureText(error)));
            status = 1;
        }
    }
    // Without a story there would be no sheet to paint, so an existing file at out is left alone
    // and the status stays that of unopened files.
    if (stories.empty()) {
        problem("no story opened; " + out + " is not written");
        return 1;
    }
    QString error;
    if (!writeProofPdf(toQString(out), stories, &error)) {
        problem(toStdString(error));
        return 2;
    }
    return status;
}

int exportLines(const std::string& out, const std::vector<std::string>& paths) {
    int status = 0;
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        // Declared outside the try, so that whatever findStoryFiles noted here is reported whether
        // it returns or throws.
        std::vector<FileError> unlisted;
        try {
            std::vector<std::string> found = findStoryFiles(path, &unlisted);
            files.insert(files.end(), found.begin(), found.end());
        } catch (const Error& error) {
            problem(error.what());
            status = 1;
        }
        for (const FileError& error : unlisted) {
            problem(error.what());
            status = 1;
        }
    }
    const GatheredStories gathered = gatherStories(files);
    for (const UnopenedStoryFile& file : gathered.unopened) {
        problem(file.path + ": " + file.reason);
        status = 1;
    }
    try {
        // Unlike the PDF, the CSV is written even when no story was gathered.
        writeFileBytes(out, linesCsv(gathered.stories));
    } catch (const Error& error) {
        problem(error.what());
        return 2;
    }
    return status;
}

} // namespace

// Both returns of nothing come before a Qt application exists, so the caller is free to create its
// own; Qt allows one at a time.
std::optional<int> runExportCommand(int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    const std::string option = argv[1];
    const bool pdf = option == "--export-pdf";
    if (!pdf && option != "--export-lines") {
        return std::nullopt;
    }
    // The PDF needs fonts, which Qt's offscreen platform gives without a display.
    std::unique_ptr<QCoreApplication> app;
    if (pdf) {
        // Qt reads this variable while the application object is constructed, so it has to be set
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The arguments as Qt gives them: Unicode on every system.
    const QStringList arguments = QCoreApplication::arguments();
    // Four is the program name, the option, the output and at least one input: "yarnloom
    // --export-pdf a.pdf" has three and gets the usage text.
    if (arguments.size() < 4) {
        std::cerr << Usage;
        return 2;
    }
    std::vector<std::string> inputs;
    for (qsizetype n = 3; n < arguments.size(); ++n) {
        inputs.push_back(toStdString(arguments[n]));
    }
    const std::string out = toStdString(arguments[2]);
    return pdf ? exportPdf(out, inputs) : exportLines(out, inputs);
}

} // namespace yarnloom
