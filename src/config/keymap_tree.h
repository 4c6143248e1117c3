// Key contexts: the binary trees that hold two-key sequences and pseudo-macro pairs. The global
// context serves every window; each syntax language owns one more for its own bindings.
#pragma once

#include <cstdint>

#include "config/keymap_stroke.h"

namespace wyr {

struct MacroRecord;

struct KeyNode {
  Stroke key;
  MacroRecord* macro;  // the macro it plays, or null
  int32_t command;     // Macro for a macro binding, 0 once the binding was removed
  KeyNode* left;
  KeyNode* right;
};

// The key of every context's fixed root. Pseudo-macro pairs are below it, two-key sequences
// (a key in the high word) at or above 0x1000000, so the root's left subtree holds exactly the
// pairs and its right subtree exactly the sequences.
constexpr Stroke KEY_TREE_ROOT = 0x10000;

// A tree of bindings with a fixed root that is part of the context. A context that was made
// zero-filled (a field of a record from the allocator) must go through init_key_context first.
struct KeyContext {
  KeyNode root{KEY_TREE_ROOT, nullptr, 0, nullptr, nullptr};

  KeyNode* pseudo_macros() { return root.left; }
  KeyNode* two_keys() { return root.right; }
};

void init_key_context(KeyContext& context);
// Frees every node below the root and every macro they hold; the context is empty afterwards.
void free_key_context(KeyContext& context);

// ClearAllMacros on one context: every pseudo-macro pair goes; every two-key sequence loses its
// macro (a sequence bound to a macro is left bound to nothing, one bound to a command stays).
void clear_context_macros(KeyContext& context);

// Searches the tree from `subtree` down (null when absent). Strokes order as signed 32-bit
// numbers, which is the high word signed and then the low word unsigned.
KeyNode* find_node(KeyNode* subtree, Stroke key);
// Hangs `node` (its links empty) where a search from `subtree` for its key ends. The key must
// not be in the tree yet. The tree is never rebalanced.
void insert_node(KeyNode* node, KeyNode* subtree);

// Binds a two-key sequence or pseudo-macro pair to a command: an existing node loses its macro
// and takes the command; otherwise a node is made and inserted. The node, or null when memory
// is short (the caller reports "Out of memory").
KeyNode* bind_sequence(KeyContext& context, Stroke key, int command);

}  // namespace wyr
