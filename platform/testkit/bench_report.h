#pragma once
// The benchmarks' way of printing a figure against its target.
#include <vector>

// Prints one line: what was measured, its value and unit, the target it must not exceed, and whether
// it was met; answers whether it was.
bool report_figure(const char* what, double value, double target, const char* unit);

// The median of a figure's runs (of an even number, the upper of the middle two): on a shared machine
// a single run may be slowed by others.
double median(std::vector<double> runs);
