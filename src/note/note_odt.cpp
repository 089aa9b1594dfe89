#include "note_odt.h"

#include "tevrin_error.h"
#include "zip_package.h"

#include <QMap>
#include <QPageSize>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QString>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>
#include <vector>

namespace tevrin {

namespace {

const char *const kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char *const kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const char *const kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const char *const kDraw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
const char *const kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const char *const kSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

const QSizeF kA4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);

// The first sheet's master page and page layout: the note's first paragraph starts it.
const char *const kFirstSheetPage = "FirstSheet";

// A plain note's stamp line, in the bottom margin the printed pages keep.
const double kPlainFooterMm = 10;

// A line of stamp text is about this tall for each point of its size, mm.
const double kLineMmPerPoint = 0.41;

QString Mm(double mm)
{
    return QString::number(mm, 'f', 2) + QStringLiteral("mm");
}

// The footer paragraph's own text: the sheet's field, put into its cell by
// the paragraph's spacing above and a tab stop.
struct FieldParagraph {
    QString style;
    double topMm;
    double tabMm;  // from the paragraph's left
    bool centred;  // false: right-aligned at the paragraph's end
    double points;
    SheetDrawing::Field field;
};

// Draws a title block as shapes anchored to the footer's paragraph, which
// starts kTextInsetMm inside the frame's line, at the block's top.
class OdtSheet : public SheetDrawing {
public:
    OdtSheet(QXmlStreamWriter &xml, QString name) : xml(xml), name(std::move(name)) {}

    void Line(qreal x1, qreal y1, qreal x2, qreal y2, qreal widthMm) override
    {
        xml.writeStartElement(kDraw, "line");
        xml.writeAttribute(kDraw, "style-name", widthMm == kThickLineMm ? QStringLiteral("Gthick") : QStringLiteral("Gthin"));
        xml.writeAttribute(kText, "anchor-type", QStringLiteral("paragraph"));
        xml.writeAttribute(kSvg, "x1", Mm(x1 - kShiftMm));
        xml.writeAttribute(kSvg, "y1", Mm(y1));
        xml.writeAttribute(kSvg, "x2", Mm(x2 - kShiftMm));
        xml.writeAttribute(kSvg, "y2", Mm(y2));
        xml.writeEndElement();
    }
    void Text(qreal x, qreal y, qreal w, qreal h, const QString &text, qreal points, int flags) override
    {
        if (text.isEmpty())
            return;
        Cell(x, y, w, h, points, flags);
        xml.writeCharacters(text);
        EndCell();
    }
    // A word processor shows no field in a frame of a footer: the field is the paragraph's own text.
    void FieldText(qreal x, qreal y, qreal w, qreal h, Field field, qreal points) override
    {
        const double width = kBlockWidthMm - 2 * (kThickLineMm + kTextInsetMm); // the paragraph's
        const double centre = x + w / 2 - kShiftMm;
        const double halfText = 3; // room for a number of a few digits
        fieldParagraph = FieldParagraph{FieldStyle(), y + (h - points * kLineMmPerPoint) / 2,
                                        centre, centre + halfText < width, points, field};
    }

    QString FieldStyle() const { return QStringLiteral("StampField") + name; }

    // Each size and alignment used, by its paragraph style's name.
    QMap<QString, std::pair<qreal, bool>> paragraphStyles;
    std::optional<FieldParagraph> fieldParagraph;

private:
    void Cell(qreal x, qreal y, qreal w, qreal h, qreal points, int flags)
    {
        const bool left = flags & Qt::AlignLeft;
        const QString style = QStringLiteral("Stamp%1%2").arg(int(points * 10)).arg(left ? 'L' : 'C');
        paragraphStyles.insert(style, {points, left});
        xml.writeStartElement(kDraw, "frame");
        xml.writeAttribute(kDraw, "style-name", QStringLiteral("Gcell"));
        xml.writeAttribute(kText, "anchor-type", QStringLiteral("paragraph"));
        xml.writeAttribute(kSvg, "x", Mm(x + 0.5 - kShiftMm));
        xml.writeAttribute(kSvg, "y", Mm(y));
        xml.writeAttribute(kSvg, "width", Mm(w - 1));
        xml.writeAttribute(kSvg, "height", Mm(h));
        xml.writeStartElement(kDraw, "text-box");
        xml.writeStartElement(kText, "p");
        xml.writeAttribute(kText, "style-name", style);
    }
    void EndCell()
    {
        xml.writeEndElement(); // p
        xml.writeEndElement(); // text-box
        xml.writeEndElement(); // frame
    }

    // The block's coordinates from the paragraph's: it starts inside the frame's line and padding.
    static constexpr double kShiftMm = kTextInsetMm + kThickLineMm;

    QXmlStreamWriter &xml;
    const QString name;
};

void GraphicStyle(QXmlStreamWriter &xml, const QString &name, const QString &stroke)
{
    xml.writeStartElement(kStyle, "style");
    xml.writeAttribute(kStyle, "name", name);
    xml.writeAttribute(kStyle, "family", QStringLiteral("graphic"));
    xml.writeStartElement(kStyle, "graphic-properties");
    if (stroke.isEmpty()) {
        xml.writeAttribute(kDraw, "stroke", QStringLiteral("none"));
        xml.writeAttribute(kDraw, "fill", QStringLiteral("none"));
        xml.writeAttribute(kFo, "padding", Mm(0));
        xml.writeAttribute(kFo, "border", QStringLiteral("none"));
        xml.writeAttribute(kDraw, "textarea-vertical-align", QStringLiteral("middle"));
    } else {
        xml.writeAttribute(kDraw, "stroke", QStringLiteral("solid"));
        xml.writeAttribute(kSvg, "stroke-width", stroke);
        xml.writeAttribute(kSvg, "stroke-color", QStringLiteral("#000000"));
    }
    xml.writeAttribute(kStyle, "wrap", QStringLiteral("run-through"));
    xml.writeAttribute(kStyle, "run-through", QStringLiteral("foreground"));
    xml.writeAttribute(kStyle, "vertical-pos", QStringLiteral("from-top"));
    xml.writeAttribute(kStyle, "vertical-rel", QStringLiteral("paragraph"));
    xml.writeAttribute(kStyle, "horizontal-pos", QStringLiteral("from-left"));
    xml.writeAttribute(kStyle, "horizontal-rel", QStringLiteral("paragraph"));
    xml.writeEndElement();
    xml.writeEndElement();
}

// The sheet's number or the sheets' count, which the word processor fills in.
void SheetField(QXmlStreamWriter &xml, SheetDrawing::Field field)
{
    if (field == SheetDrawing::Field::SheetNumber) {
        xml.writeStartElement(kText, "page-number");
        xml.writeAttribute(kText, "select-page", QStringLiteral("current"));
    } else {
        xml.writeStartElement(kText, "page-count");
    }
    xml.writeCharacters(QStringLiteral("1"));
    xml.writeEndElement();
}

// The styles a master page's footers need besides the fixed ones.
struct FooterStyles {
    QMap<QString, std::pair<qreal, bool>> cells; // size and left alignment, by name
    std::vector<FieldParagraph> fields;
};

// A framed footer: one paragraph holding the block's shapes, its text the sheet's field.
template <typename Drawing>
void Footer(QXmlStreamWriter &xml, const char *element, OdtSheet &sheet, const Drawing &draw, FooterStyles &styles)
{
    xml.writeStartElement(kStyle, element);
    xml.writeStartElement(kText, "p");
    xml.writeAttribute(kText, "style-name", sheet.FieldStyle());
    draw();
    const FieldParagraph &field = *sheet.fieldParagraph;
    xml.writeEmptyElement(kText, "tab"); // a tab character would be white space
    SheetField(xml, field.field);
    xml.writeEndElement();
    xml.writeEndElement();
    styles.cells.insert(sheet.paragraphStyles);
    styles.fields.push_back(field);
}

// A page layout: the frame, or the plain note's margins, and a footer as tall
// as its block or stamp.
void PageLayout(QXmlStreamWriter &xml, const QString &name, bool framed, double footerMm)
{
    xml.writeStartElement(kStyle, "page-layout");
    xml.writeAttribute(kStyle, "name", name);
    xml.writeStartElement(kStyle, "page-layout-properties");
    xml.writeAttribute(kFo, "page-width", Mm(kA4.width()));
    xml.writeAttribute(kFo, "page-height", Mm(kA4.height()));
    xml.writeAttribute(kStyle, "print-orientation", QStringLiteral("portrait"));
    xml.writeAttribute(kFo, "margin-top", Mm(framed ? kFrameMm : kPlainTopMm));
    xml.writeAttribute(kFo, "margin-right", Mm(framed ? kFrameMm : kPlainRightMm));
    xml.writeAttribute(kFo, "margin-bottom", Mm(framed ? kFrameMm : kPlainBottomMm - kPlainFooterMm - kTextInsetMm));
    xml.writeAttribute(kFo, "margin-left", Mm(framed ? kFrameLeftMm : kPlainLeftMm));
    if (framed) {
        xml.writeAttribute(kFo, "border", QStringLiteral("%1mm solid #000000").arg(kThickLineMm));
        xml.writeAttribute(kFo, "padding-top", Mm(kTextInsetMm));
        xml.writeAttribute(kFo, "padding-left", Mm(kTextInsetMm));
        xml.writeAttribute(kFo, "padding-right", Mm(kTextInsetMm));
        xml.writeAttribute(kFo, "padding-bottom", Mm(0));
    }
    xml.writeEndElement();
    xml.writeStartElement(kStyle, "footer-style");
    xml.writeStartElement(kStyle, "header-footer-properties");
    // Its height holds the spacing above it, as the text keeps above the block.
    xml.writeAttribute(kFo, "min-height", Mm(footerMm + kTextInsetMm));
    xml.writeAttribute(kFo, "margin-top", Mm(kTextInsetMm));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement(); // page-layout
}

} // namespace

QByteArray NoteOdtStyles(const NoteSheets &sheets)
{
    const bool framed = sheets.titleBlock.framed;
    // The master pages with their footers; what they draw names the paragraph styles to make.
    const auto masterPage = [&sheets, framed](QXmlStreamWriter &xml) {
        FooterStyles styles;
        xml.writeStartElement(kStyle, "master-page");
        xml.writeAttribute(kStyle, "name", QStringLiteral("Standard"));
        xml.writeAttribute(kStyle, "page-layout-name", QStringLiteral("Sheet"));
        if (framed) {
            // Each footer is as tall as its block, which stands on the frame's bottom line.
            OdtSheet next(xml, QStringLiteral("Next"));
            Footer(xml, "footer", next, [&] { DrawNextSheetBlock(next, sheets); }, styles);
            xml.writeEndElement();
            xml.writeStartElement(kStyle, "master-page");
            xml.writeAttribute(kStyle, "name", QString::fromLatin1(kFirstSheetPage));
            xml.writeAttribute(kStyle, "page-layout-name", QString::fromLatin1(kFirstSheetPage));
            xml.writeAttribute(kStyle, "next-style-name", QStringLiteral("Standard"));
            OdtSheet first(xml, QStringLiteral("First"));
            Footer(xml, "footer", first, [&] { DrawFirstSheetBlock(first, sheets); }, styles);
        } else {
            xml.writeStartElement(kStyle, "footer");
            xml.writeStartElement(kText, "p");
            xml.writeAttribute(kText, "style-name", QStringLiteral("StampPlain"));
            xml.writeCharacters(sheets.plainTitle);
            xml.writeEmptyElement(kText, "tab");
            xml.writeCharacters(QStringLiteral("Лист "));
            SheetField(xml, SheetDrawing::Field::SheetNumber);
            xml.writeCharacters(QStringLiteral(" из "));
            SheetField(xml, SheetDrawing::Field::SheetCount);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
        return styles;
    };
    QByteArray draft;
    QXmlStreamWriter draftXml(&draft);
    const FooterStyles footerStyles = masterPage(draftXml);

    QByteArray styles;
    QXmlStreamWriter xml(&styles);
    xml.writeStartDocument();
    for (const auto &[prefix, uri] : {std::pair{"office", kOffice}, {"style", kStyle}, {"text", kText},
                                      {"draw", kDraw}, {"fo", kFo}, {"svg", kSvg}})
        xml.writeNamespace(QString::fromLatin1(uri), QString::fromLatin1(prefix));
    xml.writeStartElement(kOffice, "document-styles");
    xml.writeAttribute(kOffice, "version", QStringLiteral("1.3"));
    xml.writeStartElement(kOffice, "automatic-styles");

    // A page layout for the following sheets, and one for the first with its taller block.
    PageLayout(xml, QStringLiteral("Sheet"), framed, framed ? kNextBlockMm : kPlainFooterMm);
    if (framed)
        PageLayout(xml, QString::fromLatin1(kFirstSheetPage), true, kFirstBlockMm);

    GraphicStyle(xml, QStringLiteral("Gthick"), Mm(kThickLineMm));
    GraphicStyle(xml, QStringLiteral("Gthin"), Mm(kThinLineMm));
    GraphicStyle(xml, QStringLiteral("Gcell"), {});
    const auto &paragraphStyles = footerStyles.cells;
    for (auto style = paragraphStyles.cbegin(); style != paragraphStyles.cend(); ++style) {
        xml.writeStartElement(kStyle, "style");
        xml.writeAttribute(kStyle, "name", style.key());
        xml.writeAttribute(kStyle, "family", QStringLiteral("paragraph"));
        xml.writeStartElement(kStyle, "paragraph-properties");
        xml.writeAttribute(kFo, "text-align", style.value().second ? QStringLiteral("start") : QStringLiteral("center"));
        xml.writeAttribute(kFo, "margin", Mm(0));
        xml.writeEndElement();
        xml.writeStartElement(kStyle, "text-properties");
        xml.writeAttribute(kFo, "font-size", QString::number(style.value().first) + QStringLiteral("pt"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    for (const FieldParagraph &field : footerStyles.fields) {
        xml.writeStartElement(kStyle, "style");
        xml.writeAttribute(kStyle, "name", field.style);
        xml.writeAttribute(kStyle, "family", QStringLiteral("paragraph"));
        xml.writeStartElement(kStyle, "paragraph-properties");
        xml.writeAttribute(kFo, "margin-top", Mm(field.topMm));
        xml.writeAttribute(kFo, "margin-bottom", Mm(0));
        xml.writeAttribute(kFo, "text-align", field.centred ? QStringLiteral("start") : QStringLiteral("end"));
        if (field.centred) {
            xml.writeStartElement(kStyle, "tab-stops");
            xml.writeStartElement(kStyle, "tab-stop");
            xml.writeAttribute(kStyle, "position", Mm(field.tabMm));
            xml.writeAttribute(kStyle, "type", QStringLiteral("center"));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeStartElement(kStyle, "text-properties");
        xml.writeAttribute(kFo, "font-size", QString::number(field.points) + QStringLiteral("pt"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    if (!framed) {
        // The title left, the sheet right, under a rule, as on the printed pages.
        xml.writeStartElement(kStyle, "style");
        xml.writeAttribute(kStyle, "name", QStringLiteral("StampPlain"));
        xml.writeAttribute(kStyle, "family", QStringLiteral("paragraph"));
        xml.writeStartElement(kStyle, "paragraph-properties");
        xml.writeAttribute(kFo, "border-top", QStringLiteral("%1mm solid #000000").arg(kThinLineMm));
        xml.writeAttribute(kFo, "padding-top", Mm(1));
        xml.writeStartElement(kStyle, "tab-stops");
        xml.writeStartElement(kStyle, "tab-stop");
        xml.writeAttribute(kStyle, "position", Mm(kA4.width() - kPlainRightMm - kPlainLeftMm));
        xml.writeAttribute(kStyle, "type", QStringLiteral("right"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(kStyle, "text-properties");
        xml.writeAttribute(kFo, "font-size", QStringLiteral("9pt"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement(); // automatic-styles
    xml.writeStartElement(kOffice, "master-styles");
    masterPage(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return styles;
}

// The mark: a text indent of zero, which nothing else of the note sets, and
// which Qt's writer writes as this attribute of the paragraph's style.
const char *const kKeepMark = "fo:text-indent=\"0pt\"";

void MarkKeepsWithNextForOdt(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (KeepsWithNext(block) && !QTextCursor(block).currentTable()) {
            QTextBlockFormat format = block.blockFormat();
            format.setTextIndent(0);
            QTextCursor(block).setBlockFormat(format);
        }
}

namespace {

// The note's first paragraph takes a copy of its style that starts the first
// sheet's master page; the word processor goes on with the following sheets'.
void StartOnFirstSheet(QByteArray &content)
{
    const auto missing = [] { return Error("Записка не составлена: в тексте OpenDocument нет первого абзаца"); };
    const QByteArrayView paragraphHead = "<text:p text:style-name=\"";
    const QByteArrayView styleTail = "</style:style>";
    const qsizetype body = content.indexOf("<office:text>");
    const qsizetype paragraph = body < 0 ? -1 : content.indexOf('<', body + 1);
    if (paragraph < 0 || !content.mid(paragraph).startsWith(paragraphHead))
        throw missing();
    const qsizetype nameStart = paragraph + paragraphHead.size();
    const QByteArray name = content.mid(nameStart, content.indexOf('"', nameStart) - nameStart);
    const QByteArray styleHead = "<style:style style:name=\"" + name + "\" style:family=\"paragraph\"";
    const qsizetype style = content.indexOf(styleHead);
    const qsizetype styleEnd = style < 0 ? -1 : content.indexOf(styleTail, style);
    const qsizetype stylesEnd = content.indexOf("</office:automatic-styles>");
    if (styleEnd < 0 || stylesEnd < 0 || styleEnd > stylesEnd)
        throw missing();
    QByteArray first = content.mid(style, styleEnd + styleTail.size() - style);
    first.replace(0, styleHead.size(),
                  QByteArray("<style:style style:name=\"FirstSheetOpening\" style:family=\"paragraph\" "
                             "style:master-page-name=\"")
                      + kFirstSheetPage + '"');
    content.replace(nameStart, name.size(), "FirstSheetOpening");
    content.insert(stylesEnd, first);
}

} // namespace

QByteArray CompleteNoteOdt(const QByteArray &written, const NoteSheets &sheets,
                           const std::vector<NoteDrawingFile> &drawings)
{
    std::vector<PackageEntry> entries = ReadZipPackage(written);
    const auto entry = [&entries](const QString &name) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&name](const PackageEntry &e) { return e.name == name; });
        if (found == entries.end())
            throw Error("Записка не составлена: в тексте OpenDocument нет " + name.toStdString());
        return found;
    };
    QByteArray &content = entry(QStringLiteral("content.xml"))->data;
    QByteArray &manifest = entry(QStringLiteral("META-INF/manifest.xml"))->data;
    content.replace(kKeepMark, "fo:keep-with-next=\"always\"");
    if (sheets.titleBlock.framed)
        StartOnFirstSheet(content);
    // A table's row stays whole on one page.
    content.replace("</office:automatic-styles>",
                    "<style:style style:name=\"RowKeptWhole\" style:family=\"table-row\">"
                    "<style:table-row-properties fo:keep-together=\"always\"/></style:style></office:automatic-styles>");
    content.replace("<table:table-row>", "<table:table-row table:style-name=\"RowKeptWhole\">");
    QByteArray added;
    std::vector<PackageEntry> addedEntries;
    for (const NoteDrawingFile &drawing : drawings) {
        // The frame Qt wrote for the picture: its first image becomes the SVG, the picture its fallback.
        const QByteArray frame = "<draw:frame draw:name=\"" + drawing.imageName.toUtf8() + "\"";
        const qsizetype at = content.indexOf(frame);
        if (at < 0)
            continue;
        const qsizetype image = content.indexOf("<draw:image ", at);
        if (image < 0)
            continue;
        QString name = drawing.imageName;
        name.chop(name.endsWith(QLatin1String(".png")) ? 4 : 0);
        const QByteArray path = "Pictures/" + name.toUtf8() + ".svg";
        content.insert(image, "<draw:image xlink:href=\"" + path + "\" draw:mime-type=\"image/svg+xml\"/>");
        addedEntries.push_back({QString::fromUtf8(path), drawing.svg});
        added += " <manifest:file-entry manifest:media-type=\"image/svg+xml\" manifest:full-path=\"" + path + "\"/>\n";
    }
    addedEntries.push_back({QStringLiteral("styles.xml"), NoteOdtStyles(sheets)});
    added += " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n";
    const qsizetype end = manifest.lastIndexOf("</manifest:manifest>");
    if (end < 0)
        throw Error("Записка не составлена: в тексте OpenDocument нет описи");
    manifest.insert(end, added);
    entries.insert(entries.end(), addedEntries.begin(), addedEntries.end());
    return WriteZipPackage(entries);
}

} // namespace tevrin
