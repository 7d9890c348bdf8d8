#pragma once
// Starting an outside program.
#include <QString>
#include <QStringList>
#include <functional>

// Starts `program` detached with `arguments` passed as a list, never through a shell. True when started.
bool run_program(const QString& program, const QStringList& arguments);
// Tests: records the call instead of starting anything; answers what the responder answers. An empty
// responder starts programs again.
void set_run_program_responder(std::function<bool(const QString&, const QStringList&)> responder);
