#include <QtTest>
class TestCalculation : public QObject {
    Q_OBJECT
};
QTEST_APPLESS_MAIN(TestCalculation)
#include "test_calculation.moc"
