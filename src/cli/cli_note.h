#pragma once
// tevrin-cli's calculation notes, written through the note module (note_module.h),
// which is loaded with the first note along with Qt Gui.

#include "cli_result.h"
#include "note_module.h"

#include <QCoreApplication>

#include <memory>

namespace tevrin::cli {

class NoteWriter {
public:
    // application: the running one; before the first note it is replaced with
    // the Gui application that a note's layout needs, made from argc and argv.
    NoteWriter(std::unique_ptr<QCoreApplication> &application, int &argc, char **argv);

    // Writes the note a case asks for when its run finished, and records in the
    // result the file written or why it was not.
    void Write(const CliCase &cliCase, CaseResult &result);

private:
    // Loads the module and makes the Gui application; throws Error naming the note's file.
    void Load(const QString &notePath);

    std::unique_ptr<QCoreApplication> &application;
    int &argc;
    char **argv;
    WriteNoteFile writeNote = nullptr;
};

} // namespace tevrin::cli
