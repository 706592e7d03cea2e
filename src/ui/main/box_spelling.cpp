#include "box_spelling.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QTextCharFormat>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/host/background_work.h"
#include "platform/look/readable_colours.h"
#include "platform/qt_text.h"
#include "platform/widgets/long_line_layout.h"
#include "spell/word_list.h"
#include "story/errors.h"

namespace yarnloom {

namespace {

constexpr std::size_t MenuSuggestions = 5;
// Another copy holds the word list's lock only while it reads and writes the list once.
constexpr int WordListLockWaitMs = 5000;

// A misspelling's place in the box's text, in UTF-16 units as Qt counts them.
struct Range {
    int start;
    int length;
};

// The UTF-16 units of a run of UTF-8 (as the box's text made it, so whole characters): one per
// character, two for a character beyond the first 65,536, which takes four bytes.
int utf16Units(std::string_view utf8) {
    int units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += static_cast<int>((byte & 0xC0U) != 0x80U) + static_cast<int>(byte >= 0xF0U);
    }
    return units;
}

// The misspellings' places in the box, counted on from one to the next: a full box holds tens
// of thousands, and counting each from the start of the text took seconds.
std::vector<Range> qtRanges(std::string_view text, const std::vector<Misspelling>& misspellings) {
    std::vector<Range> ranges;
    ranges.reserve(misspellings.size());
    std::size_t byte = 0;
    int unit = 0;
    for (const Misspelling& misspelling : misspellings) {
        unit += utf16Units(text.substr(byte, misspelling.start - byte));
        const int length = utf16Units(text.substr(misspelling.start, misspelling.length));
        ranges.push_back({unit, length});
        byte = misspelling.start + misspelling.length;
        unit += length;
    }
    return ranges;
}

} // namespace

struct BoxSpelling::Box {
    QLineEdit* edit;
    LineSpelling spelling;
    std::string text;          // the text the misspellings were found in
    std::vector<Range> ranges; // where they are underlined
    bool composing = false;    // an input method is composing text in the box
    bool underlined = false;   // the box draws underlines of ours now
    bool edited = false;       // the text changing now is the writer's edit
};

BoxSpelling::BoxSpelling(QObject* parent) : QObject(parent) {}

BoxSpelling::~BoxSpelling() {
    // What the reading hands back is dropped with this object.
    reading_.waitForFinished();
    for (const auto& box : boxes_) {
        box->edit->removeEventFilter(this);
    }
}

void BoxSpelling::attach(QLineEdit* edit) {
    boxes_.push_back(std::make_unique<Box>(Box{edit, {}, {}, {}, false, false, false}));
    edit->installEventFilter(this);
    // A line edit tells an edit before the change of text it makes.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        if (Box* box = find(edit)) {
            box->edited = true;
        }
    });
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        if (Box* box = find(edit)) {
            textChanged(*box);
        }
    });
    connect(edit, &QObject::destroyed, this, [this, edit] {
        std::erase_if(boxes_, [edit](const auto& box) { return box->edit == edit; });
        std::erase(due_, edit);
    });
    recheck(*boxes_.back());
}

// What load reads, off the interface thread.
struct BoxSpelling::Read {
    std::shared_ptr<const SpellChecker::Dictionary> dictionary;
    std::string dictionaryFailure;
    std::optional<PersonalWords> personalWords;
};

BoxSpelling::Read BoxSpelling::read(const std::string& dictionary, const std::string& wordList) {
    Read read;
    if (!dictionary.empty()) {
        try {
            read.dictionary = SpellChecker::readDictionary(dictionary);
        } catch (const std::exception& error) {
            // Without a dictionary nothing is flagged: the editor works as without spell checking.
            read.dictionaryFailure = error.what();
        }
    }
    try {
        read.personalWords.emplace(ReadWordList(wordList));
    } catch (const std::exception&) {
        // An unreadable list leaves its words flagged; adding a word never rewrites it.
    }
    return read;
}

void BoxSpelling::take(Read& read) {
    if (read.dictionary) {
        checker_.useDictionary(read.dictionary);
    }
    if (read.personalWords) {
        checker_.usePersonalWords(std::move(*read.personalWords));
    }
    // One box an event-loop turn: a box full to its bound takes a good part of a second to lay
    // out again, and the window is to answer input meanwhile.
    due_.clear();
    for (const auto& box : boxes_) {
        due_.push_back(box->edit);
    }
    recheckDue();
    if (!read.dictionaryFailure.empty() && reportDictionaryFailure_) {
        reportDictionaryFailure_("Spell checking is off.\r" + read.dictionaryFailure);
    }
}

void BoxSpelling::load(const std::string& dictionary, const std::string& appDir, char sep) {
    appDir_ = appDir;
    sep_ = sep;
    const std::string wordList = PersonalWordListPath(appDir_, sep_);
    const auto readAndHandBack = [this, dictionary, wordList] {
        // Handed over whole: a list of a million words is not copied on the interface thread.
        auto done = std::make_shared<Read>(read(dictionary, wordList));
        QMetaObject::invokeMethod(
            this, [this, done] { take(*done); }, Qt::QueuedConnection);
    };
    // One reading at a time: the one before hands back to this object too.
    reading_.waitForFinished();
    reading_ = runInBackground(readAndHandBack);
}

bool BoxSpelling::loaded() const {
    return checker_.hasDictionary() && due_.empty();
}

void BoxSpelling::recheckDue() {
    if (due_.empty()) {
        return;
    }
    QLineEdit* const edit = due_.front();
    due_.erase(due_.begin());
    if (Box* box = find(edit)) {
        recheck(*box);
    }
    if (!due_.empty()) {
        QMetaObject::invokeMethod(this, &BoxSpelling::recheckDue, Qt::QueuedConnection);
    }
}

void BoxSpelling::setReportWordListFailure(std::function<void(const std::string&)> report) {
    reportWordListFailure_ = std::move(report);
}

void BoxSpelling::setReportDictionaryFailure(std::function<void(const std::string&)> report) {
    reportDictionaryFailure_ = std::move(report);
}

BoxSpelling::Box* BoxSpelling::find(const QObject* edit) {
    for (const auto& box : boxes_) {
        if (box->edit == edit) {
            return box.get();
        }
    }
    return nullptr;
}

const BoxSpelling::Box* BoxSpelling::find(const QObject* edit) const {
    return const_cast<BoxSpelling*>(this)->find(edit);
}

void BoxSpelling::recheck(Box& box) {
    box.text = toStdString(box.edit->text());
    box.ranges = qtRanges(box.text, box.spelling.update(checker_, box.text));
    underline(box);
}

void BoxSpelling::textChanged(Box& box) {
    // A long text the program puts into a box with no underline, as a restored draft's full
    // boxes: each is checked at a turn of the event loop of its own, so the window takes input
    // between them and shows their text meanwhile. What the writer types is underlined at once,
    // and a box that draws underlines has them moved at once, never drawn where they were.
    const bool typed = std::exchange(box.edited, false);
    if (!typed && !box.underlined && checker_.hasDictionary() &&
        box.edit->text().size() > LongLineChars) {
        if (std::find(due_.begin(), due_.end(), box.edit) == due_.end()) {
            due_.push_back(box.edit);
            if (due_.size() == 1) {
                QMetaObject::invokeMethod(this, &BoxSpelling::recheckDue, Qt::QueuedConnection);
            }
        }
        return;
    }
    recheck(box);
}

void BoxSpelling::recheckAll() {
    for (const auto& box : boxes_) {
        recheck(*box);
    }
}

// A line edit draws the text formats of an input method event over its own text; an event that
// carries no text changes nothing else. The formats' places count from the cursor.
void BoxSpelling::underline(Box& box) {
    // Our event carries no text to compose, so it would end a composition under way; the
    // underline waits until the input method has finished.
    if (box.composing) {
        return;
    }
    // Nothing drawn and nothing to draw: an event would only have the box lay its text out again.
    if (box.ranges.empty() && !box.underlined) {
        return;
    }
    box.underlined = !box.ranges.empty();
    // Dashed, not wavy: a wave one pixel thick is drawn anti-aliased, so none of its pixels has
    // the full colour and on the magenta boxes none stands out. Red where red stands out from
    // the box's background, else a colour that does.
    QTextCharFormat marked;
    marked.setUnderlineStyle(QTextCharFormat::DashUnderline);
    marked.setUnderlineColor(visibleUnderlineColour(box.edit->palette().color(QPalette::Base)));
    QList<QInputMethodEvent::Attribute> attributes;
    const int cursor = box.edit->cursorPosition();
    for (const Range& range : box.ranges) {
        attributes.append(
            {QInputMethodEvent::TextFormat, range.start - cursor, range.length, marked});
    }
    QInputMethodEvent event(QString(), attributes);
    sending_ = true;
    QCoreApplication::sendEvent(box.edit, &event);
    sending_ = false;
}

QStringList BoxSpelling::misspelledWords(const QLineEdit* edit) const {
    QStringList words;
    if (const Box* box = find(edit)) {
        const QString text = box->edit->text();
        for (const Range& range : box->ranges) {
            words.append(text.mid(range.start, range.length));
        }
    }
    return words;
}

QMenu* BoxSpelling::contextMenu(QLineEdit* edit, QPoint pos) {
    QMenu* menu = edit->createStandardContextMenu();
    Box* box = find(edit);
    if (box == nullptr) {
        return menu;
    }
    const int at = edit->cursorPositionAt(pos);
    for (const Range& range : box->ranges) {
        if (at < range.start || at > range.start + range.length) {
            continue;
        }
        const QString word = edit->text().mid(range.start, range.length);
        const std::string stdWord = toStdString(word);
        QAction* first = menu->actions().value(0);
        const auto add = [&](QAction* action) { menu->insertAction(first, action); };
        for (const std::string& suggestion : checker_.suggest(stdWord, MenuSuggestions)) {
            QAction* action = new QAction(toQString(suggestion), menu);
            // Like typing over the word: the box's undo takes it back, and only the box's next
            // focus loss commits it.
            connect(action, &QAction::triggered, edit, [edit, range, word, suggestion] {
                if (edit->text().mid(range.start, range.length) != word) {
                    return;
                }
                edit->setSelection(range.start, range.length);
                edit->insert(toQString(suggestion));
            });
            add(action);
        }
        QAction* addWord = new QAction(tr("Add to Dictionary"), menu);
        connect(addWord, &QAction::triggered, this, [this, stdWord] { addToDictionary(stdWord); });
        add(addWord);
        QAction* ignoreWord = new QAction(tr("Ignore"), menu);
        connect(ignoreWord, &QAction::triggered, this, [this, stdWord] { ignore(stdWord); });
        add(ignoreWord);
        menu->insertSeparator(first);
        break;
    }
    return menu;
}

void BoxSpelling::addToDictionary(const std::string& word) {
    checker_.addPersonalWord(word);
    recheckAll();
    const std::string wordList = PersonalWordListPath(appDir_, sep_);
    try {
        // Every running copy reads the list again and writes it under this lock, so no copy
        // writes over a word another has just added.
        QLockFile lock(toQString(wordList + ".lock"));
        if (!lock.tryLock(WordListLockWaitMs)) {
            throw FileError("The word list is in use", wordList);
        }
        // The words the other copies added are known here too from now on.
        for (const std::string& listed : AddToWordList(appDir_ + sep_, word)) {
            checker_.addPersonalWord(listed);
        }
    } catch (const Error&) {
        if (reportWordListFailure_) {
            reportWordListFailure_(wordList);
        }
    }
    recheckAll();
}

void BoxSpelling::ignore(const std::string& word) {
    checker_.ignore(word);
    recheckAll();
}

bool BoxSpelling::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::InputMethod && !sending_) {
        if (Box* box = find(watched)) {
            box->composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
            if (!box->composing) {
                // Once the box has taken the composed text, which replaces the formats it drew.
                QMetaObject::invokeMethod(
                    this,
                    [this, edit = box->edit] {
                        if (Box* done = find(edit)) {
                            underline(*done);
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && find(edit)) {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            QMenu* menu = contextMenu(edit, menuEvent->pos());
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(menuEvent->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace yarnloom
