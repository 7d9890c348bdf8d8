/*
 * Supplies the building blocks of the song-settings dialogs: control factories, entry checks and
 * the database steps behind a save. The factories take layout units and convert them with pbrect.
 * The checks read the text of an edit, tell the operator what is wrong and give the focus back, so
 * a caller only has to stop on false. A time text should pass time_accepted before song_time_of
 * turns it into a value, and that value goes to fixed_time_clashes. store_song comes last and owns
 * the whole unit of work.
 */
#include "windows/musictasks/song_settings.h"

#include <QFrame>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_st.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/nullable.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_f_checkmusic.h"
#include "windows/library/song_files.h"

namespace song_settings {

pqx_o_st* caption(QWidget* parent, const QString& text, int x, int y, int width) {
    auto* st = new pqx_o_st(parent);
    st->setTextFormat(Qt::PlainText);
    st->setText(text);
    st->setAutoFillBackground(false);
    st->setGeometry(pbrect(x, y, width, 64));
    return st;
}

// A path may hold characters that look like markup; plain text shows them as they are. The text
// can be selected with the mouse, so a path can be copied although it can't be edited.
pqx_o_st* framed(QWidget* parent, int x, int y, int width, int height) {
    auto* st = new pqx_o_st(parent);
    st->setTextFormat(Qt::PlainText);
    st->setText(QString());
    st->setWordWrap(true);
    st->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    st->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    st->setTextInteractionFlags(Qt::TextSelectableByMouse);
    st->setGeometry(pbrect(x, y, width, height));
    return st;
}

pqx_o_st* hint(QWidget* parent, const QString& text, int x, int y, int width) {
    pqx_o_st* st = caption(parent, text, x, y, width);
    set_text_color(st, 255);
    return st;
}

// The mask sets how many digits fit, not which values are allowed: "###" has room for 999. Whoever
// stores the number still checks it with in_range.
pqx_o_em* number_edit(QWidget* parent, const char* mask, int min, int max, const QRect& at) {
    auto* em = new pqx_o_em(parent);
    em->setmask(QString::fromLatin1(mask));
    em->setspin(true, min, max, 1);
    em->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    em->ib_entertab = false;
    em->setGeometry(pbrect(at.x(), at.y(), at.width(), at.height()));
    return em;
}

// The starting text "00:00" is the one song_time_of reads as no fixed time.
pqx_o_em* time_edit(QWidget* parent, const QRect& at) {
    auto* em = new pqx_o_em(parent);
    em->setmask(QStringLiteral("hh:mm"));
    em->setspin(true);
    em->ib_entertab = false;
    em->settext(QStringLiteral("00:00"));
    em->setGeometry(pbrect(at.x(), at.y(), at.width(), at.height()));
    return em;
}

pqx_o_cb* button(QWidget* parent, const QString& text, const QRect& at, bool enter_clicks) {
    auto* b = new pqx_o_cb(parent);
    b->setText(text);
    b->setCursor(Qt::PointingHandCursor);
    b->ib_enterclicked = enter_clicks;
    b->setGeometry(pbrect(at.x(), at.y(), at.width(), at.height()));
    return b;
}

// Empty text and "24:00" give an invalid QTime and are refused; "23:59" passes.
bool valid_time(const QString& text) {
    return QTime::fromString(text, QStringLiteral("hh:mm")).isValid();
}

// Bad text and "00:00" both give no value, so the caller can't tell them apart afterwards; that is
// why the text is checked first.
std::optional<QTime> song_time_of(const QString& text) {
    if (text == QLatin1String("00:00") || !valid_time(text))
        return std::nullopt;
    return QTime::fromString(text, QStringLiteral("hh:mm"));
}

// " 60 " reads as 60. "1.5" and a number beyond 64 bits read as 0, because toLongLong returns 0
// when it fails.
long number_of(const QString& text) {
    return long(trim_blanks(text).toLongLong());
}

// An empty edit counts as 0: a range of 1 to 99 refuses it, a range of 0 to 100 accepts it.
bool in_range(pqx_o_em* edit, long min, long max, const QString& refusal) {
    const long n = number_of(edit->text());
    if (n >= min && n <= max)
        return true;
    messagebox(QStringLiteral("提示"), refusal, mb_icon::exclamation, mb_buttons::ok);
    edit->setFocus();
    return false;
}

bool time_accepted(pqx_o_em* em_time) {
    if (valid_time(em_time->text()))
        return true;
    messagebox(QStringLiteral("提示"), QStringLiteral("定时播放时间无效,请按HH:MM格式输入!"),
               mb_icon::exclamation, mb_buttons::ok);
    em_time->setFocus();
    return false;
}

// The label takes the path returned by bc_f_checkmusic, not the chosen one, because the check may
// have renamed the file. Only the label changes; the stored line waits for the save.
void choose_song_into(QWidget* parent, pqx_o_st* st_path) {
    const QString path = choose_song_file(parent, QStringLiteral("添加歌曲"));
    if (!path.isEmpty())
        st_path->setText(bc_f_checkmusic(path));
}

// Both ends of the range count: for 08:15 it runs from 08:14:30 to 08:15:30, so lines stored at
// 08:14:00 or 08:16:00 don't clash. The time must not be midnight, where addSecs(-30) wraps round
// to 23:59:30; song_time_of gives no value for it.
std::optional<long> fixed_time_clashes(transaction& t, const QTime& time, qint64 musicid) {
    const QTime minute(time.hour(), time.minute());
    nlong n;
    // Times of day are stored on 1900-01-01, and bound the same way, so both engines compare them.
    if (!t.select_into(QStringLiteral("select count(*) from bc_t_playlist where playtime >= ? and "
                                      "playtime <= ? and musicid <> ?"),
                       {bind_time(minute.addSecs(-30)), bind_time(minute.addSecs(30)), musicid}, {n}) ||
        !n)
        return std::nullopt;
    return long(*n);
}

// The order of the conditions matters: the row count is read straight after the UPDATE, and the
// commit runs only when that count is 1.
bool store_song(const QString& update, const QVariantList& params) {
    sql_unit unit;
    if (!unit.ok()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("另一个保存操作正在进行，请稍后再试！"),
                   mb_icon::exclamation, mb_buttons::ok);
        return false;
    }
    // A song line deleted meanwhile changes no row: that is no save.
    if (sqlca().execute(update, params) && sqlca().sqlnrows == 1 && unit.commit())
        return true;
    // The rollback comes before the message, so no transaction stays open while the box waits for
    // the operator.
    unit.rollback();
    messagebox(QStringLiteral("提示"), QStringLiteral("歌曲时间设定失败!"), mb_icon::exclamation,
               mb_buttons::ok);
    return false;
}

}  // namespace song_settings
