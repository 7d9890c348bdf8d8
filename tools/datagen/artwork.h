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

// What a tab's picture shows, each on a tile of its own colour.
enum class glyph { speaker, clock, document, equalizer, gear, house, list, star, calendar, disc };
// A tab's square icon of `size` pixels.
QImage tab_icon(glyph g, int size);
// A small button: a round tile with the glyph, then the caption, on a light bar.
QImage button(glyph g, const QColor& tile, const QString& caption, int width, int height);
// A share picture: a tile of `tile` with three linked dots.
QImage share(const QColor& tile, int size);
// The file chooser's button: a folder, on the button face.
QImage folder_button(int width, int height);
// The logo beside the login fields.
QImage logo(int width, int height);
// The band across the top of the main window.
QImage window_band(int width, int height);
// The two sides of the contact card.
QImage card_front(int width, int height);
QImage card_back(int width, int height);

}  // namespace artwork
