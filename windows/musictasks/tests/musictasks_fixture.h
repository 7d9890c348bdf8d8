#pragma once
// The music-task windows' tests stand on the library windows' installation; windows are opened modally
// and acted in by the test, and a window the test leaves open answers "(left open)".
#include <QDateTime>
#include <QTime>
#include <functional>
#include <optional>

#include "platform/runtime/modal.h"
#include "windows/library/tests/library_fixture.h"

class pqx_o_dw;

class musictasks_fixture : public library_fixture {
  protected:
    musictasks_fixture();

    // Opens `window` modally with `parm`; `inside` acts in it first, then the windows it opens take
    // modal_handlers in order.
    template <typename W>
    QString open(W& window, const QString& parm, std::function<void(W&)> inside) {
        modal_handlers.push_front([&window, inside](QWidget*) { inside(window); });
        return open_with_parm(&window, parm);
    }

    // A stored music task (all weekdays, the whole day) and a stored song line; answers its musicid.
    void add_task(qint32 id, const QString& name = QStringLiteral("早间音乐"));
    qint32 add_line(qint32 taskid, const QString& name, qint32 order, std::optional<QTime> playtime = {},
                    qint32 hotflag = 0, const QString& path = QString());
    // A song file of the data folder (MPEG audio bytes).
    QString song(const QString& relative);

    // A column of every row of a list, as text.
    static QStringList column(pqx_o_dw* dw, const char* name);
    // A stored column of the song lines of a task, by musicorder.
    QStringList stored(qint32 taskid, const char* column);

    fixed_clock clock{QDateTime(QDate(2024, 3, 6), QTime(9, 30, 20))};
};
