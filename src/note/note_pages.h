#pragma once
// A note on paper: laid out on the device's pages with no paragraph split and
// a heading or a label never last on its page. Each sheet carries a frame and
// the title block of a text document of design documentation (the full one on
// the first sheet, the short one after), or, for a plain note, the note's
// title and «Лист N из M».

#include "note_file.h"

#include <QString>
#include <QtGlobal>

class QPagedPaintDevice;
class QTextBlock;
class QTextDocument;

namespace tevrin {

// What the sheets say besides the note's text.
struct NoteSheets {
    NoteTitleBlock titleBlock; // its `framed` chooses the frame or the plain stamp
    QString documentName;      // in the first sheet's block
    QString date;              // of the calculation, beside «Разраб.»
    QString plainTitle;        // the plain stamp's title
};

// A plain note's page margins, mm: its stamp sits in the bottom one.
inline constexpr qreal kPlainLeftMm = 20;
inline constexpr qreal kPlainTopMm = 15;
inline constexpr qreal kPlainRightMm = 15;
inline constexpr qreal kPlainBottomMm = 25;

// The frame of a framed sheet, mm from the paper's edges; the text stands
// kTextInsetMm inside it and above the title block; the blocks' sizes.
inline constexpr qreal kFrameLeftMm = 20;
inline constexpr qreal kFrameMm = 5; // top, right and bottom
inline constexpr qreal kBlockWidthMm = 185;
inline constexpr qreal kFirstBlockMm = 40;
inline constexpr qreal kNextBlockMm = 15;
inline constexpr qreal kTextInsetMm = 5;
inline constexpr qreal kThickLineMm = 0.5; // the frame's and the blocks' main lines
inline constexpr qreal kThinLineMm = 0.25; // the blocks' other lines, the plain stamp's rule

// Where a title block is drawn: lines and texts in millimetres from its top left corner.
class SheetDrawing {
public:
    enum class Field { SheetNumber, SheetCount };

    virtual ~SheetDrawing() = default;
    virtual void Line(qreal x1, qreal y1, qreal x2, qreal y2, qreal widthMm) = 0;
    // A cell's text, one line unless flags hold Qt::TextWordWrap.
    virtual void Text(qreal x, qreal y, qreal w, qreal h, const QString &text, qreal points,
                      int flags = Qt::AlignCenter) = 0;
    // The sheet's number or the sheets' count, centred in its cell.
    virtual void FieldText(qreal x, qreal y, qreal w, qreal h, Field field, qreal points) = 0;
    void Box(qreal x, qreal y, qreal w, qreal h, qreal widthMm);
};

// The first sheet's title block, kBlockWidthMm × kFirstBlockMm, and a following
// sheet's, kBlockWidthMm × kNextBlockMm.
void DrawFirstSheetBlock(SheetDrawing &sheet, const NoteSheets &sheets);
void DrawNextSheetBlock(SheetDrawing &sheet, const NoteSheets &sheets);

// Lays the document out for the device (it becomes the document's paint device)
// and paints every page of it there.
void PrintNotePages(QTextDocument &note, QPagedPaintDevice &device, const NoteSheets &sheets);

// A heading, or a paragraph ending in a colon: it belongs on the page of what follows it.
bool KeepsWithNext(const QTextBlock &block);

// Starts a new page before a paragraph that would be split between two pages,
// and before a heading or a paragraph ending in a colon that would be the last
// of its page, with the run of such paragraphs it ends. The Qt layout draws the
// line before each page's top on that page too, hidden only by the clip, so a
// split paragraph would give text tools one line twice. The document has a
// page size.
void KeepOnPages(QTextDocument &document);

} // namespace tevrin
