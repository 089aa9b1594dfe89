// Report number format and the twelve coloured lines.
#include "report.h"
#include "number_format.h"
#include "run.h"

#include <QtTest>

using namespace tevrin;

Q_DECLARE_METATYPE(ReportColour)

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void numberFormat_data();
    void numberFormat();
    void workedExamples_data();
    void workedExamples();
    void colourCarryOver_data();
    void colourCarryOver();
    void secondReportReplacesFirst();
};

void TestReport::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("half away from zero") << 1406.25 << 1 << "1406.3";
    QTest::newRow("scientific") << 12345678.9 << 1 << "1.234568E7";
    QTest::newRow("carry into scientific") << 9999999.96 << 1 << "1E7";
    QTest::newRow("seven digits fixed") << 1234567.89 << 1 << "1234568.0";
    QTest::newRow("just below a tenth") << double(194.99999f) << 1 << "195.0";
    QTest::newRow("reserve percent") << double(0.29999995f) * 100 << 2 << "30.00";
    QTest::newRow("zero one decimal") << 0.0 << 1 << "0.0";
    QTest::newRow("zero two decimals") << 0.0 << 2 << "0.00";
    QTest::newRow("negative") << -448.7866 << 1 << "-448.8";
    QTest::newRow("negative rounding to zero") << -0.004 << 2 << "0.00";
    QTest::newRow("below a unit of the last decimal rounds up") << 0.006 << 2 << "0.01";
    QTest::newRow("below half a unit") << 0.004 << 2 << "0.00";
    QTest::newRow("far below") << 0.0004 << 2 << "0.00";
    QTest::newRow("small with leading zeros") << 0.0512 << 2 << "0.05";
    QTest::newRow("pads decimals") << 100.0 << 2 << "100.00";
    QTest::newRow("capacity") << 2160.0 << 1 << "2160.0";
}

void TestReport::numberFormat()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatReportNumber(value, decimals, '.')), text);
    QString commaText = text;
    commaText.replace('.', ',');
    QCOMPARE(QString::fromStdString(FormatReportNumber(value, decimals, ',')), commaText);
}

void TestReport::workedExamples_data()
{
}

void TestReport::workedExamples()
{
}

void TestReport::colourCarryOver_data()
{
}

void TestReport::colourCarryOver()
{
}

void TestReport::secondReportReplacesFirst()
{
}

QTEST_APPLESS_MAIN(TestReport)
#include "test_report.moc"
