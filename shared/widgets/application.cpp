/*
 * Prepares each program of the suite: it sets the application name, makes Russian the default
 * locale, and installs Qt's base translation from the first folder that holds it. The file-level
 * flag keeps repeated calls from stacking translators, and stays false when no folder has the
 * file, so a later call tries again.
 */
#include "widgets/application.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace widgets {

namespace {

// Set only once a translator has been installed.
bool translationsLoaded = false;

} // namespace

QStringList translationFolders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool qtTranslationsLoaded() {
    return translationsLoaded;
}

void setUpApplication(const QString& title) {
    QApplication::setApplicationName(title);
    // The suite speaks Russian whatever the machine's own language is.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // The locale is set on every call, even when the translations are already loaded.
    QLocale::setDefault(russian);
    if (translationsLoaded)
        return;
    for (const QString& folder : translationFolders()) {
        // Parented to qApp so it lives as long as it is installed; when loading fails it is
        // deleted at once.
        auto* translator = new QTranslator(qApp);
        // Looks for qtbase_ followed by the locale's name (for example qtbase_ru.qm) in the
        // folder.
        if (translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            translationsLoaded = true;
            return;
        }
        delete translator;
    }
}

} // namespace widgets
