// One tevrin-cli batch line through the whole run, as --batch reads it, over a
// small fixed catalog. Bad usage is an expected outcome; otherwise the result
// is exactly one of report, empty, invalid or error, a report has its twelve
// lines, no infinity or NaN reaches it, and the JSON written is valid. Every
// text quotes values in excerpts, so none outgrows a catalog path and 1 KB.
#include "case_file.h"
#include "cli_result.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace tevrin;
using namespace tevrin::cli;

namespace {

// Rows of the default rafter and lathing types: ordinary ones and extremes
// (tiny, zero, huge, thickness beyond the steel tables) that a line can name.
const char *const kCatalog = R"(<?xml version="1.0" encoding="UTF-8"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="Type" fieldtype="string" WIDTH="100"/><FIELD attrname="Marka" fieldtype="string" WIDTH="30"/>
<FIELD attrname="Ts" fieldtype="r8"/><FIELD attrname="Tf" fieldtype="r8"/><FIELD attrname="Ix" fieldtype="r8"/>
<FIELD attrname="Wx" fieldtype="r8"/><FIELD attrname="P" fieldtype="string"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="A" Ts="0.8" Tf="0.8" Ix="1000" Wx="100" P="10"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="tiny" Ts="0.1" Tf="0.1" Ix="1e-40" Wx="1e-40" P="1e-40"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="zero" Ts="0" Tf="0" Ix="0" Wx="0" P="0"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="huge" Ts="3e38" Tf="3e38" Ix="3e38" Wx="3e38" P="3e38"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="thick" Ts="50" Tf="50" Ix="1e9" Wx="1e7" P="1e4"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="negative" Ts="0.8" Tf="0.8" Ix="10" Wx="-1" P="2"/>
<ROW Type="Уголки равнополочные по ГОСТ 8509-93" Marka="L" Ts="0.3" Tf="0.3" Ix="1" Wx="1" P="3,5"/>
<ROW Type="Уголки равнополочные по ГОСТ 8509-93" Marka="heavy" Ts="0.3" Tf="0.3" Ix="1" Wx="1" P="1e30"/>
</ROWDATA></DATAPACKET>
)";

void Require(bool condition, const char *what, const QByteArray &line)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_batch_line: %s for the line %s\n", what, line.constData());
        std::abort();
    }
}

const QString &CatalogPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("Sortament.xml");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(kCatalog) != qint64(std::strlen(kCatalog)))
            std::abort();
        return file;
    }();
    return path;
}

bool IsShort(const std::string &text, const QString &catalogPath)
{
    return text.size() <= std::size_t(catalogPath.toUtf8().size()) + 1024;
}

bool HasInfOrNan(const std::string &text)
{
    const QByteArray lower = QByteArray::fromStdString(text).toLower();
    return lower.contains("inf") || lower.contains("nan");
}

bool IsFinite(const SectionCheck &c)
{
    for (const long double value : {(long double)c.moment, (long double)c.sectionModulus, (long double)c.inertia,
                                    (long double)c.stress, (long double)c.resistance, (long double)c.reserve,
                                    c.capacity, (long double)c.deflection, (long double)c.deflectionSpan,
                                    c.allowedDeflection})
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    CatalogPath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The batch loop trims a line and skips it when nothing is left.
    const QByteArray line = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).trimmed();
    if (line.isEmpty())
        return 0;
    InputCase inputCase;
    try {
        inputCase = BuildCase(CaseOptionsOfJson(line), CatalogPath(), '.');
    } catch (const CaseError &error) {
        Require(!error.text.empty() && !error.russian.empty(), "bad usage without a text", line);
        Require(IsShort(KeyErrorText(error), {}) && IsShort(error.russian, {}), "a bad-usage text longer than 1 KB",
                line);
        return 0;
    }
    // A note is a file written somewhere of the input's choosing; the run is what is fuzzed.
    inputCase.notePath.reset();
    const CaseResult result = RunCase(inputCase);

    const int outcomes = int(result.run.has_value()) + int(result.empty.has_value())
        + int(result.invalid.has_value()) + int(result.error.has_value());
    Require(outcomes == 1, "not exactly one outcome", line);
    std::vector<std::string> texts = result.messages;
    if (result.empty)
        texts.push_back(result.empty->message);
    if (result.invalid)
        texts.push_back(result.invalid->message);
    if (result.error)
        texts.push_back(*result.error);
    for (const std::string &text : texts)
        Require(IsShort(text, inputCase.catalogPath), "a message or error longer than 1 KB", line);
    Require(result.run.has_value() == !result.report.empty(), "a report without a check, or the reverse", line);
    if (result.run) {
        Require(result.report.size() == 12, "a report not of twelve lines", line);
        Require(IsFinite(result.run->check), "an infinity or NaN in the section check", line);
        for (const ReportLine &reportLine : result.report)
            Require(!HasInfOrNan(reportLine.text), "an infinity or NaN in the report", line);
    }

    const QByteArray json = QByteArray::fromStdString(ResultJson(result));
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(json, &parseError).object();
    Require(parseError.error == QJsonParseError::NoError, "the result is not valid JSON", line);
    const QString outcome = object.value("outcome").toString();
    Require(QStringList({"report", "empty", "invalid", "error"}).contains(outcome), "an unknown outcome", line);
    Require((outcome == "report") == (object.value("report").toArray().size() == 12),
            "the JSON report is not of twelve lines", line);
    return 0;
}
