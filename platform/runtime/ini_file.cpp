/*
 * Looks up, sets and removes keys in ini files, with no state kept between calls. Each call reads
 * the whole file into lines, and section_of and entry_of classify them one at a time while a flag
 * tracks whether the current section is the wanted one. Changes are made to the list of lines, and
 * write_lines then replaces the file in one step through QSaveFile. Two calls that change the same
 * file at once can therefore lose one of the changes.
 */
#include "platform/runtime/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <optional>

#include "platform/runtime/text_codec.h"

namespace {

struct ini_lines {
    QStringList lines;
    QString eol = QStringLiteral("\n");
};

// Nothing means the file couldn't be opened; an empty file gives an empty list instead.
std::optional<ini_lines> read_lines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = text_codec::decode_text_file(f.readAll());
    ini_lines out;
    // One CRLF anywhere decides the line ending for the whole file when it is written back.
    if (text.contains(QLatin1String("\r\n")))
        out.eol = QStringLiteral("\r\n");
    out.lines = text.split(QLatin1Char('\n'));
    for (QString& l : out.lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final line break leaves an empty last element: "a\nb\n" splits into three. It is dropped
    // because write_lines adds a break at the end, and the file would otherwise grow by a blank
    // line with each write.
    if (!out.lines.isEmpty() && out.lines.last().isEmpty())
        out.lines.removeLast();
    return out;
}

// The section's name when the line opens one.
std::optional<QString> section_of(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key and value when the line is a key=value line.
std::optional<std::pair<QString, QString>> entry_of(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const int eq = t.indexOf(QLatin1Char('='));
    // Refuses lines with no "=" and lines with no key before it. The first "=" splits, so
    // "url=a=b" has the value "a=b".
    if (eq <= 0)
        return std::nullopt;
    return std::make_pair(t.left(eq).trimmed(), t.mid(eq + 1).trimmed());
}

bool same(const QString& a, const QString& b) {
    // Only b is trimmed: a comes from section_of or entry_of, which have trimmed it already.
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<QString> lookup(const QString& file, const QString& section, const QString& key) {
    const auto ini = read_lines(file);
    if (!ini)
        return std::nullopt;
    bool in_section = false;
    for (const QString& line : ini->lines) {
        // A section that appears twice is searched in both places, and the first matching key
        // wins.
        if (const auto s = section_of(line)) {
            in_section = same(*s, section);
            continue;
        }
        if (!in_section)
            continue;
        if (const auto e = entry_of(line); e && same(e->first, key))
            return e->second;
    }
    return std::nullopt;
}

bool write_lines(const QString& file, const ini_lines& ini) {
    const bool made = !QFileInfo::exists(file);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A file the program makes holds its own settings (a data source, the registry): its user's only.
    if (made)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result of write needs no test here: QSaveFile remembers a failed write and commit then
    // returns false.
    out.write((ini.lines.join(ini.eol) + ini.eol).toUtf8());
    return out.commit();
}

}  // namespace

QString profilestring(const QString& file, const QString& section, const QString& key, const QString& def) {
    return lookup(file, section, key).value_or(def);
}

int profileint(const QString& file, const QString& section, const QString& key, int def) {
    const auto v = lookup(file, section, key);
    if (!v)
        return def;
    int i = 0;
    QString digits;
    if (i < v->size() && (v->at(i) == QLatin1Char('-') || v->at(i) == QLatin1Char('+')))
        digits += v->at(i++);
    // isDigit also accepts digits of other scripts, hence the ASCII test. "-12px" collects "-12".
    while (i < v->size() && v->at(i).isDigit() && v->at(i).unicode() < 128)
        digits += v->at(i++);
    bool ok = false;
    const int n = digits.toInt(&ok);
    // No digits, a lone sign or a number too large for int all give 0, not def.
    return ok ? n : 0;
}

int setprofilestring(const QString& file, const QString& section, const QString& key, const QString& value) {
    // A line break would write lines of its own: another key, or another section.
    for (const QString* part : {&section, &key, &value})
        if (part->contains(QLatin1Char('\n')) || part->contains(QLatin1Char('\r')))
            return -1;
    ini_lines ini = read_lines(file).value_or(ini_lines{});
    const QString entry = key.trimmed() + QLatin1Char('=') + value;
    int section_line = -1;
    int last_in_section = -1;
    bool in_section = false;
    bool written = false;
    for (int i = 0; i < ini.lines.size() && !written; ++i) {
        if (const auto s = section_of(ini.lines[i])) {
            in_section = same(*s, section);
            if (in_section)
                section_line = last_in_section = i;
            continue;
        }
        if (!in_section)
            continue;
        // Blank lines don't count, so a new key joins the section's others ahead of the gap before
        // the next section. With "[A]", "x=1", "" and "[B]", it goes in at index 2. In an empty
        // section it lands right below the heading.
        if (!ini.lines[i].trimmed().isEmpty())
            last_in_section = i;
        if (const auto e = entry_of(ini.lines[i]); e && same(e->first, key)) {
            ini.lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (section_line < 0) {
            ini.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << entry;
        } else {
            ini.lines.insert(last_in_section + 1, entry);
        }
    }
    return write_lines(file, ini) ? 1 : -1;
}

int removeprofilestring(const QString& file, const QString& section, const QString& key) {
    auto ini = read_lines(file);
    if (!ini)
        return 1;
    bool in_section = false;
    bool removed = false;
    for (int i = 0; i < ini->lines.size();) {
        if (const auto s = section_of(ini->lines[i]))
            in_section = same(*s, section);
        else if (const auto e = entry_of(ini->lines[i]); in_section && e && same(e->first, key)) {
            // i stays put, as the next line has moved into this place. The loop runs on, so
            // duplicates of the key go too.
            ini->lines.removeAt(i);
            removed = true;
            continue;
        }
        ++i;
    }
    // With nothing removed, the file isn't rewritten.
    if (!removed)
        return 1;
    return write_lines(file, *ini) ? 1 : -1;
}
