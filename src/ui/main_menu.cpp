// The main window's menu: case files, the calculation note, selection, the diagrams.
#include "Umain.h"

#include "ui_Umain.h"

#include "diagrams_dialog.h"
#include "selection_dialog.h"
#include "title_block_dialog.h"
#include "calculation_note.h"
#include "case_document.h"
#include "case_file.h"
#include "loaded_module.h"
#include "message_boxes.h"
#include "numbers.h"
#include "print_module.h"
#include "profile_types.h"
#include "report.h"
#include "selection.h"
#include "timber_sizes_file.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <variant>

using namespace tevrin;
using tevrin::ui::CaseDocument;
using tevrin::ui::DiagramsDialog;
using tevrin::ui::SelectionDialog;
using tevrin::ui::TitleBlockDialog;

namespace {

// The note's formats as the save dialog offers them, with the extension each adds.
const std::pair<QString, QString> kNoteFilters[] = {
    {QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf")},
    {QStringLiteral("HTML (*.html *.htm)"), QStringLiteral(".html")},
    {QStringLiteral("OpenDocument (*.odt)"), QStringLiteral(".odt")},
};

// Keys of a batch line that are no input of the window.
const char *const kNotWindowKeys[] = {"catalog", "note"};

[[noreturn]] void CaseFileFault(const QString &path, const CaseError &fault)
{
    const std::string key = fault.key.empty() ? std::string() : "ключ «" + Excerpt(fault.key) + "»: ";
    throw Error("Файл исходных данных '" + QFileInfo(path).fileName().toStdString() + "' не открыт: " + key
                + fault.russian);
}

} // namespace

void TFTevrin::SetUpMenu()
{
    const auto bind = [this](QAction *action, void (TFTevrin::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    caseDocument = std::make_unique<CaseDocument>(
        *this, CaseDocument::Inputs{[this] { return CaseJson(ReadForm(), noteTitleBlock); },
                                    [this](const QString &path) { return ReadCaseFile(path); },
                                    [this](const InputCase &loaded) { ApplyCase(loaded); }});
    connect(ui->AOtkrytDannye, &QAction::triggered, this, [this] { Guarded([this] { caseDocument->OpenFromMenu(); }); });
    connect(ui->ASohranitDannye, &QAction::triggered, this, [this] { Guarded([this] { caseDocument->SaveFromMenu(); }); });
    bind(ui->ASvedeniya, &TFTevrin::EditTitleBlock);
    bind(ui->ASohranitZapisku, &TFTevrin::SaveNote);
    bind(ui->APechatZapiski, &TFTevrin::PrintNote);
    bind(ui->ARaschet, &TFTevrin::Button1Click);
    bind(ui->APodobrat, &TFTevrin::SelectSection);
    bind(ui->AEpyury, &TFTevrin::ShowDiagrams);
    bind(ui->AOProgramme, &TFTevrin::Button2Click);
    connect(ui->AVyhod, &QAction::triggered, this, &QWidget::close);

    // The note and the diagrams describe a finished run.
    ui->ASohranitZapisku->setEnabled(false);
    ui->APechatZapiski->setEnabled(false);
    ui->AEpyury->setEnabled(false);

    // Beside the menus, above the report: the report no longer describes the inputs.
    staleMark = new QLabel(QString::fromUtf8(tevrin::ui::kStaleReportText), menuBar());
    staleMark->setObjectName(QStringLiteral("StaleMark"));
    staleMark->setTextFormat(Qt::PlainText);
    staleMark->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold; padding-right: 6px;"));
    menuBar()->setCornerWidget(staleMark, Qt::TopRightCorner);
    staleMark->hide();

    // Files are dropped on the window, not into its edits.
    for (QWidget *child : ui->ClientArea->findChildren<QWidget *>())
        child->setAcceptDrops(false);
    setAcceptDrops(true);

    for (QLineEdit *edit : ui->ClientArea->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textChanged, this, &TFTevrin::MarkModified);
    for (QAbstractButton *button : ui->ClientArea->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::toggled, this, &TFTevrin::MarkModified);
    for (QComboBox *list : ui->ClientArea->findChildren<QComboBox *>()) {
        connect(list, &QComboBox::currentIndexChanged, this, &TFTevrin::MarkModified);
        connect(list, &QComboBox::editTextChanged, this, &TFTevrin::MarkModified);
    }
}

void TFTevrin::KeepFinishedRun(FinishedRun run)
{
    lastRun = std::move(run);
    lastRunAt = QDateTime::currentDateTime();
    runStoppedSinceReport = false;
    ShowWhetherReportIsStale();
    ui->ASohranitZapisku->setEnabled(true);
    ui->APechatZapiski->setEnabled(true);
    ui->AEpyury->setEnabled(true);
}

void TFTevrin::MarkModified()
{
    caseDocument->InputsChanged();
    ShowWhetherReportIsStale();
}

bool TFTevrin::ReportIsStale() const
{
    return lastRun && (runStoppedSinceReport || CaseJson(lastRun->form) != CaseJson(ReadForm()));
}

void TFTevrin::ShowWhetherReportIsStale()
{
    if (staleMark)
        staleMark->setVisible(ReportIsStale());
}

bool TFTevrin::ConfirmNoteOfLastRun()
{
    if (CaseJson(lastRun->form) == CaseJson(ReadForm()))
        return true;
    enum { kRun, kAsItIs };
    const int answer = AskQuestion(
        this,
        QStringLiteral("Исходные данные изменены после последнего расчета, а записка описывает его. "
                       "Выполнить расчет заново?"),
        {{QStringLiteral("Рассчитать"), QMessageBox::AcceptRole},
         {QStringLiteral("Записка последнего расчета"), QMessageBox::ActionRole},
         {QStringLiteral("Отмена"), QMessageBox::RejectRole}});
    if (answer == kAsItIs)
        return true;
    if (answer != kRun)
        return false;
    Button1Click();
    // A run that stops at an empty input or an error leaves the last run as it was: no note then.
    return CaseJson(lastRun->form) == CaseJson(ReadForm());
}

void TFTevrin::closeEvent(QCloseEvent *event)
{
    if (caseDocument->ConfirmUnsaved())
        event->accept();
    else
        event->ignore();
}

void TFTevrin::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TFTevrin::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    OpenCaseFile(urls.first().toLocalFile());
}

void TFTevrin::OpenCaseFile(const QString &path)
{
    Guarded([this, &path] { caseDocument->Open(path); });
}

InputCase TFTevrin::ReadCaseFile(const QString &path)
{
    InputCase loaded;
    try {
        const CaseOptions options = CaseOptionsOfJson(tevrin::ReadCaseFile(path));
        for (const auto &[key, value] : options)
            if (std::find(std::begin(kNotWindowKeys), std::end(kNotWindowKeys), key) != std::end(kNotWindowKeys))
                throw CaseError{key, {}, "не входит в исходные данные окна"};
        loaded = BuildCase(options, QString(), decimalSeparator.toLatin1());
    } catch (const CaseError &error) {
        CaseFileFault(path, error);
    }
    // Every designation named must be one of its type's list in the catalog.
    const auto checkMark = [&](ProfileCatalog &reader, std::string FormState::*type, std::string FormState::*mark) {
        const char *key = ChoiceInputOf(mark).key;
        if (!loaded.designationsGiven.count(key))
            return;
        const std::string &marka = loaded.form.*mark;
        const QStringList marks = reader.ListMarks(QString::fromStdString(loaded.form.*type));
        const bool emptyList = marks.isEmpty() && marka.empty();
        if (!emptyList && !marks.contains(QString::fromStdString(marka)))
            CaseFileFault(path, {key, {}, "'" + Excerpt(marka) + "' — не марка типа '" + loaded.form.*type + "' в каталоге"});
    };
    checkMark(rafterCatalog, &FormState::rafterType, &FormState::rafterMark);
    checkMark(lathingCatalog, &FormState::lathType, &FormState::lathMark);
    return loaded;
}

void TFTevrin::ApplyCase(const InputCase &loaded)
{
    noteTitleBlock = loaded.titleBlock;
    const FormState &form = loaded.form;
    // In the table's order: a type before its designation, a timber rafter before the lathing it makes timber.
    for (const ChoiceInput &choice : kChoiceInputs) {
        auto *button = findChild<QAbstractButton *>(QString::fromLatin1(choice.control));
        auto *list = findChild<QComboBox *>(QString::fromLatin1(choice.control));
        switch (choice.kind) {
        case ChoiceKind::Flag:
            button->setChecked(form.*std::get<bool FormState::*>(choice.field));
            break;
        case ChoiceKind::Material: {
            const bool wood = form.*std::get<bool FormState::*>(choice.field);
            findChild<QAbstractButton *>(QString::fromLatin1(wood ? choice.control : choice.steelControl))->setChecked(true);
            break;
        }
        case ChoiceKind::Item:
            if (const auto *index = std::get_if<int FormState::*>(&choice.field))
                list->setCurrentIndex(form.**index);
            else
                list->setCurrentText(QString::fromStdString(form.*std::get<std::string FormState::*>(choice.field)));
            break; // a type refills its designations when it changes
        case ChoiceKind::Text:
            list->setEditText(QString::fromStdString(form.*std::get<std::string FormState::*>(choice.field)));
            break;
        case ChoiceKind::Designation:
            list->setCurrentIndex(loaded.designationsGiven.count(choice.key)
                                      ? list->findText(QString::fromStdString(form.*std::get<std::string FormState::*>(choice.field)))
                                      : 0);
            break;
        }
    }
    // Numbers saved on a system with the other separator are shown with this one.
    for (const TextInput &input : kTextInputs) {
        QString typed = QString::fromStdString(form.*input.text);
        if (form.decimalSeparator != decimalSeparator.toLatin1())
            typed.replace(QLatin1Char(form.decimalSeparator), decimalSeparator);
        TextEdit(input)->setText(typed);
    }
}

void TFTevrin::EditTitleBlock()
{
    TitleBlockDialog dialog(noteTitleBlock, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    noteTitleBlock = dialog.TitleBlock();
    MarkModified();
}

void TFTevrin::SaveNote()
{
    if (!lastRun || !ConfirmNoteOfLastRun())
        return;
    QStringList filters;
    for (const auto &[filter, suffix] : kNoteFilters)
        filters << filter;
    QString chosen = filters.first();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить записку"),
                                                QStringLiteral("расчетная записка.pdf"), filters.join(QStringLiteral(";;")),
                                                &chosen);
    if (path.isEmpty())
        return;
    if (!NoteFormatOf(path))
        path += std::find_if(std::begin(kNoteFilters), std::end(kNoteFilters),
                             [&chosen](const auto &entry) { return entry.first == chosen; })
                    ->second;
    WriteCalculationNote(path, *NoteFormatOf(path), *lastRun, {kApplicationTitle, lastRunAt, catalogPath(), noteTitleBlock});
}

void TFTevrin::PrintNote()
{
    if (!lastRun || !ConfirmNoteOfLastRun())
        return;
    static LoadedModule module(kPrintModuleFile, "модуль печати Tevrin");
    const auto printThroughDialog = reinterpret_cast<PrintThroughDialog>(module.Resolve(kPrintThroughDialogName));
    const NoteHeader header{kApplicationTitle, lastRunAt, catalogPath(), noteTitleBlock};
    printThroughDialog(this, NoteTitle(header.titleBlock),
                       [this, &header](QPagedPaintDevice &printer) { PrintCalculationNote(*lastRun, header, printer); });
}

void TFTevrin::SelectSection()
{
    const FormState form = ReadForm();
    std::unique_ptr<SelectionDialog> dialog;
    const char separator = decimalSeparator.toLatin1();
    if (form.woodenRafter) {
        SelectionDialog::TimberSearch search{
            timberLimits, [form, sizes = ReadTimberSizes(TimberSizesPathNextToExecutable())](
                              SelectionSpace space, const CandidateSeen &seen) {
                space.sizes = sizes;
                return tevrin::SelectSection(form, space, ProfileLookup(), seen);
            }};
        dialog = std::make_unique<SelectionDialog>(std::move(search), separator, this);
    } else {
        SelectionDialog::SteelSearch search;
        {
            const CatalogSnapshot oneState;
            for (const char *type : kProfileTypeNames) {
                TypeDesignations &entry = search.types.emplace_back(TypeDesignations{type, {}});
                for (const QString &mark : rafterCatalog.ListMarks(TypeKey(type)))
                    entry.marks.push_back(mark.toStdString());
            }
        }
        search.leftOut = typesLeftOut;
        search.steelGrade = ui->CBSteel->currentText();
        // Each selection reads one state of the catalog; the press of «Расчет» that
        // shows the chosen row checks the file again, as any press does.
        search.select = [this, form](const SelectionSpace &space, const CandidateSeen &seen) {
            const CatalogSnapshot oneState;
            return tevrin::SelectSection(form, space, LookupOver(rafterCatalog, lathingCatalog), seen);
        };
        dialog = std::make_unique<SelectionDialog>(std::move(search), separator, this);
    }
    if (dialog->EveryRunStoppedEarly()) {
        // The inputs themselves stop every run: it ends as a press of «Расчет» would.
        Button1Click();
        return;
    }
    // «Отмена» leaves the ticks and the limits as they were before the dialog.
    if (dialog->exec() != QDialog::Accepted)
        return;
    if (form.woodenRafter)
        timberLimits = dialog->Limits();
    else
        typesLeftOut = dialog->LeftOutTypes();
    if (const auto chosen = dialog->ChosenProfile()) {
        ui->CBTypeStr->setCurrentText(QString::fromStdString(chosen->first)); // refills the designations
        ui->CBMarkaStr->setCurrentIndex(ui->CBMarkaStr->findText(QString::fromStdString(chosen->second)));
    } else if (const auto size = dialog->ChosenSize()) {
        ui->LEStrB->setText(QString::number(size->thicknessMm));
        ui->LEStrH->setText(QString::number(size->widthMm));
    } else {
        return;
    }
    Button1Click();
}

void TFTevrin::ShowDiagrams()
{
    if (!lastRun)
        return;
    DiagramsDialog dialog(*lastRun, ReportIsStale(), this);
    dialog.exec();
}
