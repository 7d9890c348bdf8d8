#pragma once
// The program's pictures, drawn: a loudspeaker sending out sound waves.
#include <QColor>
#include <QImage>

namespace artwork {

// A square icon of `size` pixels: the speaker on a rounded tile with `waves` arcs of sound.
QImage speaker(int size, int waves, const QColor& tile);
// The about picture: the speaker, the program's name and what it does.
QImage about(int width, int height);
// The about page's banner.
QImage banner(int width, int height);

}  // namespace artwork
