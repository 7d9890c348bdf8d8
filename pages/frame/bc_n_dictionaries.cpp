/*
 * Finds a voice's data folder by its token and either starts the dictionary editor in it or copies
 * dictionaries between two such folders. The work is done by static functions that keep no state,
 * so the window is needed just while the buttons are connected. Each step that can't go on tells
 * the operator why before it returns, so callers of the helpers simply stop.
 */
#include "pages/frame/bc_n_dictionaries.h"

#include <QFileInfo>

#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/run_program.h"
#include "platform/shell/safe_copy.h"
#include "platform/speech/voice_registry.h"

namespace {

// Messages are UTF-8 literals with Chinese text, hence fromUtf8; tokens and file names are plain
// ASCII and go through fromLatin1.
void say(const char* text, mb_icon icon = mb_icon::stopsign) {
    messagebox(gs_sysname, QString::fromUtf8(text), icon);
}

// The voice's data folder followed by `file`; false after telling the operator when the voice has none.
bool voice_file(const char* token, const char* file, const char* no_folder, QString& path) {
    // Only the folder's entry is tested here; whether the file is there is a separate check
    // through exists(). On false, `path` is left as it was.
    const QString folder = voice_registry::data_folder(QString::fromLatin1(token));
    if (folder.isEmpty()) {
        say(no_folder);
        return false;
    }
    path = runtime_paths::join_path(folder, QString::fromLatin1(file));
    return true;
}

bool exists(const QString& path) {
    return QFileInfo(path).isFile();
}

// same_file counts as success: when two voices share one data folder, the target already is the
// source.
bool copied(const QString& source, const QString& target) {
    const copy_result r = safe_copy(source, target, true);
    return r == copy_result::copied || r == copy_result::same_file;
}

}  // namespace

bc_n_dictionaries::bc_n_dictionaries(bc_w_main& w) {
    tabpage_sys* page = w.tab_b->tabpage_sys;
    // Static, because the click handlers keep pointers to these entries long after the constructor
    // has returned.
    static const editor chinese{"VW Hui", "lib\\UserDicChi.exe", "获取中文朗读引擎位置失败!",
                                "用户词典程序不存在!"};
    static const editor english{"VW Julie", "lib\\UserDicEng.exe", "获取朗读引擎位置失败!",
                                "用户词典定义程序不存在!"};
    // Japanese and Korean use the same editor file name as Chinese, but each from its own voice's
    // folder.
    static const editor japanese{"VW Misaki", "lib\\UserDicChi.exe", "获取日文朗读引擎位置失败!",
                                 "用户词典程序不存在!"};
    static const editor korean{"VW Yumi", "lib\\UserDicChi.exe", "获取韩文朗读引擎位置失败!",
                               "用户词典程序不存在!"};
    for (const auto& [button, e] :
         {std::pair{page->cb_dict_cn, &chinese}, std::pair{page->cb_dict_eng, &english},
          std::pair{page->cb_2, &japanese}, std::pair{page->cb_3, &korean}})
        QObject::connect(button, &QAbstractButton::clicked, button, [e] { start_editor(*e); });
    QObject::connect(page->cb_syncdict, &QAbstractButton::clicked, page->cb_syncdict,
                     [] { cb_syncdict_clicked(); });
}

void bc_n_dictionaries::start_editor(const editor& e) {
    // Shown before anything is checked, so the operator reads the restart notice ahead of any
    // error.
    say("用户词典定义保存后，重新启动软件后您定义的新词才生效！", mb_icon::exclamation);
    QString path;
    if (!voice_file(e.token, e.file, e.no_folder, path))
        return;
    if (!exists(path)) {
        say(e.no_editor);
        return;
    }
    run_program(path, {});
}

void bc_n_dictionaries::cb_syncdict_clicked() {
    const char* const chinese = "data-common\\userdict\\userdict_chi.csv";
    const char* const english = "data-common\\userdict\\userdict_eng.csv";
    QString chi_from, chi_to, eng_from, eng_to;
    // All four folders are resolved before the first copy. The chain stops at the first missing
    // voice, so one message appears and no dictionary has been touched.
    if (!voice_file("VW Hui", chinese, "获取中文标准女声引擎位置失败!", chi_from) ||
        !voice_file("VW Liang", chinese, "获取中文标准男声引擎位置失败!", chi_to) ||
        !voice_file("VW Julie", english, "获取英文标准女声引擎位置失败!", eng_from) ||
        !voice_file("VW Paul", english, "获取英文标准男声引擎位置失败!", eng_to))
        return;
    if (!exists(chi_from)) {
        say("中文词典文件不存在!");
        return;
    }
    // A failed copy is reported and the English pair is still tried, whereas a missing Chinese
    // source ends the run before it.
    if (!copied(chi_from, chi_to))
        say("同步中文标准词典失败!");
    // Stopping here leaves the Chinese copy in place; the two languages are not undone together.
    if (!exists(eng_from)) {
        say("英文词典文件不存在!");
        return;
    }
    if (!copied(eng_from, eng_to))
        say("同步英文标准词典失败!");
    say("用户词典文件同步完成，重新启动软件后您同步的词典才生效！", mb_icon::information);
}
