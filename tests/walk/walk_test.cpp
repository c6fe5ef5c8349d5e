#include <windows.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "walk/Walk.h"
#include "tests/walk/temp_tree.h"
#include "system/Handle.h"
#include "system/Text.h"

namespace {

constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN;
constexpr DWORD kSystem = FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD kReadOnly = FILE_ATTRIBUTE_READONLY;

// Keeps the reports in callback order, unsorted and with duplicates, so the same result serves
// both the order checks and, once sorted, the content checks.
std::vector<std::string> Reports(const std::string& root, const std::string& mask) {
    std::vector<std::string> reports;
    WalkDirectory(root, mask, [&](const std::string& path) { reports.push_back(path); });
    return reports;
}

// The reports relative to base (which ends in a backslash), sorted.
std::vector<std::string> RelativeSorted(const std::vector<std::string>& reports, const std::string& base) {
    std::vector<std::string> relative;
    for (const std::string& path : reports) {
        // EXPECT rather than ASSERT, because ASSERT can only leave a function that returns void. A
        // report that fails the check is still cut at the same length, so the list keeps one entry
        // per report.
        EXPECT_EQ(path.compare(0, base.size(), base), 0) << path << " is not under " << base;
        relative.push_back(path.substr(base.size()));
    }
    // The sort compares bytes, and the expected lists have to follow it: "hidden-system.tmp" comes
    // before "hidden.tmp" because '-' (0x2D) is less than '.' (0x2E). Duplicates stay in, so a
    // file reported twice makes the comparison fail.
    std::sort(relative.begin(), relative.end());
    return relative;
}

// Takes a copy, so a caller's vector keeps its walk order, and a braced list can be passed
// directly.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::string DirectoryOf(const std::string& path) {
    // The backslash is kept: "C:\a\x.txt" gives "C:\a\", and a path that already ends in one comes
    // back unchanged. With no backslash at all, npos + 1 wraps to 0 and the result is empty.
    return path.substr(0, path.rfind('\\') + 1);
}

// "C:\a\b\" gives "C:\a\"
std::string ParentOf(const std::string& directory) {
    // The trailing backslash has to go first, since DirectoryOf would otherwise return the
    // directory itself.
    return DirectoryOf(directory.substr(0, directory.size() - 1));
}

// The directory must end in a backslash; without it "C:\ab" would count as lying under "C:\a". The
// size test makes the relation strict: a directory is not under itself.
bool IsUnder(const std::string& path, const std::string& directory) {
    return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0;
}

// Depth first, pre-order: a directory's own files come before anything below it,
// and everything below a directory comes in one unbroken run.
void ExpectPreOrder(const std::vector<std::string>& reports) {
    // Collects the ancestors of the reports from their own text: "C:\a\b.txt" adds "C:\" and
    // "C:\a\". Directories above the walked root are included and do no harm, as their run is
    // simply the whole list.
    std::set<std::string> directories;
    for (const std::string& path : reports)
        for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
            directories.insert(path.substr(0, at + 1));
    for (const std::string& directory : directories) {
        // The indices are gathered in rising order, so last minus first plus one equals their
        // number only when there is no gap. Indices 2, 3 and 5 give 5 - 2 + 1 = 4 against a count
        // of 3, a broken run.
        std::vector<std::size_t> inside;
        for (std::size_t i = 0; i < reports.size(); ++i)
            if (IsUnder(reports[i], directory)) inside.push_back(i);
        // Each directory came from some report, so this holds by construction; it protects front()
        // and back() below, which are undefined on an empty vector.
        ASSERT_FALSE(inside.empty());
        EXPECT_EQ(inside.back() - inside.front() + 1, inside.size()) << "the run below " << directory << " is broken";
    }
    // Compares each report with the later ones. "C:\a\s\1.dat" followed by "C:\a\2.dat" fails: the
    // first lies below "C:\a\" but not directly in it, so a file of "C:\a\" came too late. Two
    // files of the same directory pass in either order. The work grows with the square of the
    // number of reports, which suits small trees only.
    for (std::size_t i = 0; i < reports.size(); ++i)
        for (std::size_t j = i + 1; j < reports.size(); ++j)
            EXPECT_FALSE(IsUnder(reports[i], DirectoryOf(reports[j])) && DirectoryOf(reports[i]) != DirectoryOf(reports[j]))
                << reports[j] << " is reported after " << reports[i] << ", which lies below its directory";
}

// Every attribute case of the walk in one tree; the walk must enter keep.tmp,
// keep.tmp\deeper, vis, vis\nested, vis\nested\ro and empty, and nothing else.
void BuildSampleTree(TempTree& tree) {
    // Parents are made before their contents throughout. The files directly in the root show that
    // hidden, system and read-only attributes do not keep a file from being reported.
    tree.File("a.tmp");
    tree.File("b.txt");
    tree.File("hidden.tmp", kHidden);
    tree.File("system.tmp", kSystem);
    tree.File("hidden-system.tmp", kHidden | kSystem);
    tree.File("readonly.tmp", kReadOnly);
    tree.File("x.tmpl");  // matches *.tmp through its short name
    // A directory whose own name matches *.tmp: it must not be reported as a file, yet the files
    // inside it must be.
    tree.Dir("keep.tmp");
    tree.File("keep.tmp\\inner.tmp");
    tree.Dir("keep.tmp\\deeper");
    tree.File("keep.tmp\\deeper\\deep.tmp");
    tree.File("keep.tmp\\deeper\\deep.txt");
    tree.Dir("hid");
    tree.File("hid\\h.tmp");
    // This directory carries no hidden attribute itself, so it stays out of the results only if
    // the walk passes over everything below a hidden parent.
    tree.Dir("hid\\sub");
    tree.File("hid\\sub\\hh.tmp");
    tree.Dir("sysd");
    tree.File("sysd\\s.tmp");
    tree.Dir("vis");
    tree.File("vis\\ok.txt");
    tree.Dir("vis\\nested");
    tree.File("vis\\nested\\n.tmp");
    tree.File("vis\\nested\\keeper.dat");
    tree.Dir("vis\\nested\\sysdeep");
    tree.File("vis\\nested\\sysdeep\\z.tmp");
    tree.Dir("vis\\nested\\hiddeep");
    tree.File("vis\\nested\\hiddeep\\y.tmp");
    tree.Dir("vis\\nested\\hiddeep\\below");
    tree.File("vis\\nested\\hiddeep\\below\\w.tmp");
    // Made read-only at the end; unlike hidden and system, that attribute does not stop the walk
    // from entering.
    tree.Dir("vis\\nested\\ro");
    tree.File("vis\\nested\\ro\\r.tmp");
    tree.Dir("empty");
    // Attributes last, so that creating the entries below them was not in the way.
    SetFileAttributesA((tree.Path() + "\\hid").c_str(), kHidden);
    SetFileAttributesA((tree.Path() + "\\sysd").c_str(), kSystem);
    SetFileAttributesA((tree.Path() + "\\vis\\nested\\sysdeep").c_str(), kSystem);
    SetFileAttributesA((tree.Path() + "\\vis\\nested\\hiddeep").c_str(), kHidden);
    SetFileAttributesA((tree.Path() + "\\vis\\nested\\ro").c_str(), kReadOnly);
}

// The backslash matters most for "C:", which on its own means the current directory of that drive,
// while "C:\" is its root.
TEST(AddSeparator, AddsABackslashOnlyWhenTheLastCharacterIsNotOne) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:\\Temp", "C:\\Temp\\"},
        {"C:\\Temp\\", "C:\\Temp\\"},
        {"dir/", "dir/\\"},  // only the backslash counts
        {"\\\\", "\\\\"},
        {"a", "a\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(AddSeparator(c.path), c.expected) << c.path;
}

// The match is on the exact text. A looser test, such as one for a leading dot, would make a walk
// pass over real entries like ".a".
TEST(IsDotEntry, IsTrueForDotAndDotDotOnly) {
    struct Case {
        const char* name;
        bool expected;
    } cases[] = {
        {".", true}, {"..", true}, {"...", false}, {". ", false}, {".a", false},
        {"a.", false}, {"", false}, {"..\\", false}, {"x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDotEntry(c.name), c.expected) << '"' << c.name << '"';
}

// x.tmpl is expected for *.tmp but not for ?.tmp, because a generated short name has more than one
// character before its dot. The mask filters files only: with *.txt the walk still passes through
// keep.tmp and deeper to reach deep.txt.
TEST(WalkDirectory, ReportsWhatTheMaskSelectsInEveryEnteredDirectoryOnly) {
    TempTree tree;
    BuildSampleTree(tree);
    struct Case {
        const char* mask;
        std::vector<std::string> expected;  // relative, sorted
    } cases[] = {
        {"*.tmp",
         {"a.tmp", "hidden-system.tmp", "hidden.tmp", "keep.tmp\\deeper\\deep.tmp", "keep.tmp\\inner.tmp",
          "readonly.tmp", "system.tmp", "vis\\nested\\n.tmp", "vis\\nested\\ro\\r.tmp", "x.tmpl"}},
        {"*.*",
         {"a.tmp", "b.txt", "hidden-system.tmp", "hidden.tmp", "keep.tmp\\deeper\\deep.tmp",
          "keep.tmp\\deeper\\deep.txt", "keep.tmp\\inner.tmp", "readonly.tmp", "system.tmp", "vis\\nested\\keeper.dat",
          "vis\\nested\\n.tmp", "vis\\nested\\ro\\r.tmp", "vis\\ok.txt", "x.tmpl"}},
        {"*.txt", {"b.txt", "keep.tmp\\deeper\\deep.txt", "vis\\ok.txt"}},
        {"?.tmp", {"a.tmp", "vis\\nested\\n.tmp", "vis\\nested\\ro\\r.tmp"}},
        // Names that only directories carry: nothing to report, yet the walk still goes below them.
        {"keep*", {"vis\\nested\\keeper.dat"}},
        {"deeper", {}},
        {"nothing.zzz", {}},
    };
    // The backslash belongs to the base, so what remains of each report starts with a name and
    // matches the expected lists.
    const std::string base = tree.Path() + "\\";
    for (const Case& c : cases)
        EXPECT_EQ(RelativeSorted(Reports(tree.Path(), c.mask), base), c.expected) << "mask " << c.mask;
}

// Files sit beside subdirectories at the three upper levels, so descending too early breaks the
// order check. The tree holds 54 files at the lowest level, then 18, 9 and 2 going up, 83 in all.
TEST(WalkDirectory, ReportsEachDirectorysFilesBeforeGoingBelowIt) {
    TempTree tree;
    std::vector<std::string> all;
    for (const char* top : {"m", "n", "o"}) {
        tree.Dir(top);
        for (const char* mid : {"p", "q", "r"}) {
            const std::string middle = std::string(top) + "\\" + mid;
            tree.Dir(middle);
            for (const char* leaf : {"s", "t"}) {
                tree.Dir(middle + "\\" + leaf);
                for (const char* file : {"1.dat", "2.dat", "3.dat"}) all.push_back(tree.File(middle + "\\" + leaf + "\\" + file));
            }
            for (const char* file : {"4.dat", "5.dat"}) all.push_back(tree.File(middle + "\\" + file));
        }
        for (const char* file : {"6.dat", "7.dat", "8.dat"}) all.push_back(tree.File(std::string(top) + "\\" + file));
    }
    for (const char* file : {"9.dat", "a.dat"}) all.push_back(tree.File(file));

    const std::vector<std::string> reports = Reports(tree.Path(), "*.*");
    // The contents are compared first because ExpectPreOrder accepts an empty or incomplete list;
    // only both checks together show that all files came, once each and in order.
    EXPECT_EQ(Sorted(reports), Sorted(all));
    ExpectPreOrder(reports);
}

enum class Event { Open, Close, Match };
// One path field can serve all three events because a search pattern also ends in a name after the
// last backslash, so DirectoryOf gives the directory at work for a search and for a report alike.
struct Traced {
    Event event;
    std::string path;  // pattern of a search, or the reported file
};

// Runs a walk and records its searches and its reports in the order they happen.
std::vector<Traced> Trace(const std::string& root, const std::string& mask, bool withAction = true) {
    std::vector<Traced> trace;
    SearchWatch watch;
    watch.opened = [&](const std::string& pattern) { trace.push_back({Event::Open, pattern}); };
    watch.closed = [&](const std::string& pattern) { trace.push_back({Event::Close, pattern}); };
    MatchAction action;
    // Without this assignment the action stays empty, which is how the test of a walk without an
    // action gets its trace.
    if (withAction) action = [&](const std::string& path) { trace.push_back({Event::Match, path}); };
    WalkDirectory(root, mask, action, &watch);
    return trace;
}

TEST(WalkDirectory, FinishesTheFilePassBeforeTheDirectoryPassAndClosesBothWhenTheLevelEnds) {
    TempTree tree;
    // Every directory holds a matching file, so every file pass keeps its search.
    tree.File("root.txt");
    // The .dat files match only the *.* pass. If one were reported, its directory would have six
    // events instead of five.
    tree.File("other.dat");
    // Parents are listed before their children so that each can be created in turn. With the root
    // this makes seven directories, the number expected of the trace below.
    for (const char* dir : {"d1", "d2", "d1\\e1", "d1\\e2", "d1\\e1\\f1", "d2\\e3"}) {
        tree.Dir(dir);
        tree.File(std::string(dir) + "\\in.txt");
        tree.File(std::string(dir) + "\\skip.dat");
    }
    const std::vector<Traced> trace = Trace(tree.Path(), "*.txt");

    // Positions are appended while going forward through the trace, so front() is a directory's
    // first event and back() its last.
    std::map<std::string, std::vector<std::size_t>> eventsOf;  // directory -> positions of its own events
    std::map<std::string, int> openNow;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        eventsOf[DirectoryOf(trace[i].path)].push_back(i);
        if (trace[i].event == Event::Open) {
            // A new entry starts at 0, so a first opening gives 1 and a second one before the
            // close gives 2. A search opened again after its close passes here, but is caught by
            // the count of five events.
            EXPECT_EQ(++openNow[trace[i].path], 1) << trace[i].path << " opened twice";
        } else if (trace[i].event == Event::Close) {
            // A close with no opening before it gives -1.
            EXPECT_EQ(--openNow[trace[i].path], 0) << trace[i].path << " closed twice";
        }
    }
    for (const auto& [pattern, count] : openNow) EXPECT_EQ(count, 0) << pattern << " left open";
    ASSERT_EQ(eventsOf.size(), 7u);

    // For a directory with subdirectories, all events of its subtree fall between own[2] and
    // own[3]; for a leaf such as f1 the five stand next to each other in the trace.
    for (const auto& [directory, own] : eventsOf) {
        // Open file pass, its one report, open directory pass; at the end the two closes.
        ASSERT_EQ(own.size(), 5u) << directory;
        // The size check above must stay fatal, since own is indexed up to 4 from here on.
        const std::size_t first = own.front();
        EXPECT_EQ(trace[first].event, Event::Open);
        EXPECT_EQ(trace[first].path, directory + "*.txt");
        EXPECT_EQ(trace[own[1]].event, Event::Match);
        EXPECT_EQ(trace[own[1]].path, directory + (directory == tree.Path() + "\\" ? "root.txt" : "in.txt"));
        EXPECT_EQ(trace[own[2]].event, Event::Open);
        EXPECT_EQ(trace[own[2]].path, directory + "*.*");
        // Only the kind of the last two events is checked, so either search may be closed first.
        EXPECT_EQ(trace[own[3]].event, Event::Close);
        EXPECT_EQ(trace[own[4]].event, Event::Close);
        // Between the directory's first and last event only its own subtree is at work.
        for (std::size_t i = first; i <= own.back(); ++i)
            EXPECT_EQ(trace[i].path.compare(0, directory.size(), directory), 0)
                << trace[i].path << " happens while " << directory << " is open";
        // The two closes end the level: nothing of the subtree comes after them.
        for (std::size_t i = own[3]; i < trace.size(); ++i)
            EXPECT_FALSE(IsUnder(DirectoryOf(trace[i].path), directory)) << trace[i].path << " after " << directory << " closed";
    }

    // Subdirectories are entered in the order of the platform's own search.
    std::vector<std::string> platformOrder;
    {
        WIN32_FIND_DATAA entry;
        // The names here are plain ASCII, so the ANSI search returns the same text as the walk's
        // paths.
        os::UniqueFind find(FindFirstFileA((tree.Path() + "\\*.*").c_str(), &entry));
        // Stops before the loop reads entry, which is filled only when the search succeeded.
        ASSERT_TRUE(find);
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDotEntry(entry.cFileName))
                platformOrder.push_back(tree.Path() + "\\" + entry.cFileName + "\\*.txt");
        } while (FindNextFileA(find.Get(), &entry));
    }
    // Picks the file passes exactly one level down: "root\d1\*.txt" has the directory "root\d1\"
    // and the parent "root\". The root's own pattern drops out, because its parent lies above the
    // tree.
    std::vector<std::string> enteredOrder;
    for (const Traced& t : trace)
        if (t.event == Event::Open && t.path.ends_with("\\*.txt") && ParentOf(DirectoryOf(t.path)) == tree.Path() + "\\")
            enteredOrder.push_back(t.path);
    EXPECT_EQ(enteredOrder, platformOrder);
}

TEST(WalkDirectory, WithoutAMatchActionStillSearchesEveryDirectoryItEnters) {
    TempTree tree;
    BuildSampleTree(tree);
    const std::string base = tree.Path() + "\\";

    std::vector<Traced> searches;
    // An empty action must not shorten the walk, so any Match event here is an error and
    // everything else is kept for the comparison further down.
    for (const Traced& t : Trace(tree.Path(), "*.tmp", false)) {
        EXPECT_NE(t.event, Event::Match);
        searches.push_back(t);
    }
    // The patterns are reduced to directories relative to the tree, which turns the root into an
    // empty string. The hidden and system directories must appear in neither list.
    std::vector<std::string> directoryPasses;
    std::vector<std::string> filePasses;
    for (const Traced& t : searches) {
        if (t.event != Event::Open) continue;
        (t.path.ends_with("\\*.*") ? directoryPasses : filePasses).push_back(DirectoryOf(t.path).substr(base.size()));
    }
    EXPECT_EQ(Sorted(directoryPasses), (std::vector<std::string>{"", "empty\\", "keep.tmp\\", "keep.tmp\\deeper\\",
                                                                "vis\\", "vis\\nested\\", "vis\\nested\\ro\\"}));
    // The empty directory and vis hold no *.tmp file: their file passes find nothing to keep open.
    EXPECT_EQ(Sorted(filePasses),
              (std::vector<std::string>{"", "keep.tmp\\", "keep.tmp\\deeper\\", "vis\\nested\\", "vis\\nested\\ro\\"}));

    // The same searches, in the same order, as a walk that reports.
    std::vector<Traced> reporting = Trace(tree.Path(), "*.tmp", true);
    // With the reports taken out, only openings and closings remain, and the two traces can be
    // compared position by position.
    std::erase_if(reporting, [](const Traced& t) { return t.event == Event::Match; });
    // Fatal, because the loop below uses one index for both vectors.
    ASSERT_EQ(reporting.size(), searches.size());
    for (std::size_t i = 0; i < searches.size(); ++i) {
        EXPECT_EQ(searches[i].event, reporting[i].event) << i;
        EXPECT_EQ(searches[i].path, reporting[i].path) << i;
    }
    // Covers the call with neither an action nor a watch.
    EXPECT_NO_THROW(WalkDirectory(tree.Path(), "*.*", nullptr));
}

// A type of its own, so that the handler in the test catches only what the callback threw; any
// other exception fails the test.
struct Boom : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether an open search keeps its directory from being removed here; where it
// does, removing a tree right after a walk shows that the walk left none open.
bool OpenSearchesBlockRemoval(TempTree& tree) {
    // The probe directory is gone again on either outcome, so the caller's tree is left as it was.
    const std::string probe = tree.Dir("probe");
    WIN32_FIND_DATAA entry;
    os::UniqueFind find(FindFirstFileA((probe + "\\*.*").c_str(), &entry));
    const bool blocked = RemoveDirectoryA(probe.c_str()) == FALSE;
    // The search must be closed before the second attempt, or the removal would be blocked again.
    // When the first attempt succeeded there is nothing left to remove, hence the condition.
    find.Reset();
    if (blocked) {
        EXPECT_TRUE(RemoveDirectoryA(probe.c_str()));
    }
    return blocked;
}

TEST(WalkDirectory, AnErrorThreeLevelsDownReachesTheCallerWithEverySearchClosed) {
    TempTree tree;
    // Measured before the walk, because the answer decides whether the removal at the end proves
    // anything on this system.
    const bool removalShowsOpenSearches = OpenSearchesBlockRemoval(tree);
    tree.File("top.txt");
    tree.Dir("l1");
    tree.File("l1\\one.txt");
    tree.Dir("l1\\l2");
    tree.Dir("l1\\l2\\folder.txt");  // the only entry of its file pass, and passed over
    tree.Dir("l1\\l2\\l3");
    tree.File("l1\\l2\\l3\\boom.txt");
    // The file system decides whether this file comes before or after boom.txt, so no check
    // depends on it. The same goes for side\maybe.txt, since side may be walked before or after
    // l1.
    tree.File("l1\\l2\\l3\\after.txt");
    tree.Dir("l1\\l2\\l3\\l4");
    // Lies below l3, whose file pass is cut short by the exception, so the directory pass that
    // would lead here must never start.
    tree.File("l1\\l2\\l3\\l4\\never.txt");
    tree.Dir("side");
    tree.File("side\\maybe.txt");

    int open = 0;
    // A value no count can reach, so a callback that never saw boom.txt is told apart from one
    // that saw no open searches.
    int openAtThrow = -1;
    SearchWatch watch;
    watch.opened = [&](const std::string&) { ++open; };
    watch.closed = [&](const std::string&) { --open; };
    std::vector<std::string> reports;
    std::string caught;
    try {
        WalkDirectory(
            tree.Path(), "*.txt",
            [&](const std::string& path) {
                reports.push_back(path);
                if (path.ends_with("\\boom.txt")) {
                    // Has to be read before the throw, as unwinding closes the searches. The root
                    // and l1 hold two each, l2 and l3 one each: 2 + 2 + 1 + 1 = 6.
                    openAtThrow = open;
                    throw Boom("stopped at " + path);
                }
            },
            &watch);
    } catch (const Boom& e) {
        caught = e.what();
    }
    const std::string boom = tree.Path() + "\\l1\\l2\\l3\\boom.txt";
    // The full text shows that the callback's own exception arrived, neither replaced nor wrapped
    // on its way through the levels.
    EXPECT_EQ(caught, "stopped at " + boom);
    // The two levels above l2 hold both their searches; l2 only its directory pass,
    // its file pass having found nothing to keep; l3 its file pass.
    EXPECT_EQ(openAtThrow, 6);
    EXPECT_EQ(open, 0);
    // The path was stored before the throw, so finding it last shows that no report followed.
    EXPECT_EQ(reports.back(), boom);
    for (const char* earlier : {"\\top.txt", "\\l1\\one.txt"})
        EXPECT_NE(std::find(reports.begin(), reports.end(), tree.Path() + earlier), reports.end()) << earlier;
    EXPECT_EQ(std::find(reports.begin(), reports.end(), tree.Path() + "\\l1\\l2\\l3\\l4\\never.txt"), reports.end());
    if (removalShowsOpenSearches) {
        // Called here and not left to the destructor, so that the result can be checked.
        EXPECT_TRUE(tree.Remove()) << "a search is still open in the tree";
    }
}

TEST(WalkDirectory, ReportsNothingAndRaisesNothingWhereThereIsNothingToSearch) {
    TempTree tree;
    tree.Dir("empty");
    const std::string file = tree.File("plain.txt");
    // Covers an existing but empty directory and a missing one, each with and without a backslash,
    // a root whose parent is missing too, and a root that is a file.
    const std::string roots[] = {
        tree.Path() + "\\empty",      tree.Path() + "\\empty\\", tree.Path() + "\\absent",
        tree.Path() + "\\absent\\",   tree.Path() + "\\absent\\below", file,
    };
    for (const std::string& root : roots) {
        int open = 0;
        int searches = 0;
        SearchWatch watch;
        watch.opened = [&](const std::string&) { ++open, ++searches; };
        watch.closed = [&](const std::string&) { --open; };
        std::vector<std::string> reports;
        // The mask is *.* on purpose: in the empty directory the file pass then finds "." and ".."
        // and stays open, so both passes count and the total is 2. With *.tmp it would find
        // nothing to keep.
        EXPECT_NO_THROW(WalkDirectory(root, "*.*", [&](const std::string& p) { reports.push_back(p); }, &watch));
        EXPECT_TRUE(reports.empty()) << root;
        EXPECT_EQ(open, 0) << root;
        // Only the empty directory can be searched at all: its "." and "..".
        EXPECT_EQ(searches, root.find("\\empty") != std::string::npos ? 2 : 0) << root;
    }
}

TEST(WalkDirectory, GivesTheSameReportsForARootWithAndWithoutItsBackslashAndForADriveRoot) {
    TempTree tree;
    BuildSampleTree(tree);
    const std::vector<std::string> plain = Reports(tree.Path(), "*.tmp");
    // Without this, the comparisons below could succeed on empty lists.
    ASSERT_FALSE(plain.empty());
    // Compared unsorted, so the order must agree as well as the contents.
    EXPECT_EQ(Reports(tree.Path() + "\\", "*.tmp"), plain);

    // Declared after the tree and therefore destroyed before it, so the drive letter is released
    // while its directory still exists.
    MappedDrive drive(tree.Path());
    ASSERT_FALSE(drive.Root().empty()) << "no drive letter could be mapped to " << tree.Path();
    const std::vector<std::string> bare = Reports(drive.Root(), "*.tmp");
    EXPECT_EQ(Reports(drive.Root() + "\\", "*.tmp"), bare);
    // The full paths differ in their prefix, so each side is cut by its own base: "X:\a.tmp" and
    // the same file under the tree both become "a.tmp".
    EXPECT_EQ(RelativeSorted(bare, drive.Root() + "\\"), RelativeSorted(plain, tree.Path() + "\\"));
}

// Every file a one-pass walk hands over, as full paths, in its order.
std::vector<std::string> Listed(const std::string& root, std::vector<std::string>* entered = nullptr) {
    std::vector<std::string> files;
    // The callback is set even when the caller wants no directories, so the null check is made
    // inside it. Directories are appended to the caller's vector, which is not cleared first.
    WalkFiles(root, {.entered = [&](const std::string& d) { if (entered) entered->push_back(d); },
                     .file = [&](const WalkFile& f) { files.push_back(f.directory + std::string(f.name)); },
                     .stop = nullptr});
    return files;
}

// Goes through the wide, long form, because the ordinary path rules would drop a trailing dot or
// space and the code page could not hold every name.
bool Exists(const std::string& path) { return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(Walks, ReportEveryNameAsItIsAndEnterFoldersNamedOutsideTheCodePage) {
    TempTree tree;
    for (const char* name : {"\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.tmp",  // Журнал
                             "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.tmp",             // 日本語
                             "\xF0\x9F\x98\x80.tmp",                                 // an emoji: a surrogate pair
                             "\xC3\x84rger.tmp", "plain.tmp", "other.txt"})
        tree.File(name);
    // The ANSI search would show the visible folder ő as o, the name of the hidden one.
    tree.Dir("\xC5\x91");
    tree.File("\xC5\x91\\x.tmp");
    tree.Dir("o");
    tree.File("o\\x.tmp");
    // Fatal, because if o stayed visible its x.tmp would rightly be reported and the expected
    // list, which leaves it out, would be wrong.
    ASSERT_TRUE(SetFileAttributesW(LongPath(tree.Path() + "\\o").c_str(), kHidden));
    tree.Dir("\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80");  // フォルダ
    tree.File("\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\\\xF0\x9F\x98\x80\xF0\x9F\x98\x80.tmp");

    const std::string base = tree.Path() + "\\";
    const std::vector<std::string> tmp = {
        "plain.tmp",
        "\xC3\x84rger.tmp",
        "\xC5\x91\\x.tmp",
        "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.tmp",
        "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\\\xF0\x9F\x98\x80\xF0\x9F\x98\x80.tmp",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.tmp",
        "\xF0\x9F\x98\x80.tmp",
    };
    const std::vector<std::string> reported = Reports(tree.Path(), "*.tmp");
    EXPECT_EQ(RelativeSorted(reported, base), Sorted(tmp));
    // WalkFiles is given no mask, so the file with the other extension belongs to its result as
    // well.
    std::vector<std::string> all = tmp;
    all.push_back("other.txt");
    const std::vector<std::string> listed = Listed(tree.Path());
    EXPECT_EQ(RelativeSorted(listed, base), Sorted(all));
    // A name damaged in conversion could still look plausible as text; looking it up shows that it
    // leads back to a real entry.
    for (const std::string& path : listed) EXPECT_TRUE(Exists(path)) << path << " names nothing";
}

TEST(Walks, ReachFilesFarDeeperThanThePathLimit) {
    TempTree tree;
    std::string relative;
    for (int level = 0; level < 12; ++level) {
        // A level adds 28 characters, or 29 from level 10 on. Twelve levels with their 11
        // separators make 280 + 58 + 11 = 349, and "\deep.tmp" brings the relative path alone to
        // 358.
        relative += (relative.empty() ? "" : "\\") + std::string("level-") + std::to_string(level) + "-" +
                    std::string(20, 'd');
        // One directory per round, so the parent is always there when the next level is made.
        tree.Dir(relative);
    }
    const std::string deep = tree.File(relative + "\\deep.tmp");
    tree.File("shallow.tmp");
    // Makes sure the tree is really deep enough to test anything: the classic limit, MAX_PATH, is
    // 260.
    ASSERT_GT(deep.size(), 320u);

    const std::string base = tree.Path() + "\\";
    const std::vector<std::string> expected = Sorted({"shallow.tmp", relative + "\\deep.tmp"});
    EXPECT_EQ(RelativeSorted(Reports(tree.Path(), "*.tmp"), base), expected);
    EXPECT_EQ(RelativeSorted(Listed(tree.Path()), base), expected);
}

TEST(Walks, KeepATrailingDotOrSpaceAsPartOfTheName) {
    TempTree tree;
    for (const char* name : {"app.log", "app.log.", "notes.txt", "notes.txt "}) tree.File(name);
    // The ordinary path rules would search "dot" and "space" instead, which hold other files.
    tree.Dir("dot.");
    // If the trailing dot were lost, this file would be missing from the results and decoy.txt
    // would turn up a second time under the wrong directory.
    tree.File("dot.\\inner.txt");
    tree.Dir("dot");
    tree.File("dot\\decoy.txt");
    // No directory named without the space exists here, so a walk that dropped it would find
    // nothing and lose in.txt.
    tree.Dir("space ");
    tree.File("space \\in.txt");

    const std::string base = tree.Path() + "\\";
    const std::vector<std::string> expected = Sorted({"app.log", "app.log.", "notes.txt", "notes.txt ",
                                                      "dot.\\inner.txt", "dot\\decoy.txt", "space \\in.txt"});
    EXPECT_EQ(RelativeSorted(Reports(tree.Path(), "*.*"), base), expected);
    EXPECT_EQ(RelativeSorted(Listed(tree.Path()), base), expected);
}

TEST(Walks, ALinkBackUpIsNotEnteredAgainAndEveryFileIsReportedOnce) {
    TempTree tree;
    tree.File("r.txt");
    tree.Dir("sub");
    tree.File("sub\\s.txt");
    tree.Dir("sub\\deeper");
    tree.File("sub\\deeper\\d.txt");
    tree.Dir("other");
    tree.File("other\\o.txt");
    ASSERT_TRUE(MakeDirectoryLink(tree.Path() + "\\sub\\up", tree.Path())) << "no directory link could be made";

    const std::string base = tree.Path() + "\\";
    {
        SCOPED_TRACE("the link leads to the root");
        const std::vector<std::string> expected = Sorted({"r.txt", "sub\\s.txt", "sub\\deeper\\d.txt", "other\\o.txt"});
        const std::vector<std::string> reported = Reports(tree.Path(), "*.*");
        EXPECT_EQ(RelativeSorted(reported, base), expected);
        ExpectPreOrder(reported);
        std::vector<std::string> entered;
        // This call also fills entered, so it has to come before the check of the directories. The
        // link's own path is absent there, which shows that the walk did not even start on it.
        EXPECT_EQ(RelativeSorted(Listed(tree.Path(), &entered), base), expected);
        EXPECT_EQ(Sorted(entered), Sorted({base, base + "other\\", base + "sub\\", base + "sub\\deeper\\"}));
    }
    {
        // Walked from sub, the link leads above the root: it is entered like any
        // directory, and below it the way back down into sub ends.
        SCOPED_TRACE("the link leads above the root");
        const std::string sub = base + "sub\\";
        // up\sub is missing because sub is already being walked, while up\other is a directory not
        // yet seen on this way, so its file is reported.
        const std::vector<std::string> expected =
            Sorted({"s.txt", "deeper\\d.txt", "up\\r.txt", "up\\other\\o.txt"});
        EXPECT_EQ(RelativeSorted(Reports(base + "sub", "*.*"), sub), expected);
        // A fresh vector, since Listed only appends and the directories of the first walk would
        // otherwise still be in it.
        std::vector<std::string> entered;
        EXPECT_EQ(RelativeSorted(Listed(base + "sub", &entered), sub), expected);
        EXPECT_EQ(Sorted(entered), Sorted({sub, sub + "deeper\\", sub + "up\\", sub + "up\\other\\"}));
    }
    // The link goes as a link: nothing is left behind, and nothing was removed twice.
    EXPECT_TRUE(tree.Remove());
}

}  // namespace

namespace {

// The stack a walk gets in the depth tests: a nested walk needs about a kilobyte
// or more per level, so a few hundred levels are far beyond it.
constexpr std::size_t kSmallStack = 64 * 1024;

struct StackJob {
    const std::function<void()>* work;
    std::size_t given = 0;  // bytes of stack the work had below it
    std::exception_ptr error;
    bool ended = false;  // the work returned or raised
};

[[gnu::noinline]] void RunJob(StackJob& job) {
    try {
        (*job.work)();
    } catch (...) {
        job.error = std::current_exception();
    }
    job.ended = true;
}

DWORD WINAPI OnSmallStack(void* parameter) {
    StackJob& job = *static_cast<StackJob*>(parameter);
    // The stack's reservation starts at its allocation base. Where the platform
    // gives more than was asked for (Wine gives every thread a megabyte or more),
    // the excess is taken up here, so the work below still has only the small stack.
    MEMORY_BASIC_INFORMATION stack{};
    if (VirtualQuery(&stack, &stack, sizeof stack) == 0) return 1;
    const std::size_t free =
        reinterpret_cast<std::uintptr_t>(&stack) - reinterpret_cast<std::uintptr_t>(stack.AllocationBase);
    const std::size_t excess = free > kSmallStack ? free - kSmallStack : 0;
    volatile char* taken = static_cast<volatile char*>(_alloca(excess + 16));
    taken[0] = 1;
    job.given = free - excess;
    RunJob(job);
    return taken[0] == 1 ? 0 : 1;
}

// Runs work on a thread of its own with a small stack; an exception from it is
// raised again here.
void OnASmallStack(const std::function<void()>& work) {
    StackJob job{&work, 0, nullptr, false};
    os::UniqueKernel thread(CreateThread(nullptr, kSmallStack, OnSmallStack, &job, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                         nullptr));
    ASSERT_TRUE(thread);
    ASSERT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
    DWORD code = 1;
    ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
    ASSERT_TRUE(job.ended) << "the thread ended with code " << code << " before its work did";
    ASSERT_EQ(code, 0u);
    EXPECT_GT(job.given, kSmallStack / 2);
    EXPECT_LE(job.given, kSmallStack);
    if (job.error) std::rethrow_exception(job.error);
}

constexpr int kDeepLevels = 300;

// kDeepLevels nested folders "d", each holding one.tmp and two.txt; at the bottom a
// hidden folder with a file, which is not entered, and (where a link can be made)
// a link back to the root, which is not entered again. Made once for all its tests:
// under Wine every call resolves the whole path again, so a deep tree is slow to make.
class DeepTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new TempTree;
        for (int level = 0; level < kDeepLevels; ++level) bottom_ += (bottom_.empty() ? "" : "\\") + std::string("d");
        // Made from the Unix side where it can be: under Wine each call on a deep
        // path resolves the whole path again.
        const std::string script = "p=.; for i in $(seq " + std::to_string(kDeepLevels) +
                                   "); do p=$p/d; mkdir $p; touch $p/one.tmp $p/two.txt; done; "
                                   "mkdir $p/hidden; touch $p/hidden/never.tmp";
        if (!tree_->UnixScript(script)) {
            std::string relative;
            for (int level = 0; level < kDeepLevels; ++level) {
                relative += (relative.empty() ? "" : "\\") + std::string("d");
                tree_->Dir(relative);
                tree_->File(relative + "\\one.tmp");
                tree_->File(relative + "\\two.txt");
            }
            tree_->Dir(bottom_ + "\\hidden");
            tree_->File(bottom_ + "\\hidden\\never.tmp");
        }
        SetFileAttributesW(LongPath(tree_->Path() + "\\" + bottom_ + "\\hidden").c_str(), kHidden);
        MakeDirectoryLink(tree_->Path() + "\\" + bottom_ + "\\up", tree_->Path());
    }
    static void TearDownTestSuite() {
        if (UnderWine()) tree_->RemoveThroughUnix();
        delete tree_;
        tree_ = nullptr;
        bottom_.clear();
    }

    static TempTree* tree_;
    static std::string bottom_;  // the deepest folder, relative to the tree
};

TempTree* DeepTree::tree_ = nullptr;
std::string DeepTree::bottom_;

TEST_F(DeepTree, EachWalkGoesToTheBottomOnASmallStackWithTheResultsOfANormalStack) {
    const std::string base = tree_->Path() + "\\";
    ASSERT_LT(base.size() + bottom_.size(), 4000u);  // within Wine's limit for a Unix path

    std::vector<std::string> tmp;
    std::vector<std::string> all;
    std::vector<std::string> directories = {base};
    for (std::string at = "d\\"; at.size() <= bottom_.size() + 1; at += "d\\") {
        tmp.push_back(at + "one.tmp");
        all.push_back(at + "one.tmp");
        all.push_back(at + "two.txt");
        directories.push_back(base + at);
    }
    ASSERT_EQ(tmp.size(), static_cast<std::size_t>(kDeepLevels));

    const std::vector<std::string> twoPass = Reports(tree_->Path(), "*.tmp");
    std::vector<std::string> entered;
    const std::vector<std::string> onePass = Listed(tree_->Path(), &entered);
    EXPECT_EQ(RelativeSorted(twoPass, base), Sorted(tmp));
    EXPECT_EQ(RelativeSorted(onePass, base), Sorted(all));
    EXPECT_EQ(entered, directories);

    std::vector<std::string> twoPassSmall;
    std::vector<std::string> onePassSmall;
    std::vector<std::string> enteredSmall;
    OnASmallStack([&] { twoPassSmall = Reports(tree_->Path(), "*.tmp"); });
    OnASmallStack([&] { onePassSmall = Listed(tree_->Path(), &enteredSmall); });
    EXPECT_EQ(twoPassSmall, twoPass);
    EXPECT_EQ(onePassSmall, onePass);
    EXPECT_EQ(enteredSmall, entered);
}

TEST_F(DeepTree, AnErrorAtTheBottomReachesTheCallerOfEachWalkWithEverySearchClosed) {
    const std::string boom = tree_->Path() + "\\" + bottom_ + "\\one.tmp";
    int open = 0;
    int most = 0;
    SearchWatch watch;
    watch.opened = [&](const std::string&) { most = std::max(most, ++open); };
    watch.closed = [&](const std::string&) { --open; };
    std::string caught;
    OnASmallStack([&] {
        try {
            WalkDirectory(
                tree_->Path(), "*.tmp",
                [&](const std::string& path) {
                    if (path == boom) throw Boom("stopped at " + path);
                },
                &watch);
        } catch (const Boom& e) {
            caught = e.what();
        }
    });
    EXPECT_EQ(caught, "stopped at " + boom);
    // Every folder above the bottom holds both its searches, the bottom its file pass,
    // the root (no file of its own) its directory pass.
    EXPECT_EQ(most, 2 * kDeepLevels);
    EXPECT_EQ(open, 0);

    std::string thrown;
    OnASmallStack([&] {
        try {
            WalkFiles(tree_->Path(), {.entered = nullptr,
                                      .file = [&](const WalkFile& f) {
                                          if (f.directory + std::string(f.name) == boom) throw Boom("listed " + boom);
                                      },
                                      .stop = nullptr});
        } catch (const Boom& e) {
            thrown = e.what();
        }
    });
    EXPECT_EQ(thrown, "listed " + boom);
}

TEST(Walks, PassOverNamesHoldingABackslash) {
    if (!UnderWine()) GTEST_SKIP() << "only a folder of another system, seen through Wine, holds such names";
    TempTree tree;
    tree.File("plain.tmp");
    // Each odd name read as a path names a file in a hidden folder, which no walk enters.
    tree.Dir("q");
    tree.File("q\\w.tmp");
    tree.Dir("x");
    tree.Dir("x\\y");
    tree.File("x\\y\\z.tmp");
    ASSERT_TRUE(SetFileAttributesW(LongPath(tree.Path() + "\\q").c_str(), kHidden));
    ASSERT_TRUE(SetFileAttributesW(LongPath(tree.Path() + "\\x").c_str(), kHidden));
    ASSERT_TRUE(tree.UnixFile("q\\w.tmp"));
    ASSERT_TRUE(tree.UnixDir("x\\y"));
    ASSERT_TRUE(tree.UnixFile("x\\y/z.tmp"));
    tree.Dir("sub");
    ASSERT_TRUE(tree.UnixFile("sub/..\\q\\w.tmp"));
    ASSERT_TRUE(tree.UnixDir("back\\slash"));
    ASSERT_TRUE(tree.UnixFile("back\\slash/in.tmp"));

    const std::string base = tree.Path() + "\\";
    const std::vector<std::string> expected = {"plain.tmp"};
    const std::vector<std::string> reported = Reports(tree.Path(), "*.tmp");
    EXPECT_EQ(RelativeSorted(reported, base), expected);
    std::vector<std::string> entered;
    const std::vector<std::string> listed = Listed(tree.Path(), &entered);
    EXPECT_EQ(RelativeSorted(listed, base), expected);
    EXPECT_EQ(Sorted(entered), Sorted({base, base + "sub\\"}));
    EXPECT_TRUE(tree.Remove());
}

}  // namespace

namespace {

// What a walk handed over: every file (full path) and every directory entered, in
// the order the visitor got them, and which threads called.
struct Visits {
    std::mutex mutex;
    std::vector<std::string> files;
    std::vector<std::string> entered;
    std::vector<std::string> order;  // "d:" + directory or "f:" + file, as they came
    std::set<DWORD> threads;

    WalkVisitor Visitor(const std::function<void(const std::string&)>& onFile = nullptr) {
        return {.entered =
                    [this](const std::string& d) {
                        std::lock_guard lock(mutex);
                        entered.push_back(d);
                        order.push_back("d:" + d);
                        threads.insert(GetCurrentThreadId());
                    },
                .file =
                    [this, onFile](const WalkFile& f) {
                        const std::string path = f.directory + std::string(f.name);
                        {
                            std::lock_guard lock(mutex);
                            files.push_back(path);
                            order.push_back("f:" + path);
                            threads.insert(GetCurrentThreadId());
                        }
                        if (onFile) onFile(path);
                    },
                .stop = nullptr};
    }
};

// The one-thread walk's order, as a parallel walk keeps it within each directory:
// a directory's files in listing order, after it was entered.
void ExpectEachDirectoryInItsOwnOrder(const std::vector<std::string>& parallel,
                                      const std::vector<std::string>& serial) {
    // directory -> its events, in order
    auto collect = [](const std::vector<std::string>& order) {
        std::map<std::string, std::vector<std::string>> byDirectory;
        for (const std::string& event : order) {
            const std::string path = event.substr(2);
            const std::string directory = event[0] == 'd' ? path : DirectoryOf(path);
            byDirectory[directory].push_back(event);
        }
        return byDirectory;
    };
    EXPECT_EQ(collect(parallel), collect(serial));
}

using Fixture = std::function<void(TempTree&)>;

// Wide enough that several threads find work: 6 folders of 6 folders of 8 files.
void BuildWideTree(TempTree& tree) {
    for (int top = 0; top < 6; ++top) {
        const std::string t = "top" + std::to_string(top);
        tree.Dir(t);
        tree.File(t + "\\t.tmp");
        for (int sub = 0; sub < 6; ++sub) {
            const std::string s = t + "\\sub" + std::to_string(sub);
            tree.Dir(s);
            tree.NumberedFiles(s, "f", 8, ".dat");
        }
    }
    tree.Dir("top0\\sub0\\hidden", kHidden);
    tree.File("top0\\sub0\\hidden\\never.tmp");
}

struct NamedFixture {
    const char* name;
    Fixture build;
};

const NamedFixture kFixtures[] = {
    {"hidden and system folders and files", [](TempTree& tree) { BuildSampleTree(tree); }},
    {"names outside the code page",
     [](TempTree& tree) {
         tree.File("\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.tmp");
         tree.File("\xF0\x9F\x98\x80.tmp");
         tree.Dir("\xC5\x91");
         tree.File("\xC5\x91\\x.tmp");
         tree.Dir("o", kHidden);
         tree.File("o\\x.tmp");
     }},
    {"dot and space names",
     [](TempTree& tree) {
         for (const char* name : {"app.log", "app.log.", "notes.txt "}) tree.File(name);
         tree.Dir("dot.");
         tree.File("dot.\\inner.txt");
         tree.Dir("dot");
         tree.File("dot\\decoy.txt");
     }},
    {"a path over 300 characters",
     [](TempTree& tree) {
         std::string relative;
         for (int level = 0; level < 12; ++level) {
             relative += (relative.empty() ? "" : "\\") + std::string("level-") + std::to_string(level) + "-" +
                         std::string(20, 'd');
             tree.Dir(relative);
             tree.File(relative + "\\at" + std::to_string(level) + ".tmp");
         }
     }},
    {"a link loop",
     [](TempTree& tree) {
         tree.File("r.txt");
         tree.Dir("sub");
         tree.File("sub\\s.txt");
         tree.Dir("sub\\deeper");
         tree.File("sub\\deeper\\d.txt");
         MakeDirectoryLink(tree.Path() + "\\sub\\up", tree.Path());
         MakeDirectoryLink(tree.Path() + "\\sub\\deeper\\again", tree.Path() + "\\sub");
     }},
    {"many folders", BuildWideTree},
};

TEST(WalkFilesInParallel, FindsWhatTheOneThreadWalkFindsEachFileOnce) {
    for (const NamedFixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        TempTree tree;
        fixture.build(tree);
        Visits serial;
        WalkFiles(tree.Path(), serial.Visitor());
        ASSERT_FALSE(serial.files.empty());
        for (unsigned threads : {1u, 2u, 4u, 8u, WalkThreads()}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            Visits parallel;
            WalkFilesInParallel(tree.Path(), parallel.Visitor(), threads);
            EXPECT_EQ(Sorted(parallel.files), Sorted(serial.files));
            EXPECT_EQ(std::set<std::string>(parallel.files.begin(), parallel.files.end()).size(), parallel.files.size())
                << "a file was handed over twice";
            EXPECT_EQ(Sorted(parallel.entered), Sorted(serial.entered));
            ExpectEachDirectoryInItsOwnOrder(parallel.order, serial.order);
            if (threads == 1) {
                EXPECT_EQ(parallel.order, serial.order);
            }
        }
    }
}

TEST(WalkFilesInParallel, ListsNothingAndRaisesNothingWhereThereIsNothingToList) {
    TempTree tree;
    tree.Dir("empty");
    const std::string file = tree.File("plain.txt");
    const std::string roots[] = {tree.Path() + "\\empty", tree.Path() + "\\absent", tree.Path() + "\\absent\\below",
                                 file};
    for (const std::string& root : roots) {
        for (unsigned threads : {1u, 4u}) {
            Visits visits;
            EXPECT_NO_THROW(WalkFilesInParallel(root, visits.Visitor(), threads)) << root;
            EXPECT_TRUE(visits.files.empty()) << root;
            const std::vector<std::string> entered =
                root.ends_with("\\empty") ? std::vector<std::string>{root + "\\"} : std::vector<std::string>{};
            EXPECT_EQ(visits.entered, entered) << root;
        }
    }
}

TEST(WalkFilesInParallel, SharesTheWalkAmongItsThreads) {
    TempTree tree;
    BuildWideTree(tree);
    Visits visits;
    // A slow visitor keeps each thread on its folder long enough for the others to take the next ones.
    WalkFilesInParallel(tree.Path(), visits.Visitor([](const std::string&) { Sleep(2); }), 4);
    EXPECT_EQ(visits.files.size(), 6u + 6 * 6 * 8);
    EXPECT_GE(visits.threads.size(), 2u);
    EXPECT_LE(visits.threads.size(), 4u);
}

TEST(WalkThreads, IsOnePerCoreTheProcessMayUseAndAtMostEight) {
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    unsigned cores = 0;
    for (unsigned bit = 0; bit < 8 * sizeof process; ++bit) cores += (process >> bit) & 1;
    EXPECT_EQ(WalkThreads(), std::clamp<unsigned>(cores, 1, 8));
    // Held to one core, one thread; the test's own process is given its mask back.
    if (SetProcessAffinityMask(GetCurrentProcess(), process & (~process + 1))) {
        EXPECT_EQ(WalkThreads(), 1u);
        SetProcessAffinityMask(GetCurrentProcess(), process);
    }
}

// Counts what the visitor gets after a moment, and anything after the walk returned.
struct AfterCount {
    std::atomic<bool> passed{false};
    std::atomic<bool> returned{false};
    std::atomic<int> after{0};
    std::atomic<int> late{0};
    void Count() {
        if (returned) ++late;
        if (passed) ++after;
    }
};

TEST(WalkFilesInParallel, AStopEndsEveryThreadAtItsNextEntry) {
    TempTree tree;
    BuildWideTree(tree);
    constexpr unsigned kThreads = 4;
    for (int stopAt : {1, 40, 150}) {
        SCOPED_TRACE("stop after " + std::to_string(stopAt) + " files");
        AfterCount count;
        std::atomic<int> files{0};
        std::atomic<int> asked{0};
        WalkFilesInParallel(tree.Path(),
                            {.entered = [&](const std::string&) { count.Count(); },
                             .file =
                                 [&](const WalkFile&) {
                                     count.Count();
                                     Sleep(1);
                                     if (++files == stopAt) count.passed = true;
                                 },
                             .stop =
                                 [&] {
                                     if (count.passed) ++asked;
                                     return count.passed.load();
                                 }},
                            kThreads);
        count.returned = true;
        EXPECT_GE(files.load(), stopAt);
        EXPECT_LT(files.load(), 6 + 6 * 6 * 8);
        // Each other thread was at most one call past its last look.
        EXPECT_LE(count.after.load(), static_cast<int>(kThreads) - 1);
        EXPECT_GE(asked.load(), 1);
        EXPECT_EQ(count.late.load(), 0);
    }
}

TEST(WalkFilesInParallel, AnErrorInOneThreadEndsTheWalkWithThatErrorAndEverySearchClosed) {
    TempTree tree;
    const bool removalShowsOpenSearches = OpenSearchesBlockRemoval(tree);
    BuildWideTree(tree);
    const std::string boom = tree.Path() + "\\top3\\sub2\\f00004.dat";
    constexpr unsigned kThreads = 4;
    AfterCount count;
    std::atomic<int> files{0};
    std::string caught;
    try {
        WalkFilesInParallel(tree.Path(),
                            {.entered = [&](const std::string&) { count.Count(); },
                             .file =
                                 [&](const WalkFile& f) {
                                     count.Count();
                                     ++files;
                                     // Long beside the error's way out of its thread.
                                     Sleep(20);
                                     if (f.directory + std::string(f.name) == boom) {
                                         count.passed = true;
                                         throw Boom("stopped at " + boom);
                                     }
                                 },
                             .stop = nullptr},
                            kThreads);
    } catch (const Boom& e) {
        caught = e.what();
    }
    count.returned = true;
    EXPECT_EQ(caught, "stopped at " + boom);
    EXPECT_LT(files.load(), 6 + 6 * 6 * 8);
    EXPECT_LE(count.after.load(), static_cast<int>(kThreads) - 1);
    EXPECT_EQ(count.late.load(), 0);
    if (removalShowsOpenSearches) {
        EXPECT_TRUE(tree.Remove()) << "a directory is still open in the tree";
    }
}

TEST_F(DeepTree, TheParallelWalkGoesToTheBottomWithTheCallerOnASmallStack) {
    Visits serial;
    WalkFiles(tree_->Path(), serial.Visitor());
    ASSERT_EQ(serial.files.size(), 2u * kDeepLevels);
    Visits parallel;
    OnASmallStack([&] { WalkFilesInParallel(tree_->Path(), parallel.Visitor(), 4); });
    EXPECT_EQ(parallel.order, serial.order);  // a chain: one directory at a time, in order
}

// The fixtures' own removal: a file link made on the Unix side goes as a link, and
// the file it leads to, outside the tree, stays.
TEST(TempTreeRemoval, TakesAFileLinkAwayAndLeavesItsTarget) {
    if (!UnderWine()) GTEST_SKIP() << "file links are made on Wine's Unix side";
    TempTree outside;
    const std::string target = outside.File("keep.doc");
    const std::string unixTarget = UnixPathOf(target);
    ASSERT_FALSE(unixTarget.empty());
    ASSERT_EQ(unixTarget.find('\''), std::string::npos);
    TempTree tree;
    tree.Dir("sub");
    ASSERT_TRUE(tree.UnixScript("ln -s '" + unixTarget + "' link.tmp && ln -s '" + unixTarget + "' sub/deep.tmp"));
    ASSERT_NE(GetFileAttributesW(LongPath(tree.Path() + "\\link.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(tree.Remove());
    EXPECT_EQ(GetFileAttributesW(LongPath(tree.Path()).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(LongPath(target).c_str()), INVALID_FILE_ATTRIBUTES) << "the link's target went too";
}

}  // namespace
