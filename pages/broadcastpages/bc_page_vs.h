#pragma once
// What the voice-scheme page does: the voice schemes (audition, add, edit, delete, view; presets can
// only be auditioned) and the background-music entries (view, audition, edit, delete, add; presets take
// a new volume only). Every change reloads the broadcast page's picker.
#include <QObject>

class bc_w_main;
class tabpage_vs;

class bc_page_vs : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_vs(bc_w_main& w);

    void dw_vs_ue_retrieve();
    Q_INVOKABLE void cb_vs_try_clicked();
    Q_INVOKABLE void cb_vs_new_clicked();
    Q_INVOKABLE void cb_vs_edit_clicked();
    Q_INVOKABLE void cb_vs_delete_clicked();
    Q_INVOKABLE void cb_vs_view_clicked();

    void dw_bmmusic_ue_retrieve();
    Q_INVOKABLE void cb_bmmusic_view_clicked();
    Q_INVOKABLE void cb_bmmusic_try_clicked();
    Q_INVOKABLE void cb_bmmusic_edit_clicked();
    Q_INVOKABLE void cb_bmmusic_delete_clicked();
    Q_INVOKABLE void cb_bmmusic_new_clicked();

  private:
    // The current row of `list`, 0 when there is none.
    static long current(class pqx_o_dw& list);
    bool preset_vs(long row, const QString& refusal);
    void refresh_vs_picker();
    void refresh_bm_picker();

    bc_w_main& w;
    tabpage_vs& page;
};
