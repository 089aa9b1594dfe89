// The 18 significant digits of the fast path against the standard scientific
// conversion, over values of every kind the fast path takes or hands on.
#include "decimal_digits.h"

#include <QtTest>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace tevrin;

namespace {

// 18 digits and the exponent, as the standard scientific conversion gives them.
std::string StandardEighteen(long double magnitude)
{
    char buffer[64];
    const double narrowed = static_cast<double>(magnitude);
    const auto result = narrowed == magnitude
                            ? std::to_chars(buffer, buffer + sizeof buffer, narrowed, std::chars_format::scientific, 17)
                            : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    std::string text(buffer, result.ptr);
    text.erase(1, 1);
    const auto e = text.find('e');
    return text.substr(0, e) + " " + std::to_string(std::stoi(text.substr(e + 1)));
}

std::string Eighteen(long double magnitude)
{
    const SignificantDigits digits = EighteenDigits(magnitude);
    return std::string(digits.digits.begin(), digits.digits.end()) + " " + std::to_string(digits.exponent);
}

long double Extended(std::uint64_t mantissa, int exponent, bool negative)
{
    const long double magnitude = std::ldexp(static_cast<long double>(mantissa | std::uint64_t(1) << 63), exponent);
    return negative ? -magnitude : magnitude;
}

// Values the fast paths must get right: every long double magnitude around
// their range's ends, the floats and doubles a check produces, powers of two
// (whose lower neighbour is closer), powers of ten and their neighbours, integers.
std::vector<long double> Values()
{
    std::mt19937_64 random(20261213);
    std::vector<long double> values;
    std::uniform_int_distribution<int> exponents(-130, 8);
    for (int i = 0; i < 200000; ++i)
        values.push_back(Extended(random(), exponents(random), i % 2 == 1));
    for (int i = 0; i < 100000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            values.push_back(f);
    }
    std::uniform_real_distribution<double> decades(-8, 20);
    for (int i = 0; i < 100000; ++i)
        values.push_back(std::pow(10.0, decades(random)));
    for (int n = -70; n <= 70; ++n) {
        const long double power = std::ldexp(1.0L, n);
        values.insert(values.end(), {power, std::nextafter(power, 0.0L), std::nextafter(power, 1e30L)});
    }
    for (int n = -20; n <= 20; ++n) {
        long double power = std::pow(10.0L, n);
        for (int step = 0; step < 3; ++step)
            power = std::nextafter(power, 0.0L);
        for (int step = 0; step < 6; ++step, power = std::nextafter(power, 1e30L))
            values.insert(values.end(), {power, static_cast<double>(power), static_cast<float>(power)});
    }
    for (int i = 1; i <= 20000; ++i)
        values.insert(values.end(), {static_cast<long double>(i), i / 1000.0f, i / 100.0});
    for (int i = 0; i < 10000; ++i)
        values.push_back(static_cast<long double>(random() >> (i % 60)));
    return values;
}

} // namespace

class TestDecimalDigits : public QObject {
    Q_OBJECT
private slots:
    void eighteenDigitsAsStandard();
    void roundingHalfUp_data();
    void roundingHalfUp();
};

void TestDecimalDigits::eighteenDigitsAsStandard()
{
    std::vector<long double> magnitudes{0.0L};
    for (const long double value : Values())
        magnitudes.push_back(std::fabs(value));
    // Exact halves at the nineteenth digit, which round to an even eighteenth.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t odd = (random() >> 11) | 1 | std::uint64_t(1) << 52;
        magnitudes.push_back(std::ldexp(static_cast<double>(odd), -(1 + i % 12)));
    }
    for (const long double magnitude : magnitudes) {
        const std::string expected = StandardEighteen(magnitude);
        if (Eighteen(magnitude) != expected)
            QFAIL(qPrintable(QStringLiteral("%1 instead of %2")
                                     .arg(QString::fromStdString(Eighteen(magnitude)),
                                          QString::fromStdString(expected))));
    }
}

// The one rounding under the report's numbers and the note's figures; each
// layer's layout has its own table (test_report, test_note).
void TestDecimalDigits::roundingHalfUp_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("maxDigits");
    QTest::addColumn<QString>("rounded"); // sign, digits, "e" point; "0" for zero
    QTest::newRow("a half goes up") << 2.5 << 0 << 99 << "3e1";
    QTest::newRow("0.05 is a little over, so up") << 0.05 << 1 << 99 << "1e0";
    QTest::newRow("a negative half away from zero") << -2.5 << 0 << 99 << "-3e1";
    QTest::newRow("a carry adds a digit") << 999.96 << 1 << 99 << "10000e4";
    QTest::newRow("small rounds to zero, unsigned") << -0.04 << 1 << 99 << "0";
    QTest::newRow("far below the decimals") << 1e-30 << 2 << 99 << "0";
    QTest::newRow("leading zeros of the fraction") << 0.000123 << 5 << 99 << "12e-3";
    QTest::newRow("significant digits capped") << 123456789.0 << 2 << 7 << "1234568e9";
    QTest::newRow("decimals past eighteen digits pad with zeros") << 0.5 << 20 << 99 << "50000000000000000000e0";
    QTest::newRow("zero") << 0.0 << 3 << 99 << "0";
}

void TestDecimalDigits::roundingHalfUp()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, maxDigits);
    QFETCH(QString, rounded);
    const RoundedDecimal r = RoundHalfUp(value, decimals, maxDigits);
    const QString got = r.digits.empty()
        ? QStringLiteral("0") + (r.negative ? QStringLiteral(" negative") : QString())
        : (r.negative ? QStringLiteral("-") : QString()) + QString::fromStdString(r.digits) + QStringLiteral("e")
            + QString::number(r.point);
    QCOMPARE(got, rounded);
}

QTEST_APPLESS_MAIN(TestDecimalDigits)
#include "test_decimal_digits.moc"
