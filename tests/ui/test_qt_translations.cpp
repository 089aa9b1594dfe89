// Qt's own texts in the user's language (run under a Russian locale).
#include "qt_translations.h"

#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

// Checks that Qt's standard button and menu texts come out in the language of the locale handed to
// the installer.
class TestQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void standardTextsSpeakTheLanguage_data();
    void standardTextsSpeakTheLanguage();
};

void TestQtTranslations::standardTextsSpeakTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("copy");
    // This row holds only when the test runs under a Russian system locale; the ampersands mark
    // the mnemonic letter in each button's text.
    QTest::newRow("the system's, Russian") << QLocale::system() << "&Да" << "Отмена" << "&Копировать";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "&Yes" << "Cancel" << "&Copy";
}

void TestQtTranslations::standardTextsSpeakTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, yes);
    QFETCH(QString, cancel);
    QFETCH(QString, copy);
    // None for English, whose texts Qt's own are.
    const std::unique_ptr<QTranslator> translator(tevrin::InstallQtTranslations(locale));

    // The standard buttons take their texts when the box is built, so the translator must already
    // be in place before this line.
    QMessageBox box(QMessageBox::Question, "Tevrin", "?", QMessageBox::Yes | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr deletes
    // it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList actions;
    for (const QAction *action : menu->actions())
        actions.append(action->text().section('\t', 0, 0));
    // On failure, the message lists every text the menu shows.
    QVERIFY2(actions.contains(copy), qPrintable(actions.join(", ")));
}

QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
