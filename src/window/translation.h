#pragma once

#include <QLocale>

namespace yanchuan {

// Installs the window's own catalogue and Qt's for the locale's languages, so
// that the window and Qt's menus and dialogs speak them; English, the source
// language, needs none. Returns whether the window's own catalogue was found.
// The translators belong to the application and live as long as it.
bool InstallTranslations(const QLocale& locale);

} // namespace yanchuan
