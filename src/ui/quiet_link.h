#pragma once
// Opening a web address without a word when the desktop cannot.

class QUrl;

namespace tevrin {

// Hands url to the desktop's default program and returns. Without one nothing
// is shown and nothing is printed: neither Qt's warning nor the complaint of the
// launcher it starts, which writes to the standard error it inherits.
void OpenUrlQuietly(const QUrl &url);

} // namespace tevrin
