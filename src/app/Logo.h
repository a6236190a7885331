#pragma once
// The program's picture, drawn rather than shipped, so it stays sharp at any size.
#include <QPixmap>

namespace lvapp {

QPixmap ProgramPicture(int size, qreal devicePixelRatio = 1.0);

} // namespace lvapp
