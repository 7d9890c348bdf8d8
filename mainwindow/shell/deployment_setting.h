#pragma once
// Links and buttons whose address or program is a deployment setting of the settings file.
#include <QString>

class QWidget;

// The tool tip of a control whose setting `key` is not set: which setting of which file to fill.
QString unset_setting_tip(const QString& key);

// True when `value` is set. Otherwise `control` is disabled, drawn grey, shows the arrow pointer and
// the tool tip of `key`: a control without an address or program leads nowhere and must not look as
// if it did.
bool offer_setting(QWidget* control, const QString& value, const QString& key);
