#pragma once
// Pop-up menus built item by item under a handle and shown at a screen position.
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

struct pqx_s_point {
    qint32 x = 0;
    qint32 y = 0;
};

inline constexpr qint32 mf_string = 0;
inline constexpr qint32 mf_grayed = 1;
inline constexpr qint32 mf_disabled = 2;
inline constexpr qint32 mf_checked = 8;
// The item opens the menu whose handle is its id.
inline constexpr qint32 mf_popup = 16;
inline constexpr qint32 mf_separator = 2048;
inline constexpr qint32 tpm_returncmd = 256;

struct popup_menu_item {
    qint32 id = 0;
    QString text;
    qint32 flags = mf_string;
    bool enabled() const { return !(flags & (mf_grayed | mf_disabled | mf_separator | mf_popup)); }
};

class popup_menu {
  public:
    std::vector<popup_menu_item> items;
    // The menu's look as a Qt style sheet (sub-menus take it too); empty: the desktop's.
    QString style_sheet;

    // The id of the item chosen, here or in a sub-menu, or 0 when the menu was dismissed.
    qint32 exec(const QPoint& at) const;
    // Whether `id` names an enabled item of this menu or of its sub-menus.
    bool offers(qint32 id) const;
};

// A handle of a new, empty menu.
qint32 createpopupmenu();
// Non-zero when the item was appended.
qint32 appendmenu(qint32 hmenu, qint32 wflags, qint32 widnewitem, const QString& lpnewitem);
// Shows the menu at (x, y) and waits for the choice. With tpm_returncmd it answers the chosen id (0 for
// none); otherwise it answers non-zero when an item was chosen and sends wm_command with the id as
// wparam to hwnd (window_message.h). nreserved and lprc are not used.
qint32 trackpopupmenu(qint32 hmenu, qint32 wflags, qint32 x, qint32 y, qint32 nreserved, QWidget* hwnd,
                      qint32 lprc);
qint32 destroymenu(qint32 hmenu);
// Gives the menu its look (popup_menu::style_sheet); non-zero when the menu exists.
qint32 setmenustyle(qint32 hmenu, const QString& style_sheet);
// The mouse position on the screen; non-zero.
quint32 getcursorpos(pqx_s_point& lppoint);

// Tests: chooses in place of the user (the id to answer, 0 to dismiss); an empty responder shows menus again.
using popup_menu_responder = std::function<qint32(const popup_menu& menu, const QPoint& at)>;
void set_popup_menu_responder(popup_menu_responder responder);
