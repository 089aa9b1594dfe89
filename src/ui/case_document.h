#pragma once
// The window's inputs as a document: the case file they were opened from or
// saved to, whether they differ from it (the title's "[*]"), and the prompts
// that keep unsaved inputs from being lost.

#include "case_file.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace tevrin::ui {

class CaseDocument {
public:
    // What the document needs of the window it belongs to.
    struct Inputs {
        std::function<QByteArray()> asCase;                 // the inputs as a case file holds them
        std::function<InputCase(const QString &path)> read; // reads and checks a file; throws Error
        std::function<void(const InputCase &)> apply;       // puts a read set into the controls
    };

    // Titles the window as the program without a file; the inputs as they are
    // now are the saved ones.
    CaseDocument(QWidget &window, Inputs inputs);

    // «Открыть исходные данные…»: asks about unsaved inputs, then for a file.
    void OpenFromMenu();
    // After asking about unsaved inputs; a bad file changes nothing and
    // throws Error naming the file and the fault.
    void Open(const QString &path);
    // «Сохранить исходные данные…»: asks for a file, ".json" added to a name without an extension.
    void SaveFromMenu();
    // Offers to save inputs that differ from the file's; false when the user cancels.
    bool ConfirmUnsaved();
    // Marks the title when the inputs differ from the last saved or opened set.
    void InputsChanged();

private:
    QString AskPath();
    // Written whole or not at all: a failure keeps the old file and is shown; false then.
    bool Save(const QString &path);
    void SetFile(const QString &path);

    QWidget &window;
    Inputs inputs;
    QString file;     // the open case file, empty when none
    QByteArray saved; // the inputs as last saved or opened, or as at start-up
};

} // namespace tevrin::ui
