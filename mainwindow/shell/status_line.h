#pragma once
// The main window's two status lines take a text and a colour name: "RED", "GREEN" or "BLUE" in any case
// set that pure colour and then the text; any other name (or none) changes nothing.
#include <QString>

class QLabel;

void write_status_line(QLabel* line, const QString& text, const QString& colour);
