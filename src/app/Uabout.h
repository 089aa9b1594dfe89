#pragma once
// The About window: what the program computes, under which assumptions, and
// where to find its maker.

#include <QDialog>

#include <memory>

namespace Ui {
class TFAbout;
}

class TFAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFAbout(QWidget *parent = nullptr);
    ~TFAbout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Button1Click();
    void Label2Click();

    std::unique_ptr<Ui::TFAbout> ui;
};
