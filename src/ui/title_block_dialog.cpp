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
    const auto fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].second->setMaxLength(tevrin::kMaxTitleBlockCharacters); // what a case file takes back
        fields[i].second->setText(titleBlock.*tevrin::kTitleBlockFields[i].text);
    }
    ui->CBRamka->setChecked(titleBlock.framed);
}

TitleBlockDialog::~TitleBlockDialog() = default;

std::array<std::pair<QLabel *, QLineEdit *>, tevrin::kTitleBlockFields.size()> TitleBlockDialog::Fields() const
{
    return {{{ui->LObekt, ui->LEObekt},
             {ui->LOrganizaciya, ui->LEOrganizaciya},
             {ui->LSostavil, ui->LESostavil},
             {ui->LProveril, ui->LEProveril},
             {ui->LObleznachenie, ui->LEOboznachenie},
             {ui->LStadiya, ui->LEStadiya},
             {ui->LNormokontrol, ui->LENormokontrol},
             {ui->LUtverdil, ui->LEUtverdil}}};
}

void TitleBlockDialog::accept()
{
    // A pasted control character would make a case file that no longer reads back.
    for (const auto &[label, edit] : Fields()) {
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
    tevrin::NoteTitleBlock block;
    const auto fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        block.*tevrin::kTitleBlockFields[i].text = fields[i].second->text().trimmed();
    block.framed = ui->CBRamka->isChecked();
    return block;
}

} // namespace tevrin::ui
