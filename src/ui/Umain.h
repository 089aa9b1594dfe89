#pragma once
// The main window: the rafter's inputs, the rules that enable them, the key
// filter of the numeric edits, the designation lists and the calculation run.

#include "profile_catalog.h"
#include "run.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TFTevrin;
}
namespace tevrin {
class RichTextReportView;
}
class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;

class TFTevrin : public QWidget {
    Q_OBJECT

public:
    // decimalSeparator is the system's; catalogPath names the catalog file at
    // every catalog operation. Errors of the start-up filling are shown in the
    // error box before the constructor returns.
    TFTevrin(QChar decimalSeparator, std::function<QString()> catalogPath, QWidget *parent = nullptr);
    ~TFTevrin() override;

    // The About window that "О программе" shows; it is created after this window.
    void SetAboutWindow(QDialog *aboutWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Button1Click();
    bool LEYfKeyPress(QLineEdit *edit, const QKeyEvent &key);
    void FormCreate();
    void CB1Click();
    void Button2Click();
    void CBTypeStrChange();
    void CBTypeObrChange();
    void RBMetStrClick();
    void RBDerStrClick();
    void RBMetObrClick();
    void RBDerObrClick();

    // A type list's designations, read anew after the user picked another type.
    void RefillMarkList(tevrin::ProfileCatalog &reader, const QComboBox &typeList, QComboBox &markList);
    // Runs a handler; an error ends it and is shown in the error box.
    void Guarded(const std::function<void()> &handler);
    tevrin::FormState ReadForm() const;
    QLineEdit *TextEdit(const tevrin::TextInput &input) const;

    std::unique_ptr<Ui::TFTevrin> ui;
    const QChar decimalSeparator;
    tevrin::ProfileCatalog Sortament1; // rafter side
    tevrin::ProfileCatalog Sortament2; // lathing side
    std::unique_ptr<tevrin::RichTextReportView> reportView;
    QList<QLineEdit *> filteredEdits;
    QHash<QObject *, QLabel *> editLabels; // a labelled edit's label is enabled with it
    QDialog *aboutWindow = nullptr;
};
