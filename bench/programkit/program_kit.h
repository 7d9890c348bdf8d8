#pragma once
// What the benchmarks of the whole program stand on.
#include <QString>
#include <QStringList>
#include <map>
#include <string>

class bc_w_main;
class test_env;
class vexlo;

// The embedded default installation as tolvane-prepare leaves it, in a private environment, with the
// organisation named (so no first-run question waits) and the data folder registered; it shows its
// local about page as an installation that is online does. False, with the reason on stderr, when it
// can't be made.
bool install_default(test_env& env);

// The connection state reads as online, here in this process.
void appear_online();

// The program's start-up up to its main window shown; nullptr, with the reason on stderr, when it
// doesn't get there.
bc_w_main* open_main_window(vexlo& application);

// Figures that only a fresh process shows (the first of something after start-up) are measured in a copy
// of the benchmark run with `arguments`, which prints them with child_report. Answers them by name; the
// copy's other output goes on to the benchmark's own. Empty, with the reason on stderr, when the copy
// fails.
std::map<std::string, double> child_figures(const QStringList& arguments);
// Prints a figure for the benchmark that started this copy.
void child_report(const char* name, double value);
