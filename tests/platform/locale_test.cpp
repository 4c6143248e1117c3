/*
 * Checks that locale_is_utf8 decides from the first of LC_ALL, LC_CTYPE and LANG that is set and
 * non-empty, judging only the codeset part of its value. LocaleEnvironment records the three
 * variables when it is built, lets each case set or unset them, and restores them when it is
 * destroyed, so the test leaves the process environment as it found it.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace wyr {
namespace {

// Sets the three locale variables for one case and puts them back afterwards.
class LocaleEnvironment {
 public:
  // Each variable is stored as nullopt when unset, so restoring can unset it again rather than
  // leave an empty value, which the code under test treats differently from a real value.
  LocaleEnvironment() {
    for (const char* v : kVariables) {
      const char* now = std::getenv(v);
      saved_.push_back(now ? std::optional<std::string>(now) : std::nullopt);
    }
  }
  ~LocaleEnvironment() {
    // saved_ was filled in kVariables order, so index i names the same variable on both sides.
    for (size_t i = 0; i < saved_.size(); ++i) put(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  void set(const char* lc_all, const char* lc_ctype, const char* lang) {
    put("LC_ALL", lc_all);
    put("LC_CTYPE", lc_ctype);
    put("LANG", lang);
  }

 private:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
  // A null value unsets the variable; any other value, even an empty one, overwrites it.
  static void put(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
};

TEST(Locale, UnicodeIsTakenFromTheVariableThatDecidesCharacterTypes) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "de_DE.utf-8@euro", true},
      {nullptr, nullptr, "xx_YY.UTF-8", true},  // not installed here: the terminal still speaks it
      {nullptr, nullptr, "en_US", false},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "ru_RU.KOI8-R", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, "C", "en_US.UTF-8", false},          // LC_CTYPE before LANG
      {"en_US.UTF-8", "C", "C", true},               // LC_ALL before both
      {"", "C.UTF-8", "C", true},                    // an empty variable counts as unset
      {"POSIX", "C.UTF-8", "C.UTF-8", false},
  };
  // One environment serves every case; each case sets all three variables, so nothing leaks from
  // the case before.
  LocaleEnvironment env;
  for (const Case& c : cases) {
    env.set(c.lc_all, c.lc_ctype, c.lang);
    EXPECT_EQ(locale_is_utf8(), c.utf8) << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
                                        << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace wyr
