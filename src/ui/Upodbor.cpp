#include "Upodbor.h"

#include "ui_Upodbor.h"

#include "number_format.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSortFilterProxyModel>

using namespace tevrin;

// The passing candidates as the dialog's table shows them: a text and a sort
// key per cell, the lightest row marked.
class CandidateTable : public QAbstractTableModel {
public:
    struct Row {
        QStringList texts;
        QVariantList keys;
        std::size_t candidate; // its index in the selection
    };

    using QAbstractTableModel::QAbstractTableModel;

    void Reset(QStringList headings, std::vector<Row> newRows, std::optional<std::size_t> lightestCandidate)
    {
        beginResetModel();
        columns = std::move(headings);
        rows = std::move(newRows);
        lightest = lightestCandidate;
        endResetModel();
    }

    std::size_t Candidate(int row) const { return rows[row].candidate; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns.size(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &row = rows[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.texts[index.column()];
        case Qt::UserRole:
            return row.keys[index.column()];
        case Qt::TextAlignmentRole:
            return row.keys[index.column()].typeId() == QMetaType::Double ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole:
            if (row.candidate == lightest) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            break;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return columns.value(section);
        return {};
    }

private:
    QStringList columns;
    std::vector<Row> rows;
    std::optional<std::size_t> lightest;
};

namespace {

const char *const kSteelLimits =
    "Каждый профиль проверен тем же расчетом, что и кнопка «Расчет»: прочность при изгибе и прогиб. Не проверяются "
    "общая устойчивость плоской формы изгиба (изгибно-крутильная) и местная устойчивость тонких стенок и полок "
    "гнутых профилей: если нужны только прокатные профили, снимите отметки с гнутых и тонкостенных типов.";
const char *const kTimberLimits =
    "Каждое сечение проверено тем же расчетом, что и кнопка «Расчет»: прочность при изгибе и прогиб. Устойчивость "
    "плоской формы деформирования (боковая устойчивость) не проверяется, поэтому тонкие высокие доски отсеяны "
    "ограничениями размеров.";
const QString kNoRows = QStringLiteral(" — нет профилей в сортаменте");

// The summary of a selection where no candidate passed: when every run ended
// before its check, they all ended alike; the first says why.
QString NonePasses(const RunResult *first, bool anyRunFinished, const QString &what)
{
    if (first && !anyRunFinished) {
        const std::string why = first->empty     ? first->empty->message
                                : first->invalid ? first->invalid->message
                                                 : ErrorBoxText(first->error.value_or(std::string()));
        return QStringLiteral("Расчет не выполнен: ") + QString::fromStdString(why);
    }
    return QStringLiteral("Ни один %1 не проходит проверки прочности и прогиба.").arg(what);
}

} // namespace

TFPodbor::TFPodbor(char separator, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFPodbor>()), separator(separator)
{
    ui->setupUi(this);
    setFixedSize(size());
    table = new CandidateTable(this);
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(table);
    sorted->setSortRole(Qt::UserRole);
    ui->TVKandidaty->setModel(sorted);
    ui->BPrinyat->setEnabled(false);
    connect(ui->TVKandidaty->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ui->BPrinyat->setEnabled(ui->TVKandidaty->selectionModel()->hasSelection()); });
    connect(ui->TVKandidaty, &QAbstractItemView::doubleClicked, this, &TFPodbor::Choose);
    connect(ui->BPrinyat, &QPushButton::clicked, this, &TFPodbor::Choose);
    connect(ui->BOtmena, &QPushButton::clicked, this, &QDialog::reject);
}

TFPodbor::TFPodbor(SteelSearch search, char separator, QWidget *parent) : TFPodbor(separator, parent)
{
    steel = std::move(search);
    setWindowTitle(QStringLiteral("Подбор профиля стропильной ноги"));
    ui->GBRazmery->hide();
    ui->LOgranicheniya->setText(QString::fromUtf8(kSteelLimits));
    for (const TypeDesignations &type : steel->types) {
        const QString name = QString::fromStdString(type.type);
        auto *item = new QListWidgetItem(type.marks.empty() ? name + kNoRows : name, ui->LBTipy);
        item->setData(Qt::UserRole, name);
        if (type.marks.empty()) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setCheckState(steel->leftOut.contains(name) ? Qt::Unchecked : Qt::Checked);
        }
    }
    connect(ui->LBTipy, &QListWidget::itemChanged, this, &TFPodbor::SelectSteel);
    connect(ui->BOtmetitVse, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(ui->BSnyatVse, &QPushButton::clicked, this, [this] { TickAll(false); });
    SelectSteel();
}

TFPodbor::TFPodbor(TimberSearch search, char separator, QWidget *parent) : TFPodbor(separator, parent)
{
    timber = std::move(search);
    setWindowTitle(QStringLiteral("Подбор сечения стропильной ноги из пиломатериалов"));
    ui->GBTipy->hide();
    ui->LOgranicheniya->setText(QString::fromUtf8(kTimberLimits));
    ui->SEMinTolshina->setValue(timber->limits.minThicknessMm);
    ui->SEMaxOtnoshenie->setValue(timber->limits.maxHeightToThickness);
    connect(ui->SEMinTolshina, &QSpinBox::valueChanged, this, &TFPodbor::SelectTimber);
    connect(ui->SEMaxOtnoshenie, &QDoubleSpinBox::valueChanged, this, &TFPodbor::SelectTimber);
    SelectTimber();
}

TFPodbor::~TFPodbor() = default;

QSet<QString> TFPodbor::LeftOutTypes() const
{
    QSet<QString> leftOut;
    for (int i = 0; i < ui->LBTipy->count(); ++i) {
        const QListWidgetItem *item = ui->LBTipy->item(i);
        if ((item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Unchecked)
            leftOut.insert(item->data(Qt::UserRole).toString());
    }
    return leftOut;
}

TimberLimits TFPodbor::Limits() const
{
    return {ui->SEMinTolshina->value(), ui->SEMaxOtnoshenie->value()};
}

void TFPodbor::TickAll(bool ticked)
{
    {
        const QSignalBlocker quiet(ui->LBTipy);
        for (int i = 0; i < ui->LBTipy->count(); ++i)
            if (QListWidgetItem *item = ui->LBTipy->item(i); item->flags() & Qt::ItemIsEnabled)
                item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    SelectSteel();
}

void TFPodbor::SelectSteel()
{
    const QSet<QString> leftOut = LeftOutTypes();
    std::vector<TypeDesignations> searched;
    for (const TypeDesignations &type : steel->types)
        if (!type.marks.empty() && !leftOut.contains(QString::fromStdString(type.type)))
            searched.push_back(type);
    steelSelection = steel->select(searched);

    std::vector<CandidateTable::Row> rows;
    candidatesRun = steelSelection.candidates.size();
    anyRunFinished = false;
    for (std::size_t i = 0; i < steelSelection.candidates.size(); ++i) {
        const SteelCandidate &candidate = steelSelection.candidates[i];
        anyRunFinished = anyRunFinished || candidate.result.finished;
        if (!candidate.result.PassesBothChecks())
            continue;
        const FinishedRun &run = *candidate.result.finished;
        const double mass = run.rafterProfile->p;
        const double strength = StrengthUtilisation(run.check);
        const double deflection = DeflectionUtilisation(run.check);
        const auto number = [this](double value, int decimals) {
            return QString::fromStdString(FormatReportNumber(value, decimals, separator));
        };
        const QString type = QString::fromStdString(candidate.type);
        const QString marka = QString::fromStdString(candidate.marka);
        rows.push_back({{type, marka, number(mass, 2), number(strength, 3), number(deflection, 3)},
                        {type, marka, mass, strength, deflection},
                        i});
    }
    table->Reset({QStringLiteral("Тип профиля"), QStringLiteral("Марка"), QStringLiteral("Масса 1 м, кг"),
                  QStringLiteral("σ / R"), QStringLiteral("f / fu")},
                 std::move(rows), steelSelection.selected);
    ui->TVKandidaty->sortByColumn(2, Qt::AscendingOrder);
    SetColumnWidths({330, 110, 110, 90});

    QString summary;
    if (searched.empty()) {
        summary = QStringLiteral("Не отмечен ни один тип профилей.");
    } else if (steelSelection.selected) {
        const SteelCandidate &lightest = steelSelection.candidates[*steelSelection.selected];
        summary = QStringLiteral("Проверено профилей: %1, проходят обе проверки: %2. Легчайший (выделен): %3 %4.")
                      .arg(steelSelection.candidates.size())
                      .arg(table->rowCount())
                      .arg(QString::fromStdString(lightest.type), QString::fromStdString(lightest.marka));
    } else {
        summary = NonePasses(steelSelection.candidates.empty() ? nullptr : &steelSelection.candidates[0].result,
                             anyRunFinished, QStringLiteral("профиль отмеченных типов"));
    }
    ui->LItog->setText(summary);
    MarkChosen(steelSelection.selected);
}

void TFPodbor::SelectTimber()
{
    timberSelection = timber->select(Limits());
    std::vector<CandidateTable::Row> rows;
    candidatesRun = timberSelection.candidates.size();
    anyRunFinished = false;
    for (std::size_t i = 0; i < timberSelection.candidates.size(); ++i) {
        const TimberCandidate &candidate = timberSelection.candidates[i];
        anyRunFinished = anyRunFinished || candidate.result.finished;
        if (!candidate.result.PassesBothChecks())
            continue;
        const SectionCheck &check = candidate.result.finished->check;
        const double area = candidate.size.thicknessMm * double(candidate.size.widthMm) / 100;
        const double strength = StrengthUtilisation(check);
        const double deflection = DeflectionUtilisation(check);
        const auto number = [this](double value, int decimals) {
            return QString::fromStdString(FormatReportNumber(value, decimals, separator));
        };
        const QString size = QStringLiteral("%1 × %2").arg(candidate.size.thicknessMm).arg(candidate.size.widthMm);
        rows.push_back({{size, number(area, 1), number(strength, 3), number(deflection, 3)},
                        {size, area, strength, deflection},
                        i});
    }
    table->Reset({QStringLiteral("b × h, мм"), QStringLiteral("Площадь, см²"), QStringLiteral("σ / fmd"),
                  QStringLiteral("f / fu")},
                 std::move(rows), timberSelection.selected);
    ui->TVKandidaty->sortByColumn(1, Qt::AscendingOrder);
    SetColumnWidths({120, 120, 120});

    QString summary;
    if (timberSelection.candidates.empty()) {
        summary = QStringLiteral("Ни один стандартный размер не укладывается в ограничения.");
    } else if (timberSelection.selected) {
        const TimberSize &smallest = timberSelection.candidates[*timberSelection.selected].size;
        summary = QStringLiteral("Проверено сечений: %1, проходят обе проверки: %2. Наименьшее (выделено): %3 × %4 мм.")
                      .arg(timberSelection.candidates.size())
                      .arg(table->rowCount())
                      .arg(smallest.thicknessMm)
                      .arg(smallest.widthMm);
    } else {
        summary = NonePasses(timberSelection.candidates.empty() ? nullptr : &timberSelection.candidates[0].result,
                             anyRunFinished, QStringLiteral("стандартный размер"));
    }
    ui->LItog->setText(summary);
    MarkChosen(timberSelection.selected);
}

void TFPodbor::SetColumnWidths(std::initializer_list<int> widths)
{
    // Set, not measured: measuring would lay out every one of thousands of rows.
    int column = 0;
    for (int width : widths)
        ui->TVKandidaty->horizontalHeader()->resizeSection(column++, width);
}

void TFPodbor::MarkChosen(std::optional<std::size_t> candidate)
{
    ui->TVKandidaty->clearSelection();
    const auto *sorted = static_cast<const QSortFilterProxyModel *>(ui->TVKandidaty->model());
    for (int row = 0; candidate && row < table->rowCount(); ++row)
        if (table->Candidate(row) == *candidate) {
            const QModelIndex shown = sorted->mapFromSource(table->index(row, 0));
            ui->TVKandidaty->selectRow(shown.row());
            ui->TVKandidaty->scrollTo(shown);
        }
    ui->BPrinyat->setEnabled(ui->TVKandidaty->selectionModel()->hasSelection());
}

void TFPodbor::Choose()
{
    const QModelIndexList chosen = ui->TVKandidaty->selectionModel()->selectedRows();
    if (chosen.isEmpty())
        return;
    const auto *sorted = static_cast<const QSortFilterProxyModel *>(ui->TVKandidaty->model());
    const std::size_t candidate = table->Candidate(sorted->mapToSource(chosen.first()).row());
    if (steel)
        chosenProfile.emplace(steelSelection.candidates[candidate].type, steelSelection.candidates[candidate].marka);
    else
        chosenSize = timberSelection.candidates[candidate].size;
    accept();
}
