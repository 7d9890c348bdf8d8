#pragma once
// The benchmarks' way of printing a figure against its target.

// Prints one line: what was measured, its value and unit, the target it must not exceed, and whether
// it was met; answers whether it was.
bool report_figure(const char* what, double value, double target, const char* unit);
