#pragma once
// The dialog of one stored song line (of the current playlist or of the favourites): its name, play
// count, volume and file, saved by the dialog itself with one UPDATE of the line by its musicid.
// Opened with make_parm({musicid, name, ..., count, volume, path}); answers "T" after a committed save,
// "" otherwise. A descendant places the controls and adds what its line has more.
#include "foundation/pqx_w_master.h"

class QGroupBox;
class QLineEdit;
class pqx_o_cb;
class pqx_o_em;
class pqx_o_st;

class song_line_window : public pqx_w_master {
    Q_OBJECT
  public:
    // The musicid of the song line.
    qint64 il_id = 0;

    QGroupBox* gb_1;
    pqx_o_st* st_1;
    QLineEdit* sle_name;
    pqx_o_st* st_3;
    pqx_o_em* em_times;
    pqx_o_st* st_6;
    pqx_o_em* em_volume;
    pqx_o_st* st_7;
    pqx_o_st* st_path;
    pqx_o_cb* cb_select;
    pqx_o_cb* cb_ok;
    pqx_o_cb* cb_cancel;

    Q_INVOKABLE void cb_select_clicked();
    Q_INVOKABLE virtual void cb_ok_clicked() = 0;
    Q_INVOKABLE void cb_cancel_clicked();

  protected:
    // The count, volume and path fields follow from field `times_field` on.
    song_line_window(QWidget* parent, const QString& times_caption, const QString& volume_caption,
                     int times_field);
    void on_open() override;
    // The button row below the frame at `y`; the tab order runs through `fields`, then OK, Cancel and the
    // file button.
    void place_buttons(int y, std::initializer_list<QWidget*> fields);
    // The play count, the volume and the song file, each refused with its message in this order.
    bool entries_accepted();
    // Stores `update` (its "?" bound to `params`) and closes with "T"; stays open after a failure.
    void save(const QString& update, const QVariantList& params);

  private:
    int times_field_;
};
