/*
 * Supplies the display name from the settings, with a built-in default.
 */
#include "app/pqx_n_des.h"

#include "platform/runtime/settings.h"

pqx_n_des guo_des;

QString pqx_n_des::of_sysname() const {
    return settings::get(QStringLiteral("DisplayName"), QStringLiteral("Vexlo播音专家"));
}
