#pragma once
// The program's windows by class name, each with a way to make it bare (not opened), so that checks
// over every window (its controls fit their captions) reach the windows of every folder. A window's
// source registers it with TOLVANE_WINDOW(class_name) at namespace scope.
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

using window_maker = std::function<std::unique_ptr<QWidget>()>;

bool register_window(const QString& name, window_maker make);
const std::map<QString, window_maker>& registered_windows();

#define TOLVANE_WINDOW(cls)                                                            \
    namespace {                                                                        \
    [[maybe_unused]] const bool cls##_registered =                                     \
        register_window(QStringLiteral(#cls), [] { return std::make_unique<cls>(); }); \
    }
