#pragma once
// The report writer's view over the window's rich-text box.

#include "report.h"

#include <QTextCharFormat>

class QTextEdit;

namespace tevrin {

// Keeps the attributes of the text written next, so that they carry over from
// one line to the next and from one run to the next.
class RichTextReportView : public ReportView {
public:
    explicit RichTextReportView(QTextEdit &box) : box(box) {}

    void Clear() override;
    void AppendLine(std::string text) override;
    FontStyle Style() const override;
    void SetStyle(FontStyle style) override;
    void SetColour(ReportColour colour) override;

private:
    QTextEdit &box;
    QTextCharFormat format;
    bool empty = true; // the next line goes into the document's first paragraph
};

} // namespace tevrin
