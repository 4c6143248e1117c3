// The one place prompts read their keys.
#include "screen/console.h"
#include "screen/prompt.h"

namespace wyr {

PromptHooks prompt_hooks;

Stroke next_prompt_key() {
  if (prompt_hooks.macro_key) return prompt_hooks.macro_key();
  return static_cast<Stroke>(read_key());
}

}  // namespace wyr
