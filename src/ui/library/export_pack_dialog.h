#pragma once

#include <QDialog>

#include <memory>

#include "pack/pack_manifest.h"

namespace Ui {
class ExportPackDialog;
}

namespace yarnloom {

// Asks for what a pack says about itself: name, version, author, description, website. OK stays
// off while the pack's rules refuse them, and the reason shows.
class ExportPackDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExportPackDialog(QWidget* parent = nullptr);
    ~ExportPackDialog() override;

    PackInfo info() const;

private:
    void check();

    std::unique_ptr<Ui::ExportPackDialog> ui_;
};

} // namespace yarnloom
