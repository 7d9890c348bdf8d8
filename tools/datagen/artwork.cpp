#include "tools/datagen/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor deep(0x1f, 0x4e, 0x8c);
const QColor light(0x4f, 0x9d, 0xe0);

// The speaker inside `r`: a box, a cone, and arcs of sound to its right.
void draw_speaker(QPainter& p, const QRectF& r, int waves, const QColor& ink) {
    const double u = r.width() / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(r.left() + 2 * u, r.top() + 6 * u, 2.5 * u, 4 * u));
    QPainterPath cone;
    cone.moveTo(r.left() + 4.5 * u, r.top() + 6 * u);
    cone.lineTo(r.left() + 8 * u, r.top() + 2.5 * u);
    cone.lineTo(r.left() + 8 * u, r.top() + 13.5 * u);
    cone.lineTo(r.left() + 4.5 * u, r.top() + 10 * u);
    cone.closeSubpath();
    p.drawPath(cone);
    QPen pen(ink, std::max(1.0, 1.2 * u), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < waves; ++i) {
        const double radius = (2.5 + 2.2 * i) * u;
        const QPointF centre(r.left() + 8 * u, r.top() + 8 * u);
        p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -45 * 16,
                  90 * 16);
    }
}

QFont font(int pixels, bool bold) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A blue picture with the speaker in `speaker_at`; `text` writes on it in white.
QImage card(int width, int height, const QRectF& speaker_at, const std::function<void(QPainter&)>& text) {
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, light);
    g.setColorAt(1, deep);
    p.fillRect(img.rect(), g);
    draw_speaker(p, speaker_at, 3, Qt::white);
    p.setPen(Qt::white);
    text(p);
    return img;
}

}  // namespace

namespace artwork {

QImage speaker(int size, int waves, const QColor& tile) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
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
        p.drawText(QRectF(width * 0.08 + s * 1.2, height * 0.1, width, s), Qt::AlignVCenter,
                   QStringLiteral("Tolvane"));
        p.setFont(font(height / 18, true));
        p.drawText(QRectF(width * 0.08, height * 0.42, width * 0.84, height * 0.1), Qt::AlignLeft,
                   QStringLiteral("自动广播系统"));
        p.setFont(font(height / 26, false));
        const QString lines[] = {
            QStringLiteral("● 按作息时间自动打铃"), QStringLiteral("● 定时播放背景音乐与歌曲"),
            QStringLiteral("● 文字转语音，立即或定时广播"), QStringLiteral("● 广播前奏、背景音乐与音频导出")};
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
        p.drawText(QRectF(height * 0.2 + s * 1.2, 0, width, height * 0.6), Qt::AlignBottom,
                   QStringLiteral("Tolvane"));
        p.setFont(font(height / 7, false));
        p.drawText(QRectF(height * 0.2 + s * 1.2, height * 0.62, width, height * 0.3), Qt::AlignTop,
                   QStringLiteral("打铃 · 背景音乐 · 语音广播"));
    });
}

}  // namespace artwork
