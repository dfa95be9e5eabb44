#include "exclusion_rules.h"

#include <array>

#include "app_texts.h"

namespace brenvolt {

namespace {

bool IsPathDelimiter(char16_t unit) {
  return unit == u'\\' || unit == u':';
}

struct TitleClassRule {
  std::u16string_view title;
  std::u16string_view className;  // empty: any class
};

// The desktop, the view slider control and drag images, known by title and class alone.
constexpr TitleClassRule ShellWindows[] = {
    {u"Program Manager", u""},
    {u"表示スライダー コントロール", u"ViewControlClass"},
    {u"Drag", u"SysDragImage"},
};

// The taskbars of further monitors, known by their class alone. Copied when compiling, as the
// Windows layer copies its texts: the LTO linker warns when the header's variable itself is used.
constexpr auto SecondaryTaskbarClassUnits = std::to_array(texts::SecondaryTaskbarClassName);
// Without the terminator.
constexpr std::u16string_view SecondaryTaskbarClass(SecondaryTaskbarClassUnits.data(),
                                                    SecondaryTaskbarClassUnits.size() - 1);

// The Start menu and jump lists.
constexpr TitleClassRule ShellPopups[] = {
    {u"スタート メニュー", u"DV2ControlHost"},
    {u"ジャンプ リスト", u"DV2ControlHost"},
};

bool Matches(const TitleClassRule& rule, std::u16string_view title, std::u16string_view className) {
  return title == rule.title && (rule.className.empty() || className == rule.className);
}

}  // namespace

NameText AsciiUpper(std::u16string_view text) {
  NameText upper(text);
  for (char16_t& unit : upper) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  return upper;
}

NameText ImageFileName(std::u16string_view imagePath) {
  std::size_t start = 0;
  for (std::size_t i = imagePath.size(); i > 0; --i) {
    if (IsPathDelimiter(imagePath[i - 1])) {
      start = i;
      break;
    }
  }
  return AsciiUpper(TailFrom(imagePath, start));
}

NameText ImageExtension(std::u16string_view imagePath) {
  for (std::size_t i = imagePath.size(); i > 0; --i) {
    const char16_t unit = imagePath[i - 1];
    if (unit == u'.') return AsciiUpper(TailFrom(imagePath, i - 1));
    if (IsPathDelimiter(unit)) break;
  }
  return {};
}

bool IsExcludedWindow(std::u16string_view title, std::u16string_view className,
                      std::u16string_view imagePath) {
  for (const TitleClassRule& rule : ShellWindows) {
    if (Matches(rule, title, className)) return true;
  }
  // The Start button is a plain "Button", so only the shell's own process identifies it.
  if (ImageFileName(imagePath) == u"EXPLORER.EXE" && title == u"スタート" &&
      className == u"Button") {
    return true;
  }
  for (const TitleClassRule& rule : ShellPopups) {
    if (Matches(rule, title, className)) return true;
  }
  // The taskbar of a further monitor comes to the front when clicked and lies above its own
  // bottom edge; whatever title and style it has, it is never moved.
  if (className == SecondaryTaskbarClass) return true;
  return ImageExtension(imagePath) == u".SCR";
}

}  // namespace brenvolt
