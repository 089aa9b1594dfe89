#pragma once
// The main window: the rafter's inputs, the rules that enable them, the key
// filter of the numeric edits, the designation lists and the calculation run;
// above them the menu: case files, the calculation note, profile selection.

#include "note_file.h"
#include "profile_catalog.h"
#include "run.h"
#include "selection.h"
#include "selection_dialog.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QClipboard>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TFTevrin;
}
namespace tevrin::ui {
class CaseDocument;
}
namespace tevrin {
class RichTextReportView;
struct InputCase;
}
class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;

class TFTevrin : public QMainWindow {
    Q_OBJECT

public:
    // decimalSeparator is the system's; catalogPath names the catalog file at
    // every catalog operation. Errors of the start-up filling are shown in the
    // error box before the constructor returns.
    TFTevrin(QChar decimalSeparator, std::function<QString()> catalogPath, QWidget *parent = nullptr);
    ~TFTevrin() override;

    // The About window that "О программе" shows; it is created after this window.
    void SetAboutWindow(QDialog *aboutWindow);

    // Opens a case file as «Открыть исходные данные…» does, after asking about
    // unsaved changes; a bad file changes nothing and its error box names the fault.
    void OpenCaseFile(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void Button1Click();
    bool FilterNumberKey(QLineEdit *edit, const QKeyEvent &key);
    // Pastes what the filter takes of the clipboard's text: a paste by key, by
    // the context menu or by the middle button types no character the keys could not.
    void PasteFiltered(QLineEdit *edit, QClipboard::Mode mode);
    void ShowFilteredEditMenu(QLineEdit *edit, const QPoint &at);
    void FormCreate();
    void Button2Click();
    void CBTypeStrChange();
    void CBTypeObrChange();
    // Enables the inputs the run needs with the ticks and materials chosen, and greys the rest.
    void EnableNeededInputs();

    // The menu (main_menu.cpp).
    void SetUpMenu();
    void EditTitleBlock();
    void SaveNote();
    void PrintNote();
    void SelectSection();
    void ShowDiagrams();
    // Reads and checks a whole case file; throws Error naming the file and the fault.
    tevrin::InputCase ReadCaseFile(const QString &path);
    // Sets every control from the case as a user would, so the enabling rules run.
    void ApplyCase(const tevrin::InputCase &loaded);
    // The case file's mark and the report's, after any input changed.
    void MarkModified();
    // Before a note: when the inputs differ from the last finished run's, asks
    // whether to run first; false when the user cancels or the new run fails.
    bool ConfirmNoteOfLastRun();
    void KeepFinishedRun(tevrin::FinishedRun run);
    // Whether the report and diagrams shown belong to other inputs than the
    // window's, or a run since has ended in a message; the mark above them says so.
    bool ReportIsStale() const;
    void ShowWhetherReportIsStale();

    // A type list's designations, read anew after the user picked another type.
    void RefillMarkList(tevrin::ProfileCatalog &reader, const QComboBox &typeList, QComboBox &markList);
    // Runs a handler; an error ends it and is shown in the error box.
    void Guarded(const std::function<void()> &handler);
    tevrin::FormState ReadForm() const;
    QLineEdit *TextEdit(const tevrin::TextInput &input) const;

    std::unique_ptr<Ui::TFTevrin> ui;
    const QChar decimalSeparator;
    tevrin::ProfileCatalog rafterCatalog; // rafter side
    tevrin::ProfileCatalog lathingCatalog; // lathing side
    std::unique_ptr<tevrin::RichTextReportView> reportView;
    QList<QLineEdit *> filteredEdits;
    QHash<QObject *, QLabel *> editLabels; // a labelled edit's label is enabled with it
    QDialog *aboutWindow = nullptr;
    std::function<QString()> catalogPath;
    // The last run that reached its report: the calculation note describes it.
    std::optional<tevrin::FinishedRun> lastRun;
    QDateTime lastRunAt;
    bool runStoppedSinceReport = false; // a run after the report's ended in a message
    QLabel *staleMark = nullptr;
    std::unique_ptr<tevrin::ui::CaseDocument> caseDocument;
    // What the last selection searched, offered again by the next one.
    QSet<QString> typesLeftOut = tevrin::ui::SelectionDialog::LeftOutByDefault();
    tevrin::TimberLimits timberLimits;
    tevrin::NoteTitleBlock noteTitleBlock; // «Сведения для записки», saved with the inputs
};
