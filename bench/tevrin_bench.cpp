// In-process figures, each next to its yardstick:
//   Catalog/*  one catalog operation, warm and cold, vs a bare parse of the same file;
//   Batch/*    one --batch case vs the calculation alone over an in-memory lookup, and
//              vs the calculation with its report text;
//   Select/*   --select over the largest type vs one bare parse plus its N calculations;
//   Large/*    a type pick and a run on a large catalog once the window has started;
//   Window/*   the selection dialog over every type, its table filled.
// Usage: tevrin_bench [benchmark flags] --catalog FILE --scratch DIR [--large FILE]
#include "selection_dialog.h"
#include "bare_parse.h"
#include "bench_support.h"
#include "case_file.h"
#include "cli_result.h"
#include "exit_codes.h"
#include "profile_catalog.h"
#include "profile_types.h"
#include "report.h"
#include "run.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <benchmark/benchmark.h>

#include <iostream>
#include <stdexcept>

using namespace tevrin;
using tevrin::ui::SelectionDialog;
using namespace tevrin::bench;

namespace {

const int kSteelType = 8;     // I-beams, the CLI steel case
const int kLargestType = 23;  // tubes, the longest list of the shipped catalog

const auto kIgnoreMessage = [](const std::string &) {};

ProfileCatalog ReaderOf(const QString &path)
{
    return ProfileCatalog([path] { return path; }, u'.');
}

QString TypeText(int type) { return QString::fromUtf8(kProfileTypeNames[type]); }

// Copies of the catalog, each new to the process and settled: a first
// operation on one parses it, as the first operation of a new process does.
struct ColdCopyPool {
    QStringList paths;
    qsizetype used = 0;
    QString steelMark; // the first designation of the steel case's type

    QString Next()
    {
        if (used == paths.size())
            throw std::runtime_error("out of cold catalog copies: raise kColdCopies");
        return paths[used++];
    }
};

const int kColdIterations = 20;
const int kColdCopies = 200; // enough for both cold figures over a few repetitions

ColdCopyPool &ColdCopies()
{
    static ColdCopyPool pool;
    return pool;
}

void MakeColdCopies(const QString &catalog, const QString &scratch)
{
    const QByteArray bytes = ReadFile(catalog);
    for (int i = 0; i < kColdCopies; ++i) {
        ColdCopies().paths << scratch + QStringLiteral("/cold%1.xml").arg(i);
        Rewrite(ColdCopies().paths.back(), bytes);
    }
    ColdCopies().steelMark = ReaderOf(catalog).ListMarks(TypeText(kSteelType)).first();
    WaitUntilSettled(ColdCopies().paths.back());
}

void RegisterCatalog(const QString &catalog)
{
    benchmark::RegisterBenchmark("Catalog/BareParse", [catalog](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(BareParse(catalog));
    });
    benchmark::RegisterBenchmark("Catalog/FindProfileWarm", [catalog](benchmark::State &state) {
        ProfileCatalog reader = ReaderOf(catalog);
        const QString mark = reader.ListMarks(TypeText(kSteelType)).first();
        for (auto _ : state)
            benchmark::DoNotOptimize(reader.FindProfile(TypeText(kSteelType), mark));
    });
    benchmark::RegisterBenchmark("Catalog/FindProfileCold", [](benchmark::State &state) {
        for (auto _ : state) {
            state.PauseTiming();
            const QString copy = ColdCopies().Next();
            ProfileCatalog reader = ReaderOf(copy);
            state.ResumeTiming();
            benchmark::DoNotOptimize(reader.FindProfile(TypeText(kSteelType), ColdCopies().steelMark));
        }
    })->Iterations(kColdIterations);
}

void RegisterBatch(const QString &catalog)
{
    ProfileCatalog reader = ReaderOf(catalog);
    const QString mark = reader.ListMarks(TypeText(kSteelType)).first();
    const QString lathMark = reader.ListMarks(TypeText(kDefaultProfileType)).first();
    const ProfileRecord rafter = reader.FindProfile(TypeText(kSteelType), mark);
    const double lathMass = reader.FindProfileMass(TypeText(kDefaultProfileType), lathMark);
    const FormState form = SteelForm(kSteelType, mark.toStdString(), lathMark.toStdString());

    benchmark::RegisterBenchmark("Batch/Calculation", [form, rafter, lathMass](benchmark::State &state) {
        const ProfileLookup lookup = FixedLookup(rafter, lathMass);
        for (auto _ : state)
            benchmark::DoNotOptimize(RunCalculation(form, lookup, kIgnoreMessage));
    });
    // The calculation and the report text it prints: what every case produces.
    benchmark::RegisterBenchmark("Batch/CalculationAndReport", [form, rafter, lathMass](benchmark::State &state) {
        const ProfileLookup lookup = FixedLookup(rafter, lathMass);
        for (auto _ : state) {
            const RunOutcome outcome = RunCalculation(form, lookup, kIgnoreMessage);
            RecordingReportView view;
            WriteCalculationReport(std::get<FinishedRun>(outcome).check, view, '.');
            benchmark::DoNotOptimize(view.lines);
        }
    });
    // What a batch line costs after its JSON is read: the case, its run and its JSON result.
    benchmark::RegisterBenchmark("Batch/Case", [catalog](benchmark::State &state) {
        const CaseOptions options{{"rafter-type", std::to_string(kSteelType)}};
        for (auto _ : state)
            benchmark::DoNotOptimize(cli::ResultJson(cli::RunCase(BuildCase(options, catalog, '.'))));
    });
}

void RegisterSelect(const QString &catalog)
{
    ProfileCatalog reader = ReaderOf(catalog);
    const QString lathMark = reader.ListMarks(TypeText(kDefaultProfileType)).first();
    const double lathMass = reader.FindProfileMass(TypeText(kDefaultProfileType), lathMark);
    std::vector<ProfileRecord> candidates;
    for (const QString &mark : reader.ListMarks(TypeText(kLargestType)))
        candidates.push_back(reader.FindProfile(TypeText(kLargestType), mark));
    const FormState form = SteelForm(kLargestType, {}, lathMark.toStdString());

    benchmark::RegisterBenchmark("Select/OneParsePlusCalculations", [=](benchmark::State &state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(BareParse(catalog));
            for (const ProfileRecord &candidate : candidates) {
                FormState one = form;
                one.rafterMark = candidate.marka;
                benchmark::DoNotOptimize(RunCalculation(one, FixedLookup(candidate, lathMass), kIgnoreMessage));
            }
        }
        state.counters["candidates"] = double(candidates.size());
    });
    // The catalog is new to the process each time, as it is to a tevrin-cli --select run.
    benchmark::RegisterBenchmark("Select/Type23Cold", [](benchmark::State &state) {
        for (auto _ : state) {
            state.PauseTiming();
            const InputCase inputCase
                    = BuildCase({{"rafter-type", std::to_string(kLargestType)}}, ColdCopies().Next(), '.');
            state.ResumeTiming();
            benchmark::DoNotOptimize(cli::SelectForCase(inputCase, {}));
        }
    })->Iterations(kColdIterations);
}

// The type with the most rows of a catalog.
int LargestTypeOf(ProfileCatalog &reader)
{
    int largest = 0;
    qsizetype rows = -1;
    for (int type = 0; type < int(kProfileTypeNames.size()); ++type) {
        const qsizetype count = reader.ListMarks(TypeText(type)).size();
        if (count > rows)
            largest = type, rows = count;
    }
    return largest;
}

void RegisterLarge(const QString &large)
{
    benchmark::RegisterBenchmark("Large/TypePick", [large](benchmark::State &state) {
        ProfileCatalog reader = ReaderOf(large);
        const QString type = TypeText(LargestTypeOf(reader));
        QComboBox markList;
        // The refill of the window's designation list after a pick of another type.
        const auto refill = [&] {
            FillMarkList(reader, type, [&markList] { markList.clear(); },
                         [&markList](const QString &mark) { markList.addItem(mark); });
            markList.setCurrentIndex(0);
        };
        refill();
        for (auto _ : state)
            refill();
        state.counters["designations"] = markList.count();
    });
    benchmark::RegisterBenchmark("Large/Run", [large](benchmark::State &state) {
        ProfileCatalog rafterReader = ReaderOf(large);
        ProfileCatalog lathingReader = ReaderOf(large);
        const int type = LargestTypeOf(rafterReader);
        // The last designation of the longest type: the longest search for its row.
        const QString mark = rafterReader.ListMarks(TypeText(type)).last();
        const QString lathMark = lathingReader.ListMarks(TypeText(kDefaultProfileType)).first();
        const FormState form = SteelForm(type, mark.toStdString(), lathMark.toStdString());
        for (auto _ : state)
            benchmark::DoNotOptimize(RunCalculation(form, LookupOver(rafterReader, lathingReader), kIgnoreMessage));
    });
}

// «Подобрать профиль» over every type of the catalog: the selection and its table, as the window opens them.
void RegisterSelectionDialog(const QString &catalog)
{
    benchmark::RegisterBenchmark("Window/SelectionDialog", [catalog](benchmark::State &state) {
        ProfileCatalog rafterReader = ReaderOf(catalog);
        ProfileCatalog lathingReader = ReaderOf(catalog);
        const QString lathMark = lathingReader.ListMarks(TypeText(kDefaultProfileType)).first();
        const FormState form = SteelForm(kDefaultProfileType, {}, lathMark.toStdString());
        std::vector<TypeDesignations> types;
        for (const char *type : kProfileTypeNames) {
            TypeDesignations &entry = types.emplace_back(TypeDesignations{type, {}});
            for (const QString &mark : rafterReader.ListMarks(QString::fromUtf8(type)))
                entry.marks.push_back(mark.toStdString());
        }
        const auto select = [&](const SelectionSpace &space, const CandidateSeen &seen) {
            const CatalogSnapshot oneState;
            return SelectSection(form, space, LookupOver(rafterReader, lathingReader), seen);
        };
        for (auto _ : state) {
            SelectionDialog dialog(SelectionDialog::SteelSearch{types, {}, QStringLiteral("С235"), select}, '.');
            benchmark::DoNotOptimize(dialog.LeftOutTypes());
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QString catalog, scratch, large;
    const QStringList arguments = QApplication::arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--catalog")
            catalog = arguments[i + 1];
        else if (arguments[i] == u"--scratch")
            scratch = arguments[i + 1];
        else if (arguments[i] == u"--large")
            large = arguments[i + 1];
    }
    if (catalog.isEmpty() || scratch.isEmpty()) {
        std::cerr << "usage: tevrin_bench [benchmark flags] --catalog FILE --scratch DIR [--large FILE]\n";
        return kUsageStatus;
    }
    QDir().mkpath(scratch);
    WaitUntilSettled(catalog);
    MakeColdCopies(catalog, scratch);
    RegisterCatalog(catalog);
    RegisterBatch(catalog);
    RegisterSelect(catalog);
    RegisterSelectionDialog(catalog);
    if (!large.isEmpty()) {
        WaitUntilSettled(large);
        RegisterLarge(large);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
