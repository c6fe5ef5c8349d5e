/*
 * Stores the rows as a sequence of blocks with a parallel list of block starts: a position is
 * found by binary search over the starts, a key by binary search over the blocks' first or last
 * keys and then inside one block. Insert and Take patch the later starts at once, while
 * InsertSorted and EraseIf let starts and count go stale and recount them at the end. A row whose
 * key changes goes through Take and then Place with its old position. The key searches hold only
 * while the rows are in key order, which Insert does not check.
 */
#include "ui/SortedRows.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace ui {

namespace {

// A block is split in two once it grows beyond this; blocks of a few hundred rows
// keep both the shift inside a block and the number of block starts small.
constexpr size_t kBlockLimit = 512;

// The platform's locale compare on the wide text: for every caption the ANSI code
// page holds, the order lstrcmpA gives; for every other, still one order.
bool Before(const std::wstring& a, const std::wstring& b) { return lstrcmpW(a.c_str(), b.c_str()) < 0; }

}  // namespace

// With starts 0, 300, 556, position 300 finds 556 as the first greater start and so yields block
// 1, index 0. The position must belong to an existing row: in an empty store the subtraction would
// wrap around.
std::pair<size_t, size_t> SortedRows::Locate(int position) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    const size_t block = static_cast<size_t>(after - starts_.begin()) - 1;
    return {block, static_cast<size_t>(position - starts_[block])};
}

// A caption written through this reference leaves the key, and so the row's place, as it was. The
// reference lasts only until rows are next added or removed.
ListRow& SortedRows::At(int position) {
    const auto [block, index] = Locate(position);
    return blocks_[block][index].row;
}

const ListRow& SortedRows::At(int position) const {
    const auto [block, index] = Locate(position);
    return blocks_[block][index].row;
}

const std::wstring& SortedRows::KeyAt(int position) const {
    const auto [block, index] = Locate(position);
    return blocks_[block][index].key;
}

// A block of 513 rows keeps 256 and passes 257 to a new block right behind it. Inserting that
// block can move all the others in memory, so callers must not use a reference to a block
// afterwards.
size_t SortedRows::SplitIfFull(size_t block) {
    std::vector<Entry>& rows = blocks_[block];
    if (rows.size() <= kBlockLimit) return 0;
    const size_t half = rows.size() / 2;
    std::vector<Entry> upper(std::make_move_iterator(rows.begin() + static_cast<ptrdiff_t>(half)),
                             std::make_move_iterator(rows.end()));
    rows.erase(rows.begin() + static_cast<ptrdiff_t>(half), rows.end());
    blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(block) + 1, std::move(upper));
    return half;
}

void SortedRows::Insert(int position, Entry row) {
    if (blocks_.empty()) {
        blocks_.emplace_back();
        starts_.push_back(0);
    }
    size_t block = 0, index = 0;
    if (position == count_) {
        block = blocks_.size() - 1;
        index = blocks_[block].size();
    } else {
        std::tie(block, index) = Locate(position);
    }
    std::vector<Entry>& rows = blocks_[block];
    rows.insert(rows.begin() + static_cast<ptrdiff_t>(index), std::move(row));
    ++count_;
    // Done before the split, while starts and blocks still match one to one; the new block's start
    // is then this block's start plus the rows left in it, such as 300 + 256 = 556.
    for (size_t later = block + 1; later < starts_.size(); ++later) ++starts_[later];
    if (const size_t half = SplitIfFull(block))
        starts_.insert(starts_.begin() + static_cast<ptrdiff_t>(block) + 1, starts_[block] + static_cast<int>(half));
}

int SortedRows::Place(Entry row, int previous) {
    // Rows of equal key keep the order they had: a new row goes behind them, a row
    // whose key changed stays where it was among them.
    const int last = UpperBound(row.key);
    // The old position counts in the list without the row. With equal keys at 3 to 6 the range is
    // 3 to 7: an old position of 5 stays, 1 becomes 3 and 9 becomes 7.
    const int position = previous < 0 ? last : std::clamp(previous, LowerBound(row.key), last);
    Insert(position, std::move(row));
    return position;
}

SortedRows::Entry SortedRows::Take(int position) {
    const auto [block, index] = Locate(position);
    std::vector<Entry>& rows = blocks_[block];
    Entry row = std::move(rows[index]);
    rows.erase(rows.begin() + static_cast<ptrdiff_t>(index));
    --count_;
    for (size_t later = block + 1; later < starts_.size(); ++later) --starts_[later];
    // An empty block must go, together with its start, because the key searches read the first and
    // last row of a block unasked.
    if (rows.empty()) {
        blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(block));
        starts_.erase(starts_.begin() + static_cast<ptrdiff_t>(block));
    }
    return row;
}

void SortedRows::CountStarts() {
    starts_.resize(blocks_.size());
    int start = 0;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        starts_[b] = start;
        start += static_cast<int>(blocks_[b].size());
    }
    count_ = start;
}

std::pair<size_t, size_t> SortedRows::UpperPlace(const std::wstring& key) const {
    // Every row sorting after the key lies in or after the first block that starts
    // after it, so the bound lies in the block before that one (or the first).
    const auto later = std::upper_bound(
        blocks_.begin(), blocks_.end(), key,
        [](const std::wstring& k, const std::vector<Entry>& b) { return Before(k, b.front().key); });
    const size_t block = later == blocks_.begin() ? 0 : static_cast<size_t>(later - blocks_.begin()) - 1;
    const std::vector<Entry>& rows = blocks_[block];
    const auto at = std::upper_bound(rows.begin(), rows.end(), key,
                                     [](const std::wstring& k, const Entry& r) { return Before(k, r.key); });
    return {block, static_cast<size_t>(at - rows.begin())};
}

void SortedRows::InsertSorted(std::vector<Entry> rows, std::initializer_list<int*> tracked) {
    // Tracked rows by block and index while the block starts are not kept.
    struct Mark {
        int* position;
        size_t block, index;
    };
    std::vector<Mark> marks;
    // Located before the first insertion, while the starts are still right. A position outside the
    // list gets no mark and keeps its value.
    for (int* p : tracked)
        if (*p >= 0 && *p < count_) {
            const auto [block, index] = Locate(*p);
            marks.push_back({p, block, index});
        }
    for (Entry& row : rows) {
        if (blocks_.empty()) {
            blocks_.emplace_back();
            blocks_.back().push_back(std::move(row));
            continue;
        }
        const auto [block, index] = UpperPlace(row.key);
        std::vector<Entry>& entries = blocks_[block];
        entries.insert(entries.begin() + static_cast<ptrdiff_t>(index), std::move(row));
        // A row at the insertion index itself is pushed back too, hence the >=.
        for (Mark& m : marks)
            if (m.block == block && m.index >= index) ++m.index;
        if (const size_t half = SplitIfFull(block)) {
            for (Mark& m : marks) {
                // When 513 rows split at 256, a mark at index 300 moves to index 44 of the next
                // block.
                if (m.block == block && m.index >= half) {
                    m.block = block + 1;
                    m.index -= half;
                } else if (m.block > block) {
                    ++m.block;
                }
            }
        }
    }
    CountStarts();
    for (const Mark& m : marks) *m.position = starts_[m.block] + static_cast<int>(m.index);
}

// The predicate sees the positions from before the deletion, ascending, once per row. It may read
// the row it is asked about, but kept rows before that one have already been moved out.
void SortedRows::EraseIf(const std::function<bool(int position)>& doomed, std::initializer_list<int*> tracked) {
    std::vector<int> before(tracked.size());
    std::transform(tracked.begin(), tracked.end(), before.begin(), [](int* p) { return *p; });
    for (int* p : tracked) *p = -1;
    int position = 0, kept = 0;
    std::vector<std::vector<Entry>> blocks;
    for (std::vector<Entry>& block : blocks_) {
        std::vector<Entry> keep;
        for (Entry& row : block) {
            if (!doomed(position)) {
                size_t i = 0;
                for (int* p : tracked) {
                    // With rows 1 and 3 dropped, a tracked 5 becomes 3.
                    if (before[i] == position) *p = kept;
                    ++i;
                }
                keep.push_back(std::move(row));
                ++kept;
            }
            ++position;
        }
        if (!keep.empty()) blocks.push_back(std::move(keep));
    }
    blocks_ = std::move(blocks);
    CountStarts();
}

void SortedRows::Clear() {
    blocks_.clear();
    starts_.clear();
    count_ = 0;
}

int SortedRows::UpperBound(const std::wstring& key) const {
    if (blocks_.empty()) return 0;
    const auto [block, index] = UpperPlace(key);
    return starts_[block] + static_cast<int>(index);
}

// Searches by each block's last key, since a run of equal keys may begin at the end of one block
// and continue in the next. An empty store, or a key after all others, gives the count.
int SortedRows::LowerBound(const std::wstring& key) const {
    const auto first = std::lower_bound(
        blocks_.begin(), blocks_.end(), key,
        [](const std::vector<Entry>& b, const std::wstring& k) { return Before(b.back().key, k); });
    if (first == blocks_.end()) return count_;
    const size_t block = static_cast<size_t>(first - blocks_.begin());
    const std::vector<Entry>& rows = blocks_[block];
    const auto at = std::lower_bound(rows.begin(), rows.end(), key,
                                     [](const Entry& r, const std::wstring& k) { return Before(r.key, k); });
    return starts_[block] + static_cast<int>(at - rows.begin());
}

}  // namespace ui
