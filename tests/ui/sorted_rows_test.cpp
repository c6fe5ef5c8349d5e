// The list view's row store, without a window: its order (the platform's lstrcmpW),
// equal keys, tracked positions, and rows across the store's blocks, each checked
// against a plain vector kept in order by std::stable_sort.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "system/Text.h"
#include "ui/SortedRows.h"

namespace {

// Enough rows to fill several of the store's blocks (a few hundred rows each).
constexpr int kMany = 2000;

bool Before(const std::wstring& a, const std::wstring& b) { return lstrcmpW(a.c_str(), b.c_str()) < 0; }

// The reference: a row's key and who it is.
struct Row {
    std::wstring key;
    int id;
};
using Model = std::vector<Row>;

bool RowBefore(const Row& a, const Row& b) { return Before(a.key, b.key); }

ui::SortedRows::Entry EntryOf(const Row& r) { return {r.key, ui::ListRow{std::to_string(r.id), {}, false}}; }

// The store names its rows by caption here; it orders them by key alone.
int IdAt(const ui::SortedRows& rows, int position) { return std::stoi(rows.At(position).caption); }

int IndexOf(const Model& model, int id) {
    for (size_t i = 0; i < model.size(); ++i)
        if (model[i].id == id) return static_cast<int>(i);
    return -1;
}

// Puts a row into the ordered model at `from` and lets it sink or rise to where a
// stable sort takes it: past rows it sorts after or before, never past an equal one.
int ModelPlace(Model& model, Row row, size_t from) {
    model.insert(model.begin() + static_cast<ptrdiff_t>(from), std::move(row));
    size_t at = from;
    while (at > 0 && RowBefore(model[at], model[at - 1])) {
        std::swap(model[at], model[at - 1]);
        --at;
    }
    while (at + 1 < model.size() && RowBefore(model[at + 1], model[at])) {
        std::swap(model[at], model[at + 1]);
        ++at;
    }
    return static_cast<int>(at);
}

void ExpectSame(const ui::SortedRows& rows, const Model& model, const std::string& what) {
    ASSERT_EQ(rows.Count(), static_cast<int>(model.size())) << what;
    for (int i = 0; i < rows.Count(); ++i) {
        if (rows.KeyAt(i) == model[i].key && IdAt(rows, i) == model[i].id) continue;
        ADD_FAILURE() << what << ": first wrong row at " << i << " (id " << IdAt(rows, i) << ", expected "
                      << model[i].id << ")";
        return;
    }
}

// A small fixed pseudo-random sequence, so that every run sees the same rows.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state_(seed) {}
    uint32_t Next(uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    uint32_t state_;
};

// Keys that lstrcmpW sorts apart from their code units, and that repeat, so that
// runs of equal keys span blocks.
const std::vector<std::wstring> kPool = {L"alpha", L"Alpha", L"beta", L"BETA", L"gamma-ray", L"gammaray",
                                         L"o",     L"ő",     L"p",    L"file10", L"file9", L"_x"};

enum class Keys { Ascending, Descending, Scattered, Pool, AllEqual };

const char* NameOf(Keys keys) {
    switch (keys) {
    case Keys::Ascending: return "ascending";
    case Keys::Descending: return "descending";
    case Keys::Scattered: return "scattered";
    case Keys::Pool: return "few keys, many equal";
    case Keys::AllEqual: return "all equal";
    }
    return "?";
}

std::wstring Numbered(int n) {
    std::wstring digits = std::to_wstring(n);
    return L"row " + std::wstring(6 - digits.size(), L'0') + digits;
}

// `count` rows with ids from `firstId` on.
Model MakeRows(Keys keys, int count, int firstId, uint32_t seed = 7) {
    Sequence random(seed);
    Model rows;
    for (int i = 0; i < count; ++i) {
        std::wstring key;
        switch (keys) {
        case Keys::Ascending: key = Numbered(i); break;
        case Keys::Descending: key = Numbered(count - i); break;
        case Keys::Scattered: key = Numbered(static_cast<int>(random.Next(100000))); break;
        case Keys::Pool: key = kPool[random.Next(static_cast<uint32_t>(kPool.size()))]; break;
        case Keys::AllEqual: key = L"same"; break;
        }
        rows.push_back({key, firstId + i});
    }
    return rows;
}

// A store and its model holding the same rows, each put in by Place.
void PlaceAll(ui::SortedRows& rows, Model& model, const Model& added) {
    for (const Row& r : added) {
        rows.Place(EntryOf(r));
        ModelPlace(model, r, model.size());
    }
}

TEST(SortedRows, PlacesEachNewRowInOrderBehindItsEquals) {
    for (Keys keys : {Keys::Ascending, Keys::Descending, Keys::Scattered, Keys::Pool, Keys::AllEqual}) {
        SCOPED_TRACE(NameOf(keys));
        ui::SortedRows rows;
        Model model;
        int wrong = 0;
        for (const Row& r : MakeRows(keys, kMany, 0)) {
            const int placed = rows.Place(EntryOf(r));
            if (placed != ModelPlace(model, r, model.size()) && wrong++ == 0)
                ADD_FAILURE() << "row " << r.id << " placed at " << placed;
            if (model.size() % 500 == 0) ExpectSame(rows, model, std::to_string(model.size()) + " rows");
        }
        ExpectSame(rows, model, "all rows");
    }
}

TEST(SortedRows, RowPutBackStaysAmongItsEqualsWhereItStood) {
    // Runs of equal keys hundreds of rows long, so that a row's equals lie in other blocks.
    ui::SortedRows rows;
    Model model;
    PlaceAll(rows, model, MakeRows(Keys::Pool, kMany, 0));
    const std::vector<int> positions = {0, 1, 166, 255, 256, 257, 511, 512, 513, 1000, 1023, 1024, 1998, 1999};
    // Empty: the row's own key again; the others move it into, before or after the runs.
    const std::vector<std::wstring> keys = {L"", L"alpha", L"Alpha", L"gammaray", L"ő", L" first", L"zzz"};
    for (int position : positions)
        for (const std::wstring& key : keys) {
            const std::string what = "row at " + std::to_string(position) + " keyed \"" + Narrow(key) + "\"";
            ui::SortedRows::Entry entry = rows.Take(position);
            ASSERT_EQ(std::stoi(entry.row.caption), model[position].id) << what;
            Row row = model[position];
            model.erase(model.begin() + position);
            if (!key.empty()) row.key = entry.key = key;
            const int expected = ModelPlace(model, row, static_cast<size_t>(position));
            EXPECT_EQ(rows.Place(std::move(entry), position), expected) << what;
            ExpectSame(rows, model, what);
        }
}

TEST(SortedRows, BatchGoesBehindEqualsAndTrackedRowsFollow) {
    struct Case {
        const char* name;
        Keys existing;
        int existingCount;
        Keys added;
        int addedCount;
        std::vector<int> tracked;  // positions before the batch
    } cases[] = {
        {"into an empty store", Keys::Pool, 0, Keys::Pool, kMany, {-1}},
        {"equals on both sides", Keys::Pool, 1000, Keys::Pool, 1500, {0, 1, 255, 256, 511, 512, 999, -1}},
        {"one key throughout", Keys::AllEqual, 700, Keys::AllEqual, 1300, {0, 350, 511, 512, 699}},
        {"among and behind", Keys::Ascending, kMany, Keys::Scattered, 600, {0, 1000, 1999}},
        {"ahead of everything", Keys::Ascending, 1500, Keys::Pool, 900, {0, 600, 1499}},
        {"behind everything, backwards", Keys::Pool, 1500, Keys::Descending, 900, {0, 600, 1499}},
        {"many splits", Keys::Scattered, 1500, Keys::Scattered, 1500, {3, 700, 1200, -1}},
        {"one row", Keys::Ascending, 600, Keys::Pool, 1, {0, 599}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::SortedRows rows;
        Model model;
        PlaceAll(rows, model, MakeRows(c.existing, c.existingCount, 0, 11));
        std::vector<int> ids;
        for (int p : c.tracked) ids.push_back(p >= 0 ? model[p].id : -1);

        const Model added = MakeRows(c.added, c.addedCount, 100000, 23);
        std::vector<ui::SortedRows::Entry> batch;
        for (const Row& r : added) batch.push_back(EntryOf(r));
        std::vector<int> tracked = c.tracked;
        tracked.resize(8, -1);
        rows.InsertSorted(std::move(batch), {&tracked[0], &tracked[1], &tracked[2], &tracked[3], &tracked[4],
                                             &tracked[5], &tracked[6], &tracked[7]});
        model.insert(model.end(), added.begin(), added.end());
        std::stable_sort(model.begin(), model.end(), RowBefore);

        ExpectSame(rows, model, "after the batch");
        for (size_t i = 0; i < c.tracked.size(); ++i)
            EXPECT_EQ(tracked[i], ids[i] < 0 ? -1 : IndexOf(model, ids[i])) << "tracked at " << c.tracked[i];
        // The block starts are right again: a row placed afterwards lands where the model puts it.
        const Row late{L"gammaray", 200000};
        EXPECT_EQ(rows.Place(EntryOf(late)), ModelPlace(model, late, model.size()));
        ExpectSame(rows, model, "a row placed after the batch");
    }
}

TEST(SortedRows, EraseIfDropsAcrossBlocksAndTrackedRowsFollow) {
    struct Case {
        const char* name;
        std::function<bool(int)> doomed;
    } cases[] = {
        {"none", [](int) { return false; }},
        {"all", [](int) { return true; }},
        {"every other", [](int p) { return p % 2 == 1; }},
        {"the first 600", [](int p) { return p < 600; }},
        {"the last 600", [](int p) { return p >= kMany - 600; }},
        {"a run across blocks", [](int p) { return p >= 400 && p < 1200; }},
        {"all but the last", [](int p) { return p < kMany - 1; }},
        {"every 256th", [](int p) { return p % 256 == 0 || p % 256 == 255; }},
    };
    const std::vector<int> tracking = {0, 300, 511, 512, 513, 1000, 1999, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::SortedRows rows;
        Model model;
        PlaceAll(rows, model, MakeRows(Keys::Pool, kMany, 0));
        std::vector<int> tracked = tracking;
        rows.EraseIf(c.doomed, {&tracked[0], &tracked[1], &tracked[2], &tracked[3], &tracked[4], &tracked[5],
                                &tracked[6], &tracked[7]});
        Model kept;
        std::vector<int> expected(tracking.size(), -1);
        for (int p = 0; p < kMany; ++p) {
            if (c.doomed(p)) continue;
            for (size_t i = 0; i < tracking.size(); ++i)
                if (tracking[i] == p) expected[i] = static_cast<int>(kept.size());
            kept.push_back(model[p]);
        }
        ExpectSame(rows, kept, "after the erase");
        EXPECT_EQ(tracked, expected);
        // What is left is a store like any other.
        PlaceAll(rows, kept, MakeRows(Keys::Pool, 300, 100000, 5));
        ExpectSame(rows, kept, "rows placed after the erase");
    }
}

TEST(SortedRows, TakeAndInsertByPositionAtEveryPosition) {
    // In an unsorted list the caller chooses the positions.
    ui::SortedRows rows;
    Model model;
    Sequence random(3);
    for (int id = 0; id < kMany; ++id) {
        // Every fifth at the end, the others anywhere.
        const int position =
            id % 5 == 0 ? id : static_cast<int>(random.Next(static_cast<uint32_t>(id) + 1));
        const Row r{Numbered(id), id};
        rows.Insert(position, EntryOf(r));
        model.insert(model.begin() + position, r);
    }
    ExpectSame(rows, model, "inserted at chosen positions");

    // Out and back at every position, so that both sides of every block edge are met.
    for (int p = 0; p < kMany; ++p) {
        ui::SortedRows::Entry entry = rows.Take(p);
        ASSERT_EQ(std::stoi(entry.row.caption), model[p].id) << "taken at " << p;
        ASSERT_EQ(rows.Count(), kMany - 1);
        if (p < kMany - 1) {
            ASSERT_EQ(IdAt(rows, p), model[p + 1].id) << "after taking " << p;
        }
        rows.Insert(p, std::move(entry));
        ASSERT_EQ(IdAt(rows, p), model[p].id) << "put back at " << p;
    }
    ExpectSame(rows, model, "each row out and back");

    // The last row to the front and the first to the end, through every block.
    for (int i = 0; i < 600; ++i) {
        rows.Insert(0, rows.Take(rows.Count() - 1));
        std::rotate(model.rbegin(), model.rbegin() + 1, model.rend());
        rows.Insert(rows.Count(), rows.Take(0));
        std::rotate(model.begin(), model.begin() + 1, model.end());
        rows.Insert(0, rows.Take(rows.Count() - 1));
        std::rotate(model.rbegin(), model.rbegin() + 1, model.rend());
    }
    ExpectSame(rows, model, "rows moved between the ends");

    // Emptied from the front, block by block, and used again.
    for (int i = 0; i < kMany; ++i) ASSERT_EQ(std::stoi(rows.Take(0).row.caption), model[i].id) << "taken " << i;
    EXPECT_EQ(rows.Count(), 0);
    rows.Insert(0, EntryOf({L"again", 1}));
    ExpectSame(rows, {{L"again", 1}}, "a row into the emptied store");
}

TEST(SortedRows, BoundsOnEmptyAndFullStores) {
    ui::SortedRows empty;
    for (const std::wstring& key : {std::wstring(), std::wstring(L"alpha")}) {
        EXPECT_EQ(empty.LowerBound(key), 0);
        EXPECT_EQ(empty.UpperBound(key), 0);
    }

    std::vector<std::wstring> probes = kPool;
    for (const wchar_t* key : {L"", L" ", L"alph", L"alphaa", L"gamma", L"Ő", L"same", L"zzz", L"row 001000"})
        probes.push_back(key);
    for (Keys keys : {Keys::Pool, Keys::AllEqual, Keys::Ascending}) {
        SCOPED_TRACE(NameOf(keys));
        ui::SortedRows rows;
        Model model;
        PlaceAll(rows, model, MakeRows(keys, kMany, 0));
        for (const std::wstring& probe : probes) {
            const int lower = static_cast<int>(
                std::count_if(model.begin(), model.end(), [&](const Row& r) { return Before(r.key, probe); }));
            const int notAfter = static_cast<int>(
                std::count_if(model.begin(), model.end(), [&](const Row& r) { return !Before(probe, r.key); }));
            EXPECT_EQ(rows.LowerBound(probe), lower) << Narrow(probe);
            EXPECT_EQ(rows.UpperBound(probe), notAfter) << Narrow(probe);
        }
    }
}

TEST(SortedRows, KeepsThePlatformsOrderNotTheCodeUnits) {
    // Each pair in lstrcmpW order, which their UTF-16 code units do not give (or, for
    // the numbers, which a "natural" digit compare would not).
    const struct {
        const wchar_t* first;
        const wchar_t* second;
    } pairs[] = {
        {L"a", L"A"},        {L"apple", L"Banana"}, {L"ő", L"p"},  {L"Ő", L"p"},
        {L"coop", L"co-op"}, {L"_x", L"10"},        {L"ä", L"ab"}, {L"file10", L"file9"},
    };
    for (const auto& pair : pairs) {
        const std::wstring first = pair.first, second = pair.second;
        const std::string what = Narrow(first) + " / " + Narrow(second);
        for (bool reversed : {false, true}) {
            ui::SortedRows rows;
            rows.Place(EntryOf({reversed ? second : first, 0}));
            rows.Place(EntryOf({reversed ? first : second, 1}));
            ASSERT_EQ(rows.Count(), 2);
            EXPECT_EQ(rows.KeyAt(0), first) << what;
            EXPECT_EQ(rows.KeyAt(1), second) << what;
        }
    }

    // A mixed set, emoji and CJK among them, in whatever order the platform gives.
    const std::vector<std::wstring> keys = {
        L"b", L"B", L"Banana", L"a", L"A", L"apple", L"APPLE", L"o", L"O", L"ő", L"Ő", L"p",
        L"co-op", L"coop", L"co'op", L"file9", L"file10", L"file09", L"9", L"10", L"_x", L" a",
        L"a b", L"ab", L"ae", L"ä", L"z", L"日本語", L"", L"\xD83D\xDE00", L"\xD83D\xDE01",
        L"Emoji \xD83D\xDE00 pair"};
    Sequence random(17);
    Model scrambled;
    for (size_t i = 0; i < keys.size(); ++i) scrambled.push_back({keys[i], static_cast<int>(i)});
    for (size_t i = scrambled.size(); i > 1; --i)
        std::swap(scrambled[i - 1], scrambled[random.Next(static_cast<uint32_t>(i))]);
    ui::SortedRows rows;
    for (const Row& r : scrambled) rows.Place(EntryOf(r));
    Model model = scrambled;
    std::stable_sort(model.begin(), model.end(), RowBefore);
    ExpectSame(rows, model, "mixed keys");
}

}  // namespace
