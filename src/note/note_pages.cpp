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

const qreal kStampGapMm = 5;   // from the text to the stamp's rule
const int kStampPointSize = 9;
const qreal kMmPerInch = 25.4;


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

// Draws in millimetres from a corner of the page, on sheet `page` of `pages`.
class SheetPainter : public SheetDrawing {
public:
    SheetPainter(QPainter &painter, qreal dotsPerMm, QPointF originMm, const QFont &font, int page = 1, int pages = 1)
        : painter(painter), dotsPerMm(dotsPerMm), origin(originMm), font(font), page(page), pages(pages)
    {
    }

    void Line(qreal x1, qreal y1, qreal x2, qreal y2, qreal widthMm) override
    {
        painter.setPen(QPen(Qt::black, widthMm * dotsPerMm, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(At(x1, y1), At(x2, y2));
    }
    // Text in a cell, shrunk to fit its width, elided past half the size.
    void Text(qreal x, qreal y, qreal w, qreal h, const QString &text, qreal points, int flags) override
    {
        if (text.isEmpty())
            return;
        QFont cell(font);
        cell.setPointSizeF(points);
        const qreal room = (w - 1) * dotsPerMm;
        QFontMetricsF metrics(cell, painter.device());
        const qreal advance = metrics.horizontalAdvance(text);
        if (advance > room && !(flags & Qt::TextWordWrap)) {
            cell.setPointSizeF(std::max(points / 2, points * room / advance));
            metrics = QFontMetricsF(cell, painter.device());
        }
        painter.setFont(cell);
        const QRectF rect(At(x + 0.5, y), At(x + w - 0.5, y + h));
        const QString shown = flags & Qt::TextWordWrap ? text : metrics.elidedText(text, Qt::ElideRight, room);
        painter.drawText(rect, flags, shown);
    }
    void FieldText(qreal x, qreal y, qreal w, qreal h, Field field, qreal points) override
    {
        Text(x, y, w, h, QString::number(field == Field::SheetNumber ? page : pages), points, Qt::AlignCenter);
    }

private:
    QPointF At(qreal x, qreal y) const { return (origin + QPointF(x, y)) * dotsPerMm; }

    QPainter &painter;
    const qreal dotsPerMm;
    const QPointF origin;
    const QFont font;
    const int page;
    const int pages;
};

const char *const kChangeHeadings[] = {"Изм.", "Кол.уч.", "Лист", "№ док.", "Подп.", "Дата"};
const qreal kChangeColumnsMm[] = {10, 10, 10, 10, 15, 10}; // 65 mm together

// The changes table's head row at y, with the empty rows above it.
void ChangeColumns(SheetDrawing &sheet, qreal top, int rowsAbove)
{
    qreal x = 0;
    for (std::size_t i = 0; i < std::size(kChangeHeadings); ++i) {
        sheet.Line(x, top, x, top + (rowsAbove + 1) * 5, kThickLineMm);
        sheet.Text(x, top + rowsAbove * 5, kChangeColumnsMm[i], 5, QString::fromUtf8(kChangeHeadings[i]), 6);
        x += kChangeColumnsMm[i];
    }
    for (int row = 1; row <= rowsAbove; ++row)
        sheet.Line(0, top + row * 5, 65, top + row * 5, row == rowsAbove ? kThickLineMm : kThinLineMm);
}

// An empty paragraph `height` tall above the document's first one. The layout
// drops a top margin of the document's first paragraph, so that paragraph's
// own margin is dropped here, keeping it where it stood; and it scales a fixed
// line height by the device's resolution, so the height is set again by what
// the layout made of it.
void KeepRoomAbove(QTextDocument &document, qreal height)
{
    QTextCursor start(document.begin());
    QTextBlockFormat opening = start.blockFormat();
    opening.setTopMargin(0);
    start.setBlockFormat(opening);
    start.insertBlock();
    const auto setHeight = [&document](qreal lineHeight) {
        QTextBlockFormat room;
        room.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
        QTextCursor(document.begin()).setBlockFormat(room);
        // Laid out again whole: the layout redone after a change leaves blocks below it unplaced.
        document.markContentsDirty(0, document.characterCount());
    };
    setHeight(height);
    setHeight(height * height / document.documentLayout()->blockBoundingRect(document.begin().next()).top());
}

} // namespace

bool KeepsWithNext(const QTextBlock &block)
{
    return block.blockFormat().headingLevel() > 0 || block.text().trimmed().endsWith(u':');
}

void SheetDrawing::Box(qreal x, qreal y, qreal w, qreal h, qreal widthMm)
{
    Line(x, y, x + w, y, widthMm);
    Line(x, y + h, x + w, y + h, widthMm);
    Line(x, y, x, y + h, widthMm);
    Line(x + w, y, x + w, y + h, widthMm);
}

void DrawFirstSheetBlock(SheetDrawing &sheet, const NoteSheets &sheets)
{
    const NoteTitleBlock &block = sheets.titleBlock;
    sheet.Box(0, 0, kBlockWidthMm, kFirstBlockMm, kThickLineMm);
    ChangeColumns(sheet, 0, 2);
    // The people who sign, under the changes table: role, name, signature, date.
    const std::pair<const char *, QString> roles[] = {{"Разраб.", block.author},
                                                      {"Пров.", block.checker},
                                                      {"", {}},
                                                      {"Н. контр.", block.normController},
                                                      {"Утв.", block.approver}};
    for (std::size_t i = 0; i < std::size(roles); ++i) {
        const qreal y = 15 + 5 * qreal(i);
        sheet.Line(0, y + 5, 65, y + 5, kThinLineMm);
        sheet.Text(0, y, 20, 5, QString::fromUtf8(roles[i].first), 6, Qt::AlignLeft | Qt::AlignVCenter);
        sheet.Text(20, y, 20, 5, roles[i].second, 6, Qt::AlignLeft | Qt::AlignVCenter);
        if (i == 0)
            sheet.Text(55, y, 10, 5, sheets.date, 5);
    }
    for (const qreal x : {20.0, 40.0, 55.0})
        sheet.Line(x, 15, x, 40, kThickLineMm);
    sheet.Line(65, 0, 65, 40, kThickLineMm);
    // The designation across the top, the name and the organisation below.
    sheet.Line(65, 15, 185, 15, kThickLineMm);
    sheet.Text(65, 0, 120, 15, block.designation, 12);
    sheet.Line(135, 15, 135, 40, kThickLineMm);
    sheet.Text(65, 15, 70, 25, sheets.documentName, 8, Qt::AlignCenter | Qt::TextWordWrap);
    sheet.Line(135, 20, 185, 20, kThinLineMm);
    sheet.Line(135, 25, 185, 25, kThickLineMm);
    sheet.Line(150, 15, 150, 25, kThickLineMm);
    sheet.Line(165, 15, 165, 25, kThickLineMm);
    sheet.Text(135, 15, 15, 5, QStringLiteral("Стадия"), 6);
    sheet.Text(150, 15, 15, 5, QStringLiteral("Лист"), 6);
    sheet.Text(165, 15, 20, 5, QStringLiteral("Листов"), 6);
    sheet.Text(135, 20, 15, 5, block.stage, 7);
    sheet.Text(150, 20, 15, 5, QStringLiteral("1"), 7);
    sheet.FieldText(165, 20, 20, 5, SheetDrawing::Field::SheetCount, 7);
    sheet.Text(135, 25, 50, 15, block.organization, 8, Qt::AlignCenter | Qt::TextWordWrap);
}

void DrawNextSheetBlock(SheetDrawing &sheet, const NoteSheets &sheets)
{
    sheet.Box(0, 0, kBlockWidthMm, kNextBlockMm, kThickLineMm);
    ChangeColumns(sheet, 0, 2);
    sheet.Line(65, 0, 65, 15, kThickLineMm);
    sheet.Line(175, 0, 175, 15, kThickLineMm);
    sheet.Line(175, 7, 185, 7, kThinLineMm);
    sheet.Text(65, 0, 110, 15, sheets.titleBlock.designation, 12);
    sheet.Text(175, 0, 10, 7, QStringLiteral("Лист"), 6);
    sheet.FieldText(175, 7, 10, 8, SheetDrawing::Field::SheetNumber, 8);
}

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

void PrintNotePages(QTextDocument &note, QPagedPaintDevice &device, const NoteSheets &sheets)
{
    QPainter painter(&device);
    const qreal dotsPerMm = device.logicalDpiY() / kMmPerInch;
    const QPageLayout pageLayout = device.pageLayout();
    const QRectF paper = pageLayout.fullRectPixels(device.logicalDpiY());
    // The painter starts at the device's printable area.
    const QPointF origin = pageLayout.paintRectPixels(device.logicalDpiY()).topLeft();
    const bool framed = sheets.titleBlock.framed;
    const QRectF frame = paper.adjusted(kFrameLeftMm * dotsPerMm, kFrameMm * dotsPerMm, -kFrameMm * dotsPerMm,
                                        -kFrameMm * dotsPerMm)
                             .translated(-origin);
    // The text keeps above a following sheet's block; the first sheet's taller
    // block is kept clear by room above the note's first paragraph, which that
    // sheet is painted without.
    const QRectF body = framed ? frame.adjusted(kTextInsetMm * dotsPerMm, kTextInsetMm * dotsPerMm, -kTextInsetMm * dotsPerMm,
                                                -(kNextBlockMm + kTextInsetMm) * dotsPerMm)
                               : paper.adjusted(kPlainLeftMm * dotsPerMm, kPlainTopMm * dotsPerMm, -kPlainRightMm * dotsPerMm,
                                                -kPlainBottomMm * dotsPerMm)
                                     .translated(-origin);

    note.documentLayout()->setPaintDevice(&device);
    note.setDocumentMargin(0);
    note.setPageSize(body.size());
    const qreal firstSheetRise = framed ? (kFirstBlockMm - kNextBlockMm) * dotsPerMm : 0;
    if (framed)
        KeepRoomAbove(note, firstSheetRise);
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
        const qreal rise = page == 0 ? firstSheetRise : 0;
        painter.translate(body.left(), body.top() - page * body.height() - rise);
        const QRectF pageRect(0, page * body.height() + rise, body.width(), body.height() - rise);
        painter.setClipRect(pageRect);
        // What the layout draws is what the page shows, also to text tools: the
        // line that heads the next page ends a little above it.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = pageRect.adjusted(0, kPlacementSlack, 0, -kPlacementSlack);
        context.palette.setColor(QPalette::Text, Qt::black);
        note.documentLayout()->draw(&painter, context);
        painter.restore();

        if (framed) {
            const QPointF frameMm = frame.topLeft() / dotsPerMm;
            SheetPainter(painter, dotsPerMm, frameMm, stampFont)
                .Box(0, 0, frame.width() / dotsPerMm, frame.height() / dotsPerMm, kThickLineMm);
            const qreal blockMm = page == 0 ? kFirstBlockMm : kNextBlockMm;
            SheetPainter block(painter, dotsPerMm, frame.bottomLeft() / dotsPerMm - QPointF(0, blockMm), stampFont,
                               page + 1, pages);
            if (page == 0)
                DrawFirstSheetBlock(block, sheets);
            else
                DrawNextSheetBlock(block, sheets);
            continue;
        }
        painter.setPen(QPen(Qt::black, kThinLineMm * dotsPerMm));
        painter.drawLine(stamp.topLeft(), stamp.topRight());
        painter.setFont(stampFont);
        const QString sheet = QStringLiteral("Лист %1 из %2").arg(page + 1).arg(pages);
        const QRectF text = stamp.adjusted(0, metrics.height() / 3, 0, 0);
        const qreal sheetWidth = metrics.horizontalAdvance(sheet);
        const QString title = metrics.elidedText(sheets.plainTitle, Qt::ElideRight, text.width() - 2 * sheetWidth);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, title);
        painter.drawText(text, Qt::AlignRight | Qt::AlignTop, sheet);
    }
}

} // namespace tevrin
