/*
 * Builds and queries the description of a DataWindow: its data columns, the items placed in its
 * bands, and attributes kept as text under lower-case keys. The methods that add an item share one
 * helper that stores it with its position and returns a reference to the stored item, so further
 * attributes can be chained on. Columns and items are separate lists joined by name, compared
 * without regard to case. Lookups give an index, or -1 when nothing matches.
 */
#include "platform/datawindow/dw_object.h"

namespace {

void set_geometry(dw_object::item& it, const QRect& at) {
    it.set(QStringLiteral("x"), at.x());
    it.set(QStringLiteral("y"), at.y());
    it.set(QStringLiteral("width"), at.width());
    it.set(QStringLiteral("height"), at.height());
}

// The item is filled first and then moved into the list. The result refers to the stored element,
// not a copy, which is what lets callers go on setting attributes.
dw_object::item& add_item(dw_object& o, dw_kind kind, const QString& name, dw_band band, const QRect& at) {
    dw_object::item it;
    it.kind = kind;
    it.name = name;
    it.band = band;
    set_geometry(it, at);
    o.items.push_back(std::move(it));
    return o.items.back();
}

}  // namespace

dw_type dw_object::type_of(const QString& coltype) {
    QString t = coltype.trimmed().toLower();
    // The size is cut off before comparing, so "decimal(2)" is matched as "decimal".
    if (const int p = t.indexOf(QLatin1Char('(')); p >= 0)
        t = t.left(p).trimmed();
    if (t == QLatin1String("long") || t == QLatin1String("int") || t == QLatin1String("ulong") ||
        t == QLatin1String("integer"))
        return dw_type::integer;
    if (t == QLatin1String("number") || t == QLatin1String("decimal") || t == QLatin1String("real") ||
        t == QLatin1String("double"))
        return dw_type::number;
    if (t == QLatin1String("date"))
        return dw_type::date;
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return dw_type::datetime;
    if (t == QLatin1String("time"))
        return dw_type::time;
    // Unknown and empty type names count as text, as does "char(20)".
    return dw_type::text;
}

dw_type dw_object::column::kind() const {
    return type_of(type);
}

// Reads the number in parentheses: "char(20)" gives 20. Without parentheses, or when their content
// is not a whole number, the result is 0.
int dw_object::column::length() const {
    const int open = type.indexOf(QLatin1Char('('));
    const int close = type.indexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return 0;
    return type.mid(open + 1, close - open - 1).trimmed().toInt();
}

QString dw_object::column::table_column() const {
    const QString db = dbname.isEmpty() ? name : dbname;
    // The last dot counts, so "dbo.Orders.Cust_Id" gives "cust_id". Without a database name the
    // column's own name is used.
    const int dot = db.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? db.mid(dot + 1) : db).toLower();
}

// The key is looked up as given while set stores it in lower case, so pass it in lower case. The
// fallback stands in for a missing key; a stored empty value is returned as empty.
QString dw_object::item::attr(const QString& key, const QString& fallback) const {
    const auto it = attrs.find(key);
    return it == attrs.end() ? fallback : it->second;
}

dw_object::item& dw_object::item::set(const QString& key, const QString& value) {
    attrs[key.toLower()] = value;
    return *this;
}

// Numbers are kept as decimal text like every other attribute, geometry included.
dw_object::item& dw_object::item::set(const QString& key, int value) {
    return set(key, QString::number(value));
}

dw_object::dw_object(const QString& n, dw_presentation p) : name(n), presentation(p) {}

// The order of calls fixes the column numbers: the first column added has index 0 and is addressed
// as "#1".
dw_object::column& dw_object::add_column(column c) {
    columns.push_back(std::move(c));
    return columns.back();
}

// The item takes the column's name, and item_of_column finds it by that name. Whether such a
// column exists is not checked here.
dw_object::item& dw_object::place(const QString& column, const QRect& at) {
    return add_item(*this, dw_kind::column, column, dw_band::detail, at);
}

dw_object::item& dw_object::add_text(const QString& n, dw_band band, const QRect& at, const QString& text) {
    return add_item(*this, dw_kind::text, n, band, at).set(QStringLiteral("text"), text);
}

dw_object::item& dw_object::add_compute(const QString& n, dw_band band, const QRect& at,
                                        const QString& expression) {
    return add_item(*this, dw_kind::compute, n, band, at).set(QStringLiteral("expression"), expression);
}

dw_object::item& dw_object::add_bitmap(const QString& n, dw_band band, const QRect& at,
                                       const QString& filename) {
    return add_item(*this, dw_kind::bitmap, n, band, at).set(QStringLiteral("filename"), filename);
}

dw_object::item& dw_object::add_groupbox(const QString& n, dw_band band, const QRect& at,
                                         const QString& text) {
    return add_item(*this, dw_kind::groupbox, n, band, at).set(QStringLiteral("text"), text);
}

dw_object& dw_object::set(const QString& key, const QString& value) {
    attrs[key.toLower()] = value;
    return *this;
}

// A stored value wins over the built-in defaults below, even when it is empty. A key with neither
// gives a null string. As with items, the key is expected in lower case.
QString dw_object::attr(const QString& key) const {
    const auto it = attrs.find(key);
    if (it != attrs.end())
        return it->second;
    if (key == QLatin1String("header.height"))
        return QStringLiteral("72");
    if (key == QLatin1String("detail.height"))
        return QStringLiteral("80");
    if (key == QLatin1String("summary.height") || key == QLatin1String("footer.height"))
        return QStringLiteral("0");
    if (key == QLatin1String("readonly"))
        return QStringLiteral("no");
    if (key == QLatin1String("color") || key == QLatin1String("detail.color") ||
        key == QLatin1String("header.color"))
        return QStringLiteral("536870912");
    return QString();
}

int dw_object::find_column(const QString& n) const {
    // "#n" counts from 1, so "#3" gives index 2. A number out of range or malformed gives -1 at
    // once, without trying the text as a name.
    if (n.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int number = n.mid(1).toInt(&ok);
        return ok && number >= 1 && number <= int(columns.size()) ? number - 1 : -1;
    }
    // With duplicate names the first column wins.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Searches items of every kind, so a text or computed field that stands earlier can be found under
// a column's name; item_of_column looks at column items alone.
int dw_object::find_item(const QString& n) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int dw_object::item_of_column(int column) const {
    // The range check lets a caller pass the result of find_column straight in, -1 included.
    if (column < 0 || column >= int(columns.size()))
        return -1;
    // When a column is placed more than once, the first placement is returned.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == dw_kind::column &&
            items[i].name.compare(columns[column].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Also the source of the names that band_from_name accepts. A new band needs a case here and an
// entry in the list there.
QString dw_object::band_name(dw_band band) {
    switch (band) {
        case dw_band::header:
            return QStringLiteral("header");
        case dw_band::detail:
            return QStringLiteral("detail");
        case dw_band::summary:
            return QStringLiteral("summary");
        case dw_band::footer:
            return QStringLiteral("footer");
        case dw_band::foreground:
            return QStringLiteral("foreground");
        case dw_band::background:
            return QStringLiteral("background");
    }
    return QString();
}

// Compares against band_name, so both directions agree on spelling. On failure band keeps its old
// value; check the result before using it.
bool dw_object::band_from_name(const QString& n, dw_band& band) {
    for (dw_band b : {dw_band::header, dw_band::detail, dw_band::summary, dw_band::footer,
                      dw_band::foreground, dw_band::background})
        if (band_name(b).compare(n, Qt::CaseInsensitive) == 0) {
            band = b;
            return true;
        }
    return false;
}

QString dw_object::kind_name(dw_kind kind) {
    switch (kind) {
        case dw_kind::column:
            return QStringLiteral("column");
        case dw_kind::compute:
            return QStringLiteral("compute");
        case dw_kind::text:
            return QStringLiteral("text");
        case dw_kind::bitmap:
            return QStringLiteral("bitmap");
        case dw_kind::groupbox:
            return QStringLiteral("groupbox");
        case dw_kind::line:
            return QStringLiteral("line");
    }
    // Reached for a value outside the listed kinds, which gives a null string.
    return QString();
}
