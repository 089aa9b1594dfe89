#include "note_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace tevrin {

namespace {

// Page margins, mm: the stamp sits in the bottom one.
const qreal kLeftMm = 20;
const qreal kTopMm = 15;
const qreal kRightMm = 15;
const qreal kBottomMm = 25;
const qreal kStampGapMm = 5;   // from the text to the stamp's rule
const qreal kStampRuleMm = 0.25;
const int kStampPointSize = 9;
const qreal kMmPerInch = 25.4;

bool KeepsWithNext(const QTextBlock &block)
{
    return block.blockFormat().headingLevel() > 0 || block.text().trimmed().endsWith(u':');
}

// The layout places a line that heads a page up to this much above the page's
// top, as it rounds positions to 1/64 of a dot.
const qreal kPlacementSlack = 0.5;

// Top of a line of the block in the document, which stacks its pages.
qreal LineTop(const QTextDocument &document, const QTextBlock &block, int line)
{
    const QTextLayout *layout = block.layout();
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    return layout->lineCount() > 0 ? top + layout->lineAt(line).y() : top;
}

int PageOf(const QTextDocument &document, qreal y)
{
    return static_cast<int>(std::floor((y + kPlacementSlack) / document.pageSize().height()));
}

} // namespace

void KeepOnPages(QTextDocument &document)
{
    // Each round moves one paragraph, or one run of keeping paragraphs, to the
    // head of a page, so the rounds are at most the paragraphs.
    for (int round = 0; round < document.blockCount(); ++round) {
        bool moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            if (QTextCursor(block).currentTable())
                continue;
            const int firstPage = PageOf(document, LineTop(document, block, 0));
            const int lastPage = PageOf(document, LineTop(document, block, block.layout()->lineCount() - 1));
            const QTextBlock next = block.next();
            QTextBlock first = block;
            if (firstPage == lastPage
                && (!KeepsWithNext(block) || !next.isValid() || lastPage == PageOf(document, LineTop(document, next, 0))))
                continue;
            // A paragraph split by the page, or a run of keeping paragraphs at the
            // foot of one, goes over with the keeping paragraphs before it on its page.
            while (first.previous().isValid() && KeepsWithNext(first.previous())
                   && PageOf(document, LineTop(document, first.previous(), 0)) == firstPage)
                first = first.previous();
            QTextBlockFormat format = first.blockFormat();
            if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue; // already heads its page: longer than a page, it stays as it is
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(first).setBlockFormat(format);
            // What follows it in the run no longer heads a page of its own.
            for (QTextBlock after = first.next(); after.isValid() && after.position() <= block.position();
                 after = after.next()) {
                QTextBlockFormat followed = after.blockFormat();
                if (!(followed.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
                    continue;
                followed.setPageBreakPolicy(followed.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(after).setBlockFormat(followed);
            }
            // Laid out again whole: the layout redone after a change leaves blocks below it unplaced.
            document.markContentsDirty(0, document.characterCount());
            moved = true;
        }
        if (!moved)
            return;
    }
}

void PrintNotePages(QTextDocument &note, QPagedPaintDevice &device, const QString &stampTitle)
{
    QPainter painter(&device);
    const qreal dotsPerMm = device.logicalDpiY() / kMmPerInch;
    const QPageLayout pageLayout = device.pageLayout();
    const QRectF paper = pageLayout.fullRectPixels(device.logicalDpiY());
    // The painter starts at the device's printable area.
    const QPointF origin = pageLayout.paintRectPixels(device.logicalDpiY()).topLeft();
    const QRectF body = paper.adjusted(kLeftMm * dotsPerMm, kTopMm * dotsPerMm, -kRightMm * dotsPerMm,
                                       -kBottomMm * dotsPerMm)
                            .translated(-origin);

    note.documentLayout()->setPaintDevice(&device);
    note.setDocumentMargin(0);
    note.setPageSize(body.size());
    KeepOnPages(note);

    QFont stampFont(note.defaultFont(), &device);
    stampFont.setPointSize(kStampPointSize);
    const QFontMetricsF metrics(stampFont, &device);
    const QRectF stamp(body.left(), body.bottom() + kStampGapMm * dotsPerMm, body.width(), metrics.height() * 2);
    const int pages = note.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.translate(body.left(), body.top() - page * body.height());
        const QRectF pageRect(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(pageRect);
        // What the layout draws is what the page shows, also to text tools: the
        // line that heads the next page ends a little above it.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = pageRect.adjusted(0, kPlacementSlack, 0, -kPlacementSlack);
        context.palette.setColor(QPalette::Text, Qt::black);
        note.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setPen(QPen(Qt::black, kStampRuleMm * dotsPerMm));
        painter.drawLine(stamp.topLeft(), stamp.topRight());
        painter.setFont(stampFont);
        const QString sheet = QStringLiteral("Лист %1 из %2").arg(page + 1).arg(pages);
        const QRectF text = stamp.adjusted(0, metrics.height() / 3, 0, 0);
        const qreal sheetWidth = metrics.horizontalAdvance(sheet);
        const QString title = metrics.elidedText(stampTitle, Qt::ElideRight, text.width() - 2 * sheetWidth);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, title);
        painter.drawText(text, Qt::AlignRight | Qt::AlignTop, sheet);
    }
}

} // namespace tevrin
