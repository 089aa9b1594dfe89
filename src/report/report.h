#pragma once
// The twelve-line coloured verdict of a section check.

#include "further_checks.h"
#include "section_check.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tevrin {

// Lines of the report a finished run writes.
const std::size_t kReportLines = 12;

enum class ReportColour { Default, Green, Red };

// Font style flags of the text written next.
using FontStyle = unsigned;
const FontStyle kBold = 1;
const FontStyle kItalic = 2;
const FontStyle kUnderline = 4;

// The report box: attributes set before a line stay in force for the lines after it.
class ReportView {
public:
    virtual ~ReportView() = default;
    virtual void Clear() = 0;
    virtual void AppendLine(std::string text) = 0;
    virtual FontStyle Style() const = 0;
    virtual void SetStyle(FontStyle style) = 0;
    virtual void SetColour(ReportColour colour) = 0;
};

struct ReportLine {
    std::string text;
    bool bold = false;
    ReportColour colour = ReportColour::Default;
    bool operator==(const ReportLine &other) const
    {
        return text == other.text && bold == other.bold && colour == other.colour;
    }
};

// Keeps the lines with the attributes each was written in.
class RecordingReportView : public ReportView {
public:
    void Clear() override
    {
        lines.clear();
        lines.reserve(kReportLines);
    }
    void AppendLine(std::string text) override { lines.push_back({std::move(text), (style & kBold) != 0, colour}); }
    FontStyle Style() const override { return style; }
    void SetStyle(FontStyle value) override { style = value; }
    void SetColour(ReportColour value) override { colour = value; }

    std::vector<ReportLine> lines;

private:
    FontStyle style = 0;
    ReportColour colour = ReportColour::Default;
};

void WriteCalculationReport(const SectionCheck &check, ReportView &view, char separator);

// The block after the report: the further checks, each in its verdict's colour,
// then what is not checked. The report's own lines stay as they are.
void WriteFurtherChecks(const FurtherChecks &checks, bool timber, ReportView &view, char separator);

} // namespace tevrin
