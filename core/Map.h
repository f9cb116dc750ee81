// TMap: red-black tree from unique text keys to pointer-sized values, walked
// in byte order of the keys. All maps of a module share one sentinel node.
#pragma once

class TString;

typedef void (*TReleaseFunction)(void* value);

class TKey {
public:
    TKey();
    explicit TKey(const char* text);
    TKey(const TKey& other);
    TKey& operator=(const TKey& other);
    virtual ~TKey();
    const char* Text() const;  // never null: "" when the copy could not be made
    void Swap(TKey& other);    // exchanges the texts; cannot fail

private:
    char* text_;
};

struct TMapNode {
    TMapNode* children[2];  // [0] smaller keys, [1] greater keys
    TMapNode* parent;
    int colour;  // 1 red, 0 black
    TKey key;
    void* value;
};

class TMap {
public:
    explicit TMap(TReleaseFunction release = nullptr);
    virtual ~TMap();

    int Count() const;
    void Set(const char* key, void* value);
    void* Get(const char* key) const;
    bool Lookup(const char* key, void*& value) const;
    bool Take(const char* key, void*& value);
    void Remove(const char* key);
    void Clear();
    void First();
    bool Next(TString& key, void*& value);

private:
    friend class TMapInspector;  // test-only look at the tree's shape

    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    TMapNode* root_;
    TReleaseFunction release_;
    int count_;
    TMapNode* cursor_;
};

// Release function for maps whose values are owned TString objects.
void DeleteStringValue(void* value);

// The shared sentinel node, made last and destroyed first by the module start-up.
void StartMapSentinel();
void StopMapSentinel();
