/*
 * Keeps the per-context binary trees of key bindings. Each tree hangs under a fixed root node that
 * is part of the context: pseudo-macro pairs go to the root's left and two-key sequences to its
 * right. bind_sequence finds or allocates a node through find_node and insert_node.
 * free_key_context and clear_context_macros take the tree apart or strip its macros, releasing
 * each macro a node holds. The trees are never rebalanced, so both walks over them avoid
 * recursion.
 */
#include "config/keymap_tree.h"

#include <vector>

#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_ids.h"
#include "core/memory.h"

namespace wyr {

namespace {

// For example, take node A with left child B. A's left link becomes B's right subtree and B's
// right link becomes A, so B is the new top. The loop repeats this until the top node has no left
// child, then frees that node and carries on with its right subtree.
void free_subtree(KeyNode* node) {
  // Without recursion: rotate left children up until the node has none, then free it and go
  // right. The trees are never balanced, so their depth can be anything.
  while (node) {
    if (KeyNode* left = node->left) {
      node->left = left->right;
      left->right = node;
      node = left;
    } else {
      KeyNode* right = node->right;
      // The node's macro is released before the node's memory is freed, so no macro is left behind
      // with no owner.
      release_macro(node->macro);
      mem::free(node);
      node = right;
    }
  }
}

}  // namespace

// Resets the root without freeing anything. A context that already holds nodes must go through
// free_key_context instead, or its nodes are lost.
void init_key_context(KeyContext& context) { context.root = KeyNode{KEY_TREE_ROOT, nullptr, 0, nullptr, nullptr}; }

void free_key_context(KeyContext& context) {
  free_subtree(context.root.left);
  free_subtree(context.root.right);
  init_key_context(context);
}

// The whole left subtree of pseudo-macro pairs is freed. Sequence nodes are kept, because a
// sequence bound to a command must still work afterwards.
void clear_context_macros(KeyContext& context) {
  free_subtree(context.root.left);
  context.root.left = nullptr;
  // Without recursion: a stack of the nodes still to visit.
  std::vector<KeyNode*> todo;
  if (context.root.right) todo.push_back(context.root.right);
  while (!todo.empty()) {
    KeyNode* node = todo.back();
    todo.pop_back();
    // A node that says Macro but holds no macro is reset as well, so no sequence is left bound to
    // a macro that is not there.
    if (node->macro || node->command == cmd::Macro) {
      release_macro(node->macro);
      node->macro = nullptr;
      node->command = 0;
    }
    if (node->left) todo.push_back(node->left);
    if (node->right) todo.push_back(node->right);
  }
}

KeyNode* find_node(KeyNode* subtree, Stroke key) {
  KeyNode* node = subtree;
  while (node && node->key != key) node = node->key < key ? node->right : node->left;
  return node;
}

// The new node always becomes a leaf. A key equal to one already in the tree would go left, which
// is why a key must be absent before it is inserted here.
void insert_node(KeyNode* node, KeyNode* subtree) {
  node->left = node->right = nullptr;
  if (!subtree) return;
  KeyNode* at = subtree;
  for (;;) {
    KeyNode*& link = at->key < node->key ? at->right : at->left;
    if (!link) {
      link = node;
      return;
    }
    at = link;
  }
}

// The search starts at the root itself, so an existing binding is rebound in place rather than
// duplicated.
KeyNode* bind_sequence(KeyContext& context, Stroke key, int command) {
  KeyNode* node = find_node(&context.root, key);
  if (node) {
    release_macro(node->macro);
    node->macro = nullptr;
    node->command = static_cast<int32_t>(command);
    return node;
  }
  // mem::alloc returns uninitialized memory, so the node is fully set by the assignment before it
  // is linked into the tree.
  node = static_cast<KeyNode*>(mem::alloc(sizeof(KeyNode)));
  if (!node) return nullptr;
  *node = KeyNode{key, nullptr, static_cast<int32_t>(command), nullptr, nullptr};
  insert_node(node, &context.root);
  return node;
}

}  // namespace wyr
