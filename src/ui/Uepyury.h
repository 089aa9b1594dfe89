#pragma once
// «Эпюры»: the bending moment and shear diagrams of the last finished run, with
// the values they are labelled with.

#include "run.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFEpyury;
}

class TFEpyury : public QDialog {
    Q_OBJECT

public:
    TFEpyury(const tevrin::FinishedRun &run, QWidget *parent = nullptr);
    ~TFEpyury() override;

private:
    std::unique_ptr<Ui::TFEpyury> ui;
};
