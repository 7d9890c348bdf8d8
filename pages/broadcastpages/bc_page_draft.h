#pragma once
// What the draft page does: the drafts narrowed by a keyword, the selected draft's text, its audition
// through the broadcasting engine, view, edit, new and delete.
#include <QObject>

class bc_w_main;
class tabpage_draft;

class bc_page_draft : public QObject {
    Q_OBJECT
  public:
    explicit bc_page_draft(bc_w_main& w);

    void dw_draft_ue_retrieve();
    Q_INVOKABLE void dw_draftcontent_ue_retrieve();

    Q_INVOKABLE void cb_draft_trybc_clicked();
    Q_INVOKABLE void cb_viewdraft_clicked();
    Q_INVOKABLE void cb_editdraft_clicked();
    Q_INVOKABLE void cb_newdraft_clicked();
    Q_INVOKABLE void cb_deletedraft_clicked();

  private:
    void post_content();
    void reread(long row);

    bc_w_main& w;
    tabpage_draft& page;
};
