#pragma once
// Qt's own texts (file dialogs, "OK", "Cancel", "Save") in the user's language: the
// system locale's when it is a Chinese one, else simplified Chinese, the language of
// every other text of the program. The files come from the distribution's Qt
// translations (Debian: qt6-translations-l10n).
#include <QLocale>

namespace qv::platform {

// The locale whose Qt translations the program loads for `system`.
QLocale ProgramLocale(const QLocale& system = QLocale::system());

// Loads Qt's translations for ProgramLocale() into the application; false when the
// files are not installed (Qt's English texts stay).
// REQUIRES: a QCoreApplication.
bool InstallQtTranslations();

} // namespace qv::platform
