// The entry of the library and its unload.
#include "library/showquillet.h"

#include "library/hostbinding.h"
#include "widgets/messageboxes.h"

namespace {

widgets::DialogMessageBoxes boxes;
quillet::HostBinding binding(&boxes);

// Runs at the unload before any static object of the library is destroyed, so the window goes
// while everything it uses still stands.
__attribute__((destructor)) void unloadLibrary() {
    binding.release();
}

} // namespace

void ShowQuillet(QApplication* application) noexcept {
    try {
        binding.show(application);
    } catch (...) {
        // Nothing of a failure reaches the host.
    }
}
