#pragma once

#include <QString>

namespace widgets {

// Sets up a program of the suite, right after its application object is made: names it as
// its users know it, makes Russian the language of everything Qt writes itself (calendars,
// date editors, numbers of spin boxes) and loads Qt's own Russian translations (standard
// buttons and dialogs) when they are installed.
//
// Only the application name is set: Qt appends a display name to every window title and
// message box caption, and the windows carry their own captions.
void setUpApplication(const QString& title);

// Where Qt's translations are looked for: a "translations" folder beside the executable (a
// deployed program), then Qt's own folder.
QStringList translationFolders();

// Whether Qt's Russian translations were found and loaded by setUpApplication.
bool qtTranslationsLoaded();

} // namespace widgets
