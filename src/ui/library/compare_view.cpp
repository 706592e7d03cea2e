/*
 * Lists the files a library row can be compared with and shows two of them in a table, marking the
 * cells that differ. The window keeps its candidates in the same order as the entries of both
 * combo boxes, so a box's index is also the index into that list. A change in either box runs
 * refresh, which opens both files again, pairs their lines and attributes by position, and
 * rebuilds the table, the two counts and the summary. Lines come from the file's contents and
 * attributes from its name alone, so either can differ without the other.
 */
#include "compare_view.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidgetItem>

#include <array>
#include <utility>

#include "platform/look/design_fonts.h"
#include "platform/look/readable_colours.h"
#include "platform/qt_text.h"
#include "story/attributes.h"
#include "story/file_copy.h"
#include "story/open_story_file.h"
#include "story/story_summary.h"
#include "ui/actions.h"
#include "ui/library/story_table_model.h"
#include "ui/window_icon.h"
#include "ui_compare_view.h"

namespace yarnloom {

namespace {

// One side: the story as far as its file opens, and why it stopped.
struct Side {
    Story story;
    std::string failure;
};

// Only OpenStoryError is turned into text here. The story it carries is kept, so a file that fails
// to open can still be compared by what the error holds; other exceptions go on to the caller.
Side readSide(const std::string& path) {
    Side side;
    try {
        side.story = OpenStoryFile(path).story;
    } catch (const OpenStoryError& error) {
        side.story = error.story();
        side.failure = openFailureText(error);
    }
    return side;
}

// The compared lines in order: title, author, then each part's six lines.
std::vector<std::pair<QString, const std::string*>> linesOf(const Story& story) {
    // The pairs hold pointers into story, not copies, so story must outlive the returned list. The
    // number of entries depends on constants alone, which lets two stories' lists be matched index
    // by index.
    std::vector<std::pair<QString, const std::string*>> lines;
    lines.emplace_back(QStringLiteral("Title"), &story.StoryTitle);
    lines.emplace_back(QStringLiteral("Author"), &story.AuthorName);
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            lines.emplace_back(QStringLiteral("Part %1 %2")
                                   .arg(part)
                                   .arg(toQString(LineNames[static_cast<std::size_t>(line - 1)])),
                               &story.StoryLines(part, line));
        }
    }
    return lines;
}

// The eight attributes as the file's name gives them, each as its list shows it; empty where a
// letter of the name is no code.
std::vector<std::pair<QString, QString>> attributesOf(const std::string& path) {
    const Choices choices =
        DecodeStoryFileName(QFileInfo(toQString(path)).fileName().toStdString());
    std::vector<std::pair<QString, QString>> attributes;
    for (std::size_t n = 0; n < Attributes.size(); ++n) {
        const CodeTable table = Attributes[n].table;
        const int at = choices[n];
        // A choice below 0 or past the table's end gives an empty text, but the entry stays, so
        // that both sides keep the same positions.
        attributes.emplace_back(toQString(Attributes[n].caption),
                                at >= 0 && at < static_cast<int>(table.size())
                                    ? toQString(table[static_cast<std::size_t>(at)].item)
                                    : QString());
    }
    return attributes;
}

} // namespace

std::vector<CompareCandidate> compareCandidates(const StoryTableModel& stories, int row) {
    std::vector<CompareCandidate> candidates;
    // Adds one candidate for each theme the row is in, so a story in two themes gives two entries,
    // told apart by the theme in front of the file name.
    const auto addCopies = [&](int at) {
        const StoryRow each = stories.row(at);
        for (int theme = 0; theme < ThemeCount; ++theme) {
            if (each.inTheme(theme)) {
                std::string name = ThemeName(theme);
                name += ": ";
                name += each.fileName;
                candidates.push_back({toQString(name), stories.path(at, theme)});
            }
        }
    };
    addCopies(row);
    const std::string_view title = stories.row(row).title;
    for (int other = 0; other < stories.rowCount(); ++other) {
        // The row itself is skipped because its copies are already in the list. Titles must match
        // exactly, and two empty titles match as well.
        if (other != row && stories.row(other).title == title) {
            addCopies(other);
        }
    }
    return candidates;
}

CompareView::CompareView(std::vector<CompareCandidate> candidates, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::CompareView>()),
      candidates_(std::move(candidates)) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps this window from counting when Qt decides whether the last window has closed and the
    // program should quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(yarnloomWindowIcon());
    for (const CompareCandidate& candidate : candidates_) {
        ui_->cmbLeft->addItem(candidate.label);
        ui_->cmbRight->addItem(candidate.label);
    }
    ui_->tblLines->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every row one line high, as the library's; a cell's tool tip holds its whole line.
    ui_->tblLines->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->tblLines->verticalHeader()->setDefaultSectionSize(ui_->tblLines->fontMetrics().height() +
                                                           6);
    // With contents A, A, B the loop stops at index 2; if all equal the first, index 1 stays
    // chosen. A single candidate is shown against itself, and the loop body never runs.
    int right = candidates_.size() > 1 ? 1 : 0;
    for (std::size_t i = 1; i < candidates_.size(); ++i) {
        if (!SameFileBytes(candidates_[0].path, candidates_[i].path)) {
            right = static_cast<int>(i);
            break;
        }
    }
    setPair(0, right);
    connect(ui_->cmbLeft, &QComboBox::currentIndexChanged, this, &CompareView::refresh);
    connect(ui_->cmbRight, &QComboBox::currentIndexChanged, this, &CompareView::refresh);
    makeActions(*this, keyRows(this));
    ui_->tblLines->setFocus();
}

// Defined here, where Ui::CompareView is a complete type, as unique_ptr needs that to delete it.
CompareView::~CompareView() = default;

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> CompareView::keyRows(CompareView* w) {
    return {
        {.id = "actClose", .text = "Close", .keys = {QKeySequence(Qt::Key_Escape)}, .handler = [w] {
             w->close();
         }}};
}

void CompareView::setPair(int left, int right) {
    // With both boxes' signals blocked, the pair changes in one step and refresh runs once, even
    // when neither index changes.
    const QSignalBlocker blockLeft(ui_->cmbLeft);
    const QSignalBlocker blockRight(ui_->cmbRight);
    ui_->cmbLeft->setCurrentIndex(left);
    ui_->cmbRight->setCurrentIndex(right);
    refresh();
}

void CompareView::refresh() {
    const int left = ui_->cmbLeft->currentIndex();
    const int right = ui_->cmbRight->currentIndex();
    QTableWidget* table = ui_->tblLines;
    // Old cells and counts are cleared first, so the early return for a box with nothing selected
    // (index -1) leaves an empty table and zero counts.
    table->setRowCount(0);
    differing_ = 0;
    differingAttributes_ = 0;
    if (left < 0 || right < 0) {
        return;
    }
    const CompareCandidate& a = candidates_[static_cast<std::size_t>(left)];
    const CompareCandidate& b = candidates_[static_cast<std::size_t>(right)];
    table->setHorizontalHeaderLabels({a.label, b.label});
    const Side one = readSide(a.path);
    const Side two = readSide(b.path);
    // Title and author, the eight attributes, then the parts' lines.
    std::vector<std::pair<QString, QString>> rows;
    std::vector<std::pair<QString, QString>> others;
    std::vector<bool> isAttribute;
    const auto lines = linesOf(one.story);
    const auto otherLines = linesOf(two.story);
    const auto attributes = attributesOf(a.path);
    const auto otherAttributes = attributesOf(b.path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Indexes 0 and 1 are title and author, so the eight attributes take table rows 2 to 9 and
        // the first part starts at row 10.
        if (i == 2) {
            for (std::size_t n = 0; n < attributes.size(); ++n) {
                rows.push_back(attributes[n]);
                others.push_back(otherAttributes[n]);
                isAttribute.push_back(true);
            }
        }
        rows.emplace_back(lines[i].first, toQString(*lines[i].second));
        others.emplace_back(otherLines[i].first, toQString(*otherLines[i].second));
        isAttribute.push_back(false);
    }
    // The rows must exist before setItem, which places nothing outside the table's current size.
    table->setRowCount(static_cast<int>(rows.size()));
    QStringList names;
    const MarkedCell marked = markedCellColours(palette());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        names << rows[i].first;
        const bool differs = rows[i].second != others[i].second;
        (isAttribute[i] ? differingAttributes_ : differing_) += differs ? 1 : 0;
        for (const auto& [column, text] :
             {std::pair{0, &rows[i].second}, std::pair{1, &others[i].second}}) {
            auto* item = new QTableWidgetItem(*text);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setToolTip(*text);
            if (differs) {
                item->setBackground(marked.fill);
                item->setForeground(marked.text);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                // Says in words what colour and bold type show, for screen readers.
                item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("differs"));
            }
            table->setItem(static_cast<int>(i), column, item);
        }
    }
    table->setVerticalHeaderLabels(names);

    QStringList summary;
    for (const auto* side : {&one, &two}) {
        if (!side->failure.empty()) {
            summary << QStringLiteral("%1 does not open: %2")
                           .arg(side == &one ? a.label : b.label, toQString(side->failure));
        }
    }
    // Equal indexes skip the byte comparison. Copies with equal bytes can still have different
    // names, so an attribute count may follow this sentence.
    if (left == right || SameFileBytes(a.path, b.path)) {
        summary << QStringLiteral("The two files are the same, byte for byte.");
    } else if (differing_ == 0) {
        summary << QStringLiteral("The lines are the same; the files differ in how they are "
                                  "written (line ends, blanks or what follows the story).");
    } else {
        summary << (differing_ == 1 ? QStringLiteral("1 line differs.")
                                    : QStringLiteral("%1 lines differ.").arg(differing_));
    }
    // Three changed lines and one changed attribute, for instance, read "3 lines differ. 1
    // attribute differs."
    if (differingAttributes_ > 0) {
        summary << (differingAttributes_ == 1
                        ? QStringLiteral("1 attribute differs.")
                        : QStringLiteral("%1 attributes differ.").arg(differingAttributes_));
    }
    ui_->lblSummary->setText(summary.join(QLatin1Char(' ')));
}

} // namespace yarnloom
