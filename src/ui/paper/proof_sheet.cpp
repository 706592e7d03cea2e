/*
 * Lays out stories as proof sheets and paints them on a paged device, by the same code for a PDF
 * and for the print preview. A story becomes a row of rich-text documents (heading, one per part,
 * small print), each built for the device's resolution and then stacked down the page by its
 * measured height. The PDF is painted into memory first and reaches its file only when complete,
 * while the preview paints anew whenever its dialog asks.
 */
#include "proof_sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

#include <memory>

#include "platform/qt_text.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/lines_csv.h"
#include "story/word_count.h"

namespace yarnloom {
namespace {

// Escapes typed text, so that a "<" or "&" in a story prints as itself instead of being read as
// markup.
QString html(const std::string& text) {
    return toQString(text).toHtmlEscaped();
}

// Turns a position in an attribute's table into its words, with any standing in for "Don't Care".
// A position outside the table, such as the -1 of an unset choice, gives "?".
std::string itemOr(int attribute, int position, std::string_view any) {
    const CodeTable table = Attributes[static_cast<std::size_t>(attribute)].table;
    if (position < 0 || position >= static_cast<int>(table.size())) {
        return "?";
    }
    const std::string_view item = table[static_cast<std::size_t>(position)].item;
    return item == "Don't Care" ? std::string(any) : std::string(item);
}

// The three numbers serve twice: as indexes into choices and as the attributes whose tables
// explain them.
std::string character(const Choices& choices, int gender, int status, int personality) {
    return itemOr(gender, choices[gender], "any gender") + ", " +
           itemOr(status, choices[status], "any status") + ", " +
           itemOr(personality, choices[personality], "any personality");
}

std::string wordsText(std::size_t words) {
    return std::to_string(words) + (words == 1 ? " word" : " words");
}

// One piece of a sheet that is never split: the heading, a part, the small print.
std::unique_ptr<QTextDocument> piece(QPagedPaintDevice& device, const QString& body) {
    auto document = std::make_unique<QTextDocument>();
    // Set before the text, so that point sizes are measured at this device's resolution and not
    // the screen's.
    document->documentLayout()->setPaintDevice(&device);
    QFont font = QGuiApplication::font();
    font.setPointSizeF(11);
    // No ligatures, so the PDF's text reads back as typed ("ff", not one ligature character).
    font.setStyleStrategy(QFont::PreferNoShaping);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    // Qt's rich text takes block margins in pixels only: the points of the sheet's styles are
    // turned into pixels of the device.
    static const QRegularExpression margin(QStringLiteral("(margin-[a-z]+):(\\d+)pt"));
    QString html = body;
    // At 300 dpi, 12pt becomes 12 * 300 / 72 = 50px, and 4pt becomes 17px after rounding. The
    // search goes on one character past the start of the last match, so a replaced margin is not
    // found again, and replacing in place cannot skip the next one.
    for (QRegularExpressionMatch match = margin.match(html); match.hasMatch();
         match = margin.match(html, match.capturedStart() + 1)) {
        const int pixels = qRound(match.captured(2).toDouble() * device.logicalDpiY() / 72.0);
        html.replace(match.capturedStart(), match.capturedLength(),
                     match.captured(1) + QLatin1Char(':') + QString::number(pixels) +
                         QStringLiteral("px"));
    }
    document->setHtml(html);
    // The width decides where lines wrap and so the height; it has to be set before
    // paintProofSheets measures the document.
    document->setTextWidth(device.width());
    return document;
}

QString partHtml(const StoryGrid& grid, int part) {
    QString body = QStringLiteral("<p style=\"margin-top:0; margin-bottom:4pt; font-size:13pt;\">"
                                  "<b>Part %1</b></p>")
                       .arg(part);
    const std::string& statement = grid(part, 1);
    body += QStringLiteral("<p style=\"margin-top:0; margin-bottom:4pt;\"><b>%1</b></p>")
                .arg(statement.empty() ? QStringLiteral("<i>(no statement)</i>") : html(statement));
    for (int line = 2; line <= LinesPerPart; ++line) {
        const std::string& text = grid(part, line);
        if (text.empty()) {
            continue;
        }
        // Both values go in through one arg call, so a "%2" typed in a response stays as typed;
        // with chained calls the second would replace it.
        body += QStringLiteral("<p style=\"margin-top:0; margin-bottom:3pt; margin-left:18pt;\">"
                               "%1 <span style=\"color:#555555; font-size:9pt;\">"
                               "\u2014 %2</span></p>")
                    .arg(html(text),
                         line == 2 ? QStringLiteral("moves on") : QStringLiteral("on hold"));
    }
    return body;
}

} // namespace

// Choice 0 is the style, 1 to 3 describe character 1, 4 the ages and 5 to 7 character 2. With all
// choices at -1 the line reads "? story. Character 1: ?, ?, ?. Character 2: ?, ?, ?. ?."
std::string characterLine(const Choices& choices) {
    const std::string style = itemOr(0, choices[0], "Any");
    return style + " story. Character 1: " + character(choices, 1, 2, 3) +
           ". Character 2: " + character(choices, 5, 6, 7) + ". " +
           itemOr(4, choices[4], "Any ages") + ".";
}

void paintProofSheets(QPagedPaintDevice& device, QPainter& painter,
                      const std::vector<ProofStory>& stories) {
    const qreal pageHeight = device.height();
    bool firstPage = true;
    for (const ProofStory& entry : stories) {
        const Story& story = entry.story;
        std::vector<std::unique_ptr<QTextDocument>> pieces;
        QString heading =
            QStringLiteral("<p style=\"margin-top:0; margin-bottom:2pt; font-size:20pt;\">"
                           "<b>%1</b></p>")
                .arg(html(story.StoryTitle));
        heading +=
            QStringLiteral("<p style=\"margin-top:0; margin-bottom:2pt;\">%1</p>")
                .arg(story.AuthorName.empty() ? QStringLiteral("<i>No author</i>")
                                              : QStringLiteral("by ") + html(story.AuthorName));
        heading += QStringLiteral("<p style=\"margin-top:0; margin-bottom:12pt;\"><i>%1</i></p>")
                       .arg(html(characterLine(entry.choices)));
        pieces.push_back(piece(device, heading));
        for (int part = 1; part <= PartCount; ++part) {
            // The no-break space makes a blank line that belongs to the part's own document, so
            // the gap is counted in its height and moves with it to the next page.
            pieces.push_back(
                piece(device, partHtml(story.StoryLines, part) +
                                  QStringLiteral("<p style=\"margin:0;\">&nbsp;</p>")));
        }
        std::string themes;
        for (const std::string& theme : entry.themes) {
            themes += themes.empty() ? theme : ", " + theme;
        }
        std::string words;
        for (int part = 1; part <= PartCount; ++part) {
            // Gives a list such as "1: 12, 2: 30", part number first.
            words += (part == 1 ? "" : ", ") + std::to_string(part) + ": " +
                     std::to_string(countPartWords(story.StoryLines, part));
        }
        pieces.push_back(piece(
            device,
            QStringLiteral("<p style=\"margin:0; font-size:8pt; color:#555555;\">File: %1<br>"
                           "Theme folders: %2<br>%3 (parts %4)</p>")
                .arg(html(entry.fileName.empty() ? std::string("(not saved)") : entry.fileName),
                     html(themes.empty() ? std::string("none") : themes),
                     html(wordsText(countStoryWords(story.StoryLines))), html(words))));

        // Every story starts on a page of its own; a piece that does not fit in what is left of
        // the page starts the next one, and only a piece taller than a page runs over pages.
        if (!firstPage) {
            // The device already stands on its first page when painting begins, so a new page here
            // for the first story would leave a blank one in front.
            device.newPage();
        }
        firstPage = false;
        qreal y = 0;
        for (const auto& document : pieces) {
            const qreal height = document->documentLayout()->documentSize().height();
            // With a page of 3000, a piece of 600 at y 2500 would end at 3100 and so moves on. At
            // y 0 a new page would gain nothing, and a piece taller than the page would only leave
            // an empty one behind.
            if (y > 0 && y + height > pageHeight) {
                device.newPage();
                y = 0;
            }
            qreal shown = 0;
            // Paints the piece one page at a time, with shown as the height already painted. A
            // piece of 7000 on pages of 3000 is painted from 0, 3000 and 6000; the last 1000 fit,
            // and y is left at 1000 for the next piece.
            while (true) {
                painter.save();
                painter.translate(0, y - shown);
                // This rectangle is in the document's own coordinates: the translation above has
                // put its height shown at y on the page, and drawing is clipped to what is left
                // below.
                const QRectF visible(0, shown, device.width(), pageHeight - y);
                document->drawContents(&painter, visible);
                painter.restore();
                if (height - shown <= pageHeight - y) {
                    y += height - shown;
                    break;
                }
                shown += pageHeight - y;
                device.newPage();
                y = 0;
            }
        }
    }
}

// Titles are joined in story order with repeats and empty ones kept, unlike the authors.
QString proofTitle(const std::vector<ProofStory>& stories) {
    QStringList titles;
    for (const ProofStory& story : stories) {
        titles << toQString(story.story.StoryTitle);
    }
    return titles.join(QStringLiteral("; "));
}

namespace {

// Keeps the order of first appearance and leaves out empty names: A, empty, B, A gives A, B. Names
// are compared exactly, so a difference in case makes two authors.
QStringList proofAuthors(const std::vector<ProofStory>& stories) {
    QStringList authors;
    for (const ProofStory& story : stories) {
        const QString author = toQString(story.story.AuthorName);
        if (!author.isEmpty() && !authors.contains(author)) {
            authors << author;
        }
    }
    return authors;
}

} // namespace

QString proofAuthor(const std::vector<ProofStory>& stories) {
    return proofAuthors(stories).join(QStringLiteral("; "));
}

namespace {

QByteArray xmpMetadata(const QString& title, const QStringList& authors) {
    QString xmp = QStringLiteral(
        "<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n");
    // The title is filled in before anything is appended and each author goes into a string of its
    // own, so a "%1" inside a name or title is not taken for a place to fill.
    xmp = xmp.arg(title.toHtmlEscaped());
    // Without authors the whole creator element is left out, rather than written with an empty
    // list.
    if (!authors.isEmpty()) {
        xmp += QStringLiteral("<dc:creator><rdf:Seq>");
        for (const QString& author : authors) {
            xmp += QStringLiteral("<rdf:li>%1</rdf:li>").arg(author.toHtmlEscaped());
        }
        xmp += QStringLiteral("</rdf:Seq></dc:creator>\n");
    }
    xmp += QStringLiteral("<xmp:CreatorTool>Yarnloom</xmp:CreatorTool>\n"
                          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
                          "<?xpacket end='w'?>");
    return xmp.toUtf8();
}

} // namespace

bool writeProofPdf(const QString& path, const std::vector<ProofStory>& stories, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends before buffer is read: the painter, declared last, is destroyed
        // first and ends the painting, which completes the PDF's bytes.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        // The resolution is set before any layout, since pieces are measured in these dots. A4
        // less 20 mm on each side is 170 by 257 mm, about 2008 by 3035 dots.
        writer.setResolution(300);
        const QString title = proofTitle(stories);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Yarnloom"));
        // Qt does not bring this packet into line with setTitle and setCreator, so a change to the
        // title or program name has to be made in both.
        writer.setDocumentXmpMetadata(xmpMetadata(title, proofAuthors(stories)));
        QPainter painter(&writer);
        paintProofSheets(writer, painter, stories);
    }
    // Written as a story file is, so a failed write leaves the previous file as it was.
    try {
        const std::string target = toStdString(path);
        writeFileBytes(target, std::string_view(buffer.data().constData(),
                                                static_cast<std::size_t>(buffer.data().size())));
    } catch (const Error& failure) {
        // A caller may pass null for error and go by the return value alone.
        if (error != nullptr) {
            *error = toQString(failure.what());
        }
        return false;
    }
    return true;
}

void previewProofSheets(QWidget* parent, const std::vector<ProofStory>& stories) {
    QPrinter printer;
    printer.setDocName(proofTitle(stories));
    printer.setCreator(QStringLiteral("Yarnloom"));
    QPrintPreviewDialog preview(&printer, parent);
    // The dialog can ask for painting more than once, for instance after a change of page setup,
    // so the sheets are laid out again for the printer it hands over. Holding stories by reference
    // works because exec returns only when the dialog has closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&stories](QPrinter* device) {
                         QPainter painter(device);
                         paintProofSheets(*device, painter, stories);
                     });
    preview.exec();
}

QString askProofPdfPath(QWidget* parent) {
    // Qt's save dialog itself asks before an existing file is replaced, so no such question is put
    // here.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export PDF"), {},
                                        QStringLiteral("PDF files (*.pdf)"));
}

} // namespace yarnloom
