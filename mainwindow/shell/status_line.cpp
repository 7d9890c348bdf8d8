#include "mainwindow/shell/status_line.h"

#include <QLabel>
#include <optional>

#include "platform/runtime/layout_units.h"

namespace {

// red + 256 × green + 65536 × blue
std::optional<long> colour_of(const QString& name) {
    const QString upper = name.toUpper();
    if (upper == QLatin1String("RED"))
        return 255;
    if (upper == QLatin1String("GREEN"))
        return 65280;
    if (upper == QLatin1String("BLUE"))
        return 16711680;
    return std::nullopt;
}

}  // namespace

void write_status_line(QLabel* line, const QString& text, const QString& colour) {
    const auto rgb = colour_of(colour);
    if (!rgb || !line)
        return;
    QPalette p = line->palette();
    // Set only on a change: a palette change repaints and this runs every second.
    if (p.color(QPalette::WindowText) != pb_color(*rgb)) {
        p.setColor(QPalette::WindowText, pb_color(*rgb));
        line->setPalette(p);
    }
    line->setText(text);
}
