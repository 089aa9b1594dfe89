// The main window through its real controls: start-up, the enabling rules, the
// key filter, the designation lists and the calculation run with its boxes.
#include "Umain.h"
#include "form.h"
#include "numbers.h"
#include "profile_types.h"
#include "report.h"
#include "steel.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

struct ReportLine {
    QString text;
    bool bold;
    QColor colour; // invalid when the line is not in one colour
};

// Every line of the report box: the report's twelve, then the further checks' block.
QList<ReportLine> AllLines(const QWidget &window)
{
    QList<ReportLine> lines;
    const QTextDocument *document = Find<QTextEdit>(window, "Report")->document();
    if (document->isEmpty())
        return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QList<QTextCharFormat> formats;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            formats.append(fragment.fragment().charFormat());
        if (formats.isEmpty())
            formats.append(block.charFormat());
        ReportLine line{block.text(), true, formats.first().foreground().color()};
        for (const QTextCharFormat &format : formats) {
            line.bold &= format.fontWeight() >= QFont::Bold;
            if (format.foreground().color() != line.colour)
                line.colour = QColor();
        }
        lines.append(line);
    }
    return lines;
}

// The report's own lines.
QList<ReportLine> ReportLines(const QWidget &window)
{
    return AllLines(window).mid(0, int(tevrin::kReportLines));
}

QStringList TextsOf(const QList<ReportLine> &lines)
{
    QStringList texts;
    for (const ReportLine &line : lines)
        texts.append(line.text);
    return texts;
}

QStringList ItemsOf(const QComboBox &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.itemText(i));
    return items;
}

// Writes every number of the lines with the given separator.
QStringList WithSeparator(QStringList lines, QChar separator)
{
    static const QRegularExpression decimalPoint(QStringLiteral(R"((\d)\.(\d))"));
    for (QString &line : lines)
        line.replace(decimalPoint, QStringLiteral("\\1") + separator + QStringLiteral("\\2"));
    return lines;
}

const QStringList kTimberDefaultReport = {
    "Прочность не обеспечена.",
    "По прогибам сечение не проходит.",
    "",
    "Максимальный момент 448.8 кг*м.",
    "Несущая способность 195.0 кг*м.",
    "Максимальный прогиб 7.15 см.",
    "Допустимый прогиб 2.31 см.",
    "",
    "Расчетные параметры.",
    "Момент сопротивления сечения W = 187.5 см3.",
    "Момент инерции сечения I = 1406.3 см4.",
    "Расчетное сопротивление на изгиб fmd = 10.4 МПа.",
};

void Click(const QWidget &window, const QString &name)
{
    QTest::mouseClick(Find(window, name), Qt::LeftButton);
}

QList<ShownBox> Run(const QWidget &window)
{
    return AnswerBoxes([&] { Click(window, "Button1"); });
}

// (rafter wood, lathing wood, given loads) -> which controls the mode uses.
struct Mode {
    bool woodenRafter;
    bool woodenLathing;
    bool givenLoads;
};

QHash<QString, bool> EnabledIn(Mode mode)
{
    QHash<QString, bool> enabled;
    const auto set = [&](const QStringList &names, bool on) {
        for (const QString &name : names)
            enabled.insert(name, on);
    };
    const bool computed = !mode.givenLoads;
    set({"LEA", "LEB", "LEUgol", "CB1", "RBMetStr", "RBDerStr", "Button1", "Button2", "Report"}, true);
    set({"LEqr", "LEqn"}, mode.givenLoads);
    set({"LEStrStep", "LEObrStep", "LEPokr", "LESnow", "LEYf", "RBDerObr"}, computed);
    set({"RBMetObr"}, computed && !mode.woodenRafter);
    set({"CBTypeObr", "CBMarkaObr", "Label4"}, computed && !mode.woodenLathing);
    set({"LEObrB", "LEObrH"}, computed && mode.woodenLathing);
    set({"CBTypeStr", "CBMarkaStr", "CBSteel", "Label2", "Label3"}, !mode.woodenRafter);
    set({"LEStrB", "LEStrH", "CBSort", "Label1"}, mode.woodenRafter);
    return enabled;
}

} // namespace

Q_DECLARE_METATYPE(ShownBox)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startsWithDefaults_data();
    void startsWithDefaults();
    void labelledEditsCarryTheirLabel();
    void controlsAsLaidOut_data();
    void controlsAsLaidOut();
    void everyControlHasItsOwnAccessibleName();
    void enablingFollowsTheMode_data();
    void enablingFollowsTheMode();
    void keyFilter_data();
    void keyFilter();
    void tabKeysMoveTheFocus();
    void pasteGoesThroughTheFilter();
    void emptySpansAreReportedInOrder();
    void outOfRangeInputIsReported_data();
    void outOfRangeInputIsReported();
    void arabicSystemSeparator();
    void timberDefaultRun_data();
    void timberDefaultRun();
    void secondRunReplacesTheReport();
    void steelResistanceMessageDoesNotEndTheRun();
    void failedRunKeepsTheReport_data();
    void failedRunKeepsTheReport();
    void typeChangeRefillsOnlyItsList_data();
    void typeChangeRefillsOnlyItsList();
    void refillFailureKeepsTheList();
    void startsWithoutCatalog();

private:
    TestCatalog catalog;
};

void TestMainWindow::startsWithDefaults_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("snowFactor");
    QTest::newRow("point") << QChar('.') << "1.6";
    QTest::newRow("comma") << QChar(',') << "1,6";
}

void TestMainWindow::startsWithDefaults()
{
    QFETCH(QChar, separator);
    QFETCH(QString, snowFactor);
    QList<ShownBox> startupBoxes;
    const auto window = OpenWindow(separator, catalog.Path(), &startupBoxes);
    QVERIFY(startupBoxes.isEmpty());

    // As the window system shows it: the mark of unsaved inputs is not there at the start.
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("Tevrin 1.0.1a"));
    // The client area keeps its size and every control; the menu bar sits above it.
    const QWidget *clientArea = Find(*window, "ClientArea");
    const QWidget *menu = Find(*window, "MainMenu1");
    QCOMPARE(clientArea->geometry(), QRect(0, menu->height(), 687, 606));
    QCOMPARE(menu->geometry(), QRect(0, 0, 687, menu->height()));
    QVERIFY(menu->height() > 0);
    QCOMPARE(window->size(), QSize(687, 606 + menu->height()));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(QFontInfo(window->font()).pixelSize(), 11);

    const QHash<QString, QString> texts = {
        {"LEA", "4000"},  {"LEB", "3000"},       {"LEUgol", "30"},    {"LESnow", "120"},
        {"LEYf", snowFactor}, {"LEPokr", "10"},  {"LEStrStep", "1200"}, {"LEObrStep", "350"},
        {"LEObrB", "100"}, {"LEObrH", "32"},     {"LEqr", "200"},     {"LEqn", "130"},
        {"LEStrB", "50"},  {"LEStrH", "150"},
    };
    for (auto text = texts.begin(); text != texts.end(); ++text)
        QCOMPARE(Find<QLineEdit>(*window, text.key())->text(), text.value());
    // The form and the program's table of inputs agree on every default.
    for (const tevrin::TextInput &input : tevrin::kTextInputs)
        QCOMPARE(Find<QLineEdit>(*window, input.control)->text(),
                 QString::fromStdString(tevrin::DefaultText(input, separator.toLatin1())));

    const QHash<QString, bool> enabled = EnabledIn({false, false, false});
    for (auto control = enabled.begin(); control != enabled.end(); ++control)
        QVERIFY2(Find(*window, control.key())->isEnabled() == control.value(), qPrintable(control.key()));
    QVERIFY(!Find<QCheckBox>(*window, "CB1")->isChecked());
    QVERIFY(Find<QRadioButton>(*window, "RBMetStr")->isChecked());
    QVERIFY(Find<QRadioButton>(*window, "RBMetObr")->isChecked());

    const QStringList profileTypes = {
        "Уголки равнополочные по ГОСТ 8509-93",
        "Уголки неравнополчные по ГОСТ 8510-86",
        "Швеллеры с уклоном полок по ГОСТ 8240-97",
        "Швеллеры с параллельными гранями полок по ГОСТ 8240-97",
        "Швеллеры тонкостенные с узкими полками по ТУ 14-2-204-76",
        "Швеллеры гнутые из стали С235-С245 по ГОСТ 8278-83",
        "Швеллеры гнутые из стали С255-С375 по ГОСТ 8278-83",
        "Двутавры с уклоном полок по ГОСТ 8239-89",
        "Двутавры нормальные (Б) по ГОСТ 26020-83",
        "Двутавры широкополочные по ГОСТ 26020-83",
        "Двутавры колонные по ГОСТ 26020-83",
        "Двутавры дополнительной серии по ГОСТ 26020-83",
        "Двутавры тонкостенные с узкими полками по ТУ 14-2-205-76",
        "Двутавровые балки М для путей подвесного транспорта по ГОСТ 19425-74*",
        "Двутавры нормальные (Б) по СТО АСЧМ 20-93",
        "Двутавры широкополочные по СТО АСЧМ 20-93",
        "Двутавры колонные по СТО АСЧМ 20-93",
        "Тавры с параллельными гранями полок по ТУ 14-2-685-86",
        "Тавры широкополочные по ТУ 14-2-685-86",
        "Тавры колонные по ТУ 14-2-685-86",
        "Гнутые равнополочные С-образные профили по ГОСТ 8282-83* и ТУ 67-559-83",
        "Гнутые равнополочные зетовые профили по ГОСТ 13229-78* из сталей С235-С245",
        "Гнутые равнополочные зетовые профили по ГОСТ 13229-78* из сталей С255-С375",
        "Трубы электросварные по ГОСТ 10704-91",
        "Трубчатые балки круглой формы сечения по EN 10219 <РАУТАРУУККИ>",
        "Трубчатые балки квадратной формы сечения по EN 10219 <РАУТАРУУККИ>",
        "Трубчатые балки прямоугольной формы сечения по EN 10219 <РАУТАРУУККИ>",
        "Гнутые замкнутые сварные профили квадратного сечения по ТУ 36-2287-80",
        "Гнутые замкнутые сварные профили прямоугольного сечения по ТУ 36-2287-80",
        "Гнутые замкнутые сварные профили квадратного сечения по ГОСТ 30245-2003",
        "Гнутые замкнутые сварные профили прямоугольного сечения по ГОСТ 30245-2003",
    };
    const QStringList steelGrades = {"С235", "С245", "С255", "С275", "С285", "С345", "С345К",
                                     "С375", "С390", "С390К", "С440", "С590", "С590К"};
    for (const char *typeList : {"CBTypeStr", "CBTypeObr"}) {
        const auto *list = Find<QComboBox>(*window, typeList);
        QCOMPARE(ItemsOf(*list), profileTypes);
        QCOMPARE(list->count(), 31);
        QCOMPARE(list->currentText(), QString("Уголки неравнополчные по ГОСТ 8510-86"));
        QCOMPARE(list->itemText(13), QString("Двутавровые балки М для путей подвесного транспорта по ГОСТ 19425-74*"));
        QCOMPARE(list->itemText(26), QString("Трубчатые балки прямоугольной формы сечения по EN 10219 <РАУТАРУУККИ>"));
        QCOMPARE(list->currentIndex(), 1);
        QVERIFY(!list->isEditable());
    }
    for (const char *markList : {"CBMarkaStr", "CBMarkaObr"}) {
        const auto *list = Find<QComboBox>(*window, markList);
        QCOMPARE(ItemsOf(*list), kDefaultTypeMarks);
        QCOMPARE(list->currentText(), kDefaultTypeMarks.first());
        QVERIFY(!list->isEditable());
    }
    const auto *steel = Find<QComboBox>(*window, "CBSteel");
    QCOMPARE(ItemsOf(*steel), steelGrades);
    QCOMPARE(steel->currentText(), QStringLiteral("С235"));
    QCOMPARE(steel->count(), 13);
    QCOMPARE(steel->itemText(12), QStringLiteral("С590К"));
    QVERIFY(!steel->isEditable());
    const auto *woodGrade = Find<QComboBox>(*window, "CBSort");
    QCOMPARE(ItemsOf(*woodGrade), QStringList({"1", "2", "3"}));
    QCOMPARE(woodGrade->currentText(), QStringLiteral("2"));
    QVERIFY(woodGrade->isEditable());

    const auto *report = Find<QTextEdit>(*window, "Report");
    QVERIFY(report->document()->isEmpty());
    QVERIFY(report->isReadOnly());
    QCOMPARE(report->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    const QPixmap scheme = Find<QLabel>(*window, "Image1")->pixmap();
    QCOMPARE(scheme.size(), QSize(245, 218));
    QCOMPARE(scheme.toImage().pixelColor(0, 0).alpha(), 0);

    // Tab order, among the controls enabled at start.
    const QStringList tabOrder = {"Report", "Button1", "Button2", "LEA", "CB1", "LESnow", "LEB", "LEYf",
                                  "LEUgol", "LEPokr", "LEStrStep", "RBMetStr", "LEObrStep", "RBMetObr",
                                  "CBTypeStr", "CBMarkaStr", "CBSteel", "CBTypeObr", "CBMarkaObr"};
    Find(*window, tabOrder.first())->setFocus();
    QStringList visited = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < tabOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, tabOrder);
}

void TestMainWindow::labelledEditsCarryTheirLabel()
{
    const auto window = OpenWindow('.', catalog.Path());
    const QList<QLineEdit *> edits = window->findChildren<QLineEdit *>(QRegularExpression("^LE"));
    QCOMPARE(edits.size(), 14);
    for (QLineEdit *edit : edits) {
        const auto *label = Find<QLabel>(*window, edit->objectName() + "_label");
        QCOMPARE(label->buddy(), edit);
        QCOMPARE(edit->size(), QSize(41, 21));
        QCOMPARE(label->parentWidget(), edit->parentWidget());
        QCOMPARE(label->x(), edit->x() + 41 + 3);
        QVERIFY(label->isEnabled() == edit->isEnabled());
    }
    // The label is greyed together with its edit.
    Click(*window, "CB1");
    QVERIFY(Find(*window, "LEqr_label")->isEnabled());
    QVERIFY(!Find(*window, "LESnow_label")->isEnabled());
}

void TestMainWindow::controlsAsLaidOut_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // a label's size follows its text: width -1
    QTest::addColumn<QString>("caption");
    struct Control {
        const char *name;
        const char *parent;
        int left, top, width, height;
        const char *caption; // the label of a labelled edit
    };
    const Control controls[] = {
        {"Panel1", "ClientArea", 8, 8, 249, 225, ""},
        {"Image1", "Panel1", 0, 0, 245, 218, ""},
        {"Report", "ClientArea", 264, 8, 415, 193, ""},
        {"Button1", "ClientArea", 264, 208, 75, 25, "Расчет"},
        {"Button2", "ClientArea", 582, 208, 97, 25, "О программе"},
        {"GroupBox1", "ClientArea", 8, 236, 673, 173, " Общие данные "},
        {"LEA", "GroupBox1", 16, 24, 41, 21, "Пролет А, мм"},
        {"CB1", "GroupBox1", 240, 24, 193, 17, "Считать по заданным нагрузкам"},
        {"LESnow", "GroupBox1", 480, 24, 41, 21, "Снеговая, кг/м2"},
        {"LEB", "GroupBox1", 16, 48, 41, 21, "Пролет В, мм"},
        {"LEqr", "GroupBox1", 240, 48, 41, 21, "q(расч), кг/м"},
        {"LEYf", "GroupBox1", 480, 48, 41, 21, "Коэф. запаса для снега"},
        {"LEUgol", "GroupBox1", 16, 72, 41, 21, "Угол наклона, град "},
        {"LEqn", "GroupBox1", 240, 72, 41, 21, "q(норм), кг/м"},
        {"LEPokr", "GroupBox1", 480, 72, 41, 21, "Покрытие, кг/м2"},
        {"GroupBox4", "GroupBox1", 16, 104, 321, 57, " Стропила "},
        {"LEStrStep", "GroupBox4", 224, 22, 41, 21, "Шаг, мм "},
        {"RBMetStr", "GroupBox4", 16, 24, 105, 17, "Металлические"},
        {"RBDerStr", "GroupBox4", 120, 24, 89, 17, "Деревянные"},
        {"GroupBox5", "GroupBox1", 344, 104, 317, 57, " Обрешетка "},
        {"LEObrStep", "GroupBox5", 224, 22, 41, 21, "Шаг, мм "},
        {"RBMetObr", "GroupBox5", 16, 24, 105, 17, "Металлическая"},
        {"RBDerObr", "GroupBox5", 120, 24, 89, 17, "Деревянная"},
        {"GroupBox6", "ClientArea", 8, 412, 185, 105, " Деревянная стропильная нога "},
        {"LEStrB", "GroupBox6", 16, 24, 41, 21, "Ширина сечения, мм"},
        {"LEStrH", "GroupBox6", 16, 48, 41, 21, "Высота сечения, мм"},
        {"CBSort", "GroupBox6", 16, 72, 41, 21, ""},
        {"Label1", "GroupBox6", 60, 76, -1, -1, "Сорт древесины"},
        {"GroupBox2", "ClientArea", 200, 412, 481, 105, " Металлическая  стропильная нога "},
        {"CBTypeStr", "GroupBox2", 16, 24, 449, 21, ""},
        {"CBMarkaStr", "GroupBox2", 16, 48, 137, 21, ""},
        {"CBSteel", "GroupBox2", 16, 72, 137, 21, ""},
        {"Label2", "GroupBox2", 160, 53, -1, -1, "Профиль"},
        {"Label3", "GroupBox2", 160, 76, -1, -1, "Сталь"},
        {"GroupBox7", "ClientArea", 8, 520, 185, 81, " Деревянная обрешетка "},
        {"LEObrB", "GroupBox7", 16, 24, 41, 21, "Ширина сечения, мм"},
        {"LEObrH", "GroupBox7", 16, 48, 41, 21, "Высота сечения, мм "},
        {"GroupBox3", "ClientArea", 200, 520, 481, 81, " Металлическая обрешетка "},
        {"CBTypeObr", "GroupBox3", 16, 24, 449, 21, ""},
        {"CBMarkaObr", "GroupBox3", 16, 48, 137, 21, ""},
        {"Label4", "GroupBox3", 160, 53, -1, -1, "Профиль"},
    };
    for (const Control &c : controls)
        QTest::newRow(c.name) << c.parent << QRect(c.left, c.top, c.width, c.height) << QString::fromUtf8(c.caption);
}

void TestMainWindow::controlsAsLaidOut()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    const auto window = OpenWindow('.', catalog.Path());
    const QWidget *control = Find(*window, QTest::currentDataTag());
    const QWidget *expectedParent = Find(*window, parent);
    QCOMPARE(control->parentWidget(), expectedParent);
    if (geometry.width() < 0)
        QCOMPARE(control->pos(), geometry.topLeft());
    else
        QCOMPARE(control->geometry(), geometry);

    QString shown;
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        shown = button->text();
    else if (const auto *group = qobject_cast<const QGroupBox *>(control))
        shown = group->title();
    else if (const auto *label = qobject_cast<const QLabel *>(control))
        shown = label->text();
    else if (qobject_cast<const QLineEdit *>(control))
        shown = Find<QLabel>(*window, control->objectName() + "_label")->text();
    QCOMPARE(shown, caption);
}

// What a screen reader says for each control: a name of its own, not the
// control's value, and the same whatever the lists show.
void TestMainWindow::everyControlHasItsOwnAccessibleName()
{
    const auto window = OpenWindow('.', catalog.Path());
    QList<QWidget *> controls;
    for (QWidget *widget : Find(*window, "ClientArea")->findChildren<QWidget *>())
        // A list's own edit and its hidden pop-up are parts of the list.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window.get())
            && !qobject_cast<QComboBox *>(widget->parentWidget()))
            controls << widget;
    QCOMPARE(controls.size(), 28);
    const auto names = [&controls] {
        QMap<QString, QString> byControl;
        for (QWidget *control : controls)
            byControl[control->objectName()] = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        return byControl;
    };
    const QMap<QString, QString> shown = names();
    QHash<QString, QString> controlOfName;
    for (auto named = shown.cbegin(); named != shown.cend(); ++named) {
        QVERIFY2(!named.value().trimmed().isEmpty(), qPrintable(named.key()));
        QVERIFY2(!controlOfName.contains(named.value()),
                 qPrintable(named.key() + " and " + controlOfName.value(named.value()) + ": " + named.value()));
        controlOfName.insert(named.value(), named.key());
    }
    for (const QComboBox *list : window->findChildren<QComboBox *>())
        QVERIFY2(shown.value(list->objectName()) != list->currentText(), qPrintable(list->objectName()));
    // The pairs whose visible labels are alike.
    const char *const alike[][2] = {{"LEStrStep", "Шаг стропил, мм"}, {"LEObrStep", "Шаг обрешетки, мм"},
                                    {"CBMarkaStr", "Профиль стропильной ноги"}, {"CBMarkaObr", "Профиль обрешетки"},
                                    {"Report", "Результаты расчета"}};
    for (const auto &[control, name] : alike)
        QCOMPARE(shown.value(control), QString::fromUtf8(name));

    Find<QComboBox>(*window, "CBTypeStr")->setCurrentIndex(0);
    Find<QComboBox>(*window, "CBSteel")->setCurrentIndex(2);
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    QCOMPARE(names(), shown);
}

void TestMainWindow::enablingFollowsTheMode_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("woodenRafter");
    QTest::addColumn<bool>("woodenLathing");
    QTest::addColumn<bool>("givenLoads");
    QTest::newRow("wooden rafter takes wooden lathing") << QStringList{"RBDerStr"} << true << true << false;
    QTest::newRow("given loads") << QStringList{"CB1"} << false << false << true;
    QTest::newRow("given loads off again") << QStringList{"CB1", "CB1"} << false << false << false;
    QTest::newRow("wooden rafter under given loads") << QStringList{"CB1", "RBDerStr"} << true << true << true;
    QTest::newRow("then given loads off") << QStringList{"CB1", "RBDerStr", "CB1"} << true << true << false;
    QTest::newRow("back to steel keeps wooden lathing") << QStringList{"RBDerStr", "RBMetStr"} << false << true
                                                        << false;
    QTest::newRow("then steel lathing") << QStringList{"RBDerStr", "RBMetStr", "RBMetObr"} << false << false
                                        << false;
    QTest::newRow("wooden lathing under steel rafter") << QStringList{"RBDerObr"} << false << true << false;
    QTest::newRow("wooden lathing, given loads on and off")
        << QStringList{"RBDerObr", "CB1", "CB1"} << false << true << false;
    QTest::newRow("back to steel under given loads, then loads off")
        << QStringList{"CB1", "RBDerStr", "RBMetStr", "CB1"} << false << true << false;
    QTest::newRow("clicking the checked rafter button again")
        << QStringList{"RBDerStr", "CB1", "RBDerStr", "CB1", "RBDerStr"} << true << true << false;
}

void TestMainWindow::enablingFollowsTheMode()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, woodenRafter);
    QFETCH(bool, woodenLathing);
    QFETCH(bool, givenLoads);
    const auto window = OpenWindow('.', catalog.Path());
    for (const QString &name : clicks)
        Click(*window, name);

    QCOMPARE(Find<QRadioButton>(*window, "RBDerStr")->isChecked(), woodenRafter);
    QCOMPARE(Find<QRadioButton>(*window, "RBMetStr")->isChecked(), !woodenRafter);
    QCOMPARE(Find<QRadioButton>(*window, "RBDerObr")->isChecked(), woodenLathing);
    QCOMPARE(Find<QRadioButton>(*window, "RBMetObr")->isChecked(), !woodenLathing);
    QCOMPARE(Find<QCheckBox>(*window, "CB1")->isChecked(), givenLoads);
    const QHash<QString, bool> enabled = EnabledIn({woodenRafter, woodenLathing, givenLoads});
    for (auto control = enabled.begin(); control != enabled.end(); ++control)
        QVERIFY2(Find(*window, control.key())->isEnabled() == control.value(), qPrintable(control.key()));
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy())
            QVERIFY2(label->isEnabled() == label->buddy()->isEnabled(), qPrintable(label->objectName()));
}

void TestMainWindow::keyFilter_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("after");

    const auto typed = [](const QString &text) {
        QTestEventList keys;
        keys.addKeyClicks(text);
        return keys;
    };
    const auto pressed = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        QTestEventList keys;
        for (const auto &press : presses)
            keys.addKeyClick(press.first, press.second);
        return keys;
    };
    const QStringList filtered = {"LEA",    "LEB",       "LEUgol",    "LESnow", "LEYf",
                                  "LEPokr", "LEStrStep", "LEObrStep", "LEObrB", "LEObrH"};
    for (const QString &edit : filtered) {
        QTest::addRow("%s, comma system", qPrintable(edit)) << QChar(',') << edit << "" << typed("a1.5 ,2") << "1,5,2";
        QTest::addRow("%s, point system", qPrintable(edit)) << QChar('.') << edit << "" << typed("1,5.2x") << "1.5.2";
    }
    for (const char *edit : {"LEqr", "LEqn", "LEStrB", "LEStrH"})
        QTest::addRow("%s has no filter", edit) << QChar(',') << QString(edit) << "" << typed("a1.5 ") << "a1.5 ";

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("enter and escape") << QChar('.') << "LEUgol" << "12"
                                      << pressed({{Qt::Key_Return, none}, {Qt::Key_Enter, Qt::KeypadModifier},
                                                  {Qt::Key_Escape, none}})
                                      << "12";
    QTest::newRow("control combination") << QChar('.') << "LEUgol" << "12"
                                          << pressed({{Qt::Key_B, Qt::ControlModifier}, {Qt::Key_3, none}})
                                          << "123";
    // The standard editing shortcuts act as in any edit.
    QTest::newRow("select all") << QChar('.') << "LEUgol" << "12"
                                << pressed({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_3, none}}) << "3";
    QTest::newRow("undo and redo") << QChar('.') << "LEUgol" << "12"
                                   << pressed({{Qt::Key_3, none}, {Qt::Key_Z, Qt::ControlModifier},
                                               {Qt::Key_4, none}, {Qt::Key_Z, Qt::ControlModifier},
                                               {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}})
                                   << "124";
    QTest::newRow("control comma types no separator")
        << QChar(',') << "LEUgol" << "12"
        << pressed({{Qt::Key_Comma, Qt::ControlModifier}, {Qt::Key_Period, Qt::ControlModifier}}) << "12";
    QTest::newRow("backspace") << QChar('.') << "LEUgol" << "12" << pressed({{Qt::Key_Backspace, none}}) << "1";
    QTest::newRow("arrows, home and end")
        << QChar('.') << "LEUgol" << "12"
        << pressed({{Qt::Key_Left, none}, {Qt::Key_3, none}, {Qt::Key_Home, none}, {Qt::Key_4, none},
                    {Qt::Key_End, none}, {Qt::Key_5, none}})
        << "41325";
    QTest::newRow("delete") << QChar('.') << "LEUgol" << "12" << pressed({{Qt::Key_Home, none}, {Qt::Key_Delete, none}})
                            << "2";
    QTest::newRow("keypad point") << QChar(',') << "LEUgol" << "1"
                                  << pressed({{Qt::Key_Period, Qt::KeypadModifier}, {Qt::Key_5, Qt::KeypadModifier}})
                                  << "1,5";
}

void TestMainWindow::keyFilter()
{
    QFETCH(QChar, separator);
    QFETCH(QString, edit);
    QFETCH(QString, before);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, after);
    const auto window = OpenWindow(separator, catalog.Path());
    auto *lineEdit = Find<QLineEdit>(*window, edit);
    lineEdit->setEnabled(true); // the filter does not depend on the mode
    lineEdit->setText(before);
    lineEdit->setFocus();
    keys.simulate(lineEdit);
    QCOMPARE(lineEdit->text(), after);
}

void TestMainWindow::pasteGoesThroughTheFilter()
{
    // Pasted by key or by the context menu, text goes through the filter: digits
    // pass, a comma or a point becomes the separator, the rest is dropped.
    const auto window = OpenWindow(',', catalog.Path());
    auto *span = Find<QLineEdit>(*window, "LEA");
    span->setFocus();
    QTest::keyClick(span, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(span, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4000"));

    QGuiApplication::clipboard()->setText(QStringLiteral("4.5abc"));
    QTest::keyClick(span, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(span->text(), QStringLiteral("4,5"));
    QTest::keyClick(span, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(span->text(), QStringLiteral("4000"));

    span->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("4,5abc"));
    bool pasted = false;
    QTimer::singleShot(0, [&pasted] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *paste = menu ? menu->findChild<QAction *>(QStringLiteral("edit-paste")) : nullptr;
        if (paste) {
            paste->trigger();
            pasted = true;
        }
        if (menu)
            menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), span->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(span, &menuEvent);
    QVERIFY(pasted);
    QCOMPARE(span->text(), QStringLiteral("4,5"));
}

void TestMainWindow::tabKeysMoveTheFocus()
{
    // The key filter lets Tab and Shift+Tab through, whatever text they carry.
    const auto window = OpenWindow('.', catalog.Path());
    Find(*window, "LEB")->setFocus();
    QTest::keyClick(Find(*window, "LEB"), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Find(*window, "LESnow"));
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    QApplication::sendEvent(Find(*window, "LESnow"), &backtab);
    QCOMPARE(QApplication::focusWidget(), Find(*window, "CB1"));
    QCOMPARE(Find<QLineEdit>(*window, "LESnow")->text(), QStringLiteral("120"));
    QTest::keyClick(Find(*window, "CB1"), Qt::Key_Tab);
    QTest::keyClick(Find(*window, "LESnow"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find(*window, "LEB"));
}

void TestMainWindow::emptySpansAreReportedInOrder()
{
    const auto window = OpenWindow('.', catalog.Path());
    Find<QLineEdit>(*window, "LEA")->clear();
    Find<QLineEdit>(*window, "LEB")->clear();
    const struct {
        const char *edit;
        QString message;
    } steps[] = {{"LEA", "Укажите длину пролета А."}, {"LEB", "Укажите длину пролета B."}};
    for (const auto &step : steps) {
        const QList<ShownBox> boxes = Run(*window);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Tevrin 1.0.1a"));
        QCOMPARE(boxes[0].text, step.message);
        QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(window->focusWidget(), Find(*window, step.edit));
        Find<QLineEdit>(*window, step.edit)->setText("4000");
    }
    QVERIFY(Find<QTextEdit>(*window, "Report")->document()->isEmpty());
}

void TestMainWindow::outOfRangeInputIsReported_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("edits"); // control, text, control, text...
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("message");
    QTest::newRow("slope 120") << QStringList{"RBDerStr"} << QStringList{"LEUgol", "120"} << "LEUgol"
                               << "Значение «Угол наклона, град» должно быть не меньше 0 и меньше 90.";
    QTest::newRow("negative given loads") << QStringList{"RBDerStr", "CB1"}
                                          << QStringList{"LEqr", "-500", "LEqn", "-300"} << "LEqn"
                                          << "Значение «q(норм), кг/м» не может быть отрицательным.";
    QTest::newRow("negative timber width, spans first")
        << QStringList{"RBDerStr"} << QStringList{"LEStrB", "-50", "LEB", "-1"} << "LEB"
        << "Значение «Пролет В, мм» не может быть отрицательным.";
}

void TestMainWindow::outOfRangeInputIsReported()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, edits);
    QFETCH(QString, reported);
    QFETCH(QString, message);
    const auto window = OpenWindow('.', catalog.Path());
    for (const QString &name : clicks)
        Click(*window, name);
    QVERIFY(Run(*window).isEmpty());
    const QString before = Find<QTextEdit>(*window, "Report")->toHtml();

    for (int i = 0; i + 1 < edits.size(); i += 2)
        Find<QLineEdit>(*window, edits[i])->setText(edits[i + 1]);
    Find(*window, "Button1")->setFocus();
    const QList<ShownBox> boxes = Run(*window);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, message);
    QCOMPARE(boxes[0].title, QStringLiteral("Tevrin 1.0.1a"));
    QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(window->focusWidget(), Find(*window, reported));
    QCOMPARE(Find<QTextEdit>(*window, "Report")->toHtml(), before);
}

void TestMainWindow::arabicSystemSeparator()
{
    // The Arabic decimal mark is no byte of ours: the window works with a point throughout.
    const QString arabicMark = QLocale(QLocale::Arabic, QLocale::Egypt).decimalPoint();
    QCOMPARE(arabicMark, QStringLiteral("\u066B"));
    const QChar separator = QChar::fromLatin1(tevrin::DecimalSeparatorOf(arabicMark.toStdString()));
    const auto window = OpenWindow(separator, catalog.Path());
    QCOMPARE(Find<QLineEdit>(*window, "LEYf")->text(), QStringLiteral("1.6"));
    auto *slope = Find<QLineEdit>(*window, "LEUgol");
    slope->clear();
    slope->setFocus();
    QTest::keyClicks(slope, "29,5");
    QCOMPARE(slope->text(), QStringLiteral("29.5"));
    Click(*window, "RBDerStr");
    QVERIFY(Run(*window).isEmpty());
    const QList<ReportLine> lines = ReportLines(*window);
    QCOMPARE(lines.size(), 12);
    for (const ReportLine &line : lines)
        QVERIFY2(!line.text.contains(QChar(0)) && !line.text.contains(arabicMark), qPrintable(line.text));
    QVERIFY(lines[3].text.contains(QRegularExpression("\\d\\.\\d")));
}

void TestMainWindow::timberDefaultRun_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("point") << QChar('.');
    QTest::newRow("comma") << QChar(',');
}

void TestMainWindow::timberDefaultRun()
{
    QFETCH(QChar, separator);
    const auto window = OpenWindow(separator, catalog.Path());
    Click(*window, "RBDerStr");
    QVERIFY(Run(*window).isEmpty());
    const QList<ReportLine> lines = ReportLines(*window);
    QCOMPARE(TextsOf(lines), WithSeparator(kTimberDefaultReport, separator));
    for (const ReportLine &line : lines) {
        QVERIFY2(line.bold, qPrintable(line.text));
        QVERIFY2(line.colour == kRed, qPrintable(line.text));
    }
    // Then a block of its own, in plain weight: shear at the supports by hand,
    // τ = 1.5·575.5 kg·10 / (50·150 mm²) = 1.15 МПа against 1.6·0.8, in its own
    // verdict's colour; then what is not checked.
    const QList<ReportLine> further = AllLines(*window).mid(int(lines.size()));
    QCOMPARE(TextsOf(further), WithSeparator({"", "Дополнительные проверки:",
                                              "Срез у опоры: τ = 1.15 МПа ≤ Rск = 1.28 МПа (0.899).", "Не проверено:",
                                              "– Общая устойчивость (плоской формы изгиба) — не проверено.",
                                              "– Прочность с учетом продольной силы N — не проверено.",
                                              "– Опирание: смятие на опорах и крепление к ним — не проверено."},
                                             separator));
    QCOMPARE(further[2].colour, kGreen);
    for (const ReportLine &line : further)
        QVERIFY2(!line.bold || line.text.isEmpty(), qPrintable(line.text));
}

void TestMainWindow::secondRunReplacesTheReport()
{
    const auto window = OpenWindow('.', catalog.Path());
    Click(*window, "RBDerStr");
    QVERIFY(Run(*window).isEmpty());
    QVERIFY(Run(*window).isEmpty());
    QCOMPARE(TextsOf(ReportLines(*window)), kTimberDefaultReport);

    // A steel rafter on the thin profile passes both checks: every line turns green.
    Click(*window, "RBMetStr");
    Find<QComboBox>(*window, "CBSteel")->setCurrentIndex(1);
    QVERIFY(Run(*window).isEmpty());
    const QList<ReportLine> lines = ReportLines(*window);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[0].text, QStringLiteral("Прочность обеспечена."));
    QCOMPARE(lines[11].text, QStringLiteral("Расчетное сопротивление стали R = 216.0 МПа."));
    for (const ReportLine &line : lines) {
        QVERIFY2(line.bold, qPrintable(line.text));
        QVERIFY2(line.colour == kGreen, qPrintable(line.text));
    }
}

void TestMainWindow::steelResistanceMessageDoesNotEndTheRun()
{
    const auto window = OpenWindow('.', catalog.Path());
    Find<QComboBox>(*window, "CBSteel")->setCurrentIndex(1);
    Find<QComboBox>(*window, "CBMarkaStr")->setCurrentIndex(kDefaultTypeMarks.indexOf("200x125x25"));
    const QList<ShownBox> boxes = Run(*window);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString::fromUtf8(tevrin::kSteelResistanceFallbackMessage));
    QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(boxes[0].title, QStringLiteral("Tevrin 1.0.1a"));
    const QList<ReportLine> lines = ReportLines(*window);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[11].text, QStringLiteral("Расчетное сопротивление стали R = 180.0 МПа."));
}

void TestMainWindow::failedRunKeepsTheReport_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("two separators") << QChar('.') << QStringList{"RBDerStr"} << "LEA" << "1..5"
                                    << "'1..5' is not a valid floating point value.";
    QTest::newRow("blank given load") << QChar(',') << QStringList{"RBDerStr", "CB1"} << "LEqr" << " "
                                      << "' ' is not a valid floating point value.";
    QTest::newRow("point on a comma system") << QChar(',') << QStringList{"RBDerStr"} << "LEStrH" << "150.5"
                                             << "'150.5' is not a valid floating point value.";
    QTest::newRow("section not whole") << QChar(',') << QStringList{"RBDerStr"} << "LEStrB" << "50,5"
                                       << "'50,5' is not a valid integer value.";
    // A full paste quoted short, the long word broken so the box fits the screen.
    QString quoted = "'" + QString(200, '7') + "…'"; // one word of 203 characters
    for (int at = 60; at < quoted.size(); at += 61)
        quoted.insert(at, QChar(0x200B));
    QTest::newRow("32767 characters pasted") << QChar('.') << QStringList{"RBDerStr", "CB1"} << "LEqr"
                                             << QString(32767, '7') + "x"
                                             << quoted + " is not a valid floating point value.";
}

void TestMainWindow::failedRunKeepsTheReport()
{
    QFETCH(QChar, separator);
    QFETCH(QStringList, clicks);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, boxText);
    const auto window = OpenWindow(separator, catalog.Path());
    for (const QString &name : clicks)
        Click(*window, name);
    QVERIFY(Run(*window).isEmpty());
    const QString before = Find<QTextEdit>(*window, "Report")->toHtml();
    QVERIFY(!ReportLines(*window).isEmpty());

    Find<QLineEdit>(*window, edit)->setText(text);
    const QList<ShownBox> boxes = Run(*window);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, boxText);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].title, QStringLiteral("Tevrin 1.0.1a"));
    QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(boxes[0].fitsTheScreen);
    QCOMPARE(Find<QTextEdit>(*window, "Report")->toHtml(), before);
}

void TestMainWindow::typeChangeRefillsOnlyItsList_data()
{
    QTest::addColumn<QString>("typeList");
    QTest::addColumn<QString>("markList");
    QTest::addColumn<QString>("otherMarkList");
    QTest::newRow("rafter") << "CBTypeStr" << "CBMarkaStr" << "CBMarkaObr";
    QTest::newRow("lathing") << "CBTypeObr" << "CBMarkaObr" << "CBMarkaStr";
}

void TestMainWindow::typeChangeRefillsOnlyItsList()
{
    QFETCH(QString, typeList);
    QFETCH(QString, markList);
    QFETCH(QString, otherMarkList);
    const auto window = OpenWindow('.', catalog.Path());
    auto *types = Find<QComboBox>(*window, typeList);
    auto *marks = Find<QComboBox>(*window, markList);
    auto *otherMarks = Find<QComboBox>(*window, otherMarkList);
    otherMarks->setCurrentIndex(1);

    // Picked with the keyboard, as a user would: one up is item 0, two down a type without rows.
    QVERIFY(AnswerBoxes([&] { QTest::keyClick(types, Qt::Key_Up); }).isEmpty());
    QCOMPARE(types->currentText(), kEqualAnglesType);
    QCOMPARE(ItemsOf(*marks), kEqualAnglesMarks);
    QCOMPARE(marks->currentIndex(), 0);
    QCOMPARE(marks->currentText(), kEqualAnglesMarks.first());

    QVERIFY(AnswerBoxes([&] { QTest::keyClick(types, Qt::Key_Down); }).isEmpty());
    QCOMPARE(ItemsOf(*marks), kDefaultTypeMarks);

    QVERIFY(AnswerBoxes([&] { QTest::keyClick(types, Qt::Key_Down); }).isEmpty());
    QCOMPARE(marks->count(), 0);
    QCOMPARE(marks->currentText(), QString());

    QCOMPARE(ItemsOf(*otherMarks), kDefaultTypeMarks);
    QCOMPARE(otherMarks->currentIndex(), 1);
}

void TestMainWindow::refillFailureKeepsTheList()
{
    TestCatalog removed;
    const auto window = OpenWindow('.', removed.Path());
    QVERIFY(QFile::remove(removed.Path()));
    auto *types = Find<QComboBox>(*window, "CBTypeStr");
    const QList<ShownBox> boxes = AnswerBoxes([&] { QTest::keyClick(types, Qt::Key_Up); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(!boxes[0].text.isEmpty());
    QCOMPARE(ItemsOf(*Find<QComboBox>(*window, "CBMarkaStr")), kDefaultTypeMarks);
}

void TestMainWindow::startsWithoutCatalog()
{
    QList<ShownBox> startupBoxes;
    const QString missing = QDir(QDir::tempPath()).filePath("no-such-folder/Sortament.xml");
    const auto window = OpenWindow(',', missing, &startupBoxes);
    QCOMPARE(startupBoxes.size(), 1);
    QCOMPARE(startupBoxes[0].icon, QMessageBox::Critical);
    QCOMPARE(startupBoxes[0].title, QStringLiteral("Tevrin 1.0.1a"));
    // In the window's language, with the path and the system's reason kept.
    QCOMPARE(startupBoxes[0].text,
             "Не удалось открыть каталог профилей «" + missing + "»: " + QString::fromLocal8Bit(std::strerror(ENOENT)) + ".");
    QVERIFY(!startupBoxes[0].mainWindowVisible);

    QCOMPARE(Find<QLineEdit>(*window, "LEYf")->text(), QStringLiteral("1,6"));
    for (const char *markList : {"CBMarkaStr", "CBMarkaObr"}) {
        QCOMPARE(Find<QComboBox>(*window, markList)->count(), 0);
        QCOMPARE(Find<QComboBox>(*window, markList)->currentText(), QString());
    }
    // The window works: a timber rafter needs no catalog.
    Click(*window, "RBDerStr");
    QVERIFY(Run(*window).isEmpty());
    QCOMPARE(TextsOf(ReportLines(*window)), WithSeparator(kTimberDefaultReport, ','));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
