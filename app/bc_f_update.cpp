/*
 * Brings the built-in rows of bc_t_vs up to date, one scheme after another, and commits them
 * together. Each scheme is looked up first and then inserted, updated or left alone. The first
 * failure ends the loop and leads to the rollback, so the commit is reached only when all ten went
 * through.
 */
#include "app/bc_f_update.h"

#include "foundation/pqx_f_sqlresult.h"
#include "platform/sql/transaction.h"

namespace {

struct voice_scheme {
    qint32 vsid;
    const char* vsname;
    qint32 engineid;
    qint32 vsspeed;
    qint32 vsvolume;
};

// A calm and a lively scheme for each engine.
constexpr voice_scheme built_in[] = {
    {1, "中文柔和女声", 1, 0, 100}, {2, "中文激励女声", 1, 2, 100}, {3, "中文标准男声", 2, 0, 100},
    {4, "中文激励男声", 2, 2, 100}, {5, "英文柔和女声", 3, 0, 100}, {6, "英文激励女声", 3, 2, 100},
    {7, "英文标准男声", 4, 0, 100}, {8, "英文激励男声", 4, 2, 100}, {9, "粤语柔和女声", 5, 0, 80},
    {10, "粤语激励女声", 5, 2, 80},
};

bool write(transaction& t, const voice_scheme& s) {
    nlong sysflag;
    if (!t.select_into(QStringLiteral("select sysflag from bc_t_vs where vsid = ?"), {s.vsid}, {sysflag}))
        return false;
    const QString name = QString::fromUtf8(s.vsname);
    // 100 means that no row was found, which select_into doesn't count as a failure. It must be
    // tested before sysflag, which has no row to come from here.
    if (t.sqlcode == 100)
        return t.execute(QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, "
                                        "sysflag) values (?, ?, ?, ?, ?, 1)"),
                         {s.vsid, name, s.engineid, s.vsspeed, s.vsvolume});
    // Leaving an operator's scheme alone counts as success, so one under key 3 doesn't keep keys 4
    // to 10 from being handled.
    if (sysflag != 1)
        return true;
    return t.execute(QStringLiteral("update bc_t_vs set vsname = ?, engineid = ?, vsspeed = ?, vsvolume = ? "
                                    "where vsid = ?"),
                     {name, s.engineid, s.vsspeed, s.vsvolume, s.vsid});
}

}  // namespace

bool bc_f_update() {
    transaction& t = sqlca();
    bool ok = true;
    for (const voice_scheme& s : built_in)
        if (!(ok = write(t, s)))
            break;
    if (ok)
        ok = t.commit();
    if (!ok) {
        pqx_f_sqlresult();
        t.rollback();
    }
    return ok;
}
