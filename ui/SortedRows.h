// The list view's rows in order: lstrcmpW order of their wide captions (the order of
// lstrcmpA for every caption the ANSI code page holds), kept in blocks of a few
// hundred, so that adding or moving one row shifts one block and a handful of block
// starts, not the whole list. Knows nothing of windows.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ui {

struct ListRow {
    std::string caption;
    std::vector<std::string> columns;  // the second column on
    bool checked = false;
    // What the owner made the caption from, kept with the row; a caption set anew
    // (by code or by the user) drops it, as it no longer comes from that.
    std::string source = {};
};

class SortedRows {
public:
    // A row with its caption in UTF-16, the form that is compared and shown.
    struct Entry {
        std::wstring key;
        ListRow row;
    };

    int Count() const { return count_; }
    ListRow& At(int position);
    const ListRow& At(int position) const;
    const std::wstring& KeyAt(int position) const;
    // At a position of the caller's choosing (0 to Count), order or not.
    void Insert(int position, Entry row);
    // Puts a row in its place by key and returns that place: a new row goes behind
    // the rows of equal key; with `previous` it is a row taken out there, which stays
    // behind the rows of equal key that stood before it.
    int Place(Entry row, int previous = -1);
    // Each row behind those of equal key, in one pass; the tracked positions
    // (-1: none) follow their rows.
    void InsertSorted(std::vector<Entry> rows, std::initializer_list<int*> tracked);
    // Drops the rows whose position `doomed` names; the tracked positions follow
    // their rows, or become -1 when theirs was dropped.
    void EraseIf(const std::function<bool(int position)>& doomed, std::initializer_list<int*> tracked);
    Entry Take(int position);
    void Clear();
    // First position whose key sorts after / not before `key`.
    int UpperBound(const std::wstring& key) const;
    int LowerBound(const std::wstring& key) const;

private:
    std::pair<size_t, size_t> Locate(int position) const;
    // The block and index of the upper bound of `key`, without the block starts
    // (a batch keeps them only at its end); the store must not be empty.
    std::pair<size_t, size_t> UpperPlace(const std::wstring& key) const;
    // Splits a block grown beyond the limit in two; returns the rows left in the lower
    // half, or 0 when the block stays whole. The block starts are the caller's.
    size_t SplitIfFull(size_t block);
    void CountStarts();

    std::vector<std::vector<Entry>> blocks_;  // never an empty one
    std::vector<int> starts_;                 // position of each block's first row
    int count_ = 0;
};

}  // namespace ui
