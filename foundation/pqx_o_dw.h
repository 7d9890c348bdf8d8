#pragma once
// The DataWindow control every list and form of the program derives from. It binds itself to sqlca and
// starts read-only; its switches (all off) turn on a hand pointer, alternating row colours, full-row
// highlighting, header-click sorting and Enter as Tab. Every key-down is passed on to the key event of
// its window.
//
// A header click sorts the rows until the next retrieve, which puts the list back in its own order.
//
// Loading: each control implements ue_retrieve (override it, or connect to event_ue_retrieve); scripts
// trigger it to reload. Saving: of_update, then the caller commits or rolls back sqlca and, after a
// commit, calls of_resetupdate. A database error shows the database-error window and the failed
// statement reports failure.
#include <QStringList>
#include <optional>

#include "platform/datawindow/dw_control.h"
#include "platform/runtime/nullable.h"

class pqx_o_dw : public dw_control {
    Q_OBJECT
  public:
    explicit pqx_o_dw(QWidget* parent = nullptr);

    bool ib_showcursor = false;
    bool ib_rowcolor = false;
    bool ib_fullrowselect = false;
    bool ib_clickheadersort = false;
    bool ib_entertab = false;
    // The column of the last header sort and its direction ("A" or "D").
    QString is_ordercol;
    QString is_sorttype;

    // Loads the control's rows; the base only raises event_ue_retrieve.
    Q_INVOKABLE virtual void ue_retrieve();
    // Enter: with ib_entertab, moves to the next field as Tab does and answers 1.
    Q_INVOKABLE virtual long ue_keyenter();
    // Every key-down (virtual-key code and flags): passed to the window's key event; the answer is
    // the control's (1 keeps the control from acting on the key).
    Q_INVOKABLE virtual long ue_keydown(int key, uint keyflags);

    // Saves the changes through the control's transaction, accepting the field being edited first; the
    // change flags stay. True when the update succeeded.
    bool of_update();
    void of_resetupdate();
    // 1, or -1 when the control refused; a null argument makes it editable. Takes the focus on success.
    int of_setreadonly(const nbool& ab_readonly);
    bool of_getreadonly() const;
    QWidget* of_getparentwin() const;
    // Highlights the current row alone and scrolls it into view.
    Q_INVOKABLE void of_selectrow();
    // Columns, computed fields and texts lose their background (the look of a view).
    void of_settransparent();
    // The tab-separated items of a DataWindow attribute into a_list (from its first entry; entries
    // beyond the count keep what they held): their count, 0 without a value, -1 for no such attribute.
    int of_getattriblist(const QString& a_attrib, QStringList& a_list) const;
    // Every required column (its tag holds a "t") of every row has data; otherwise tells the user which
    // field is empty, puts the cursor there and answers false. A value being typed that its field
    // refuses answers false too, after the field's own message.
    bool of_check();
    // Changed or deleted rows not yet saved.
    bool of_getchanged() const;
    // Retrieves once with `as_where` added to the stored SELECT, then puts the SELECT back; answers the
    // row count. The condition is SQL pasted into the statement as it stands: only conditions the
    // program builds from its own constants may be passed, never text a user typed (that goes in as a
    // retrieve argument).
    long of_retrieve(const nstring& as_where);

    void constructor() override;
    long clicked(int xpos, int ypos, long row, const QString& dwo) override;
    long processenter() override;
    long key(int keycode, unsigned keyflags) override;
    void rowfocuschanged(long currentrow) override;
    void retrievestart() override;
    void retrieveend(long rowcount) override;
    long dberror(long sqldbcode, const QString& sqlerrtext, const QString& sqlsyntax, dw_buffer buffer,
                 long row) override;

  signals:
    void event_ue_retrieve();

  protected:
    void changed(dw_change what) override;

  private:
    void header_sort(const QString& caption);
    void colour_rows();
    bool constructed_ = false;
    // The list's own sort criteria, while a header click has put its own in their place.
    std::optional<QString> own_sort_;
};
