// Story packs in the library: Export Pack on the selected stories, Install Pack with its preview,
// and Installed Packs to take one out. Install and uninstall are each one step of the library's
// undo history.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMimeData>
#include <QStandardPaths>

#include <memory>
#include <set>

#include "pack/pack_install.h"
#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "platform/qt_text.h"
#include "story/errors.h"
#include "ui/library/export_pack_dialog.h"
#include "ui/library/pack_preview.h"
#include "ui/library/story_library.h"
#include "ui_story_library.h"

namespace yarnloom {

namespace {

// The pack a drag carries: one local file whose name is a pack's; empty otherwise.
QString droppedPack(const QMimeData* data) {
    // Several files at once are turned down, as one drop leads to one preview.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return {};
    }
    const QString path = data->urls().front().toLocalFile();
    return isPackFileName(toStdString(path)) ? path : QString();
}

} // namespace

// An event that is not accepted makes Qt refuse the drop, so the pointer already shows that the
// file cannot be dropped here.
void StoryLibrary::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedPack(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// The data is tested again here, because the path is needed and nothing is kept from the drag's
// entry.
void StoryLibrary::dropEvent(QDropEvent* event) {
    const QString path = droppedPack(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended: the preview waits for its answer, and the program the pack was
    // dragged from waits for the drop's.
    QMetaObject::invokeMethod(
        this, [this, path] { installPackWhenRead(path); }, Qt::QueuedConnection);
}

// The preview counts names and coverage from the model's rows, so during a reading the install
// waits for its end; a half-filled model would make stories look missing and the coverage gain too
// large.
void StoryLibrary::installPackWhenRead(const QString& path) {
    if (!reading_) {
        installPackAsked(path);
        return;
    }
    // The handler needs its own connection in order to end it, but connect returns that only after
    // the handler is made; the shared pointer lets both reach it.
    const auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &StoryLibrary::readingFinished, this, [this, path, once] {
        // Disconnected before the preview opens, so that another reading finishing later does not
        // ask about the same pack again.
        disconnect(*once);
        installPackAsked(path);
    });
}

// With no selection the stories the filter shows are taken, their rows mapped back to the model's,
// which is what model_.path expects. Each copy becomes a source of its own: a story in themes 0
// and 3 gives two, and an empty path means the theme has no copy.
std::vector<PackSource> StoryLibrary::packSources() const {
    std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        for (int i = 0; i < filter_.rowCount(); ++i) {
            rows.push_back(filter_.mapToSource(filter_.index(i, 0)).row());
        }
    }
    std::vector<PackSource> sources;
    for (const int row : rows) {
        for (int theme = 0; theme < ThemeCount; ++theme) {
            if (std::string path = model_.path(row, theme); !path.empty()) {
                sources.push_back({theme, std::move(path)});
            }
        }
    }
    return sources;
}

// Returns true only when the pack was written. Unusable stories are sorted out first, so the user
// can agree to leave them out before any file is made; the messages for failure and success are
// shown here, and callers need not add one.
bool StoryLibrary::exportPack(const std::string& packPath, const PackInfo& info) {
    std::vector<PackSource> usable;
    std::string unusable;
    int left = 0;
    for (PackSource& source : packSources()) {
        if (const std::string why = unusableStoryReason(source.path); !why.empty()) {
            // left counts all unusable stories but only the first ten are named, to keep the
            // message short: 13 of them give ten lines and "and 3 more".
            if (++left <= 10) {
                unusable += "\r" + source.path + ": " + why;
            }
        } else {
            usable.push_back(std::move(source));
        }
    }
    // Comes before the question below, which would otherwise offer to export the other 0.
    if (usable.empty()) {
        messages_.show(this, "No story to export: none is usable." + unusable, MessageButtons::Ok,
                       MessageIcon::Exclamation);
        return false;
    }
    if (left > 0) {
        if (left > 10) {
            unusable += "\rand " + std::to_string(left - 10) + " more";
        }
        // Any answer but Yes gives up the export.
        if (messages_.show(this,
                           std::to_string(left) + (left == 1 ? " story is" : " stories are") +
                               " not usable and would be left out of the pack:" + unusable +
                               "\rExport the other " + std::to_string(usable.size()) + "?",
                           MessageButtons::YesNo, MessageIcon::Exclamation) != MessageAnswer::Yes) {
            return false;
        }
    }
    try {
        const PackManifest manifest = WritePack(packPath, info, usable);
        messages_.show(this,
                       "The pack " + info.name + " " + info.version + " holds " +
                           std::to_string(manifest.files.size()) + " story files:\r" + packPath,
                       MessageButtons::Ok, MessageIcon::None);
    } catch (const Error& error) {
        messages_.show(this, std::string("The pack could not be written:\r") + error.what(),
                       MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// Cancelling either the pack's details or the file dialog ends the export with nothing written.
void StoryLibrary::exportPackAsked() {
    ExportPackDialog ask(this);
    if (ask.exec() != QDialog::Accepted) {
        return;
    }
    const PackInfo info = ask.info();
    // The suggested name joins name and version, so a pack "Farm" of version "1.0" starts as "Farm
    // 1.0.zip" in the documents folder.
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(toQString(info.name + " " + info.version + ".zip"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Pack"), start,
                                                      QStringLiteral("Story packs (*.zip)"));
    if (!path.isEmpty()) {
        // Qt's dialogs return paths with forward slashes; they are turned into the platform's own
        // form before use and before they appear in messages.
        exportPack(toStdString(QDir::toNativeSeparators(path)), info);
    }
}

// Builds the dialog without running it. A pack that cannot be read or planned gives a message and
// null, so callers must test the result.
std::unique_ptr<PackPreview> StoryLibrary::previewPack(const std::string& packPath) {
    try {
        PackPlan plan =
            PlanPackInstall(ReadPack(packPath), model_.gameFolder(), model_.separator());
        // The gain is measured on the two attributes now chosen for the library's own Coverage
        // grid.
        Coverage coverage(ui_->cmbCoverageRows->currentIndex(),
                          ui_->cmbCoverageColumns->currentIndex());
        std::set<std::string> names;
        // Goes over the model and not the filter: stories hidden by a filter are still installed,
        // and without them their cells would count as empty.
        for (int i = 0; i < model_.rowCount(); ++i) {
            const StoryRow row = model_.row(i);
            // Each name goes in, even of a story that does not open, but only stories that open
            // fill a cell of the grid.
            names.emplace(row.fileName);
            if (row.opens) {
                coverage.add(row.choices);
            }
        }
        return std::make_unique<PackPreview>(std::move(plan), coverage, std::move(names), this);
    } catch (const Error& error) {
        messages_.show(this, "The pack cannot be installed:\r" + packPath + "\r" + error.what(),
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
    return nullptr;
}

// The whole install goes to applyStep as one rewrite, so one undo takes all of it back. An Error
// from any stage ends in one message and false.
bool StoryLibrary::installPlan(const PackPlan& plan) {
    try {
        PackChanges changes = PackInstallChanges(plan);
        // The folders must exist before applyStep writes into them, and this call must come before
        // changes is moved away.
        MakePackFolders(changes);
        applyStep(QStringLiteral("Install Pack ") + toQString(plan.info.name),
                  PackRewrite(std::move(changes)));
    } catch (const Error& error) {
        messages_.show(this, "The pack " + plan.info.name + " was not installed:\r" + error.what(),
                       MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// An empty path means that no file was named yet and the user is asked for one; a dropped pack
// brings its path and skips the file dialog. Without a game folder there is nothing to plan
// against, so that is tested first.
void StoryLibrary::installPackAsked(QString path) {
    if (model_.gameFolder().empty()) {
        messages_.show(this, "Set the game folder first: a pack installs into its theme folders.",
                       MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Install Pack"),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
            QStringLiteral(
                "Story packs (*.zip *.7z *.tar *.tar.gz *.tgz *.tar.xz);;All files (*)"));
    }
    if (path.isEmpty()) {
        return;
    }
    const std::unique_ptr<PackPreview> preview =
        previewPack(toStdString(QDir::toNativeSeparators(path)));
    // A null preview has already shown its message. The plan is a reference into the dialog, so
    // the dialog must live until installPlan returns.
    if (preview && preview->exec() == QDialog::Accepted) {
        installPlan(preview->plan());
    }
}

// Files changed since the install are gathered first and settled with one question for all of
// them, before anything is taken out. Without such files no question is asked.
bool StoryLibrary::uninstallPack(const std::string& name) {
    try {
        const PackUninstallPlan plan =
            PlanPackUninstall(model_.gameFolder(), model_.separator(), name);
        std::string changed;
        int count = 0;
        for (const PackUninstallFile& file : plan.files) {
            if (file.action == PackUninstallAction::KeepChanged) {
                changed += "\r" + file.path;
                ++count;
            }
        }
        bool removeChanged = false;
        if (count > 0) {
            // Only Yes takes the changed files out. Any other answer keeps them, but the uninstall
            // of the remaining files still goes on.
            removeChanged =
                messages_.show(
                    this,
                    std::to_string(count) +
                        (count == 1 ? " file of the pack was" : " files of the pack were") +
                        " changed since it was installed:" + changed +
                        "\rTake them out too (Yes) or keep them (No)?",
                    MessageButtons::YesNo, MessageIcon::Exclamation) == MessageAnswer::Yes;
        }
        applyStep(QStringLiteral("Uninstall Pack ") + toQString(plan.record.info.name),
                  PackRewrite(PackUninstallChanges(plan, removeChanged)));
    } catch (const Error& error) {
        messages_.show(this, "The pack " + name + " was not uninstalled:\r" + error.what(),
                       MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// The labels are built in the order of records, so the place of the chosen label is the index of
// its record. A pack "Farm" of version "1.0" with 12 files reads "Farm 1.0 (12 files)".
void StoryLibrary::installedPacksAsked() {
    std::vector<PackRecord> records;
    try {
        records = ReadPackRecords(model_.gameFolder(), model_.separator());
    } catch (const Error& error) {
        messages_.show(this, error.what(), MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    if (records.empty()) {
        messages_.show(this, "No pack is installed in this game folder.", MessageButtons::Ok,
                       MessageIcon::None);
        return;
    }
    QStringList items;
    for (const PackRecord& record : records) {
        items << toQString(record.info.name + " " + record.info.version + " (" +
                           std::to_string(record.files.size()) + " files)");
    }
    bool ok = false;
    // The list is not editable, so the text returned is one of items and indexOf finds it; ok is
    // false when the dialog is cancelled.
    const QString chosen =
        QInputDialog::getItem(this, QStringLiteral("Installed Packs"),
                              QStringLiteral("Uninstall the pack:"), items, 0, false, &ok);
    if (ok) {
        uninstallPack(records[static_cast<std::size_t>(items.indexOf(chosen))].info.name);
    }
}

} // namespace yarnloom
