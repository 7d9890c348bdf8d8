#pragma once
// The benchmarks' music library: 20 classes and `songs` songs spread over them, written by the database
// itself. Class 0 is added unless the schema's seed already holds it.
#include <QString>

#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

inline bool fill_library(int songs, bool with_class_0) {
    const QString fill =
        QStringLiteral(
            "%1insert into bc_t_musicclass (classid, classname, classorder) "
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20) "
            "select i, '分类 ' || i, i from n;"
            "insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %2) "
            "select '歌曲 Song ' || i, i, '/home/user/Music/album ' || (i % 97) || '/track ' || i || '.mp3', "
            "i % 101, 1 + i % 20 from n")
            .arg(with_class_0 ? QStringLiteral("insert into bc_t_musicclass (classid, classname, classorder) "
                                               "values (0, '全部歌曲', 0);")
                              : QString())
            .arg(songs);
    return test_env::run_script(sqlca(), fill);
}
