#pragma once

#include <QListWidget>
#include <QString>

#include <memory>

#include "platform/host/folder_listing.h"

class QKeyEvent;

namespace yarnloom {

class UniformRows;

// Return or Enter on its own or from the keypad, the key that opens what a list highlights.
bool isPlainEnter(const QKeyEvent& event);

// The files of one folder whose names match a pattern, in any letter case, sorted by name, one
// selectable at a time. Return or Enter on an entry selects it and counts as its double-click.
// Disabled, it is greyed and takes no selection and no double-click. All rows have one size,
// wide enough for the longest name, so a folder of many files lays out at once and no name is
// cut off (a wide one scrolls).
// A new list has no folder and shows nothing until its path is set.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    // The listed folder: native, absolute, with a final separator only at a root; "" for none.
    QString path() const { return path_; }
    // Lists folder. Throws FileError when it cannot be read, and the list stays as it was.
    void setPath(const QString& folder);
    QString pattern() const { return pattern_; }
    // A wildcard pattern such as "*.txt"; the listing follows it at once.
    void setPattern(const QString& pattern);
    // The pattern, with the rule that decides which names it stands for, in place of matching the
    // wildcard: for a kind of file whose rule is kept elsewhere, such as the story files'.
    void setPattern(const QString& pattern, NameRule rule);
    // The selected entry's file name without folder; "" when nothing is selected.
    QString selectedFileName() const;
    // Reads the folder again. Throws FileError when it cannot be read, and the list stays.
    void refresh();

    // The reading of folders this list takes its files from; lists that share one read a folder
    // once per user action.
    std::shared_ptr<FolderListing> listing() const { return listing_; }
    void shareListing(std::shared_ptr<FolderListing> listing) { listing_ = std::move(listing); }

signals:
    void fileDoubleClicked();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void display(const QString& folder);
    // names: the rows' texts, in order.
    void sizeRows(const QStringList& names);

    std::shared_ptr<FolderListing> listing_ = std::make_shared<FolderListing>();
    UniformRows* rows_ = nullptr;
    QString path_;
    QString pattern_ = QStringLiteral("*");
    NameRule rule_; // empty: names match pattern_
    // What the rows show: the pattern and the listing's reading they came from.
    QString shownPattern_;
    int shownReading_ = -1;
};

} // namespace yarnloom
