#pragma once
// The two kinds of modal box the program shows, both captioned with the application title.

#include "tevrin_version.h"

#include <QString>

class QWidget;

namespace tevrin {

inline const QString kApplicationTitle = QStringLiteral(TEVRIN_TITLE);

// An informational message: no icon, one OK button.
void ShowMessage(QWidget *parent, const QString &text);

// The standard error box: error icon, one OK button, the error's text with the
// full stop rule applied.
void ShowErrorBox(QWidget *parent, const QString &errorText);

} // namespace tevrin
