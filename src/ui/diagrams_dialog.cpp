#include "diagrams_dialog.h"

#include "ui_diagrams_dialog.h"

#include "beam_diagram_drawing.h"

#include <QTableWidget>

namespace tevrin::ui {

namespace {

void FillValues(QTableWidget &table, const std::vector<DiagramValue> &values)
{
    table.setRowCount(int(values.size()));
    for (int row = 0; row < int(values.size()); ++row) {
        table.setItem(row, 0, new QTableWidgetItem(values[row].name));
        table.setItem(row, 1, new QTableWidgetItem(values[row].value));
    }
    table.resizeColumnsToContents();
}

} // namespace

DiagramsDialog::DiagramsDialog(const FinishedRun &run, bool stale, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::DiagramsDialog>())
{
    ui->setupUi(this);
    ui->StaleMark->setText(QString::fromUtf8(kStaleReportText));
    ui->StaleMark->setVisible(stale);
    const BeamDiagrams beam = ComputeBeamDiagrams(run.statics);
    const char separator = run.form.decimalSeparator;
    ui->PEpyuraM->SetDiagram(DiagramKind::Moment, beam, separator);
    ui->PEpyuraQ->SetDiagram(DiagramKind::Shear, beam, separator);
    ui->PEpyuraN->SetDiagram(DiagramKind::Axial, beam, separator);
    FillValues(*ui->TZnacheniyaM, BeamDiagramValues(DiagramKind::Moment, beam, separator));
    FillValues(*ui->TZnacheniyaQ, BeamDiagramValues(DiagramKind::Shear, beam, separator));
    FillValues(*ui->TZnacheniyaN, BeamDiagramValues(DiagramKind::Axial, beam, separator));
    ui->LPoyasnenie->setText(BeamDiagramConventions());
    connect(ui->BZakryt, &QPushButton::clicked, this, &QDialog::accept);
}

DiagramsDialog::~DiagramsDialog() = default;

} // namespace tevrin::ui
