#pragma once
#include <string>
#include <string_view>

namespace kestrum {

// Both pinyin forms of one text, each computed on first read and kept until the text changes.
class TDWPingYin {
  public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const std::string& GetSpell();
    const std::string& GetPyByHead();

    static std::string SpellOf(std::string_view text);
    static std::string PyByHeadOf(std::string_view text);

  private:
    std::string text_;
    std::string spell_;
    std::string py_by_head_;
};

}  // namespace kestrum
