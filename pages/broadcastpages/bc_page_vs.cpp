/*
 * Manages two lists on one tab, voice schemes and background music, with audition, view, new, edit
 * and delete for each. Handlers that act on a row get it from current(), then check the preset
 * flag where presets are restricted. Changes to either list are followed by a refresh of the
 * matching picker on the broadcast page, which would otherwise offer outdated entries. Auditions
 * go through the main window's playing methods and are refused while ib_broadcast is set.
 */
#include "pages/broadcastpages/bc_page_vs.h"

#include <QFileInfo>

#include "app/globals.h"
#include "foundation/list_rows.h"
#include "foundation/bc_o_ddlb_bm.h"
#include "foundation/bc_o_ddlb_vs.h"
#include "foundation/window_parm.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_vs.h"
#include "pages/broadcastpages/bc_d_broadcastpages.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "windows/broadcasting/bc_w_input_bmvolume.h"
#include "windows/broadcasting/bc_w_view_bmmusic.h"
#include "windows/broadcasting/bc_w_view_vs.h"
#include "windows/library/library_save.h"

namespace {

// Opens the voice scheme window modally; the answer comes back trimmed, and the new and edit
// handlers take a blank one to mean that nothing changed.
QString open_vs(const QString& mode, const QString& id = QString()) {
    bc_w_view_vs window;
    return trim_blanks(open_with_parm(&window, id.isEmpty() ? make_parm({mode}) : make_parm({mode, id})));
}

// Does the same for the music window. Its callers here do not use the answer: they refresh after
// an edit or a new entry whatever it was.
QString open_bm(const QString& mode, const QString& id = QString()) {
    bc_w_view_bmmusic window;
    return trim_blanks(open_with_parm(&window, id.isEmpty() ? make_parm({mode}) : make_parm({mode, id})));
}

// Only sysflag 1 marks a preset; a null flag reads as 0, so such a row counts as the operator's
// own.
bool is_preset(pqx_o_dw& list, long row) {
    return list.getitemnumber(row, QStringLiteral("sysflag")).value_or(0) == 1;
}

}  // namespace

// Needs tab_b and its scheme page to exist already. A double-click differs between the lists: on a
// voice scheme it starts an audition, on a music entry it opens the view window.
bc_page_vs::bc_page_vs(bc_w_main& main) : QObject(&main), w(main), page(*main.tab_b->tabpage_vs) {
    page.dw_vs->set_dataobject(bc_d_brow_vs());
    page.dw_vs->settransobject(sqlca());
    page.dw_vs->retrieve_body = [this] { dw_vs_ue_retrieve(); };
    page.dw_bmmusic->set_dataobject(bc_d_brow_bmmusic());
    page.dw_bmmusic->settransobject(sqlca());
    page.dw_bmmusic->retrieve_body = [this] { dw_bmmusic_ue_retrieve(); };

    connect(page.dw_vs, &dw_control::event_doubleclicked, this, [this] { cb_vs_try_clicked(); });
    connect(page.cb_vs_try, &QPushButton::clicked, this, [this] { cb_vs_try_clicked(); });
    connect(page.cb_vs_new, &QPushButton::clicked, this, [this] { cb_vs_new_clicked(); });
    connect(page.cb_vs_edit, &QPushButton::clicked, this, [this] { cb_vs_edit_clicked(); });
    connect(page.cb_vs_delete, &QPushButton::clicked, this, [this] { cb_vs_delete_clicked(); });
    connect(page.cb_vs_view, &QPushButton::clicked, this, [this] { cb_vs_view_clicked(); });
    connect(page.dw_bmmusic, &dw_control::event_doubleclicked, this, [this] { cb_bmmusic_view_clicked(); });
    connect(page.cb_bmmusic_view, &QPushButton::clicked, this, [this] { cb_bmmusic_view_clicked(); });
    connect(page.cb_bmmusic_try, &QPushButton::clicked, this, [this] { cb_bmmusic_try_clicked(); });
    connect(page.cb_bmmusic_edit, &QPushButton::clicked, this, [this] { cb_bmmusic_edit_clicked(); });
    connect(page.cb_bmmusic_delete, &QPushButton::clicked, this, [this] { cb_bmmusic_delete_clicked(); });
    connect(page.cb_bmmusic_new, &QPushButton::clicked, this, [this] { cb_bmmusic_new_clicked(); });
}

// Rows count from 1, which leaves 0 free to mean "no row". With five rows, a getrow of 3 gives 3,
// while 0 or an outdated 6 gives 0.
long bc_page_vs::current(pqx_o_dw& list) {
    const long row = list.getrow();
    return row >= 1 && row <= list.rowcount() ? row : 0;
}

void bc_page_vs::refresh_vs_picker() {
    w.tab_b->tabpage_bc->dw_ddlb_vs->of_refresh();
}

void bc_page_vs::refresh_bm_picker() {
    w.tab_b->tabpage_bc->dw_ddlb_bm->of_refresh();
}

// Returns true when the action is refused, after showing the given message, so callers can simply
// return. The row must be valid: callers test row == 0 first in the same condition, and the short
// circuit keeps this from running without a row.
bool bc_page_vs::preset_vs(long row, const QString& refusal) {
    if (!is_preset(*page.dw_vs, row))
        return false;
    messagebox(QStringLiteral("提示"), refusal, mb_icon::exclamation, mb_buttons::ok);
    return true;
}

// Voice schemes.

void bc_page_vs::dw_vs_ue_retrieve() {
    page.dw_vs->retrieve();
    page.dw_vs->of_selectrow();
}

// Auditions the selected scheme with a test sentence. The checks run from cheap to costly:
// selection, running broadcast, then a query that the scheme is still stored.
void bc_page_vs::cb_vs_try_clicked() {
    const long row = current(*page.dw_vs);
    if (row == 0) {
        messagebox(gs_sysname, QStringLiteral("请选择您要试听的播音方案!"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    if (w.ib_broadcast) {
        messagebox(gs_sysname, QStringLiteral("系统正在播音，不可操作！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    const qint32 vsid = qint32(page.dw_vs->getitemnumber(row, QStringLiteral("vsid")).value_or(0));
    const qint32 engine = qint32(page.dw_vs->getitemnumber(row, QStringLiteral("engineid")).value_or(0));
    // A scheme deleted since the list was loaded can't be auditioned.
    qint32 stored = 0;
    // A failed query is treated like a deleted scheme, so nothing is spoken unless the database
    // confirms the vsid.
    if (!sqlca().select_into(QStringLiteral("select count(*) from bc_t_vs where vsid = ?"), {vsid}, {stored}) ||
        stored == 0) {
        messagebox(gs_sysname, QStringLiteral("该播音方案已不存在，无法试听！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    // Read on every audition, so a changed oem.ini takes effect without a restart. A missing or
    // empty entry keeps the present name; a found one replaces the shared gs_sysname, so later
    // message titles carry it as well.
    is_appname = profilestring(runtime_paths::bare_name(QStringLiteral("oem.ini")), QStringLiteral("oem"),
                               QStringLiteral("软件名"), QString());
    if (!is_appname.isEmpty())
        gs_sysname = is_appname;
    // The engine id picks the language: 5, for example, gets the Chinese sentence with the system
    // name inserted, 3 the fixed English one. An id outside 1 to 5 leaves the sentence empty, so a
    // new engine needs its own branch here.
    QString sentence;
    if (engine == 1 || engine == 2 || engine == 5)
        sentence = QStringLiteral("感谢您使用") + gs_sysname + QStringLiteral("，这是测试语音效果。");
    else if (engine == 3 || engine == 4)
        sentence = QStringLiteral("Thank you for use VEXLO Intelligent Broadcast System,This is test information.");
    w.wf_broadcast_play(sentence, vsid, 0, false, true);
}

// The list is reloaded at once so that select_newest can find the new vsid; the picker is
// refreshed last, when the scheme is already stored.
void bc_page_vs::cb_vs_new_clicked() {
    if (open_vs(QStringLiteral("N")).isEmpty())
        return;
    trigger_event(page.dw_vs, "ue_retrieve");
    list_rows::select_newest(*page.dw_vs, "vsid");
    refresh_vs_picker();
}

void bc_page_vs::cb_vs_edit_clicked() {
    const long row = current(*page.dw_vs);
    if (row == 0 || preset_vs(row, QStringLiteral("系统预设播音效果不可编辑!")))
        return;
    if (open_vs(QStringLiteral("E"), list_rows::key_text(*page.dw_vs, row, "vsid")).isEmpty())
        return;
    // One row is enough here, as an edit changes no other scheme.
    page.dw_vs->reselectrow(row);
    refresh_vs_picker();
}

// Presets are refused before the question is asked, so the operator never confirms a delete that
// cannot happen.
void bc_page_vs::cb_vs_delete_clicked() {
    const long row = current(*page.dw_vs);
    if (row == 0 || preset_vs(row, QStringLiteral("系统预设播音效果不可删除!")))
        return;
    if (messagebox(QStringLiteral("询问"), QStringLiteral("确定删除当前播音效果吗?"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    // Removes the row from the list; the save carries the delete to the database. If it fails, the
    // reload shows the scheme again and the picker is refreshed from what is stored.
    page.dw_vs->deleterow(row);
    if (!save_library_list(*page.dw_vs))
        trigger_event(page.dw_vs, "ue_retrieve");
    page.dw_vs->of_selectrow();
    refresh_vs_picker();
}

void bc_page_vs::cb_vs_view_clicked() {
    const long row = current(*page.dw_vs);
    if (row == 0 || preset_vs(row, QStringLiteral("系统预设播音效果无法查看!")))
        return;
    // The window's own edit button refreshes this page after it saved.
    open_vs(QStringLiteral("V"), list_rows::key_text(*page.dw_vs, row, "vsid"));
}

// Background music.

void bc_page_vs::dw_bmmusic_ue_retrieve() {
    page.dw_bmmusic->retrieve();
    page.dw_bmmusic->of_selectrow();
}

// Has no preset check, unlike the view of a voice scheme: preset music may be opened here.
void bc_page_vs::cb_bmmusic_view_clicked() {
    const long row = current(*page.dw_bmmusic);
    if (row == 0) {
        messagebox(gs_sysname, QStringLiteral("请选择您要查看的音乐！"), mb_icon::stopsign, mb_buttons::ok);
        return;
    }
    open_bm(QStringLiteral("V"), list_rows::key_text(*page.dw_bmmusic, row, "bmid"));
}

void bc_page_vs::cb_bmmusic_try_clicked() {
    bc_o_dw& list = *page.dw_bmmusic;
    const long row = current(list);
    if (row == 0) {
        messagebox(gs_sysname, QStringLiteral("请选择您要试听的背景音乐！"), mb_icon::stopsign, mb_buttons::ok);
        return;
    }
    if (w.ib_broadcast) {
        messagebox(gs_sysname, QStringLiteral("系统正在进行播音，不可操作！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    // bmpath is taken relative to the Music folder under gs_syspath: "a.mp3" becomes Music/a.mp3
    // there. A null or blank value ends up as an empty file name, which the check below catches.
    const QString file = trim_blanks(list.getitemstring(row, QStringLiteral("bmpath")).value_or(QString()));
    const QString path = runtime_paths::join_path(runtime_paths::join_path(gs_syspath, QStringLiteral("Music")), file);
    // An entry without a file plays nothing (the player would take the Music folder itself).
    if (file.isEmpty() || !QFileInfo(path).isFile()) {
        messagebox(gs_sysname, QStringLiteral("背景音乐文件不存在，无法试听！"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    // A null name is passed as an empty string and a null volume as 0.
    w.wf_player_play(list.getitemstring(row, QStringLiteral("bmname")).value_or(QString()), path,
                     qint32(list.getitemnumber(row, QStringLiteral("bmvolume")).value_or(0)), 1);
}

// Works in two ways: a preset allows only its volume to be changed, through a small input window,
// while the operator's own entry opens in the full edit window. Both ways end in the same row
// reread and picker refresh.
void bc_page_vs::cb_bmmusic_edit_clicked() {
    bc_o_dw& list = *page.dw_bmmusic;
    const long row = current(list);
    if (row == 0) {
        messagebox(gs_sysname, QStringLiteral("请选择您要编辑的背景音乐！"), mb_icon::stopsign, mb_buttons::ok);
        return;
    }
    if (is_preset(list, row)) {
        messagebox(gs_sysname, QStringLiteral("系统预设背景音乐，您只能修改音乐音量！"), mb_icon::exclamation,
                   mb_buttons::ok);
        bc_w_input_bmvolume input;
        // The present volume goes in as text, so 60 is passed as "60", and the new one comes back
        // as text. A blank answer leaves the row and the picker untouched.
        const QString answer = trim_blanks(open_with_parm(
            &input, QString::number(qint64(list.getitemnumber(row, QStringLiteral("bmvolume")).value_or(0)))));
        if (answer.isEmpty())
            return;
        list.setitem(row, QStringLiteral("bmvolume"), answer.toInt());
        save_library_list(list);
    } else {
        open_bm(QStringLiteral("E"), list_rows::key_text(list, row, "bmid"));
    }
    // Runs whatever the outcome of the edit. After a failed volume save it matters most, since the
    // list then still holds a value that was not stored.
    list.reselectrow(row);
    refresh_bm_picker();
}

void bc_page_vs::cb_bmmusic_delete_clicked() {
    bc_o_dw& list = *page.dw_bmmusic;
    const long row = current(list);
    if (row == 0) {
        messagebox(gs_sysname, QStringLiteral("请选择您要删除的背景音乐！"), mb_icon::stopsign, mb_buttons::ok);
        return;
    }
    // Tested before the question, so a preset never gets as far as the confirmation.
    if (is_preset(list, row)) {
        messagebox(gs_sysname, QStringLiteral("系统预设背景音乐不可删除！"), mb_icon::exclamation, mb_buttons::ok);
        return;
    }
    if (messagebox(gs_sysname, QStringLiteral("您确定要删除当前背景音乐吗？"), mb_icon::question,
                   mb_buttons::yesno, 1) != 1)
        return;
    list.deleterow(row);
    // A failed save leaves the entry stored though its row is gone from the list, so the list is
    // loaded again to match the database.
    if (!save_library_list(list))
        trigger_event(page.dw_bmmusic, "ue_retrieve");
    refresh_bm_picker();
}

// Reloads and selects the entry with the newest bmid each time the window closes, even if nothing
// was added; in that case the selection moves to the newest existing entry.
void bc_page_vs::cb_bmmusic_new_clicked() {
    open_bm(QStringLiteral("N"));
    trigger_event(page.dw_bmmusic, "ue_retrieve");
    list_rows::select_newest(*page.dw_bmmusic, "bmid");
    refresh_bm_picker();
}
