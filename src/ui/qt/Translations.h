#pragma once
// Qt's own texts (the folder dialogs' buttons, labels and column titles) in the users' language.
class QCoreApplication;

namespace fendrel::ui::qt {

/// Installs Qt's Chinese (China) translations into `application` and makes Chinese the default
/// locale. They are looked for where Qt keeps its translations and in "translations" beside the
/// program. False when none were found: Qt's dialogs then speak English, the window is unchanged.
bool InstallChineseTranslations(QCoreApplication& application);

}  // namespace fendrel::ui::qt
