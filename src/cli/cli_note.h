#pragma once
// tevrin-cli's calculation notes, written through the note module (note_module.h),
// which is loaded with the first note along with Qt Gui.

#include "cli_result.h"
#include "loaded_module.h"
#include "note_module.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>

namespace tevrin::cli {

class NoteWriter {
public:
    // application: the running one; before the first note it is replaced with
    // the Gui application that a note's layout needs, made from argc and argv.
    NoteWriter(std::unique_ptr<QCoreApplication> &application, int &argc, char **argv);

    // Writes the note a case typed on the command line asks for when its run
    // finished, and records in the result the file written or why it was not.
    void Write(const InputCase &inputCase, CaseResult &result);

    // The same for a note that batch line number line names: a relative path
    // under noteDir that follows no symbolic link, written once per batch. The
    // directory is opened with the first such note and held for the batch.
    void WriteUnder(const QString &noteDir, std::size_t line, const InputCase &inputCase, CaseResult &result);

private:
    // Loads the module and makes the Gui application; throws Error naming the note's file.
    void Load(const QString &notePath);
    // The note's content as the module makes it; throws Error naming the note's file.
    QByteArray Content(const QString &notePath, const InputCase &inputCase, const FinishedRun &run);

    std::unique_ptr<QCoreApplication> &application;
    int &argc;
    char **argv;
    LoadedModule module{kNoteModuleFile, "модуль записки Tevrin"};
    MakeNote makeNote = nullptr;
    std::unique_ptr<DirectoryHandle> noteDirectory;
    QHash<QString, std::size_t> writtenBy; // a batch's notes, by their clean relative path, and their lines
};

} // namespace tevrin::cli
