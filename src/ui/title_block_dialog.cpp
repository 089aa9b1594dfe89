#include "title_block_dialog.h"

#include "case_file.h"
#include "ui_title_block_dialog.h"

#include "message_boxes.h"

#include <QLabel>
#include <QLineEdit>

namespace tevrin::ui {

TitleBlockDialog::TitleBlockDialog(const tevrin::NoteTitleBlock &titleBlock, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TitleBlockDialog>())
{
    ui->setupUi(this);
    for (QLineEdit *edit : {ui->LEObekt, ui->LEOrganizaciya, ui->LESostavil, ui->LEProveril})
        edit->setMaxLength(tevrin::kMaxTitleBlockCharacters); // what a case file takes back
    ui->LEObekt->setText(titleBlock.object);
    ui->LEOrganizaciya->setText(titleBlock.organization);
    ui->LESostavil->setText(titleBlock.author);
    ui->LEProveril->setText(titleBlock.checker);
}

TitleBlockDialog::~TitleBlockDialog() = default;

void TitleBlockDialog::accept()
{
    // A pasted control character would make a case file that no longer reads back.
    const std::pair<QLabel *, QLineEdit *> fields[] = {{ui->LObekt, ui->LEObekt},
                                                        {ui->LOrganizaciya, ui->LEOrganizaciya},
                                                        {ui->LSostavil, ui->LESostavil},
                                                        {ui->LProveril, ui->LEProveril}};
    for (const auto &[label, edit] : fields) {
        if (const auto fault = tevrin::TitleBlockFieldFault(edit->text())) {
            tevrin::ShowMessage(this, QStringLiteral("%1: %2.").arg(label->text().remove(u'&').remove(u':'), fault->russian));
            edit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

tevrin::NoteTitleBlock TitleBlockDialog::TitleBlock() const
{
    return {ui->LEObekt->text().trimmed(), ui->LEOrganizaciya->text().trimmed(), ui->LESostavil->text().trimmed(),
            ui->LEProveril->text().trimmed()};
}

} // namespace tevrin::ui
