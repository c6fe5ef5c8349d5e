// Search and deletion on a real fixture drive: a folder of the test's own, mapped
// to a spare drive letter for the life of the fixture.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cleaner/Deletion.h"
#include "cleaner/RowCheck.h"
#include "cleaner/Search.h"
#include "walk/Walk.h"
#include "system/Handle.h"
#include "system/Text.h"
#include "tests/cleaner/fixture_drive.h"
#include "tests/support/WorkerHost.h"
#include "ui/Worker.h"

namespace {

// Each drive test makes its own files, runs the search on them, and passes the rows found to the
// row deletion, whose delete function first makes sure that the drive letter still leads to the
// fixture. Success is judged by comparing whole listings of the drive before and after, so a file
// lost by mistake shows as well as one left behind. The worker tests run a job in the background
// while the test thread pumps messages, which is how the handlers get called, so the form has to
// exist before the worker. One test joins the two halves by running a search as the worker's job,
// and the last checks the Wine drive mapping.
constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN;
constexpr DWORD kSystem = FILE_ATTRIBUTE_SYSTEM;

// Every case of the search in one tree. Searched directories: the root, sub, sub\deep.
void BuildJunk(FixtureDrive& drive) {
    // The number is the size in bytes. The sizes of the files matching *.tmp in searched
    // directories are added up later: 10 + 20 + 3 + 4 + 6 + 8 + 1 = 52.
    drive.File("a.tmp", 10);
    drive.File("B.TMP", 20);
    drive.File("x.tmpl", 5);  // short alias X~1.TMP
    drive.File("keep.txt", 7);
    drive.File("dup.tmp", 3);  // "*.tmp" and "dup.*"
    drive.File("hidden.tmp", 4, kHidden);
    drive.File("system.tmp", 6, kSystem);
    drive.File("\xC3\x84rger.TMP", 8);
    drive.Tree().Dir("Sub");
    drive.Tree().Dir("Sub\\Deep");
    drive.File("Sub\\Deep\\c.tmp", 1);
    drive.File("Sub\\d.bak", 2);
    drive.Tree().Dir("HiddenDir");
    drive.File("HiddenDir\\e.tmp", 1);
    drive.Tree().Dir("SystemDir");
    drive.File("SystemDir\\f.tmp", 1);
    // A failed ASSERT leaves just this helper, not the caller, so SetUp has to ask HasFatalFailure
    // after calling it.
    ASSERT_TRUE(SetFileAttributesA((drive.Folder() + "\\HiddenDir").c_str(), kHidden));
    ASSERT_TRUE(SetFileAttributesA((drive.Folder() + "\\SystemDir").c_str(), kSystem));
}

// The outcome of one search: the paths of all its takes joined, the progress as the last take gave
// it, and how often the search notified.
struct Found {
    std::vector<std::string> paths;
    SearchProgress progress;
    int notices = 0;
};

// Runs the search to its end on the calling thread. With stopAt given, the results are taken at
// each stop test and appended, so a path handed out by two takes would show up twice and fail the
// comparisons.
Found Search(const std::string& root, std::vector<std::string> masks, const std::function<bool(const SearchProgress&)>& stopAt = nullptr) {
    JunkSearch search(root, std::move(masks));
    Found found;
    search.Run(
        [&] {
            // Without a stop condition nothing is taken during the run, and the single Take after
            // it has to deliver everything.
            if (!stopAt) return false;
            JunkSearch::Batch peek = search.Take();
            found.paths.insert(found.paths.end(), peek.paths.begin(), peek.paths.end());
            return stopAt(peek.progress);
        },
        [&] { ++found.notices; });
    JunkSearch::Batch rest = search.Take();
    found.paths.insert(found.paths.end(), rest.paths.begin(), rest.paths.end());
    // Assigned, not added: a batch carries the running totals of the search, while its paths are
    // just those since the take before.
    found.progress = rest.progress;
    return found;
}

// Takes a copy and sorts it, so that comparisons don't depend on the order in which the file
// system lists its entries.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Rows as the window makes them of found paths: the text lowered, the path kept.
std::vector<DeletionRow> AsFound(const std::vector<std::string>& paths) {
    std::vector<DeletionRow> rows;
    for (const std::string& path : paths) rows.push_back({LowerAsciiLetters(path), path});
    return rows;
}

// Rows the user typed or edited: deleted by their text.
std::vector<DeletionRow> Typed(const std::vector<std::string>& texts) {
    std::vector<DeletionRow> rows;
    for (const std::string& text : texts) rows.push_back({text, {}});
    return rows;
}

class CleanerDrive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(drive.RootIsTheFixture()) << "no drive letter maps to the fixture " << drive.Folder();
        BuildJunk(drive);
        if (HasFatalFailure()) return;
        root = drive.Root();
        lowerRoot = LowerAsciiLetters(root);
    }
    // Paths on the drive as the walk finds them: the names' own case.
    std::vector<std::string> Expected(std::vector<std::string> relative) const {
        for (std::string& r : relative) r = root + r;
        return Sorted(relative);
    }

    FixtureDrive drive;
    // root keeps the case the drive gives and is what gets searched; lowerRoot is the start of
    // every row expected from the search.
    std::string root, lowerRoot;
};

TEST_F(CleanerDrive, FindsEveryMatchOnceInItsTrueCaseWithHiddenAndSystemFilesButNothingBelowSuchDirectories) {
    const Found found = Search(root, {"*.tmp", "dup.*"});
    EXPECT_EQ(Sorted(found.paths), Expected({"a.tmp", "B.TMP", "dup.tmp", "hidden.tmp", "system.tmp", "\xC3\x84rger.TMP",
                                             "Sub\\Deep\\c.tmp"}));
    EXPECT_EQ(found.progress.folders, 3u);
    EXPECT_EQ(found.progress.files, 7u);
    EXPECT_EQ(found.progress.bytes, 10u + 20 + 3 + 4 + 6 + 8 + 1);
    EXPECT_GE(found.notices, 3);
}

TEST_F(CleanerDrive, SearchesEveryMaskTheFirstIncluded) {
    EXPECT_EQ(Sorted(Search(root, {"*.bak"}).paths), Expected({"Sub\\d.bak"}));
    EXPECT_EQ(Sorted(Search(root, {"*.bak", "keep.txt"}).paths), Expected({"keep.txt", "Sub\\d.bak"}));
    EXPECT_EQ(Sorted(Search(root, {"*.tmpl"}).paths), Expected({"x.tmpl"}));
    EXPECT_TRUE(Search(root, {}).paths.empty());
}

// The stop test is asked at every entry, so a stop never waits for the rest of a
// directory's listing.
TEST_F(CleanerDrive, StopsAtTheNextEntry) {
    // A stop test that is true from the start must end the search before even the root is counted
    // as a folder.
    const Found none = Search(root, {"*.*"}, [](const SearchProgress&) { return true; });
    EXPECT_TRUE(none.paths.empty());
    EXPECT_EQ(none.progress.folders, 0u);

    // The root is counted before its first entry is looked at, so this condition turns true with
    // one folder entered and no file found yet.
    const Found entered = Search(root, {"*.tmp"}, [](const SearchProgress& p) { return p.folders >= 1; });
    EXPECT_EQ(entered.progress.folders, 1u);
    EXPECT_TRUE(entered.paths.empty()) << "asked before the first entry of the root";

    // The root alone holds six files matching *.tmp, so even the limit of 4 can be reached without
    // entering Sub, and the folder count stays at 1.
    for (unsigned long long files : {1ull, 2ull, 4ull}) {
        const Found some = Search(root, {"*.tmp"}, [&](const SearchProgress& p) { return p.files >= files; });
        // Exact equality, although the condition is "at least": the test is asked between any two
        // finds, so the count cannot run past the limit.
        EXPECT_EQ(some.progress.files, files);
        EXPECT_EQ(some.paths.size(), files);
        EXPECT_EQ(some.progress.folders, 1u);
    }
}

TEST_F(CleanerDrive, OneEnumerationWalkReportsWhatTheTwoPassWalkReportsInItsOrder) {
    std::vector<std::string> twoPass;
    // The older walk serves as the reference. Its mask *.* matches every file name, with or
    // without a dot.
    WalkDirectory(root, "*.*", [&](const std::string& path) { twoPass.push_back(path); });
    std::vector<std::string> onePass;
    std::vector<std::string> entered;
    // The directory passed to the callback ends in a backslash, so joining it to the name gives
    // the full path. Names keep their own case here, unlike the rows of the search.
    WalkFiles(root, {.entered = [&](const std::string& d) { entered.push_back(d); },
                     .file = [&](const WalkFile& f) { onePass.push_back(f.directory + std::string(f.name)); },
                     .stop = nullptr});
    EXPECT_EQ(onePass.size(), 11u);  // the 10 files outside hidden and system directories, and the marker
    // Compared unsorted on purpose, because the order of the files is part of what must agree.
    EXPECT_EQ(onePass, twoPass);
    // A directory is reported before those below it, and HiddenDir and SystemDir are not reported
    // at all.
    EXPECT_EQ(entered, std::vector<std::string>({root, root + "Sub\\", root + "Sub\\Deep\\"}));
}

// Deletion through the shell, checked against the fixture's listing and a Recycle
// Bin of the test's own (the shell's trash under XDG_DATA_HOME, set by the build).
class CleanerDeletion : public CleanerDrive {
protected:
    void SetUp() override {
        CleanerDrive::SetUp();
        if (HasFatalFailure()) return;
        char trash[MAX_PATH] = {};
        ASSERT_GT(GetEnvironmentVariableA("TOCKMERE_TEST_TRASH", trash, sizeof trash), 0u)
            << "the build sets the trash folder";
        trashFiles = std::string(trash) + "\\Trash\\files";
        for (const std::string& d : {std::string(trash), std::string(trash) + "\\Trash", trashFiles,
                                     std::string(trash) + "\\Trash\\info"})
            CreateDirectoryA(d.c_str(), nullptr);
        ASSERT_NE(GetFileAttributesA(trashFiles.c_str()), INVALID_FILE_ATTRIBUTES);
        trashBefore = TrashNames();
    }
    std::set<std::string> TrashNames() const {
        std::set<std::string> names;
        WIN32_FIND_DATAA entry;
        os::UniqueFind find(FindFirstFileA((trashFiles + "\\*").c_str(), &entry));
        if (find) {
            do {
                if (std::string(entry.cFileName) != "." && std::string(entry.cFileName) != "..")
                    names.insert(entry.cFileName);
            } while (FindNextFileA(find.Get(), &entry));
        }
        return names;
    }
    // Deletes only on the fixture drive, and only while it still is the fixture.
    DeleteFunction GuardedDelete() {
        return [this, deleter = FileDeleter()](const std::string& path, PathMatch match) mutable -> DeleteOutcome {
            const bool onFixture = drive.RootIsTheFixture() && LowerAsciiLetters(path.substr(0, 3)) == lowerRoot;
            EXPECT_TRUE(onFixture) << path;
            if (!onFixture) return {RowProblem::NotDeleted, "not on the fixture"};
            deleted.push_back(path);
            return deleter(path, match);
        };
    }
    std::string trashFiles;
    std::set<std::string> trashBefore;
    std::vector<std::string> deleted;
};

TEST_F(CleanerDeletion, DeletesListedFilesOutrightAndRefusesWildcardsDirectoriesAndRelativePaths) {
    const std::map<std::string, long long> before = drive.Listing();
    std::vector<DeletionRow> rows = AsFound(Search(root, {"*.tmp"}).paths);
    ASSERT_EQ(rows.size(), 7u);
    const std::vector<std::string> edited = {
        lowerRoot + "*.txt",        // wildcard: keep.txt stays
        lowerRoot + "sub",          // directory: sub and all below stay
        "sub\\d.bak",               // relative
        lowerRoot + "missing.tmp",  // nothing there
        lowerRoot + "sub\\d.bak",   // an edited row names a file: deleted under its text
    };
    for (const DeletionRow& row : Typed(edited)) rows.push_back(row);

    const std::vector<RefusedRow> refused = DeleteRows(rows, GuardedDelete());

    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(refused[0].row, edited[0]);
    EXPECT_EQ(refused[0].problem, RowProblem::Wildcard);
    EXPECT_EQ(refused[1].problem, RowProblem::NotAFile);
    EXPECT_EQ(refused[2].problem, RowProblem::NotAbsolute);
    EXPECT_EQ(refused[3].problem, RowProblem::NotAFile);
    EXPECT_EQ(deleted.size(), 8u);

    std::map<std::string, long long> expected = before;
    for (const char* gone : {"a.tmp", "B.TMP", "dup.tmp", "hidden.tmp", "system.tmp", "\xC3\x84rger.TMP",
                             "Sub\\Deep\\c.tmp", "Sub\\d.bak"})
        ASSERT_EQ(expected.erase(gone), 1u) << gone;
    EXPECT_EQ(drive.Listing(), expected);
    EXPECT_EQ(TrashNames(), trashBefore) << "deleted files went to the Recycle Bin";
    EXPECT_EQ(RefusalMessage(refused),
              "These rows were not deleted:\n" + edited[0] + " (holds a wildcard)\n" + edited[1] +
                  " (is not an existing file)\n" + edited[2] + " (is not a full path with a drive letter)\n" + edited[3] +
                  " (is not an existing file)");
}

TEST_F(CleanerDeletion, TheTrashCheckSeesAFileDeletedWithUndo) {
    // The shell's delete with FOF_ALLOWUNDO: the same kind of file must then land in
    // the trash, or the check above could not fail.
    ASSERT_TRUE(drive.RootIsTheFixture());
    std::wstring names = LongPath(root + "keep.txt").substr(kLongPathPrefix.size());
    names.append(2, L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = names.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    ASSERT_EQ(SHFileOperationW(&operation), 0);
    EXPECT_EQ(GetFileAttributesA((drive.Folder() + "\\keep.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(TrashNames().size(), trashBefore.size() + 1);
}

// Names the ANSI code page cannot hold, depths beyond MAX_PATH, names ending in a
// dot or a space, a link back to the root: each on a fixture drive of its own.
class CleanerNames : public ::testing::Test {
protected:
    // A fresh drive with nothing on it but what the test makes.
    void SetUp() override {
        ASSERT_TRUE(names.RootIsTheFixture()) << "no drive letter maps to the fixture " << names.Folder();
        root = names.Root();
        lowerRoot = LowerAsciiLetters(root);
    }
    // Deletes the rows like "Delete ALL", only on this drive.
    std::vector<RefusedRow> DeleteAll(const std::vector<DeletionRow>& rows) {
        return DeleteRows(rows, [this, deleter = FileDeleter()](const std::string& path, PathMatch match) mutable {
            const bool onFixture = names.RootIsTheFixture() && LowerAsciiLetters(path.substr(0, 3)) == lowerRoot;
            EXPECT_TRUE(onFixture) << path;
            return onFixture ? deleter(path, match) : DeleteOutcome{RowProblem::NotDeleted, "not on the fixture"};
        });
    }
    // The listing before, without the files named (relative, in their own case).
    static std::map<std::string, long long> Without(std::map<std::string, long long> listing,
                                                    const std::vector<std::string>& gone) {
        for (const std::string& g : gone) EXPECT_EQ(listing.erase(g), 1u) << g << " was not in the fixture";
        return listing;
    }
    FixtureDrive names;
    std::string root, lowerRoot;
};

TEST_F(CleanerNames, ListsTheTrueNamesAndDeletesExactlyTheListedFiles) {
    const std::string cyrillic = "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.TMP";  // Журнал.TMP
    const std::string cjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.tmp";                  // 日本語.tmp
    const std::string emoji = "\xF0\x9F\x98\x80.tmp";                                      // a surrogate pair
    const std::string folder = "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80";        // フォルダ
    for (const std::string& name : {cyrillic, cjk, emoji, std::string("Plain.TMP"), std::string("keep.txt"),
                                    std::string("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt")})
        names.File(name, 3);
    // The ANSI search shows the visible folder ő as o, which is the name of a hidden
    // folder beside it: its x.tmp must neither be listed nor deleted.
    names.Tree().Dir("\xC5\x91");
    names.File("\xC5\x91\\x.tmp", 4);
    names.Tree().Dir("o");
    names.File("o\\x.tmp", 5);
    ASSERT_TRUE(SetFileAttributesW(LongPath(names.Folder() + "\\o").c_str(), kHidden));
    names.Tree().Dir(folder);
    names.File(folder + "\\\xD0\x96.tmp", 6);  // Ж: only A-Z are lower-cased
    const std::map<std::string, long long> before = names.Listing();

    const std::vector<std::string> rows = Search(root, {"*.tmp"}).paths;
    EXPECT_EQ(Sorted(rows), Sorted({root + cyrillic, root + cjk, root + emoji, root + "Plain.TMP",
                                    root + "\xC5\x91\\x.tmp", root + folder + "\\\xD0\x96.tmp"}));
    const std::vector<RefusedRow> refused = DeleteAll(AsFound(rows));
    EXPECT_TRUE(refused.empty()) << RefusalMessage(refused);
    EXPECT_EQ(names.Listing(),
              Without(before, {cyrillic, cjk, emoji, "Plain.TMP", "\xC5\x91\\x.tmp", folder + "\\\xD0\x96.tmp"}));
}

TEST_F(CleanerNames, FindsListsAndDeletesAFileDeeperThanThePathLimit) {
    std::string relative;
    for (int level = 0; level < 12; ++level) {
        relative += (relative.empty() ? "" : "\\") + std::string("Level") + std::to_string(level) + std::string(22, 'd');
        names.Tree().Dir(relative);
    }
    const std::string deep = relative + "\\deep.tmp";
    names.File(deep, 7);
    names.File(relative + "\\keep.txt", 7);
    names.File("shallow.tmp", 1);
    const std::map<std::string, long long> before = names.Listing();

    const std::vector<std::string> rows = Search(root, {"*.tmp"}).paths;
    const std::string deepPath = root + deep;
    ASSERT_GT(deepPath.size(), 300u);
    EXPECT_EQ(Sorted(rows), Sorted({root + "shallow.tmp", deepPath}));
    EXPECT_EQ(RowProblemOnDisk(deepPath), RowProblem::None);
    const std::vector<RefusedRow> refused = DeleteAll(AsFound(rows));
    EXPECT_TRUE(refused.empty()) << RefusalMessage(refused);
    EXPECT_EQ(names.Listing(), Without(before, {"shallow.tmp", deep}));
}

TEST_F(CleanerNames, ANameEndingInADotOrASpaceIsListedAndDeletedAsItIs) {
    for (const char* name : {"app.log", "app.log.", "notes.txt", "notes.txt ", "old.log"}) names.File(name, 2);
    names.File("ro.log.", 2, FILE_ATTRIBUTE_READONLY);  // the shell would delete it: so is it here
    names.Tree().Dir("dir.");
    names.File("dir.\\in.txt ", 2);
    names.Tree().Dir("dir");
    names.File("dir\\in.txt", 2);
    const std::map<std::string, long long> before = names.Listing();

    const std::vector<std::string> rows = Search(root, {"*.log?", "*.txt?"}).paths;
    EXPECT_EQ(Sorted(rows), Sorted({root + "app.log.", root + "notes.txt ", root + "ro.log.", root + "dir.\\in.txt "}));
    const std::vector<RefusedRow> refused = DeleteAll(AsFound(rows));
    EXPECT_TRUE(refused.empty()) << RefusalMessage(refused);
    EXPECT_EQ(names.Listing(), Without(before, {"app.log.", "notes.txt ", "ro.log.", "dir.\\in.txt "}));
}

TEST_F(CleanerNames, ALinkBackToTheRootEndsTheSearchWithEveryFileOnce) {
    names.File("r.tmp", 1);
    names.Tree().Dir("sub");
    names.File("sub\\s.tmp", 1);
    names.Tree().Dir("sub\\deeper");
    names.File("sub\\deeper\\d.tmp", 1);
    ASSERT_TRUE(MakeDirectoryLink(names.Folder() + "\\sub\\back", names.Folder())) << "no directory link could be made";
    ASSERT_EQ(names.Listing().count("sub\\back\\"), 1u);

    const Found found = Search(root, {"*.tmp"});
    EXPECT_EQ(Sorted(found.paths), Sorted({root + "r.tmp", root + "sub\\s.tmp", root + "sub\\deeper\\d.tmp"}));
    EXPECT_EQ(found.progress.folders, 3u);
}

TEST_F(CleanerNames, AFileThePlatformWillNotDeleteIsReported) {
    std::string relative;
    for (int level = 0; level < 10; ++level) {
        relative += (relative.empty() ? "" : "\\") + std::string(30, static_cast<char>('a' + level));
        names.Tree().Dir(relative);
    }
    const std::string held = names.File(relative + "\\held.tmp", 1);
    const std::string row = LowerAsciiLetters(root + relative + "\\held.tmp");
    {
        // Open elsewhere without leave to delete it.
        os::UniqueFile open(CreateFileW(LongPath(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
        ASSERT_TRUE(open);
        const std::vector<RefusedRow> refused = DeleteAll(Typed({row}));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].problem, RowProblem::NotDeleted);
        // The reason, and the row cut after 260 characters (all ASCII here).
        ASSERT_GT(row.size(), 260u);
        EXPECT_EQ(RefusalMessage(refused), "This row was not deleted:\n" + row.substr(0, 260) +
                                               "\xE2\x80\xA6 (could not be deleted: in use by another program)");
    }
    EXPECT_NE(GetFileAttributesW(LongPath(held).c_str()), INVALID_FILE_ATTRIBUTES);
    const std::vector<RefusedRow> again = DeleteAll(Typed({row}));
    EXPECT_TRUE(again.empty()) << RefusalMessage(again);
    EXPECT_EQ(GetFileAttributesW(LongPath(held).c_str()), INVALID_FILE_ATTRIBUTES);
}

// Trees the Unix side of a drive can hold and Windows cannot make: file links, names
// that differ only in case, names like another file's short alias, names holding a
// backslash. Each is judged by the drive's listing before and after "Delete ALL".
class CleanerHostileTrees : public CleanerNames {
protected:
    void SetUp() override {
        if (!UnderWine()) GTEST_SKIP() << "the Unix side of a drive is Wine's";
        CleanerNames::SetUp();
    }
    // Removes what the Unix side made there, from the Unix side, however the test ends:
    // the platform's calls on such names reach other files (a link's target, a file
    // the name spells), so the fixture's own removal could not take them.
    struct UnixRemoval {
        FixtureDrive& drive;
        std::string names;
        ~UnixRemoval() { EXPECT_TRUE(drive.Unix("rm -rf -- " + names)) << names; }
    };
    static std::vector<std::string> Texts(const std::vector<RefusedRow>& refused) {
        std::vector<std::string> texts;
        for (const RefusedRow& r : refused) texts.push_back(r.row);
        return texts;
    }
};

TEST_F(CleanerHostileTrees, AListedLinkToAFileIsRefusedAndItsTargetStaysInsideTheDriveOrOutside) {
    TempTree outside;  // beyond the drive: only a link leads there
    outside.File("secret.doc");
    names.File("real.doc", 3);
    names.File("important4.doc", 4);
    names.File("r4.tmp", 1);
    names.File("plain.tmp", 1);
    const UnixRemoval links{names, "link.tmp out.tmp r4.tmp"};
    ASSERT_TRUE(names.Unix("ln -s real.doc link.tmp && ln -s '" + UnixPathOf(outside.Path() + "\\secret.doc") +
                           "' out.tmp"));
    const std::vector<std::string> found = Search(root, {"*.tmp"}).paths;
    ASSERT_EQ(Sorted(found), Sorted({root + "link.tmp", root + "out.tmp", root + "plain.tmp", root + "r4.tmp"}));
    // Between "Find NOW" and "Delete ALL" a listed file becomes a link to another.
    ASSERT_TRUE(names.Unix("rm r4.tmp && ln -s important4.doc r4.tmp"));
    const std::map<std::string, long long> before = names.Listing();

    const std::vector<RefusedRow> refused = DeleteAll(AsFound(found));

    EXPECT_EQ(Texts(refused), (std::vector<std::string>{lowerRoot + "link.tmp", lowerRoot + "out.tmp", lowerRoot + "r4.tmp"}));
    for (const RefusedRow& r : refused) EXPECT_EQ(r.problem, RowProblem::OtherFile) << r.row;
    ASSERT_EQ(refused.size(), 3u);
    // The reason names the file reached.
    EXPECT_EQ(refused[0].reason, root + "real.doc");
    EXPECT_TRUE(refused[1].reason.ends_with("\\secret.doc")) << refused[1].reason;
    EXPECT_EQ(refused[2].reason, root + "important4.doc");
    EXPECT_EQ(names.Listing(), Without(before, {"plain.tmp"}));
    EXPECT_NE(GetFileAttributesW(LongPath(outside.Path() + "\\secret.doc").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CleanerHostileTrees, AFolderOnTheWaySwappedForALinkAfterTheSearchLeadsToNoDeletion) {
    names.Tree().Dir("Sub");
    names.File("Sub\\x.tmp", 1);
    names.Tree().Dir("Keep");
    names.File("Keep\\x.tmp", 2);
    const std::vector<std::string> found = Search(root, {"x.tmp"}).paths;
    ASSERT_EQ(Sorted(found), Sorted({root + "Keep\\x.tmp", root + "Sub\\x.tmp"}));
    const UnixRemoval link{names, "Sub"};
    ASSERT_TRUE(names.Unix("mv Sub Old && ln -s Keep Sub"));
    const std::map<std::string, long long> before = names.Listing();
    ASSERT_EQ(before.at("Sub\\"), -2);

    const std::vector<RefusedRow> refused = DeleteAll(AsFound({root + "Sub\\x.tmp"}));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].problem, RowProblem::OtherFile);
    EXPECT_EQ(refused[0].reason, root + "Keep\\x.tmp");
    EXPECT_EQ(names.Listing(), before);
}

TEST_F(CleanerHostileTrees, ACaseTwinOfAListedFileAndOfItsFolderStays) {
    // Cache\old.tmp is listed; the hidden folder cache beside it holds an old.tmp too.
    // Dir1\x.tmp is listed beside a folder dir1 that holds no x.tmp.
    ASSERT_TRUE(names.Unix("mkdir Cache cache Dir1 dir1 && echo a >Cache/old.tmp && echo bb >cache/old.tmp && "
                           "echo ccc >Dir1/x.tmp && echo dddd >dir1/y.txt"));
    ASSERT_TRUE(SetFileAttributesW(LongPath(names.Folder() + "\\cache").c_str(), kHidden));
    const std::map<std::string, long long> before = names.Listing();
    ASSERT_EQ(before.count("cache\\old.tmp"), 1u);
    ASSERT_EQ(before.count("Cache\\old.tmp"), 1u);

    const std::vector<std::string> found = Search(root, {"*.tmp"}).paths;
    ASSERT_EQ(Sorted(found), Sorted({root + "Cache\\old.tmp", root + "Dir1\\x.tmp"}));
    const std::vector<RefusedRow> refused = DeleteAll(AsFound(found));
    EXPECT_TRUE(refused.empty()) << RefusalMessage(refused);
    EXPECT_EQ(names.Listing(), Without(before, {"Cache\\old.tmp", "Dir1\\x.tmp"}));
}

TEST_F(CleanerHostileTrees, AFileNamedLikeAnotherFilesShortAliasIsTheOneDeleted) {
    // Junk named like the short aliases of files no mask matches.
    std::vector<std::string> aliases;
    for (const char* name : {"report2.tmpl", "budget plan.tmpl", "notes for later.tmpl"}) {
        const std::string kept = names.File(name, 5);
        wchar_t alias[MAX_PATH] = {};
        ASSERT_GT(GetShortPathNameW(LongPath(kept).c_str(), alias, MAX_PATH), 0u) << name;
        std::string shortName = Narrow(alias);
        shortName = shortName.substr(shortName.rfind('\\') + 1);
        ASSERT_NE(shortName, name);
        ASSERT_EQ(shortName.find('\''), std::string::npos);
        aliases.push_back(shortName);
    }
    for (const std::string& alias : aliases) ASSERT_TRUE(names.Unix("echo junk >'" + alias + "'")) << alias;
    const std::map<std::string, long long> before = names.Listing();
    for (const std::string& alias : aliases) ASSERT_EQ(before.count(alias), 1u) << alias;

    const std::vector<std::string> found = Search(root, {"*.tmp"}).paths;
    std::vector<std::string> expected;
    for (const std::string& alias : aliases) expected.push_back(root + alias);
    ASSERT_EQ(Sorted(found), Sorted(expected));
    const std::vector<RefusedRow> refused = DeleteAll(AsFound(found));
    EXPECT_TRUE(refused.empty()) << RefusalMessage(refused);
    EXPECT_EQ(names.Listing(), Without(before, aliases));
}

// Needs the walk to pass over such names (a Windows name cannot hold a backslash).
TEST_F(CleanerHostileTrees, ANameHoldingABackslashIsNotListedAndTheFileItSpellsStays) {
    names.Tree().Dir("q", kHidden);
    const std::string hidden = names.File("q\\w.tmp", 6);
    names.Tree().Dir("secret", kHidden);
    const std::string secret = names.File("secret\\data.tmp", 7);
    const UnixRemoval spelled{names, "'q\\w.tmp' '..\\secret\\data.tmp'"};
    ASSERT_TRUE(names.Unix("echo x >'q\\w.tmp' && echo y >'..\\secret\\data.tmp'"));
    names.File("plain.tmp", 1);

    const std::vector<std::string> found = Search(root, {"*.tmp"}).paths;
    EXPECT_EQ(found, std::vector<std::string>{root + "plain.tmp"});
    const std::vector<RefusedRow> refused = DeleteAll(AsFound(found));
    EXPECT_TRUE(refused.empty()) << RefusalMessage(refused);
    EXPECT_NE(GetFileAttributesW(LongPath(hidden).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(LongPath(secret).c_str()), INVALID_FILE_ATTRIBUTES);
}

// The seam between the row check and the deletion: what the disk does in between.
TEST_F(CleanerNames, AFileReplacedByAFolderAfterItsCheckIsRefusedAndTheFolderKeepsItsFiles) {
    names.File("swapped.tmp", 1);
    names.File("plain.tmp", 1);
    const std::vector<std::string> found = Search(root, {"*.tmp"}).paths;
    ASSERT_EQ(found.size(), 2u);
    FileDeleter deleter;
    const std::vector<RefusedRow> refused =
        DeleteRows(AsFound(found), [&](const std::string& path, PathMatch match) {
            EXPECT_TRUE(names.RootIsTheFixture() && path.rfind(root, 0) == 0) << path;
            if (!names.RootIsTheFixture() || path.rfind(root, 0) != 0) return DeleteOutcome{RowProblem::NotDeleted};
            if (path == root + "swapped.tmp") {
                // The row check has passed: the file becomes a folder with files in it.
                EXPECT_TRUE(DeleteFileW(LongPath(path).c_str()));
                names.Tree().Dir("swapped.tmp");
                names.File("swapped.tmp\\inside.doc", 8);
                names.File("swapped.tmp\\inside.tmp", 9);
            }
            return deleter(path, match);
        });
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].row, lowerRoot + "swapped.tmp");
    EXPECT_EQ(refused[0].problem, RowProblem::NotAFile);
    const std::map<std::string, long long> after = names.Listing();
    EXPECT_EQ(after, (std::map<std::string, long long>{
                         {"swapped.tmp\\", -1}, {"swapped.tmp\\inside.doc", 8}, {"swapped.tmp\\inside.tmp", 9}}));
}

// An edited row is deleted by its text, whatever its case; a row as found only by
// its exact path.
TEST_F(CleanerNames, AnEditedRowIsDeletedByItsTextAndARowAsFoundOnlyByItsTruePath) {
    names.Tree().Dir("Sub");
    names.File("Sub\\Typed.TMP", 1);
    names.File("Sub\\Found.TMP", 2);
    const std::map<std::string, long long> before = names.Listing();
    // The walk's path for Found.TMP, but its case changed: what no walk returns.
    const std::vector<RefusedRow> refused = DeleteAll(
        {{lowerRoot + "sub\\typed.tmp", {}}, {lowerRoot + "sub\\found.tmp", root + "sub\\found.tmp"}});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].row, lowerRoot + "sub\\found.tmp");
    EXPECT_EQ(refused[0].problem, RowProblem::OtherFile);
    EXPECT_EQ(refused[0].reason, root + "Sub\\Found.TMP");
    EXPECT_EQ(names.Listing(), Without(before, {"Sub\\Typed.TMP"}));
}

TEST_F(CleanerDrive, WorkerSearchDeliversEveryFileInBatches) {
    test_support::WorkerHost host;
    ui::Worker worker(host.Form(), 0);
    JunkSearch search(root, {"*.tmp", "*.bak"});
    std::vector<std::string> paths;
    SearchProgress last;
    bool ended = false;
    worker.OnResults = [&] {
        JunkSearch::Batch batch = search.Take();
        paths.insert(paths.end(), batch.paths.begin(), batch.paths.end());
        last = batch.progress;
        return false;
    };
    worker.OnEnded = [&](std::exception_ptr) { ended = true; };
    worker.Start([&](const std::function<bool()>& stopped, const std::function<void()>& notify) { search.Run(stopped, notify); });
    ASSERT_TRUE(test_support::WorkerHost::PumpUntil([&] { return ended; }, 10000));
    EXPECT_EQ(Sorted(paths), Expected({"a.tmp", "B.TMP", "dup.tmp", "hidden.tmp", "system.tmp", "\xC3\x84rger.TMP",
                                       "Sub\\Deep\\c.tmp", "Sub\\d.bak"}));
    EXPECT_EQ(last.folders, 3u);
    EXPECT_EQ(last.files, 8u);
}

}  // namespace

namespace {

// Under Wine a new prefix maps Z: to the machine's root; the test prefix must not.
// Z: holds the build tree under its own path and nothing beside it: every folder
// above the build tree holds only the next folder of that path.
TEST(TestPrefix, DriveZReachesTheBuildTreeAndNothingElseOfTheMachine) {
    // Wine's kernel32 exports this function and that of Windows does not, so its presence tells
    // the two apart.
    if (!GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")) GTEST_SKIP() << "not under Wine";
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    EXPECT_EQ(std::string(self).substr(0, 3), "Z:\\") << self;
    EXPECT_NE(GetFileAttributesA(self), INVALID_FILE_ATTRIBUTES);

    std::string build = TOCKMERE_BUILD_DIR;  // a Unix path
    std::replace(build.begin(), build.end(), '/', '\\');
    std::vector<std::string> parts;
    // Starts at 1 to skip the leading separator. For "\a\bc" it takes "a" from 1 to 2, then "bc"
    // from 3 to 5, and ends at 6. A doubled or trailing separator gives an empty piece, which is
    // skipped.
    for (size_t at = 1; at < build.size();) {
        const size_t end = std::min(build.find('\\', at), build.size());
        if (end > at) parts.push_back(build.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_FALSE(parts.empty());
    std::string folder = "Z:";
    for (const std::string& next : parts) {
        std::vector<std::string> entries;
        WIN32_FIND_DATAA entry;
        os::UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &entry));
        ASSERT_TRUE(find) << folder;
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..") entries.push_back(name);
        } while (FindNextFileA(find.Get(), &entry));
        // Comparing with a list of one name demands that the next folder is there and that it is
        // alone.
        EXPECT_EQ(entries, std::vector<std::string>{next}) << folder << " holds more than the way to the build tree";
        folder += "\\" + next;
    }
    // Common places on a Unix system; any of them found would mean that Z: still shows the
    // machine's root.
    for (const char* machine : {"Z:\\etc", "Z:\\usr\\bin", "Z:\\bin\\sh", "Z:\\proc"})
        EXPECT_EQ(GetFileAttributesA(machine), INVALID_FILE_ATTRIBUTES) << machine << " is reachable";
    // The working directory must lie on C:, since relative paths are resolved against it.
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(std::string(current).substr(0, 2), "C:") << current;
}

}  // namespace
