#include "selection_dialog.h"

#include "ui_selection_dialog.h"

#include "candidate_table.h"
#include "message_boxes.h"
#include "number_format.h"
#include "profile_types.h"

#include <QSortFilterProxyModel>

#include <algorithm>

namespace tevrin::ui {

namespace {

const char *const kSteelLimits =
    "Каждый профиль проверен тем же расчетом, что и кнопка «Расчет» (прочность при изгибе и прогиб), а также на срез "
    "у опор и на местную устойчивость пояса и стенки. Не проверяются общая устойчивость плоской формы изгиба, "
    "прочность с учетом продольной силы и опирание. Уголки, тавры, зетовые и С-образные профили и трубы "
    "по умолчанию не отмечены: определяющие их проверки программа не выполняет; отмеченные, они показаны "
    "с тем, что не проверено.";
const char *const kTimberLimits =
    "Каждое сечение проверено тем же расчетом, что и кнопка «Расчет» (прочность при изгибе и прогиб), а также "
    "на скалывание у опор. Устойчивость плоской формы деформирования (боковая устойчивость) не проверяется, "
    "поэтому тонкие высокие доски отсеяны ограничениями размеров.";
const QString kUncheckedMark = QStringLiteral(" — проверки неполные");

// A utilisation, or a dash for a check not made.
QString Share(const std::optional<double> &value, char separator)
{
    return value ? QString::fromStdString(FormatReportNumber(*value, 3, separator)) : QStringLiteral("—");
}

// What the program does not check for this section itself, in one cell.
QString SectionGaps(const FurtherChecks &further)
{
    QStringList gaps;
    for (std::size_t i = 0; i < further.sectionSpecific; ++i)
        gaps << QString::fromStdString(further.notChecked[i]);
    return gaps.join(QStringLiteral("; "));
}
const QString kNoRows = QStringLiteral(" — нет профилей в сортаменте");

// The limits a timber selection takes: thicknesses of the standard sizes, and
// sections from square to twenty thicknesses deep.
const int kFewestMm = 1;
const int kMostMm = 250;
const double kLeastRatio = 1;
const double kMostRatio = 20;

// Why a run stopped before its check: every candidate's run stops alike then.
QString WhyStopped(const RunResult &result)
{
    const std::string why = result.empty     ? result.empty->message
                            : result.invalid ? result.invalid->message
                                             : ErrorBoxText(result.error.value_or(std::string()));
    return QStringLiteral("Расчет не выполнен: ") + QString::fromStdString(why);
}

QString Number(double value, int decimals, char separator)
{
    return QString::fromStdString(FormatReportNumber(value, decimals, separator));
}

} // namespace

SelectionDialog::SelectionDialog(Select select, char separator, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::SelectionDialog>()), separator(separator), select(std::move(select))
{
    ui->setupUi(this);
    table = new CandidateTable(this);
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(table);
    sorted->setSortRole(Qt::UserRole);
    ui->TVKandidaty->setModel(sorted);
    // The row chosen stays in view whichever column the rows are sorted by.
    connect(sorted, &QAbstractItemModel::layoutChanged, this, [this] {
        const QModelIndexList chosen = ui->TVKandidaty->selectionModel()->selectedRows();
        if (!chosen.isEmpty())
            ui->TVKandidaty->scrollTo(chosen.first());
    });
    ui->BPrinyat->setEnabled(false);
    connect(ui->TVKandidaty->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ui->BPrinyat->setEnabled(ui->TVKandidaty->selectionModel()->hasSelection()); });
    connect(ui->TVKandidaty, &QAbstractItemView::doubleClicked, this, &SelectionDialog::Choose);
    connect(ui->BPrinyat, &QPushButton::clicked, this, &SelectionDialog::Choose);
    connect(ui->BOtmena, &QPushButton::clicked, this, &QDialog::reject);
}

SelectionDialog::SelectionDialog(SteelSearch search, char separator, QWidget *parent)
    : SelectionDialog(std::move(search.select), separator, parent)
{
    types = std::move(search.types);
    setWindowTitle(QStringLiteral("Подбор профиля стропильной ноги"));
    ui->GBRazmery->hide();
    if (!search.steelGrade.isEmpty())
        ui->GBTipy->setTitle(ui->GBTipy->title() + QStringLiteral(" (сталь %1)").arg(search.steelGrade));
    ui->LOgranicheniya->setText(QString::fromUtf8(kSteelLimits));
    for (const TypeDesignations &type : types) {
        const QString name = QString::fromStdString(type.type);
        const QString shown = type.marks.empty() ? name + kNoRows
                              : SearchedByDefault(type.type) ? name
                                                             : name + kUncheckedMark;
        auto *item = new QListWidgetItem(shown, ui->LBTipy);
        item->setData(Qt::UserRole, name);
        if (type.marks.empty()) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setCheckState(search.leftOut.contains(name) ? Qt::Unchecked : Qt::Checked);
        }
    }
    connect(ui->LBTipy, &QListWidget::itemChanged, this, &SelectionDialog::Run);
    connect(ui->BOtmetitVse, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(ui->BSnyatVse, &QPushButton::clicked, this, [this] { TickAll(false); });
    Run();
}

SelectionDialog::SelectionDialog(TimberSearch search, char separator, QWidget *parent)
    : SelectionDialog(std::move(search.select), separator, parent)
{
    timber = true;
    setWindowTitle(QStringLiteral("Подбор сечения стропильной ноги из пиломатериалов"));
    ui->GBTipy->hide();
    ui->LOgranicheniya->setText(QString::fromUtf8(kTimberLimits));
    limits = search.limits;
    ui->SEMinTolshina->setValue(limits.minThicknessMm);
    ui->SEMaxOtnoshenie->setValue(limits.maxHeightToThickness);
    connect(ui->SEMinTolshina, &QSpinBox::valueChanged, this, &SelectionDialog::TakeLimits);
    connect(ui->SEMaxOtnoshenie, &QDoubleSpinBox::valueChanged, this, &SelectionDialog::TakeLimits);
    Run();
}

SelectionDialog::~SelectionDialog() = default;

QSet<QString> SelectionDialog::LeftOutByDefault()
{
    QSet<QString> leftOut;
    for (const char *type : kProfileTypeNames)
        if (!SearchedByDefault(type))
            leftOut.insert(QString::fromUtf8(type));
    return leftOut;
}

QSet<QString> SelectionDialog::LeftOutTypes() const
{
    QSet<QString> leftOut;
    for (int i = 0; i < ui->LBTipy->count(); ++i) {
        const QListWidgetItem *item = ui->LBTipy->item(i);
        if ((item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Unchecked)
            leftOut.insert(item->data(Qt::UserRole).toString());
    }
    return leftOut;
}

TimberLimits SelectionDialog::Limits() const
{
    return limits;
}

void SelectionDialog::TakeLimits()
{
    const int thickness = ui->SEMinTolshina->value();
    const double ratio = ui->SEMaxOtnoshenie->value();
    QString refused;
    if (thickness < kFewestMm || thickness > kMostMm)
        refused = QStringLiteral("Толщина b должна быть от %1 до %2 мм, а введено %3.").arg(kFewestMm).arg(kMostMm).arg(thickness);
    else if (ratio < kLeastRatio || ratio > kMostRatio)
        refused = QStringLiteral("Высота h должна быть от %1 до %2 толщин b, а введено %3.")
                      .arg(Number(kLeastRatio, 1, separator), Number(kMostRatio, 1, separator), Number(ratio, 1, separator));
    if (!refused.isEmpty()) {
        {
            const QSignalBlocker quietThickness(ui->SEMinTolshina);
            const QSignalBlocker quietRatio(ui->SEMaxOtnoshenie);
            ui->SEMinTolshina->setValue(limits.minThicknessMm);
            ui->SEMaxOtnoshenie->setValue(limits.maxHeightToThickness);
        }
        ShowMessage(this, refused);
        return;
    }
    limits = {thickness, ratio};
    Run();
}

void SelectionDialog::TickAll(bool ticked)
{
    {
        const QSignalBlocker quiet(ui->LBTipy);
        for (int i = 0; i < ui->LBTipy->count(); ++i)
            if (QListWidgetItem *item = ui->LBTipy->item(i); item->flags() & Qt::ItemIsEnabled)
                item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    Run();
}

void SelectionDialog::Run()
{
    SelectionSpace space;
    space.limits = limits;
    const QSet<QString> leftOut = LeftOutTypes();
    for (const TypeDesignations &type : types)
        if (!type.marks.empty() && !leftOut.contains(QString::fromStdString(type.type)))
            space.types.push_back(type);
    space.rules = RulesForTypes(space.types);

    std::vector<CandidateTable::Row> shown;
    named.clear();
    anyRunFinished = false;
    QString stopped;
    const Selection selection = select(space, [&](const Candidate &candidate) {
        const RunResult &result = candidate.result;
        if (!anyRunFinished && !result.finished && stopped.isEmpty())
            stopped = WhyStopped(result);
        anyRunFinished = anyRunFinished || result.finished;
        if (!(timber ? result.PassesEveryCheck() : Eligible(result, space.rules)))
            return;
        const Utilisations u = UtilisationsOf(*result.finished, *result.further);
        // A check not made sorts after every one made.
        const auto key = [](const std::optional<double> &value) { return value.value_or(1e9); };
        if (timber) {
            const double area = candidate.size.thicknessMm * double(candidate.size.widthMm) / 100;
            const QString size = QStringLiteral("%1 × %2").arg(candidate.size.thicknessMm).arg(candidate.size.widthMm);
            shown.push_back({{size, Number(area, 1, separator), Number(u.strength, 3, separator),
                              Number(u.deflection, 3, separator), Share(u.shear, separator)},
                             {size, area, u.strength, u.deflection, key(u.shear)}});
        } else {
            const double mass = result.finished->rafterProfile->p;
            const QString type = QString::fromStdString(candidate.type);
            const QString marka = QString::fromStdString(candidate.marka);
            const QString gaps = SectionGaps(*result.further);
            shown.push_back({{type, marka, Number(mass, 2, separator), Number(u.strength, 3, separator),
                              Number(u.deflection, 3, separator), Share(u.shear, separator), Share(u.flange, separator),
                              Share(u.web, separator), gaps},
                             {type, marka, mass, u.strength, u.deflection, key(u.shear), key(u.flange), key(u.web), gaps}});
        }
        named.push_back({candidate.type, candidate.marka, candidate.size});
    });
    candidatesRun = selection.candidatesRun;
    std::optional<int> best;
    for (int row = 0; selection.selected && !best && row < int(named.size()); ++row) {
        const Named &n = named[std::size_t(row)];
        const Candidate &selected = *selection.selected;
        if (n.type == selected.type && n.marka == selected.marka && n.size.thicknessMm == selected.size.thicknessMm
            && n.size.widthMm == selected.size.widthMm)
            best = row;
    }
    const int passing = int(shown.size());
    if (timber) {
        table->Reset({QStringLiteral("b × h, мм"), QStringLiteral("Площадь, см²"), QStringLiteral("σ / fmd"),
                      QStringLiteral("f / fu"), QStringLiteral("τ / Rск")},
                     std::move(shown), best);
        ui->TVKandidaty->sortByColumn(1, Qt::AscendingOrder);
        SetColumnWidths({120, 120, 120, 120});
    } else {
        table->Reset({QStringLiteral("Тип профиля"), QStringLiteral("Марка"), QStringLiteral("Масса 1 м, кг"),
                      QStringLiteral("σ / R"), QStringLiteral("f / fu"), QStringLiteral("τ / Rs"),
                      QStringLiteral("Пояс λ / λu"), QStringLiteral("Стенка λ / λu"), QStringLiteral("Не проверено")},
                     std::move(shown), best);
        ui->TVKandidaty->sortByColumn(2, Qt::AscendingOrder);
        SetColumnWidths({330, 110, 110, 70, 70, 70, 90, 90});
    }

    QString summary;
    if (timber && candidatesRun == 0)
        summary = QStringLiteral("Ни один стандартный размер не укладывается в ограничения.");
    else if (!timber && space.types.empty())
        summary = QStringLiteral("Не отмечен ни один тип профилей.");
    else if (selection.selected && timber)
        summary = QStringLiteral("Проверено сечений: %1, проходят все проверки: %2. Наименьшее (выделено): %3 × %4 мм.")
                      .arg(candidatesRun)
                      .arg(passing)
                      .arg(selection.selected->size.thicknessMm)
                      .arg(selection.selected->size.widthMm);
    else if (selection.selected)
        summary = QStringLiteral("Проверено профилей: %1, проходят все проверки: %2. Легчайший (выделен): %3 %4.")
                      .arg(candidatesRun)
                      .arg(passing)
                      .arg(QString::fromStdString(selection.selected->type),
                           QString::fromStdString(selection.selected->marka));
    else if (!anyRunFinished)
        summary = stopped;
    else if (timber)
        summary = QStringLiteral("Ни один стандартный размер не проходит все проверки.");
    else
        summary = QStringLiteral("Ни один профиль отмеченных типов не проходит все проверки.");
    ui->LItog->setText(summary);
    MarkChosen(best);
}

void SelectionDialog::SetColumnWidths(std::initializer_list<int> widths)
{
    // Set, not measured: measuring would lay out every one of thousands of rows.
    int column = 0;
    for (int width : widths)
        ui->TVKandidaty->horizontalHeader()->resizeSection(column++, width);
}

void SelectionDialog::MarkChosen(std::optional<int> row)
{
    ui->TVKandidaty->clearSelection();
    if (row) {
        const auto *sorted = static_cast<const QSortFilterProxyModel *>(ui->TVKandidaty->model());
        const QModelIndex shown = sorted->mapFromSource(table->index(*row, 0));
        ui->TVKandidaty->selectRow(shown.row());
        ui->TVKandidaty->scrollTo(shown);
    }
    ui->BPrinyat->setEnabled(ui->TVKandidaty->selectionModel()->hasSelection());
}

void SelectionDialog::Choose()
{
    const QModelIndexList rowsChosen = ui->TVKandidaty->selectionModel()->selectedRows();
    if (rowsChosen.isEmpty())
        return;
    const auto *sorted = static_cast<const QSortFilterProxyModel *>(ui->TVKandidaty->model());
    chosen = named[std::size_t(sorted->mapToSource(rowsChosen.first()).row())];
    accept();
}

std::optional<std::pair<std::string, std::string>> SelectionDialog::ChosenProfile() const
{
    if (!chosen || timber)
        return std::nullopt;
    return std::make_pair(chosen->type, chosen->marka);
}

std::optional<TimberSize> SelectionDialog::ChosenSize() const
{
    if (!chosen || !timber)
        return std::nullopt;
    return chosen->size;
}

} // namespace tevrin::ui
