#pragma once
// Qt's own texts in the user's language.

class QLocale;
class QTranslator;

namespace tevrin {

// Installs Qt's translation of its standard texts (message-box buttons, the edit
// context menus, the file and print dialogs) for locale's language. Returns the
// translator, owned by the application and removed when deleted, or nullptr
// when Qt has none for that language.
QTranslator *InstallQtTranslations(const QLocale &locale);

} // namespace tevrin
