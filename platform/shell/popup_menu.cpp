/*
 * Builds pop-up menus item by item in a static handle table, shows them as Qt menus and reports
 * the choice. Callers hold only the integer handle, and an item refers to its sub-menu by handle
 * too, looked up anew on each descent. trackpopupmenu gets an id from Qt or from the installed
 * responder, checks it against the menu, then returns it or sends it to a window. Id 0 stands for
 * no choice throughout.
 */
#include "platform/shell/popup_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSet>
#include <QWidget>

#include "platform/shell/handle_table.h"
#include "platform/shell/window_message.h"

namespace {

handle_table<popup_menu>& menus() {
    static handle_table<popup_menu> t;
    return t;
}

popup_menu_responder& responder() {
    static popup_menu_responder r;
    return r;
}

bool item_disabled(const popup_menu_item& item) {
    return item.flags & (mf_grayed | mf_disabled);
}

// The sub-menu an item opens. `open` holds the menus on the way down, so a menu listed inside itself
// ends the descent.
const popup_menu* sub_menu(const popup_menu_item& item, const QSet<const popup_menu*>& open) {
    if (!(item.flags & mf_popup))
        return nullptr;
    const popup_menu* sub = menus().find(item.id);
    return sub && !open.contains(sub) ? sub : nullptr;
}

// Removing the menu again on return makes `open` the current path, not all menus seen: one
// sub-menu may stand under two items, but not inside itself.
void fill(QMenu& target, const popup_menu& menu, QSet<const popup_menu*>& open) {
    open.insert(&menu);
    for (const popup_menu_item& item : menu.items) {
        if (item.flags & mf_separator) {
            target.addSeparator();
        } else if (item.flags & mf_popup) {
            QMenu* sub = target.addMenu(item.text);
            if (const popup_menu* inner = sub_menu(item, open))
                fill(*sub, *inner, open);
            sub->setEnabled(!item_disabled(item));
        } else {
            QAction* action = target.addAction(item.text);
            // exec() reads the chosen id back from here.
            action->setData(item.id);
            action->setEnabled(item.enabled());
            action->setCheckable(item.flags & mf_checked);
            action->setChecked(item.flags & mf_checked);
        }
    }
    open.remove(&menu);
}

// Depth first, and stops at the first match so that a later sub-menu can't reset `found`.
// enabled() is false for mf_popup items, so a sub-menu's own handle doesn't count as a choice and
// its grey state is tested apart.
bool offers(const popup_menu& menu, qint32 id, QSet<const popup_menu*>& open) {
    open.insert(&menu);
    bool found = false;
    for (const popup_menu_item& item : menu.items) {
        if (item.enabled() && item.id == id) {
            found = true;
        } else if (const popup_menu* inner = sub_menu(item, open); inner && !item_disabled(item)) {
            found = offers(*inner, id, open);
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
    menu.setStyleSheet(style_sheet);
    QSet<const popup_menu*> open;
    fill(menu, *this, open);
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

bool popup_menu::offers(qint32 id) const {
    QSet<const popup_menu*> open;
    // The :: is needed: inside the class, plain offers would name this member.
    return ::offers(*this, id, open);
}

qint32 createpopupmenu() {
    return menus().add(popup_menu{});
}

qint32 appendmenu(qint32 hmenu, qint32 wflags, qint32 widnewitem, const QString& lpnewitem) {
    popup_menu* menu = menus().find(hmenu);
    if (!menu)
        return 0;
    menu->items.push_back({widnewitem, lpnewitem, wflags});
    return 1;
}

qint32 trackpopupmenu(qint32 hmenu, qint32 wflags, qint32 x, qint32 y, qint32 /*nreserved*/, QWidget* hwnd,
                      qint32 /*lprc*/) {
    const popup_menu* shown = menus().find(hmenu);
    if (!shown)
        return 0;
    // A copy: the window's handler may destroy the menu while it runs.
    const popup_menu menu = *shown;
    const QPoint at(x, y);
    qint32 id = responder() ? responder()(menu, at) : menu.exec(at);
    // The responder may answer any number, so unknown and disabled ids turn into 0 here.
    if (id != 0 && !menu.offers(id))
        id = 0;
    if (wflags & tpm_returncmd)
        return id;
    if (id == 0)
        return 0;
    send_message(hwnd, wm_command, static_cast<quint32>(id), 0);
    return 1;
}

// Sub-menus have handles of their own and stay until destroyed themselves.
qint32 destroymenu(qint32 hmenu) {
    return menus().remove(hmenu) ? 1 : 0;
}

qint32 setmenustyle(qint32 hmenu, const QString& style_sheet) {
    popup_menu* menu = menus().find(hmenu);
    if (!menu)
        return 0;
    menu->style_sheet = style_sheet;
    return 1;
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
