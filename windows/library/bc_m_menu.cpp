/*
 * Turns a group of menu items into a pop-up and the chosen item into a named event. popmenu
 * numbers the visible items, waits for the choice, removes the menu and only then triggers the
 * event on the window. The colours come from style_sheet, which tests the desktop palette against
 * the fixed background.
 */
#include "windows/library/bc_m_menu.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/runtime/named_event.h"
#include "platform/shell/popup_menu.h"

namespace {

// Relative luminance by the WCAG formula: 0 for black, 1 for white.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The submenus point at this object's own items, so hiding an item after construction takes effect
// at the next popmenu.
bc_m_menu::bc_m_menu()
    : m_addmusic{QStringLiteral("添加歌曲"), {&m_addmusic_file, &m_addmusic_dir, &m_addmusic_music}},
      m_deletemusic{QStringLiteral("删除歌曲"), {&m_deletemusic_single, &m_deletemusic_all}},
      m_musicclass{QStringLiteral("歌曲分类"),
                   {&m_musicclass_new, &m_musicclass_delete, &m_musicclass_edit}} {}

QByteArray bc_m_menu::popmenu(const bc_m_submenu& sub, QWidget* window, const QPoint& at) {
    const qint32 handle = createpopupmenu();
    std::vector<const bc_m_menu_item*> shown;
    for (const bc_m_menu_item* item : sub.items) {
        if (!item->visible)
            continue;
        // Ids are positions among the visible items, from 1, since 0 means that nothing was
        // chosen. With the second of three items hidden, the third gets id 2, so the id is looked
        // up in shown, not in sub.items.
        shown.push_back(item);
        appendmenu(handle, mf_string, qint32(shown.size()), item->text);
    }
    setmenustyle(handle, style_sheet());
    const QPoint screen = window ? window->mapToGlobal(at) : at;
    const qint32 id = trackpopupmenu(handle, tpm_returncmd, screen.x(), screen.y(), 0, window, 0);
    destroymenu(handle);
    if (id < 1 || id > qint32(shown.size()) || !window)
        return {};
    const QByteArray event = shown[id - 1]->event;
    trigger_event(window, event.constData());
    return event;
}

QByteArray bc_m_menu::popmenu_under(const bc_m_submenu& sub, QWidget* button) {
    QWidget* window = button->window();
    return popmenu(sub, window, button->mapTo(window, QPoint(0, button->height())));
}

QString bc_m_menu::style_sheet() {
    const QColor background(166, 202, 240);
    const QPalette palette = QApplication::palette();
    // The window-background colour is the text colour unless it would vanish on the light blue.
    QColor text = palette.color(QPalette::Base);
    // 4.5 is the WCAG minimum for normal text. White on this blue reaches only about 1.7, so the
    // palette's Text colour is tried next; black, at about 12.3, is the last resort.
    if (contrast(text, background) < 4.5)
        text = contrast(palette.color(QPalette::Text), background) >= 4.5 ? palette.color(QPalette::Text)
                                                                          : QColor(Qt::black);
    return QStringLiteral(
               "QMenu { font-family: Tahoma; font-size: 8pt; font-weight: 400; color: %1; background: %2; }"
               "QMenu::item:selected { color: %3; background: %4; }")
        .arg(text.name(), background.name(), palette.color(QPalette::HighlightedText).name(),
             palette.color(QPalette::Highlight).name());
}
