#include "cli_note.h"

#include "numbers.h"
#include "tevrin_version.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tevrin::cli {

namespace {

// Why a note that data names may not be written at relative under noteDir, or
// empty: the data may choose a name, never a place outside the directory the
// user gave, nor what a link there points to.
std::string PlaceFault(const QString &noteDir, const QString &relative)
{
    if (std::any_of(relative.begin(), relative.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        return "'note' holds a control character";
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return "not a relative path";
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.contains(QStringLiteral("..")))
        return "a path through \"..\"";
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
    if (inputCase.notePath && result.run)
        WriteTo(*inputCase.notePath, inputCase, result);
}

void NoteWriter::WriteUnder(const QString &noteDir, std::size_t line, const InputCase &inputCase, CaseResult &result)
{
    if (!inputCase.notePath || !result.run)
        return;
    const QString &relative = *inputCase.notePath;
    const auto refuse = [&](const std::string &why) {
        result.noteError = "The note '" + Excerpt(relative.toStdString()) + "' is not written: " + why + ".";
    };
    if (const std::string fault = PlaceFault(noteDir, relative); !fault.empty())
        return refuse(fault);
    const QString clean = QDir::cleanPath(relative);
    if (const auto earlier = writtenBy.constFind(clean); earlier != writtenBy.constEnd())
        return refuse("line " + std::to_string(*earlier) + " of this batch wrote it");
    WriteTo(noteDir + u'/' + clean, inputCase, result);
    if (result.note) {
        result.note = relative;
        writtenBy.insert(clean, line);
    }
}

void NoteWriter::WriteTo(const QString &path, const InputCase &inputCase, CaseResult &result)
{
    try {
        if (!writeNote)
            Load(path);
        const NoteHeader header{QStringLiteral(TEVRIN_TITLE), QDateTime::currentDateTime(), inputCase.catalogPath,
                                inputCase.titleBlock};
        std::string error;
        writeNote(path, *result.run, header, error);
        if (error.empty())
            result.note = path;
        else
            result.noteError = std::move(error);
    } catch (const std::exception &e) {
        result.noteError = ErrorText(e);
    }
}

void NoteWriter::Load(const QString &notePath)
{
    try {
        const auto makeApplication = reinterpret_cast<MakeNoteApplication>(module.Resolve(kMakeNoteApplicationName));
        writeNote = reinterpret_cast<WriteNoteFile>(module.Resolve(kWriteNoteFileName));
        // The twin shows no window, so its Gui application needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application.reset();
        application.reset(makeApplication(argc, argv));
    } catch (const Error &e) {
        writeNote = nullptr;
        CannotWrite(notePath, QString::fromStdString(e.Text()));
    }
}

} // namespace tevrin::cli
