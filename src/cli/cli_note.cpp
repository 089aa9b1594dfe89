#include "cli_note.h"

#include "numbers.h"
#include "tevrin_version.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <optional>

#include <sys/stat.h>

namespace tevrin::cli {

namespace {

// As a file name may be long on Linux.
const int kMaxNoteNameCharacters = 255;

// Characters that could hide what a name is or where it ends, besides the
// control characters: format characters (bidirectional overrides, zero-width
// characters, the byte order mark), line and paragraph separators, lone surrogates.
bool Disguising(QChar::Category category)
{
    return category == QChar::Other_Format || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate;
}

std::optional<char32_t> FirstOf(const QString &name, const std::function<bool(QChar::Category)> &kind)
{
    for (const char32_t c : name.toUcs4())
        if (kind(QChar::category(c)))
            return c;
    return std::nullopt;
}

// The name as a message quotes it: a character that could hide or reorder the
// message itself is written as its code (U+202E as \u202e).
std::string Quoted(const QString &name)
{
    QString shown;
    for (const char32_t c : name.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || Disguising(category))
            shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return Excerpt(shown.toStdString());
}

// Why a note that data names may not be written at relative under noteDir, or
// empty: the data may choose a name, never a place outside the directory the
// user gave, nor what a link there points to, nor a name that disguises itself.
std::string PlaceFault(const QString &noteDir, const QString &relative)
{
    // A name, not a text: a longer one would only come back whole in the write's error.
    if (relative.size() > kMaxNoteNameCharacters)
        return "a name longer than " + std::to_string(kMaxNoteNameCharacters) + " characters";
    if (FirstOf(relative, [](QChar::Category category) { return category == QChar::Other_Control; }))
        return "'note' holds a control character";
    if (const auto hidden = FirstOf(relative, Disguising))
        return "'note' holds an invisible format or separator character (U+"
            + QString::number(uint(*hidden), 16).toUpper().rightJustified(4, u'0').toStdString() + ")";
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return "not a relative path";
    const QStringList parts = relative.split(u'/');
    if (parts.contains(QStringLiteral("..")))
        return "a path through \"..\"";
    if (parts.contains(QString()))
        return "an empty part of the path";
    if (std::any_of(parts.begin(), parts.end(), [](const QString &part) { return part.startsWith(u'.'); }))
        return "a name that starts with a dot";
    // A link or a file in the way is told now, before the note is made; the
    // write itself follows no link whatever is found here.
    QString path = noteDir;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += u'/' + parts[i];
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return {}; // what does not exist is no link; the write says what is missing
        if (S_ISLNK(status.st_mode))
            return "a path through a symbolic link";
        if (i + 1 < parts.size() && !S_ISDIR(status.st_mode))
            return "a path through something other than a directory";
    }
    return {};
}

} // namespace

NoteWriter::NoteWriter(std::unique_ptr<QCoreApplication> &application, int &argc, char **argv)
    : application(application), argc(argc), argv(argv)
{
}

void NoteWriter::Write(const InputCase &inputCase, CaseResult &result)
{
    if (!inputCase.notePath || !result.run)
        return;
    const QString &path = *inputCase.notePath;
    try {
        WriteWholeFile(path, Content(path, inputCase, *result.run));
        result.note = path;
    } catch (const std::exception &e) {
        result.noteError = ErrorText(e);
    }
}

void NoteWriter::WriteUnder(const QString &noteDir, std::size_t line, const InputCase &inputCase, CaseResult &result)
{
    if (!inputCase.notePath || !result.run)
        return;
    const QString &relative = *inputCase.notePath;
    const auto refuse = [&](const std::string &why) {
        result.noteError = "The note '" + Quoted(relative) + "' is not written: " + why + ".";
    };
    if (const std::string fault = PlaceFault(noteDir, relative); !fault.empty())
        return refuse(fault);
    if (const auto earlier = writtenBy.constFind(relative); earlier != writtenBy.constEnd())
        return refuse("line " + std::to_string(*earlier) + " of this batch wrote it");
    try {
        if (!noteDirectory)
            noteDirectory = std::make_unique<DirectoryHandle>(noteDir);
        noteDirectory->WriteWholeFile(relative, Content(noteDir + u'/' + relative, inputCase, *result.run));
        result.note = relative;
        writtenBy.insert(relative, line);
    } catch (const std::exception &e) {
        result.noteError = ErrorText(e);
    }
}

QByteArray NoteWriter::Content(const QString &notePath, const InputCase &inputCase, const FinishedRun &run)
{
    if (!makeNote)
        Load(notePath);
    const NoteHeader header{QStringLiteral(TEVRIN_TITLE), QDateTime::currentDateTime(), inputCase.catalogPath,
                            inputCase.titleBlock};
    QByteArray content;
    std::string error;
    makeNote(*NoteFormatOf(notePath), run, header, content, error);
    if (!error.empty())
        throw Error(error);
    return content;
}

void NoteWriter::Load(const QString &notePath)
{
    try {
        const auto makeApplication = reinterpret_cast<MakeNoteApplication>(module.Resolve(kMakeNoteApplicationName));
        makeNote = reinterpret_cast<MakeNote>(module.Resolve(kMakeNoteName));
        // The twin shows no window, so its Gui application needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application.reset();
        application.reset(makeApplication(argc, argv));
    } catch (const Error &e) {
        makeNote = nullptr;
        CannotWrite(notePath, QString::fromStdString(e.Text()));
    }
}

} // namespace tevrin::cli
