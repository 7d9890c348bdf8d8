/*
 * Wires a list of drafts, a keyword edit and a preview into one modal picker. on_open posts the
 * first retrieve and ties the keyword edit to the list. After that a retrieve, a row change or a
 * keyword change posts ue_retrieve to the preview, which looks up the list's current row only when
 * the event arrives. The OK button and a double-click both end in cb_ok_clicked, which answers
 * through close_with_return.
 */
#include "windows/broadcasting/bc_w_select_draft.h"

#include <QGroupBox>
#include <QLabel>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_slefind.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "windows/broadcasting/bc_d_select_draft.h"

TOLVANE_WINDOW(bc_w_select_draft)

namespace {

// The list: after each retrieve the searched column joins each draft's name and text (a null part is
// empty), so the keyword may run from the name into the text.
class draft_list : public pqx_o_dw {
  public:
    using pqx_o_dw::pqx_o_dw;
    // Filled in by the window's constructor once both controls exist. A plain QObject is enough,
    // as events are only posted to it.
    QObject* preview = nullptr;

    void ue_retrieve() override {
        pqx_o_dw::ue_retrieve();
        retrieve();
        for (long r = 1; r <= rowcount(); ++r)
            setitem(r, QStringLiteral("content"),
                    text_or_empty(getitemstring(r, QStringLiteral("draftname"))) +
                        text_or_empty(getitemstring(r, QStringLiteral("draftcontent"))));
        // Joining the texts by setitem changes the rows, so the update flags are cleared
        // afterwards and the joined column doesn't count as an unsaved edit.
        resetupdate();
        post_event(preview, "ue_retrieve");
    }
    void rowfocuschanged(long currentrow) override {
        pqx_o_dw::rowfocuschanged(currentrow);
        post_event(preview, "ue_retrieve");
    }
    long doubleclicked(int, int, long, const QString&) override {
        // Takes the same path as the OK button, so a double-click without a current row gets the
        // same message.
        trigger_event(window(), "cb_ok_clicked");
        return 0;
    }
};

// The preview shows the list's current draft, or one empty line when there is none.
class draft_preview : public pqx_o_dw {
  public:
    using pqx_o_dw::pqx_o_dw;
    // ue_retrieve dereferences this, so it has to be set before the first event is posted to the
    // preview.
    pqx_o_dw* list = nullptr;

    void constructor() override {
        pqx_o_dw::constructor();
        of_setreadonly(false);
    }
    void ue_retrieve() override {
        pqx_o_dw::ue_retrieve();
        const long row = list->getrow();
        if (row <= 0) {
            // The reset drops the previous draft first, so that the row appended by insertrow(0)
            // is the only one.
            reset();
            scrolltorow(insertrow(0));
        } else {
            retrieve({list->getitem(row, QStringLiteral("draftid"))});
        }
    }
};

// The keyword edit: the preview follows every change of the filter.
class keyword_edit : public pqx_o_slefind {
  public:
    using pqx_o_slefind::pqx_o_slefind;
    QObject* preview = nullptr;

    long ue_enchange() override {
        // The base class handles the change first; the preview is posted afterwards and so reads
        // the row that is current under the new filter.
        const long result = pqx_o_slefind::ue_enchange();
        post_event(preview, "ue_retrieve");
        return result;
    }
};

}  // namespace

bc_w_select_draft::bc_w_select_draft(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("请选择播音文稿"));
    set_frame(true, true, false, false, false);
    set_size(2647, 1724);

    st_1 = new QLabel(QStringLiteral("搜索关键字:"), this);
    st_1->setFont(pb_font());
    st_1->setGeometry(pbrect(41, 1484, 315, 48));

    auto* preview = new draft_preview(this);
    dw_2 = preview;
    dw_2->set_dataobject(bc_d_select_draft_content());
    dw_2->setGeometry(pbrect(32, 1004, 2533, 404));
    dw_2->setFrameStyle(QFrame::NoFrame);
    dw_2->setFocusPolicy(Qt::ClickFocus);

    auto* keyword = new keyword_edit(this);
    sle_1 = keyword;
    sle_1->setGeometry(pbrect(393, 1464, 1326, 88));
    // The joined column that draft_list::ue_retrieve fills, not the stored text alone.
    sle_1->is_column = QStringLiteral("Content");

    cb_cancel = new pqx_o_cb(this);
    cb_cancel->setText(QStringLiteral("取消(&C)"));
    cb_cancel->setGeometry(pbrect(2149, 1444, 416, 124));
    cb_cancel->setCursor(Qt::PointingHandCursor);
    cb_ok = new pqx_o_cb(this);
    cb_ok->setText(QStringLiteral("选择(&O)"));
    cb_ok->setGeometry(pbrect(1733, 1444, 416, 124));
    cb_ok->setCursor(Qt::PointingHandCursor);

    auto* list = new draft_list(this);
    dw_1 = list;
    dw_1->set_dataobject(bc_d_select_draft());
    dw_1->setGeometry(pbrect(32, 32, 2533, 968));
    dw_1->ib_fullrowselect = true;

    gb_1 = new QGroupBox(this);
    gb_1->setGeometry(pbrect(14, 12, 2569, 1408));
    gb_2 = new QGroupBox(this);
    gb_2->setGeometry(pbrect(14, 1424, 2569, 172));
    // The boxes are created last and would otherwise lie over the controls they frame and take
    // their mouse clicks.
    gb_1->lower();
    gb_2->lower();

    // The typed locals are needed here, because the members' base types don't have these links.
    list->preview = dw_2;
    preview->list = dw_1;
    keyword->preview = dw_2;

    setTabOrder(dw_1, sle_1);
    setTabOrder(sle_1, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    set_cancel_button(cb_cancel);
    connect(cb_ok, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_ok_clicked"); });
    connect(cb_cancel, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_cancel_clicked"); });
}

void bc_w_select_draft::on_open() {
    pqx_w_master::on_open();
    // Posted, not triggered, so that the list is already tied to the keyword edit when its rows
    // arrive.
    post_event(dw_1, "ue_retrieve");
    sle_1->of_setdw(dw_1);
    sle_1->setFocus();
}

void bc_w_select_draft::cb_ok_clicked() {
    const long row = dw_1->getrow();
    // There is no current row when the list is empty, for instance under a keyword that nothing
    // matches. The picker then stays open.
    if (row <= 0) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择文稿"), mb_icon::exclamation,
                   mb_buttons::ok);
        return;
    }
    close_with_return(this, QString::number(dw_1->getitem(row, QStringLiteral("draftid")).toLongLong()));
}

void bc_w_select_draft::cb_cancel_clicked() {
    close_with_return(this, QString());
}
