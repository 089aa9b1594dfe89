// Habits of a Windows desktop in both windows, through their real controls:
// lists that neither grow nor turn under a passing wheel, Enter on buttons,
// boxes centred on the screen, the About text in whole lines, fixed-size
// window hints and a link that stays quiet without a browser.
#include "Uabout.h"
#include "Umain.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

namespace {

QStringList ItemsOf(const QComboBox &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.itemText(i));
    return items;
}

// One notch of the wheel, turned down over the middle of widget.
void TurnWheel(QWidget &widget)
{
    const QPointF centre = QRectF(widget.rect()).center();
    QWheelEvent wheel(centre, widget.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

} // namespace

class TestDesktopHabits : public QObject {
    Q_OBJECT

private slots:
    void editableListKeepsItsItems_data();
    void editableListKeepsItsItems();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void wheelTurnsOnlyTheFocusedList_data();
    void wheelTurnsOnlyTheFocusedList();
    void boxesAreCentredOnTheScreen_data();
    void boxesAreCentredOnTheScreen();
    void aboutTextBreaksOnlyWhereItsLinesDo();
    void windowsAskForAFixedSize();
    void linkWithoutBrowserStaysQuiet();

private:
    TestCatalog catalog;
};

void TestDesktopHabits::editableListKeepsItsItems_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a new grade") << "5";
    QTest::newRow("an existing grade") << "3";
    QTest::newRow("a word") << "two";
}

void TestDesktopHabits::editableListKeepsItsItems()
{
    QFETCH(QString, typed);
    const auto window = OpenWindow('.', catalog.Path());
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    auto *grade = Find<QComboBox>(*window, "CBSort");
    grade->setFocus();
    grade->lineEdit()->selectAll();
    QTest::keyClicks(grade->lineEdit(), typed);
    QTest::keyClick(grade->lineEdit(), Qt::Key_Return);
    QTest::keyClick(grade->lineEdit(), Qt::Key_Enter);
    QCOMPARE(ItemsOf(*grade), QStringList({"1", "2", "3"}));
    QCOMPARE(grade->currentText(), typed);
}

void TestDesktopHabits::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
}

void TestDesktopHabits::enterClicksTheFocusedButton()
{
    QFETCH(int, key);
    const auto window = OpenWindow('.', catalog.Path());
    const auto pressOnFocused = [key](QWidget &button) {
        button.setFocus();
        QCOMPARE(QApplication::focusWidget(), &button);
        QTest::keyClick(&button, Qt::Key(key));
    };

    // «Расчет» runs the calculation and writes the report.
    pressOnFocused(*Find(*window, "Button1"));
    QVERIFY(!Find<QTextEdit>(*window, "Report")->document()->isEmpty());

    // «О программе» shows the About window; its «Закрыть» closes it.
    TFAbout about;
    window->SetAboutWindow(&about);
    bool shown = false;
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget() == &about && QTest::qWaitForWindowActive(&about);
        auto *close = Find(about, "Button1");
        close->setFocus();
        if (QApplication::focusWidget() == close)
            QTest::keyClick(close, Qt::Key(key));
        closedByEnter = !about.isVisible();
        about.close();
    });
    pressOnFocused(*Find(*window, "Button2"));
    QVERIFY(shown);
    QVERIFY(closedByEnter);
}

void TestDesktopHabits::wheelTurnsOnlyTheFocusedList_data()
{
    QTest::addColumn<QString>("listName");
    for (const char *name : {"CBTypeStr", "CBMarkaStr", "CBSteel", "CBTypeObr", "CBMarkaObr", "CBSort"})
        QTest::newRow(name) << name;
}

void TestDesktopHabits::wheelTurnsOnlyTheFocusedList()
{
    QFETCH(QString, listName);
    const auto window = OpenWindow('.', catalog.Path());
    if (listName == "CBSort")
        QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    auto *list = Find<QComboBox>(*window, listName);
    list->setCurrentIndex(0);
    QVERIFY(list->count() > 1);
    auto *span = Find(*window, "LEA");
    span->setFocus();

    TurnWheel(*list);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), span);

    // The same wheel over the focused list picks the next item.
    list->setFocus();
    TurnWheel(*list);
    QCOMPARE(list->currentIndex(), 1);
}

void TestDesktopHabits::boxesAreCentredOnTheScreen_data()
{
    QTest::addColumn<QString>("spanA");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("empty input message") << "" << QMessageBox::NoIcon;
    QTest::newRow("error box") << "1..2" << QMessageBox::Critical;
}

void TestDesktopHabits::boxesAreCentredOnTheScreen()
{
    QFETCH(QString, spanA);
    QFETCH(QMessageBox::Icon, icon);
    const auto window = OpenWindow('.', catalog.Path());
    // Off the centre, so that a box centred on the window would be elsewhere.
    const QRect available = window->screen()->availableGeometry();
    window->move(available.topLeft());
    Find<QLineEdit>(*window, "LEA")->setText(spanA);

    const QList<ShownBox> boxes = AnswerBoxes([&] { QTest::mouseClick(Find(*window, "Button1"), Qt::LeftButton); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, icon);
    const QPoint offCentre = boxes[0].frame.center() - available.center();
    QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestDesktopHabits::aboutTextBreaksOnlyWhereItsLinesDo()
{
    TFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QTextDocument *text = Find<QPlainTextEdit>(about, "Memo1")->document();
    QCOMPARE(text->blockCount(), 20);
    for (QTextBlock line = text->begin(); line.isValid(); line = line.next())
        QVERIFY2(line.layout()->lineCount() == 1, qPrintable(line.text()));
}

void TestDesktopHabits::windowsAskForAFixedSize()
{
    const auto window = OpenWindow('.', catalog.Path());
    TFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    for (QWidget *shown : {static_cast<QWidget *>(window.get()), static_cast<QWidget *>(&about)}) {
        const Qt::WindowFlags flags = shown->windowHandle()->flags();
        QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(shown->windowHandle()->minimumSize(), shown->size());
        QCOMPARE(shown->windowHandle()->maximumSize(), shown->size());
    }
}

void TestDesktopHabits::linkWithoutBrowserStaysQuiet()
{
    TFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    // The test platform opens no web address at all, like a desktop without a browser.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QWidget *shownMeanwhile = nullptr;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            shownMeanwhile = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                               : QApplication::activePopupWidget();
    });
    watch.start(5);
    const QByteArray printed = StandardErrorOf([&] {
        QTest::mouseClick(Find(about, "Label2"), Qt::LeftButton);
        QTest::qWait(100);
    });
    QCOMPARE(printed, QByteArray());
    QCOMPARE(shownMeanwhile, nullptr);
    QVERIFY(about.isVisible());
}

QTEST_MAIN(TestDesktopHabits)
#include "test_desktop_habits.moc"
