#pragma once
// What the window tests share: a small catalog, the main window opened over it,
// its controls by name, and the message boxes it shows, read and answered.

#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

class TFTevrin;

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    bool mainWindowVisible; // whether a main window was on screen while the box was
    bool fitsTheScreen;     // the box lies within its screen's width
    QRect frame;            // where the box was, with its frame
    Qt::TextFormat format;  // how its text is shown
};

// What the process writes to its standard error while action runs.
QByteArray StandardErrorOf(const std::function<void()> &action);

// Runs action, answering with OK every message box it shows, in order.
QList<ShownBox> AnswerBoxes(const std::function<void()> &action);

// A catalog with two designations for the default type "Уголки неравнополчные"
// (a thin "63x40x5" and a thick "200x125x25"), three for "Уголки равнополочные"
// and none for any other type.
class TestCatalog {
public:
    TestCatalog();
    QString Path() const { return dir.filePath(QStringLiteral("Sortament.xml")); }

private:
    QTemporaryDir dir;
};

inline const QString kDefaultType = QStringLiteral("Уголки неравнополчные по ГОСТ 8510-86");
inline const QString kEqualAnglesType = QStringLiteral("Уголки равнополочные по ГОСТ 8509-93");
inline const QStringList kDefaultTypeMarks = {QStringLiteral("63x40x5"), QStringLiteral("200x125x25")};
inline const QStringList kEqualAnglesMarks = {QStringLiteral("50x5"), QStringLiteral("63x6"),
                                              QStringLiteral("75x8")};
inline const QString kHollowType =
    QStringLiteral("Трубчатые балки прямоугольной формы сечения по EN 10219 <РАУТАРУУККИ>");
inline const int kHollowTypeIndex = 26;
inline const QStringList kHollowMarks = {QStringLiteral("100x50x4"), QStringLiteral("80x40x3")};

// The main window over the catalog at catalogPath, shown and active; the boxes
// shown while it was created go to startupBoxes.
std::unique_ptr<TFTevrin> OpenWindow(QChar decimalSeparator, const QString &catalogPath,
                                     QList<ShownBox> *startupBoxes = nullptr);

template <typename Control = QWidget>
Control *Find(const QWidget &window, const QString &name)
{
    Control *control = window.findChild<Control *>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}
