#pragma once

#include <QIcon>

namespace widgets {

// The 16-pixel images of the directory editors' buttons and actions, drawn rather than
// shipped.
QIcon addImage();
QIcon deleteImage();
QIcon editImage();
QIcon closeImage();
QIcon refreshImage();

} // namespace widgets
