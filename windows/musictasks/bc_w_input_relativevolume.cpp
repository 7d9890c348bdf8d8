/*
 * Asks for one volume figure and hands it back as the window's answer. on_open puts the parameter
 * into the edit, OK passes the edit to answer_volume and Cancel closes with an empty string. The
 * buttons reach their handlers by name through trigger_event, so the strings in the constructor
 * must match the method names.
 */
#include "windows/musictasks/bc_w_input_relativevolume.h"

#include <QGroupBox>
#include <QLineEdit>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "windows/broadcasting/volume_input.h"
#include "windows/musictasks/song_settings.h"

TOLVANE_WINDOW(bc_w_input_relativevolume)

using namespace song_settings;

bc_w_input_relativevolume::bc_w_input_relativevolume(QWidget* parent) : pqx_w_master(parent) {
    setWindowTitle(QStringLiteral("歌曲音量"));
    set_frame(true, true, false, false, false);
    set_size(1531, 656);

    st_3 = hint(
        this,
        QStringLiteral("说明：通过设置所有歌曲的播放音量来平衡歌曲与播音的相对音量，当您感觉到时歌曲音量"
                       "较大而播音音量较小时，应该将此值降低（通常为30-40），同时加大功放设备的音量即可。"),
        70, 50, 1390);
    st_3->setWordWrap(true);
    st_3->resize(st_3->width(), pby(216));
    cb_cancel = button(this, QStringLiteral("取消(C)"), {1080, 470, 400, 112});
    cb_ok = button(this, QStringLiteral("确定(&O)"), {660, 470, 400, 112});
    st_2 = caption(this, QStringLiteral("值必须在：0-100之间。"), 760, 318, 660);
    em_1 = new pqx_o_em(this);
    em_1->setmask(QStringLiteral("###"));
    em_1->setspin(true, 0, 100, 1);
    em_1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    em_1->setGeometry(pbrect(370, 300, 360, 92));
    st_1 = caption(this, QStringLiteral("歌曲音量："), 70, 318, 300);
    gb_1 = new QGroupBox(this);
    gb_1->setGeometry(pbrect(30, 8, 1460, 430));
    // Created last, the group box would lie on top of the other controls; lower() puts it behind
    // them.
    gb_1->lower();

    setTabOrder(em_1, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    set_cancel_button(cb_cancel);
    cb_ok->setDefault(true);
    // One value to give: Enter in it gives it.
    em_1->ib_entertab = false;
    set_default_button(cb_ok);
    // Three digits fill the edit: the focus moves on, as after Tab.
    connect(em_1->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited follows typing and not text set by code, so opening the window with "100"
        // leaves the focus in the edit.
        if (text.size() >= 3)
            cb_ok->setFocus(Qt::TabFocusReason);
    });
    connect(cb_ok, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_ok_clicked"); });
    connect(cb_cancel, &QPushButton::clicked, this, [this] { trigger_event(this, "cb_cancel_clicked"); });
}

void bc_w_input_relativevolume::on_open() {
    pqx_w_master::on_open();
    // The parameter is a single value, so it is used whole and not split into fields.
    em_1->settext(is_parm);
    // First in the tab order: the keys type the value.
    em_1->setFocus();
}

void bc_w_input_relativevolume::cb_ok_clicked() {
    answer_volume(this, em_1, QStringLiteral("相对音量的值必须在0-100之间！"));
}

void bc_w_input_relativevolume::cb_cancel_clicked() {
    // The empty string differs from every number, so a caller can tell Cancel from a chosen volume
    // of 0.
    close_with_return(this, QString());
}
