// The About window: its text, its link, and how the main window shows and hides it.
#include "Uabout.h"
#include "Umain.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

class TestAboutWindow : public QObject {
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { openedUrls.append(url); }

private slots:
    void showsTheDescription();
    void descriptionKeepsItsLineBreaks();
    void linkOpensTheWebAddress();
    void shownModallyAndHiddenAgain();

private:
    TestCatalog catalog;
    QList<QUrl> openedUrls;
};

void TestAboutWindow::showsTheDescription()
{
    TFAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.size(), QSize(556, 381));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));

    const QStringList description = {
        "Программа \"Tevrin 1.0.1a\" предназначена для расчета двухпролетной стропильной ноги.",
        "Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later)",
        "",
        "Расчет деревянной стропильной ноги производится по СНБ 5.05.01-2000 \"Деревянные конструкции\". ",
        "Стропильная нога проверяется только на изгиб по условию (7.21). Ниже следует перечень условностей ",
        "и допущений, примененных в расчете.",
        "1. Коэффициент условий работы kmod принят равным 0.8.",
        "2. Все прочие коэффициенты, влияющие на расчетное сопротивление изгибу, принимаются равными 1.",
        "3. Модуль упругости дерева E = 10000 МПа (с учетом kmod = 0.8, E = 8000 МПа).",
        "4. Объемный вес древесины - 600 кг/м3.",
        "",
        "Расчет металлической стропильной ноги производится по СНиП II-23-81* \"Стальные конструкции\". ",
        "Стропильная нога проверяется только на изгиб по условию (28). При этом коэффициент условий ",
        "работы, определяемый по табл.6, принят равным 0.9.",
        "",
        "Прогиб определяется по формуле для однопролетной балки 5*q*L^4/(384*E*I), где q - нормативная ",
        "нагрузка, распределенная по наклону стропильной ноги, а L - длина наибольшего пролета.",
        "",
        "Пользователь применяет программу на свое усмотрение. Автор не несет ответственности за ",
        "возможный ущерб, нанесенный применение программы.",
    };
    const auto *memo = Find<QPlainTextEdit>(about, "Memo1");
    QCOMPARE(memo->toPlainText().split('\n'), description);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    QVERIFY(Find<QLabel>(about, "Label1")->text().startsWith("E-mail: "));
    const auto *link = Find<QLabel>(about, "Label2");
    QVERIFY(link->font().underline());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(Find<QPushButton>(about, "Button1")->text(), QStringLiteral("Закрыть"));
    QCOMPARE(Find<QLabel>(about, "Image1")->pixmap().size(), QSize(272, 54));
}

// The description was broken into lines for a narrower font; shown, no line of
// it wraps, whichever font stands in.
void TestAboutWindow::descriptionKeepsItsLineBreaks()
{
    TFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const auto *memo = Find<QPlainTextEdit>(about, "Memo1");
    const QTextDocument *document = memo->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block); // lays the block out
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
}

void TestAboutWindow::linkOpensTheWebAddress()
{
    TFAbout about;
    about.show();
    QDesktopServices::setUrlHandler("https", this, "openUrl");
    auto *link = Find<QLabel>(about, "Label2");
    QTest::mouseClick(link, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(openedUrls, QList<QUrl>{QUrl(link->text())});
    QVERIFY(about.isVisible());
}

void TestAboutWindow::shownModallyAndHiddenAgain()
{
    const auto window = OpenWindow('.', catalog.Path());
    TFAbout about;
    window->SetAboutWindow(&about);

    // "Закрыть" the first time, the title bar's close button the second.
    const std::function<void()> closers[] = {
        [&] { QTest::mouseClick(Find(about, "Button1"), Qt::LeftButton); },
        [&] { about.close(); },
    };
    for (const auto &close : closers) {
        QString shownText;
        QTimer::singleShot(0, [&] {
            QCOMPARE(QApplication::activeModalWidget(), &about);
            shownText = Find<QPlainTextEdit>(about, "Memo1")->toPlainText();
            close();
        });
        QTest::mouseClick(Find(*window, "Button2"), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QVERIFY(shownText.startsWith("Программа \"Tevrin 1.0.1a\""));
    }
}

QTEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
