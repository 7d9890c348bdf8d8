#pragma once
// Sizes and positions given in the program's layout units, and its fonts.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

inline int pbx(int units) {
    return units * 7 / 32;
}
inline int pby(int units) {
    return units / 4;
}
inline QRect pbrect(int x, int y, int w, int h) {
    return QRect(pbx(x), pby(y), pbx(w), pby(h));
}

// Maps the Windows CJK families ("宋体", "微软雅黑") to an installed CJK font. Once, at start.
void install_font_substitutes();
// The program's look, once the application exists: the CJK fonts above, controls whose spacing lets a
// caption fit the width its layout gives it, as it does on the desktop the layouts were made for, and
// Chinese dates and month names in every control, whatever the machine's language.
void install_program_look();
// The program's font: "宋体" 9 points weight 400 unless given otherwise.
QFont pb_font(const QString& family = QStringLiteral("宋体"), int points = 9, int weight = 400);

// Stored colours are red + 256 × green + 65536 × blue.
inline QColor pb_color(long rgb) {
    return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}
// A control's text colour (TextColor), as a stored colour.
void set_text_color(QWidget* control, long rgb);
