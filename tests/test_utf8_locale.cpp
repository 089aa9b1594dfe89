// The locale a program starts in: UTF-8 characters whatever the login set, the
// rest of the user's locale as it was.
#include "utf8_locale.h"

#include <QtTest>

#include <clocale>
#include <cstring>

#include <langinfo.h>

using namespace tevrin;

class TestUtf8Locale : public QObject {
    Q_OBJECT
private slots:
    void charactersAreUtf8_data();
    void charactersAreUtf8();
};

void TestUtf8Locale::charactersAreUtf8_data()
{
    QTest::addColumn<QByteArray>("all");  // LC_ALL as the login set it; empty: unset
    QTest::addColumn<QByteArray>("lang"); // LANG likewise
    QTest::addColumn<QByteArray>("allAfter");
    QTest::addColumn<QByteArray>("numericAfter"); // the locale numbers are read in
    QTest::newRow("a bare login") << QByteArray() << QByteArray() << QByteArray() << QByteArray("C");
    QTest::newRow("C for everything") << QByteArray("C") << QByteArray() << QByteArray("C.UTF-8") << QByteArray("C.UTF-8");
    QTest::newRow("POSIX for everything") << QByteArray("POSIX") << QByteArray() << QByteArray("C.UTF-8")
                                          << QByteArray("C.UTF-8");
    QTest::newRow("already UTF-8") << QByteArray("C.UTF-8") << QByteArray() << QByteArray("C.UTF-8")
                                   << QByteArray("C.UTF-8");
    QTest::newRow("C in LANG") << QByteArray() << QByteArray("C") << QByteArray() << QByteArray("C");
}

void TestUtf8Locale::charactersAreUtf8()
{
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, allAfter);
    QFETCH(QByteArray, numericAfter);
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LANG"})
        qunsetenv(name);
    if (!all.isEmpty())
        qputenv("LC_ALL", all);
    if (!lang.isEmpty())
        qputenv("LANG", lang);
    PreferUtf8Locale();
    QVERIFY(std::setlocale(LC_ALL, ""));
    QCOMPARE(QByteArray(nl_langinfo(CODESET)), QByteArray("UTF-8"));
    QCOMPARE(qgetenv("LC_ALL"), allAfter);
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), numericAfter);
}

QTEST_APPLESS_MAIN(TestUtf8Locale)
#include "test_utf8_locale.moc"
