#pragma once

#include <QComboBox>

namespace yarnloom {

// A drop-down list that builds its popup when the popup is first needed. QComboBox builds it (a
// window of its own with a list view and scroll bars) at the first change of style or font, to
// hand the change on; a form that gives its lists a style sheet and a font would build all of
// them before its window is first shown. Until the popup exists those changes are kept and handed
// on in one go before anything uses them: the popup's showing, or a size hint. The list is the
// same QComboBox to everything else (its class name included, which accessibility goes by).
class DropDownList : public QComboBox {
public:
    explicit DropDownList(QWidget* parent = nullptr);

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool hasPopup() const;
    void catchUp() const;

    // The changes QComboBox has not yet seen.
    mutable bool styleChanged_ = false;
    mutable bool fontChanged_ = false;
};

} // namespace yarnloom
