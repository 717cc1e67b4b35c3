#pragma once

#include <QIcon>

namespace pairbook {

// The 16-pixel images of the window's three buttons, drawn rather than shipped.
QIcon addImage();
QIcon deleteImage();
QIcon editImage();

} // namespace pairbook
