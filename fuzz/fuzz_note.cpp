// The calculation note made from arbitrary title-block fields, a profile type
// and a designation, as a case, a batch line or a catalog could hand them in:
// the HTML, the document that the PDF and the print lay out, and the PDF
// itself. Each text must come out as typed (the layout may only fold its
// blanks), and none may be taken for the note's own machinery: no figure's
// marker character may show but those the texts themselves hold.
#include "calculation_note.h"
#include "example_profiles.h"
#include "numbers.h"
#include "run.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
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

// The text of the page: its tags dropped and its character references read.
QString PageText(QString html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    html.remove(tag);
    QString text;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : reference.globalMatch(html)) {
        text += html.mid(from, match.capturedStart() - from);
        text += QChar(match.captured(1).toUShort());
        from = match.capturedEnd();
    }
    text += html.mid(from);
    const std::pair<const char *, const char *> named[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\u00a0"}, {"&amp;", "&"}};
    for (const auto &[entity, character] : named)
        text.replace(QLatin1String(entity), QString::fromUtf8(character));
    return text;
}

// The text as a layout shows it: format characters dropped, blanks folded.
QString Visible(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text.simplified();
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
    const ProfileLookup catalog = LookupOfOneRow();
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
    fields.resize(int(kTitleBlockFields.size()) + 2);
    // Every field of the title block, framed sheets or plain as the input's length says.
    NoteTitleBlock titleBlock;
    titleBlock.framed = size % 2 == 0;
    std::vector<QString> texts;
    for (std::size_t i = 0; i < kTitleBlockFields.size(); ++i) {
        QString &field = titleBlock.*kTitleBlockFields[i].text;
        field = fields[int(i)];
        // A field the program refuses never reaches a note.
        if (TitleBlockFieldFault(field))
            field.clear();
        texts.push_back(field);
    }
    const QString type = AsCatalogText(fields[int(kTitleBlockFields.size())]);
    const QString marka = AsCatalogText(fields[int(kTitleBlockFields.size()) + 1]);
    const std::optional<FinishedRun> finished = Run(type, marka);
    if (!finished)
        return 0;
    const FinishedRun &run = *finished;
    const NoteHeader header{QStringLiteral("Tevrin"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QString(), titleBlock};

    const QString html = CalculationNoteHtml(run, header);
    if (!html.endsWith(QStringLiteral("</body></html>\n")))
        Fail("the HTML page is not whole", html.right(200));
    texts.push_back(type);
    texts.push_back(marka);
    texts.erase(std::remove(texts.begin(), texts.end(), QString()), texts.end());
    // The page's text, read back as a browser would: no markup of the texts survives as markup.
    const QString page = PageText(html);
    for (const QString &typed : texts)
        if (!page.contains(typed))
            Fail("a text is not in the HTML page as typed", typed);
    // The laid-out document folds blanks and drops invisible format characters.
    QString document = Visible(CalculationNoteDocument(run, header)->toPlainText());
    for (const QString &typed : texts)
        if (!document.contains(Visible(typed)))
            Fail("a text is not in the note's document as typed", typed);
    // Longest first, so that a text inside another goes with it.
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString left = page;
    for (const QString &typed : texts)
        left.replace(typed, QString());
    for (const QChar marker : kFigureMarkers)
        if (left.contains(marker))
            Fail("a figure's marker is left in the page", left);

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
