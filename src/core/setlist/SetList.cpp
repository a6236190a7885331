/*
 * Keeps the entries and the current index together: every edit (remove, move) carries current_
 * along with its song or clears it, while Next and Previous only compute an index and never change
 * current_.
 */
#include "setlist/SetList.h"

#include <filesystem>
#include <utility>

namespace lv {

std::string SetListTitle(const std::string& path)
{
    const std::filesystem::path p(std::u8string(path.begin(), path.end()));
    const std::u8string stem = p.stem().u8string();
    return {stem.begin(), stem.end()};
}

void SetList::Assign(std::vector<SetListEntry> entries, int current)
{
    entries_ = std::move(entries);
    // Any current outside 0..Size()-1, such as 5 for three entries, is stored as kNone.
    current_ = current >= 0 && current < Size() ? current : kNone;
}

void SetList::Add(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        entries_.push_back({path, SetListTitle(path)});
}

bool SetList::Remove(int index)
{
    if (index < 0 || index >= Size())
        return false;
    entries_.erase(entries_.begin() + index);
    // Example: with current 3, removing entry 1 shifts that song down to 2, so current_ becomes 2.
    if (index == current_)
        current_ = kNone;
    else if (index < current_)
        --current_;
    return true;
}

bool SetList::MoveUp(int index)
{
    if (index <= 0 || index >= Size())
        return false;
    std::swap(entries_[static_cast<std::size_t>(index)], entries_[static_cast<std::size_t>(index - 1)]);
    if (current_ == index)
        current_ = index - 1;
    else if (current_ == index - 1)
        current_ = index;
    return true;
}

bool SetList::MoveDown(int index)
{
    // Moving `index` down is the same swap as moving `index + 1` up, current included.
    if (index < 0 || index + 1 >= Size())
        return false;
    return MoveUp(index + 1);
}

bool SetList::SetCurrent(int index)
{
    if (index != kNone && (index < 0 || index >= Size()))
        return false;
    current_ = index;
    return true;
}

std::optional<int> SetList::Next() const
{
    const int next = current_ + 1; // kNone + 1 is the first entry
    if (next >= Size())
        return std::nullopt;
    return next;
}

std::optional<int> SetList::Previous() const
{
    // This also catches kNone (-1), so with nothing current there is no previous entry.
    if (current_ <= 0)
        return std::nullopt;
    return current_ - 1;
}

} // namespace lv
