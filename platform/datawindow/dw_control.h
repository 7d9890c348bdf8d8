#pragma once
// The DataWindow control: a view over its own datastore (it is one) that shows the object's bands, a grid
// or tabular list or a free-form form, and lets the user edit the current field. The engine's operations
// are the control's; scripts call them on the control as on a datastore.
//
// Events are virtual functions; a descendant (the program's list ancestor) overrides them and calls the
// base first to extend them. The base raises the matching event_* signal, so a window can also connect.
// The constructor event runs once, before the control's first use: at the first operation on it, when it
// is first shown, or at the next turn of the event loop, whichever comes first.
//
// Keyboard: Up/Down and PageUp/PageDown move the current row, Home/End go to the first/last row (with
// Ctrl while a field is being edited), Tab/Shift+Tab go to the next/previous field in tab order (leaving
// the control after the last one), Enter moves to the next row unless processenter() answers 1, Space
// ticks a check box. Every key is first offered to key().
#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <memory>

#include "platform/datawindow/datastore.h"

class dw_editor;

enum class dw_row_focus { off, hand, focusrect };

class dw_control : public QAbstractScrollArea, public datastore {
    Q_OBJECT
  public:
    explicit dw_control(QWidget* parent = nullptr);
    ~dw_control() override;

    // Saving and searching are the engine's; repaint through viewport()->update().
    using datastore::find;
    using datastore::update;

    void ensure_constructed();

    int setcolumn(int column);
    int setcolumn(const QString& column);
    int getcolumn() const;
    QString getcolumnname() const;
    long scrollnextrow();
    long scrollpriorrow();
    long scrollnextpage();
    long scrollpriorpage();
    int setredraw(bool on);
    int setrowfocusindicator(dw_row_focus indicator);
    // The text in the field being edited.
    QString gettext() const;

    // The value being edited goes through itemchanged into the row; -1 when it was refused.
    int accepttext() override;

    virtual void constructor();
    // Positions in layout units; row 0 for the header or the empty space; dwo is the name of the object
    // under the pointer ("datawindow" when there is none). 1 keeps the current row where it is.
    virtual long clicked(int xpos, int ypos, long row, const QString& dwo);
    virtual long doubleclicked(int xpos, int ypos, long row, const QString& dwo);
    // A value the user changed: 0 takes it, 1 refuses it and keeps the field, 2 refuses it and moves on.
    virtual long itemchanged(long row, const QString& dwo, const QString& data);
    // Enter: 1 when handled, so that the control does not move to the next row.
    virtual long processenter();
    // Key-down, with the runtime's key code and flags: 1 keeps the control from acting on the key.
    virtual long key(int keycode, unsigned keyflags);
    void rowfocuschanged(long currentrow) override;
    void retrieveend(long rowcount) override;
    void updateend(long rowsinserted, long rowsupdated, long rowsdeleted) override;
    long dberror(long sqldbcode, const QString& sqlerrtext, const QString& sqlsyntax, dw_buffer buffer,
                 long row) override;

    QSize sizeHint() const override;

  signals:
    void event_constructor();
    void event_clicked(int xpos, int ypos, long row, const QString& dwo);
    void event_doubleclicked(int xpos, int ypos, long row, const QString& dwo);
    void event_itemchanged(long row, const QString& dwo, const QString& data);
    void event_processenter();
    void event_key(int keycode, unsigned keyflags);
    void event_rowfocuschanged(long currentrow);
    void event_retrieveend(long rowcount);
    void event_updateend(long rowsinserted, long rowsupdated, long rowsdeleted);
    void event_dberror(long sqldbcode, const QString& sqlerrtext);

  protected:
    void changed(dw_change what) override;
    void before_use() override;

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

  private:
    struct hit {
        long row = 0;
        int item = -1;
    };
    int band_height(dw_band band) const;
    int visible_rows() const;
    int content_width() const;
    QRect item_rect(int item, long row) const;
    hit hit_test(const QPoint& p) const;
    QString hit_name(const hit& h) const;
    bool editable(int column) const;
    std::vector<int> tab_columns() const;
    void ensure_visible(long row);
    void update_scrollbars();
    void refresh_editor();
    void drop_editor();
    bool handle_key(QKeyEvent* e, bool from_editor, bool raise_key = true);
    void refresh_view(bool follow_current);
    void fit_row_numbers();
    bool move_field(bool next);
    bool toggle_checkbox(long row, int column);
    bool commit_data(long row, int column, const QString& data);
    // The border drawn around an item: its own, or a lowered one for a form's editable field.
    int border_of(int item, long row) const;
    void paint_item(QPainter& p, int item, long row, const QRect& r);
    QPixmap picture(const QString& filename);

    bool constructed_ = false;
    int column_ = -1;
    long top_ = 1;
    long editor_row_ = 0;
    quint32 editor_identity_ = 0;  // the row the editor's text belongs to
    int xoffset_ = 0;
    bool redraw_ = true;
    bool view_stale_ = false;
    // The count of digits the row-number columns were last made wide enough for; -1 when not yet.
    int fitted_digits_ = -1;
    bool accepting_ = false;
    dw_row_focus indicator_ = dw_row_focus::off;
    std::unique_ptr<dw_editor> editor_;
    QHash<QString, QPixmap> pictures_;
};
