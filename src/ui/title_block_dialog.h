#pragma once
// «Сведения для записки»: the title block of the calculation note (object,
// organisation, author, checker, designation, stage, norm controller,
// approver, and whether the sheets carry a frame), typed by the user and kept
// with the inputs.

#include "note_file.h"

#include <QDialog>

#include <array>
#include <memory>
#include <utility>

class QLabel;
class QLineEdit;

namespace Ui {
class TitleBlockDialog;
}

namespace tevrin::ui {

class TitleBlockDialog : public QDialog {
    Q_OBJECT

public:
    TitleBlockDialog(const tevrin::NoteTitleBlock &titleBlock, QWidget *parent = nullptr);
    ~TitleBlockDialog() override;

    // What the edits hold, blanks around each text dropped.
    tevrin::NoteTitleBlock TitleBlock() const;

    // Keeps the dialog open, naming the field, while a field cannot be taken.
    void accept() override;

private:
    // Each field's label and edit, in the order of the title block's fields.
    std::array<std::pair<QLabel *, QLineEdit *>, tevrin::kTitleBlockFields.size()> Fields() const;

    std::unique_ptr<Ui::TitleBlockDialog> ui;
};

} // namespace tevrin::ui
