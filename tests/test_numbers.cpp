// Text conversions and checked arithmetic.
#include "error_of.h"
#include "numbers.h"

#include <QtTest>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

using namespace tevrin;

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void decimal_data();
    void decimal();
    void decimalIsTheNearestValue();
    void wholeNumber_data();
    void wholeNumber();
    void systemSeparators();
    void longTextsAreQuotedShort();
    void checkedArithmetic();
    void errorKeepsTheWholeText();
};

// Each case is added twice, once with '.' and once with ',' as the separator, and the tag prefix
// keeps the two row names apart. The value column matters only for valid rows; invalid rows carry
// 0.0 as a filler.
void TestNumbers::decimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    for (const char sep : {'.', ','}) {
        // The separator under test, as text, so it can be placed inside the sample strings.
        const QString s(sep);
        // The separator not under test, used to show that it is rejected rather than read as well.
        const QString other(sep == '.' ? ',' : '.');
        const QByteArray tag = "sep " + QByteArray(1, sep) + ": ";
        QTest::newRow(tag + "plain") << "4000" << sep << true << 4000.0;
        QTest::newRow(tag + "fraction") << "1" + s + "6" << sep << true << 1.6;
        // A separator with no digits on either side still reads as zero, while a lone sign (the
        // "sign only" row) fails.
        QTest::newRow(tag + "lone separator") << s << sep << true << 0.0;
        QTest::newRow(tag + "trailing separator") << "5" + s << sep << true << 5.0;
        QTest::newRow(tag + "leading separator") << s + "25" << sep << true << 0.25;
        QTest::newRow(tag + "blanks around") << "  -12" + s + "5  " << sep << true << -12.5;
        QTest::newRow(tag + "plus sign") << "+7" << sep << true << 7.0;
        QTest::newRow(tag + "exponent") << "1" + s + "5E3" << sep << true << 1500.0;
        // This row has no separator in it, so it must pass the same way under both separators.
        QTest::newRow(tag + "signed exponent") << "25e-1" << sep << true << 2.5;
        // A mantissa made of only the separator, followed by an exponent, is still zero, so the
        // exponent has nothing to scale.
        QTest::newRow(tag + "exponent after separator") << s + "e2" << sep << true << 0.0;
        QTest::newRow(tag + "empty") << "" << sep << false << 0.0;
        QTest::newRow(tag + "blanks only") << "   " << sep << false << 0.0;
        QTest::newRow(tag + "sign only") << "-" << sep << false << 0.0;
        QTest::newRow(tag + "two separators") << "1" + s + "5" + s + "0" << sep << false << 0.0;
        QTest::newRow(tag + "other separator") << "1" + other + "5" << sep << false << 0.0;
        QTest::newRow(tag + "exponent without digits") << "2e" << sep << false << 0.0;
        QTest::newRow(tag + "blank inside") << "1 5" << sep << false << 0.0;
        // Only the space counts as a blank around the number; a leading tab makes the text
        // invalid.
        QTest::newRow(tag + "tab is no blank") << "\t15" << sep << false << 0.0;
        QTest::newRow(tag + "letter") << "12a" << sep << false << 0.0;
        // An exponent too large to hold is rejected with the usual message rather than being read
        // as infinity.
        QTest::newRow(tag + "exponent out of range") << "1e99999" << sep << false << 0.0;
    }
}

// Valid rows compare the converted value, narrowed to double, with the expected one. Invalid rows
// expect the conversion to fail, with the whole text quoted in the message.
void TestNumbers::decimal()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(bool, valid);
    QFETCH(double, value);
    // toStdString gives UTF-8, which is the form TextToDecimal takes.
    const std::string utf8 = text.toStdString();
    if (valid)
        QCOMPARE(static_cast<double>(TextToDecimal(utf8, separator)), value);
    else
        QCOMPARE(ErrorOf([&] { TextToDecimal(utf8, separator); }), "'" + text + "' is not a valid floating point value");
}

// Each text is read both by TextToDecimal and by strtold_l in the "C" locale, and the two must
// agree exactly. The fixed seed gives the same random texts on every run.
void TestNumbers::decimalIsTheNearestValue()
{
    // Against the C library's reading of the same digits: short and long mantissas,
    // leading zeros, exponents inside and outside the exactly held powers of ten.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // A fixed seed so that a failing text can be found again.
    std::mt19937 random(20261213);
    const auto digits = [&random](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + random() % 10);
        return text;
    };
    // The first text is 1e-100000 written out with 99999 zeros and then scaled by e100001, so it
    // must read as exactly 10. The others are a 26-digit whole number, a 20-digit mantissa, a
    // 19-digit mantissa with a negative exponent, and a negative zero.
    std::vector<std::string> texts = {"0." + std::string(99999, '0') + "1e100001", "1" + std::string(25, '0'),
                                      "18446744073709551615", "9999999999999999999e-27", "-0e5"};
    for (int i = 0; i < 100000; ++i) {
        // Zero to two leading zeros, then 1 to 22 random digits.
        const std::string mantissa = std::string(random() % 3, '0') + digits(1 + int(random() % 22));
        // The point can go anywhere from before the first character to after the last one, so
        // texts like ".123" and "123." both occur.
        const std::size_t point = random() % (mantissa.size() + 1);
        // A random sign, and an exponent from -40 to 40, since random() % 81 spans 0..80.
        texts.push_back((random() % 2 ? "-" : "") + mantissa.substr(0, point) + "." + mantissa.substr(point)
                        + "e" + std::to_string(int(random() % 81) - 40));
    }
    for (const std::string &text : texts) {
        const long double expected = strtold_l(text.c_str(), nullptr, c);
        const long double value = TextToDecimal(text, '.');
        // The sign bits are compared as well, because -0.0 == 0.0 is true and a lost minus sign on
        // "-0e5" would otherwise pass.
        if (value != expected || std::signbit(value) != std::signbit(expected))
            QFAIL(qPrintable(QString::fromStdString(text.substr(0, 60))));
    }
    freelocale(c);
}

// The bounds of a 32-bit int, and texts that are fine as decimals but not as whole numbers.
void TestNumbers::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "150" << true << 150;
    QTest::newRow("leading blanks and sign") << "  -50" << true << -50;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int before the
    // minus sign is applied.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
    QTest::newRow("far beyond") << "99999999999999999999" << false << 0;
    // A trailing blank is rejected here, while decimal texts allow blanks on both sides.
    QTest::newRow("trailing blank") << "50 " << false << 0;
    QTest::newRow("comma fraction") << "50,5" << false << 0;
    QTest::newRow("point fraction") << "50.5" << false << 0;
    QTest::newRow("exponent") << "5e1" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
}

// TextToInt takes no separator, so "50,5" and "50.5" both fail with the integer message.
void TestNumbers::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid)
        QCOMPARE(TextToInt(text.toStdString()), value);
    else
        QCOMPARE(ErrorOf([&] { TextToInt(text.toStdString()); }), "'" + text + "' is not a valid integer value");
}

void TestNumbers::systemSeparators()
{
    // DecimalSeparatorOf maps the system separator text to a char. '.' and ',' pass through; any
    // other text, including an empty or multibyte one, gives '.'.
    QCOMPARE(DecimalSeparatorOf("."), '.');
    QCOMPARE(DecimalSeparatorOf(","), ',');
    QCOMPARE(DecimalSeparatorOf("\u066B"), '.'); // Arabic
    QCOMPARE(DecimalSeparatorOf(""), '.');
}

// Each "ж" is two UTF-8 bytes. Both expected messages keep 200 bytes of the text, either 100
// letters or 200 digits, and then add "…".
void TestNumbers::longTextsAreQuotedShort()
{
    // 300 Cyrillic letters: cut at a character boundary, then an ellipsis.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "ж";
    const QString error = ErrorOf([&] { TextToDecimal(text, '.'); });
    QCOMPARE(error, "'" + QString(100, QChar(0x436)) + "…' is not a valid floating point value");
    // 32767 nines is also far out of int range, yet the message shows the quoted, shortened text
    // and not a range error.
    QCOMPARE(ErrorOf([&] { TextToInt(std::string(32767, '9')); }),
             "'" + QString(200, '9') + "…' is not a valid integer value");
}

void TestNumbers::checkedArithmetic()
{
    // A nonzero value over zero reports division by zero whatever its sign, and 0/0 reports an
    // invalid operation.
    QCOMPARE(static_cast<double>(CheckedDivide(1, 4)), 0.25);
    QCOMPARE(ErrorOf([] { CheckedDivide(5, 0); }), QString("Floating point division by zero"));
    QCOMPARE(ErrorOf([] { CheckedDivide(-5, 0); }), QString("Floating point division by zero"));
    QCOMPARE(ErrorOf([] { CheckedDivide(0, 0); }), QString("Invalid floating point operation"));
    // StoreFloat narrows a long double to float. Twice FLT_MAX overflows in either direction,
    // FLT_MAX itself comes through unchanged, and 1e-50 goes to zero without an error.
    QCOMPARE(ErrorOf([] { StoreFloat(static_cast<long double>(FLT_MAX) * 2); }), QString("Floating point overflow"));
    QCOMPARE(ErrorOf([] { StoreFloat(-static_cast<long double>(FLT_MAX) * 2); }), QString("Floating point overflow"));
    QCOMPARE(StoreFloat(FLT_MAX), FLT_MAX);
    QCOMPARE(StoreFloat(1e-50L), 0.0f); // underflow is not a fault
}

void TestNumbers::errorKeepsTheWholeText()
{
    // A NUL can arrive in a text read from a file; the message must not stop there.
    const std::string text("150\0x", 5);
    try {
        TextToDecimal(text, '.');
        QFAIL("accepted");
    } catch (const std::exception &e) {
        // The comparison uses std::string, so all five bytes, the NUL included, must appear in the
        // message.
        QCOMPARE(ErrorText(e), "'" + text + "' is not a valid floating point value");
    }
    // Any other exception's text comes back unchanged.
    QCOMPARE(ErrorText(std::runtime_error("other")), std::string("other"));
}

// The generated main runs the slots without a QApplication, and the .moc include supplies the
// meta-object code that a Q_OBJECT class in a .cpp file needs.
QTEST_APPLESS_MAIN(TestNumbers)
#include "test_numbers.moc"
