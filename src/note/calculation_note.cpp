#include "calculation_note.h"

#include "note_writer.h"

#include "note_diagrams.h"
#include "note_odt.h"
#include "note_pages.h"
#include "whole_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace tevrin {

using note::NoteFont;
using note::NoteWriter;

QString CalculationNoteHtml(const FinishedRun &run, const NoteHeader &header)
{
    return NoteWriter(run, header, NoteSchemeHtml(run, NoteDrawings::Inline), NoteDiagramsHtml(run, NoteDrawings::Inline))
        .Html();
}

std::unique_ptr<QTextDocument> CalculationNoteDocument(const FinishedRun &run, const NoteHeader &header)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(NoteFont());
    document->setMetaInformation(QTextDocument::DocumentTitle, NoteTitle(header.titleBlock));
    AddNoteDiagrams(*document, run);
    document->setHtml(NoteWriter(run, header, NoteSchemeHtml(run, NoteDrawings::Resources),
                                 NoteDiagramsHtml(run, NoteDrawings::Resources))
                          .Html());
    return document;
}

namespace {

NoteSheets SheetsOf(const NoteHeader &header)
{
    NoteSheets sheets;
    sheets.titleBlock = header.titleBlock;
    const QString object = header.titleBlock.object;
    sheets.documentName = (object.isEmpty() ? QString() : object + QStringLiteral(". "))
        + QStringLiteral("Расчетная записка. Проверка стропильной ноги");
    sheets.date = header.madeAt.toString(QStringLiteral("dd.MM.yy"));
    sheets.plainTitle = NoteTitle(header.titleBlock);
    return sheets;
}

} // namespace

void PrintCalculationNote(const FinishedRun &run, const NoteHeader &header, QPagedPaintDevice &device)
{
    PrintNotePages(*CalculationNoteDocument(run, header), device, SheetsOf(header));
}

QByteArray CalculationNoteContent(NoteFormat format, const FinishedRun &run, const NoteHeader &header)
{
    if (format == NoteFormat::Html)
        return CalculationNoteHtml(run, header).toUtf8();
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    if (format == NoteFormat::Pdf) {
        QPdfWriter writer(&buffer);
        // The page margins are the note's own.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(300);
        writer.setTitle(NoteTitle(header.titleBlock));
        writer.setCreator(header.program);
        PrintCalculationNote(run, header, writer);
    } else {
        // OpenDocument text, which word processors open and edit.
        QTextDocumentWriter writer(&buffer, "odf");
        const std::unique_ptr<QTextDocument> document = CalculationNoteDocument(run, header);
        MarkKeepsWithNextForOdt(*document);
        if (!writer.write(document.get()))
            throw Error("Записка не составлена: текст OpenDocument не записан");
        buffer.close();
        return CompleteNoteOdt(content, SheetsOf(header), NoteDrawingFiles(run));
    }
    return content;
}

void WriteCalculationNote(const QString &path, NoteFormat format, const FinishedRun &run, const NoteHeader &header)
{
    WriteWholeFile(path, CalculationNoteContent(format, run, header));
}

} // namespace tevrin
