// Report-style list view over the kit's own rows (the system list view in virtual
// mode, told only the count, so large lists stay fast).
//
// A sorted list keeps its rows in lstrcmpA order of their captions and sorts again
// whenever a caption is set: a row added with its text, a caption set from code,
// an in-place edit taken when the user leaves it. Positions always mean positions
// in that order. Check marks, further columns and the selection go with their row.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

struct ListColumn {
    std::string header;  // may be empty
    int width = 50;
};

struct ListOptions {
    bool checkBoxes = false;
    bool gridLines = true;
    bool flatScrollBars = true;
    bool editable = false;  // in-place editing of the caption; otherwise read-only
    bool sorted = true;
    // The list keeps its designed width whatever asks to change it.
    bool fixedWidth = false;
};

struct ListRow {
    std::string caption;
    std::vector<std::string> columns;  // the second column on
    bool checked = false;
};

class ListView : public Control {
public:
    // No border, single selection.
    ListView(Form& owner, const Bounds& place, std::vector<ListColumn> columns, ListOptions options);

    int Count() const;
    // Adds a row and returns its position.
    int Add(const std::string& caption, std::vector<std::string> columns = {}, bool checked = false);
    // Many rows at once, sorted in once (a worker's batch).
    void AddRows(std::vector<ListRow> rows);
    void Delete(int position);
    void Clear();

    std::string CaptionAt(int position) const;
    // Re-sorts; returns the row's new position.
    int SetCaptionAt(int position, const std::string& caption);
    // Column 1 is the second column; column 0 is the caption.
    std::string ColumnAt(int position, int column) const;
    void SetColumnAt(int position, int column, const std::string& text);
    bool CheckedAt(int position) const;
    void SetCheckedAt(int position, bool checked);
    const ListRow& RowAt(int position) const;

    // -1 when none.
    int Selected() const;
    void Select(int position);

    void SetColumnHeader(int column, const std::string& header);
    std::string ColumnHeader(int column) const;

    // The user ticked or cleared a row's check box.
    std::function<void(int position)> OnCheck;

    LRESULT Notify(NMHDR* header) override;

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Refresh();

    struct Row {
        ListRow data;
        unsigned long long id;  // follows the row through re-sorts
    };
    std::vector<ListColumn> columns_;
    ListOptions options_;
    mutable std::vector<Row> rows_;
    mutable std::vector<Row> pending_;  // added, not yet sorted in
    unsigned long long nextId_ = 1;
    unsigned long long selectedId_ = 0;  // 0: none
    mutable std::string textBuffer_;  // answers the list view's text requests
    void SortInPending() const;
};

}  // namespace ui
