#include "Usvedeniya.h"

#include "case_file.h"
#include "ui_Usvedeniya.h"

#include <QLineEdit>

TFSvedeniya::TFSvedeniya(const tevrin::NoteTitleBlock &titleBlock, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFSvedeniya>())
{
    ui->setupUi(this);
    for (QLineEdit *edit : {ui->LEObekt, ui->LEOrganizaciya, ui->LESostavil, ui->LEProveril})
        edit->setMaxLength(tevrin::kMaxValueCharacters); // what a case file takes back
    ui->LEObekt->setText(titleBlock.object);
    ui->LEOrganizaciya->setText(titleBlock.organization);
    ui->LESostavil->setText(titleBlock.author);
    ui->LEProveril->setText(titleBlock.checker);
}

TFSvedeniya::~TFSvedeniya() = default;

tevrin::NoteTitleBlock TFSvedeniya::TitleBlock() const
{
    return {ui->LEObekt->text().trimmed(), ui->LEOrganizaciya->text().trimmed(), ui->LESostavil->text().trimmed(),
            ui->LEProveril->text().trimmed()};
}
