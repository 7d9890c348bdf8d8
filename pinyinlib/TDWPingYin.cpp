#include "pinyinlib/TDWPingYin.h"

#include "pinyinlib/pinyin_text.h"

namespace kestrum {

void TDWPingYin::SetText(std::string text) {
    text_ = std::move(text);
    spell_.clear();
    py_by_head_.clear();
}

// An empty form is not remembered: it is computed again on the next read.
const std::string& TDWPingYin::GetSpell() {
    if (spell_.empty())
        spell_ = TextToSpell(text_);
    return spell_;
}

const std::string& TDWPingYin::GetPyByHead() {
    if (py_by_head_.empty())
        py_by_head_ = TextToInitials(text_);
    return py_by_head_;
}

std::string TDWPingYin::SpellOf(std::string_view text) {
    return TextToSpell(text);
}

std::string TDWPingYin::PyByHeadOf(std::string_view text) {
    return TextToInitials(text);
}

}  // namespace kestrum
