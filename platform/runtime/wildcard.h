#pragma once
// Wildcard patterns: `any_run` stands for any run of characters (none included), `any_one` for exactly
// one; every other character for itself, letters without regard to case.
#include <QChar>
#include <QStringView>

bool wildcard_match(QStringView text, QStringView pattern, QChar any_run, QChar any_one);
