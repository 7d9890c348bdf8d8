/*
 * Keeps the rows of one definition in memory, fills them from a database query and writes the
 * changes back. The rows sit in a dw_rowset with primary, filter and delete buffers. Datastores
 * that share data hold the same rowset, but each keeps its own definition and current row. Methods
 * that change rows call before_use first, then work on the rowset and end in notify(), from which
 * revision_ and the view hooks follow. A definition must be set before a retrieve, and a connected
 * transaction is needed for retrieve, reselectrow and any update that has rows to send.
 * Expressions for filters, sorts, computed fields and attributes are parsed against the
 * definition, cached, and dropped when it changes.
 */
#include "platform/datawindow/datastore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "platform/datawindow/dw_format.h"
#include "platform/datawindow/dw_sql.h"
#include "platform/datawindow/dw_syntax.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/unattended.h"
#include "platform/sql/sql_rows.h"
#include "platform/sql/transaction.h"

namespace {

constexpr int max_cached_expressions = 256;

// How long one step of a list loading in steps holds the user-interface thread, unless its
// definition says.
qint64 load_step_ms = 40;
// Lists loading in steps now (their steps run one inside the other).
int loads_in_steps = 0;

// Dates and times typed as text: "2014-06-12", "2014-06-12 08:30[:00]", "08:30[:00]".
QDateTime parse_moment(const QString& text) {
    // Each format must match the whole text, so the lists can be tried in turn: eight digits such
    // as 20140612 are taken as a date, while six such as 083000 fail there and are read as a time
    // further down.
    const QString s = text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss",
                          "yyyy.MM.dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // A date alone stands for midnight at its start, so 2014-06-12 becomes 2014-06-12 00:00:00.
    for (const char* f : {"yyyy-MM-dd", "yyyy.MM.dd", "yyyy/MM/dd", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(s, QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    // A time alone is put on 1900-01-01, the same day moment_of uses for a QTime, so that typed
    // and stored times can be compared with each other.
    for (const char* f : {"HH:mm:ss", "HH:mm", "H:mm", "HHmmss"}) {
        const QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid())
            return QDateTime(QDate(1900, 1, 1), t);
    }
    // An invalid result means that no format matched; callers test isValid() and treat it as a
    // value that does not fit.
    return QDateTime();
}

QDateTime moment_of(const QVariant& v) {
    // Brings the date and time kinds onto one type so that they can be compared and converted
    // alike. Numbers and other kinds give an invalid moment, which makes coerce refuse them for a
    // date column.
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime();
        case QMetaType::QDate:
            return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            return QDateTime(QDate(1900, 1, 1), v.toTime());
        case QMetaType::QString:
            return parse_moment(v.toString());
        default:
            return QDateTime();
    }
}

// A value in the column's kind; false when it does not fit.
bool coerce(const QVariant& in, dw_type type, QVariant& out) {
    // Null fits a column of any kind and is stored as an empty QVariant, so later null tests see
    // one form.
    if (dw_format::is_null(in)) {
        out = QVariant();
        return true;
    }
    switch (type) {
        case dw_type::text:
            out = QVariant(dw_format::general(in));
            return true;
        case dw_type::integer:
        case dw_type::number: {
            double d = 0;
            if (dw_format::is_number(in)) {
                d = in.toDouble();
            } else if (in.typeId() == QMetaType::Bool) {
                d = in.toBool() ? 1 : 0;
            } else if (in.typeId() == QMetaType::QString) {
                bool ok = false;
                const QString s = in.toString().trimmed();
                // Blank text typed into a number column means no value, not zero.
                if (s.isEmpty()) {
                    out = QVariant();
                    return true;
                }
                d = s.toDouble(&ok);
                if (!ok)
                    return false;
            } else {
                return false;
            }
            if (type == dw_type::integer) {
                // The range is tested before the cast because a double beyond the limits of int
                // has no defined conversion. The cast drops the fraction, so a half is added away
                // from zero first: 2.5 becomes 3 and -2.5 becomes -3.
                if (d > 2147483647.0 || d < -2147483648.0)
                    return false;
                out = QVariant(int(d < 0 ? d - 0.5 : d + 0.5));
            } else {
                out = QVariant(d);
            }
            return true;
        }
        case dw_type::date:
        case dw_type::datetime:
        case dw_type::time: {
            // Blank text clears a date or time just as it clears a number; without this it would
            // fail to parse and be refused.
            if (in.typeId() == QMetaType::QString && in.toString().trimmed().isEmpty()) {
                out = QVariant();
                return true;
            }
            // Already of the column's kind: no trip through a local date and time (a time-zone lookup).
            if ((type == dw_type::time && in.typeId() == QMetaType::QTime && in.toTime().isValid()) ||
                (type == dw_type::date && in.typeId() == QMetaType::QDate && in.toDate().isValid())) {
                out = in;
                return true;
            }
            const QDateTime m = moment_of(in);
            if (!m.isValid())
                return false;
            // Only the part the column holds is kept: 2014-06-12 08:30 gives 2014-06-12 in a date
            // column and 08:30 in a time column. A bare 08:30 put into a datetime column becomes
            // 1900-01-01 08:30.
            if (type == dw_type::date)
                out = m.date();
            else if (type == dw_type::time)
                out = m.time();
            else
                out = m;
            return true;
        }
    }
    return false;
}

// A value as the driver hands it over, in the column's kind.
QVariant from_database(const QVariant& v, dw_type type) {
    if (v.isNull())
        return QVariant();
    switch (type) {
        case dw_type::text:
            return v.typeId() == QMetaType::QString && !v.toString().endsWith(QLatin1Char(' '))
                       ? v
                       : QVariant(sql_text(v));
        case dw_type::integer:
            return v.typeId() == QMetaType::Int ? v : QVariant(v.toInt());
        case dw_type::number:
            return v.typeId() == QMetaType::Double ? v : QVariant(v.toDouble());
        case dw_type::date:
            return QVariant(sql_datetime(v).date());
        case dw_type::datetime:
            return QVariant(sql_datetime(v));
        case dw_type::time:
            return QVariant(sql_datetime(v).time());
    }
    return v;
}

// One part of the sort criteria. When the expression is just a column, its index is kept in column
// and the sort reads the row directly; at -1 the expression is evaluated for each row.
struct sort_key {
    dw_expression expression;
    int column = -1;
    bool descending = false;
};

bool parse_sort(const QString& criteria, const dw_object& o, std::vector<sort_key>& keys) {
    // Blank criteria are valid and give no keys, while an empty part, as in "a,,b", is an error.
    // After a failure keys may hold the parts parsed so far, so use it only when the answer is
    // true.
    keys.clear();
    if (criteria.trimmed().isEmpty())
        return true;
    for (QString part : dw_syntax::split_top_level(criteria, QLatin1Char(','))) {
        part = part.trimmed();
        if (part.isEmpty())
            return false;
        sort_key k;
        // Only the last word can be a direction: "price * 2 d" sorts by price * 2 descending. If
        // the last word is no direction, the whole part stays the expression and sorts ascending.
        // A part without a blank is an expression too, even when it is just "d".
        const int blank = part.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
        if (blank > 0) {
            const QString dir = part.mid(blank + 1).toLower();
            if (dir == QLatin1String("a") || dir == QLatin1String("asc") ||
                dir == QLatin1String("ascending")) {
                part = part.left(blank).trimmed();
            } else if (dir == QLatin1String("d") || dir == QLatin1String("desc") ||
                       dir == QLatin1String("descending")) {
                k.descending = true;
                part = part.left(blank).trimmed();
            }
        }
        k.expression = dw_expression(part, o);
        if (!k.expression.valid())
            return false;
        k.column = k.expression.column_reference();
        keys.push_back(std::move(k));
    }
    return true;
}

// One sort key's values for every row, held in the plainest form that keeps their order: numbers,
// moments or texts when every value is of that kind, else the values themselves.
class sort_values {
  public:
    // One pass finds out whether all the non-null values are of one kind. Nulls do not count, so a
    // column with nothing but nulls ends up as numbers, where null_ alone decides the order.
    sort_values(std::vector<QVariant> values, bool descending) : descending_(descending) {
        const size_t n = values.size();
        null_.resize(n);
        bool numbers = true, moments = true, texts = true;
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = values[i];
            null_[i] = dw_format::is_null(v);
            if (null_[i])
                continue;
            const int t = v.typeId();
            numbers = numbers && dw_format::is_number(v);
            moments =
                moments && (t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime);
            texts = texts && t == QMetaType::QString;
        }
        if (numbers) {
            kind_ = kind::number;
            numbers_.resize(n);
            for (size_t i = 0; i < n; ++i)
                numbers_[i] = null_[i] ? 0 : values[i].toDouble();
        } else if (moments) {
            // Moments are compared as milliseconds since 1970. Even for the year 9999 that is
            // about 2.5e14, well below the 9e15 up to which a double holds whole numbers exactly.
            kind_ = kind::number;
            numbers_.resize(n);
            for (size_t i = 0; i < n; ++i)
                numbers_[i] = null_[i] ? 0 : double(moment_of(values[i]).toMSecsSinceEpoch());
        } else if (texts) {
            kind_ = kind::text;
            texts_.resize(n);
            for (size_t i = 0; i < n; ++i)
                if (!null_[i])
                    texts_[i] = values[i].toString();
        } else {
            // Mixed kinds keep the original values and leave the comparison to the expression
            // rules; it is the only case in which the QVariants are still needed after
            // construction.
            kind_ = kind::other;
            others_ = std::move(values);
        }
    }

    // Negative when row a goes before row b.
    int compare(int a, int b) const {
        int r;
        if (null_[a] || null_[b]) {
            // Null goes before every value when ascending. The sign is turned at the end for nulls
            // as well, so a descending sort puts them last.
            r = null_[a] == null_[b] ? 0 : (null_[a] ? -1 : 1);
        } else if (kind_ == kind::number) {
            r = numbers_[a] < numbers_[b] ? -1 : (numbers_[a] > numbers_[b] ? 1 : 0);
        } else if (kind_ == kind::text) {
            // Compares by character code with case, not by the rules of a language: "B" goes
            // before "a".
            r = QString::compare(texts_[a], texts_[b]);
        } else {
            r = dw_expression::compare(others_[a], others_[b]);
        }
        return descending_ ? -r : r;
    }

  private:
    enum class kind { number, text, other };
    kind kind_ = kind::other;
    bool descending_;
    std::vector<char> null_;
    std::vector<double> numbers_;
    std::vector<QString> texts_;
    std::vector<QVariant> others_;
};

// The key column a long list is read by, a range at a time: a whole number; -1 when there is none.
int paging_key(const dw_object& o) {
    // With a key of several columns the first whole-number one is taken. That is enough to split a
    // list into ranges, since rows with the same value fall into the same range. Derived columns
    // are passed over because their values are worked out here and not selected.
    for (size_t c = 0; c < o.columns.size(); ++c)
        if (o.columns[c].key && o.columns[c].derived.isEmpty() && o.columns[c].kind() == dw_type::integer)
            return int(c);
    return -1;
}

QString default_error_box_text(long code, const QString& text) {
    return QStringLiteral("数据库错误代码: %1\n%2").arg(code).arg(text);
}

// Some engines store a text longer than its column whole, others refuse it: the save refuses it on every
// engine, before anything is sent. The message names the first such column the statement would write.
QString too_long_for_its_column(const dw_object& o, const dw_row& r, bool insert, dw_buffer b) {
    // Deleting a row writes no column values, so there is no length to check.
    if (b == dw_buffer::delete_buffer)
        return QString();
    for (size_t c = 0; c < o.columns.size(); ++c) {
        const auto& col = o.columns[c];
        const int length = col.length();
        // An insert checks each updatable column, an update just the modified ones. Identity
        // columns are passed over, and a length of 0 or less means no limit.
        if (!col.update || col.identity || length <= 0 || (!insert && !r.item_modified(int(c))))
            continue;
        const QVariant& v = r.value(int(c));
        if (v.typeId() != QMetaType::QString)
            continue;
        // Text that fills the column exactly is let through: with a length of 10, ten characters
        // pass and eleven are refused.
        if (const qsizetype n = text_length(v.toString()); n > length)
            return QStringLiteral("%1列的内容有%2个字符,超过了%3个字符,修改未能保存")
                .arg(col.name)
                .arg(n)
                .arg(length);
    }
    return QString();
}

}  // namespace

// Gives an expression one row to read from: its values, its computed fields and the number it is
// to answer for row(). It keeps references only, so it must not outlive the row or the datastore;
// callers build it as a temporary for a single evaluation.
class datastore::row_context : public dw_expression::context {
  public:
    row_context(const datastore& d, const dw_row& r, long n) : d_(d), r_(r), n_(n) {}
    QVariant column(int index) const override { return index < r_.columns() ? r_.value(index) : QVariant(); }
    QVariant compute(int item) const override { return d_.compute_value(item, r_, n_); }
    long row() const override { return n_; }
    QString describe(const QString& attributes) const override { return d_.describe(attributes); }

  private:
    const datastore& d_;
    const dw_row& r_;
    long n_;
};

namespace {

// For attributes evaluated where no row is at hand (the foreground band of an empty list).
class no_row_context : public dw_expression::context {
  public:
    // Columns and computed fields read as null and the row number as 0, but describe still answers
    // from the definition, so expressions built on attributes keep working.
    explicit no_row_context(const datastore& d) : d_(d) {}
    QVariant column(int) const override { return QVariant(); }
    QVariant compute(int) const override { return QVariant(); }
    long row() const override { return 0; }
    QString describe(const QString& attributes) const override { return d_.describe(attributes); }

  private:
    const datastore& d_;
};

}  // namespace

qint64 datastore::set_load_step_ms(qint64 ms) {
    // The setting holds for the whole process and is used by definitions that say "yes" without a
    // time of their own. The earlier value is returned so that a caller can put it back.
    return std::exchange(load_step_ms, ms);
}

bool datastore::loading_in_steps() {
    // The count is raised only while a load has handed the thread to the event loop, so this is
    // true for code run from such an event and false while the load itself reads rows. A retrieve
    // started from there sees it and loads in one go.
    return loads_in_steps > 0;
}

datastore::datastore() {
    // A rowset is attached from the start, so the other methods can use rows_ without testing for
    // null.
    attach_rows(std::make_shared<dw_rowset>());
}

datastore::datastore(const dw_object& object) : datastore() {
    set_dataobject(object);
}

// alive_ is cleared first: a retrieve waiting in its event loop holds its own copy of that
// pointer, and on seeing false it ends without reading members again. Sharing is undone next, so
// that no other datastore keeps a pointer to this one.
datastore::~datastore() {
    *alive_ = false;
    sharedataoff();
    rows_->detach(this);
}

void datastore::use() const {
    // Readers are const but must run before_use as well, and that method is not const, hence the
    // cast.
    const_cast<datastore*>(this)->before_use();
}
void datastore::before_use() {}
void datastore::changed(dw_change) {}

void datastore::rowset_changed() {
    // The row count may have shrunk, so the current row is pulled back to the last one. The parent
    // is told too, because the texts it shows for a dropdown column are looked up in the rows of
    // this child.
    ++revision_;
    if (current_ > rowcount())
        current_ = rowcount();
    changed(dw_change::data);
    if (parent_)
        parent_->changed(dw_change::data);
}

void datastore::notify() {
    // Goes through the rowset and not straight to this object, since several datastores can be
    // attached to the same rows.
    rows_->notify();
}

void datastore::attach_rows(std::shared_ptr<dw_rowset> rows) {
    // Raising loads_ ends a retrieve that is loading in steps, since the rows it was filling are
    // no longer those of this datastore.
    ++loads_;
    if (rows_)
        rows_->detach(this);
    rows_ = std::move(rows);
    rows_->attach(this);
}

void datastore::rebuild_definition() {
    // Names are stored in lower case, which makes the lookup by name blind to case. The cached
    // expressions go because they were parsed against the earlier columns.
    column_lookup_.clear();
    for (size_t c = 0; c < def_.columns.size(); ++c)
        column_lookup_.insert(def_.columns[c].name.toLower(), int(c));
    expressions_.clear();
}

void datastore::set_dataobject(const dw_object& object) {
    // Sharing must end before the rows are cleared; otherwise the datastores on the same rowset
    // would lose their rows as well.
    sharedataoff();
    ++loads_;
    def_ = object;
    rows_->clear();
    current_ = 0;
    rebuild_definition();
    children_.clear();
    // There is one slot for each column, so a column index is also a child index. Slots stay null
    // except for dropdown columns that carry a definition of their own.
    children_.resize(def_.columns.size());
    for (size_t c = 0; c < def_.columns.size(); ++c) {
        const auto& e = def_.columns[c].edit;
        if (e.style != dw_edit_style::dddw || !e.dddw)
            continue;
        children_[c] = std::make_unique<datastore>(*e.dddw);
        // With parent_ set, the child's errors go to this object's dberror and its row changes
        // refresh this object. The child gets its rows later, from auto_retrieve_children or from
        // a caller.
        children_[c]->parent_ = this;
        if (trans_)
            children_[c]->settransobject(*trans_);
    }
    ++revision_;
    changed(dw_change::layout);
    notify();
}

int datastore::settransobject(transaction& t) {
    use();
    // Only the address is kept, so the transaction must live as long as this datastore uses it.
    // The children are given the same one, so that dropdown lists read over the same connection.
    trans_ = &t;
    for (auto& child : children_)
        if (child)
            child->settransobject(t);
    return 1;
}

int datastore::column_index(const QString& name) const {
    // Names that begin with # are resolved by the definition and not by the lookup table. The
    // answer counts from 0, with -1 for an unknown name, while the public item methods count
    // columns from 1.
    if (name.startsWith(QLatin1Char('#')))
        return def_.find_column(name);
    const auto it = column_lookup_.constFind(name.toLower());
    return it == column_lookup_.cend() ? -1 : it.value();
}

const dw_row* datastore::row_at(long row, dw_buffer b) const {
    return rows_->row(b, row);
}

// A copy, not a reference: evaluating one expression can parse and cache others, and a growing hash
// moves its entries. Filter and Find texts built from what the user types would pile up, so the cache
// starts afresh once it is large.
dw_expression datastore::expression(const QString& text) const {
    const auto it = expressions_.constFind(text);
    if (it != expressions_.cend())
        return it.value();
    if (expressions_.size() >= max_cached_expressions)
        expressions_.clear();
    // Text that does not parse is cached as well, so a faulty attribute is not parsed again for
    // each row; callers must test valid() where it matters.
    const dw_expression e(text, def_);
    expressions_.insert(text, e);
    return e;
}

QVariant datastore::compute_value(int item, const dw_row& r, long number) const {
    if (item < 0 || item >= int(def_.items.size()) || def_.items[item].kind != dw_kind::compute)
        return QVariant();
    // A computed field that refers to itself, directly or not, has no value.
    if (compute_depth_ > 32)
        return QVariant();
    // Evaluating a field can come back here through row_context for the fields it refers to.
    // Depths 0 to 32 are evaluated and the next call answers null, so a circle ends after 33
    // nested evaluations and does not exhaust the stack.
    ++compute_depth_;
    const QVariant v = expression(def_.items[item].attr(QStringLiteral("expression")))
                           .evaluate(row_context(*this, r, number));
    --compute_depth_;
    return v;
}

void datastore::raise_dberror(long code, const QString& text, const QString& syntax, dw_buffer buffer,
                              long row) {
    // A child has no handler of its own that pages could reach easily, so its errors are put to
    // the parent. An answer of 1 means the error has been dealt with and suppresses the box.
    const long answer = parent_ ? parent_->dberror(code, text, syntax, buffer, row)
                                : dberror(code, text, syntax, buffer, row);
    if (answer != 1) {
        // Nothing of the failed work stays held while the box waits for a person.
        if (trans_ && !unattended())
            trans_->end_failed_work();
        messagebox(QStringLiteral("数据库错误"), default_error_box_text(code, text), mb_icon::stopsign,
                   mb_buttons::ok);
    }
}

long datastore::dberror(long, const QString&, const QString&, dw_buffer, long) {
    // Any answer but 1 lets raise_dberror show its message box.
    return 0;
}
void datastore::retrievestart() {}
void datastore::retrieveend(long) {}
void datastore::updateend(long, long, long) {}
void datastore::rowfocuschanged(long) {}
int datastore::accepttext() {
    // There is no edit in progress to take over here, so this reports success; update goes on only
    // when the answer is 1.
    return 1;
}

void datastore::set_current(long row, bool raise) {
    const bool moved = row != current_;
    // The number is stored before the event is raised, so that a handler calling getrow sees the
    // new row.
    current_ = row;
    changed(dw_change::current);
    // Row 0 too: pages set their buttons from the event when the list runs out of rows.
    if (raise && moved)
        rowfocuschanged(row);
}

void datastore::keep_current(quint32 identity) {
    // Row numbers shift when rows are sorted, filtered or moved, so the current row is found again
    // by its identity; 0 stands for no row. If the row has left the primary buffer, the first row
    // becomes current, or 0 in an empty list, and the event is raised if the number changed.
    const long n = identity ? rows_->primary_number(identity) : 0;
    if (n > 0) {
        current_ = n;
        changed(dw_change::current);
    } else {
        set_current(rowcount() > 0 ? 1 : 0, true);
    }
}

void datastore::auto_retrieve_children() {
    // Only children that can be read without help are filled: empty, with a select, without
    // arguments and with a transaction. A child that takes arguments is left for the caller to
    // retrieve.
    for (auto& child : children_)
        if (child && child->rowcount() == 0 && !child->def_.select.isEmpty() &&
            child->def_.arguments.empty() && child->trans_)
            child->retrieve();
}

void datastore::derive(dw_row& r) const {
    // Goes through the columns in order, so a derived column can build on derived ones before it.
    // The row number passed is 0, as the row may not have a place in the list yet, and a result
    // that does not fit the column becomes null.
    for (size_t c = 0; c < def_.columns.size(); ++c) {
        const auto& col = def_.columns[c];
        if (col.derived.isEmpty())
            continue;
        QVariant v;
        if (!coerce(expression(col.derived).evaluate(row_context(*this, r, 0)), col.kind(), v))
            v = QVariant();
        r.load(int(c), std::move(v));
    }
}

// ---- retrieve and update

long datastore::retrieve(const QVariantList& arguments) {
    use();
    // Without a select there is nothing to read: rows put in by code stay as they are and are
    // counted.
    if (def_.select.isEmpty())
        return rowcount();
    if (!trans_ || !trans_->is_connected()) {
        raise_dberror(-1, QStringLiteral("数据窗口没有连接到数据库,不能检索数据"), def_.select,
                      dw_buffer::primary, 0);
        return -1;
    }
    dw_sql::statement st;
    QString error;
    if (!dw_sql::bind_select(def_.select, def_.arguments, arguments, st, error)) {
        raise_dberror(-1, error, def_.select, dw_buffer::primary, 0);
        return -1;
    }
    // Kept for reselectrow, which has to run the same select with the same arguments.
    last_arguments_ = arguments;
    retrievestart();
    // This load's own number. A later retrieve, a reset, a new definition or a change of rowset
    // raises loads_, and a difference found after a step tells this load that it has been
    // replaced.
    const quint64 load = ++loads_;
    // A long list loads in steps: between them the clock, the timers and painting go on, while what a
    // person does waits until the list is whole. Only one list at a time loads so.
    // "yes", or the longest step in milliseconds.
    const QString steps = def_.attr(QStringLiteral("retrieve.insteps"));
    bool timed = false;
    // A text of "25" gives steps of 25 ms. Text that is neither "yes" nor a number leaves timed
    // false, and like a negative number it makes the list load in one go. With 0 the thread is
    // handed over at every step point.
    const qint64 step_ms = steps == QLatin1String("yes") ? load_step_ms : steps.toLongLong(&timed);
    const bool in_steps = (timed || steps == QLatin1String("yes")) && step_ms >= 0 && loads_in_steps == 0 &&
                          QCoreApplication::instance();
    QElapsedTimer step;
    step.start();
    const quint64 connection = trans_->connection_serial();
    // Answers the retrieve's result when this load is to end here: the datastore went with its window,
    // a newer retrieve or reset took its place, or the connection was lost meanwhile.
    auto let_others_run = [&]() -> std::optional<long> {
        // Listeners are told first, so that painting between steps finds the rows read so far.
        // Events can destroy this object or change its transaction, so what is needed afterwards
        // is held in local copies.
        notify();
        const std::shared_ptr<bool> alive = alive_;
        transaction* t = trans_;
        t->begin_long_read();
        ++loads_in_steps;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        --loads_in_steps;
        t->end_long_read();
        // This test must come first, since the ones after it read members of an object that may be
        // gone.
        if (!*alive)
            return -1;
        if (loads_ != load)
            return rowcount();
        // Rows already read are dropped when the connection has changed, so that part of a list is
        // not taken for the whole.
        if (trans_ != t || t->connection_serial() != connection) {
            rows_->clear();
            notify();
            raise_dberror(-1, QStringLiteral("检索时数据库连接已断开,数据未能全部读出"), st.sql,
                          dw_buffer::primary, 0);
            return -1;
        }
        step.restart();
        return std::nullopt;
    };
    // A step ends here when this one has lasted `share` of its time.
    auto step_point = [&](double share) -> std::optional<long> {
        if (in_steps && step.elapsed() >= qint64(double(step_ms) * share))
            return let_others_run();
        return std::nullopt;
    };
    auto failed = [&](const QSqlError& e, const QString& sql) -> long {
        // The error is recorded first because the message is built from the transaction's fields.
        // The rows are cleared so that a failed read does not leave half a list behind.
        trans_->record_error(e);
        rows_->clear();
        notify();
        raise_dberror(trans_->sqldbcode, trans_->sqlerrtext, sql, dw_buffer::primary, 0);
        return -1;
    };
    // The old list is given up only here, so a retrieve refused for its arguments or for lack of a
    // connection leaves it standing.
    rows_->clear();
    current_ = 0;
    // Letting go of a long list is a step of its own.
    if (const auto end = step_point(0.5))
        return *end;

    const int ncols = int(def_.columns.size());
    std::vector<dw_type> kinds(ncols);
    for (int c = 0; c < ncols; ++c)
        kinds[c] = def_.columns[c].kind();
    long fetched = 0;
    // The rows of one statement run on `q` go into the primary buffer.
    auto read = [&](QSqlQuery& q, const QString& sql) -> std::optional<long> {
        // Result columns are found by name once, else by position.
        const QSqlRecord rec = q.record();
        std::vector<int> field(ncols, -1);
        for (int c = 0; c < ncols; ++c) {
            if (!def_.columns[c].derived.isEmpty())
                continue;
            field[c] = rec.indexOf(def_.columns[c].name);
            if (field[c] < 0) {
                for (int f = 0; f < rec.count() && field[c] < 0; ++f)
                    if (rec.fieldName(f).compare(def_.columns[c].name, Qt::CaseInsensitive) == 0)
                        field[c] = f;
            }
            // When the result has no field of that name, the field at the same position is used:
            // the third column takes the third field. A column beyond the last field stays at -1
            // and is not loaded.
            if (field[c] < 0 && c < rec.count())
                field[c] = c;
        }
        sql_rows fetch(q);
        // Running the statement may have used up the step already, so the clock is looked at
        // before the first row.
        if (const auto end = step_point(1))
            return end;
        while (fetch.next()) {
            dw_row r(ncols);
            for (int c = 0; c < ncols; ++c)
                if (field[c] >= 0)
                    r.load(c, from_database(fetch.value(field[c]), kinds[c]));
            // Derived columns read the others, so they can be worked out only once the whole row
            // is loaded.
            derive(r);
            rows_->put(dw_buffer::primary, std::move(r));
            ++fetched;
            // The clock is looked at once in 256 rows, which keeps its cost small beside the
            // reading.
            if (fetched % 256 == 0)
                if (const auto end = step_point(1))
                    return end;
        }
        // The loop ends in the same way for the last row and for an error, so the error must be
        // asked for; otherwise a broken read would pass as a short list.
        if (fetch.error().type() != QSqlError::NoError)
            return failed(fetch.error(), sql);
        q.finish();
        return std::nullopt;
    };

    // A driver may read a statement's whole result before it hands over the first row, and hold the
    // thread all that time: a long list is read a range of its key at a time.
    const int key = in_steps && dw_sql::pages_by_key(st.sql) ? paging_key(def_) : -1;
    // Runs one statement and reads its rows; answers the retrieve's result when the load ends there.
    auto run = [&](const dw_sql::statement& s, double* ran_ms) -> std::optional<long> {
        QSqlQuery q(trans_->database());
        q.setForwardOnly(true);
        QElapsedTimer ran;
        ran.start();
        if (!sql_run(q, s.sql, s.params))
            return failed(q.lastError(), s.sql);
        // Times the execution alone, without the fetching, since that is the part no step point
        // can interrupt and the part the range width is fitted to.
        if (ran_ms)
            *ran_ms = double(ran.nsecsElapsed()) / 1e6;
        return read(q, s.sql);
    };
    if (key >= 0) {
        const QString& name = def_.columns[key].name;
        // Starts as an empty range: if the table has no key values both entries stay as they are,
        // 0 <= -1 is false and the loop below does not run.
        qint64 bounds[2] = {0, -1};
        for (const bool greatest : {false, true}) {
            const dw_sql::statement bound = dw_sql::key_bound(st, name, greatest);
            QSqlQuery b(trans_->database());
            b.setForwardOnly(true);
            if (!sql_run(b, bound.sql, bound.params) || !b.next())
                return failed(b.lastError(), bound.sql);
            // No rows: no key, and nothing to read by ranges.
            if (b.value(0).isNull())
                break;
            // The bool serves as the index: false stores the least key in bounds[0], true the
            // greatest in bounds[1].
            bounds[greatest] = b.value(0).toLongLong();
        }
        // A statement can't be split, so each is to take about a quarter of a step: the next range
        // follows how many rows the last one held and how long the driver took for them. A step of every
        // 256 rows reads ranges of about 256.
        const double execute_ms = double(step_ms) / 4;
        qint64 width = step_ms > 0 ? 4096 : 256;
        double ran_ms = 0;
        for (qint64 first = bounds[0], last = bounds[1]; first <= last;) {
            // A statement that would not end within this step waits for the next one.
            if (in_steps && double(step.elapsed()) + ran_ms >= double(step_ms))
                if (const auto end = let_others_run())
                    return *end;
            // Both ends belong to the range, so keys 1 to 10000 with a width of 4096 start with 1
            // to 4096 and go on from 4097. The last range is cut off at the greatest key.
            const qint64 to = last - first < width ? last : first + width - 1;
            const long before = fetched;
            if (const auto end = run(dw_sql::key_page(st, name, first, to), &ran_ms))
                return *end;
            const qint64 got = fetched - before;
            const qint64 span = to - first + 1;
            // An empty range says nothing about density, so the width grows fourfold to get across
            // a gap in the keys quickly.
            if (got == 0) {
                width = span * 4;
            } else {
                // The rows wanted next are scaled by time and turned back into a key width. With a
                // step of 40 ms, a statement aims at 10 ms: if 4096 keys gave 1000 rows in 20 ms,
                // 500 rows are wanted and the width becomes 2048. The target stays between a
                // quarter and four times the last count, so one odd timing cannot throw it far
                // off, and the width is at least 1 so that the loop moves on.
                const qint64 wanted =
                    step_ms > 0 ? qint64(double(got) * execute_ms / std::max(ran_ms, 0.01)) : 256;
                width = std::max<qint64>(
                    1, span * std::clamp(wanted, std::max<qint64>(1, got / 4), got * 4) / got);
            }
            first = to + 1;
        }
        // A null key lies in no range, hence one more statement after the ranges.
        if (const auto end = run(dw_sql::key_missing(st, name), nullptr))
            return *end;
    } else if (const auto end = run(st, nullptr)) {
        return *end;
    }
    trans_->record_success(int(fetched));
    // Filtering and sorting a long list is a step of its own.
    if (const auto end = step_point(0.5))
        return *end;
    if (!def_.filter.trimmed().isEmpty()) {
        const dw_expression e = expression(def_.filter);
        // A filter that does not parse is passed over and the rows stay unfiltered, whereas
        // filter() answers -1 for it.
        if (e.valid()) {
            long n = 0;
            rows_->apply_filter([&](const dw_row& r) { return e.holds(row_context(*this, r, ++n)); });
        }
    }
    if (!def_.sort.trimmed().isEmpty())
        sort();
    // The dropdown lists are filled before the listeners are told, so that texts looked up in them
    // are there at the first painting.
    auto_retrieve_children();
    notify();
    const long n = rowcount();
    // The current row was set to 0 when the load began, so moving to row 1 raises the event even
    // if row 1 was current before. An empty result raises none.
    if (n > 0)
        set_current(1, true);
    retrieveend(n);
    return n;
}

int datastore::update(bool accept, bool resetflag) {
    use();
    // An edit still in progress has to reach its row before the changed rows are gathered, or it
    // would be missing from the save.
    if (accept && accepttext() != 1)
        return -1;
    // The work is listed before anything is sent: deleted rows first, then changed rows of the
    // primary and filter buffers. With the deletes in front, a key they free can be used again by
    // an inserted row. Rows still in status new_row, inserted but never filled in, are not listed.
    std::vector<std::pair<dw_buffer, long>> work;
    for (long i = 1; i <= deletedcount(); ++i)
        work.emplace_back(dw_buffer::delete_buffer, i);
    for (dw_buffer b : {dw_buffer::primary, dw_buffer::filter}) {
        const long n = rows_->count(b);
        for (long i = 1; i <= n; ++i) {
            const dw_status s = rows_->row(b, i)->status();
            if (s == dw_status::data_modified || s == dw_status::new_modified)
                work.emplace_back(b, i);
        }
    }
    // Nothing to save counts as success, even without a table or a connection.
    if (work.empty()) {
        updateend(0, 0, 0);
        return 1;
    }
    if (def_.update_table.isEmpty()) {
        raise_dberror(-1, QStringLiteral("数据窗口没有可保存的表,修改未能保存"), QString(), work[0].first,
                      work[0].second);
        return -1;
    }
    if (!trans_ || !trans_->is_connected()) {
        raise_dberror(-1, QStringLiteral("数据窗口没有连接到数据库,修改未能保存"), QString(), work[0].first,
                      work[0].second);
        return -1;
    }
    if (!trans_->begin_write()) {
        raise_dberror(trans_->sqldbcode, trans_->sqlerrtext, QString(), work[0].first, work[0].second);
        return -1;
    }
    const bool has_key =
        std::any_of(def_.columns.begin(), def_.columns.end(), [](const auto& c) { return c.key; });
    long inserted = 0, updated = 0, deleted = 0;
    for (const auto& [b, i] : work) {
        dw_row& r = *rows_->row(b, i);
        dw_sql::statement st;
        // A row in the delete buffer is deleted whatever its status says, so the buffer is tested
        // before is_new().
        const bool is_insert = b != dw_buffer::delete_buffer && r.is_new();
        if (b == dw_buffer::delete_buffer)
            st = dw_sql::delete_row(def_, r);
        else if (is_insert)
            st = dw_sql::insert_row(def_, r);
        else
            st = dw_sql::update_row(def_, r);
        if (st.empty()) {
            // An empty statement is fine when the row changed only in columns that are not saved;
            // such a row is skipped. Otherwise a missing key column is reported, since the row
            // could not be found in the table.
            const bool writes_something =
                b == dw_buffer::delete_buffer ||
                std::any_of(def_.columns.begin(), def_.columns.end(), [&](const auto& c) {
                    // The column's index is worked out from its address within the vector, as
                    // any_of hands over only the element.
                    return c.update && !c.identity && r.item_modified(int(&c - def_.columns.data()));
                });
            if (!writes_something)
                continue;
            if (!has_key) {
                raise_dberror(-1, QStringLiteral("数据窗口没有主键列,修改未能保存"), QString(), b, i);
                return -1;
            }
            continue;
        }
        // The refusal fills the transaction's fields in the way a driver error would, so code that
        // looks at sqldbcode and sqlerrtext finds it there too.
        if (const QString refused = too_long_for_its_column(def_, r, is_insert, b); !refused.isEmpty()) {
            trans_->sqlcode = -1;
            trans_->sqldbcode = -1;
            trans_->sqlerrtext = refused;
            raise_dberror(-1, refused, st.sql, b, i);
            return -1;
        }
        QSqlQuery q(trans_->database());
        if (!sql_run(q, st.sql, st.params)) {
            trans_->record(q, false);
            raise_dberror(trans_->sqldbcode, trans_->sqlerrtext, st.sql, b, i);
            return -1;
        }
        // A driver that cannot tell the number of rows answers -1, which is not taken for a lost
        // row.
        if (!is_insert && q.numRowsAffected() == 0) {
            // The row as retrieved is no longer in the table: saving it would lose someone's change.
            trans_->sqlcode = -1;
            trans_->sqldbcode = -3;
            trans_->sqlerrtext = QStringLiteral("该行在检索之后已被修改或删除,未能保存");
            raise_dberror(-3, trans_->sqlerrtext, st.sql, b, i);
            return -1;
        }
        if (is_insert) {
            ++inserted;
            const bool reads_id = trans_->database().driver()->hasFeature(QSqlDriver::LastInsertId);
            const QVariant id = reads_id ? q.lastInsertId() : QVariant();
            // A key generated by the database is put into the row at once, so that later updates
            // and reselectrow can find it. An identity column that already has a value is left
            // alone.
            if (!dw_format::is_null(id))
                for (size_t c = 0; c < def_.columns.size(); ++c)
                    if (def_.columns[c].identity && dw_format::is_null(r.value(int(c))))
                        r.load(int(c), from_database(id, def_.columns[c].kind()));
        } else if (b == dw_buffer::delete_buffer) {
            ++deleted;
        } else {
            ++updated;
        }
    }
    trans_->record_success(int(inserted + updated + deleted));
    // Statuses are cleared only after every statement has gone through, so after a failure the
    // rows are still marked for another attempt. With resetflag false they stay marked after
    // success as well, and the next update would send them again.
    if (resetflag)
        resetupdate();
    notify();
    updateend(inserted, updated, deleted);
    return 1;
}

int datastore::resetupdate() {
    use();
    // Forgets the deleted rows and marks the rest as unmodified, filtered ones included. Nothing
    // is sent to the database, so calling this without a save loses track of the changes.
    rows_->deleted().clear();
    for (dw_row& r : rows_->live())
        r.accept();
    notify();
    return 1;
}

int datastore::reset() {
    use();
    // Tells a retrieve loading in steps that its list has been emptied and that it must stop.
    ++loads_;
    rows_->clear();
    current_ = 0;
    changed(dw_change::current);
    notify();
    return 1;
}

int datastore::reselectrow(long row) {
    use();
    dw_row* r = rows_->row(dw_buffer::primary, row);
    if (!r || def_.select.isEmpty() || !trans_ || !trans_->is_connected())
        return -1;
    QStringList parts;
    QVariantList key_params;
    for (size_t c = 0; c < def_.columns.size(); ++c) {
        const auto& col = def_.columns[c];
        if (!col.key)
            continue;
        // The original value is used because an edited key is not in the table yet.
        const QVariant& v = r->original(int(c));
        // A comparison with null by = matches nothing, so a row without a full key cannot be read
        // again.
        if (dw_format::is_null(v))
            return -1;
        parts << QStringLiteral("dw_reselect.%1 = ?").arg(col.name.toLower());
        key_params << dw_sql::bind_value(v, col.kind());
    }
    if (parts.isEmpty())
        return -1;
    dw_sql::statement st;
    QString error;
    if (!dw_sql::bind_select(def_.select, def_.arguments, last_arguments_, st, error))
        return -1;
    // The select is wrapped as a subquery, so the key condition can be added without taking the
    // select apart. Its own arguments come first in the text, so they must also come first in the
    // parameter list.
    const QString sql = QStringLiteral("SELECT * FROM (%1) dw_reselect WHERE %2")
                            .arg(st.sql, parts.join(QStringLiteral(" AND ")));
    QSqlQuery q(trans_->database());
    q.setForwardOnly(true);
    if (!sql_run(q, sql, st.params + key_params)) {
        trans_->record(q, false);
        raise_dberror(trans_->sqldbcode, trans_->sqlerrtext, sql, dw_buffer::primary, row);
        return -1;
    }
    // The row is gone from the table, or no longer within the arguments of the last retrieve. The
    // copy in memory is left as it was and no error is raised.
    if (!q.next()) {
        trans_->record_success(0);
        return -1;
    }
    const QSqlRecord rec = q.record();
    for (size_t c = 0; c < def_.columns.size(); ++c) {
        if (!def_.columns[c].derived.isEmpty())
            continue;
        // Fields are matched as in retrieve: by name without regard to case, then by position.
        int f = -1;
        for (int i = 0; i < rec.count() && f < 0; ++i)
            if (rec.fieldName(i).compare(def_.columns[c].name, Qt::CaseInsensitive) == 0)
                f = i;
        if (f < 0 && int(c) < rec.count())
            f = int(c);
        if (f >= 0)
            r->load(int(c), from_database(q.value(f), def_.columns[c].kind()));
    }
    // Derived columns follow the freshly loaded values, and accept() then marks the row as
    // unmodified. Edits to columns that were read again are overwritten.
    derive(*r);
    r->accept();
    trans_->record_success(1);
    notify();
    return 1;
}

// ---- rows

long datastore::insertrow(long before) {
    use();
    const long n = rowcount();
    if (before < 0 || before > n)
        return -1;
    const int ncols = int(def_.columns.size());
    dw_row r(ncols, dw_status::new_row);
    for (int c = 0; c < ncols; ++c) {
        QVariant v;
        // An initial value that does not fit the column's kind is left out, and the row is
        // inserted all the same.
        if (coerce(def_.columns[c].initial, def_.columns[c].kind(), v))
            r.load(c, v);
    }
    const long at = rows_->insert(before, std::move(r));
    // The current row keeps pointing at the same data: with row 3 current, an insert at 2 makes it
    // row 4.
    if (current_ >= at)
        ++current_;
    auto_retrieve_children();
    notify();
    // Only the first row of a list without a current one becomes current by itself; otherwise the
    // caller has to move to the new row.
    if (current_ == 0)
        set_current(at, true);
    return at;
}

int datastore::deleterow(long row) {
    use();
    // Row 0 means the current row; if there is none, it is still 0 and fails the check below.
    if (row == 0)
        row = current_;
    if (row < 1 || row > rowcount())
        return -1;
    dw_row r = rows_->take(dw_buffer::primary, row);
    // A row never stored has nothing to delete in the table.
    if (!r.is_new())
        rows_->put(dw_buffer::delete_buffer, std::move(r));
    const long old = current_;
    // Deleting row 3 while row 5 is current makes the same data row 4.
    if (row < current_)
        --current_;
    if (current_ > rowcount())
        current_ = rowcount();
    notify();
    // After the current row is deleted, the next row often has the same number. set_current would
    // see no move, so the event is raised directly.
    if (row == old)
        rowfocuschanged(current_);
    changed(dw_change::current);
    return 1;
}

int datastore::rowsmove(long start, long end, dw_buffer from, datastore& target, long before, dw_buffer to) {
    use();
    const long available = rows_->count(from);
    if (start < 1 || end < start || end > available)
        return -1;
    if (to == dw_buffer::primary && (before < 0 || before > target.rowcount() + 1))
        return -1;
    // Two datastores that share a rowset count as the same one: the rows do not change hands and
    // keep their status.
    const bool same = &target == this || target.rows_ == rows_;
    // The identity is taken before the rows leave, since afterwards the old number may point at
    // another row.
    quint32 current_id = current_ > 0 ? rows_->row(dw_buffer::primary, current_)->identity() : 0;
    std::vector<dw_row> moving = rows_->take_range(from, start, end - start + 1);
    if (!same)
        notify();
    if (!same) {
        for (dw_row& r : moving) {
            // Rows that come from another DataWindow are new here.
            r.set_status(dw_status::new_modified);
            // Columns with a value are marked as modified so that the insert into the target's
            // table writes them; null ones are left out.
            for (int c = 0; c < r.columns(); ++c)
                r.set_item_modified(c, !dw_format::is_null(r.value(c)));
        }
    }
    if (to == dw_buffer::primary) {
        target.rows_->insert_range(before, std::move(moving));
    } else {
        for (dw_row& r : moving) {
            // As in deleterow, a row never stored is dropped here and not kept for deletion.
            if (to == dw_buffer::delete_buffer && r.is_new())
                continue;
            target.rows_->put(to, std::move(r));
        }
    }
    if (same) {
        keep_current(current_id);
        notify();
    } else {
        if (current_ > rowcount())
            current_ = rowcount();
        changed(dw_change::current);
        target.notify();
        // A target that had no current row gets its first one, with the event.
        if (target.current_ == 0 && target.rowcount() > 0)
            target.set_current(1, true);
    }
    return 1;
}

int datastore::rowsdiscard(long start, long end, dw_buffer buffer) {
    use();
    if (start < 1 || end < start || end > rows_->count(buffer))
        return -1;
    quint32 current_id = current_ > 0 ? rows_->row(dw_buffer::primary, current_)->identity() : 0;
    // The rows behind move up after each take, so the same position is taken again: for 3 to 5,
    // row 3 is taken three times. The rows do not go to the delete buffer, so update will not
    // delete them from the table.
    for (long i = start; i <= end; ++i)
        rows_->take(buffer, start);
    keep_current(current_id);
    notify();
    return 1;
}

long datastore::rowcount() const {
    return rows_->count(dw_buffer::primary);
}
long datastore::filteredcount() const {
    return rows_->count(dw_buffer::filter);
}
long datastore::deletedcount() const {
    return rows_->count(dw_buffer::delete_buffer);
}

long datastore::modifiedcount() const {
    long n = 0;
    // Counts filtered rows too, since update saves them. Deleted rows and new rows not yet filled
    // in are not counted.
    for (const dw_row& r : rows_->live())
        if (r.status() == dw_status::data_modified || r.status() == dw_status::new_modified)
            ++n;
    return n;
}

long datastore::getrow() const {
    // Keeps the answer within the list even if rows have gone and the listeners have not been told
    // yet.
    return current_ <= rowcount() ? current_ : rowcount();
}

int datastore::setrow(long row) {
    use();
    if (row < 1 || row > rowcount())
        return -1;
    set_current(row, true);
    return 1;
}

int datastore::scrolltorow(long row) {
    use();
    const long n = rowcount();
    if (n == 0)
        return -1;
    // Unlike setrow, which refuses a row outside the list, this goes to the nearest one: in a list
    // of 10 rows, 0 leads to row 1 and 99 to row 10.
    set_current(std::clamp(row, 1L, n), true);
    return 1;
}

int datastore::selectrow(long row, bool select) {
    use();
    if (row == 0) {
        // Row 0 stands for all rows in the primary buffer; the filtered ones are passed over and
        // keep their mark.
        for (dw_row& r : rows_->live())
            if (!r.filtered())
                r.set_selected(select);
    } else {
        dw_row* r = rows_->row(dw_buffer::primary, row);
        if (!r)
            return -1;
        r->set_selected(select);
    }
    // A highlight changes no value: readers of the values keep what they found.
    const quint64 before = revision_;
    notify();
    // Counts the revisions that came from highlighting alone, so the difference between revision_
    // and this counter moves only when something else changed.
    selection_changes_ += revision_ - before;
    return 1;
}

bool datastore::isselected(long row) const {
    const dw_row* r = rows_->row(dw_buffer::primary, row);
    return r && r->selected();
}

long datastore::getselectedrow(long after) const {
    // The search begins behind the given row, so passing in the last answer walks through the
    // selection; 0 begins at the top and is also the answer when there are no more.
    for (long i = std::max(after + 1, 1L); i <= rowcount(); ++i)
        if (rows_->row(dw_buffer::primary, i)->selected())
            return i;
    return 0;
}

// ---- items

bool datastore::check_column(long row, int column, dw_buffer b) const {
    // The column counts from 0 here, so callers take 1 off the public number first.
    return rows_->row(b, row) && column >= 0 && column < int(def_.columns.size());
}

QVariant datastore::getitem(long row, int column, dw_buffer b, bool original) const {
    use();
    const int c = column - 1;
    // A wrong row or column answers null, which a caller cannot tell from a null in the data.
    if (!check_column(row, c, b))
        return QVariant();
    const dw_row* r = rows_->row(b, row);
    return original ? r->original(c) : r->value(c);
}

QVariant datastore::getitem(long row, const QString& column, dw_buffer b, bool original) const {
    const int c = column_index(column);
    if (c >= 0)
        return getitem(row, c + 1, b, original);
    // The name is not a column, so it is looked up as a computed field. Those have no original
    // value, so that flag has no effect, and outside the primary buffer the row number passed is
    // 0.
    use();
    const int item = def_.find_item(column);
    const dw_row* r = rows_->row(b, row);
    if (!r || item < 0)
        return QVariant();
    return compute_value(item, *r, b == dw_buffer::primary ? row : 0);
}

namespace {

nstring as_string(const QVariant& v) {
    if (dw_format::is_null(v))
        return std::nullopt;
    return dw_format::general(v);
}
nnumber as_number(const QVariant& v) {
    if (dw_format::is_null(v))
        return std::nullopt;
    if (dw_format::is_number(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    // Text that is not a number gives null, not 0.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        return d;
    return std::nullopt;
}
ndatetime as_datetime(const QVariant& v) {
    if (dw_format::is_null(v))
        return std::nullopt;
    const QDateTime m = moment_of(v);
    if (!m.isValid())
        return std::nullopt;
    return m;
}

}  // namespace

nstring datastore::getitemstring(long row, const QString& column, dw_buffer b, bool original) const {
    return as_string(getitem(row, column, b, original));
}
nstring datastore::getitemstring(long row, int column, dw_buffer b, bool original) const {
    return as_string(getitem(row, column, b, original));
}
nnumber datastore::getitemnumber(long row, const QString& column, dw_buffer b, bool original) const {
    return as_number(getitem(row, column, b, original));
}
nnumber datastore::getitemnumber(long row, int column, dw_buffer b, bool original) const {
    return as_number(getitem(row, column, b, original));
}
ndatetime datastore::getitemdatetime(long row, const QString& column, dw_buffer b, bool original) const {
    return as_datetime(getitem(row, column, b, original));
}
ndatetime datastore::getitemdatetime(long row, int column, dw_buffer b, bool original) const {
    return as_datetime(getitem(row, column, b, original));
}
ndate datastore::getitemdate(long row, const QString& column, dw_buffer b, bool original) const {
    // Goes through the full moment, so a time column gives 1900-01-01 as its date. In the same way
    // getitemtime gives midnight for a date column.
    const ndatetime d = getitemdatetime(row, column, b, original);
    return d ? ndate(d->date()) : std::nullopt;
}
ndate datastore::getitemdate(long row, int column, dw_buffer b, bool original) const {
    const ndatetime d = getitemdatetime(row, column, b, original);
    return d ? ndate(d->date()) : std::nullopt;
}
ntime datastore::getitemtime(long row, const QString& column, dw_buffer b, bool original) const {
    const ndatetime d = getitemdatetime(row, column, b, original);
    return d ? ntime(d->time()) : std::nullopt;
}
ntime datastore::getitemtime(long row, int column, dw_buffer b, bool original) const {
    const ndatetime d = getitemdatetime(row, column, b, original);
    return d ? ntime(d->time()) : std::nullopt;
}

int datastore::setitem(long row, int column, const QVariant& value) {
    use();
    const int c = column - 1;
    if (!check_column(row, c, dw_buffer::primary))
        return -1;
    QVariant v;
    // A value that does not fit is refused before the row is touched. The row is neither sorted
    // nor filtered anew; it keeps its place until sort() or filter() is called.
    if (!coerce(value, def_.columns[c].kind(), v))
        return -1;
    rows_->row(dw_buffer::primary, row)->change(c, std::move(v));
    notify();
    return 1;
}

int datastore::setitem(long row, const QString& column, const QVariant& value) {
    const int c = column_index(column);
    if (c < 0)
        return -1;
    return setitem(row, c + 1, value);
}

dw_status datastore::getitemstatus(long row, int column, dw_buffer b) const {
    const dw_row* r = rows_->row(b, row);
    if (!r)
        return dw_status::not_modified;
    // Column 0 asks for the row's own status. A single column is only ever reported as modified or
    // not; that the row is new shows in the row status alone.
    if (column == 0)
        return r->status();
    if (column < 1 || column > int(def_.columns.size()))
        return dw_status::not_modified;
    return r->item_modified(column - 1) ? dw_status::data_modified : dw_status::not_modified;
}

dw_status datastore::getitemstatus(long row, const QString& column, dw_buffer b) const {
    if (column.isEmpty())
        return getitemstatus(row, 0, b);
    const int c = column_index(column);
    return c < 0 ? dw_status::not_modified : getitemstatus(row, c + 1, b);
}

int datastore::setitemstatus(long row, int column, dw_buffer b, dw_status status) {
    use();
    dw_row* r = rows_->row(b, row);
    if (!r)
        return -1;
    if (column == 0) {
        switch (status) {
            case dw_status::not_modified:
                r->accept();
                break;
            case dw_status::data_modified:
                // Marks only the columns that are saved, so that the row's next update has
                // something to write.
                for (int c = 0; c < r->columns(); ++c)
                    if (def_.columns[c].update)
                        r->set_item_modified(c, true);
                r->set_status(dw_status::data_modified);
                break;
            case dw_status::new_row:
                // Without marks and with this status, the row is no work for update until
                // something is put into it.
                for (int c = 0; c < r->columns(); ++c)
                    r->set_item_modified(c, false);
                r->set_status(dw_status::new_row);
                break;
            case dw_status::new_modified:
                r->set_status(dw_status::new_modified);
                break;
        }
    } else {
        if (column < 1 || column > int(def_.columns.size()))
            return -1;
        if (status == dw_status::data_modified) {
            r->set_item_modified(column - 1, true);
            // A marked column draws the row's status along, since update picks its rows by that:
            // not_modified becomes data_modified and new_row becomes new_modified.
            if (r->status() == dw_status::not_modified)
                r->set_status(dw_status::data_modified);
            if (r->status() == dw_status::new_row)
                r->set_status(dw_status::new_modified);
        } else if (status == dw_status::not_modified) {
            r->set_item_modified(column - 1, false);
            // When the last mark is removed, a stored row is unmodified again. A new row stays
            // new_modified, as it still has to be inserted.
            if (r->status() == dw_status::data_modified && !r->any_item_modified())
                r->set_status(dw_status::not_modified);
        } else {
            return -1;
        }
    }
    notify();
    return 1;
}

int datastore::setitemstatus(long row, const QString& column, dw_buffer b, dw_status status) {
    if (column.isEmpty())
        return setitemstatus(row, 0, b, status);
    const int c = column_index(column);
    return c < 0 ? -1 : setitemstatus(row, c + 1, b, status);
}

// ---- sort, filter, find

int datastore::setsort(const QString& criteria) {
    use();
    std::vector<sort_key> keys;
    if (!parse_sort(criteria, def_, keys))
        return -1;
    // The criteria are only checked and stored; the order of the rows changes when sort() is
    // called.
    def_.sort = criteria.trimmed();
    return 1;
}

int datastore::sort() {
    use();
    std::vector<sort_key> keys;
    if (!parse_sort(def_.sort, def_, keys))
        return -1;
    if (keys.empty())
        return 1;
    auto& live = rows_->live();
    const size_t n = live.size();
    quint32 current_id =
        current_ > 0 && current_ <= rowcount() ? rows_->row(dw_buffer::primary, current_)->identity() : 0;
    std::vector<sort_values> columns;
    columns.reserve(keys.size());
    // The values of each key are worked out once for each row before sorting, so that comparing
    // two rows does not evaluate expressions again. Filtered rows are sorted along with the
    // others, and the row number an expression sees is the place among all of them.
    for (const sort_key& key : keys) {
        std::vector<QVariant> values(n);
        for (size_t i = 0; i < n; ++i)
            values[i] = key.column >= 0 ? live[i].value(key.column)
                                        : key.expression.evaluate(row_context(*this, live[i], long(i) + 1));
        columns.emplace_back(std::move(values), key.descending);
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&](int a, int b) {
        // The first key in which the rows differ decides. Equal rows answer false both ways, as
        // the sort algorithms require.
        for (const sort_values& c : columns)
            if (const int r = c.compare(a, b); r != 0)
                return r < 0;
        return false;
    };
    // Rows that came in order (most lists) stay where they are.
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        // The sort works on row positions, not on the rows themselves; order[i] is the old
        // position of the row that goes to place i. Being stable, it keeps rows with equal keys in
        // their earlier order.
        std::stable_sort(order.begin(), order.end(), before);
        rows_->permute(order);
    }
    // The current row follows its data to the new place. No event is raised, since it is still the
    // same row.
    if (current_id)
        current_ = rows_->primary_number(current_id);
    notify();
    return 1;
}

int datastore::setfilter(const QString& criteria) {
    use();
    // The text is checked and stored only; rows move between the buffers when filter() is called.
    if (!criteria.trimmed().isEmpty() && !expression(criteria).valid())
        return -1;
    def_.filter = criteria.trimmed();
    return 1;
}

int datastore::filter() {
    use();
    quint32 current_id =
        current_ > 0 && current_ <= rowcount() ? rows_->row(dw_buffer::primary, current_)->identity() : 0;
    if (def_.filter.isEmpty()) {
        rows_->apply_filter(nullptr);
    } else {
        const dw_expression e = expression(def_.filter);
        // Criteria can also come in through modify or a new definition, which do not check them,
        // so they may be invalid here. The rows have not been touched at this point.
        if (!e.valid())
            return -1;
        long n = 0;
        rows_->apply_filter([&](const dw_row& r) { return e.holds(row_context(*this, r, ++n)); });
    }
    notify();
    // If the current row has been filtered out, the first remaining row takes its place.
    keep_current(current_id);
    return 1;
}

long datastore::find(const QString& text, long start, long end) const {
    use();
    const dw_expression e = expression(text);
    if (!e.valid())
        return -1;
    const long n = rowcount();
    if (n == 0)
        return 0;
    // The order of the bounds gives the direction: 1 to 10 searches down, 10 to 1 searches up.
    // Bounds outside the list are cut to it, so an end of 999 means the last row. The answer is 0
    // when nothing matches and -1 for an invalid expression.
    if (start <= end) {
        for (long i = std::max(start, 1L); i <= std::min(end, n); ++i)
            if (e.holds(row_context(*this, *rows_->row(dw_buffer::primary, i), i)))
                return i;
    } else {
        for (long i = std::min(start, n); i >= std::max(end, 1L); --i)
            if (e.holds(row_context(*this, *rows_->row(dw_buffer::primary, i), i)))
                return i;
    }
    return 0;
}

// ---- describe and modify

QString datastore::describe(const QString& request) const {
    use();
    return dw_syntax::describe(def_, request);
}

QString datastore::modify(const QString& statements) {
    use();
    const QString error = dw_syntax::modify(def_, statements);
    // Done whatever modify answers, as names and expressions in the definition may have changed.
    rebuild_definition();
    changed(dw_change::layout);
    return error;
}

// ---- sharing and copies

int datastore::sharedata(datastore& secondary) {
    use();
    if (&secondary == this || secondary.rows_ == rows_)
        return -1;
    // Both will read the same rows by column position, so the number and kinds of the columns must
    // agree. The names may differ.
    if (secondary.def_.columns.size() != def_.columns.size())
        return -1;
    for (size_t c = 0; c < def_.columns.size(); ++c)
        if (secondary.def_.columns[c].kind() != def_.columns[c].kind())
            return -1;
    // The secondary leaves an earlier share first, or lets go of its own secondaries. Its own rows
    // are given up when the rowset is replaced.
    secondary.sharedataoff();
    secondary.attach_rows(rows_);
    secondary.primary_ = this;
    secondaries_.push_back(&secondary);
    secondary.current_ = rowcount() > 0 ? 1 : 0;
    secondary.changed(dw_change::data);
    secondary.changed(dw_change::current);
    return 1;
}

int datastore::sharedataoff() {
    if (primary_) {
        auto& list = primary_->secondaries_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        primary_ = nullptr;
        // A secondary that leaves starts again with an empty rowset of its own; the rows stay with
        // the primary.
        attach_rows(std::make_shared<dw_rowset>());
        current_ = 0;
        changed(dw_change::data);
        changed(dw_change::current);
        return 1;
    }
    // Works on a copy because each secondary takes itself out of secondaries_ while the loop is
    // running.
    const auto secondaries = secondaries_;
    for (datastore* s : secondaries)
        s->sharedataoff();
    return 1;
}

int datastore::copy_from(const datastore& source) {
    use();
    if (&source == this)
        return 1;
    transaction* keep = trans_;
    set_dataobject(source.def_);
    if (keep)
        settransobject(*keep);
    // Rows are cloned, so later edits on either side do not show on the other. Each clone goes to
    // the buffer its original was in.
    for (const dw_row& r : source.rows_->live())
        rows_->put(r.filtered() ? dw_buffer::filter : dw_buffer::primary, r.clone());
    for (const dw_row& r : source.rows_->deleted())
        rows_->put(dw_buffer::delete_buffer, r.clone());
    // The dropdown lists are copied too, which saves reading them from the database again.
    for (size_t c = 0; c < children_.size() && c < source.children_.size(); ++c)
        if (children_[c] && source.children_[c])
            children_[c]->copy_from(*source.children_[c]);
    last_arguments_ = source.last_arguments_;
    current_ = std::min(source.getrow(), rowcount());
    notify();
    changed(dw_change::current);
    return 1;
}

datastore* datastore::getchild(const QString& column) {
    use();
    const int c = column_index(column);
    if (c < 0 || c >= int(children_.size()))
        return nullptr;
    // The child belongs to this datastore, and a new definition or copy_from destroys it, so the
    // pointer must not be kept beyond that. It is null for a column without a dropdown list of its
    // own.
    return children_[c].get();
}

// ---- what views show

QString datastore::column_text(int column, const QVariant& value) const {
    if (column < 0 || column >= int(def_.columns.size()))
        return QString();
    const auto& col = def_.columns[column];
    const auto& e = col.edit;
    // The text beside the box is the same for every value, so the value is not looked at.
    if (e.style == dw_edit_style::checkbox)
        return e.checkbox_text;
    if (e.style == dw_edit_style::dddw) {
        const datastore* child = children_[column].get();
        if (child && !dw_format::is_null(value)) {
            const int data = child->column_index(e.data_column);
            const int shown = child->column_index(e.display_column);
            // The first child row whose data column equals the value supplies the text, even if
            // the child has filtered that row out. Without a match the value itself is shown in
            // the column's own format.
            if (data >= 0 && shown >= 0)
                for (const dw_row& r : child->rows_->live())
                    if (dw_expression::compare(r.value(data), value) == 0)
                        return dw_format::apply(r.value(shown), child->def_.columns[shown].format);
        }
        return dw_format::apply(value, col.format);
    }
    // Entries are compared as values and then by their text, so that an entry of another kind than
    // the column can still match.
    if (!e.values.empty() && !dw_format::is_null(value))
        for (const auto& entry : e.values)
            if (dw_expression::compare(entry.value, value) == 0 ||
                dw_format::general(entry.value) == dw_format::general(value))
                return entry.display;
    QString format = col.format;
    // An edit mask stands in for a missing format only in date and time columns; for text and
    // numbers it applies to typing alone.
    if (format.isEmpty() && e.style == dw_edit_style::editmask && col.kind() != dw_type::text &&
        col.kind() != dw_type::integer && col.kind() != dw_type::number)
        format = e.mask;
    return dw_format::apply(value, format);
}

QVariant datastore::item_value(long row, int item) const {
    if (item < 0 || item >= int(def_.items.size()))
        return QVariant();
    const auto& it = def_.items[item];
    const dw_row* r = rows_->row(dw_buffer::primary, row);
    if (it.kind == dw_kind::column) {
        const int c = column_index(it.name);
        return r && c >= 0 ? r->value(c) : QVariant();
    }
    if (it.kind == dw_kind::compute) {
        if (r)
            return compute_value(item, *r, row);
        // With no such row, as in an empty list, the field is still evaluated with its columns
        // read as null.
        const dw_expression e = expression(it.attr(QStringLiteral("expression")));
        return e.evaluate(no_row_context(*this));
    }
    return QVariant();
}

QString datastore::item_text(long row, int item) const {
    if (item < 0 || item >= int(def_.items.size()))
        return QString();
    const auto& it = def_.items[item];
    switch (it.kind) {
        case dw_kind::column:
            return column_text(column_index(it.name), item_value(row, item));
        case dw_kind::compute:
            return dw_format::apply(item_value(row, item), it.attr(QStringLiteral("format")));
        case dw_kind::text:
        case dw_kind::groupbox:
            return evaluated(it.attr(QStringLiteral("text")), row);
        default:
            return QString();
    }
}

QString datastore::evaluated(const QString& raw, long row) const {
    // An attribute can hold a default, a tab and an expression. For 10, a tab and 5 + 2, the sum
    // is the answer, while 10 is used when the expression does not parse or gives null. Text
    // without a tab is returned as it is.
    const int tab = raw.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return raw;
    const QString fallback = raw.left(tab);
    const dw_expression e = expression(raw.mid(tab + 1));
    if (!e.valid())
        return fallback;
    const dw_row* r = rows_->row(dw_buffer::primary, row);
    const QVariant v = r ? e.evaluate(row_context(*this, *r, row)) : e.evaluate(no_row_context(*this));
    if (dw_format::is_null(v))
        return fallback;
    return dw_format::general(v);
}

QString datastore::item_attr(int item, const QString& attr, long row) const {
    if (item < 0 || item >= int(def_.items.size()))
        return QString();
    const QString raw = dw_syntax::describe_one(def_, def_.items[item].name + QLatin1Char('.') + attr);
    // These two answers of describe_one stand for no usable value and must not reach a view as
    // text.
    if (raw == QLatin1String("!") || raw == QLatin1String("?"))
        return QString();
    return evaluated(raw, row);
}

QString datastore::object_attr(const QString& attr, long row) const {
    return evaluated(def_.attr(attr), row);
}
