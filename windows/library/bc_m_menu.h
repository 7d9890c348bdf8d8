#pragma once
// The song pop-up menu: the add, delete and class commands shown under a window's buttons. It holds no
// logic: a chosen item triggers the event of its name on the window that showed it, before the showing
// call returns; a window without that event ignores the choice. Callers make one per button press.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

struct bc_m_menu_item {
    QString text;
    QByteArray event;  // the owning window's event this item triggers
    bool visible = true;
};

struct bc_m_submenu {
    QString text;
    std::vector<bc_m_menu_item*> items;
};

class bc_m_menu {
  public:
    bc_m_menu();
    bc_m_menu(const bc_m_menu&) = delete;
    bc_m_menu& operator=(const bc_m_menu&) = delete;

    bc_m_menu_item m_addmusic_file{QStringLiteral("添加文件"), "ue_music_addfile"};
    bc_m_menu_item m_addmusic_dir{QStringLiteral("添加目录"), "ue_music_adddir"};
    bc_m_menu_item m_addmusic_music{QStringLiteral("歌库导入"), "ue_music_addmusic"};
    bc_m_menu_item m_deletemusic_single{QStringLiteral("删除单曲"), "ue_music_deletesingle"};
    bc_m_menu_item m_deletemusic_all{QStringLiteral("删除全部"), "ue_music_deleteall"};
    bc_m_menu_item m_musicclass_new{QStringLiteral("增加分类"), "ue_class_new"};
    bc_m_menu_item m_musicclass_delete{QStringLiteral("删除分类"), "ue_class_delete"};
    bc_m_menu_item m_musicclass_edit{QStringLiteral("编辑分类"), "ue_class_edit"};

    bc_m_submenu m_addmusic;
    bc_m_submenu m_deletemusic;
    bc_m_submenu m_musicclass;

    // Shows the visible items of `sub` with the top-left corner at `at` (pixels of `window`) and, when
    // one is chosen, triggers its event on `window`. Answers the event triggered; empty when dismissed.
    QByteArray popmenu(const bc_m_submenu& sub, QWidget* window, const QPoint& at);
    // The same at the lower-left corner of `button`, in the coordinates of the window that holds it.
    QByteArray popmenu_under(const bc_m_submenu& sub, QWidget* button);

    // The menu's look: light blue, with a text colour that stays readable on the desktop's palette.
    static QString style_sheet();
};
