#pragma once
// «Эпюры»: the bending moment, shear and axial force diagrams of the last
// finished run, with the values they are labelled with.

#include "run.h"

#include <QDialog>

#include <memory>

namespace Ui {
class DiagramsDialog;
}

// Above a report or diagrams made from inputs other than those the window holds now.
namespace tevrin::ui {

inline const char *const kStaleReportText = "Исходные данные изменены — нажмите «Расчет» (F9)";

class DiagramsDialog : public QDialog {
    Q_OBJECT

public:
    // stale: the window's inputs are no longer the run's, and the dialog says so.
    DiagramsDialog(const tevrin::FinishedRun &run, bool stale = false, QWidget *parent = nullptr);
    ~DiagramsDialog() override;

private:
    std::unique_ptr<Ui::DiagramsDialog> ui;
};

} // namespace tevrin::ui
