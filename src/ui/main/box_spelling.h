#pragma once

#include <QFuture>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "spell/spell_checker.h"

class QLineEdit;
class QMenu;

namespace yarnloom {

// Spell checking in a window's text boxes. Misspelled words get a dashed underline, red where
// red stands out from the box's background, else a colour that does (visibleUnderlineColour).
// It is drawn as a text format of the box's own text layout (handed
// over as an input method event with no text in it), so the box's text, colours, font, focus and
// signals stay as they are. The boxes' context menu gains up to five suggestions at its top, "Add
// to Dictionary" and "Ignore". Until load() has run no word is flagged.
class BoxSpelling : public QObject {
    Q_OBJECT

public:
    explicit BoxSpelling(QObject* parent = nullptr);
    ~BoxSpelling() override;

    // Checks box from now on; the box must outlive this object or be destroyed with its window.
    // Typing is checked as it is typed. A text longer than LongLineChars that the program sets
    // in a box showing no underline is checked at a later turn of the event loop, one such box a
    // turn, and loaded() is false until it is.
    void attach(QLineEdit* box);

    // Loads the dictionary (its path without ending; empty for none) and the personal word list
    // words.txt of the home folder appDir, then checks every box again. Both are read, and the
    // list's words made ready for looking up, on the background pool, so the window takes input
    // meanwhile; the boxes are checked again once they are in, one box a turn of the event loop,
    // and loaded() is true once all are. A
    // dictionary that cannot be loaded leaves spell checking off and is reported once. "Add to
    // Dictionary" adds to that word list as the file holds it then.
    void load(const std::string& dictionary, const std::string& appDir, char sep);
    bool loaded() const;

    // What "Add to Dictionary" does when the word cannot be stored in the word list (the list
    // cannot be read, locked or written): the word is known until the program ends. Receives the
    // list's path.
    void setReportWordListFailure(std::function<void(const std::string&)> report);
    // How a dictionary that was named but cannot be used is told; receives the whole text.
    void setReportDictionaryFailure(std::function<void(const std::string&)> report);

    // The misspelled words of box as it is underlined now, in text order.
    QStringList misspelledWords(const QLineEdit* box) const;

    // The box's context menu for a right-click at pos (in the box's coordinates): the box's
    // standard menu, with the suggestions, "Add to Dictionary" and "Ignore" on top when pos is
    // over a misspelled word. The caller owns the menu.
    QMenu* contextMenu(QLineEdit* box, QPoint pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box;
    Box* find(const QObject* box);
    const Box* find(const QObject* box) const;
    void textChanged(Box& box);
    void recheck(Box& box);
    void recheckAll();
    // Checks the first box of due_ again, and the next at the next turn of the event loop; a
    // queued call is on its way while due_ holds a box.
    void recheckDue();
    void underline(Box& box);
    void addToDictionary(const std::string& word);
    void ignore(const std::string& word);
    struct Read;
    static Read read(const std::string& dictionary, const std::string& wordList);
    void take(Read& read);

    SpellChecker checker_;
    QFuture<void> reading_; // on the background pool; waited for before this object goes
    std::vector<std::unique_ptr<Box>> boxes_;
    std::vector<QLineEdit*> due_; // boxes to check again, one a turn of the event loop
    std::string appDir_;
    char sep_ = '/';
    bool sending_ = false; // the input method event on its way is our own underline
    std::function<void(const std::string&)> reportWordListFailure_;
    std::function<void(const std::string&)> reportDictionaryFailure_;
};

} // namespace yarnloom
