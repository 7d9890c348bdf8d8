#pragma once
// The record window: one database record in a form, in new ("N"), edit ("E") or view ("V") mode.
// Opened modally with "#1N#2", "#1E#2" + key + "#3" or "#1V#2" + key + "#3"; answers "T" after a save,
// "" otherwise.
//
// A descendant sets its title (the record's name) and dw_1's DataWindow object, and loads the record
// whose key is wf_getparm(2) in dw_1's ue_retrieve (connect to dw_1->event_ue_retrieve, or pass a
// pqx_o_dw descendant of its own to the constructor). It may extend ue_new (new key, defaults),
// ue_view or ue_save (checks before saving), calling this class's first (ue_save: last).
#include "foundation/pqx_w_master.h"

class QGroupBox;
class QPushButton;
class pqx_o_dw;

class pqx_w_dwview : public pqx_w_master {
    Q_OBJECT
  public:
    // `form` replaces the plain pqx_o_dw as dw_1; the window takes it over.
    explicit pqx_w_dwview(QWidget* parent = nullptr, pqx_o_dw* form = nullptr);

    QString is_mode = QStringLiteral("N");
    // The user changed a value since the window opened or since the last save.
    bool ib_edit = false;

    QPushButton* cb_cancel;
    QPushButton* cb_save;
    pqx_o_dw* dw_1;
    QGroupBox* gb_1;

    void on_open() override;
    int closequery() override;

    Q_INVOKABLE virtual void ue_new();
    Q_INVOKABLE virtual void ue_edit();
    Q_INVOKABLE virtual void ue_view();
    // Checks, updates, commits and closes with "T"; on a failed update or commit it rolls back, reports
    // and stays open with the changes kept. Only new and edit modes save.
    Q_INVOKABLE virtual void ue_save();
    Q_INVOKABLE virtual void ue_cancel();

  protected:
    // Further writes of the save's unit of work after the form's update, committed with it; false (after
    // saying why) rolls the whole save back. None here.
    virtual bool wf_save_more() { return true; }
};
