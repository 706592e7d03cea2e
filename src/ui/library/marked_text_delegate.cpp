/*
 * Turns byte ranges of a text into bold rich text and paints the cells that carry such text: the
 * style draws the cell itself, then a QTextDocument draws the words over it.
 */
#include "marked_text_delegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

#include <string_view>
#include <utility>
#include <vector>

namespace yarnloom {

// The marks must ascend without overlapping, since start - at is unsigned, and must fall between
// whole UTF-8 characters, as each piece is decoded on its own. For "red cat" with the mark (4, 3),
// "red " stays plain, "cat" is bold and the tail from 7 is empty.
QString markedText(std::string_view text,
                   const std::vector<std::pair<std::size_t, std::size_t>>& marks) {
    const auto plain = [text](std::size_t from, std::size_t length) {
        return QString::fromUtf8(text.substr(from, length)).toHtmlEscaped();
    };
    QString html;
    std::size_t at = 0;
    for (const auto& [start, length] : marks) {
        html += plain(at, start - at);
        html += QStringLiteral("<b>") + plain(start, length) + QStringLiteral("</b>");
        at = start + length;
    }
    html += plain(at, std::string_view::npos);
    return html;
}

void MarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QVariant marked = index.data(MarkedTextRole);
    if (!marked.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // With the text emptied the style still draws background, selection and icon; left in, the
    // plain text would show beneath the rich text.
    cell.text.clear();
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QTextDocument document;
    document.setDefaultFont(cell.font);
    document.setDocumentMargin(0);
    // pre keeps runs of spaces, which HTML would collapse into one.
    document.setHtml(QStringLiteral("<span style=\"white-space: pre\">") + marked.toString() +
                     QStringLiteral("</span>"));
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = cell.palette;
    context.palette.setColor(QPalette::Text, cell.palette.color(cell.state & QStyle::State_Selected
                                                                    ? QPalette::HighlightedText
                                                                    : QPalette::Text));
    painter->save();
    // Centred by height: a document 14 high in a rectangle 20 high starts 3 below its top.
    painter->translate(text.left() + 2,
                       text.top() + (text.height() - document.size().height()) / 2);
    painter->setClipRect(QRect(0, 0, text.width() - 2, text.height()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace yarnloom
