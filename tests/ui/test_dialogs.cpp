// The window's selection and diagram dialogs through their real widgets: over
// the shipped catalog and timber sizes, against the selections' own choice and
// the closed forms of the two-span beam.
#include "diagrams_dialog.h"
#include "selection_dialog.h"
#include "title_block_dialog.h"
#include "beam_diagrams.h"
#include "example_profiles.h"
#include "profile_catalog.h"
#include "profile_types.h"
#include "timber_sizes_file.h"

#include <QAbstractItemModel>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace tevrin;
using tevrin::ui::DiagramsDialog;
using tevrin::ui::SelectionDialog;
using tevrin::ui::TitleBlockDialog;

namespace {

const QString kCatalogPath = QStringLiteral(TEVRIN_DATA_DIR "/Sortament.xml");

template <typename Control = QWidget>
Control *Find(const QWidget &dialog, const char *name)
{
    auto *control = dialog.findChild<Control *>(name);
    if (!control)
        qFatal("no control %s", name);
    return control;
}

FormState SteelForm()
{
    FormState form;
    form.rafterType = form.lathType = kProfileTypeNames[kDefaultProfileType];
    form.lathMark = "25x16x3";
    return form;
}

FormState TimberForm()
{
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    return form;
}

// The table as shown, row by row: each cell's text.
QList<QStringList> Shown(const QTableView &table)
{
    const QAbstractItemModel &model = *table.model();
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

// The rows shown in bold: the selection's own choice.
QList<int> BoldRows(const QTableView &table)
{
    QList<int> bold;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        if (table.model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold())
            bold << row;
    return bold;
}

QList<double> Column(const QTableView &table, int column)
{
    QList<double> keys;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        keys << table.model()->index(row, column).data(Qt::UserRole).toDouble();
    return keys;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void steelOverTheTypesTicked();
    void steelRowChosen();
    void timberWithinTheLimitsSet();
    void runThatCannotStartSaysWhy();
    void catalogTextIsShownAsTyped();
    void tablesLetTheKeyboardOut();
    void dialogsFitASmallScreen();
    void timberLimitsRefusedAloud();
    void steelSearchShowsItsGradeAndKeepsTheChoiceInView();
    void diagramsOfTheRun();

private:
    ProfileCatalog rafter{[] { return kCatalogPath; }, QChar(',')};
    ProfileCatalog lathing{[] { return kCatalogPath; }, QChar(',')};

    SelectionDialog::SteelSearch Steel(const FormState &form, QSet<QString> leftOut = SelectionDialog::LeftOutByDefault())
    {
        SelectionDialog::SteelSearch search;
        for (const char *type : kProfileTypeNames) {
            TypeDesignations &entry = search.types.emplace_back(TypeDesignations{type, {}});
            for (const QString &mark : rafter.ListMarks(QString::fromUtf8(type)))
                entry.marks.push_back(mark.toStdString());
        }
        search.leftOut = std::move(leftOut);
        search.select = [this, form](const SelectionSpace &space, const CandidateSeen &seen) {
            return SelectSection(form, space, LookupOver(rafter, lathing), seen);
        };
        return search;
    }

    SelectionDialog::TimberSearch Timber(const FormState &form)
    {
        const std::vector<TimberSize> sizes = ReadTimberSizes(QStringLiteral(TEVRIN_DATA_DIR "/timber-sizes.csv"));
        return {TimberLimits{}, [form, sizes](SelectionSpace space, const CandidateSeen &seen) {
                    space.sizes = sizes;
                    return SelectSection(form, space, ProfileLookup(), seen);
                }};
    }
};

void TestDialogs::steelOverTheTypesTicked()
{
    const FormState form = SteelForm();
    SelectionDialog dialog(Steel(form), ',');
    QVERIFY(!dialog.EveryRunStoppedEarly());
    QVERIFY(!Find(dialog, "GBTipy")->isHidden());
    QVERIFY(Find(dialog, "GBRazmery")->isHidden());
    const QString limits = Find<QLabel>(dialog, "LOgranicheniya")->text();
    QVERIFY(limits.contains("общая устойчивость плоской формы изгиба") && limits.contains("по умолчанию не отмечены"));

    // Every type with rows whose governing checks are made is ticked; the others
    // say that their checks are incomplete; the two without rows say so and cannot be ticked.
    auto *types = Find<QListWidget>(dialog, "LBTipy");
    QCOMPARE(types->count(), int(kProfileTypeNames.size()));
    QStringList withoutRows;
    QStringList incomplete;
    std::vector<TypeDesignations> searchedByDefault;
    for (int i = 0; i < types->count(); ++i) {
        const QListWidgetItem *item = types->item(i);
        const bool enabled = item->flags() & Qt::ItemIsEnabled;
        QCOMPARE(item->checkState(), enabled && SearchedByDefault(kProfileTypeNames[i]) ? Qt::Checked : Qt::Unchecked);
        if (!enabled)
            withoutRows << item->text();
        else if (item->text().endsWith(" — проверки неполные"))
            incomplete << item->data(Qt::UserRole).toString();
        if (item->checkState() == Qt::Checked)
            searchedByDefault.push_back(Steel(form).types[std::size_t(i)]);
    }
    QCOMPARE(withoutRows, (QStringList{QString::fromUtf8(kProfileTypeNames[4]) + " — нет профилей в сортаменте",
                                       QString::fromUtf8(kProfileTypeNames[12]) + " — нет профилей в сортаменте"}));
    QCOMPARE(QSet<QString>(incomplete.begin(), incomplete.end()), SelectionDialog::LeftOutByDefault());

    // Every candidate of the ticked types that passes every check, by mass, the
    // selection's own choice first and bold.
    int passing = 0;
    const SteelSelectionRules rules = RulesForTypes(searchedByDefault);
    QVERIFY(!rules.admitUnchecked);
    const Selection all = Steel(form).select({searchedByDefault, rules, {}, {}}, [&](const Candidate &c) {
        passing += Eligible(c.result, rules);
    });
    auto *table = Find<QTableView>(dialog, "TVKandidaty");
    QCOMPARE(table->model()->rowCount(), passing);
    QList<double> masses = Column(*table, 2);
    QVERIFY(std::is_sorted(masses.begin(), masses.end()));
    const Candidate &lightest = *all.selected;
    const QStringList first = Shown(*table).first();
    QCOMPARE(first.mid(0, 2), (QStringList{QString::fromStdString(lightest.type), QString::fromStdString(lightest.marka)}));
    QCOMPARE(BoldRows(*table), QList<int>{0});
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 0);
    QVERIFY(Find<QLabel>(dialog, "LItog")->text().contains(QString::fromStdString(lightest.marka)));

    // Sorted by strength use, the lightest stays marked wherever it lands.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QHeaderView *header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    const QList<double> strength = Column(*table, 3);
    QVERIFY(std::is_sorted(strength.begin(), strength.end()));
    QCOMPARE(BoldRows(*table).size(), 1);
    QCOMPARE(Shown(*table)[BoldRows(*table).first()], first);

    // The lightest's type unticked: it is left out, and the next lightest is of another type.
    const int lightestType = int(std::find(kProfileTypeNames.begin(), kProfileTypeNames.end(), lightest.type)
                                 - kProfileTypeNames.begin());
    types->item(lightestType)->setCheckState(Qt::Unchecked);
    QCOMPARE(dialog.LeftOutTypes(), SelectionDialog::LeftOutByDefault() + QSet<QString>{QString::fromStdString(lightest.type)});
    for (const QStringList &row : Shown(*table))
        QVERIFY(row[0] != QString::fromStdString(lightest.type));
    masses = Column(*table, 2);
    QVERIFY(masses.first() >= lightest.result.finished->rafterProfile->p);

    QTest::mouseClick(Find(dialog, "BSnyatVse"), Qt::LeftButton);
    QCOMPARE(table->model()->rowCount(), 0);
    QVERIFY(!Find(dialog, "BPrinyat")->isEnabled());
    QCOMPARE(Find<QLabel>(dialog, "LItog")->text(), QStringLiteral("Не отмечен ни один тип профилей."));
    // Every type ticked: the types searched only when asked for come in too, each
    // of their rows saying what is not checked; the others' rows say nothing.
    QTest::mouseClick(Find(dialog, "BOtmetitVse"), Qt::LeftButton);
    QVERIFY(table->model()->rowCount() > passing);
    int marked = 0;
    for (const QStringList &row : Shown(*table)) {
        const bool leftOutByDefault = SelectionDialog::LeftOutByDefault().contains(row[0]);
        QCOMPARE(!row[8].isEmpty(), leftOutByDefault);
        marked += leftOutByDefault;
    }
    QCOMPARE(table->model()->rowCount(), passing + marked);
    QVERIFY(dialog.LeftOutTypes().isEmpty());

    // Every type left out: nothing is run, which is no fault of the inputs.
    QSet<QString> everyType;
    for (const char *type : kProfileTypeNames)
        everyType.insert(QString::fromUtf8(type));
    SelectionDialog none(Steel(form, everyType), ',');
    QVERIFY(!none.EveryRunStoppedEarly());
    QCOMPARE(Find<QLabel>(none, "LItog")->text(), QStringLiteral("Не отмечен ни один тип профилей."));

    // Types left out last time start unticked.
    SelectionDialog again(Steel(form, {QString::fromUtf8(kProfileTypeNames[0])}), ',');
    QCOMPARE(Find<QListWidget>(again, "LBTipy")->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(again.LeftOutTypes(), QSet<QString>{QString::fromUtf8(kProfileTypeNames[0])});
}

void TestDialogs::steelRowChosen()
{
    SelectionDialog dialog(Steel(SteelForm()), ',');
    auto *table = Find<QTableView>(dialog, "TVKandidaty");
    table->selectRow(5);
    const QStringList row = Shown(*table)[5];
    QTest::mouseClick(Find(dialog, "BPrinyat"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.ChosenProfile());
    QCOMPARE(QString::fromStdString(dialog.ChosenProfile()->first), row[0]);
    QCOMPARE(QString::fromStdString(dialog.ChosenProfile()->second), row[1]);
    QVERIFY(!dialog.ChosenSize());
}

void TestDialogs::timberWithinTheLimitsSet()
{
    const FormState form = TimberForm();
    SelectionDialog dialog(Timber(form), '.');
    QVERIFY(Find(dialog, "GBTipy")->isHidden());
    QVERIFY(!Find(dialog, "GBRazmery")->isHidden());
    QVERIFY(Find<QLabel>(dialog, "LOgranicheniya")->text().contains("боковая устойчивость"));
    QCOMPARE(Find<QSpinBox>(dialog, "SEMinTolshina")->value(), 40);
    QCOMPARE(Find<QDoubleSpinBox>(dialog, "SEMaxOtnoshenie")->value(), 5.0);

    auto *table = Find<QTableView>(dialog, "TVKandidaty");
    const Selection own = Timber(form).select({}, nullptr);
    const TimberSize &smallest = own.selected->size;
    QCOMPARE(Shown(*table).first().first(), QStringLiteral("%1 × %2").arg(smallest.thicknessMm).arg(smallest.widthMm));
    QCOMPARE(BoldRows(*table), QList<int>{0});
    const QList<double> areas = Column(*table, 1);
    QVERIFY(std::is_sorted(areas.begin(), areas.end()));

    // Stockier sections only: no thinner timber, and the choice follows the limits.
    Find<QSpinBox>(dialog, "SEMinTolshina")->setValue(75);
    Find<QDoubleSpinBox>(dialog, "SEMaxOtnoshenie")->setValue(3);
    QCOMPARE(dialog.Limits().minThicknessMm, 75);
    QCOMPARE(dialog.Limits().maxHeightToThickness, 3.0);
    int stockyPassing = 0;
    SelectionSpace stockySpace;
    stockySpace.limits = {75, 3};
    const Selection stocky = Timber(form).select(stockySpace, [&stockyPassing](const Candidate &c) {
        stockyPassing += c.result.PassesBothChecks();
    });
    QCOMPARE(table->model()->rowCount(), stockyPassing);
    for (const QStringList &row : Shown(*table)) {
        const QStringList size = row[0].split(" × ");
        QVERIFY(size[0].toInt() >= 75 && size[1].toInt() <= 3 * size[0].toInt());
    }
    const TimberSize &stockiest = stocky.selected->size;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // A double click as the platform delivers it: a press, then the double click.
    const QPoint firstRow = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, firstRow);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, firstRow);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.ChosenSize());
    QCOMPARE(dialog.ChosenSize()->thicknessMm, stockiest.thicknessMm);
    QCOMPARE(dialog.ChosenSize()->widthMm, stockiest.widthMm);
}

void TestDialogs::runThatCannotStartSaysWhy()
{
    FormState form = TimberForm();
    form.spanA.clear();
    SelectionDialog timber(Timber(form), '.');
    QVERIFY(timber.EveryRunStoppedEarly());
    QCOMPARE(Find<QLabel>(timber, "LItog")->text(), QStringLiteral("Расчет не выполнен: Укажите длину пролета А."));

    form = SteelForm();
    form.lathMark = "no such lath";
    SelectionDialog steel(Steel(form), ',');
    QVERIFY(steel.EveryRunStoppedEarly());
    QVERIFY(Find<QLabel>(steel, "LItog")->text().startsWith("Расчет не выполнен: "));
    QCOMPARE(Find<QTableView>(steel, "TVKandidaty")->model()->rowCount(), 0);
}

void TestDialogs::catalogTextIsShownAsTyped()
{
    // A catalog's type and designation holding markup are shown as their characters,
    // never as rich text (a picture named in them would be loaded).
    const std::string type = "Тип <i>x</i>";
    const std::string marka = "<img src=\"tevrin-test.png\"><b>20</b>";
    SelectionDialog::SteelSearch search;
    search.types.push_back({type, {marka}});
    search.select = [](const SelectionSpace &space, const CandidateSeen &seen) {
        FormState form = SteelForm();
        form.rafterType = space.types[0].type;
        ProfileRecord strong = ExampleRafterProfile();
        strong.ix = 1e6;
        strong.wx = 1e5;
        return SelectSection(form, space, LookupOfOneRow(strong), seen);
    };
    SelectionDialog dialog(std::move(search), ',');
    auto *summary = Find<QLabel>(dialog, "LItog");
    QVERIFY2(summary->text().contains(QString::fromStdString(type + " " + marka)), qPrintable(summary->text()));
    QCOMPARE(summary->textFormat(), Qt::PlainText);
    const auto *table = Find<QTableView>(dialog, "TVKandidaty");
    QCOMPARE(Shown(*table).value(0).mid(0, 2), (QStringList{QString::fromStdString(type), QString::fromStdString(marka)}));
    QCOMPARE(Find<QListWidget>(dialog, "LBTipy")->item(0)->text(), QString::fromStdString(type) + " — проверки неполные");
    // A cell's tooltip holds its whole text, escaped: a tooltip would otherwise be read as markup.
    QCOMPARE(table->model()->index(0, 1).data(Qt::ToolTipRole).toString(),
             QStringLiteral("<p>&lt;img src=&quot;tevrin-test.png&quot;&gt;&lt;b&gt;20&lt;/b&gt;</p>"));
}

void TestDialogs::tablesLetTheKeyboardOut()
{
    // Tab and Shift+Tab leave a table, whose chosen row stays as it was.
    const auto leaves = [](QDialog &dialog, QAbstractItemView *table) {
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return false;
        for (const auto &[key, modifiers] : {std::pair(Qt::Key_Tab, Qt::KeyboardModifiers(Qt::NoModifier)),
                                             std::pair(Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier))}) {
            table->setFocus();
            if (QApplication::focusWidget() != table)
                return false; // else the keys would prove nothing
            const QModelIndexList before = table->selectionModel()->selectedRows();
            for (int press = 0; press < 5 && QApplication::focusWidget() == table; ++press)
                QTest::keyClick(table, key, modifiers);
            if (QApplication::focusWidget() == table)
                return false;
            if (table->selectionModel()->selectedRows() != before)
                return false;
        }
        return true;
    };
    SelectionDialog selection(Steel(SteelForm()), ',');
    QVERIFY(leaves(selection, Find<QTableView>(selection, "TVKandidaty")));
    QVERIFY(leaves(selection, Find<QListWidget>(selection, "LBTipy")));
    FormState form = TimberForm();
    const FinishedRun run = std::get<FinishedRun>(RunCalculation(form, {}, nullptr));
    DiagramsDialog diagrams(run);
    QVERIFY(leaves(diagrams, Find<QTableWidget>(diagrams, "TZnacheniyaM")));
    QVERIFY(leaves(diagrams, Find<QTableWidget>(diagrams, "TZnacheniyaQ")));
    QVERIFY(leaves(diagrams, Find<QTableWidget>(diagrams, "TZnacheniyaN")));
}

void TestDialogs::dialogsFitASmallScreen()
{
    // At scale 1 each dialog, its frame and buttons included, fits 1024 x 768;
    // the selection and the diagrams grow with their window.
    const FinishedRun run = std::get<FinishedRun>(RunCalculation(TimberForm(), {}, nullptr));
    SelectionDialog steel(Steel(SteelForm()), ',');
    SelectionDialog timber(Timber(TimberForm()), '.');
    DiagramsDialog diagrams(run);
    TitleBlockDialog titleBlock({});
    for (QDialog *dialog : std::initializer_list<QDialog *>{&steel, &timber, &diagrams, &titleBlock}) {
        dialog->show();
        QVERIFY2(dialog->frameGeometry().width() <= 1024 && dialog->frameGeometry().height() <= 768,
                 qPrintable(dialog->objectName()));
        for (const QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->isHidden() || !button->window()->isAncestorOf(button))
                continue;
            const QRect place(button->mapTo(dialog, QPoint(0, 0)), button->size());
            QVERIFY2(dialog->rect().contains(place), qPrintable(button->text()));
        }
    }
    // The limits' box holds its two rows and no more.
    const QWidget *limits = Find(timber, "GBRazmery");
    QVERIFY2(limits->height() <= limits->sizeHint().height(), qPrintable(QString::number(limits->height())));
    for (const auto &[dialog, grows] : {std::pair<QDialog *, QWidget *>(&steel, Find(steel, "TVKandidaty")),
                                        std::pair<QDialog *, QWidget *>(&diagrams, Find(diagrams, "PEpyuraM"))}) {
        const QSize before = grows->size();
        dialog->resize(dialog->size() + QSize(100, 100));
        QCoreApplication::processEvents();
        QVERIFY2(grows->width() > before.width() && grows->height() > before.height(), qPrintable(dialog->objectName()));
    }
}

void TestDialogs::timberLimitsRefusedAloud()
{
    // Typed past its range, a limit is refused with a message and the field shows
    // again the limit the table was made with; Limits() is what the table used.
    SelectionDialog dialog(Timber(TimberForm()), '.');
    dialog.show();
    auto *thickness = Find<QSpinBox>(dialog, "SEMinTolshina");
    const QString summary = Find<QLabel>(dialog, "LItog")->text();
    QString message;
    QTimer::singleShot(0, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    thickness->setFocus();
    thickness->selectAll();
    QTest::keyClicks(thickness, "1000");
    QTest::keyClick(thickness, Qt::Key_Return);
    QCOMPARE(message, QStringLiteral("Толщина b должна быть от 1 до 250 мм, а введено 1000."));
    QCOMPARE(thickness->value(), 40);
    QCOMPARE(dialog.Limits().minThicknessMm, 40);
    QCOMPARE(Find<QLabel>(dialog, "LItog")->text(), summary);
    // Within its range it is taken.
    thickness->selectAll();
    QTest::keyClicks(thickness, "100");
    QTest::keyClick(thickness, Qt::Key_Return);
    QCOMPARE(dialog.Limits().minThicknessMm, 100);
}

void TestDialogs::steelSearchShowsItsGradeAndKeepsTheChoiceInView()
{
    SelectionDialog::SteelSearch search = Steel(SteelForm());
    search.steelGrade = QStringLiteral("С245");
    SelectionDialog dialog(std::move(search), ',');
    dialog.show();
    QVERIFY(Find<QGroupBox>(dialog, "GBTipy")->title().contains("сталь С245"));
    auto *table = Find<QTableView>(dialog, "TVKandidaty");
    for (int column : {0, 1, 3, 4}) {
        table->sortByColumn(column, Qt::DescendingOrder);
        QCoreApplication::processEvents();
        const QModelIndexList chosen = table->selectionModel()->selectedRows();
        QCOMPARE(chosen.size(), 1);
        QVERIFY2(table->viewport()->rect().intersects(table->visualRect(chosen.first())), qPrintable(QString::number(column)));
    }
}

void TestDialogs::diagramsOfTheRun()
{
    FormState form = TimberForm();
    form.decimalSeparator = ',';
    form.snowFactor = "1,6";
    const FinishedRun run = std::get<FinishedRun>(RunCalculation(form, {}, nullptr));
    DiagramsDialog dialog(run);
    // The closed forms of the two-span beam over the run's lengths and load.
    const double q = run.statics.qPerpDesign, a = run.statics.lengthA, b = run.statics.lengthB;
    const double r1 = q * (3 * a * a + a * b - b * b) / (8 * a);
    const double r3 = q * (3 * b * b + a * b - a * a) / (8 * b);
    const auto fixed = [](double value, int decimals) { return QString::number(value, 'f', decimals).replace('.', ','); };
    const QStringList moment{fixed(-q * (a * a - a * b + b * b) / 8, 1) + " кг·м",
                             fixed(r1 * r1 / (2 * q), 1) + " кг·м при x = " + fixed(r1 / q, 3) + " м",
                             fixed(r3 * r3 / (2 * q), 1) + " кг·м при x = " + fixed(a + b - r3 / q, 3) + " м"};
    const QStringList reactions{fixed(r1, 1) + " кг", fixed(q * (a + b) - r1 - r3, 1) + " кг", fixed(r3, 1) + " кг"};
    const auto values = [&dialog](const char *name) {
        auto *table = Find<QTableWidget>(dialog, name);
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, 1)->text();
        return texts;
    };
    QCOMPARE(values("TZnacheniyaM"), moment);
    QCOMPARE(values("TZnacheniyaQ").mid(4), reactions);
    // The lower support takes the whole load along the slope; none reaches the top.
    QVERIFY2(values("TZnacheniyaN").value(0).endsWith(fixed(run.statics.qAlongDesign * (a + b), 1) + " кг"),
             qPrintable(values("TZnacheniyaN").join(" | ")));
    QCOMPARE(values("TZnacheniyaN").value(2), QStringLiteral("0,0 кг"));
    // The support moment is the run's own.
    QCOMPARE(values("TZnacheniyaM").first(), "-" + fixed(run.check.moment, 1) + " кг·м");
    QVERIFY(Find<QLabel>(dialog, "LPoyasnenie")->text().contains("от нижней опоры 1"));
    // Both drawings are painted: dark lines on white.
    for (const char *view : {"PEpyuraM", "PEpyuraQ", "PEpyuraN"}) {
        const QImage image = Find(dialog, view)->grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY2(dark > 1000, view);
    }
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
