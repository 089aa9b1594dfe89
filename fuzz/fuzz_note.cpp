// The calculation note made from arbitrary title-block fields, a profile type
// and a designation, as a case, a batch line or a catalog could hand them in:
// the HTML, the document that the PDF and the print lay out, and the PDF
// itself. Each text must come out as typed (the layout may only fold its
// blanks), and none may be taken for the note's own machinery: no figure's
// marker character may show but those the texts themselves hold.
#include "calculation_note.h"
#include "numbers.h"
#include "run.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace tevrin;

namespace {

const QChar kFieldSeparator(u'\x1f');
const QChar kFigureMarkers[] = {QChar(0xE000), QChar(0xE001)};

void Fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_note: %s: %s\n", what, qPrintable(detail.left(400)));
    std::abort();
}

// What a catalog attribute can hold: XML has no control characters but blanks,
// and its reader turns those into spaces.
QString AsCatalogText(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c.isSurrogate() || c.unicode() >= 0xFFFE)
            c = u' ';
    return text;
}

// The run of a steel rafter of that row, or none where the run ends in a message.
std::optional<FinishedRun> Run(const QString &type, const QString &marka)
{
    FormState form;
    form.decimalSeparator = '.';
    form.woodenRafter = false;
    form.rafterType = type.toStdString();
    form.rafterMark = marka.toStdString();
    form.lathType = form.rafterType;
    form.lathMark = form.rafterMark;
    const ProfileLookup catalog{[](const std::string &rowType, const std::string &rowMarka) {
                                    ProfileRecord profile;
                                    profile.type = rowType;
                                    profile.marka = rowMarka;
                                    profile.ts = profile.tf = 0.8;
                                    profile.ix = 1000;
                                    profile.wx = 100;
                                    profile.p = 10;
                                    return profile;
                                },
                                [](const std::string &, const std::string &) { return 3.0; }};
    try {
        RunOutcome outcome = RunCalculation(form, catalog, [](const std::string &) {});
        if (auto *run = std::get_if<FinishedRun>(&outcome))
            return std::move(*run);
    } catch (const Error &) {
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv); // lives as long as the fuzzer
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList fields = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(kFieldSeparator);
    fields.resize(6);
    NoteTitleBlock titleBlock{fields[0], fields[1], fields[2], fields[3]};
    // A field the program refuses never reaches a note.
    for (QString *field : {&titleBlock.object, &titleBlock.organization, &titleBlock.author, &titleBlock.checker})
        if (TitleBlockFieldFault(*field))
            field->clear();
    const QString type = AsCatalogText(fields[4]);
    const QString marka = AsCatalogText(fields[5]);
    const std::optional<FinishedRun> finished = Run(type, marka);
    if (!finished)
        return 0;
    const FinishedRun &run = *finished;
    const NoteHeader header{QStringLiteral("Tevrin"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QString(), titleBlock};

    const QString html = CalculationNoteHtml(run, header);
    if (!html.endsWith(QStringLiteral("</body></html>\n")))
        Fail("the HTML page is not whole", html.right(200));
    QString text = CalculationNoteDocument(run, header)->toPlainText().simplified();
    // Longest first, so that a text inside another goes with it.
    std::vector<QString> texts{titleBlock.object, titleBlock.organization, titleBlock.author, titleBlock.checker,
                               type, marka};
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &typed : texts) {
        const QString shown = typed.simplified();
        if (shown.isEmpty())
            continue;
        if (!text.contains(shown))
            Fail("a text is not in the note as typed", shown);
        text.replace(shown, QString());
    }
    for (const QChar marker : kFigureMarkers)
        if (text.contains(marker))
            Fail("a figure's marker is left in the note", text);

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        PrintCalculationNote(run, header, writer);
    }
    if (!pdf.startsWith("%PDF"))
        Fail("no PDF", QString::fromLatin1(pdf.left(20)));
    return 0;
}
