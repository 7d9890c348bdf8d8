/*
 * Reads and changes the attributes of a dw_object through text paths such as "name.attribute".
 * Both directions split a path at its first dot, then turn to the object's own attributes when the
 * name is "datawindow", and to its columns and items otherwise. Reading goes from column data to
 * the item's stored attributes and ends at a default, while writing refuses an attribute that does
 * not fit the kind of object named. Modify moves one statement_reader through the whole text, so
 * the code for a statement has to leave it just behind that statement. Nothing is kept between
 * calls except what is stored in the dw_object.
 */
#include "platform/datawindow/dw_syntax.h"

#include <QDateTime>
#include <cmath>

#include "platform/datawindow/dw_expression.h"
#include "platform/datawindow/dw_format.h"

namespace {

const QString no_value = QStringLiteral("?");
const QString invalid = QStringLiteral("!");

// Attributes every shown object has; a value may be "default<TAB>expression".
const char* const visual_attrs[] = {"x",
                                    "y",
                                    "width",
                                    "height",
                                    "visible",
                                    "color",
                                    "background.color",
                                    "background.mode",
                                    "alignment",
                                    "border",
                                    "pointer",
                                    "font.face",
                                    "font.height",
                                    "font.weight",
                                    "font.italic",
                                    "font.underline",
                                    "protect",
                                    "moveable",
                                    "resizeable",
                                    "tag"};
// The DataWindow's own attributes kept as they are set.
const char* const datawindow_attrs[] = {"color",          "detail.color",  "header.color",  "footer.color",
                                        "summary.color",  "detail.height", "header.height", "footer.height",
                                        "summary.height", "readonly"};

// The comparison is case-sensitive and the lists are in lower case, so callers pass an attribute
// that split() has already lowered.
bool listed(const char* const* list, size_t n, const QString& attr) {
    for (size_t i = 0; i < n; ++i)
        if (attr == QLatin1String(list[i]))
            return true;
    return false;
}
// Takes the list length from the array type, so a list can grow without a count to keep in step.
// It works on true arrays only, as a pointer has no N to deduce.
template <size_t N>
bool listed(const char* const (&list)[N], const QString& attr) {
    return listed(list, N, attr);
}

QString or_no_value(const QString& v) {
    return v.isEmpty() ? no_value : v;
}
QString yes_no(bool b) {
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

QString edit_style_name(dw_edit_style s) {
    switch (s) {
        case dw_edit_style::edit:
            return QStringLiteral("edit");
        case dw_edit_style::editmask:
            return QStringLiteral("editmask");
        case dw_edit_style::ddlb:
            return QStringLiteral("ddlb");
        case dw_edit_style::dddw:
            return QStringLiteral("dddw");
        case dw_edit_style::checkbox:
            return QStringLiteral("checkbox");
    }
    return QString();
}

// The answer for a visual attribute that was not set. `it` is null for a column that has no item,
// and such a column reads as not visible. Of the visual attributes only "tag" has no default here;
// describe_one answers that one itself.
QString default_of(const dw_object::item* it, const QString& attr) {
    if (attr == QLatin1String("visible"))
        return it ? QStringLiteral("1") : QStringLiteral("0");
    if (attr == QLatin1String("x") || attr == QLatin1String("y") || attr == QLatin1String("width") ||
        attr == QLatin1String("height") || attr == QLatin1String("alignment") ||
        attr == QLatin1String("border") || attr == QLatin1String("protect") ||
        attr == QLatin1String("font.italic") || attr == QLatin1String("font.underline") ||
        attr == QLatin1String("moveable") || attr == QLatin1String("resizeable"))
        return QStringLiteral("0");
    if (attr == QLatin1String("color"))
        return QStringLiteral("33554432");
    if (attr == QLatin1String("background.color"))
        return QStringLiteral("536870912");
    if (attr == QLatin1String("background.mode")) {
        // The null test comes first because this is also asked for columns without an item, which
        // get "0".
        const bool text_like = it && (it->kind == dw_kind::text || it->kind == dw_kind::compute);
        return text_like ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (attr == QLatin1String("font.weight"))
        return QStringLiteral("400");
    if (attr == QLatin1String("font.height"))
        return QStringLiteral("-9");
    if (attr == QLatin1String("font.face"))
        return QStringLiteral("宋体");
    if (attr == QLatin1String("pointer"))
        return QStringLiteral("Arrow!");
    return QString();
}

// Answers from the column's own data, whether or not the column has an item. `known` tells an
// attribute that is not a column's from one whose value is empty: when it comes back false,
// describe_one goes on to the item and the visual defaults.
QString column_attr(const dw_object::column& c, int index, const QString& attr, bool& known) {
    known = true;
    if (attr == QLatin1String("coltype"))
        return c.type;
    // Ids count from 1 while `index` counts from 0, so the first column answers "1".
    if (attr == QLatin1String("id"))
        return QString::number(index + 1);
    if (attr == QLatin1String("dbname"))
        return c.dbname.isEmpty() ? c.name : c.dbname;
    if (attr == QLatin1String("key"))
        return yes_no(c.key);
    if (attr == QLatin1String("update"))
        return yes_no(c.update);
    if (attr == QLatin1String("identity"))
        return yes_no(c.identity);
    if (attr == QLatin1String("initial"))
        return or_no_value(dw_format::general(c.initial));
    if (attr == QLatin1String("tag"))
        return or_no_value(c.tag);
    if (attr == QLatin1String("format"))
        return c.format.isEmpty() ? QStringLiteral("[general]") : c.format;
    if (attr == QLatin1String("tabsequence"))
        return QString::number(c.tab);
    if (attr == QLatin1String("edit.style"))
        return edit_style_name(c.edit.style);
    if (attr == QLatin1String("edit.limit"))
        return QString::number(c.edit.limit);
    if (attr == QLatin1String("edit.displayonly"))
        return yes_no(c.edit.display_only);
    if (attr == QLatin1String("editmask.mask"))
        return or_no_value(c.edit.mask);
    if (attr == QLatin1String("editmask.spinrange"))
        return or_no_value(c.edit.spin);
    if (attr == QLatin1String("checkbox.text"))
        return or_no_value(c.edit.checkbox_text);
    if (attr == QLatin1String("checkbox.on"))
        return dw_format::general(c.edit.on);
    if (attr == QLatin1String("checkbox.off"))
        return dw_format::general(c.edit.off);
    if (attr == QLatin1String("values")) {
        QStringList parts;
        // Display text and data value are joined by a tab and the pairs by a slash: Yes with 1 and
        // No with 0 give "Yes<TAB>1/No<TAB>0". An empty list gives "?".
        for (const auto& v : c.edit.values)
            parts << v.display + QLatin1Char('\t') + dw_format::general(v.value);
        return or_no_value(parts.join(QLatin1Char('/')));
    }
    // The pointer is null when the column has no child object, so it is tested before the name is
    // read.
    if (attr == QLatin1String("dddw.name"))
        return c.edit.dddw ? c.edit.dddw->name : no_value;
    if (attr == QLatin1String("dddw.datacolumn"))
        return or_no_value(c.edit.data_column);
    if (attr == QLatin1String("dddw.displaycolumn"))
        return or_no_value(c.edit.display_column);
    known = false;
    return QString();
}

// A row of plain values of every column's type, to learn the type of what a computed field gives.
class sample_row : public dw_expression::context {
  public:
    explicit sample_row(const dw_object& o) : o_(o) {}
    QVariant column(int index) const override {
        // An index outside the columns gives a null value instead of reading past the vector.
        if (index < 0 || index >= int(o_.columns.size()))
            return QVariant();
        switch (o_.columns[index].kind()) {
            case dw_type::text:
                return QStringLiteral("a");
            case dw_type::integer:
                return qlonglong(1);
            case dw_type::number:
                // The sample needs a fraction because compute_coltype calls a whole double "long".
                // With 1.5, number + 1 gives 2.5 and reads as "number"; a sample of 2.0 would give
                // 3 and read as "long".
                return 1.5;
            case dw_type::date:
                return QDate(2000, 1, 1);
            case dw_type::datetime:
                return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
            case dw_type::time:
                return QTime(0, 0);
        }
        return QVariant();
    }
    QVariant compute(int) const override { return QVariant(); }
    long row() const override { return 1; }
    QString describe(const QString&) const override { return QString(); }

  private:
    // Held by reference, so the object has to outlive the row; compute_coltype builds the row just
    // for one evaluate call.
    const dw_object& o_;
};

// The type a computed field reads as: one given on the field, the column it stands for, or the type
// of the value its expression gives.
QString compute_coltype(const dw_object& o, const dw_object::item& it) {
    // A given type wins before the expression is parsed, so it is answered even when the
    // expression is not valid.
    if (const QString given = it.attr(QStringLiteral("coltype")); !given.isEmpty())
        return given;
    const dw_expression e(it.attr(QStringLiteral("expression")), o);
    if (!e.valid())
        return QStringLiteral("!");
    // A plain column reference is settled before the evaluation because the sample would lose the
    // declared type: a text column's sample is a string, which would read as "char(255)" whatever
    // its length.
    if (const int column = e.column_reference(); column >= 0)
        return o.columns[column].type;
    // The expression is run on made-up values, so just the type of the result counts, plus whether
    // a double is whole.
    const QVariant v = e.evaluate(sample_row(o));
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return QStringLiteral("long");
        case QMetaType::Double:
        case QMetaType::Float:
            // Numbers are worked out as doubles; a whole result from whole inputs reads as long.
            return v.toDouble() == std::trunc(v.toDouble()) ? QStringLiteral("long")
                                                            : QStringLiteral("number");
        case QMetaType::QDate:
            return QStringLiteral("date");
        case QMetaType::QDateTime:
            return QStringLiteral("datetime");
        case QMetaType::QTime:
            return QStringLiteral("time");
        // Strings end up here, and so does a null result, for instance when the value comes from
        // another computed field, which sample_row leaves null.
        default:
            return QStringLiteral("char(255)");
    }
}

// `attr` is all that follows the first dot, so it can hold dots itself: "datawindow.table.select"
// arrives as "table.select".
QString datawindow_attr(const dw_object& o, const QString& attr) {
    // Lists items, not columns: a column without an item is absent until set_object_attr places
    // one for it, and it drops out again when that item is destroyed.
    if (attr == QLatin1String("objects")) {
        QStringList names;
        for (const auto& it : o.items)
            names << it.name;
        return names.join(QLatin1Char('\t'));
    }
    if (attr == QLatin1String("column.count"))
        return QString::number(o.columns.size());
    if (attr == QLatin1String("name"))
        return o.name;
    if (attr == QLatin1String("table.select") || attr == QLatin1String("table.sqlselect"))
        return or_no_value(o.select);
    if (attr == QLatin1String("table.updatetable"))
        return or_no_value(o.update_table);
    if (attr == QLatin1String("table.sort"))
        return or_no_value(o.sort);
    if (attr == QLatin1String("table.filter"))
        return or_no_value(o.filter);
    if (attr == QLatin1String("processing")) {
        switch (o.presentation) {
            case dw_presentation::grid:
                return QStringLiteral("1");
            case dw_presentation::tabular:
                return QStringLiteral("0");
            case dw_presentation::freeform:
                return QStringLiteral("0");
        }
    }
    // Unlike the visual attributes of an item, these have no defaults, so one that was not set
    // answers "?".
    if (listed(datawindow_attrs, attr))
        return or_no_value(o.attr(attr));
    return invalid;
}

// Splits "name.attr" at its first dot; the attribute comes back in lower case.
bool split(const QString& path, QString& object, QString& attr) {
    const int dot = path.indexOf(QLatin1Char('.'));
    // Refuses a path without a dot (-1), one with nothing before it (".x") and one with nothing
    // after it ("t1."). Callers can therefore count on both parts being non-empty.
    if (dot <= 0 || dot == path.size() - 1)
        return false;
    object = path.left(dot);
    // The object name keeps its case; lowering the attribute is what lets the comparisons
    // elsewhere be exact.
    attr = path.mid(dot + 1).toLower();
    return true;
}

// "default<TAB>expression": the expression must parse against the object.
QString check_value(const dw_object& o, const QString& value) {
    const int tab = value.indexOf(QLatin1Char('\t'));
    // A plain value without a tab is accepted as it is. With one, as in "0<TAB>if(a > 1, 1, 0)",
    // the part behind the first tab is parsed and the default before it is not looked at.
    if (tab < 0)
        return QString();
    const dw_expression e(value.mid(tab + 1), o);
    return e.valid() ? QString() : e.error();
}

// A cursor over the statement text. Its methods skip leading blanks before they read, so "t1.x =
// 5" and "t1.x=5" are read alike. When a method fails the cursor is not put back, and position()
// then tells how far the reading got.
class statement_reader {
  public:
    explicit statement_reader(const QString& s) : s_(s) {}
    // Skips blanks before it tests, so blanks after the last statement do not start another one.
    bool at_end() {
        skip();
        return i_ >= s_.size();
    }
    void skip() {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }
    // Reads up to a blank, an equals sign, a parenthesis or a quote and leaves that character
    // unread for take() or value(). The result is empty when such a character comes first; callers
    // must treat that as an error, since the cursor would not move on and their loops would not
    // end.
    QString word() {
        skip();
        const int start = i_;
        while (i_ < s_.size() && !s_[i_].isSpace() && s_[i_] != QLatin1Char('=') &&
               s_[i_] != QLatin1Char('(') && s_[i_] != QLatin1Char(')') && s_[i_] != QLatin1Char('"') &&
               s_[i_] != QLatin1Char('\''))
            ++i_;
        return s_.mid(start, i_ - start);
    }
    bool take(QChar c) {
        skip();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // A quoted value (~ before the closing quote keeps it in) or a bare one up to a blank or `stop`.
    bool value(QString& out, QChar stop = QChar()) {
        skip();
        out.clear();
        if (i_ >= s_.size())
            return false;
        const QChar q = s_[i_];
        if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
            ++i_;
            while (i_ < s_.size()) {
                const QChar c = s_[i_];
                // A ~ counts only before the quote that opened the value: inside double quotes ~"
                // gives one double quote, while ~t or ~' stays as two characters.
                if (c == QLatin1Char('~') && i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                    out += q;
                    i_ += 2;
                    continue;
                }
                if (c == q) {
                    ++i_;
                    // A quoted value may be empty, so x="" succeeds with an empty string, while a
                    // bare value needs at least one character.
                    return true;
                }
                out += c;
                ++i_;
            }
            // The text ended before the closing quote.
            return false;
        }
        // `stop` matters inside create, where the last bare value touches the parenthesis: in
        // "text(name=t1)" the value is t1 and ")" is left for take(). Without a stop character a
        // bare value runs to the next blank, parentheses included.
        while (i_ < s_.size() && !s_[i_].isSpace() && (stop.isNull() || s_[i_] != stop))
            out += s_[i_++];
        return !out.isEmpty();
    }
    // Counts from 1, for messages to the user.
    int position() const { return i_ + 1; }

  private:
    // A reference, not a copy: the text must live as long as the reader. modify() meets this by
    // building the reader over its own parameter.
    const QString& s_;
    int i_ = 0;
};

QString syntax_error(int position) {
    return QStringLiteral("第 %1 个字符处语法错误").arg(position);
}
QString no_object(const QString& name) {
    return QStringLiteral("对象不存在: %1").arg(name);
}
QString bad_attribute(const QString& path) {
    return QStringLiteral("无效的属性: %1").arg(path);
}

// Returns an empty string on success and the message otherwise. `path` is the word as the user
// wrote it, kept for the message because `attr` has been lowered. Attributes that can be read but
// are worked out from the object, such as "objects" or "column.count", fall through to the refusal
// at the end.
QString set_datawindow_attr(dw_object& o, const QString& attr, const QString& value, const QString& path) {
    // Must come before the general list, which also holds "readonly": here true and false are
    // stored as yes and no, so a later describe gives one spelling.
    if (attr == QLatin1String("readonly")) {
        const QString v = value.trimmed().toLower();
        if (v == QLatin1String("yes") || v == QLatin1String("true"))
            o.set(attr, QStringLiteral("yes"));
        else if (v == QLatin1String("no") || v == QLatin1String("false"))
            o.set(attr, QStringLiteral("no"));
        else
            return bad_attribute(path + QLatin1Char('=') + value);
        return QString();
    }
    // The table attributes live in members of the object, not in its attribute list, and both
    // names for the SELECT write the same member.
    if (attr == QLatin1String("table.select") || attr == QLatin1String("table.sqlselect")) {
        o.select = value;
        return QString();
    }
    if (attr == QLatin1String("table.updatetable")) {
        o.update_table = value;
        return QString();
    }
    if (attr == QLatin1String("table.sort")) {
        o.sort = value;
        return QString();
    }
    if (attr == QLatin1String("table.filter")) {
        o.filter = value;
        return QString();
    }
    if (listed(datawindow_attrs, attr)) {
        if (const QString e = check_value(o, value); !e.isEmpty())
            return e;
        o.set(attr, value);
        return QString();
    }
    return bad_attribute(path);
}

QString set_object_attr(dw_object& o, const QString& name, const QString& attr, const QString& value,
                        const QString& path) {
    // A name can match an item, a column or both, and both are looked up because some attributes
    // belong to the column's data and others to its place on the screen.
    int item = o.find_item(name);
    const int column = o.find_column(name);
    if (item < 0 && column < 0)
        return no_object(name);
    // These are column data, the same members column_attr reads. They return before an item is
    // needed, so setting a format does not place a column that is not shown.
    if (column >= 0) {
        auto& c = o.columns[column];
        if (attr == QLatin1String("tag")) {
            c.tag = value;
            return QString();
        }
        if (attr == QLatin1String("format")) {
            c.format = value;
            return QString();
        }
        if (attr == QLatin1String("tabsequence")) {
            // toInt gives 0 for text that is not a number.
            c.tab = value.toInt();
            return QString();
        }
        if (attr == QLatin1String("edit.limit")) {
            c.edit.limit = value.toInt();
            return QString();
        }
        if (attr == QLatin1String("initial")) {
            // An empty value clears the initial value to null instead of making it an empty
            // string.
            c.initial = value.isEmpty() ? QVariant() : QVariant(value);
            return QString();
        }
    }
    if (item < 0) {
        // Tested before an item is placed, so an attribute that is not visual is refused without
        // adding anything to the object.
        if (!listed(visual_attrs, attr))
            return bad_attribute(path);
        // A column without an item reads as not visible, but default_of answers "1" once an item
        // exists. Storing 0 here keeps the column hidden when, say, only its color is set; it
        // shows when "visible" is set as well.
        o.place(o.columns[column].name, QRect()).set(QStringLiteral("visible"), 0);
        // The new item is taken to be the last one.
        item = int(o.items.size()) - 1;
    }
    // The reference is taken after the placing above, because growing the item list can move its
    // elements. The tests that follow decide whether the attribute fits the item's kind, and those
    // that pass share the value check and the store at the end.
    auto& it = o.items[item];
    if (attr == QLatin1String("text")) {
        if (it.kind != dw_kind::text && it.kind != dw_kind::groupbox)
            return bad_attribute(path);
    } else if (attr == QLatin1String("expression")) {
        if (it.kind != dw_kind::compute)
            return bad_attribute(path);
        // The whole value is parsed as the expression here, where other attributes have just the
        // part behind a tab parsed.
        const dw_expression e(value, o);
        if (!e.valid())
            return e.error();
    } else if (attr == QLatin1String("filename")) {
        if (it.kind != dw_kind::bitmap)
            return bad_attribute(path);
    } else if (attr == QLatin1String("format")) {
        if (it.kind != dw_kind::compute)
            return bad_attribute(path);
    } else if (attr == QLatin1String("band")) {
        // Read into a local first, so a name that is not a band leaves the item where it was. The
        // band is a member, hence the return before the attribute store.
        dw_band band;
        if (!dw_object::band_from_name(value, band))
            return bad_attribute(path + QLatin1Char('=') + value);
        it.band = band;
        return QString();
    } else if (!listed(visual_attrs, attr)) {
        return bad_attribute(path);
    }
    if (const QString e = check_value(o, value); !e.isEmpty())
        return e;
    it.set(attr, value);
    return QString();
}

// Starts behind the word "create" and reads "kind(key=value ...)" through the closing parenthesis.
// The item is built apart and added as the last step, so a refused create leaves the object as it
// was.
QString create_object(dw_object& o, statement_reader& r) {
    const QString kind_word = r.word().toLower();
    dw_kind kind;
    if (kind_word == QLatin1String("text"))
        kind = dw_kind::text;
    else if (kind_word == QLatin1String("compute"))
        kind = dw_kind::compute;
    else if (kind_word == QLatin1String("bitmap"))
        kind = dw_kind::bitmap;
    else if (kind_word == QLatin1String("groupbox"))
        kind = dw_kind::groupbox;
    else if (kind_word == QLatin1String("line"))
        kind = dw_kind::line;
    else
        return QStringLiteral("不能创建这种对象: %1").arg(kind_word);
    if (!r.take(QLatin1Char('(')))
        return syntax_error(r.position());
    dw_object::item it;
    it.kind = kind;
    while (!r.take(QLatin1Char(')'))) {
        // Without this test a text that ends before ")" would be reported as a bad key; in either
        // case the loop ends, because an empty key is an error too.
        if (r.at_end())
            return syntax_error(r.position());
        const QString key = r.word().toLower();
        if (key.isEmpty() || !r.take(QLatin1Char('=')))
            return syntax_error(r.position());
        QString value;
        if (!r.value(value, QLatin1Char(')')))
            return syntax_error(r.position());
        if (key == QLatin1String("name")) {
            it.name = value;
        } else if (key == QLatin1String("band")) {
            if (!dw_object::band_from_name(value, it.band))
                return bad_attribute(key + QLatin1Char('=') + value);
        } else {
            // Keys are stored in lower case, as describe looks them up. This is also how a
            // computed field can be given a "coltype", which compute_coltype prefers and
            // set_object_attr refuses.
            it.set(key, value);
        }
    }
    if (it.name.isEmpty())
        return QStringLiteral("创建的对象没有名称");
    // Columns count as well as items: describe_one looks for a column first, so an item sharing a
    // column's name would be hidden behind it.
    if (o.find_item(it.name) >= 0 || o.find_column(it.name) >= 0)
        return QStringLiteral("对象已存在: %1").arg(it.name);
    // Values are checked once the item has been read to its end, so a syntax error anywhere in the
    // parentheses is reported ahead of an expression that does not parse.
    for (const auto& [key, value] : it.attrs) {
        if (key == QLatin1String("expression")) {
            const dw_expression e(value, o);
            if (!e.valid())
                return e.error();
        } else if (const QString e = check_value(o, value); !e.isEmpty()) {
            return e;
        }
    }
    o.items.push_back(std::move(it));
    return QString();
}

}  // namespace

QString dw_syntax::describe_one(const dw_object& o, const QString& path) {
    QString name, attr;
    if (!split(path.trimmed(), name, attr))
        return invalid;
    if (name.compare(QLatin1String("datawindow"), Qt::CaseInsensitive) == 0)
        return datawindow_attr(o, attr);
    const int column = o.find_column(name);
    // A column wins over an item of the same name, and its item is found through the column; that
    // can be -1 when the column is not shown.
    int item = column >= 0 ? o.item_of_column(column) : o.find_item(name);
    if (column < 0 && item < 0)
        return invalid;
    // Null only for a column without an item: a name that is neither has been refused above. That
    // is why the name and type answers can use `it` once `column` is below 0.
    const dw_object::item* it = item >= 0 ? &o.items[item] : nullptr;
    if (attr == QLatin1String("name"))
        return column >= 0 ? o.columns[column].name : it->name;
    if (attr == QLatin1String("type"))
        return column >= 0 ? QStringLiteral("column") : dw_object::kind_name(it->kind);
    if (attr == QLatin1String("band"))
        return it ? dw_object::band_name(it->band) : QStringLiteral("detail");
    // Column data comes before the item, so "tag" and "format" of a column are read from the
    // members set_object_attr writes. What column_attr does not know goes on to the item.
    if (column >= 0) {
        bool known = false;
        const QString v = column_attr(o.columns[column], column, attr, known);
        if (known)
            return v;
    }
    if (it) {
        // An attribute that does not belong to the item's kind answers "!", not "?": the text of a
        // bitmap is not an attribute without a value but no attribute at all.
        if (attr == QLatin1String("text"))
            return it->kind == dw_kind::text || it->kind == dw_kind::groupbox ? it->attr(attr) : invalid;
        if (attr == QLatin1String("expression"))
            return it->kind == dw_kind::compute ? it->attr(attr) : invalid;
        if (attr == QLatin1String("filename"))
            return it->kind == dw_kind::bitmap ? or_no_value(it->attr(attr)) : invalid;
        if (attr == QLatin1String("format") && it->kind == dw_kind::compute)
            return it->attr(attr, QStringLiteral("[general]"));
        if (attr == QLatin1String("coltype") && it->kind == dw_kind::compute)
            return compute_coltype(o, *it);
    }
    if (listed(visual_attrs, attr)) {
        // Has no default to fall back on, so an unset tag answers "?".
        if (attr == QLatin1String("tag"))
            return or_no_value(it ? it->attr(attr) : QString());
        return it ? it->attr(attr, default_of(it, attr)) : default_of(nullptr, attr);
    }
    return invalid;
}

// One pass that keeps the open quote and the parenthesis depth. Quotes and parentheses stay in the
// parts: "f(a,b),c" split at a comma gives "f(a,b)" and "c".
QStringList dw_syntax::split_top_level(const QString& text, QChar separator) {
    const bool blanks = separator == QLatin1Char(' ');
    QStringList parts;
    QString current;
    int depth = 0;
    QChar quote;
    for (QChar c : text) {
        // Inside quotes just the same quote character matters, so a parenthesis or the other kind
        // of quote there is plain text and does not change the depth.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A surplus ")" takes the depth below zero; the test for depth <= 0 still splits after
            // it.
            --depth;
        } else if (depth <= 0 && (blanks ? c.isSpace() : c == separator)) {
            // Other separators keep empty parts, so positions hold: "a,,b" gives three parts with
            // an empty one in the middle.
            if (!blanks || !current.isEmpty())
                parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last part has no separator behind it. Empty text therefore gives one empty part for a
    // comma and none for a blank.
    if (!blanks || !current.isEmpty())
        parts << current;
    return parts;
}

QString dw_syntax::describe(const dw_object& o, const QString& request) {
    QStringList answers;
    for (const QString& attribute : split_top_level(request, QLatin1Char(' ')))
        answers << describe_one(o, attribute);
    // An empty or blank request has no parts and answers a single "!".
    if (answers.isEmpty())
        return invalid;
    return answers.join(QLatin1Char('\n'));
}

QString dw_syntax::modify(dw_object& o, const QString& statements) {
    statement_reader r(statements);
    // Empty or blank text is an error at character 1, not a successful change of nothing.
    if (r.at_end())
        return syntax_error(1);
    while (!r.at_end()) {
        // The loop test has just skipped the blanks, so this is the position of the statement's
        // first character.
        const int start = r.position();
        const QString word = r.word();
        if (word.isEmpty())
            return syntax_error(start);
        if (word.compare(QLatin1String("create"), Qt::CaseInsensitive) == 0) {
            if (const QString e = create_object(o, r); !e.isEmpty())
                return e;
            continue;
        }
        if (word.compare(QLatin1String("destroy"), Qt::CaseInsensitive) == 0) {
            const QString name = r.word();
            const int item = name.isEmpty() ? -1 : o.find_item(name);
            if (item < 0)
                return no_object(name);
            // Removes the item alone; a column of that name stays in the object and still answers
            // describe. Later items move down by one, so indexes are looked up anew for each
            // statement.
            o.items.erase(o.items.begin() + item);
            continue;
        }
        QString name, attr;
        if (!split(word, name, attr))
            return syntax_error(start);
        // The position is where "=" was expected, after blanks: "t1.x 5" reports character 6.
        if (!r.take(QLatin1Char('=')))
            return syntax_error(r.position());
        QString value;
        if (!r.value(value))
            return syntax_error(r.position());
        // `word` goes along so that a refusal can show the path as it was written.
        const QString e = name.compare(QLatin1String("datawindow"), Qt::CaseInsensitive) == 0
                              ? set_datawindow_attr(o, attr, value, word)
                              : set_object_attr(o, name, attr, value, word);
        if (!e.isEmpty())
            return e;
    }
    return QString();
}
