/*
 * Turns the command line into one call of runChecker, whose return value becomes the exit status.
 * The arguments are parsed into flags and paths; with --spell a spell checker is prepared first
 * and passed along as a report addition. Usage errors and spelling setup errors end with status 2
 * before a story is checked. The help text is kept in pieces, because its spelling parts belong
 * only to builds with YARNLOOM_SPELL.
 */
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "checker.h"
#include "console.h"
#ifdef YARNLOOM_SPELL
#include "spell/dictionaries.h"
#include "spell/spell_checker.h"
#include "spell/word_list.h"
#include "spelling.h"
#endif

namespace {

// The raw string needs its delimiter "help": the text itself holds a parenthesis followed by a
// quote, as in "(warning: ...)", which would end a plain R"(...)" literal. The blank line at the
// end sets this piece apart from the one joined after it.
constexpr const char* Footer =
    R"help(A PATH is a story file, or a folder searched at any depth for files whose names end
in .txt in any letter case; links to folders are not followed. The files of a folder
come sorted by path in byte order; PATHs are taken in the order given. Only regular
files are read (a FIFO or device named like a story fails at once).

Each file is opened as the editor opens a story: its text is read, then its name
(without folder) is decoded. One line is written per file:
  PATH: ok: "TITLE" by "AUTHOR" — ITEM1, ..., ITEM8   (", no author" when empty)
  PATH: error: WHY (line N)
  PATH: error: the file name does not decode (name position N: 'C' is no ATTRIBUTE code)
A line longer than 1 MiB is the error "line too long". An ok line ends in
"(warning: ...)" when the title would make a file name that Windows refuses, so the
story could not be saved again. Control characters in names and texts are written as
escapes (\n, \t, \x1b, \u0085, ...) and bytes that are no UTF-8 as \xNN, so each
file is one line and nothing reaches the terminal raw.

With --json each line is one JSON object instead, keys in this order:
  ok:     file, ok (true), title, author, choices (8 list positions),
          items (8 item texts), parts (4 lists of 6 texts, "" where empty), words
          (the words of the parts' lines, as the editor counts them), then warning
          when the title would make a refused file name
  failed: file, ok (false), error, reason ("past_end", "short_author_line",
          "line_too_long" or "name_code"), line (number or null), position (1 to 8
          or null), character (name_code only; "" when the name is too short), then
          what was read before the failure: title, author, choices and items
          (name_code only; -1 and null where no code), parts, words

)help";

// Only where the build has the spell checker.
constexpr const char* SpellFooter =
    R"help(With --spell each report also lists the words the dictionary does not know, by line,
with up to three suggestions: in text one indented line per word below the file's line
(so a file's report runs over several lines),
  line N: "WORD" (SUGGESTION, ...)
in JSON a last key "spelling": [{"line": N, "word": "WORD", "suggest": [...]}, ...].
The dictionary is the one for the user's locale (en_GB for British English, another
English one where installed, else en_US) unless --dictionary names a Hunspell .aff/.dic
pair by its path without the ending. The game's own words are always known, and so are
the words of the personal word list (--words, by default the editor's
${XDG_DATA_HOME:-~/.local/share}/yarnloom/words.txt). Without --lint a misspelling
does not change the exit status.

)help";

// Adjacent string literals are joined at compile time, so the #ifdef between them slips the
// "spelling" row into the rule table while this stays one constant. The row must keep its line end
// and column widths to fit the rows around it.
constexpr const char* LintFooter =
    R"help(With --lint each report also lists what the story breaks of the rules below, one
indented line per finding after the file's line (and its spelling lines):
  part P line L: RULE: MESSAGE   (a line of the story: 1 the statement, 2 the correct
                                 response, 3 to 6 the wrong ones)
  file: RULE: MESSAGE            (the story as a whole: its title, author, a line
                                 outside the parts, its name or folder)
in JSON a last key "lint": [{"rule": "RULE", "part": P, "line": L, "message": "..."}],
part and line null for the whole file ([] for a file that does not open). The rules:
  incomplete             a part has no statement, correct response or first wrong
                         response, so the editor saves no such story
  default-text           the title or author is still "Enter Name Here", or a line is
                         "<name here>"
  same-response          two responses of a part are the same text
  untrimmed              a line has blanks at its start (beyond the one blank before
                         the title and each response) or its end, which the editor
                         trims away, so saving the story again changes it
  duplicate-title        another story in the same folder has the same title under
                         other codes
  differs-across-themes  the same file name is in another theme folder (a folder in a
                         folder named Themes) of the same game folder, with other bytes
  case-twin              another file of the same folder has the same name but for
                         letter case: on Windows, where the game runs, they are one file
  refused-name           the title makes a file name that Windows refuses
)help"
#ifdef YARNLOOM_SPELL
    R"help(  spelling               with --spell, each misspelled word
)help"
#endif
    R"help(Only stories that open are linted. The reports come once every file has been read,
as the folder rules compare files.

)help";

// Goes last in both builds, so unlike the other pieces it ends without a blank line. The statuses
// listed here come from two places: main itself returns 2 for usage errors, and runChecker gives
// the result of the files.
constexpr const char* FooterEnd =
    R"help(A PATH that does not exist or is a loop of links, a sub-folder that cannot be listed
(named by its own path) and a file that cannot be read are reported on stderr; the
others are still checked.

Exit status: 0 when every file opens, 1 when any does not (with --lint also when any
has a finding), 2 for a usage error or a PATH, folder or file that cannot be read.)help";

} // namespace

int main(int argc, char** argv) {
    // Made before parsing, so that help and error texts pass through it too, and named, so that it
    // lives until main returns; an unnamed temporary would be gone at the end of this statement.
    const yarnloom::ConsoleOutput console;
    CLI::App app{"Checks that SimGolf story files open in the editor.", "yarnloom-check"};
    // The same options on every system: on Windows a PATH such as /Games/SimGolf stays a PATH.
    app.allow_windows_style_options(false);
    // CLI11 keeps references to the variables bound below and writes them during parse, so they
    // must outlive it. One whose option is not given keeps its initial value.
    bool json = false;
    std::vector<std::string> paths;
    bool lint = false;
    app.add_flag("--json", json, "Write one JSON object per file");
    app.add_flag("--lint", lint, "Also list what each story breaks of the lint rules");
    // A vector takes any number of PATHs in the order given. Since at least one is required, a run
    // without a PATH is a usage error, not an empty success.
    app.add_option("PATH", paths, "Story file or folder")->required();
#ifdef YARNLOOM_SPELL
    bool spell = false;
    std::string dictionary;
    // Set before parsing, so --words replaces it. It is empty when neither XDG_DATA_HOME nor HOME
    // gives a folder.
    std::string words = yarnloom::defaultWordListPath();
    app.add_flag("--spell", spell, "List the misspelled words of each story");
    app.add_option("--dictionary", dictionary,
                   "Hunspell dictionary for --spell: the .aff/.dic pair's path without ending")
        ->type_name("PATH");
    app.add_option("--words", words, "Personal word list for --spell, one word a line")
        ->type_name("FILE");
#endif
    app.set_version_flag("--version", std::string("yarnloom-check ") + YARNLOOM_VERSION);
#ifdef YARNLOOM_SPELL
    // The first piece is made a std::string because two character pointers cannot be added; the
    // rest are then appended from left to right.
    app.footer(std::string(Footer) + SpellFooter + LintFooter + FooterEnd);
#else
    app.footer(std::string(Footer) + LintFooter + FooterEnd);
#endif
    // The pointers lead into these strings, so the vector must stay alive and unchanged until
    // parse returns. The loop takes each argument by reference, as the address of a copy would
    // dangle after its turn.
    std::vector<std::string> arguments = yarnloom::utf8Arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    // CLI11 reports --help and --version by exception as well, and app.exit prints whichever text
    // is due. Its own error codes are folded into 2, which leaves 1 to mean that a file does not
    // open or has a finding.
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& error) {
        // Help and version end with status 0; every usage error ends with 2.
        return app.exit(error) == 0 ? 0 : 2;
    }
#ifdef YARNLOOM_SPELL
    // Only this branch reads --dictionary and --words, so without --spell they have no effect.
    if (spell) {
        yarnloom::SpellChecker checker;
        // A yarnloom::Error from finding or loading the dictionary or reading the word list ends
        // the run here, before any report is written.
        try {
            // A --dictionary path is used as given; the locale decides only when there is none.
            if (dictionary.empty()) {
                dictionary = yarnloom::FindDictionary(
                    yarnloom::DictionaryNameForLocale(yarnloom::UserLocale()));
                if (dictionary.empty()) {
                    throw yarnloom::SpellError("No en_US dictionary is installed");
                }
            }
            checker.loadDictionary(dictionary);
            // Without a path for the list, spelling is checked with the dictionary alone.
            if (!words.empty()) {
                checker.setPersonalWords(yarnloom::ReadWordList(words));
            }
        } catch (const yarnloom::Error& error) {
            std::cerr << "yarnloom-check: " << error.what() << '\n';
            return 2;
        }
        // Holds a reference to checker, and runChecker gets a pointer to the report, so both must
        // live until the call below returns.
        const yarnloom::SpellingReport report(checker);
        return yarnloom::runChecker(paths, {json, lint, &report}, std::cout, std::cerr);
    }
#endif
    // The braces fill CheckOptions in the order of its fields (json, lint, addition) and so select
    // the overload that knows about lint.
    return yarnloom::runChecker(paths, {json, lint, nullptr}, std::cout, std::cerr);
}
