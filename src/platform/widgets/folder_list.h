#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

#include <memory>

#include "platform/host/folder_listing.h"

namespace yarnloom {

// A list of folders around one open folder: each folder from the root down to the open one, each
// a step further indented and shown open, then the open folder's sub-folders, dot folders too,
// sorted by name. A double click on a line opens that folder (on a parent's line it goes up); a
// single click only highlights; Return or Enter opens the highlighted line's folder as its double
// click does. changed() is emitted whenever the path changes, whether the user or the program
// changes it, and it runs before the change operation returns.
class FolderList : public QTreeWidget {
    Q_OBJECT

public:
    // The full path of a line's folder, kept in each line.
    static constexpr int PathRole = Qt::UserRole;

    // Opens the current folder, without a change notification; empty when it cannot be read.
    explicit FolderList(QWidget* parent = nullptr);

    // The open folder: native, absolute, with a final separator only at a root.
    QString path() const;
    // Opens a folder, or a bare drive designation's root (see bareDriveRoot). Throws FileError
    // when the folder cannot be reached or read, and the list stays as it was.
    void setPath(const QString& text);
    // Reads the open folder's sub-folders again. Throws FileError when the folder cannot be
    // read any more, and the list stays as it was.
    void refresh();

    // The reading of folders this list takes its lines from; lists that share one read a folder
    // once per user action.
    std::shared_ptr<FolderListing> listing() const { return listing_; }
    void shareListing(std::shared_ptr<FolderListing> listing) { listing_ = std::move(listing); }

    // Every line in the order shown.
    QList<QTreeWidgetItem*> lines() const;
    // The open folder's line.
    QTreeWidgetItem* openLine() const { return openLine_; }

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Lines are indented only; a folder list has no expand and collapse arrows.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void display(const QString& folder);
    void openLineFolder(QTreeWidgetItem* line);

    std::shared_ptr<FolderListing> listing_ = std::make_shared<FolderListing>();
    QString path_;
    // The listing's reading the lines came from.
    int shownReading_ = -1;
    QTreeWidgetItem* openLine_ = nullptr;
};

} // namespace yarnloom
