#include "program/vexlo.h"

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <QTimer>

#include "app/bc_f_systemerrlog_output.h"
#include "app/bc_f_update.h"
#include "app/bc_w_splash.h"
#include "app/globals.h"
#include "app/installation.h"
#include "app/music_path_rebase.h"
#include "app/nvo_dbconnect.h"
#include "app/program_windows.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/termination.h"
#include "platform/runtime/unattended.h"
#include "platform/sql/transaction.h"
#include "program/engine_set.h"
#include "services/media_sound_output.h"
#include "services/pqx_n_api.h"

vexlo::vexlo(sound_output* output) {
    if (!output) {
        own_output_ = std::make_unique<media_sound_output>();
        output = own_output_.get();
    }
    sound_output::install(output);
    connect(&idle_, &idle_detector::idle, this, &vexlo::idle);
}

vexlo::~vexlo() {
    engines_.reset();
    main_.reset();
    if (bc_w_splash* splash = bc_w_splash::current())
        delete splash;
    sound_output::install(nullptr);
}

bool vexlo::open() {
    read_deployment_settings();
    // The data folder first: "oem.ini" is found there.
    guo_dbconnect.of_setsyspath();
    // Installations made before the files were created private still have them open to others.
    installation::keep_private();
    read_oem_branding();
    gs_sysname = is_appname.isEmpty() ? gs_defaultsysname : is_appname;
    mark_program_windows();

    if (pqx_n_api().of_secondcopy()) {
        // Another copy runs the installation: this one refuses.
        failed_ = true;
        return false;
    }
    if (termination_requested())
        return false;

    open_popup(new bc_w_splash);
    if (!guo_dbconnect.of_connectdb() || termination_requested()) {
        if (bc_w_splash* splash = bc_w_splash::current())
            splash->close();
        if (termination_requested())
            return false;
        messagebox(QStringLiteral("提示"), QStringLiteral("数据库连接失败!"));
        failed_ = true;
        return false;
    }

    // From here on start-up goes on to the main window whatever it meets: errors go to the log.
    use_errorlog_for_unattended();
    const unattended_scope nobody_waits;
    music_path_rebase::run();
    bc_f_update();
    idle_.set_timeout(idle_timeout);
    if (termination_requested())
        return false;

    main_ = std::make_unique<bc_w_main>();
    engines_ = std::make_unique<engine_set>(*main_);
    connect(main_.get(), &bc_w_main::shut_down, this, [this] {
        shut_down_ = true;
        emit ended();
    });
    if (!engines_->has_clock())
        close_splash_at_first_tick();
    open_popup(main_.get());
    return true;
}

int vexlo::run() {
    // The main window may live hidden in the notification area: only its shutdown ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    on_termination([this] { end_session(); });
    const bool opened = open();
    // The session ended during the start-up, maybe where no event loop ran to hear it.
    if (termination_requested()) {
        end_session();
        return 0;
    }
    if (!opened)
        return failed_ ? 1 : 0;
    // Not quit(): that asks every window to close first, and a record window with changes would ask
    // whether to save them, keeping the program alive until someone answers.
    connect(
        this, &vexlo::ended, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return QApplication::exec();
}

void vexlo::end_session() {
    if (main_ && !shut_down_) {
        main_->ib_rightmenuexit = true;
        main_->close();
    }
    QCoreApplication::exit(0);
}

void vexlo::idle() {
    if (gb_login && main_)
        main_->wf_login(false);
}

void vexlo::close_splash_at_first_tick() {
    auto* once = new QObject(main_.get());
    connect(main_->window_timer(), &QTimer::timeout, once, [once] {
        if (bc_w_splash* splash = bc_w_splash::current())
            splash->close();
        delete once;
    });
}

void end_program(int status) {
    sqlca().disconnect();
    std::fflush(nullptr);
    ::_exit(status);
}
