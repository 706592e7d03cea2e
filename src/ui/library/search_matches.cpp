// The search's matches: while the search holds text, the pane below the table (in the findings'
// place) lists each place it occurs in the stories the table shows, read from their files in the
// table's order: the file, the part, the line's name and the line with the match in bold. Return
// or a double-click opens the story in the editor at that place.

#include <QHeaderView>
#include <QTableWidget>

#include <exception>
#include <optional>
#include <utility>

#include "platform/qt_text.h"
#include "story/open_story_file.h"
#include "ui/library/marked_text_delegate.h"
#include "ui/library/story_library.h"
#include "ui_story_library.h"

namespace yarnloom {

namespace {

// Enough to find a line by eye; a search that holds more is narrowed by typing on. Each story
// listed is read from its file, so the limit also bounds the time a keystroke costs.
constexpr std::size_t MatchLimit = 500;

enum MatchColumn { FileColumn, PartColumn, LineColumn, TextColumn };

QTableWidgetItem* matchCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QString counted(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

} // namespace

void StoryLibrary::connectMatches() {
    QTableWidget* pane = ui_->tblMatches;
    pane->verticalHeader()->hide();
    pane->horizontalHeader()->setStretchLastSection(true);
    pane->setColumnWidth(FileColumn, 260);
    pane->setColumnWidth(PartColumn, 50);
    pane->setColumnWidth(LineColumn, 150);
    pane->setItemDelegateForColumn(TextColumn, new MarkedTextDelegate(pane));
    ui_->paneMatches->hide();
    // The window's layout may have measured the splitter with the pane in it already.
    ui_->splitStories->updateGeometry();

    matchesDue_.setSingleShot(true);
    matchesDue_.setInterval(150);
    connect(&matchesDue_, &QTimer::timeout, this, &StoryLibrary::showMatches);
    connect(ui_->txtSearch, &QLineEdit::textChanged, this, &StoryLibrary::matchesDueAfterTyping);
    // Rows read, filtered or sorted anew: the pane follows at most a few times a second, also
    // while a large folder is being read.
    const auto rowsMoved = [this] {
        if (!ui_->txtSearch->text().isEmpty() && !matchesDue_.isActive()) {
            matchesDue_.start();
        }
    };
    connect(&filter_, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(&filter_, &QAbstractItemModel::rowsRemoved, this, rowsMoved);
    connect(&filter_, &QAbstractItemModel::modelReset, this, rowsMoved);
    connect(&filter_, &QAbstractItemModel::layoutChanged, this, rowsMoved);
    connect(&filter_, &QAbstractItemModel::dataChanged, this, rowsMoved);
    connect(pane, &QTableWidget::cellDoubleClicked, this, &StoryLibrary::openMatch);
}

// The pane goes as soon as the search is empty; while the writer types it waits for a pause.
void StoryLibrary::matchesDueAfterTyping() {
    if (ui_->txtSearch->text().isEmpty()) {
        showMatches();
    } else {
        matchesDue_.start();
    }
}

void StoryLibrary::showMatches() {
    matchesDue_.stop();
    QTableWidget* pane = ui_->tblMatches;
    const QString search = ui_->txtSearch->text();
    // The match chosen stays chosen when the rows are read again.
    const int current = pane->currentRow();
    std::optional<ShownMatch> chosen;
    if (current >= 0 && static_cast<std::size_t>(current) < matches_.size()) {
        chosen = matches_[static_cast<std::size_t>(current)];
    }
    matches_.clear();
    pane->setRowCount(0);
    // The matches take the findings' place, so a short window keeps its rows of stories; the
    // table's Findings column still counts them.
    ui_->paneMatches->setVisible(!search.isEmpty());
    ui_->tblFindings->setVisible(search.isEmpty());
    if (search.isEmpty()) {
        return;
    }

    // The library's search: the text in any letter case, as the game's code page holds it.
    const PlainMatcher matcher(toStdString(search), {}, false, false);
    const int shown = filter_.rowCount();
    int stories = 0;
    bool cut = false;
    for (int i = 0; i < shown && !cut; ++i) {
        const int row = filter_.mapToSource(filter_.index(i, 0)).row();
        std::string path = model_.path(row);
        Story story;
        try {
            story = OpenStoryFile(path).story;
        } catch (const std::exception&) {
            continue; // its row says why in the findings
        }
        std::vector<StoryMatch> found =
            findInStory(story, matcher, MatchLimit + 1 - matches_.size());
        if (matches_.size() + found.size() > MatchLimit) {
            found.pop_back();
            cut = true;
        }
        stories += found.empty() ? 0 : 1;
        for (StoryMatch& match : found) {
            matches_.push_back({path, std::string(model_.row(row).fileName), std::move(match)});
        }
    }

    pane->setRowCount(static_cast<int>(matches_.size()));
    int restore = -1;
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const ShownMatch& shownMatch = matches_[i];
        const StoryMatch& match = shownMatch.match;
        const int at = static_cast<int>(i);
        const bool inPart = match.field.kind == StoryField::Kind::Line;
        pane->setItem(at, FileColumn, matchCell(toQString(shownMatch.fileName)));
        pane->setItem(at, PartColumn,
                      matchCell(inPart ? QString::number(match.field.part) : QString()));
        pane->setItem(at, LineColumn, matchCell(toQString(fieldName(match.field))));
        QTableWidgetItem* text = matchCell(toQString(match.text));
        text->setData(MarkedTextDelegate::MarkedTextRole,
                      markedText(match.text, {{match.match.start, match.match.length}}));
        pane->setItem(at, TextColumn, text);
        if (chosen && chosen->path == shownMatch.path && chosen->match == match) {
            restore = at;
        }
    }
    if (restore >= 0) {
        pane->setCurrentCell(restore, 0);
    }
    const QString found = counted(static_cast<qsizetype>(matches_.size()), "match", "matches");
    ui_->lblMatches->setText(
        cut ? QStringLiteral("The first %1, in %2: type more to narrow the search")
                  .arg(found, counted(stories, "story", "stories"))
            : QStringLiteral("%1 in %2").arg(found, counted(stories, "story", "stories")));
}

void StoryLibrary::openMatch() {
    const int current = ui_->tblMatches->currentRow();
    if (current < 0 || static_cast<std::size_t>(current) >= matches_.size()) {
        return;
    }
    const ShownMatch& chosen = matches_[static_cast<std::size_t>(current)];
    emit openAtRequested(toQString(chosen.path), chosen.match);
}

} // namespace yarnloom
