#pragma once
// The program's text functions. Texts are UTF-16 units counted from 1 (0: not found); null is distinct
// from the empty text, and an operation given a null answers as each says. The object keeps no state:
// hold one in a local variable for a script. Inner calls go through the virtual operations, so a
// descendant that redefines one changes its callers too.
#include <QChar>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/runtime/nullable.h"

// A text array indexed from 1: element i is at [i - 1]. Storing at i makes it at least i long.
using text_array = std::vector<nstring>;

class pqx_n_string {
  public:
    virtual ~pqx_n_string() = default;

    // Pinyin of a text through the outside library Kestrum: initials for flag 0, else the full
    // spelling. Null when the library or its entry is missing, or for a null argument.
    virtual nstring zq_getpy(const nstring& as_value, const nlong& ai_flag);

    // Trims: blanks (code 32) and/or characters outside 32..126 off the start, the end or both.
    virtual nstring of_lefttrim(const nstring& as_source);
    virtual nstring of_lefttrim(const nstring& as_source, const nbool& ab_remove_spaces);
    virtual nstring of_lefttrim(const nstring& as_source, const nbool& ab_remove_spaces,
                                const nbool& ab_remove_nonprint);
    // Cuts the text before the first separator off as_source and answers it.
    virtual nstring of_gettoken(nstring& as_source, const nstring& as_separator);
    virtual nbool of_isalpha(const nstring& as_source);
    virtual nbool of_iscomparisonoperator(const nstring& as_source);
    virtual bool of_isempty(const nstring& as_source);
    virtual nbool of_islower(const nstring& as_source);
    virtual nbool of_ispunctuation(const nstring& as_source);
    virtual nbool of_isspace(const nstring& as_source);
    virtual nbool of_isupper(const nstring& as_source);
    virtual nbool of_iswhitespace(const nstring& as_source);
    virtual nlong of_lastpos(const nstring& as_source, const nstring& as_target);
    virtual nstring of_padright(const nstring& as_source, const nlong& al_length);
    virtual nstring of_trim(const nstring& as_source, const nbool& ab_remove_spaces,
                            const nbool& ab_remove_nonprint);
    // Sets the value of every "keyword=" in the list; 1 when one was set, -1 when none.
    virtual nlong of_setkeyvalue(nstring& as_source, const nstring& as_keyword, const nstring& as_keyvalue,
                                 const nstring& as_separator);
    virtual nstring of_removewhitespace(const nstring& as_source);
    // Splits at a delimiter, case ignored, into as_array; answers the count.
    virtual nlong of_parsetoarray(const nstring& as_source, const nstring& as_delimiter,
                                  text_array& as_array);
    virtual nstring of_globalreplace(const nstring& as_source, const nstring& as_old, const nstring& as_new,
                                     const nbool& ab_ignorecase);
    virtual nstring of_globalreplace(const nstring& as_source, const nstring& as_old, const nstring& as_new);
    virtual nstring of_quote(const nstring& as_source);
    virtual nlong of_countoccurrences(const nstring& as_source, const nstring& as_target);
    virtual nlong of_countoccurrences(const nstring& as_source, const nstring& as_target,
                                      const nbool& ab_ignorecase);
    // The trimmed value of the first "keyword=" in the list, case ignored; "" when there is none.
    virtual nstring of_getkeyvalue(const nstring& as_source, const nstring& as_keyword,
                                   const nstring& as_separator);
    virtual nbool of_isalphanum(const nstring& as_source);
    virtual nbool of_isarithmeticoperator(const nstring& as_source);
    virtual nbool of_isformat(const nstring& as_source);
    virtual nbool of_isprintable(const nstring& as_source);
    virtual nlong of_lastpos(const nstring& as_source, const nstring& as_target, const nlong& al_start);
    virtual nstring of_padleft(const nstring& as_source, const nlong& al_length);
    virtual nstring of_removenonprint(const nstring& as_source);
    virtual nstring of_righttrim(const nstring& as_source);
    virtual nstring of_righttrim(const nstring& as_source, const nbool& ab_remove_spaces);
    virtual nstring of_righttrim(const nstring& as_source, const nbool& ab_remove_spaces,
                                 const nbool& ab_remove_nonprint);
    virtual nstring of_trim(const nstring& as_source);
    virtual nstring of_trim(const nstring& as_source, const nbool& ab_remove_spaces);
    virtual nstring of_wordcap(const nstring& as_source);
    // The text between two two-character markers ("#1" ... "#2"); never null.
    virtual QString of_substr(const nstring& as_string, const nstring& as_startflag,
                              const nstring& as_endflag);
    virtual nstring of_arraytostring(const text_array& as_word, const nstring& as_splitstr);
    // Splits the trimmed text at a one-character separator into as_word; answers the count.
    virtual nlong of_stringtoarray(text_array& as_word, const nstring& as_string, const nstring& as_splitstr);

    // Characters whose code is 128 or above.
    virtual nlong of_getchinesenums(const nstring& as_source);
    virtual nstring of_fixlength(const nstring& as_source, const nlong& ai_length);
    virtual nstring of_getchinesepy(const nstring& as_input, const nlong& ai_flag);
    // "二○二四年一月五日"; "" for a null date.
    virtual QString of_getchinesedate(const ndate& adt_date);
    // The amount in Chinese capital numerals: style 'M' money (整 when it doesn't end in 分), 'N' a number
    // with 点, anything else money units alone. Null for a null amount or one beyond what can be told to
    // the fen.
    virtual nstring of_numtocap(const nnumber& money, const std::optional<QChar>& style);
    virtual bool of_ischinese(const nstring& as_text);
    // "星期日" ... "星期六"; "" for a null date.
    virtual QString of_getchnweek(const ndate& adt_date);
};
