#pragma once
// The edit control the DataWindow control places over its current field: a line or text edit, a spin box
// or time/date edit for an edit mask, a drop-down list for a code table or a drop-down DataWindow. It
// shows a value and hands back what the user typed as the text the engine's setitem takes.
#include <QPointer>
#include <functional>
#include <QVariant>
#include <QWidget>

#include "platform/datawindow/dw_object.h"

class datastore;
class QPlainTextEdit;

class dw_editor {
  public:
    // `child` holds the rows of a drop-down DataWindow column.
    dw_editor(const dw_object::column& column, int index, const datastore* child, QWidget* parent);
    ~dw_editor();
    dw_editor(const dw_editor&) = delete;
    dw_editor& operator=(const dw_editor&) = delete;

    QWidget* widget() const { return widget_; }
    int column() const { return index_; }
    void load(const QVariant& value);
    QString data() const;
    // The user changed what load() showed.
    bool dirty() const { return data() != loaded_; }
    // Up and Down change the value here (spin boxes, lists, time edits) instead of the row.
    bool takes_arrows() const { return takes_arrows_; }
    // Enter belongs to the edit itself (a text over several lines).
    bool takes_enter() const { return takes_enter_; }
    // Selects what the field shows, so that the next keys type it afresh.
    void select_all();
    // A click at `p` (in the edit's coordinates) that brought the field: a date selects the part there.
    void click_at(const QPoint& p);
    // When what the user typed is refused by the field's own rules (a date outside the program's
    // range, or no date), tells the user so and answers true; the row is not asked.
    bool refuse_typed() const;
    // Called when the user picks an entry of a drop-down, by mouse or keyboard.
    void on_pick(std::function<void()> picked);

  private:
    void fill_list();

    dw_object::column column_;
    int index_;
    const datastore* child_;
    QPointer<QWidget> widget_;
    void keep_within(QPlainTextEdit* text, int limit);

    QString loaded_;
    // The multi-line text as it stood after its last change.
    QString shown_;
    bool loading_ = false;
    bool takes_arrows_ = false;
    bool takes_enter_ = false;
};
