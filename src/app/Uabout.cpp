#include "Uabout.h"

#include "ui_Uabout.h"

#include "desktop_habits.h"
#include "fixed_frame.h"
#include "quiet_link.h"
#include "screen_placement.h"
#include "sharp_picture.h"
#include "stand_in_font.h"
#include "tevrin_version.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace {

// The maker's logo, drawn from its SVG at the screen's ratio. Its name is in
// outlines there, so drawing it loads no bold face at start-up.
QPixmap DrawLogo(qreal devicePixelRatio)
{
    const QSize size(272, 54);
    QPixmap logo(size * devicePixelRatio);
    logo.setDevicePixelRatio(devicePixelRatio);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    QSvgRenderer(QStringLiteral(":/logo.svg")).render(&painter, QRectF(QPointF(0, 0), size));
    return logo;
}

// The description's lines were broken for MS Sans Serif, narrower than the fonts
// standing in for it. The box's font is condensed until its longest line fits
// beside a scroll bar, so that lines break only where the text breaks them.
void FitLinesToWidth(QPlainTextEdit &memo)
{
    const int kNarrowestStretch = 60;
    const qreal width = memo.width() - 2 * memo.frameWidth() - 2 * memo.document()->documentMargin() -
                        memo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &memo);
    QStringList lines = memo.toPlainText().split(u'\n');
    static const QRegularExpression trailingBlanks(QStringLiteral("\\s+$"));
    for (QString &line : lines)
        line.remove(trailingBlanks);
    QFont font = memo.font();
    const auto fits = [&] {
        const QFontMetricsF metrics(font);
        return std::all_of(lines.cbegin(), lines.cend(),
                           [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; });
    };
    while (!fits() && font.stretch() > kNarrowestStretch)
        font.setStretch(font.stretch() - 1);
    memo.setFont(font);
}

// Fitting measures every line at several widths, which is slow: it waits until
// the window is first shown, so that the program's start does not pay for it.
class FitLinesWhenShown : public QObject {
public:
    explicit FitLinesWhenShown(QPlainTextEdit &memo) : QObject(&memo), memo(memo) { memo.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            memo.removeEventFilter(this);
            FitLinesToWidth(memo);
            deleteLater();
        }
        return false;
    }

private:
    QPlainTextEdit &memo;
};

} // namespace

TFAbout::TFAbout(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFAbout>())
{
    // MS Sans Serif, 8 points, condensed like the main window's font for the captions
    // laid out for it, and with its sans-serif hint, so both find the same stand-in.
    // Set before the controls exist, they are laid out once, in it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setStretch(85);
    setFont(tevrin::WithFamilyAsDrawn(font));
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    tevrin::KeepFrameFixed(*this);
    // Only the title's and the licence's lines are laid out again, not the whole description.
    QTextDocument *description = ui->Memo1->document();
    description->find(QStringLiteral("%1")).insertText(QStringLiteral(TEVRIN_TITLE));
    description->find(QStringLiteral("%2")).insertText(QStringLiteral(TEVRIN_LICENSE_LINE));
    description->clearUndoRedoStacks();
    new FitLinesWhenShown(*ui->Memo1);
    tevrin::ShowSharpPicture(*ui->Image1, DrawLogo);
    tevrin::ApplyDesktopHabits(*this);
    ui->Label2->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TFAbout::Button1Click);
}

TFAbout::~TFAbout() = default;

bool TFAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Label2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label2Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog places itself over its parent, or the screen's centre, less a guessed
// frame of 10 x 40 pixels when it knows of none: the window opened off centre.
void TFAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    tevrin::PlaceCentredOnScreen(*this);
}

void TFAbout::Button1Click()
{
    close();
}

// The outcome is not looked at: without a browser nothing happens, silently.
void TFAbout::Label2Click()
{
    tevrin::OpenUrlQuietly(QUrl(ui->Label2->text()));
}
