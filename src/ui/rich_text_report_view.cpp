#include "rich_text_report_view.h"

#include <QTextCursor>
#include <QTextEdit>

namespace tevrin {

void RichTextReportView::Clear()
{
    box.clear();
    empty = true;
}

void RichTextReportView::AppendLine(std::string text)
{
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    if (empty)
        cursor.setBlockCharFormat(format);
    else
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(QString::fromStdString(text), format);
    empty = false;
}

FontStyle RichTextReportView::Style() const
{
    FontStyle style = 0;
    if (format.fontWeight() >= QFont::Bold)
        style |= kBold;
    if (format.fontItalic())
        style |= kItalic;
    if (format.fontUnderline())
        style |= kUnderline;
    return style;
}

void RichTextReportView::SetStyle(FontStyle style)
{
    format.setFontWeight((style & kBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic((style & kItalic) != 0);
    format.setFontUnderline((style & kUnderline) != 0);
}

void RichTextReportView::SetColour(ReportColour colour)
{
    switch (colour) {
    case ReportColour::Default:
        format.clearForeground();
        break;
    case ReportColour::Green:
        format.setForeground(QColor(0, 128, 0));
        break;
    case ReportColour::Red:
        format.setForeground(QColor(255, 0, 0));
        break;
    }
}

} // namespace tevrin
