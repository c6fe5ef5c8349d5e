// Times the kit's list view against a plain list view on a visible window.
//   list_view_bench.exe [ROWS [PLAIN_ROWS]]     defaults: 100000 and 300
// 1. ROWS paths added one by one with Add (the found list's settings), the time
//    taken by each quarter of them, then the window brought up to date and painted,
//    then every position read back and checked against lstrcmpW, once from the rows
//    and once through the control (LVM_GETITEMTEXT);
// 2. the same paths again in batches of 1000 with AddRows, the window updated and
//    painted after every batch, as the disk cleaner gets them from its worker;
// 3. PLAIN_ROWS of them into a visible ordinary list view with LVM_INSERTITEM, one
//    by one, and into the kit's list one by one, for the cost per row side by side.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "system/Text.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"

// This tree's own, whichever sources are benchmarked.
#include "Clock.h"

namespace {

using test_support::NowMs;

// Lower-case paths in no particular order, as a search of a drive finds them.
std::vector<std::string> Paths(int count) {
    std::vector<std::string> paths;
    unsigned state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    char text[128];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "c:\\windows\\temp\\dir%04u\\sub-%02u\\file%06u.tmp", next() % 5000,
                      next() % 100, static_cast<unsigned>(i));
        paths.emplace_back(text);
    }
    return paths;
}

class BenchForm : public ui::Form {
public:
    BenchForm()
        : ui::Form(ui::ToolWindowDesign("TListBench", " List view bench", 820, 199)),
          FoundList(*this, {0, 0, 401, 161}, {{"Files To Deleting", 400}}, [] {
              ui::ListOptions o;
              o.editable = true;
              return o;
          }()) {}
    ui::ListView FoundList;
};

// Messages handled and the windows painted, as the loop does when it is idle.
void BringUpToDate(HWND form) {
    ui::Application::Get().ProcessMessages();
    RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ui::Application::Get().ProcessMessages();
}

// The kit's order: lstrcmpW on the wide captions (for these ASCII paths also lstrcmpA's).
bool InOrder(const std::vector<std::string>& captions) {
    for (size_t i = 1; i < captions.size(); ++i)
        if (lstrcmpW(Widen(captions[i - 1]).c_str(), Widen(captions[i]).c_str()) > 0) return false;
    return true;
}

std::vector<std::string> ReadFromControl(HWND list) {
    std::vector<std::string> captions;
    const auto count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    char text[512];
    for (LRESULT i = 0; i < count; ++i) {
        LVITEMA item{};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        text[0] = '\0';
        SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        captions.emplace_back(text);
    }
    return captions;
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int plainRows = argc > 2 ? std::atoi(argv[2]) : 300;
    ui::Application& app = ui::Application::Get();
    app.Initialize("List view bench");
    BenchForm form;
    form.Show();
    BringUpToDate(form.Handle());
    ui::ListView& list = form.FoundList;
    const std::vector<std::string> paths = Paths(rows);
    bool ok = true;

    // 1. One by one.
    std::printf("kit list, %d rows added one by one with Add:\n", rows);
    const double start = NowMs();
    double quarterStart = start;
    for (int i = 0; i < rows; ++i) {
        list.Add(paths[i]);
        if ((i + 1) % (rows / 4 > 0 ? rows / 4 : 1) == 0) {
            const double t = NowMs();
            std::printf("  rows %6d to %6d: %8.1f ms\n", i + 1 - rows / 4 + 1, i + 1, t - quarterStart);
            quarterStart = t;
        }
    }
    const double added = NowMs();
    BringUpToDate(form.Handle());
    const double shown = NowMs();
    std::vector<std::string> read;
    read.reserve(rows);
    for (int i = 0; i < list.Count(); ++i) read.push_back(list.CaptionAt(i));
    const double readBack = NowMs();
    const std::vector<std::string> fromControl = ReadFromControl(list.Handle());
    const double readControl = NowMs();
    const bool sorted = static_cast<int>(read.size()) == rows && InOrder(read);
    const bool same = fromControl == read;
    ok = ok && sorted && same;
    std::printf("  all added:                      %8.1f ms (%.2f us per row)\n", added - start,
                (added - start) * 1000.0 / rows);
    std::printf("  window up to date and painted:  %8.1f ms\n", shown - added);
    std::printf("  every position read back:       %8.1f ms, in lstrcmpW order: %s\n", readBack - shown,
                sorted ? "yes" : "NO");
    std::printf("  every row through the control:  %8.1f ms, same rows: %s\n", readControl - readBack,
                same ? "yes" : "NO");

    // 2. Batches, painted after each.
    list.Clear();
    BringUpToDate(form.Handle());
    const int batch = 1000;
    const double batchStart = NowMs();
    for (int i = 0; i < rows; i += batch) {
        std::vector<ui::ListRow> rowsOfBatch;
        for (int j = i; j < rows && j < i + batch; ++j) rowsOfBatch.push_back({paths[j], {}, false});
        list.AddRows(std::move(rowsOfBatch));
        BringUpToDate(form.Handle());
    }
    const double batchEnd = NowMs();
    read.clear();
    for (int i = 0; i < list.Count(); ++i) read.push_back(list.CaptionAt(i));
    const bool batchSorted = static_cast<int>(read.size()) == rows && InOrder(read);
    ok = ok && batchSorted;
    std::printf("kit list, %d rows in batches of %d with AddRows, painted after each batch:\n", rows, batch);
    std::printf("  all added and shown:            %8.1f ms, in lstrcmpW order: %s\n", batchEnd - batchStart,
                batchSorted ? "yes" : "NO");

    // 3. A plain list view beside it.
    HWND plain = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 410, 0,
                                 401, 161, form.Handle(), nullptr, app.Instance(), nullptr);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>("Plain");
    column.cx = 400;
    SendMessageA(plain, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    list.Clear();
    BringUpToDate(form.Handle());
    const double plainStart = NowMs();
    for (int i = 0; i < plainRows; ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<char*>(paths[i].c_str());
        SendMessageA(plain, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    BringUpToDate(form.Handle());
    const double plainEnd = NowMs();
    for (int i = 0; i < plainRows; ++i) list.Add(paths[i]);
    BringUpToDate(form.Handle());
    const double kitEnd = NowMs();
    const bool plainCount = SendMessageA(plain, LVM_GETITEMCOUNT, 0, 0) == plainRows && list.Count() == plainRows;
    ok = ok && plainCount;
    std::printf("%d rows one by one, then the window painted:\n", plainRows);
    std::printf("  plain list view, LVM_INSERTITEM: %8.1f ms (%.3f ms per row)\n", plainEnd - plainStart,
                (plainEnd - plainStart) / plainRows);
    std::printf("  kit list, Add:                   %8.1f ms (%.3f ms per row)\n", kitEnd - plainEnd,
                (kitEnd - plainEnd) / plainRows);

    DestroyWindow(plain);
    form.Destroy();
    app.Reset();
    std::printf("%s\n", ok ? "all checks passed" : "A CHECK FAILED");
    return ok ? 0 : 1;
}
