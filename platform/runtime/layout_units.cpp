/*
 * Gives the application its fonts, style and locale, and builds fonts and text colours for single
 * controls. install_program_look does the global part and needs a QApplication to exist; the other
 * functions work one font or control at a time.
 */
#include "platform/runtime/layout_units.h"

#include <QApplication>
#include <QColor>
#include <QLocale>
#include <QProxyStyle>
#include <QWidget>

namespace {

class program_style : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                return 3;
            case PM_TabBarTabHSpace:
                return 8;
            default:
                // Every other metric comes from the base style.
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

}  // namespace

void install_font_substitutes() {
    const QStringList cjk{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Droid Sans Fallback")};
    // Qt turns to a substitute only when the named family isn't installed.
    for (const char* family : {"宋体", "微软雅黑", "新宋体", "黑体", "SimSun", "Microsoft YaHei"})
        QFont::insertSubstitutions(QString::fromUtf8(family), cjk);
}

void install_program_look() {
    install_font_substitutes();
    // QApplication takes ownership of the style and deletes it.
    QApplication::setStyle(new program_style);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
}

QFont pb_font(const QString& family, int points, int weight) {
    QFont f(family, points);
    // 400 is normal, 700 bold: the CSS scale Qt 6 uses too.
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

void set_text_color(QWidget* control, long rgb) {
    // Works on a copy of the palette, so the control's other colours stay.
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, pb_color(rgb));
    control->setPalette(p);
}
