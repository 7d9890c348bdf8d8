#include "mainwindow/shell/tabpage_about.h"

#include <QGroupBox>
#include <QLabel>

#include "mainwindow/shell/bc_o_picture.h"
#include "mainwindow/shell/page_controls.h"
#include "platform/shell/web_view.h"

using namespace page_controls;

tabpage_about::tabpage_about(QWidget* parent) : QWidget(parent) {
    gb_4 = group(this, QString(), 0, 0, 2135, 1828);
    st_sysversion = label(this, QString(), 14, 20, 2107, 64);
    ole_web = new web_view(this);
    // The browser ends above the row of pictures, which would otherwise cover its last lines however far
    // it scrolls.
    place(ole_web, 14, 96, 2107, 1568);
    p_9 = picture(this, QStringLiteral("res\\远程协助.jpg"), 27, 1672, 338, 76);
    p_3 = picture(this, QStringLiteral("res\\旺旺在线.gif"), 375, 1672, 338, 76);
    p_7 = picture(this, QStringLiteral("res\\fanyi-logo.png"), 1070, 1672, 338, 76);
    p_6 = picture(this, QStringLiteral("res\\logo2.png"), 1417, 1672, 338, 76);
}
