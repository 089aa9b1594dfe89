#include "Umain.h"

#include "case_document.h"

#include "ui_Umain.h"

#include "design_scheme.h"
#include "desktop_habits.h"
#include "fixed_frame.h"
#include "message_boxes.h"
#include "named_lists.h"
#include "numbers.h"
#include "rich_text_report_view.h"
#include "profile_types.h"
#include "run.h"
#include "screen_placement.h"
#include "sharp_picture.h"
#include "stand_in_font.h"
#include "steel.h"
#include "wood.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <variant>

using namespace tevrin;

namespace {

const int kCondensedStretch = 85;


} // namespace

TFTevrin::TFTevrin(QChar decimalSeparator, std::function<QString()> catalogPath, QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TFTevrin>()),
      decimalSeparator(decimalSeparator),
      rafterCatalog(catalogPath, decimalSeparator),
      lathingCatalog(catalogPath, decimalSeparator),
      catalogPath(catalogPath)
{
    // The layout is in pixels, so the font is too: 8 points at 96 dots per inch.
    // The layout was made for the narrow MS Sans Serif; the sans-serif fonts that
    // stand in for it are wider, so they are condensed to keep the captions whole.
    // Set before the controls exist, they take it as they are made.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setStretch(kCondensedStretch);
    font = tevrin::WithFamilyAsDrawn(font);
    setFont(font);
    NameListsByAccessibleName();
    ui->setupUi(this);
    // The client area keeps its fixed size; the window grows by the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout()->activate();
    KeepFrameFixed(*this);
    PlaceCentredOnScreen(*this);
    ShowSharpPicture(*ui->Image1, [font](qreal devicePixelRatio) { return DrawDesignScheme(font, devicePixelRatio); });
    reportView = std::make_unique<RichTextReportView>(*ui->Report);
    // Both type lists and the grade list come from the program's own tables.
    for (QComboBox *types : {ui->CBTypeStr, ui->CBTypeObr}) {
        for (const char *type : kProfileTypeNames)
            types->addItem(QString::fromUtf8(type));
        types->setCurrentIndex(kDefaultProfileType);
    }
    for (const char *grade : kSteelGradeNames)
        ui->CBSteel->addItem(QString::fromUtf8(grade));
    for (const char *grade : kTimberGradeNames)
        ui->CBSort->addItem(QString::fromUtf8(grade));
    ui->CBSort->setCurrentIndex(ui->CBSort->findText(QString::fromStdString(FormState().woodGrade)));

    for (QLabel *label : findChildren<QLabel *>()) {
        if (QWidget *edit = label->buddy()) {
            editLabels.insert(edit, label);
            label->setEnabled(edit->isEnabled());
            edit->installEventFilter(this);
        }
    }
    for (const TextInput &input : kTextInputs) {
        if (!input.filtered)
            continue;
        QLineEdit *edit = TextEdit(input);
        filteredEdits << edit;
        edit->installEventFilter(this);
        // A drop would put text past the filter.
        edit->setAcceptDrops(false);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &at) { ShowFilteredEditMenu(edit, at); });
    }

    connect(ui->Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    // Only the user changes a type list, so a change of its index is a pick of another type.
    connect(ui->CBTypeStr, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { CBTypeStrChange(); }); });
    connect(ui->CBTypeObr, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { CBTypeObrChange(); }); });
    // A timber rafter has timber lathing.
    connect(ui->RBDerStr, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            ui->RBDerObr->setChecked(true);
    });
    for (QAbstractButton *mode : {static_cast<QAbstractButton *>(ui->CB1), static_cast<QAbstractButton *>(ui->RBDerStr),
                                  static_cast<QAbstractButton *>(ui->RBMetStr), static_cast<QAbstractButton *>(ui->RBDerObr),
                                  static_cast<QAbstractButton *>(ui->RBMetObr)})
        connect(mode, &QAbstractButton::toggled, this, &TFTevrin::EnableNeededInputs);
    EnableNeededInputs();
    ApplyDesktopHabits(*this);

    Guarded([this] { FormCreate(); });
    SetUpMenu();
}

TFTevrin::~TFTevrin() = default;

void TFTevrin::SetAboutWindow(QDialog *about)
{
    aboutWindow = about;
}

bool TFTevrin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (QLabel *label = editLabels.value(watched))
            label->setEnabled(static_cast<QWidget *>(watched)->isEnabled());
    } else if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (filteredEdits.contains(edit))
            return FilterNumberKey(edit, *static_cast<QKeyEvent *>(event));
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (filteredEdits.contains(edit) && QGuiApplication::clipboard()->supportsSelection()) {
            PasteFiltered(edit, QClipboard::Selection);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFTevrin::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorBox(this, QString::fromStdString(ErrorText(error)));
    } catch (...) {
        ShowErrorBox(this, QString());
    }
}

QLineEdit *TFTevrin::TextEdit(const TextInput &input) const
{
    return findChild<QLineEdit *>(QString::fromLatin1(input.control));
}

FormState TFTevrin::ReadForm() const
{
    FormState form;
    form.decimalSeparator = decimalSeparator.toLatin1();
    for (const TextInput &input : kTextInputs)
        form.*input.text = TextEdit(input)->text().toStdString();
    for (const ChoiceInput &choice : kChoiceInputs) {
        QWidget *control = findChild<QWidget *>(QString::fromLatin1(choice.control));
        if (const auto *tick = std::get_if<bool FormState::*>(&choice.field))
            form.**tick = static_cast<QAbstractButton *>(control)->isChecked();
        else if (const auto *index = std::get_if<int FormState::*>(&choice.field))
            form.**index = static_cast<QComboBox *>(control)->currentIndex();
        else
            form.*std::get<std::string FormState::*>(choice.field) =
                static_cast<QComboBox *>(control)->currentText().toStdString();
    }
    return form;
}

void TFTevrin::EnableNeededInputs()
{
    const FormState form = ReadForm();
    for (const TextInput &input : kTextInputs)
        TextEdit(input)->setEnabled(IsNeeded(input, form));
    for (const ChoiceInput &choice : kChoiceInputs)
        for (const char *control : {choice.control, choice.steelControl})
            if (*control)
                findChild<QWidget *>(QString::fromLatin1(control))->setEnabled(IsNeeded(choice, form));
    // A timber rafter has timber lathing.
    ui->RBMetObr->setEnabled(ui->RBMetObr->isEnabled() && !form.woodenRafter);
}

void TFTevrin::Button1Click()
{
    // Until this run finishes, the report shown is an earlier one's.
    runStoppedSinceReport = true;
    ShowWhetherReportIsStale();
    const auto notify = [this](const std::string &message) { ShowMessage(this, QString::fromStdString(message)); };
    RunOutcome outcome = RunCalculation(ReadForm(), LookupOver(rafterCatalog, lathingCatalog), notify);
    const auto showAndFocus = [this](const std::string &control, const std::string &message) {
        ShowMessage(this, QString::fromStdString(message));
        findChild<QWidget *>(QString::fromStdString(control))->setFocus();
    };
    if (const auto *empty = std::get_if<EmptyInput>(&outcome))
        return showAndFocus(empty->control, empty->message);
    if (const auto *invalid = std::get_if<InvalidInput>(&outcome))
        return showAndFocus(invalid->control, invalid->message);
    const FinishedRun &run = std::get<FinishedRun>(outcome);
    WriteCalculationReport(run.check, *reportView, decimalSeparator.toLatin1());
    WriteFurtherChecks(CheckFurther(run), run.form.woodenRafter, *reportView, decimalSeparator.toLatin1());
    KeepFinishedRun(std::get<FinishedRun>(std::move(outcome)));
}

// Digits and backspace pass, a comma or a point becomes the decimal separator,
// every other character is dropped with a beep. Keys that type no character
// (arrows, Home, End, Delete, Tab) and the standard editing shortcuts are left
// to the edit; a paste goes through the same filter.
bool TFTevrin::FilterNumberKey(QLineEdit *edit, const QKeyEvent &key)
{
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Delete)
        return false;
    if (key.matches(QKeySequence::Paste)) {
        PasteFiltered(edit, QClipboard::Clipboard);
        return true;
    }
    static const QKeySequence::StandardKey kEditing[] = {QKeySequence::SelectAll, QKeySequence::Copy,
                                                          QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo};
    if (std::any_of(std::begin(kEditing), std::end(kEditing), [&key](auto shortcut) { return key.matches(shortcut); }))
        return false;
    const QString typed = key.text();
    if (typed.isEmpty())
        return false;
    const bool controlCombination = key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!controlCombination) {
        if (typed == QStringLiteral("\b"))
            return false;
        if (typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9')
            return false;
        if (typed == QStringLiteral(",") || typed == QStringLiteral(".")) {
            edit->insert(QString(decimalSeparator));
            return true;
        }
    }
    QApplication::beep();
    return true;
}

void TFTevrin::PasteFiltered(QLineEdit *edit, QClipboard::Mode mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    QString taken;
    for (const QChar c : pasted) {
        if (c >= u'0' && c <= u'9')
            taken += c;
        else if (c == u',' || c == u'.')
            taken += decimalSeparator;
    }
    if (taken.size() != pasted.size())
        QApplication::beep();
    if (!taken.isEmpty())
        edit->insert(taken);
}

// The edit's own context menu, but for its paste, which goes through the filter:
// Qt's menu gives no handle on its paste in every version.
void TFTevrin::ShowFilteredEditMenu(QLineEdit *edit, const QPoint &at)
{
    const bool selected = edit->hasSelectedText();
    const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
    const struct {
        const char *name;
        const char *text;
        QKeySequence::StandardKey key;
        bool enabled;
        std::function<void()> act;
    } items[] = {
        {"edit-undo", "&Отменить", QKeySequence::Undo, edit->isUndoAvailable(), [edit] { edit->undo(); }},
        {"edit-redo", "&Повторить", QKeySequence::Redo, edit->isRedoAvailable(), [edit] { edit->redo(); }},
        {nullptr, nullptr, QKeySequence::UnknownKey, false, {}},
        {"edit-cut", "&Вырезать", QKeySequence::Cut, selected, [edit] { edit->cut(); }},
        {"edit-copy", "&Копировать", QKeySequence::Copy, selected, [edit] { edit->copy(); }},
        {"edit-paste", "Вс&тавить", QKeySequence::Paste, clipboardText,
         [this, edit] { PasteFiltered(edit, QClipboard::Clipboard); }},
        {"edit-delete", "&Удалить", QKeySequence::UnknownKey, selected, [edit] { edit->del(); }},
        {nullptr, nullptr, QKeySequence::UnknownKey, false, {}},
        {"select-all", "Выделить &все", QKeySequence::SelectAll, edit->selectedText() != edit->text(),
         [edit] { edit->selectAll(); }},
    };
    QMenu menu(edit);
    for (const auto &item : items) {
        if (!item.name) {
            menu.addSeparator();
            continue;
        }
        const QString shortcut = QKeySequence(item.key).toString(QKeySequence::NativeText);
        QAction *action = menu.addAction(QString::fromUtf8(item.text) + (shortcut.isEmpty() ? QString() : u'\t' + shortcut));
        action->setObjectName(QLatin1String(item.name));
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, item.act);
    }
    menu.exec(edit->mapToGlobal(at));
}

void TFTevrin::FormCreate()
{
    const TextInput &snowFactor = TextInputOf(&FormState::snowFactor);
    TextEdit(snowFactor)->setText(QString::fromStdString(DefaultText(snowFactor, decimalSeparator.toLatin1())));
    const auto appendTo = [](QComboBox *list) { return [list](const QString &mark) { list->addItem(mark); }; };
    FillMarkList(rafterCatalog, ui->CBTypeStr->currentText(), {}, appendTo(ui->CBMarkaStr));
    FillMarkList(lathingCatalog, ui->CBTypeObr->currentText(), {}, appendTo(ui->CBMarkaObr));
    ui->CBMarkaStr->setCurrentIndex(0);
    ui->CBMarkaObr->setCurrentIndex(0);
}

void TFTevrin::Button2Click()
{
    if (aboutWindow)
        aboutWindow->exec();
}

void TFTevrin::CBTypeStrChange()
{
    RefillMarkList(rafterCatalog, *ui->CBTypeStr, *ui->CBMarkaStr);
}

void TFTevrin::CBTypeObrChange()
{
    RefillMarkList(lathingCatalog, *ui->CBTypeObr, *ui->CBMarkaObr);
}

void TFTevrin::RefillMarkList(ProfileCatalog &reader, const QComboBox &typeList, QComboBox &markList)
{
    FillMarkList(reader, typeList.currentText(), [&markList] { markList.clear(); },
                 [&markList](const QString &mark) { markList.addItem(mark); });
    markList.setCurrentIndex(0);
}
