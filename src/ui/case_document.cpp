#include "case_document.h"

#include "message_boxes.h"
#include "numbers.h"
#include "whole_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace tevrin::ui {

namespace {

const QString kCaseFilter = QStringLiteral("Исходные данные (*.json)");

} // namespace

CaseDocument::CaseDocument(QWidget &window, Inputs inputs) : window(window), inputs(std::move(inputs))
{
    // "[*]" shows as nothing until the inputs differ from the last saved set.
    window.setWindowTitle(kApplicationTitle + QStringLiteral("[*]"));
    saved = this->inputs.asCase();
}

void CaseDocument::InputsChanged()
{
    window.setWindowModified(inputs.asCase() != saved);
}

void CaseDocument::SetFile(const QString &path)
{
    file = path;
    window.setWindowTitle(kApplicationTitle + QStringLiteral(" - ") + QFileInfo(path).fileName() + QStringLiteral("[*]"));
    saved = inputs.asCase();
    window.setWindowModified(false);
}

bool CaseDocument::ConfirmUnsaved()
{
    InputsChanged();
    if (!window.isWindowModified())
        return true;
    const QString question = file.isEmpty()
        ? QStringLiteral("Исходные данные изменены и не сохранены. Сохранить их?")
        : QStringLiteral("Исходные данные в файле '%1' изменены. Сохранить изменения?").arg(QFileInfo(file).fileName());
    enum { kSave, kDiscard };
    const int answer = AskQuestion(&window, question,
                                   {{QStringLiteral("Сохранить"), QMessageBox::AcceptRole},
                                    {QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole},
                                    {QStringLiteral("Отмена"), QMessageBox::RejectRole}});
    if (answer == kDiscard)
        return true;
    if (answer != kSave)
        return false;
    const QString path = AskPath();
    return !path.isEmpty() && Save(path);
}

QString CaseDocument::AskPath()
{
    const QString suggested = file.isEmpty() ? QStringLiteral("исходные данные.json") : file;
    QString path = QFileDialog::getSaveFileName(&window, QStringLiteral("Сохранить исходные данные"), suggested,
                                                kCaseFilter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".json");
    return path;
}

void CaseDocument::OpenFromMenu()
{
    if (!ConfirmUnsaved())
        return;
    const QString path = QFileDialog::getOpenFileName(&window, QStringLiteral("Открыть исходные данные"),
                                                      QFileInfo(file).path(), kCaseFilter);
    if (!path.isEmpty()) {
        inputs.apply(inputs.read(path)); // every value checked before a control changes
        SetFile(path);
    }
}

void CaseDocument::Open(const QString &path)
{
    if (!ConfirmUnsaved())
        return;
    inputs.apply(inputs.read(path));
    SetFile(path);
}

void CaseDocument::SaveFromMenu()
{
    if (const QString path = AskPath(); !path.isEmpty())
        Save(path);
}

bool CaseDocument::Save(const QString &path)
{
    try {
        WriteWholeFile(path, inputs.asCase());
    } catch (const std::exception &error) {
        ShowErrorBox(&window, QString::fromStdString(ErrorText(error)));
        return false;
    }
    SetFile(path);
    return true;
}

} // namespace tevrin::ui
