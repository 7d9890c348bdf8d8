#include "platform/shell/popup_menu.h"

#include <QAction>
#include <QCursor>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QWidget>

#include "platform/shell/window_message.h"

namespace {

struct menu_table {
    QHash<qint32, popup_menu> menus;
    qint32 next = 1;
};

menu_table& table() {
    static menu_table t;
    return t;
}

popup_menu_responder& responder() {
    static popup_menu_responder r;
    return r;
}

// `open` holds the menus on the way down, so a menu listed as its own sub-menu ends the descent.
void fill(QMenu& target, const popup_menu& menu, QSet<const popup_menu*>& open) {
    open.insert(&menu);
    for (const popup_menu_item& item : menu.items) {
        if (item.flags & mf_separator) {
            target.addSeparator();
            continue;
        }
        if (item.flags & mf_popup) {
            QMenu* sub = target.addMenu(item.text);
            const auto it = table().menus.constFind(item.id);
            if (it != table().menus.constEnd() && !open.contains(&it.value()))
                fill(*sub, it.value(), open);
            sub->setEnabled(!(item.flags & (mf_grayed | mf_disabled)));
            continue;
        }
        QAction* action = target.addAction(item.text);
        action->setData(item.id);
        action->setEnabled(item.enabled());
        if (item.flags & mf_checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    open.remove(&menu);
}

bool offers(const popup_menu& menu, qint32 id, QSet<const popup_menu*>& open) {
    open.insert(&menu);
    bool found = false;
    for (const popup_menu_item& item : menu.items) {
        if (item.enabled() && item.id == id)
            found = true;
        if (!found && (item.flags & mf_popup) && !(item.flags & (mf_grayed | mf_disabled))) {
            const auto it = table().menus.constFind(item.id);
            if (it != table().menus.constEnd() && !open.contains(&it.value()))
                found = offers(it.value(), id, open);
        }
        if (found)
            break;
    }
    open.remove(&menu);
    return found;
}

}  // namespace

qint32 popup_menu::exec(const QPoint& at) const {
    QMenu menu;
    QSet<const popup_menu*> open;
    fill(menu, *this, open);
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

bool popup_menu::offers(qint32 id) const {
    QSet<const popup_menu*> open;
    return ::offers(*this, id, open);
}

qint32 createpopupmenu() {
    const qint32 handle = table().next++;
    table().menus.insert(handle, popup_menu{});
    return handle;
}

qint32 appendmenu(qint32 hmenu, qint32 wflags, qint32 widnewitem, const QString& lpnewitem) {
    const auto it = table().menus.find(hmenu);
    if (it == table().menus.end())
        return 0;
    it->items.push_back({widnewitem, lpnewitem, wflags});
    return 1;
}

qint32 trackpopupmenu(qint32 hmenu, qint32 wflags, qint32 x, qint32 y, qint32 /*nreserved*/, QWidget* hwnd,
                      qint32 /*lprc*/) {
    const auto it = table().menus.constFind(hmenu);
    if (it == table().menus.constEnd())
        return 0;
    // A copy: the window's handler may destroy the menu while it runs.
    const popup_menu menu = it.value();
    const QPoint at(x, y);
    qint32 id = responder() ? responder()(menu, at) : menu.exec(at);
    if (id != 0 && !menu.offers(id))
        id = 0;
    if (wflags & tpm_returncmd)
        return id;
    if (id == 0)
        return 0;
    send_message(hwnd, wm_command, static_cast<quint32>(id), 0);
    return 1;
}

qint32 destroymenu(qint32 hmenu) {
    return table().menus.remove(hmenu) ? 1 : 0;
}

quint32 getcursorpos(pqx_s_point& lppoint) {
    const QPoint p = QCursor::pos();
    lppoint.x = p.x();
    lppoint.y = p.y();
    return 1;
}

void set_popup_menu_responder(popup_menu_responder r) {
    responder() = std::move(r);
}
