#pragma once

#include <QtGlobal>

class QApplication;

// The one entry of the Quillet library. A host program loads the library, finds this
// function by its name and calls it on its user-interface thread with its application
// object: the reconciliation window opens, or comes to the front when it is open. No
// exception leaves it; a failure inside shows nothing and returns.
extern "C" Q_DECL_EXPORT void ShowQuillet(QApplication* application) noexcept;

// Its type, for QLibrary::resolve.
using ShowQuilletFunction = void (*)(QApplication*);
