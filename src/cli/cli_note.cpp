#include "cli_note.h"

#include "numbers.h"
#include "tevrin_version.h"

#include <QDateTime>
#include <QLibrary>

namespace tevrin::cli {

NoteWriter::NoteWriter(std::unique_ptr<QCoreApplication> &application, int &argc, char **argv)
    : application(application), argc(argc), argv(argv)
{
}

void NoteWriter::Write(const CliCase &cliCase, CaseResult &result)
{
    if (!cliCase.notePath || !result.run)
        return;
    try {
        if (!writeNote)
            Load(*cliCase.notePath);
        const NoteHeader header{QStringLiteral(TEVRIN_TITLE), QDateTime::currentDateTime(), cliCase.catalogPath};
        std::string error;
        writeNote(*cliCase.notePath, *result.run, header, error);
        if (error.empty())
            result.note = cliCase.notePath;
        else
            result.noteError = std::move(error);
    } catch (const std::exception &e) {
        result.noteError = ErrorText(e);
    }
}

void NoteWriter::Load(const QString &notePath)
{
    // Beside the executable's real path, as the catalog is; it stays loaded.
    QLibrary module(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kNoteModuleFile));
    const auto makeApplication = reinterpret_cast<MakeNoteApplication>(module.resolve(kMakeNoteApplicationName));
    const auto write = reinterpret_cast<WriteNoteFile>(module.resolve(kWriteNoteFileName));
    if (!makeApplication || !write)
        CannotWrite(notePath, module.errorString());
    // The twin shows no window, so its Gui application needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application.reset();
    application.reset(makeApplication(argc, argv));
    writeNote = write;
}

} // namespace tevrin::cli
