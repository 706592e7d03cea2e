/*
 * The command line tool for story packs: it parses the arguments, runs the one subcommand given
 * and turns the outcome into an exit status. Each command function returns its own status, and
 * errors it does not handle itself reach the handler at the end of main(). The commands leave
 * reading, planning and writing to the pack functions and do the reporting themselves, as text or,
 * for verify and install, as JSON. Installing and uninstalling both make a plan first and then
 * carry it out, so what is reported comes from the plan.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "check/console.h"
#include "check/json_path.h"
#include "pack/pack_install.h"
#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "settings/settings.h"
#include "settings/story_index.h"
#include "story/attributes.h"
#include "story/paths.h"
#include "story/text.h"

namespace {

using namespace yarnloom;
using Json = nlohmann::ordered_json;

// One line of JSON. A path need not be UTF-8 (putPath adds its bytes): its readable form holds
// U+FFFD for each byte that is not.
std::string line(const Json& json) {
    // The indent of -1 keeps the object on one line, which lets a reader take the output line by
    // line. Without the replace handler dump() throws on a string that is not valid UTF-8.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An object that starts with path under key, as putPath puts it.
Json withPath(const std::string& key, const std::string& path) {
    // Json is the ordered kind, so the path stays in front of whatever the caller adds later.
    Json json = Json::object();
    putPath(json, key, path);
    return json;
}

// The exit statuses promised here are the values the command functions and main() return; a change
// to one needs the same change in the other.
constexpr const char* FooterRest = R"help(
  create   writes a pack of the STORY_FILEs, each in the theme of the folder it lies
           in, which must be one of the four theme folders. A file that does not
           open, is incomplete or has a title Windows refuses is left out and said
           on stderr (exit 1).
  list     one line per file of the pack: its path and, for a story, its eight
           attributes in words.
  verify   says each refused file and why; exit 0 when the pack is sound, 1 with
           findings, 2 when it cannot be read at all. --json: one JSON object.
  install  the preview, one line per file: new, identical (skipped), changed,
           conflict (installed by another pack) or refused, with the reason; then
           installs unless --dry-run. A changed or conflicting file keeps the
           installed copy unless --take-theirs (a file an older version of the same
           pack installed and nobody changed since is upgraded). With --json one
           JSON object per line per file: path, status, reason, action. Nothing is
           written when anything is refused (exit 1), and an install is all or
           nothing: when a write fails, every file is put back as it was (exit 2).
  uninstall  removes the pack's files and puts back what it overwrote; a file
           changed since the install is kept and said so.

The install record lies in GAME_FOLDER/Yarnloom Packs/<name>.json, with a copy of
each file a pack overwrote in the folder <name> beside it.

Exit status: 0 on success, 1 for refused files or findings, 2 for a usage error, a
pack that cannot be read or a write that failed.)help";

// The help's last part; the theme folders' names come from the one table of them.
std::string footer() {
    std::string text = "A pack is a zip holding manifest.json and Themes/<theme>/<story file>.txt "
                       "for the\nfour theme folders (";
    text += ThemeNameList();
    text += "); see the README.\n";
    text += FooterRest;
    return text;
}

// Paths, pack fields and error messages pass through here before they are printed as plain text.
// The JSON lines do not need it for line ends and the like, as dump() escapes the characters below
// U+0020 itself.
std::string shown(std::string_view text) {
    return escapeControls(text);
}

std::string itemsInWords(const Choices& choices) {
    std::string words;
    for (int position = 0; position < AttributeCount; ++position) {
        if (!words.empty()) {
            words += ", ";
        }
        // The position picks both the choice and the attribute's table. A negative item means no
        // choice was decoded; it must not reach the table as an index, so it is written as "?".
        const int item = choices[position];
        words += item < 0 ? "?" : std::string(Attributes[position].table[item].item);
    }
    return words;
}

// The theme's index, counted from 0, or -1 when the folder has no theme's name. The path is made
// absolute first, so a bare file name given from inside a theme folder still has a parent to look
// at; lexically_normal() then resolves any ".." in the text of the path. The comparison is exact,
// upper and lower case included.
int themeOfFolder(const std::string& path) {
    const std::filesystem::path absolute =
        std::filesystem::absolute(pathFromUtf8(path)).lexically_normal();
    const std::string folder = utf8FromPath(absolute.parent_path().filename());
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (folder == ThemeName(theme)) {
            return theme;
        }
    }
    return -1;
}

// Two kinds of unfit file are treated differently. One outside the theme folders ends the command
// at once with 2, before anything is written, while a story that cannot be used is left out and
// the rest still packed. A status of 1 can therefore come with a written pack: of three files with
// one left out, two go to WritePack.
int create(const std::string& out, const PackInfo& info, const std::vector<std::string>& files) {
    std::vector<PackSource> sources;
    int status = 0;
    for (const std::string& file : files) {
        const int theme = themeOfFolder(file);
        if (theme < 0) {
            std::cerr << "yarnloom-pack: " << shown(file) << ": not in a theme folder ("
                      << ThemeNameList() << ")\n";
            return 2;
        }
        if (const std::string reason = unusableStoryReason(file); !reason.empty()) {
            std::cerr << "yarnloom-pack: " << shown(file) << ": left out: " << shown(reason)
                      << '\n';
            status = 1;
            continue;
        }
        sources.push_back({theme, file});
    }
    // Reached with an empty list when every file was left out; the status is then 2, not the 1 set
    // in the loop, because no pack is written.
    if (sources.empty()) {
        std::cerr << "yarnloom-pack: no story to pack\n";
        return 2;
    }
    try {
        const PackManifest manifest = WritePack(out, info, sources);
        std::cout << shown(out) << ": " << shown(info.name) << ' ' << shown(info.version) << ", "
                  << manifest.files.size() << " story files\n";
    } catch (const Error& error) {
        std::cerr << "yarnloom-pack: " << shown(error.what()) << '\n';
        return 2;
    }
    return status;
}

// Errors from ReadPack are not caught here but left to main(), which reports them with status 2.
int list(const std::string& path) {
    const Pack pack = ReadPack(path);
    for (const PackEntry& file : pack.files) {
        std::cout << shown(file.path);
        // The attributes come from the file name alone. An entry with a negative theme has no
        // attributes to decode and shows just its path.
        if (file.theme >= 0) {
            std::cout << ": " << itemsInWords(DecodeStoryFileName(file.fileName));
        }
        std::cout << '\n';
    }
    return 0;
}

// Keeps two failures apart: a pack that cannot be read at all ends with 2, and one that was read
// but has something refused ends with 1.
int verify(const std::string& path, bool json) {
    Pack pack;
    try {
        pack = ReadPack(path);
    } catch (const PackError& error) {
        // With --json the failure goes to standard output as an object too, so the caller gets one
        // object either way. This one has "error" and no "sound".
        if (json) {
            Json report = withPath("pack", path);
            report["error"] = error.what();
            std::cout << line(report) << '\n';
        } else {
            std::cerr << "yarnloom-pack: " << shown(path)
                      << ": cannot be read: " << shown(error.what()) << '\n';
        }
        return 2;
    }
    // Findings are gathered as JSON in both modes; the plain output reads them back from the
    // array, so the two forms report the same things.
    Json findings = Json::array();
    const auto refuse = [&findings](const std::string& where, const std::string& reason) {
        Json finding = withPath("path", where);
        finding["reason"] = reason;
        findings.push_back(std::move(finding));
    };
    // A refusal of the pack as a whole is listed under the pack's own path, and its files are
    // still checked after it.
    if (!pack.refused.empty()) {
        refuse(path, pack.refused);
    }
    for (const PackEntry& file : pack.files) {
        if (!file.refused.empty()) {
            refuse(file.path, file.refused);
        }
    }
    // Counts the entries that were not refused. Five entries with two refused give 3 story files,
    // 2 refused and status 1; a refusal of the pack itself would make it 3 refused with the same 3
    // story files.
    const auto stories = std::count_if(pack.files.begin(), pack.files.end(),
                                       [](const PackEntry& file) { return file.refused.empty(); });
    if (json) {
        Json report = withPath("pack", path);
        report["sound"] = findings.empty();
        report["name"] = pack.manifest.info.name;
        report["version"] = pack.manifest.info.version;
        report["files"] = stories;
        report["findings"] = findings;
        std::cout << line(report) << '\n';
    } else {
        for (const Json& finding : findings) {
            std::cout << shown(finding["path"].get<std::string>())
                      << ": refused: " << shown(finding["reason"].get<std::string>()) << '\n';
        }
        std::cout << shown(path) << ": " << shown(pack.manifest.info.name) << ' '
                  << shown(pack.manifest.info.version) << ", " << stories << " story files, "
                  << (findings.empty() ? std::string("sound")
                                       : std::to_string(findings.size()) + " refused")
                  << '\n';
    }
    return findings.empty() ? 0 : 1;
}

// The word for what an install does with the file. Refused and Identical are settled by the
// status; for the others takeTheirs decides, as the plan set it or as install() changed it, so
// this must be called after that change.
std::string_view actionOf(const PackPlanFile& file) {
    if (file.status == PackFileStatus::Refused) {
        return "none";
    }
    if (file.status == PackFileStatus::Identical) {
        return "skip";
    }
    return file.takeTheirs ? "write" : "keep";
}

// Plans, prints the preview, and then installs unless something was refused or it is a dry run.
// The preview is printed before anything is written, so it is there to read even when the install
// then fails.
int install(const std::string& path, const std::string& game, bool dryRun, bool json,
            bool takeTheirs) {
    const std::string simGolfDir = NormaliseGameFolder(game, NativeSeparator);
    PackPlan plan;
    try {
        plan = PlanPackInstall(ReadPack(path), simGolfDir, NativeSeparator);
    } catch (const PackError& error) {
        std::cerr << "yarnloom-pack: " << shown(path) << ": " << shown(error.what()) << '\n';
        return 2;
    }
    // The option only turns takeTheirs on. Without it the plan's own decisions stand, so a file
    // the plan already chose to replace is still written, and refused or identical files are left
    // alone in both cases.
    for (PackPlanFile& file : plan.files) {
        if (takeTheirs &&
            (file.status == PackFileStatus::Changed || file.status == PackFileStatus::Conflict)) {
            file.takeTheirs = true;
        }
    }
    // A refusal of the whole pack belongs to no single file, so it gets a line of its own in the
    // same form, with the pack's path in place of a file's.
    if (!plan.refused.empty()) {
        if (json) {
            Json report = withPath("path", path);
            report["status"] = "refused";
            report["reason"] = plan.refused;
            report["action"] = "none";
            std::cout << line(report) << '\n';
        } else {
            std::cout << "refused " << shown(path) << " (" << shown(plan.refused) << ")\n";
        }
    }
    for (const PackPlanFile& file : plan.files) {
        const std::string_view status = packFileStatusId(file.status);
        if (json) {
            Json report = withPath("path", file.path);
            report["status"] = status;
            report["reason"] = file.reason;
            report["action"] = actionOf(file);
            std::cout << line(report) << '\n';
            continue;
        }
        std::cout << status << ' ' << shown(file.path);
        if (!file.reason.empty()) {
            std::cout << " (" << shown(file.reason) << ')';
        }
        // The note is for files where a choice was made between two copies. A new file has no
        // installed copy to compare with, and the status already says enough for identical and
        // refused ones.
        if (actionOf(file) == "keep") {
            std::cout << ": keeps the installed copy";
        } else if (actionOf(file) == "write" && file.status != PackFileStatus::New) {
            std::cout << ": takes the pack's copy";
        }
        std::cout << '\n';
    }
    // With --json the summary goes to standard error, which leaves nothing but JSON lines on
    // standard output.
    std::ostream& summary = json ? std::cerr : std::cout;
    // Tested before dryRun, so a dry run of a pack with refused files ends with 1, just as the
    // real install would.
    if (plan.refusesInstall()) {
        summary << "Nothing was installed: the pack has refused files.\n";
        return 1;
    }
    const std::string what = shown(plan.info.name) + ' ' + shown(plan.info.version);
    if (dryRun) {
        summary << "Dry run: " << what << " would write " << plan.written() << " files.\n";
        return 0;
    }
    try {
        InstallPack(plan);
    } catch (const Error& error) {
        std::string message = error.what();
        // A carriage return becomes a space before shown() sees the message, so "a", CR, "b" is
        // passed on as "a b".
        std::replace(message.begin(), message.end(), '\r', ' ');
        std::cerr << "yarnloom-pack: " << shown(message) << '\n';
        return 2;
    }
    // plan.previous is set when the plan found an earlier install of the pack; its version is then
    // named, as in "over version 1.0.0".
    summary << "Installed " << what
            << (plan.previous ? " over version " + shown(plan.previous->info.version) : "") << ": "
            << plan.written() << " files written.\n";
    return 0;
}

// The lines are printed after UninstallPack has returned. When it throws, no file is reported as
// removed or restored, and the error message is all the user sees.
int uninstall(const std::string& name, const std::string& game) {
    const std::string simGolfDir = NormaliseGameFolder(game, NativeSeparator);
    try {
        const PackUninstallPlan plan = PlanPackUninstall(simGolfDir, NativeSeparator, name);
        UninstallPack(plan, false);
        for (const PackUninstallFile& file : plan.files) {
            switch (file.action) {
            case PackUninstallAction::Remove:
                std::cout << "removed " << shown(file.path) << '\n';
                break;
            case PackUninstallAction::Restore:
                std::cout << "restored " << shown(file.path) << '\n';
                break;
            case PackUninstallAction::KeepChanged:
                std::cout << "kept " << shown(file.path) << " (changed since the install)\n";
                break;
            case PackUninstallAction::Gone:
                std::cout << "gone " << shown(file.path) << " (no longer there)\n";
                break;
            }
        }
        std::cout << "Uninstalled " << shown(plan.record.info.name) << ' '
                  << shown(plan.record.info.version) << ".\n";
    } catch (const Error& error) {
        std::string message = error.what();
        std::replace(message.begin(), message.end(), '\r', ' ');
        std::cerr << "yarnloom-pack: " << shown(message) << '\n';
        return 2;
    }
    return 0;
}

} // namespace

// Declares the options, parses the arguments and calls the command chosen. The options are bound
// to the local variables by reference, so these have to live until parsing is over.
int main(int argc, char** argv) {
    const ConsoleOutput console;
    CLI::App app{"Makes, checks, installs and uninstalls SimGolf story packs.", "yarnloom-pack"};
    // On Windows CLI11 would otherwise take an argument that starts with a slash for an option,
    // and a path may start with one.
    app.allow_windows_style_options(false);
    // Exactly one subcommand must be given. The last return below relies on this: when the other
    // four were not parsed, it must be uninstall.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("yarnloom-pack ") + YARNLOOM_VERSION);
    app.footer(footer());

    std::string out;
    PackInfo info;
    std::vector<std::string> files;
    CLI::App* createCommand = app.add_subcommand("create", "Make a pack of story files");
    createCommand->add_option("-o", out, "The pack to write")->required()->type_name("PACK.zip");
    createCommand->add_option("--name", info.name, "The pack's name")->required();
    // The same name as the program's own flag, but on the subcommand: after create it takes the
    // pack's version, before any subcommand it prints the tool's.
    createCommand->add_option("--version", info.version, "Its semantic version (1.0.0)")
        ->required();
    createCommand->add_option("--author", info.author, "Who made it");
    createCommand->add_option("--description", info.description, "At most 250 characters");
    createCommand->add_option("--website", info.website, "Where it comes from");
    createCommand->add_option("STORY_FILE", files, "Story files, each in its theme folder")
        ->required();

    // pack and json, like game further down, are shared by several subcommands. That works because
    // a run parses just one of them.
    std::string pack;
    bool json = false;
    CLI::App* listCommand = app.add_subcommand("list", "List the files of a pack");
    listCommand->add_option("PACK", pack, "The pack")->required();
    CLI::App* verifyCommand = app.add_subcommand("verify", "Check a pack");
    verifyCommand->add_option("PACK", pack, "The pack")->required();
    verifyCommand->add_flag("--json", json, "Write one JSON object");

    std::string game;
    bool dryRun = false;
    bool takeTheirs = false;
    CLI::App* installCommand = app.add_subcommand("install", "Install a pack into a game folder");
    installCommand->add_option("PACK", pack, "The pack")->required();
    installCommand->add_option("--game", game, "The game folder")
        ->required()
        ->type_name("GAME_FOLDER");
    installCommand->add_flag("--dry-run", dryRun, "Show the preview; write nothing");
    installCommand->add_flag("--json", json, "One JSON object per file");
    installCommand->add_flag("--take-theirs", takeTheirs,
                             "Write the pack's copy of changed and conflicting files");

    std::string name;
    CLI::App* uninstallCommand =
        app.add_subcommand("uninstall", "Take a pack out of a game folder");
    uninstallCommand->add_option("NAME", name, "The pack's name")->required();
    uninstallCommand->add_option("--game", game, "The game folder")
        ->required()
        ->type_name("GAME_FOLDER");

    // The pointers lead into the strings' own buffers, so arguments must not be changed or
    // destroyed until the parse is done.
    std::vector<std::string> arguments = utf8Arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help and --version through ParseError as well, with exit code 0. exit()
        // prints the text or the message, and its various error codes all become the 2 the help
        // promises for a usage error.
        return app.exit(error) == 0 ? 0 : 2;
    }
    try {
        if (createCommand->parsed()) {
            return create(out, info, files);
        }
        if (listCommand->parsed()) {
            return list(pack);
        }
        if (verifyCommand->parsed()) {
            return verify(pack, json);
        }
        if (installCommand->parsed()) {
            return install(pack, game, dryRun, json, takeTheirs);
        }
        // Left without a test of its own because the parser has already made sure that one of the
        // five was given.
        return uninstall(name, game);
    } catch (const Error& error) {
        // Takes the errors the commands let through, such as a pack that list cannot read.
        std::cerr << "yarnloom-pack: " << shown(error.what()) << '\n';
        return 2;
    }
}
