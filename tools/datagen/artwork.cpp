/*
 * Paints the program's icons, buttons and cards with QPainter and returns them as QImages. Cards
 * start in card(), which lays down the background and the speaker and then calls back for the
 * text; icons and buttons put a white glyph on a coloured tile or disc. Positions are fractions of
 * the requested size or sixteenths of a square, so the pictures scale. The drawing helpers share
 * the caller's painter and leave their pen and brush in it, so a caller sets its own again before
 * drawing on. Text needs a running QGuiApplication, as Qt's fonts do.
 */
#include "tools/datagen/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The two ends of the card background. card_back() also uses `deep` for its text and bands and
// `light` for its speaker.
const QColor deep(0x1f, 0x4e, 0x8c);
const QColor light(0x4f, 0x9d, 0xe0);

// The speaker inside `r`: a box, a cone, and arcs of sound to its right.
void draw_speaker(QPainter& p, const QRectF& r, int waves, const QColor& ink) {
    // One unit is a sixteenth of the width, and heights use it too, so `r` should be square. For a
    // width of 32 a unit is 2 pixels and the box begins 4 pixels from the left.
    const double u = r.width() / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(r.left() + 2 * u, r.top() + 6 * u, 2.5 * u, 4 * u));
    QPainterPath cone;
    // The cone's narrow side lies on the right edge of the box, at 4.5 units and between 6 and 10,
    // so the two join without a gap.
    cone.moveTo(r.left() + 4.5 * u, r.top() + 6 * u);
    cone.lineTo(r.left() + 8 * u, r.top() + 2.5 * u);
    cone.lineTo(r.left() + 8 * u, r.top() + 13.5 * u);
    cone.lineTo(r.left() + 4.5 * u, r.top() + 10 * u);
    cone.closeSubpath();
    p.drawPath(cone);
    // Never thinner than one pixel, so the arcs stay visible in small icons: at 8 pixels wide, 1.2
    // units would be only 0.6.
    QPen pen(ink, std::max(1.0, 1.2 * u), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < waves; ++i) {
        // The radii are 2.5, 4.7 and 6.9 units around x = 8. The third arc reaches 14.9 of the 16
        // units; a fourth would reach 17.1 and leave `r`.
        const double radius = (2.5 + 2.2 * i) * u;
        const QPointF centre(r.left() + 8 * u, r.top() + 8 * u);
        // Qt counts arcs in sixteenths of a degree from three o'clock, so this is the quarter
        // circle that opens to the right, from -45 to 45 degrees.
        p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -45 * 16,
                  90 * 16);
    }
}

QFont font(int pixels, bool bold) {
    // If the font isn't installed, Qt picks another one and the text widths change.
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    // Pixels, not points, so the text keeps its proportion to the picture at any screen
    // resolution. The size must be above 0, and callers divide whole numbers: height / 26 needs a
    // height of at least 26.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A blue picture with the speaker in `speaker_at`; `text` writes on it in white.
QImage card(int width, int height, const QRectF& speaker_at, const std::function<void(QPainter&)>& text) {
    // A new QImage holds undefined pixels; the fillRect() below covers them all, so no separate
    // fill is needed.
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Runs from the top left corner to the bottom right one.
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, light);
    g.setColorAt(1, deep);
    p.fillRect(img.rect(), g);
    draw_speaker(p, speaker_at, 3, Qt::white);
    // Set after the speaker, which leaves its own wide pen behind.
    p.setPen(Qt::white);
    // The callback runs before card() returns, so callers may capture their locals by reference.
    text(p);
    return img;
}

// A glyph in white inside the square `r`, drawn on a grid of 16 units.
void draw_glyph(QPainter& p, const QRectF& r, artwork::glyph g, const QColor& ink) {
    using artwork::glyph;
    const double u = r.width() / 16.0;
    // `at` and `box` turn grid units into picture coordinates: with `r` at (2, 2) and 32 wide,
    // at(8, 8) is (18, 18).
    const auto at = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    const auto box = [&](double x, double y, double w, double h) {
        return QRectF(r.left() + x * u, r.top() + y * u, w * u, h * u);
    };
    // This pen is for the outlined glyphs. The filled ones switch it off, or their shapes would
    // grow by half its width.
    QPen pen(ink, std::max(1.0, 1.4 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (g) {
        case glyph::speaker:
            // The speaker with two arcs spans 2 to 12.7 units, left of the middle. Moving the left
            // edge in by one unit also shrinks it to 15/16, and it then spans about 2.9 to 12.9.
            draw_speaker(p, r.adjusted(r.width() / 16.0, 0, 0, 0), 2, ink);
            break;
        case glyph::clock:
            p.drawEllipse(box(2.5, 2.5, 11, 11));
            // The hands point straight up and to the lower right, which reads as four o'clock.
            p.drawLine(at(8, 8), at(8, 4.8));
            p.drawLine(at(8, 8), at(10.6, 9.6));
            break;
        case glyph::document: {
            QPainterPath sheet;
            sheet.moveTo(at(4, 2));
            sheet.lineTo(at(9.5, 2));
            // From here to (12, 4.5) the outline cuts the corner, like a folded sheet.
            sheet.lineTo(at(12, 4.5));
            sheet.lineTo(at(12, 14));
            sheet.lineTo(at(4, 14));
            sheet.closeSubpath();
            p.drawPath(sheet);
            for (double y : {6.5, 9.0, 11.5})
                p.drawLine(at(6, y), at(10, y));
            break;
        }
        case glyph::equalizer:
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // The pairs are left edge and height. The bars stand on y = 14, so a height of 6
            // starts at 8; steps of 3 with a width of 2.2 leave gaps of 0.8.
            for (auto [x, h] : {std::pair{2.5, 6.0}, {5.5, 10.0}, {8.5, 7.5}, {11.5, 11.0}})
                p.drawRoundedRect(box(x, 14 - h, 2.2, h), 0.5 * u, 0.5 * u);
            break;
        case glyph::gear: {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            QPainterPath teeth;
            for (int i = 0; i < 8; ++i) {
                QTransform t;
                // Qt applies the later call first, so a tooth is turned around the origin and only
                // then moved to the centre. The other order would swing the teeth around the
                // picture's corner.
                t.translate(r.left() + 8 * u, r.top() + 8 * u);
                t.rotate(i * 45.0);
                QPainterPath tooth;
                // Reaches from 7 to 4 units above the centre. The body has a radius of 5, so the
                // foot of the tooth lies inside it and no gap shows.
                tooth.addRect(QRectF(-1.3 * u, -7 * u, 2.6 * u, 3 * u));
                teeth.addPath(t.map(tooth));
            }
            teeth.addEllipse(box(3, 3, 10, 10));
            QPainterPath hole;
            hole.addEllipse(box(5.8, 5.8, 4.4, 4.4));
            // simplified() merges the overlapping shapes. Without it the default odd-even rule
            // would leave holes where teeth and body overlap. The hole is cut out of the path, so
            // the tile shows through.
            p.drawPath(teeth.simplified().subtracted(hole));
            break;
        }
        case glyph::house: {
            QPainterPath roof;
            roof.moveTo(at(2, 8));
            roof.lineTo(at(8, 2.5));
            roof.lineTo(at(14, 8));
            p.drawPath(roof);
            p.drawRect(box(4, 7.5, 8, 6.5));
            // Set only now, so the walls stay an outline and just the door is filled.
            p.setBrush(ink);
            p.drawRect(box(7, 10, 2, 4));
            break;
        }
        case glyph::list:
            for (double y : {4.0, 8.0, 12.0}) {
                // With the round cap a single point becomes a dot as wide as the pen.
                p.drawPoint(at(3, y));
                p.drawLine(at(6, y), at(13.5, y));
            }
            break;
        case glyph::star: {
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                // Ten corners, 36 degrees apart, beginning at the top because y grows downwards.
                // Even ones lie on the outer radius and odd ones on the inner: i = 1 is at -54
                // degrees, 2.6 units out.
                const double a = (i * 36.0 - 90.0) * M_PI / 180.0;
                const double radius = (i % 2 ? 2.6 : 6.2) * u;
                const QPointF pt(r.left() + 8 * u + radius * std::cos(a),
                                 r.top() + 8.6 * u + radius * std::sin(a));
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setBrush(ink);
            p.drawPath(star);
            break;
        }
        case glyph::calendar:
            p.drawRoundedRect(box(2.5, 3.5, 11, 10.5), u, u);
            p.drawLine(at(2.5, 6.5), at(13.5, 6.5));
            // The two rings cross the top edge at 3.5, from 2 to 4.5.
            p.drawLine(at(5.5, 2), at(5.5, 4.5));
            p.drawLine(at(10.5, 2), at(10.5, 4.5));
            p.setBrush(ink);
            p.drawEllipse(box(6.2, 9.2, 2.6, 2.6));
            // The stem stands on the right edge of the dot, 6.2 + 2.6 = 8.8, and makes a music
            // note of it.
            p.drawLine(at(8.8, 10.5), at(8.8, 7.8));
            break;
        case glyph::disc:
            p.drawEllipse(box(2.5, 2.5, 11, 11));
            // Part of a groove over the top of the disc, from 30 to 150 degrees.
            p.drawArc(box(5, 5, 6, 6), 30 * 16, 120 * 16);
            p.setBrush(ink);
            p.drawEllipse(box(7, 7, 2, 2));
            break;
    }
}

// Colours aren't unique: speaker and list share one, and so do clock and calendar.
QColor tile_of(artwork::glyph g) {
    using artwork::glyph;
    switch (g) {
        case glyph::speaker:
            return {0x1f, 0x6f, 0xc8};
        case glyph::clock:
            return {0x12, 0x8c, 0x8c};
        case glyph::document:
            return {0x2e, 0x8b, 0x3e};
        case glyph::equalizer:
            return {0x7a, 0x4f, 0xc0};
        case glyph::gear:
            return {0x5a, 0x6b, 0x80};
        case glyph::house:
            return {0xe0, 0x7a, 0x1f};
        case glyph::list:
            return {0x1f, 0x6f, 0xc8};
        case glyph::star:
            return {0xd9, 0xa4, 0x0c};
        case glyph::calendar:
            return {0x12, 0x8c, 0x8c};
        case glyph::disc:
            return {0xc8, 0x3a, 0x4f};
    }
    // Reached only by a value that matches no case. With no default in the switch, a compiler can
    // warn when a new glyph has no colour.
    return deep;
}

// The rounded tile every icon of the program stands on.
void draw_tile(QPainter& p, const QRectF& r, const QColor& tile) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // 35 percent brighter at the top, fading down to the plain colour.
    g.setColorAt(0, tile.lighter(135));
    g.setColorAt(1, tile);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The half pixel on each side keeps the smoothed edge inside the picture. Corners take a fifth
    // of the width, so 16 pixels for a tile of 80.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() / 5.0, r.width() / 5.0);
}

QImage transparent_image(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32);
    // Needed before painting: the new image's pixels are undefined and would show around the
    // rounded corners.
    img.fill(Qt::transparent);
    return img;
}

void smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

}  // namespace

namespace artwork {

// `waves` should be at most 3, as a fourth arc would run out of the picture on the right.
QImage speaker(int size, int waves, const QColor& tile) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Slightly darker at the top than draw_tile(), which uses 135, so swapping that in would
    // change the picture.
    g.setColorAt(0, tile.lighter(130));
    g.setColorAt(1, tile);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), size / 5.0, size / 5.0);
    draw_speaker(p, r.adjusted(size / 16.0, 0, 0, 0), waves, Qt::white);
    return img;
}

QImage about(int width, int height) {
    const double s = height / 4.0;
    return card(width, height, QRectF(width * 0.08, height * 0.1, s, s), [&](QPainter& p) {
        p.setFont(font(height / 9, true));
        // As high as the speaker beside it, so centring puts the name level with the speaker's
        // middle. The box runs past the right edge, which does no harm to text aligned left.
        p.drawText(QRectF(width * 0.08 + s * 1.2, height * 0.1, width, s), Qt::AlignVCenter,
                   QStringLiteral("Tolvane"));
        p.setFont(font(height / 18, true));
        p.drawText(QRectF(width * 0.08, height * 0.42, width * 0.84, height * 0.1), Qt::AlignLeft,
                   QStringLiteral("自动广播系统"));
        p.setFont(font(height / 26, false));
        const QString lines[] = {
            QStringLiteral("● 按作息时间自动打铃"), QStringLiteral("● 定时播放背景音乐与歌曲"),
            QStringLiteral("● 文字转语音，立即或定时广播"), QStringLiteral("● 广播前奏、背景音乐与音频导出")};
        // The four lines start at 0.56, 0.65, 0.74 and 0.83 of the height and the last box ends at
        // 0.91. A fifth would end exactly at the bottom edge.
        double y = height * 0.56;
        for (const QString& line : lines) {
            p.drawText(QRectF(width * 0.1, y, width * 0.85, height * 0.08), Qt::AlignLeft, line);
            y += height * 0.09;
        }
    });
}

QImage banner(int width, int height) {
    const double s = height * 0.7;
    return card(width, height, QRectF(height * 0.2, height * 0.15, s, s), [&](QPainter& p) {
        p.setFont(font(height / 3, true));
        // The name sits on the bottom of its box at 0.6 of the height, and the line below hangs
        // from 0.62, so the two stay together whatever their font sizes.
        p.drawText(QRectF(height * 0.2 + s * 1.2, 0, width, height * 0.6), Qt::AlignBottom,
                   QStringLiteral("Tolvane"));
        p.setFont(font(height / 7, false));
        p.drawText(QRectF(height * 0.2 + s * 1.2, height * 0.62, width, height * 0.3), Qt::AlignTop,
                   QStringLiteral("打铃 · 背景音乐 · 语音广播"));
    });
}

QImage tab_icon(glyph g, int size) {
    QImage img = transparent_image(size, size);
    QPainter p(&img);
    smooth(p);
    const QRectF r(0, 0, size, size);
    draw_tile(p, r, tile_of(g));
    // A tenth is left free on each side: at size 80 the glyph gets a square of 64, and its unit is
    // 4 pixels.
    const double m = size / 10.0;
    draw_glyph(p, r.adjusted(m, m, -m, -m), g, Qt::white);
    return img;
}

QImage button(glyph g, const QColor& tile, const QString& caption, int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    smooth(p);
    // The half pixel puts the one-pixel border on pixel centres, where smoothing doesn't blur its
    // straight sides.
    const QRectF bar(0.5, 0.5, width - 1.0, height - 1.0);
    QLinearGradient face(bar.topLeft(), bar.bottomLeft());
    face.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    face.setColorAt(1, QColor(0xe3, 0xea, 0xf3));
    p.setPen(QPen(tile, 1));
    p.setBrush(face);
    p.drawRoundedRect(bar, height / 2.5, height / 2.5);
    // Leaves 2 pixels above and below the disc: a height of 19 gives a disc of 15.
    const double s = height - 4.0;
    const QRectF icon(2, 2, s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawEllipse(icon);
    // A seventh on each side gives about the largest square that fits into the disc.
    draw_glyph(p, icon.adjusted(s / 7, s / 7, -s / 7, -s / 7), g, Qt::white);
    p.setPen(tile.darker(130));
    // Whole-number division: a height of 19 gives 12 pixels, while 10 would give 6 and is raised
    // to 9 to stay readable.
    p.setFont(font(std::max(9, height * 12 / 19), false));
    // The caption is centred in the space right of the disc, with 2 pixels free at both ends. For
    // 80 by 19 the disc ends at 17 and the box runs from 19 to 78.
    p.drawText(QRectF(icon.right() + 2, 0, width - icon.right() - 4, height), Qt::AlignCenter, caption);
    return img;
}

QImage share(const QColor& tile, int size) {
    QImage img = transparent_image(size, size);
    QPainter p(&img);
    smooth(p);
    const QRectF r(0, 0, size, size);
    draw_tile(p, r, tile);
    const double u = size / 16.0;
    p.setPen(QPen(Qt::white, std::max(1.0, 1.2 * u)));
    const QPointF a(4.5 * u, 8 * u), b(11.5 * u, 4 * u), c(11.5 * u, 12 * u);
    p.drawLine(a, b);
    p.drawLine(a, c);
    // The dots come after the lines and cover their ends.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPointF& pt : {a, b, c})
        p.drawEllipse(pt, 2.2 * u, 2.2 * u);
    return img;
}

QImage folder_button(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    // This picture has no transparency, so the grey is what shows around the folder.
    img.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&img);
    smooth(p);
    // The largest square that leaves a pixel on each side, centred: 40 by 20 gives 18, placed at
    // (11, 1).
    const double s = std::min(width, height) - 2.0;
    const QRectF r((width - s) / 2, (height - s) / 2, s, s);
    const double u = s / 16.0;
    const QColor amber(0xe8, 0xa8, 0x2a);
    p.setPen(QPen(amber.darker(140), std::max(1.0, 0.8 * u)));
    p.setBrush(amber);
    QPainterPath folder;
    folder.moveTo(r.left() + 1.5 * u, r.top() + 3.5 * u);
    folder.lineTo(r.left() + 6 * u, r.top() + 3.5 * u);
    folder.lineTo(r.left() + 7.5 * u, r.top() + 5 * u);
    folder.lineTo(r.left() + 14.5 * u, r.top() + 5 * u);
    folder.lineTo(r.left() + 14.5 * u, r.top() + 13.5 * u);
    folder.lineTo(r.left() + 1.5 * u, r.top() + 13.5 * u);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(amber.lighter(125));
    // The lighter front covers the body from 7 units down, so the darker back with its tab stays
    // visible above it.
    p.drawRect(QRectF(r.left() + 1.5 * u, r.top() + 7 * u, 13 * u, 6.5 * u));
    return img;
}

QImage logo(int width, int height) {
    // Half the smaller side, so the speaker ends at 0.12 + 0.5 = 0.62 of the height at most, just
    // where the text begins.
    const double s = std::min(width, height) * 0.5;
    return card(width, height, QRectF((width - s) / 2, height * 0.12, s, s), [&](QPainter& p) {
        p.setFont(font(height / 9, true));
        p.drawText(QRectF(0, height * 0.62, width, height * 0.16), Qt::AlignCenter,
                   QStringLiteral("自动广播系统"));
        p.setFont(font(height / 16, false));
        p.drawText(QRectF(0, height * 0.78, width, height * 0.12), Qt::AlignCenter,
                   QStringLiteral("打铃 · 音乐 · 语音"));
    });
}

QImage window_band(int width, int height) {
    const double s = height * 0.62;
    return card(width, height, QRectF(height * 0.15, height * 0.08, s, s), [&](QPainter& p) {
        // Both text lines start here, and their boxes end at the right edge of the picture.
        const double left = height * 0.15 + s * 1.15;
        p.setFont(font(height * 2 / 7, true));
        p.drawText(QRectF(left, height * 0.05, width - left, height * 0.42), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("自动广播系统"));
        p.setFont(font(height / 7, false));
        p.drawText(QRectF(left, height * 0.45, width - left, height * 0.25), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("定时打铃 · 背景音乐 · 语音广播 · 音频导出"));
    });
}

QImage card_front(int width, int height) {
    const double s = height * 0.34;
    return card(width, height, QRectF(width * 0.08, height * 0.12, s, s), [&](QPainter& p) {
        const double left = width * 0.08 + s * 1.2;
        p.setFont(font(height / 8, true));
        p.drawText(QRectF(left, height * 0.12, width - left, s), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("关注我们"));
        p.setFont(font(height / 14, true));
        p.drawText(QRectF(width * 0.08, height * 0.55, width * 0.84, height * 0.12), Qt::AlignLeft,
                   QStringLiteral("自动广播系统"));
        p.setFont(font(height / 20, false));
        p.drawText(QRectF(width * 0.08, height * 0.7, width * 0.84, height * 0.1), Qt::AlignLeft,
                   QStringLiteral("定时打铃 · 背景音乐 · 语音广播"));
        // Still in the small font set for the line above.
        p.drawText(QRectF(width * 0.08, height * 0.84, width * 0.84, height * 0.1), Qt::AlignRight,
                   QStringLiteral("点击翻到背面"));
    });
}

// Doesn't go through card(), because the back has a plain light ground with dark text instead of
// the gradient.
QImage card_back(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(0xf4, 0xf7, 0xfb));
    QPainter p(&img);
    smooth(p);
    p.fillRect(QRectF(0, 0, width, height * 0.06), deep);
    p.fillRect(QRectF(0, height * 0.94, width, height * 0.06), deep);
    // The square begins at 0.76 of the width and is 0.36 of the height wide, so it fits only if
    // the picture is at least 1.5 times as wide as high.
    draw_speaker(p, QRectF(width * 0.76, height * 0.2, height * 0.36, height * 0.36), 3, light);
    p.setPen(deep);
    p.setFont(font(height / 12, true));
    p.drawText(QRectF(width * 0.08, height * 0.14, width * 0.6, height * 0.14), Qt::AlignLeft,
               QStringLiteral("感谢您的关注"));
    p.setFont(font(height / 20, false));
    const QString lines[] = {
        QStringLiteral("按作息时间表自动打铃"), QStringLiteral("歌曲任务定时播放背景音乐"),
        QStringLiteral("文字转语音，立即或定时广播"), QStringLiteral("可选广播前奏与背景音乐")};
    // The lines start at 0.38, 0.49, 0.60 and 0.71 of the height; the last box ends at 0.80, above
    // the closing line at 0.84.
    double y = height * 0.38;
    for (const QString& line : lines) {
        p.drawText(QRectF(width * 0.08, y, width * 0.7, height * 0.09), Qt::AlignLeft,
                   QStringLiteral("● ") + line);
        y += height * 0.11;
    }
    p.drawText(QRectF(width * 0.08, height * 0.84, width * 0.84, height * 0.08), Qt::AlignRight,
               QStringLiteral("点击关闭"));
    return img;
}

}  // namespace artwork
