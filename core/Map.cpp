/*
 * Maps text keys to void pointers in a red-black tree ordered by strcmp, so letter case counts.
 * Set links a red node at a free place and FixAfterInsert restores the balance; Take and Remove go
 * through Unlink, which repairs the colours with FixAfterRemoval. All maps share one black
 * sentinel, g_nil, in place of null links, so StartMapSentinel must run before the first map is
 * constructed and StopMapSentinel after the last is destroyed. First and Next walk the keys in
 * order with a cursor held in the map.
 */
#include "core/Map.h"

#include <cstring>
#include <new>

#include "core/String.h"

namespace {

const int kBlack = 0;
const int kRed = 1;

// The one sentinel node of the module, built explicitly in static storage.
alignas(TMapNode) unsigned char g_sentinelStorage[sizeof(TMapNode)];
TMapNode* g_nil = nullptr;

int SideOf(const TMapNode* node) {
    return node == node->parent->children[0] ? 0 : 1;
}

TMapNode* Leftmost(TMapNode* node) {
    while (node->children[0] != g_nil)
        node = node->children[0];
    return node;
}

// The next key is the leftmost one in the right subtree or, without one, the first ancestor
// reached from its left side. After the largest key the climb ends at g_nil.
TMapNode* Successor(TMapNode* node) {
    if (node->children[1] != g_nil)
        return Leftmost(node->children[1]);
    TMapNode* parent = node->parent;
    while (parent != g_nil && node == parent->children[1]) {
        node = parent;
        parent = parent->parent;
    }
    return parent;
}

TMapNode* FindNode(TMapNode* node, const char* key) {
    while (node != g_nil) {
        const int order = std::strcmp(key, node->key.Text());
        if (order == 0)
            return node;
        node = node->children[order < 0 ? 0 : 1];
    }
    return g_nil;
}

// Null when the node or the copy of its key cannot be allocated.
TMapNode* NewNode(const char* key, void* value) {
    TMapNode* node = new (std::nothrow) TMapNode{{g_nil, g_nil}, g_nil, kBlack, TKey(key), value};
    if (node == nullptr)
        return nullptr;
    // Text() gives an empty text for a null copy, so a non-empty key that reads back empty was not
    // copied.
    const bool keyLost = key[0] != '\0' && node->key.Text()[0] == '\0';
    if (keyLost) {
        delete node;
        return nullptr;
    }
    return node;
}

void ReplaceChild(TMapNode*& root, TMapNode* old, TMapNode* replacement) {
    if (old->parent == g_nil)
        root = replacement;
    else
        old->parent->children[SideOf(old)] = replacement;
}

// Lowers `node` to the `side` direction; its child on the other side takes its place.
void Rotate(TMapNode*& root, TMapNode* node, int side) {
    // The child on the other side must be a real node, since it becomes the parent. Its inner
    // subtree holds keys between the two, so moving it across to node keeps the order.
    const int other = 1 - side;
    TMapNode* pivot = node->children[other];
    node->children[other] = pivot->children[side];
    if (pivot->children[side] != g_nil)
        pivot->children[side]->parent = node;
    pivot->parent = node->parent;
    ReplaceChild(root, node, pivot);
    pivot->children[side] = node;
    node->parent = pivot;
}

// A red node under a red parent is the one rule to repair. A red uncle moves the problem two
// levels up; otherwise rotation ends it. Adding a, b, c in turn: c has the red parent b and a
// black uncle, so b turns black, a turns red and is lowered to the left, and b becomes the root.
void FixAfterInsert(TMapNode*& root, TMapNode* node) {
    while (node->parent->colour == kRed) {
        TMapNode* parent = node->parent;
        TMapNode* grandparent = parent->parent;
        const int side = SideOf(parent);
        TMapNode* uncle = grandparent->children[1 - side];
        if (uncle->colour == kRed) {
            parent->colour = kBlack;
            uncle->colour = kBlack;
            grandparent->colour = kRed;
            node = grandparent;
            continue;
        }
        // An inner grandchild is first made an outer one; otherwise rotating the grandparent would
        // leave two red nodes in a row.
        if (node == parent->children[1 - side]) {
            node = parent;
            Rotate(root, node, side);
            parent = node->parent;
        }
        parent->colour = kBlack;
        grandparent->colour = kRed;
        Rotate(root, grandparent, 1 - side);
    }
    root->colour = kBlack;
}

// Paths through node are one black node short. A red node or the root ends the loop and is made
// black; otherwise a rotation fills the gap from the sibling's side, or the sibling turns red and
// the shortage moves up to the parent.
void FixAfterRemoval(TMapNode*& root, TMapNode* node) {
    while (node != root && node->colour == kBlack) {
        TMapNode* parent = node->parent;
        const int side = node == parent->children[0] ? 0 : 1;
        const int other = 1 - side;
        TMapNode* sibling = parent->children[other];
        if (sibling->colour == kRed) {
            sibling->colour = kBlack;
            parent->colour = kRed;
            Rotate(root, parent, side);
            sibling = parent->children[other];
        }
        if (sibling->children[0]->colour == kBlack && sibling->children[1]->colour == kBlack) {
            sibling->colour = kRed;
            node = parent;
            continue;
        }
        if (sibling->children[other]->colour == kBlack) {
            sibling->children[side]->colour = kBlack;
            sibling->colour = kRed;
            Rotate(root, sibling, other);
            sibling = parent->children[other];
        }
        sibling->colour = parent->colour;
        parent->colour = kBlack;
        sibling->children[other]->colour = kBlack;
        Rotate(root, parent, side);
        node = root;
    }
    node->colour = kBlack;
}

// Takes `entry` out of the tree and frees the node that ends up unlinked.
void Unlink(TMapNode*& root, TMapNode* entry) {
    // With two children, the successor's key and value move into entry and the successor's node is
    // freed instead. Taking b, with children a and d, where c is left of d, puts c into b's node
    // and frees the node that held c.
    const bool hasBothChildren = entry->children[0] != g_nil && entry->children[1] != g_nil;
    TMapNode* unlinked = hasBothChildren ? Leftmost(entry->children[1]) : entry;
    if (unlinked != entry) {
        entry->key.Swap(unlinked->key);
        entry->value = unlinked->value;
    }
    TMapNode* child =
        unlinked->children[0] != g_nil ? unlinked->children[0] : unlinked->children[1];
    // Needed even when child is the sentinel: FixAfterRemoval starts its climb from this parent.
    child->parent = unlinked->parent;
    ReplaceChild(root, unlinked, child);
    if (unlinked->colour == kBlack)
        FixAfterRemoval(root, child);
    delete unlinked;
}

void DestroySubtree(TMapNode* node, TReleaseFunction release) {
    if (node == g_nil)
        return;
    DestroySubtree(node->children[0], release);
    DestroySubtree(node->children[1], release);
    if (release != nullptr && node->value != nullptr)
        release(node->value);
    delete node;
}

}  // namespace

TKey::TKey() : text_(nullptr) {}

TKey::TKey(const char* text) : text_(DupText(text)) {}

TKey::TKey(const TKey& other) : text_(other.text_ != nullptr ? DupText(other.text_) : nullptr) {}

TKey& TKey::operator=(const TKey& other) {
    if (this == &other)
        return *this;
    delete[] text_;
    text_ = other.text_ != nullptr ? DupText(other.text_) : nullptr;
    return *this;
}

TKey::~TKey() {
    delete[] text_;
}

const char* TKey::Text() const {
    return text_ != nullptr ? text_ : "";
}

void TKey::Swap(TKey& other) {
    char* mine = text_;
    text_ = other.text_;
    other.text_ = mine;
}

TMap::TMap(TReleaseFunction release)
    : root_(g_nil), release_(release), count_(0), cursor_(nullptr) {}

TMap::~TMap() {
    Clear();
}

int TMap::Count() const {
    return count_;
}

void TMap::Set(const char* key, void* value) {
    TMapNode* parent = g_nil;
    int side = 0;
    for (TMapNode* node = root_; node != g_nil; node = node->children[side]) {
        const int order = std::strcmp(key, node->key.Text());
        if (order == 0) {
            void* old = node->value;
            if (old == value)
                return;  // releasing it would leave the entry dangling
            node->value = value;
            if (release_ != nullptr && old != nullptr)
                release_(old);
            return;
        }
        parent = node;
        side = order < 0 ? 0 : 1;
    }
    // Adding a key ends a walk in progress, while replacing a value, above, leaves the cursor
    // alone.
    cursor_ = nullptr;
    TMapNode* added = NewNode(key, value);
    if (added == nullptr)
        return;
    ++count_;
    added->parent = parent;
    if (parent == g_nil)
        root_ = added;
    else
        parent->children[side] = added;
    added->colour = kRed;
    FixAfterInsert(root_, added);
}

// Null is returned for a missing key and for a stored null alike; Lookup tells them apart.
void* TMap::Get(const char* key) const {
    TMapNode* node = FindNode(root_, key);
    return node != g_nil ? node->value : nullptr;
}

bool TMap::Lookup(const char* key, void*& value) const {
    TMapNode* node = FindNode(root_, key);
    if (node == g_nil)
        return false;
    value = node->value;
    return true;
}

// The value is handed to the caller without being released. The cursor is dropped because Unlink
// may free the successor's node, the very one Next would visit.
bool TMap::Take(const char* key, void*& value) {
    cursor_ = nullptr;
    TMapNode* entry = FindNode(root_, key);
    if (entry == g_nil)
        return false;
    --count_;
    value = entry->value;
    Unlink(root_, entry);
    return true;
}

void TMap::Remove(const char* key) {
    void* value = nullptr;
    if (Take(key, value) && release_ != nullptr && value != nullptr)
        release_(value);
}

void TMap::Clear() {
    cursor_ = nullptr;
    // The tree is detached first, so a release function that looks into this map finds it empty,
    // not half freed.
    TMapNode* root = root_;
    root_ = g_nil;
    count_ = 0;
    DestroySubtree(root, release_);
}

void TMap::First() {
    cursor_ = Leftmost(root_);
}

bool TMap::Next(TString& key, void*& value) {
    // Null means no walk is under way; g_nil means the last key was given or the map was empty.
    if (cursor_ == nullptr || cursor_ == g_nil)
        return false;
    TMapNode* node = cursor_;
    if (!key.IsValid())
        key.Clear();
    key.Assign(node->key.Text());
    value = node->value;
    cursor_ = Successor(node);
    return true;
}

void DeleteStringValue(void* value) {
    delete static_cast<TString*>(value);
}

void StartMapSentinel() {
    g_nil = new (g_sentinelStorage) TMapNode{{nullptr, nullptr}, nullptr, kBlack, TKey(), nullptr};
    // The sentinel can point to itself only once it exists. These links make Leftmost stop at once
    // on an empty tree.
    g_nil->children[0] = g_nil;
    g_nil->children[1] = g_nil;
    g_nil->parent = g_nil;
}

void StopMapSentinel() {
    g_nil->~TMapNode();
    g_nil = nullptr;
}
