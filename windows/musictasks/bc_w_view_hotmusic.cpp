/*
 * Edits one favourite song and writes it straight to bc_t_playlist. The base song_line_window
 * supplies the fields and entries_accepted; this class arranges them, starts in the name and
 * builds the update. There is no time edit here, and the statement leaves playtime alone.
 */
#include "windows/musictasks/bc_w_view_hotmusic.h"

#include <QGroupBox>
#include <QLineEdit>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "foundation/window_registry.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/nullable.h"
#include "windows/musictasks/song_settings.h"

TOLVANE_WINDOW(bc_w_view_hotmusic)

using song_settings::number_of;

// The 3 matches the place of the play count in the parameter: musicid 1, name 2, count 3.
bc_w_view_hotmusic::bc_w_view_hotmusic(QWidget* parent)
    : song_line_window(parent, QStringLiteral("次数："), QStringLiteral("音量："), 3) {
    set_size(2130, 708);
    gb_1->setGeometry(pbrect(30, 16, 2065, 470));
    st_1->move(pbx(70), pby(82));
    sle_name->setGeometry(pbrect(370, 64, 880, 84));
    st_3->setGeometry(pbrect(1290, 82, 170, 64));
    em_times->setGeometry(pbrect(1460, 64, 150, 84));
    st_6->setGeometry(pbrect(1660, 82, 170, 64));
    em_volume->setGeometry(pbrect(1830, 64, 200, 84));
    st_7->move(pbx(70), pby(220));
    st_path->setGeometry(pbrect(370, 196, 1660, 240));
    place_buttons(516, {sle_name, em_times, em_volume});
}

void bc_w_view_hotmusic::on_open() {
    song_line_window::on_open();
    sle_name->setFocus();
}

void bc_w_view_hotmusic::cb_ok_clicked() {
    const QString name = trim_blanks(sle_name->text());
    if (!entries_accepted())
        return;
    // Five values for five question marks, bound in this order, with il_id last to pick the row.
    save(
        QStringLiteral("update bc_t_playlist set musicname = ?, playtimes = ?, playvolume = ?, musicpath = ? "
                       "where musicid = ?"),
        {name, qint64(number_of(em_times->text())), qint64(number_of(em_volume->text())), st_path->text(),
         il_id});
}
