/*
 * Disables controls whose deployment setting is blank and words the tool tip that names the key
 * and the settings file.
 */
#include "mainwindow/shell/deployment_setting.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "platform/runtime/settings.h"

QString unset_setting_tip(const QString& key) {
    QString file = settings::file();
    const QString home = QDir::homePath();
    if (file.startsWith(home + QLatin1Char('/')))
        file = QStringLiteral("~") + file.mid(home.size());
    return QStringLiteral("未设置：请在 %1 的 [Tolvane] 节中填写 %2").arg(file, key);
}

bool offer_setting(QWidget* control, const QString& value, const QString& key) {
    // A value of blanks alone counts as unset.
    if (!value.trimmed().isEmpty())
        return true;
    control->setEnabled(false);
    control->setCursor(Qt::ArrowCursor);
    control->setToolTip(unset_setting_tip(key));
    // Link texts carry their own colour in every state; a disabled one reads grey like any other.
    QPalette p = control->palette();
    const QPalette plain = QApplication::palette(control);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, plain.color(QPalette::Disabled, role));
    control->setPalette(p);
    return false;
}
