#pragma once
// The behaviour of the settings page: the five switches, stored the moment they are clicked, and the
// buttons that open the working-period editor, the bell timetable and the organisation-name window.
// Works on the page the main window builds; lives as long as that window.
class bc_w_main;
class QCheckBox;

class bc_n_settings {
  public:
    explicit bc_n_settings(bc_w_main& w);

    // The clicked events (the box already shows its new state).
    void cbx_musictask_clicked();
    void cbx_broadcasttask_clicked();
    void cbx_lingtask_clicked();
    void cbx_tray_clicked();
    void cbx_autorun_clicked();
    void cb_worktime_clicked();
    void cb_lingtask_clicked();
    void cb_companyname_clicked();

  private:
    // Stores the box's state in its row of bc_t_parm and sets `flag`; a refused update puts the box and
    // the flag back. True when stored.
    bool store_switch(QCheckBox* box, int parmid, bool& flag);

    bc_w_main& w;
};
