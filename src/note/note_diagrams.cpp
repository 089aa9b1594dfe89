#include "note_diagrams.h"

#include "beam_diagram_drawing.h"
#include "numbers.h"
#include "run_scheme.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

namespace tevrin {

namespace {

const QString kFontFamily = QStringLiteral("DejaVu Sans");
const int kRasterScale = 2; // the picture resource's pixels per drawing unit

struct NoteDiagram {
    DiagramKind kind;
    const char *resource;
};
const NoteDiagram kNoteDiagrams[] = {{DiagramKind::Moment, "tevrin-diagram-m.png"},
                                     {DiagramKind::Shear, "tevrin-diagram-q.png"},
                                     {DiagramKind::Axial, "tevrin-diagram-n.png"}};

const char *const kSchemeResource = "tevrin-scheme.png";
const QString kSchemeTitle = QStringLiteral("Расчетная схема");

void Paint(QPainter &painter, const QRectF &target, DiagramKind kind, const FinishedRun &run)
{
    painter.setFont(QFont(kFontFamily));
    PaintBeamDiagram(painter, target, kind, ComputeBeamDiagrams(run.statics), run.form.decimalSeparator,
                     DiagramTitle::Left);
}

void PaintScheme(QPainter &painter, const QRectF &target, const FinishedRun &run)
{
    painter.setFont(QFont(kFontFamily));
    PaintRunScheme(painter, target, RunSchemeGeometryOf(run));
}

// A drawing of the note: the image it stands for in a text document, its
// size and title, and its painting.
struct NoteDrawing {
    QString imageName;
    QSize size;
    QString title;
    std::function<void(QPainter &, const QRectF &)> paint;
};

// The diagrams, then the scheme, each painting its own copy of the run.
std::vector<NoteDrawing> NoteDrawingsOf(const FinishedRun &finished)
{
    const auto run = std::make_shared<const FinishedRun>(finished);
    std::vector<NoteDrawing> drawings;
    for (const NoteDiagram &diagram : kNoteDiagrams)
        drawings.push_back({QLatin1String(diagram.resource), kBeamDiagramSize, BeamDiagramTitle(diagram.kind),
                            [run, kind = diagram.kind](QPainter &painter, const QRectF &target) {
                                Paint(painter, target, kind, *run);
                            }});
    drawings.push_back({QLatin1String(kSchemeResource), kRunSchemeSize, kSchemeTitle,
                        [run](QPainter &painter, const QRectF &target) { PaintScheme(painter, target, *run); }});
    return drawings;
}

// A drawing as an SVG file.
template <typename Painting>
QByteArray SvgFile(QSize size, const QString &title, const Painting &paint)
{
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(), size));
        generator.setTitle(title);
        QPainter painter(&generator);
        paint(painter, QRectF(QPointF(), size));
    }
    return svg;
}

// A drawing as SVG markup to put in an HTML page: the XML prolog dropped.
template <typename Painting>
QString InlineSvg(QSize size, const QString &title, const Painting &paint)
{
    const QByteArray svg = SvgFile(size, title, paint);
    return QString::fromUtf8(svg.mid(svg.indexOf("<svg")));
}

template <typename Painting>
QImage Picture(QSize size, const Painting &paint)
{
    QImage image(size * kRasterScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(kRasterScale);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(), size));
    return image;
}

// Paints the diagrams' images as vectors; every other image as the document's
// own image handler does. Sizes are the image handler's too, so a diagram takes
// the place its picture would.
class VectorDiagrams : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    VectorDiagrams(QTextDocument &document, QTextObjectInterface *images, std::vector<NoteDrawing> drawings)
        : QObject(&document), images(images), drawings(std::move(drawings))
    {
    }

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override
    {
        return images->intrinsicSize(document, position, format);
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override
    {
        const QString name = format.toImageFormat().name();
        const auto drawing = std::find_if(drawings.begin(), drawings.end(),
                                          [&name](const NoteDrawing &d) { return d.imageName == name; });
        if (drawing == drawings.end()) {
            images->drawObject(painter, rect, document, position, format);
            return;
        }
        painter->save();
        drawing->paint(*painter, rect);
        painter->restore();
    }

private:
    QTextObjectInterface *images;
    const std::vector<NoteDrawing> drawings;
};

} // namespace

QString NoteDiagramsHtml(const FinishedRun &run, NoteDrawings drawings)
{
    const BeamDiagrams beam = ComputeBeamDiagrams(run.statics);
    QString html;
    for (const NoteDiagram &diagram : kNoteDiagrams) {
        html += QStringLiteral("<h3>") + BeamDiagramCaption(diagram.kind) + QStringLiteral("</h3>\n<p>");
        if (drawings == NoteDrawings::Inline)
            html += InlineSvg(kBeamDiagramSize, BeamDiagramTitle(diagram.kind),
                              [&](QPainter &painter, const QRectF &target) { Paint(painter, target, diagram.kind, run); });
        else
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\">")
                        .arg(QLatin1String(diagram.resource))
                        .arg(kBeamDiagramSize.width())
                        .arg(kBeamDiagramSize.height())
                        .arg(BeamDiagramTitle(diagram.kind));
        html += QStringLiteral("</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                               "style=\"border-collapse: collapse;\">\n");
        for (const DiagramValue &value : BeamDiagramValues(diagram.kind, beam, run.form.decimalSeparator))
            html += QStringLiteral("<tr><td>") + value.name + QStringLiteral("</td><td>") + value.value
                + QStringLiteral("</td></tr>\n");
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("<p>") + BeamDiagramConventions() + QStringLiteral("</p>\n");
    return html;
}

RunSchemeGeometry RunSchemeGeometryOf(const FinishedRun &run)
{
    const char separator = run.form.decimalSeparator;
    const auto number = [separator](const std::string &text) { return double(TextToDecimal(text, separator)); };
    return {number(run.form.spanA), number(run.form.spanB), double(run.input.slopeDeg),
            QString::fromStdString(run.form.spanA), QString::fromStdString(run.form.spanB),
            QString::fromStdString(run.form.slope)};
}

QString NoteSchemeHtml(const FinishedRun &run, NoteDrawings drawings)
{
    if (drawings == NoteDrawings::Inline)
        return InlineSvg(kRunSchemeSize, kSchemeTitle,
                         [&](QPainter &painter, const QRectF &target) { PaintScheme(painter, target, run); });
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\">")
        .arg(QLatin1String(kSchemeResource))
        .arg(kRunSchemeSize.width())
        .arg(kRunSchemeSize.height())
        .arg(kSchemeTitle);
}

std::vector<NoteDrawingFile> NoteDrawingFiles(const FinishedRun &run)
{
    std::vector<NoteDrawingFile> files;
    for (const NoteDrawing &drawing : NoteDrawingsOf(run))
        files.push_back({drawing.imageName, SvgFile(drawing.size, drawing.title, drawing.paint)});
    return files;
}

void AddNoteDiagrams(QTextDocument &document, const FinishedRun &run)
{
    std::vector<NoteDrawing> drawings = NoteDrawingsOf(run);
    for (const NoteDrawing &drawing : drawings)
        document.addResource(QTextDocument::ImageResource, QUrl(drawing.imageName), Picture(drawing.size, drawing.paint));
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    QTextObjectInterface *images = layout->handlerForObject(QTextFormat::ImageObject);
    layout->registerHandler(QTextFormat::ImageObject, new VectorDiagrams(document, images, std::move(drawings)));
}

} // namespace tevrin

#include "note_diagrams.moc"
