#pragma once
// A DataWindow object: the definition behind a list or a form. Its SELECT and retrieve arguments, its
// columns (as the result set has them, with their edit styles), the objects it shows in its bands, how its
// rows are saved, and its sort and filter criteria. A plain value: a datastore works on its own copy.
//
// Attribute names of items and of the DataWindow itself are lower-case ("x", "background.mode",
// "detail.color"); a value may be "default<TAB>expression", evaluated per row where it is used.
// Positions and sizes are in the program's layout units.
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

enum class dw_presentation { grid, tabular, freeform };
enum class dw_band { header, detail, summary, footer, foreground, background };
enum class dw_kind { column, compute, text, bitmap, groupbox, line };
enum class dw_edit_style { edit, editmask, ddlb, dddw, checkbox };
// The kind of value a column holds: char → text, long/int/ulong → integer, number/decimal/real → number.
enum class dw_type { text, integer, number, date, datetime, time };

class dw_object {
  public:
    struct argument {
        QString name{};
        QString type = QStringLiteral("number");  // number, string, date, datetime, time
    };
    struct code {
        QString display{};
        QVariant value{};
    };
    struct editing {
        dw_edit_style style = dw_edit_style::edit;
        int limit = 0;  // characters; 0 = no limit
        bool multiline = false;
        bool display_only = false;   // can take the focus, never changes
        QString mask{};              // edit mask: "###", "hh:mm", "yyyy-mm-dd"
        QString spin{};              // spin range of a mask, "0~100"
        std::vector<code> values{};  // drop-down list entries; on a plain edit a code table shown in place
        QString checkbox_text{};
        QVariant on = 1;
        QVariant off = 0;
        std::shared_ptr<const dw_object> dddw{};  // drop-down DataWindow
        QString data_column{};                    // its column stored in this column
        QString display_column{};                 // its column shown
    };
    struct column {
        QString name{};
        QString type = QStringLiteral("char(255)");  // as Coltype answers it: char(n), long, number, ...
        QString dbname{};       // table column behind it (table.column or column); empty: the column's name
        bool key = false;       // identifies the row in UPDATE and DELETE
        bool update = false;    // written by UPDATE and INSERT
        bool identity = false;  // assigned by the database: left out of INSERT
        QVariant initial{};     // value of an inserted row; null when not given
        // An expression of the row's other columns, worked out as the row is read, in place of what the
        // database answers for the column; empty: the database's value.
        QString derived{};
        QString tag{};
        QString format{};  // display format
        int tab = 0;       // tab order; 0: the keyboard does not reach it and it cannot be edited
        editing edit{};

        dw_type kind() const;
        int length() const;            // n of char(n); 0 when not given
        QString table_column() const;  // the name UPDATE and INSERT use
    };
    struct item {
        dw_kind kind = dw_kind::text;
        QString name{};
        dw_band band = dw_band::detail;
        std::map<QString, QString> attrs{};

        QString attr(const QString& key, const QString& fallback = QString()) const;
        item& set(const QString& key, const QString& value);
        item& set(const QString& key, int value);
    };

    dw_object() = default;
    explicit dw_object(const QString& name, dw_presentation presentation = dw_presentation::tabular);

    QString name;
    dw_presentation presentation = dw_presentation::tabular;
    QString select;  // empty: an external object whose rows come from code
    std::vector<argument> arguments;
    QString update_table;
    QString sort;
    QString filter;
    std::vector<column> columns;
    std::vector<item> items;
    std::map<QString, QString> attrs;  // the DataWindow's own attributes ("detail.height", "readonly")

    column& add_column(column c);
    // The column shown on the detail band.
    item& place(const QString& column, const QRect& at);
    item& add_text(const QString& name, dw_band band, const QRect& at, const QString& text);
    item& add_compute(const QString& name, dw_band band, const QRect& at, const QString& expression);
    item& add_bitmap(const QString& name, dw_band band, const QRect& at, const QString& filename);
    item& add_groupbox(const QString& name, dw_band band, const QRect& at, const QString& text);
    dw_object& set(const QString& key, const QString& value);

    QString attr(const QString& key) const;  // with the defaults of band heights, colours, read-only
    // Matched without regard to case; "#3" is column 3. -1 when there is none.
    int find_column(const QString& name) const;
    int find_item(const QString& name) const;
    // The item that shows a column, -1 when the column is not shown.
    int item_of_column(int column) const;

    static QString band_name(dw_band band);
    static bool band_from_name(const QString& name, dw_band& band);
    static QString kind_name(dw_kind kind);
    static dw_type type_of(const QString& coltype);
};
