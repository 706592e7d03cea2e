#pragma once

#include <QLayout>
#include <QList>

namespace yarnloom {

// Controls in rows that wrap to the width they get, so that a window keeps every control in
// reach on a narrow screen (a laptop at a large scale factor) and shows them in as few rows as
// its width allows.
//
// In cells of N items (N > 1), consecutive items make one cell, such as a caption and its list:
// the cells stand in as many equal columns as fit, the first item of every cell as wide as the
// widest of them, so the captions line up. With N = 1 the items flow left to right at their
// preferred widths; addStretch() marks where a row that holds the mark leaves its spare room, so
// what follows it stands at the row's right end, as a stretch in a row of buttons does, and what
// follows it wraps as one group (a caption stays with its list) where one row holds it.
class WrappingLayout : public QLayout {
public:
    explicit WrappingLayout(int perCell, QWidget* parent = nullptr);
    ~WrappingLayout() override;

    // Where the spare room of a row of flowing items goes: before the next item added.
    void addStretch();
    // The columns of cells, or the rows of flowing items, at the width last laid out.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in rect when place is set; returns the height that takes.
    int arrange(const QRect& rect, bool place) const;
    int arrangeCells(const QRect& area, bool place) const;
    int arrangeFlow(const QRect& area, bool place) const;
    // The width of one cell, or of the widest flowing item.
    int narrowest() const;
    // The flowing items from the stretch on, in one row.
    int groupWidth() const;
    int gapAlong(Qt::Orientation orientation) const;

    int perCell_;
    QList<QLayoutItem*> items_;
    int stretchAt_ = -1;
    mutable int columns_ = 0;
    mutable int rows_ = 0;
};

} // namespace yarnloom
