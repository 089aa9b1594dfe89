#pragma once
// The two kinds of modal box the program shows, both captioned with the application title.

#include "tevrin_version.h"

#include <QMessageBox>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace tevrin {

inline const QString kApplicationTitle = QStringLiteral(TEVRIN_TITLE);

// An informational message: no icon, one OK button.
void ShowMessage(QWidget *parent, const QString &text);

// The standard error box: error icon, one OK button, the error's text with the
// full stop rule applied.
void ShowErrorBox(QWidget *parent, const QString &errorText);

// A question with its answers as buttons, the first the default; the text is
// shown as plain text. The index of the answer clicked, -1 for none.
int AskQuestion(QWidget *parent, const QString &question,
                const std::vector<std::pair<QString, QMessageBox::ButtonRole>> &answers);

} // namespace tevrin
