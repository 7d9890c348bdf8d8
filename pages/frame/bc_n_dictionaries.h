#pragma once
// The five dictionary buttons of the settings page: four start a voice's own user-dictionary editor from
// the voice's data folder, the fifth copies the Chinese and the English dictionary from each language's
// female voice to its male voice. A change takes effect after the program is started again.
#include <QString>

class bc_w_main;

class bc_n_dictionaries {
  public:
    explicit bc_n_dictionaries(bc_w_main& w);

    struct editor {
        const char* token;
        const char* file;
        const char* no_folder;
        const char* no_editor;
    };
    static void start_editor(const editor& e);
    static void cb_syncdict_clicked();
};
