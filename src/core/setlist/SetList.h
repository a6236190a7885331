#pragma once
// The evening's songs in their order, and which of them is the current one: the one last opened
// from the list, from which "next" and "previous" count. The list keeps songs whose files are
// gone; opening one is where the user hears about it.
#include <optional>
#include <string>
#include <vector>

namespace lv {

struct SetListEntry {
    std::string Path;  // the song's file, absolute where the list could make it so
    std::string Title; // the name shown and written into the list file
    bool operator==(const SetListEntry&) const = default;
};

// The title a song gets when the list names none: its file name without folder and extension.
std::string SetListTitle(const std::string& path);

class SetList {
public:
    static constexpr int kNone = -1;

    const std::vector<SetListEntry>& Entries() const { return entries_; }
    int Size() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    // The current entry, or kNone.
    int Current() const { return current_; }

    // Replaces the whole list; a current index outside it means none.
    void Assign(std::vector<SetListEntry> entries, int current = kNone);
    // Appends the songs at the end, titled by their file names.
    void Add(const std::vector<std::string>& paths);
    // Removes an entry; false when there is none at `index`. Removing the current entry leaves
    // no current one; removing one above it keeps the same song current.
    bool Remove(int index);
    // Swaps an entry with its neighbour above (below); false at the edge. The current song stays
    // current wherever it moves. Returns whether something moved.
    bool MoveUp(int index);
    bool MoveDown(int index);
    // Makes `index` current (kNone for none); false, and nothing changed, outside the list.
    bool SetCurrent(int index);
    // The entry after (before) the current one; with none current the next is the first. Empty
    // at the end (start) of the list.
    std::optional<int> Next() const;
    std::optional<int> Previous() const;

private:
    std::vector<SetListEntry> entries_;
    int current_ = kNone;
};

} // namespace lv
