/*
 * Lays out the draft page: a button row, the keyword field, the list of drafts and a frameless
 * pane for the text of one. Nothing is retrieved or connected here, so the lists start without
 * rows from this code.
 */
#include "mainwindow/shell/tabpage_draft.h"

#include "mainwindow/shell/page_controls.h"

using namespace page_controls;

tabpage_draft::tabpage_draft(QWidget* parent) : QWidget(parent) {
    gb_draft = group(this, QString(), 0, 0, 2135, 140);
    cb_newdraft = button(this, QStringLiteral("增加文稿"), 14, 20, 421, 112);
    cb_deletedraft = button(this, QStringLiteral("删除文稿"), 434, 20, 421, 112);
    cb_editdraft = button(this, QStringLiteral("编辑文稿"), 855, 20, 421, 112);
    cb_viewdraft = button(this, QStringLiteral("文稿详情"), 1275, 20, 421, 112);
    cb_draft_trybc = button(this, QStringLiteral("文稿试听"), 1696, 20, 421, 112);
    st_2 = label(this, QStringLiteral("搜索关键字："), 0, 168, 343, 48);
    sle_content = new pqx_o_slefind(this);
    sle_content->is_column = QStringLiteral("Content");
    place(sle_content, 347, 148, 1787, 88);
    dw_draft = new bc_o_dw(this);
    dw_draft->ib_fullrowselect = true;
    dw_draft->ib_rowcolor = true;
    dw_draft->ib_clickheadersort = true;
    place(dw_draft, 0, 248, 2135, 1192);
    dw_draftcontent = new bc_o_dw(this);
    dw_draftcontent->setFrameStyle(QFrame::NoFrame);
    // The list ends at 248 + 1192 = 1440; the pane starts 4 lower and ends at 1828. A change to
    // one height has to move the other.
    place(dw_draftcontent, 0, 1444, 2135, 384);
}
